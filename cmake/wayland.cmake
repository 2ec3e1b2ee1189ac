# The palette on Wayland compositors: client code generated from the protocols' descriptions,
# and the platform_wayland library, built only where wayland-client is found.
pkg_check_modules(WAYLAND IMPORTED_TARGET wayland-client xkbcommon)
find_program(WAYLAND_SCANNER wayland-scanner)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
# Debian ships the wlr protocols only inside the Rust crate's sources.
set(MOKORIE_WLR_PROTOCOLS_DIR /usr/share/cargo/registry/wayland-protocols-0.29.4/wlr-protocols/unstable
    CACHE PATH "Folder of the wlr-*-unstable-v1.xml protocol files")

set(MOKORIE_WAYLAND OFF)
if(WAYLAND_FOUND AND WAYLAND_SCANNER AND WAYLAND_PROTOCOLS_DIR
   AND EXISTS ${MOKORIE_WLR_PROTOCOLS_DIR}/wlr-layer-shell-unstable-v1.xml)
    set(MOKORIE_WAYLAND ON)
else()
    message(STATUS "mokorie: no Wayland palette (wayland-client, wayland-scanner, wayland-protocols or the wlr protocols are missing)")
endif()

if(MOKORIE_WAYLAND)
    set(protocols
        ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
        ${WAYLAND_PROTOCOLS_DIR}/unstable/xdg-output/xdg-output-unstable-v1.xml
        ${MOKORIE_WLR_PROTOCOLS_DIR}/wlr-layer-shell-unstable-v1.xml
        ${MOKORIE_WLR_PROTOCOLS_DIR}/wlr-data-control-unstable-v1.xml
        ${MOKORIE_WLR_PROTOCOLS_DIR}/wlr-foreign-toplevel-management-unstable-v1.xml
        ${CMAKE_SOURCE_DIR}/platform/wayland/protocols/virtual-keyboard-unstable-v1.xml)
    # KWin's fake input, where plasma-wayland-protocols is installed: KWin's only way to keys.
    find_package(PlasmaWaylandProtocols QUIET)
    set(MOKORIE_KWIN OFF)
    if(PlasmaWaylandProtocols_FOUND AND EXISTS ${PLASMA_WAYLAND_PROTOCOLS_DIR}/fake-input.xml)
        set(MOKORIE_KWIN ON)
        list(APPEND protocols ${PLASMA_WAYLAND_PROTOCOLS_DIR}/fake-input.xml
            ${PLASMA_WAYLAND_PROTOCOLS_DIR}/plasma-window-management.xml)
    endif()
    set(generated_dir ${CMAKE_BINARY_DIR}/wayland-protocols)
    file(MAKE_DIRECTORY ${generated_dir})
    set(generated_sources)
    foreach(xml ${protocols})
        get_filename_component(name ${xml} NAME_WE)
        add_custom_command(OUTPUT ${generated_dir}/${name}-client.h ${generated_dir}/${name}.c
            COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${generated_dir}/${name}-client.h
            COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${generated_dir}/${name}.c
            DEPENDS ${xml} VERBATIM)
        list(APPEND generated_sources ${generated_dir}/${name}.c ${generated_dir}/${name}-client.h)
    endforeach()
    add_library(wayland_protocols STATIC ${generated_sources})
    target_include_directories(wayland_protocols PUBLIC ${generated_dir})
    target_link_libraries(wayland_protocols PUBLIC PkgConfig::WAYLAND)
    # Generated C: its style is the scanner's, not ours.
    target_compile_options(wayland_protocols PRIVATE -Wno-pedantic)
    set_target_properties(wayland_protocols PROPERTIES AUTOMOC OFF)

    # What has logic of its own without a compositor: tested alone.
    add_library(platform_wayland_logic STATIC
        platform/wayland/choice.cpp
        platform/wayland/edge.cpp
        platform/wayland/keys.cpp
        platform/wayland/leave_grace.cpp)
    target_link_libraries(platform_wayland_logic PUBLIC mokorie_tree PkgConfig::WAYLAND)
    set_target_properties(platform_wayland_logic PROPERTIES AUTOMOC OFF)

    add_library(platform_wayland STATIC
        platform/wayland/client.cpp
        platform/wayland/shm_buffer.cpp
        platform/wayland/strip.cpp
        platform/wayland/clipboard.cpp
        platform/wayland/virtual_keys.cpp
        platform/wayland/drop.cpp
        platform/wayland/key_reader.cpp
        platform/wayland/toplevels.cpp
        platform/wayland/wayland_desktop.cpp)
    # No toolkit: its loop comes through platform/wayland/loop.h, which the runtime implements.
    target_link_libraries(platform_wayland PUBLIC platform_wayland_logic wayland_protocols
        PRIVATE terminal_chord dictionary)
    if(MOKORIE_KWIN)
        target_compile_definitions(platform_wayland PUBLIC MOKORIE_KWIN)
        target_sources(platform_wayland PRIVATE platform/wayland/plasma_windows.cpp)
        # KWin offers fake input only to a program whose desktop file names it, by the path
        # of the program it runs.
        set(MOKORIE_KWIN_EXEC ${CMAKE_INSTALL_PREFIX}/lib/mokorie/mokorie)
        configure_file(${CMAKE_SOURCE_DIR}/resources/mokorie-kwin.desktop.in
            ${CMAKE_BINARY_DIR}/mokorie-kwin.desktop @ONLY)
        install(FILES ${CMAKE_BINARY_DIR}/mokorie-kwin.desktop DESTINATION share/applications)
    endif()
endif()

if(MOKORIE_WAYLAND)
    # The form runtime on Wayland: the Qt runtime's widgets drawn into a layer surface.
    add_library(runtime_wayland STATIC
        runtime/wayland/start.cpp
        runtime/wayland/wayland_runtime.cpp
        runtime/wayland/layer_form.cpp
        runtime/wayland/chooser_popup.cpp
        runtime/wayland/event_timer.cpp
        runtime/wayland/qt_loop.cpp)
    target_link_libraries(runtime_wayland PUBLIC runtime_qt platform_wayland)
endif()

# What has logic of its own without a compositor: which road, the leave's grace, the keymap.
if(MOKORIE_WAYLAND AND BUILD_TESTING)
    find_package(GTest REQUIRED)
    include(GoogleTest)
    add_executable(wayland_unit_tests
        tests/unit/wayland_choice_test.cpp
        tests/unit/wayland_presence_test.cpp
        tests/unit/wayland_keys_test.cpp
        tests/unit/wayland_edge_test.cpp)
    target_link_libraries(wayland_unit_tests PRIVATE platform_wayland_logic GTest::gtest_main)
    set_target_properties(wayland_unit_tests PROPERTIES AUTOMOC OFF)
    gtest_discover_tests(wayland_unit_tests DISCOVERY_TIMEOUT 60)

    # The timers that tick on the compositor's reports, on Qt's loop.
    add_executable(wayland_timer_tests tests/qt/wayland_timer_test.cpp runtime/wayland/event_timer.cpp)
    target_link_libraries(wayland_timer_tests PRIVATE mokorie_tree Qt6::Core dictionary_entries GTest::gtest)
    gtest_discover_tests(wayland_timer_tests DISCOVERY_TIMEOUT 60)
endif()
