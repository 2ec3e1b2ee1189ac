#pragma once

#include "dictionary/cp932.h"
#include "dictionary/entries.h"
#include "dictionary/result.h"
#include "dictionary/store.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the stores of both systems share: the quoting of names in messages, the size bound, the
// file format (format.cpp: encodings, line ends, the bytes an append adds), and what each
// system's store gives the shared appends (ReadForAppend, AppendWith).
namespace dictionary::detail {

// Call it as detail::quoted where <iomanip> may be in: std::quoted wins by argument lookup.
inline std::string quoted(std::string_view name) {
    return "「" + std::string(name) + "」";
}

inline constexpr std::uint64_t kMaxFileBytes = kMaxDictionaryBytes;

// The refusal of a file over the size bound, for reading and for an append that would make one.
Error TooLarge(std::string_view name);
Status CheckSize(std::string_view name, std::uint64_t size);

// Another program kept changing the file while the append was being written.
Error Changing(std::string_view name);

// The bytes an append adds to a file that holds these bytes (none when it does not exist).
using Addition = std::function<Result<std::string>(std::string_view bytes)>;

// Each system's: the file's bytes as an append finds them (empty when there is no file yet),
// refusing what no append may write: no file, a symbolic link, over the size bound.
Result<std::string> ReadForAppend(const std::string& folder, std::string_view name);

// Each system's: the file's bytes and the addition in a new file beside it, renamed over it
// once on disk; tried afresh when another program changed the file meanwhile.
Status AppendWith(const std::string& folder, std::string_view name, const Addition& addition);

enum class Encoding { Cp932, Utf8 };

// What an append keeps of a file: its encoding, its line end, whether its last line is open.
struct Layout {
    Encoding encoding = Encoding::Cp932;
    std::size_t bom = 0;               // the byte order mark's bytes at the start
    std::string_view lineEnd = "\r\n"; // the file's first one; what every line written ends with
    bool lastLineOpen = false;
};

// UTF-8 when the bytes start with its byte order mark, or are well-formed UTF-8 holding a
// character past ASCII; code page 932 otherwise (ASCII alone, an empty file, anything else).
Layout LayoutOf(std::string_view bytes);

// One entry per line, in the file's encoding: CR LF, LF and CR each end a line.
Entries EntriesFromBytes(std::string_view bytes);

// The message for a text that code page 932 cannot hold.
Error RefusedText(const cp932::Encoded& enc);

// The text in the encoding, or which character it cannot hold.
Result<std::string> EncodeIn(Encoding encoding, std::u16string_view text);

// True when the bytes do not end in a line end: the last line is still open.
bool LastLineOpen(std::string_view bytes);

// The bytes that add the lines to a file of these bytes: each in the file's encoding and with
// its line end, after a line end of their own when its last line is open, or the first would
// join that line and corrupt both.
Result<std::string> LinesToAppend(std::string_view bytes,
                                  const std::vector<std::u16string_view>& lines);

} // namespace dictionary::detail
