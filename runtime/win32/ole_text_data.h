#pragma once

#include <string>

#include <windows.h>

#include <ole2.h>

// The pieces of a drag of text, for DragTextOut and for the tests' own drag source, which offers
// chosen formats to see how a target answers them.
namespace runtime::win32 {

// The system's ANSI code page on the Japanese systems the dictionaries are written for.
inline constexpr UINT kAnsiCodePage = 932;

enum TextFormats : unsigned {
    kOfferNone = 0,
    kOfferUnicode = 1, // CF_UNICODETEXT
    kOfferAnsi = 2,    // CF_TEXT in code page 932, when the text can be written in it
};

// A data object holding the text in HGLOBAL; the caller owns its one reference.
IDataObject* NewTextDataObject(const std::u16string& text, unsigned formats);

// Drops on the left button's release, cancels on Escape; the caller owns its one reference.
IDropSource* NewDropSource();

} // namespace runtime::win32
