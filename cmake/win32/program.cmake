# mokorie.exe: Form1 over the Win32 runtime, desktop and shell.

# The shell's notification area, the record widened to the platform's own.
add_library(tray_win32 STATIC tray/win32/shell_win32.cpp tray/win32/widen_record.cpp)
target_link_libraries(tray_win32 PUBLIC tray_record shell32)

# The desktop operations and the single-copy mutex.
add_library(platform_win32 STATIC platform/win32/win32_desktop.cpp platform/win32/clipboard.cpp
    platform/win32/prev_instance.cpp platform/win32/screen_measures.cpp)
target_link_libraries(platform_win32 PUBLIC mokorie_tree user32 gdi32 advapi32)

# The form runtime: the window, its controls and timers, message boxes, icons, and the drag and
# drop behind runtime/win32/ole.h (runtime_ole, cmake/win32/ole.cmake).
add_library(runtime_win32 STATIC
    runtime/win32/win32_runtime.cpp runtime/win32/form_window.cpp runtime/win32/list_box.cpp
    runtime/win32/combo_box.cpp runtime/win32/form_timer.cpp runtime/win32/icons.cpp
    runtime/win32/ui_font.cpp runtime/win32/app_path.cpp
    runtime/win32/create_runtime.cpp)
target_link_libraries(runtime_win32 PUBLIC dictionary runtime_ole tray_win32 platform_win32 cp932 comctl32 ole32
    oleaut32 uuid shell32 user32 gdi32)
set_target_properties(tray_win32 platform_win32 runtime_win32 PROPERTIES AUTOMOC OFF)

# The program file's icon, from the pixel rule by a tool built for the build machine.
find_program(MOKORIE_HOST_CXX NAMES c++ g++ REQUIRED)
set(MOKORIE_ICO_DIR ${CMAKE_BINARY_DIR}/resources-win32)
add_custom_command(OUTPUT ${MOKORIE_ICO_DIR}/write_ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MOKORIE_ICO_DIR}
    COMMAND ${MOKORIE_HOST_CXX} -std=c++20 -O1 -I${CMAKE_SOURCE_DIR}
        -o ${MOKORIE_ICO_DIR}/write_ico ${CMAKE_SOURCE_DIR}/resources/win32/write_ico.cpp
    DEPENDS resources/win32/write_ico.cpp resources/icon_pixels.h VERBATIM)
add_custom_command(OUTPUT ${MOKORIE_ICO_DIR}/mokorie.ico
    COMMAND ${MOKORIE_ICO_DIR}/write_ico ${MOKORIE_ICO_DIR}/mokorie.ico
    DEPENDS ${MOKORIE_ICO_DIR}/write_ico VERBATIM)
# The version of project(), as four numbers, for the VERSIONINFO and the manifest.
foreach(part MAJOR MINOR PATCH)
    set(MOKORIE_VERSION_${part} ${PROJECT_VERSION_${part}})
    if(NOT MOKORIE_VERSION_${part})
        set(MOKORIE_VERSION_${part} 0)
    endif()
endforeach()
set(MOKORIE_VERSION_QUAD
    "${MOKORIE_VERSION_MAJOR}.${MOKORIE_VERSION_MINOR}.${MOKORIE_VERSION_PATCH}.0")
configure_file(resources/win32/version.h.in ${MOKORIE_ICO_DIR}/version.h @ONLY)
configure_file(resources/win32/mokorie.manifest.in ${MOKORIE_ICO_DIR}/mokorie.manifest @ONLY)
set_source_files_properties(resources/win32/mokorie.rc PROPERTIES
    OBJECT_DEPENDS "${MOKORIE_ICO_DIR}/mokorie.ico;${MOKORIE_ICO_DIR}/mokorie.manifest;${MOKORIE_ICO_DIR}/version.h")

add_executable(mokorie app/main_win32.cpp resources/win32/mokorie.rc)
target_include_directories(mokorie PRIVATE ${MOKORIE_ICO_DIR})
target_link_libraries(mokorie PRIVATE form runtime_win32 platform_win32)
target_link_options(mokorie PRIVATE -mwindows)
set_target_properties(mokorie PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The program finds its dictionaries beside itself, in the build tree as in the zip.
add_custom_command(TARGET mokorie POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resources/顔文字辞書
        ${CMAKE_BINARY_DIR}/顔文字辞書)
