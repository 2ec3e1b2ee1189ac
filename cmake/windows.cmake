# The Windows build: the same form, store and record code as on X11, over the Win32 runtime,
# desktop and shell. A static program, so that the zip needs nothing beside it.
include_directories(${CMAKE_SOURCE_DIR})
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
add_link_options(-static)

include(cmake/win32/dictionary.cmake)
include(cmake/win32/ole.cmake)
include(cmake/win32/program.cmake)
if(BUILD_TESTING)
    enable_testing()
    include(cmake/win32/tests.cmake)
endif()
# The Win32 runtime's own tests and the end-to-end cases under wine.
if(BUILD_TESTING)
    include(cmake/win32/runtime_tests.cmake OPTIONAL)
    include(cmake/win32/e2e.cmake OPTIONAL)
endif()
