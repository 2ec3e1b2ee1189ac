#pragma once

#include "dictionary/cp932.h"
#include "dictionary/entries.h"
#include "dictionary/result.h"
#include "dictionary/store.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// What the stores of both systems share: the quoting of names in messages, the entries of a
// file's bytes and the bytes of one appended line.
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

// One entry per line: CR or CR LF ends a line, a lone LF stays in the entry.
Entries EntriesFromBytes(std::string_view bytes);

// The message for a text that code page 932 cannot hold.
Error RefusedText(const cp932::Encoded& enc);

// What an append writes before it touches the file: a name that stays inside the folder, and
// the text in code page 932; otherwise why it cannot be written.
Result<std::string> EncodeForAppend(std::string_view name, std::u16string_view text);

// The lines in code page 932, joined by CR LF with none after the last; or why one cannot be
// written (its name, a character, a line end inside a line).
Result<std::string> EncodeLinesForAppend(std::string_view name,
                                         const std::vector<std::u16string>& lines);

// True when the file's last bytes (up to two) do not end in CR, alone or followed by LF.
bool LastLineOpen(std::string_view tail);

// The bytes to write: the entry and CR LF, after a CR LF of its own when the file's last line
// is open, or the new entry would join it and corrupt both.
std::string LineToAppend(bool lastLineOpen, std::string_view encoded);

} // namespace dictionary::detail
