/*
 * Takes text dropped on a window through OLE and passes it to a callback once the source has its
 * answer. Register creates a Registration, which owns a hidden message-only window and a reference
 * to the Sink that OLE calls. The Sink reads the text during the drop and queues it on the
 * Registration; a message to the hidden window then makes Deliver run the callback. The queue and
 * flags have no locks and count on a single thread, which must dispatch messages for anything to
 * be delivered.
 */
#include "runtime/win32/ole.h"

#include "platform/win32/handles.h"
#include "runtime/win32/ole_com.h"
#include "runtime/win32/ole_text_data.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <optional>
#include <string>
#include <string_view>

// Outside the runtime's namespace, where HWND is the form's 32-bit value and not the system's.
namespace {

using runtime::DataObject;
using runtime::win32::ComObject;
using runtime::win32::kAnsiCodePage;

constexpr UINT kDeliverMessage = WM_APP + 1;
constexpr UINT_PTR kDeliverTimer = 1;
constexpr wchar_t kWindowClass[] = L"mokorie.TextDrops";

FORMATETC HGlobalFormat(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool Offers(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f = HGlobalFormat(format);
    return data->QueryGetData(&f) == S_OK;
}

bool OffersText(IDataObject* data) {
    return data && (Offers(data, CF_UNICODETEXT) || Offers(data, CF_TEXT));
}

// The format's bytes, up to the end of the block; nothing when the source cannot give them.
std::optional<std::string> Read(IDataObject* data, CLIPFORMAT format) {
    FORMATETC f = HGlobalFormat(format);
    STGMEDIUM medium{};
    if (data->GetData(&f, &medium) != S_OK)
        return std::nullopt;
    std::optional<std::string> bytes;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
        if (const void* p = GlobalLock(medium.hGlobal)) {
            // GlobalSize can exceed what the source asked for, so bytes may follow the text's NUL;
            // the readers cut there.
            bytes.emplace(static_cast<const char*>(p), GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
        }
    }
    // The bytes have been copied out by now. The medium is released whatever its type, even when
    // it was not the one asked for.
    ReleaseStgMedium(&medium);
    return bytes;
}

std::optional<std::u16string> ReadUnicode(IDataObject* data) {
    std::optional<std::string> bytes = Read(data, CF_UNICODETEXT);
    if (!bytes)
        return std::nullopt;
    // An odd last byte is dropped: 7 bytes give three units. Without a NUL the whole block is the
    // text.
    std::u16string text(bytes->size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * sizeof(char16_t));
    size_t end = text.find(u'\0');
    if (end != std::u16string::npos)
        text.resize(end);
    return text;
}

std::optional<std::u16string> ReadAnsi(IDataObject* data) {
    std::optional<std::string> bytes = Read(data, CF_TEXT);
    if (!bytes)
        return std::nullopt;
    std::string_view ansi(*bytes);
    ansi = ansi.substr(0, ansi.find('\0'));
    std::u16string text;
    // Empty text is still text, and it has to leave here because MultiByteToWideChar fails on a
    // length of 0.
    if (ansi.empty())
        return text;
    int length = static_cast<int>(ansi.size());
    int size = MultiByteToWideChar(kAnsiCodePage, 0, ansi.data(), length, nullptr, 0);
    if (size <= 0)
        return std::nullopt;
    text.resize(static_cast<size_t>(size));
    MultiByteToWideChar(kAnsiCodePage, 0, ansi.data(), length,
                        reinterpret_cast<wchar_t*>(text.data()), size);
    return text;
}

DataObject ReadText(IDataObject* data) {
    if (!data)
        return {};
    std::optional<std::u16string> text = ReadUnicode(data);
    // CF_TEXT is tried only when the Unicode text could not be read, not when it was read and is
    // empty.
    if (!text)
        text = ReadAnsi(data);
    if (!text)
        return {};
    return DataObject{true, std::move(*text)};
}

class Registration;

// What OLE holds: it may outlive the registration (a source may keep a proxy a while), so it
// reaches the registration only while that lives.
class Sink final : public ComObject<IDropTarget, IID_IDropTarget> {
  public:
    explicit Sink(Registration* owner) : owner_(owner) {}
    void Detach() { owner_ = nullptr; }

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
        if (!effect)
            return E_INVALIDARG;
        // DragOver is given no data object, so the finding is kept for it until the drag leaves or
        // drops.
        text_ = OffersText(data);
        *effect = Answer(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        if (!effect)
            return E_INVALIDARG;
        *effect = Answer(*effect);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override {
        text_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override;

  private:
    // The effect passed in is the set the source allows. A source that permits only a move gets
    // DROPEFFECT_NONE, even with text.
    DWORD Answer(DWORD allowed) const {
        return text_ && (allowed & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }

    // Null once the registration has ended; a late Drop is then still answered, but nothing is
    // queued.
    Registration* owner_;
    bool text_ = false;
};

class Registration final : public runtime::win32::TextDropTarget {
  public:
    Registration(HWND window, std::function<void(const DataObject&)> onDrop)
        : window_(window), onDrop_(std::move(onDrop)) {}

    // OLE or a source may keep the Sink after the Release here, so it is detached first and cannot
    // call back into a destroyed object.
    ~Registration() override {
        if (sink_) {
            if (registered_)
                RevokeDragDrop(window_);
            sink_->Detach();
            sink_->Release();
        }
        // Set when the handler run by Deliver ends this object, so that Deliver touches no member
        // on its return.
        if (gone_)
            *gone_ = true;
        if (wake_) {
            // DestroyWindow sends messages to WindowProc, which must no longer find this object.
            SetWindowLongPtrW(wake_, GWLP_USERDATA, 0);
            DestroyWindow(wake_);
        }
    }

    // On false the object may be half built; the destructor undoes just the parts that were made.
    bool Open() {
        wake_ = CreateWindowExW(0, WindowClass(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        if (!wake_)
            return false;
        SetWindowLongPtrW(wake_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        sink_ = new (std::nothrow) Sink(this);
        if (!sink_)
            return false;
        registered_ = RegisterDragDrop(window_, sink_) == S_OK;
        return registered_;
    }

    // The drop is answered first: the handler asks the user, and the source waits in its
    // DoDragDrop until the answer. The text waits here, not in a message, so it stays whatever
    // becomes of the window it was dropped on.
    void Queue(DataObject data) {
        pending_.push_back(std::move(data));
        // Posting fails when the thread's message queue is full. The timer needs no place in it
        // and wakes the same delivery.
        if (!PostMessageW(wake_, kDeliverMessage, 0, 0))
            SetTimer(wake_, kDeliverTimer, USER_TIMER_MINIMUM, nullptr);
    }

  private:
    static const wchar_t* WindowClass() {
        static const bool registered = [] {
            WNDCLASSEXW c{};
            c.cbSize = sizeof c;
            c.lpfnWndProc = WindowProc;
            c.hInstance = GetModuleHandleW(nullptr);
            c.lpszClassName = kWindowClass;
            return RegisterClassExW(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        }();
        // With no class name CreateWindowExW fails, and so does Open.
        return registered ? kWindowClass : nullptr;
    }

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<Registration*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && (message == kDeliverMessage || (message == WM_TIMER && w == kDeliverTimer))) {
            // The timer would repeat until killed. It goes before the handler runs, since the
            // handler may dispatch messages or destroy this window.
            KillTimer(window, kDeliverTimer);
            self->Deliver();
            return 0;
        }
        return DefWindowProcW(window, message, w, l);
    }

    // One drop at a time: a drop that arrives while the handler's question is open is handed
    // on when that handler returns.
    void Deliver() {
        // Reached again when the handler runs a message loop of its own. The outer call's loop
        // picks up what was queued meanwhile.
        if (delivering_)
            return;
        delivering_ = true;
        // Lives on the stack, so it can still be read after the handler has destroyed this object.
        bool gone = false;
        gone_ = &gone;
        while (!pending_.empty()) {
            // Taken out of the queue before the call, so the handler's argument does not depend on
            // pending_, which may grow or vanish meanwhile.
            DataObject data = std::move(pending_.front());
            pending_.pop_front();
            if (onDrop_)
                onDrop_(data);
            if (gone)
                return; // the handler ended this registration
        }
        gone_ = nullptr;
        delivering_ = false;
    }

    HWND window_;
    std::function<void(const DataObject&)> onDrop_;
    HWND wake_ = nullptr;
    Sink* sink_ = nullptr;
    bool registered_ = false;
    std::deque<DataObject> pending_;
    bool delivering_ = false;
    bool* gone_ = nullptr;
};

HRESULT STDMETHODCALLTYPE Sink::Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) {
    if (!effect)
        return E_INVALIDARG;
    DataObject dropped = ReadText(data);
    // The medium is released by now; what the source is told decides what the list gains.
    *effect = dropped.hasText && (*effect & DROPEFFECT_COPY) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    // The handler sees what the source was told: text from a source that allows no copy arrives as
    // a drop without text.
    if (*effect == DROPEFFECT_NONE)
        dropped = DataObject{};
    text_ = false;
    if (owner_)
        owner_->Queue(std::move(dropped));
    return S_OK;
}

} // namespace

namespace runtime::win32 {

std::unique_ptr<TextDropTarget>
TextDropTarget::Register(HWND window, std::function<void(const DataObject&)> onDrop) {
    auto target = std::make_unique<Registration>(platform::win32::FromSeam<::HWND>(window),
                                                 std::move(onDrop));
    // Returning here destroys the target, which takes back whatever Open had set up.
    if (!target->Open())
        return nullptr;
    return target;
}

} // namespace runtime::win32
