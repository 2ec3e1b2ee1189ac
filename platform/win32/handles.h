#pragma once

#include <cstdint>

#include <windows.h>

// The seam carries window and icon handles as 32-bit values: 64-bit Windows keeps user and GDI
// handles significant in their low 32 bits, and sign-extends them when they widen back.
namespace platform::win32 {

template <class H> std::int32_t ToSeam(H h) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(h));
}

template <class H> H FromSeam(std::int32_t v) {
    return reinterpret_cast<H>(static_cast<std::intptr_t>(v));
}

} // namespace platform::win32
