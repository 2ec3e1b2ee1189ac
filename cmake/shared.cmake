# What both builds compile alike, with no toolkit: Form1, the shell's record, a dictionary's
# entries, and the recording runtime, desktop and shell for the tests. Each build defines cp932
# and dictionary for its own system.
add_library(dictionary_entries STATIC dictionary/entries.cpp)

add_library(tray_record STATIC tray/notifyicondata.cpp tray/icon_table.cpp)
target_link_libraries(tray_record PRIVATE cp932)

# Form1, its handlers and procedures.
add_library(form STATIC
    app/form1.cpp
    app/form1_load.cpp
    app/form1_timers.cpp
    app/form1_list.cpp
    app/form1_tray.cpp
    app/geometry.cpp
    app/texts.cpp)
target_link_libraries(form PUBLIC dictionary tray_record)

# For the tests and the benchmarks only; the recording desktop needs the seam's header alone.
add_library(platform_fake STATIC EXCLUDE_FROM_ALL platform/fake/fake_desktop.cpp)
add_library(tray_fake STATIC EXCLUDE_FROM_ALL tray/fake/fake_shell.cpp)
target_link_libraries(tray_fake PUBLIC tray_record PRIVATE cp932)
add_library(runtime_fake STATIC EXCLUDE_FROM_ALL runtime/fake/fake_runtime.cpp)
target_link_libraries(runtime_fake PUBLIC tray_fake dictionary_entries)

set_target_properties(dictionary_entries tray_record form platform_fake tray_fake runtime_fake
    PROPERTIES AUTOMOC OFF)
foreach(lib dictionary_entries tray_record form platform_fake tray_fake runtime_fake)
    target_link_libraries(${lib} PUBLIC mokorie_tree)
endforeach()

# The code that knows no toolkit is held to narrowing and shadowing too; the toolkits' headers
# would not pass.
foreach(strict cp932 dictionary dictionary_entries tray_record form)
    target_compile_options(${strict} PRIVATE -Wconversion -Wshadow)
endforeach()

# Form1 on the recording runtime and desktop: the same tests on both systems, each build with its
# own gtest and its own way of running them.
function(mokorie_form_tests gtest_main)
    set(dir ${CMAKE_SOURCE_DIR}/tests/form)
    add_executable(form_tests
        ${dir}/load_test.cpp ${dir}/transitions_test.cpp ${dir}/list_test.cpp
        ${dir}/tray_test.cpp ${dir}/gate_test.cpp ${dir}/follow_screen_test.cpp
        ${dir}/drop_text_test.cpp)
    target_link_libraries(form_tests PRIVATE form runtime_fake platform_fake ${gtest_main})
    set_target_properties(form_tests PROPERTIES AUTOMOC OFF)
    # GCC 12 at -O2 and above warns that the strings of a table's brace-initialised cases may be
    # used uninitialised when gtest copies them for the cases' names; they are not.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(form_tests PRIVATE -Wno-maybe-uninitialized)
    endif()
endfunction()
