# The Windows build: the same form, store and record code as on X11, over the Win32 runtime,
# desktop and shell. A static program, so that the zip needs nothing beside it.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static)

include(cmake/win32/dictionary.cmake)
include(cmake/shared.cmake)
include(cmake/win32/ole.cmake)
include(cmake/win32/program.cmake)
include(cmake/win32/bench.cmake)
if(BUILD_TESTING)
    enable_testing()
    # The unit and form tests, the Win32 runtime's own, and the end-to-end cases under wine.
    include(cmake/win32/tests.cmake)
    include(cmake/win32/runtime_tests.cmake)
    include(cmake/win32/e2e.cmake)
endif()
