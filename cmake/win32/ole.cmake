# mokorie links runtime_ole: the list's drops and drags of text through OLE.
add_library(runtime_ole STATIC runtime/win32/ole_drop.cpp runtime/win32/ole_drag.cpp)
target_link_libraries(runtime_ole PUBLIC mokorie_tree ole32 uuid)
set_target_properties(runtime_ole PROPERTIES AUTOMOC OFF)
