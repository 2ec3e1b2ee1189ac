/*
 * Converts the fixed-layout notify record into the platform's own structure, field by field,
 * because handles may be wider there.
 */
#include "tray/win32/widen_record.h"

#include "platform/win32/handles.h"

#include <algorithm>
#include <cstdint>

namespace tray::win32 {
namespace {

// The cast to signed comes first so that the high bit carries over: 0xFFFFFFFE goes on as -2, not
// as 4294967294.
template <class H> H widen(std::uint32_t v) {
    return platform::win32::FromSeam<H>(static_cast<std::int32_t>(v));
}

} // namespace

std::optional<NOTIFYICONDATAA> WidenRecord(const tray::NOTIFYICONDATA& record) {
    using R = tray::NOTIFYICONDATA;
    // The offsets read below hold only for a record of this size.
    if (record.get32(R::cbSize) != R::kSize)
        return std::nullopt;
    NOTIFYICONDATAA wide;
    // Zeroed as a whole, padding included: the shell reads the bytes it is given.
    std::fill_n(reinterpret_cast<std::uint8_t*>(&wide), sizeof wide, std::uint8_t{0});
    wide.cbSize = NOTIFYICONDATAA_V1_SIZE;
    wide.hWnd = widen<::HWND>(record.get32(R::hWnd));
    wide.uID = record.get32(R::uID);
    wide.uFlags = record.get32(R::uFlags);
    wide.uCallbackMessage = record.get32(R::uCallbackMessage);
    wide.hIcon = widen<::HICON>(record.get32(R::hIcon));
    static_assert(sizeof wide.szTip >= kTipChars);
    // Copies the whole tip field, whatever follows its terminator; any room left in szTip stays
    // zero.
    std::copy_n(record.bytes.begin() + R::szTip, kTipChars,
                reinterpret_cast<std::uint8_t*>(wide.szTip));
    return wide;
}

} // namespace tray::win32
