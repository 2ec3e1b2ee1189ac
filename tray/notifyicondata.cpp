/*
 * Builds and reads the shell's record as raw bytes, so its layout does not hang on struct padding
 * or the machine's byte order. Adding and deleting share one builder, which takes its tip field
 * from FillTip; ReadRecord goes the other way and checks the size field first.
 */
#include "tray/notifyicondata.h"

#include "dictionary/cp932.h"

#include <algorithm>

namespace tray {
namespace {

constexpr std::uint32_t kFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

NOTIFYICONDATA record(HWND owner, std::uint32_t callback, HICON icon, std::u16string_view tip) {
    NOTIFYICONDATA d; // every byte zero
    d.put32(NOTIFYICONDATA::cbSize, NOTIFYICONDATA::kSize);
    d.put32(NOTIFYICONDATA::hWnd, static_cast<std::uint32_t>(owner));
    d.put32(NOTIFYICONDATA::uID, 0);
    d.put32(NOTIFYICONDATA::uFlags, kFlags);
    d.put32(NOTIFYICONDATA::uCallbackMessage, callback);
    d.put32(NOTIFYICONDATA::hIcon, icon);
    auto field = FillTip(tip);
    std::copy(field.begin(), field.end(), d.bytes.begin() + NOTIFYICONDATA::szTip);
    return d;
}

} // namespace

void NOTIFYICONDATA::put32(std::size_t offset, std::uint32_t v) {
    // Lowest byte first: 0x200 is stored as 00 02 00 00.
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t NOTIFYICONDATA::get32(std::size_t offset) const {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= std::uint32_t(bytes[offset + i]) << (8 * i);
    return v;
}

std::string NOTIFYICONDATA::tip() const {
    // A field without a NUL gives all 64 bytes, never more.
    auto first = bytes.begin() + szTip, last = first + kTipChars;
    return std::string(first, std::find(first, last, 0));
}

std::array<std::uint8_t, kTipChars> FillTip(std::u16string_view text) {
    // "ab" becomes a, b, NUL and 61 spaces; a text of 64 characters or more loses its NUL to the
    // cut.
    std::u16string chars(text);
    chars.push_back(u'\0');
    chars.resize(kTipChars, u' ');
    cp932::Encoded e = cp932::Encode(chars);
    // When the encoding fails the whole tip is given up for a leading NUL, which reads back as
    // empty.
    if (!e.ok)
        e = cp932::Encode(std::u16string(1, u'\0') + std::u16string(kTipChars - 1, u' '));
    std::array<std::uint8_t, kTipChars> field{};
    // Two-byte characters can make the encoded form longer than the field, so it is cut again, by
    // bytes.
    std::copy_n(e.bytes.begin(), kTipChars, field.begin());
    return field;
}

NOTIFYICONDATA AddRecord(HWND owner, HICON icon, std::u16string_view tip) {
    return record(owner, WM_MOUSEMOVE, icon, tip);
}

// Carries the same number, 0, as AddRecord, so owner and number match the icon added.
NOTIFYICONDATA DeleteRecord(HWND owner, HICON windowIcon) {
    return record(owner, 0, windowIcon, u"");
}

std::optional<Icon> ReadRecord(const NOTIFYICONDATA* lpData) {
    if (!lpData || lpData->get32(NOTIFYICONDATA::cbSize) != NOTIFYICONDATA::kSize)
        return std::nullopt;
    return Icon{static_cast<HWND>(lpData->get32(NOTIFYICONDATA::hWnd)),
                lpData->get32(NOTIFYICONDATA::uID), lpData->get32(NOTIFYICONDATA::uCallbackMessage),
                lpData->get32(NOTIFYICONDATA::hIcon), cp932::Decode(lpData->tip())};
}

} // namespace tray
