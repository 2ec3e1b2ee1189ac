# The unit and form tests, cross-compiled and run under wine (the toolchain's emulator).
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_target_properties(gtest gtest_main PROPERTIES AUTOMOC OFF)
include(GoogleTest)

# One wineserver for the whole run, up before the first test and ended after the last; the
# same fixture makes the folder cases' program folder that cannot be written.
set(MOKORIE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(MOKORIE_READONLY_PROGRAM ${CMAKE_BINARY_DIR}/readonly-program)
set(readonly_program ${CMAKE_SOURCE_DIR}/tests/unit/readonly_program.sh)
add_test(NAME wine_setup COMMAND bash -c
    "\"$0\" setup \"$1\" && \"$2\" --server-start"
    ${readonly_program} ${MOKORIE_READONLY_PROGRAM} ${CMAKE_CROSSCOMPILING_EMULATOR})
add_test(NAME wine_cleanup COMMAND bash -c
    "status=0; \"$2\" --server-stop || status=1; \"$0\" cleanup \"$1\" || status=1; exit $status"
    ${readonly_program} ${MOKORIE_READONLY_PROGRAM} ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(wine_setup PROPERTIES FIXTURES_SETUP wine
    ENVIRONMENT MOKORIE_WINEPREFIX=${MOKORIE_WINEPREFIX})
set_tests_properties(wine_cleanup PROPERTIES FIXTURES_CLEANUP wine
    ENVIRONMENT MOKORIE_WINEPREFIX=${MOKORIE_WINEPREFIX})

# Each discovered case under the prefix and its server; further test properties may follow.
function(mokorie_wine_tests target)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
        PROPERTIES FIXTURES_REQUIRED wine ENVIRONMENT MOKORIE_WINEPREFIX=${MOKORIE_WINEPREFIX}
        ${ARGN})
endfunction()

add_executable(unit_tests
    tests/unit/cp932_test.cpp tests/unit/store_test.cpp tests/unit/entries_test.cpp
    tests/unit/names_test.cpp tests/unit/tray_record_test.cpp tests/unit/geometry_test.cpp
    tests/unit/store_win32_test.cpp tests/unit/folder_win32_test.cpp)
target_link_libraries(unit_tests PRIVATE form dictionary cp932 tray_record gtest_main)
# The shipped dictionaries as wine sees the source tree: the Unix root is drive Z:.
target_compile_definitions(unit_tests PRIVATE
    MOKORIE_SHIPPED_DICTIONARIES="Z:${CMAKE_SOURCE_DIR}/resources/顔文字辞書")
set_target_properties(unit_tests PROPERTIES AUTOMOC OFF)
target_compile_definitions(unit_tests PRIVATE
    MOKORIE_READONLY_PROGRAM="Z:${MOKORIE_READONLY_PROGRAM}")
mokorie_wine_tests(unit_tests)

# Form1 over the recording runtime and desktop, as on Linux.
mokorie_form_tests(gtest_main)
mokorie_wine_tests(form_tests)
