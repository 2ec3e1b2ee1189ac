#pragma once

#include <cstdint>

// The Windows types the seams carry, under their Windows names: the desktop's operations, the
// form runtime and the shell's record all speak of the same windows and icons.
namespace platform {

using HWND = std::int32_t;   // a top-level window; 0 is none
using HICON = std::uint32_t; // an icon the shell can show; 0 is none
using BOOL = std::int32_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using BYTE = std::uint8_t;

} // namespace platform
