#pragma once

#include "platform/handle_types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tray {

using platform::DWORD;
using platform::HICON;
using platform::HWND;
using platform::UINT;

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_DELETE = 2;
inline constexpr UINT NIF_MESSAGE = 1, NIF_ICON = 2, NIF_TIP = 4;
inline constexpr UINT WM_MOUSEMOVE = 0x200;
inline constexpr UINT WM_LBUTTONUP = 514, WM_LBUTTONDBLCLK = 515, WM_RBUTTONUP = 517,
                      WM_MBUTTONUP = 520;
inline constexpr std::size_t kTipChars = 64;

// The shell's record in its first, 88-byte ANSI form: little-endian fields at fixed offsets.
struct NOTIFYICONDATA {
    static constexpr std::size_t kSize = 88;
    static constexpr std::size_t cbSize = 0, hWnd = 4, uID = 8, uFlags = 12, uCallbackMessage = 16,
                                 hIcon = 20, szTip = 24;

    std::array<std::uint8_t, kSize> bytes{};

    void put32(std::size_t offset, std::uint32_t v);
    std::uint32_t get32(std::size_t offset) const;
    std::string tip() const; // szTip up to its NUL, code page 932 bytes
};

// The text and a NUL, padded with spaces or cut to 64 characters, then the first 64 bytes of
// its code page 932 form.
std::array<std::uint8_t, kTipChars> FillTip(std::u16string_view text);

NOTIFYICONDATA AddRecord(HWND owner, HICON icon, std::u16string_view tip);
NOTIFYICONDATA DeleteRecord(HWND owner, HICON windowIcon);

// What a record says of its icon, as a notification area keeps it: the owner's window and the
// icon's number name it.
struct Icon {
    HWND owner = 0;
    UINT id = 0;
    UINT callback = 0;
    HICON icon = 0;
    std::u16string tip;
};

// The record read, its tip decoded; none when it is not the 88-byte form.
std::optional<Icon> ReadRecord(const NOTIFYICONDATA* lpData);

} // namespace tray
