#pragma once

#include <memory>
#include <string>

// The text clipboard, owned on a connection and a thread of its own, so that every request is
// served at once, whatever the event loop is doing (a tick, a question box, a pause) and whatever
// the timestamp of the request.
namespace platform::x11 {

class ClipboardOwner {
  public:
    // Null when no connection to the display can be opened.
    static std::unique_ptr<ClipboardOwner> Start();
    virtual ~ClipboardOwner() = default;

    // Takes CLIPBOARD (and PRIMARY too, when asked) with the text; the server knows the new
    // owner when it returns true.
    virtual bool Own(std::string utf8, bool primaryToo) = 0;
};

} // namespace platform::x11
