# Code page 932 over Windows' own tables, the dictionary store over the wide file functions,
# and the shell's record (plain C++ on every system).
add_library(cp932 STATIC dictionary/cp932_units.cpp dictionary/win32/cp932.cpp)

add_library(dictionary_entries STATIC dictionary/entries.cpp)
add_library(dictionary STATIC dictionary/store.cpp dictionary/names.cpp
    dictionary/win32/store.cpp dictionary/win32/folder.cpp dictionary/win32/sys.cpp)
# shell32 and ole32 for the user's local application data folder; uuid holds its FOLDERID.
target_link_libraries(dictionary PUBLIC dictionary_entries PRIVATE cp932 shell32 ole32 uuid)

add_library(tray_record STATIC tray/notifyicondata.cpp)
target_link_libraries(tray_record PRIVATE cp932)
set_target_properties(cp932 dictionary_entries dictionary tray_record PROPERTIES AUTOMOC OFF)
