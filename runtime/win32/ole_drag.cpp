/*
 * Offers a string to other programs as an OLE drag and runs that drag until it ends. DragTextOut
 * makes a data object and a drop source, hands both to DoDragDrop, then gives up its own
 * references. The data object encodes the text once, in its constructor, and copies those bytes
 * into a new global block for each fetch it grants. Queries, fetches and the enumerator go by the
 * same two offer flags, so the formats listed are the ones that can be fetched.
 */
#include "runtime/win32/ole.h"
#include "runtime/win32/ole_com.h"
#include "runtime/win32/ole_text_data.h"

#include <cstring>
#include <new>
#include <vector>

namespace runtime::win32 {
namespace {

FORMATETC HGlobalFormat(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// The text in code page 932 with its NUL, or nothing when a character has no place there
// (a stand-in character would land in the other program instead of the entry).
bool EncodeAnsi(const std::u16string& text, std::string& out) {
    out.clear();
    // WideCharToMultiByte fails on a length of 0, so empty text skips the conversion and becomes a
    // lone NUL.
    if (!text.empty()) {
        const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
        int length = static_cast<int>(text.size());
        BOOL defaulted = FALSE;
        // This first call only measures. WC_NO_BEST_FIT_CHARS keeps a merely similar character
        // from being put in without setting defaulted.
        int size = WideCharToMultiByte(kAnsiCodePage, WC_NO_BEST_FIT_CHARS, wide, length, nullptr,
                                       0, nullptr, &defaulted);
        if (size <= 0 || defaulted)
            return false;
        out.resize(static_cast<size_t>(size));
        if (WideCharToMultiByte(kAnsiCodePage, WC_NO_BEST_FIT_CHARS, wide, length, out.data(), size,
                                nullptr, &defaulted) != size ||
            defaulted)
            return false;
    }
    out.push_back('\0');
    return true;
}

class FormatEnumerator final : public ComObject<IEnumFORMATETC, IID_IEnumFORMATETC> {
  public:
    FormatEnumerator(std::vector<FORMATETC> formats, size_t next)
        : formats_(std::move(formats)), next_(next) {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) override {
        // The count may go unreported only when a single format is asked for, since the return
        // value then tells it.
        if (!out || (count > 1 && !fetched))
            return E_INVALIDARG;
        ULONG n = 0;
        while (n < count && next_ < formats_.size())
            out[n++] = formats_[next_++];
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        // Comparing with what is left, instead of adding first, keeps next_ from passing the end.
        // With two formats and next_ at 1, Skip(5) moves to 2 and returns S_FALSE.
        size_t left = formats_.size() - next_;
        next_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    // The copy goes on from the current position, and its one reference belongs to the caller.
    HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override {
        if (!out)
            return E_POINTER;
        *out = new (std::nothrow) FormatEnumerator(formats_, next_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

  private:
    std::vector<FORMATETC> formats_;
    size_t next_;
};

class TextData final : public ComObject<IDataObject, IID_IDataObject> {
  public:
    TextData(const std::u16string& text, unsigned formats) : unicode_(text) {
        // The NUL counts in the size that GetData copies: "ab" becomes three units, 6 bytes.
        unicode_.push_back(u'\0');
        offerUnicode_ = (formats & kOfferUnicode) != 0;
        // A failed encoding can leave bytes in ansi_, but the flag then stays false and they are
        // not handed out.
        offerAnsi_ = (formats & kOfferAnsi) != 0 && EncodeAnsi(text, ansi_);
    }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!medium)
            return E_INVALIDARG;
        // This also turns away a null format, which is dereferenced below.
        HRESULT offered = QueryGetData(format);
        if (offered != S_OK)
            return offered;
        const void* bytes = unicode_.data();
        size_t size = unicode_.size() * sizeof(char16_t);
        if (format->cfFormat == CF_TEXT) {
            bytes = ansi_.data();
            size = ansi_.size();
        }
        // Each caller gets a block of its own, so it can free it without touching the strings kept
        // here. The block is movable, as OLE expects, and so has to be locked for the copy.
        HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, size);
        void* p = global ? GlobalLock(global) : nullptr;
        if (!p) {
            if (global)
                GlobalFree(global);
            return E_OUTOFMEMORY;
        }
        std::memcpy(p, bytes, size);
        GlobalUnlock(global);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = global;
        medium->pUnkForRelease = nullptr; // the receiver frees it
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format)
            return E_INVALIDARG;
        if (!Offers(format->cfFormat))
            return DV_E_FORMATETC;
        if (format->dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        // tymed is a set of bits: a caller that takes several media is served as long as HGLOBAL
        // is among them.
        if (!(format->tymed & TYMED_HGLOBAL))
            return DV_E_TYMED;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
        if (!out)
            return E_INVALIDARG;
        // OLE wants ptd cleared here even though the return value says that the format is
        // equivalent to the one passed in.
        out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (direction != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        if (offerUnicode_)
            formats.push_back(HGlobalFormat(CF_UNICODETEXT));
        if (offerAnsi_)
            formats.push_back(HGlobalFormat(CF_TEXT));
        *out = new (std::nothrow) FormatEnumerator(std::move(formats), 0);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

  private:
    bool Offers(CLIPFORMAT format) const {
        return (format == CF_UNICODETEXT && offerUnicode_) || (format == CF_TEXT && offerAnsi_);
    }

    std::u16string unicode_; // with its NUL
    std::string ansi_;       // with its NUL
    bool offerUnicode_ = false;
    bool offerAnsi_ = false;
};

class TextDropSource final : public ComObject<IDropSource, IID_IDropSource> {
  public:
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keys) override {
        // Escape is looked at first, so it cancels even if the button is already up.
        if (escapePressed)
            return DRAGDROP_S_CANCEL;
        if (!(keys & MK_LBUTTON))
            return DRAGDROP_S_DROP;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

} // namespace

IDataObject* NewTextDataObject(const std::u16string& text, unsigned formats) {
    return new (std::nothrow) TextData(text, formats);
}

IDropSource* NewDropSource() {
    return new (std::nothrow) TextDropSource();
}

void DragTextOut(const std::u16string& text) {
    IDataObject* data = NewTextDataObject(text, kOfferUnicode | kOfferAnsi);
    IDropSource* source = NewDropSource();
    // Either allocation may have failed. The drag then does not start, and whichever object exists
    // is still released below.
    if (data && source) {
        DWORD effect = DROPEFFECT_NONE;
        // This runs its own message loop until the drop or the cancel, so other handlers on this
        // thread can run before it returns.
        DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
    }
    if (source)
        source->Release();
    if (data)
        data->Release();
}

} // namespace runtime::win32
