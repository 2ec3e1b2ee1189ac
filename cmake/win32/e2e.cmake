# The tests' own Win32 programs, and the end-to-end cases under wine that use them.
function(win32_tool name)
    add_executable(${name} tests/win32/tools/${name}.cpp)
    target_link_libraries(${name} PRIVATE mokorie_tree ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
endfunction()
win32_tool(drag_source runtime_ole shell32)
win32_tool(ole_probe runtime_ole shell32)
win32_tool(read_text shell32)
win32_tool(list_windows shell32)

# The cases under wine share one desk lock with the other end-to-end cases.
set(WINE_CASES ${CMAKE_SOURCE_DIR}/tests/e2e/wine)
add_test(NAME e2e_wine_ole COMMAND bash ${WINE_CASES}/ole.sh ${CMAKE_BINARY_DIR}/tools)
set_tests_properties(e2e_wine_ole PROPERTIES RESOURCE_LOCK desk TIMEOUT 300)
add_test(NAME e2e_wine_palette
         COMMAND bash ${WINE_CASES}/palette.sh ${CMAKE_BINARY_DIR}/tools $<TARGET_FILE:mokorie>)
set_tests_properties(e2e_wine_palette PROPERTIES RESOURCE_LOCK desk TIMEOUT 300)
add_test(NAME e2e_wine_drop_lines
         COMMAND bash ${WINE_CASES}/drop_lines.sh ${CMAKE_BINARY_DIR}/tools $<TARGET_FILE:mokorie>)
set_tests_properties(e2e_wine_drop_lines PROPERTIES RESOURCE_LOCK desk TIMEOUT 300)
add_test(NAME e2e_wine_dpi
         COMMAND bash ${WINE_CASES}/dpi.sh ${CMAKE_BINARY_DIR}/tools $<TARGET_FILE:mokorie>)
set_tests_properties(e2e_wine_dpi PROPERTIES RESOURCE_LOCK desk TIMEOUT 300)
