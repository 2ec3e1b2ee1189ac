#pragma once

#include "dictionary/entries.h"
#include "dictionary/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The dictionary folder beside the program and the files in it. Paths and names are UTF-8 bytes
// as the file system holds them; entries are UTF-16 text.
namespace dictionary {

inline constexpr std::string_view kFolderName = "顔文字辞書";
inline constexpr std::string_view kSuffix = ".dic";

// No dictionary larger is read or made: a million entries are about 23 MB, and a file far over
// that (a sparse one of gigabytes) would only stall the start and exhaust the memory.
inline constexpr std::uint64_t kMaxDictionaryBytes = 64u << 20;

// The folder that holds the program, joined with the folder name; always ends in a separator.
std::string FolderPath(std::string_view programDir);

// The last four characters are ".dic", case significant.
bool IsDictionaryName(std::string_view fileName);

// The folder's files in ascending order of name: no subfolders, no hidden (dot) files.
Result<std::vector<std::string>> ListFolder(const std::string& folder);

// The dictionary names among the listed files, in the listing's order.
std::vector<std::string> DictionaryNames(const std::vector<std::string>& files);

// A name that stays a file directly inside the folder.
Status CheckName(std::string_view name);

// One entry per line: CR LF, LF and CR each end a line. UTF-8 when the file starts with its
// byte order mark or is well-formed UTF-8 holding text past ASCII; code page 932 otherwise.
Result<Entries> ReadDictionary(const std::string& folder, std::string_view name);

// Appends text, as it stands, in the file's encoding (a new file's is code page 932) and with
// its line end (its first one; CR LF when it has none), after closing an open last line. All or
// nothing: the new contents are written beside the file and renamed over it once on disk, so a
// failure, a full disk or a kill leaves the old file whole. Refused text or names leave every
// file as it was.
Status AppendEntry(const std::string& folder, std::string_view name, std::u16string_view text);

// Whether an append of text to the dictionary would be refused (its name, a character the file's
// encoding cannot hold, a file that cannot be written), with the append's own message. Writes
// nothing.
Status CheckAppend(const std::string& folder, std::string_view name, std::u16string_view text);

// Appends each line as a line of its own, all of them or none; a line that holds CR or LF is
// refused, as it would read back as more than one entry.
Status AppendEntries(const std::string& folder, std::string_view name,
                     const std::vector<std::u16string>& lines);

} // namespace dictionary
