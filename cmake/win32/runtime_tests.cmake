# What the Win32 runtime itself must get right: the shell's record widened, the icons' pixels,
# the list and the chooser, the timers, the desktop's clipboard and measures, the single copy.
add_executable(runtime_win32_tests
    tests/win32/runtime/record_and_path_test.cpp tests/win32/runtime/icons_test.cpp
    tests/win32/runtime/controls_test.cpp tests/win32/runtime/timer_test.cpp
    tests/win32/runtime/desktop_test.cpp tests/win32/runtime/tick_test.cpp
    tests/win32/runtime/box_chooser_test.cpp tests/win32/runtime/program_file_test.cpp)
target_link_libraries(runtime_win32_tests PRIVATE form runtime_win32 platform_win32 tray_win32
    version gtest_main)
# The program file itself, as wine sees the build tree, and the version it should carry.
add_dependencies(runtime_win32_tests mokorie)
target_compile_definitions(runtime_win32_tests PRIVATE MOKORIE_EXE="Z:${CMAKE_BINARY_DIR}/mokorie.exe"
    MOKORIE_VERSION_MAJOR=${MOKORIE_VERSION_MAJOR} MOKORIE_VERSION_MINOR=${MOKORIE_VERSION_MINOR}
    MOKORIE_VERSION_QUAD="${MOKORIE_VERSION_QUAD}")
set_target_properties(runtime_win32_tests PROPERTIES AUTOMOC OFF)
target_compile_options(runtime_win32_tests PRIVATE -Wno-maybe-uninitialized)
# Cases that make windows take the X display from the environment (scripts/test brings up a
# desk for them) and are skipped without one; they share its focus and clipboard, so one at a
# time.
mokorie_wine_tests(runtime_win32_tests RESOURCE_LOCK win32_desk)
