#pragma once

#include "runtime/form_runtime.h"

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

// Text dropped on a window through OLE, and text dragged out of one. OleInitialize has been
// called on this thread before either is used.
namespace runtime::win32 {

// While it lives, the window takes drops of text (CF_UNICODETEXT, or CF_TEXT read as code
// page 932) as copies; onDrop runs once per drop, after the drop has been answered, with
// hasText false for a drop that carried no text. A drag without text is shown as refused.
class TextDropTarget {
  public:
    virtual ~TextDropTarget() = default;
    static std::unique_ptr<TextDropTarget> Register(HWND window,
                                                    std::function<void(const DataObject&)> onDrop);
};

// A copy drag of the text, offered as CF_UNICODETEXT and CF_TEXT; returns when the drag ends
// (DoDragDrop's result and effect are not needed by the list).
void DragTextOut(const std::u16string& text);

} // namespace runtime::win32
