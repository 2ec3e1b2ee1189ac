# Code page 932 over Windows' own tables, and the dictionary store over the wide file functions.
add_library(cp932 STATIC dictionary/cp932_units.cpp dictionary/win32/cp932.cpp)

add_library(dictionary STATIC dictionary/store.cpp dictionary/format.cpp dictionary/names.cpp
    dictionary/win32/store.cpp dictionary/win32/folder.cpp dictionary/win32/sys.cpp)
# shell32 and ole32 for the user's local application data folder; uuid holds its FOLDERID.
target_link_libraries(dictionary PUBLIC dictionary_entries PRIVATE cp932 shell32 ole32 uuid)
set_target_properties(cp932 dictionary PROPERTIES AUTOMOC OFF)
target_link_libraries(cp932 PUBLIC mokorie_tree)
target_link_libraries(dictionary PUBLIC mokorie_tree)
