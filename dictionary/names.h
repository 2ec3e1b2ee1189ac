#pragma once

#include <optional>
#include <string>
#include <string_view>

// File names are kept as the bytes the folder gives; these say how one shows.
namespace dictionary {

// The UTF-16 text of bytes that are well-formed UTF-8; none otherwise.
std::optional<std::u16string> FromUtf8(std::string_view bytes);

// The UTF-8 bytes of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// One character's UTF-8 bytes at the end of out.
void AppendUtf8(std::string& out, char32_t c);

// As UTF-8 where the bytes are that, else decoded from code page 932 (what unpacking a Windows
// archive leaves), with U+FFFD for each byte that is neither.
std::u16string NameForDisplay(std::string_view bytes);

} // namespace dictionary
