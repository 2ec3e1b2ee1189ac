# The Linux build: Form1, the store and the record over the Qt runtime, the X11 desktop and the
# notification area over D-Bus and XEmbed; the tests, the benchmarks and the fcitx5 addon.
if(MOKORIE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

find_package(Qt6 REQUIRED COMPONENTS Widgets DBus)
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-xtest xcb-randr xkbcommon-x11)
pkg_check_modules(DBUS1 REQUIRED IMPORTED_TARGET dbus-1)

# Code page 932 both ways, for the dictionary files and the tray's tips.
add_library(cp932 STATIC dictionary/cp932_units.cpp dictionary/posix/cp932.cpp)

# The dictionary store: plain C++, no Qt.
add_library(dictionary STATIC dictionary/store.cpp dictionary/format.cpp dictionary/names.cpp
    dictionary/posix/store.cpp dictionary/posix/folder.cpp)
target_link_libraries(dictionary PUBLIC dictionary_entries PRIVATE cp932)

# Which keys paste into which program: no display needed, shared by the desktops' backends.
add_library(terminal_chord STATIC platform/terminal_chord.cpp)

# The desktop seam and its backends.
add_library(platform STATIC
    platform/x11/create_desktop.cpp
    platform/x11/x11_desktop.cpp
    platform/x11/keymap.cpp
    platform/x11/monitors.cpp
    platform/x11/clipboard_owner.cpp
    platform/x11/selection_server.cpp
    platform/x11/paste.cpp
    platform/x11/shell_pointer.cpp
    platform/x11/gnome_session.cpp
    platform/x11/native_paste.cpp
    platform/x11/instance_selection.cpp
    platform/x11/screen_size.cpp
    platform/ime/dbus_call.cpp
    platform/ime/ibus_commit.cpp
    platform/ime/fcitx5_commit.cpp
    platform/posix/prev_instance.cpp)
target_link_libraries(platform PRIVATE dictionary terminal_chord PkgConfig::XCB PkgConfig::DBUS1 Threads::Threads)

add_library(resources STATIC resources/icons.cpp)
target_link_libraries(resources PUBLIC Qt6::Gui)

# The notification area's stand-in over Qt.
add_library(tray STATIC tray/qt/shell_notify.cpp tray/qt/sni_types.cpp
    tray/qt/item_menu.cpp tray/qt/status_notifier_item.cpp tray/qt/xembed_icon.cpp
    platform/x11/tray_dock.cpp)
target_link_libraries(tray PUBLIC tray_record Qt6::Widgets Qt6::DBus PRIVATE cp932 PkgConfig::XCB)
# Form1, the record, the entries and the recording backends, as the Windows build has them.
include(cmake/shared.cmake)

# The form runtime: over Qt Widgets for X11 desktops, made in runtime/qt/create_runtime.cpp.
add_library(runtime_qt STATIC
    runtime/qt/qt_runtime.cpp
    runtime/qt/form_window.cpp
    runtime/qt/entry_model.cpp
    runtime/qt/list_box.cpp
    runtime/qt/combo_box.cpp
    runtime/qt/message_box.cpp
    runtime/qt/form_timer.cpp
    runtime/qt/qt_toolkit.cpp)
target_link_libraries(runtime_qt PUBLIC Qt6::Widgets tray resources platform dictionary_entries
    PRIVATE PkgConfig::XCB)
add_library(runtime STATIC runtime/qt/create_runtime.cpp)
target_link_libraries(runtime PUBLIC runtime_qt)

foreach(lib cp932 dictionary terminal_chord platform resources tray runtime_qt runtime)
    target_link_libraries(${lib} PUBLIC mokorie_tree)
endforeach()

include(cmake/wayland.cmake)

add_executable(mokorie app/main.cpp)
target_compile_definitions(mokorie PRIVATE MOKORIE_VERSION="${PROJECT_VERSION}")
target_link_libraries(mokorie PRIVATE form runtime platform)
if(MOKORIE_WAYLAND)
    target_compile_definitions(mokorie PRIVATE MOKORIE_WAYLAND)
    target_link_libraries(mokorie PRIVATE runtime_wayland)
endif()
set_target_properties(mokorie PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The program finds its dictionaries beside itself, in the build tree as when installed.
set(SHIPPED_DICTIONARIES ${CMAKE_SOURCE_DIR}/resources/顔文字辞書)
add_custom_command(TARGET mokorie POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${SHIPPED_DICTIONARIES} ${CMAKE_BINARY_DIR}/顔文字辞書)

add_executable(mokorie-icons resources/write_icons.cpp)
target_link_libraries(mokorie-icons PRIVATE resources)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/mokorie.png ${CMAKE_BINARY_DIR}/mokorie-paused.png
    COMMAND $<TARGET_FILE:mokorie-icons> ${CMAKE_BINARY_DIR}
    DEPENDS mokorie-icons)
add_custom_target(icons ALL DEPENDS ${CMAKE_BINARY_DIR}/mokorie.png)

include(GNUInstallDirs)
# The program's own folder, not a multiarch library folder: its dictionaries stand beside it.
set(APPDIR lib/mokorie)
install(TARGETS mokorie RUNTIME DESTINATION ${APPDIR})
install(DIRECTORY ${SHIPPED_DICTIONARIES} DESTINATION ${APPDIR})
install(CODE "file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR})
    file(CREATE_LINK ../${APPDIR}/mokorie \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/mokorie SYMBOLIC)")
install(FILES resources/mokorie.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Desktops start the entries in XDG's config folders, by default /etc/xdg alone: a system prefix
# puts the entry there, any other keeps it under itself and says where to link it.
install(CODE "
    if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr(/local)?/*$\")
        set(mokorie_autostart /etc/xdg/autostart)
    else()
        set(mokorie_autostart \${CMAKE_INSTALL_PREFIX}/etc/xdg/autostart)
        message(STATUS \"mokorie: to start at login, link \${mokorie_autostart}/mokorie.desktop into /etc/xdg/autostart or ~/.config/autostart\")
    endif()
    file(INSTALL ${CMAKE_SOURCE_DIR}/resources/mokorie.desktop DESTINATION \${mokorie_autostart})")
install(FILES resources/mokorie.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/mokorie.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
# Our GNOME Shell extension: where the pointer is near the edge, over native Wayland windows.
install(DIRECTORY addons/gnome-shell/mokorie-edge@mokorie DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions)

# Our fcitx5 addon, wherever fcitx5's development files are installed.
find_package(Fcitx5Core QUIET)
find_package(Fcitx5ModuleDBus QUIET)
if(Fcitx5Core_FOUND AND Fcitx5ModuleDBus_FOUND)
    add_subdirectory(addons/fcitx5)
endif()
if(BUILD_TESTING)
    enable_testing()
    add_subdirectory(tests)
endif()
if(MOKORIE_BENCH)
    add_subdirectory(bench)
endif()
