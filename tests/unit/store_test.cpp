/*
 * Runs the dictionary store against real files in temporary folders: listing, reading in code page
 * 932 or UTF-8, checking an append and carrying it out. A typical test writes raw bytes, calls the
 * store, and compares either the decoded entries or the bytes the file holds afterwards. Two rules
 * return throughout: CheckAppend gives the same answer as the append it precedes, and a refused
 * append leaves the file's bytes as they were. The file's own first line end and encoding decide
 * how new lines are written.
 */
#include "dictionary/cp932.h"
#include "dictionary/store.h"
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Each item ends at its first NUL, so an entry that contains one cannot be built here;
// BadBytesCostOnlyThemselves gives the length by hand instead.
std::vector<std::u16string> entries(std::initializer_list<const char16_t*> list) {
    std::vector<std::u16string> v;
    for (const char16_t* e : list)
        v.emplace_back(e);
    return v;
}

// Copies every entry into a string of its own, so the result does not depend on the Entries
// object. Callers can therefore pass the value of a temporary read result.
std::vector<std::u16string> texts(const dictionary::Entries& read) {
    std::vector<std::u16string> v;
    for (std::size_t i = 0; i < read.size(); ++i)
        v.emplace_back(read[i]);
    return v;
}

TEST(FolderPath, JoinsTheFolderNameWithOneSeparatorAndEndsInOne) {
    // The second row already ends in a separator and must not get another one. In the third the
    // separator belongs to the root itself and has to stay.
    const std::pair<std::string, std::string> table[] = {
#ifdef _WIN32
        {"C:\\Tools", "C:\\Tools\\顔文字辞書\\"},
        {"C:\\Tools\\", "C:\\Tools\\顔文字辞書\\"},
        {"D:\\", "D:\\顔文字辞書\\"},
#else
        {"/opt/mokorie", "/opt/mokorie/顔文字辞書/"},
        {"/opt/mokorie/", "/opt/mokorie/顔文字辞書/"},
        {"/", "/顔文字辞書/"},
#endif
    };
    for (const auto& [dir, path] : table)
        EXPECT_EQ(dictionary::FolderPath(dir), path);
}

TEST(DictionaryName, LastFourCharactersAreDotDicWithCaseSignificant) {
    // ".dic" alone is long enough and passes. "dic" and the empty name are shorter than the four
    // characters compared, and must give false without reaching before the start.
    const std::pair<std::string, bool> table[] = {
        {"a.dic", true},  {".dic", true},       {"顔.dic", true}, {"a.DIC", false},
        {"a.Dic", false}, {"a.dic.txt", false}, {"dic", false},   {"", false},
    };
    for (const auto& [name, is] : table)
        EXPECT_EQ(dictionary::IsDictionaryName(name), is) << name;
}

#ifndef _WIN32
// Windows hides by attribute, not by a leading dot: store_win32_test.cpp.
TEST(Listing, FilesOnlyAscendingWithoutHiddenOnes) {
    TempDir dir;
    for (const char* f : {"b.dic", "a.dic", "readme.txt", ".x.dic", "a.DIC"})
        WriteBytes(dir.path() / f, "");
    // A folder with a dictionary's name, to show that the kind of the entry counts and not just
    // its name.
    fs::create_directory(dir.path() / "z.dic");
    auto files = dictionary::ListFolder(dir.str());
    ASSERT_TRUE(files.ok());
    // The order is by character code, not by alphabet: 'D' is 0x44 and 'd' is 0x64, so "a.DIC"
    // comes before "a.dic".
    EXPECT_EQ(files.value(), (std::vector<std::string>{"a.DIC", "a.dic", "b.dic", "readme.txt"}));
    // DictionaryNames filters the list it is given and keeps its order. "a.DIC" drops out here,
    // since case is significant.
    EXPECT_EQ(dictionary::DictionaryNames(files.value()),
              (std::vector<std::string>{"a.dic", "b.dic"}));
}

#endif

TEST(Listing, MissingFolderIsAnError) {
    TempDir dir;
    auto files = dictionary::ListFolder(dir.str() + "none/");
    ASSERT_FALSE(files.ok());
    EXPECT_FALSE(files.error().message.empty());
}

struct LineCase {
    const char* name;
    std::string bytes;
    // One item for each line. A line end closes a line and does not open another, so "x\r\ny\r\n"
    // gives two entries and an empty file none, while "\r\n" alone gives one empty entry.
    std::vector<std::u16string> entries;
};

inline void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEnds : public testing::TestWithParam<LineCase> {};

// CR LF counts as one line end, but LF followed by CR counts as two: "x\n\ry" reads as x, an empty
// entry and y. The kinds may be mixed within a file.
TEST_P(LineEnds, ReadAsTheFileFormatSays) {
    TempDir dir;
    WriteBytes(dir.path() / "a.dic", GetParam().bytes);
    auto read = dictionary::ReadDictionary(dir.str(), "a.dic");
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ(texts(read.value()), GetParam().entries);
}

// Line ends win over decoding: the lead byte 81 right before LF becomes one U+FFFD and does not
// swallow the LF. In the unmapped pair 85 40 only the first byte is replaced, and 40 is read again
// as '@'. After the UTF-8 mark, a character cut down to E3 81 gives two U+FFFD, one for each byte.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEnds,
    testing::Values(LineCase{"CrLf", "x\r\ny\r\n", entries({u"x", u"y"})},
                    LineCase{"LastLineOpen", "x\r\ny", entries({u"x", u"y"})},
                    LineCase{"EmptyLine", "x\r\n\r\ny", entries({u"x", u"", u"y"})},
                    LineCase{"CrAlone", "x\ry", entries({u"x", u"y"})},
                    LineCase{"LfAlone", "x\ny\n", entries({u"x", u"y"})},
                    LineCase{"LfThenCr", "x\n\ry", entries({u"x", u"", u"y"})},
                    LineCase{"AllThreeMixed", "a\r\nb\nc\rd", entries({u"a", u"b", u"c", u"d"})},
                    LineCase{"Utf8WithLf", "\xE3\x81\x82\n(^^)", entries({u"あ", u"(^^)"})},
                    LineCase{"EmptyFile", "", entries({})},
                    LineCase{"OnlyCrLf", "\r\n", entries({u""})},
                    LineCase{"NothingTrimmed", "  a \t\r\n", entries({u"  a \t"})},
                    LineCase{"CrThenCrLf", "x\r\r\ny", entries({u"x", u"", u"y"})},
                    LineCase{"ShiftJis", "\x81\x60\x81\x5F\r\n\xB6\xDE\\",
                             entries({u"～＼", u"ｶﾞ\\"})},
                    LineCase{"AsciiThenShiftJis",
                             "ab\x82\xA0"
                             "c\r\n",
                             entries({u"abあc"})},
                    LineCase{"LeadByteBeforeLf", "\x81\nx\r\n", entries({u"\uFFFD", u"x"})},
                    // One bad line among whole ones reads as it would alone, and so do the
                    // lines around it.
                    LineCase{"LeadByteBeforeCrAmongWholeLines", "a\x82\xA0\r\nb\x81\rc\x82\xA0",
                             entries({u"aあ", u"b\uFFFD", u"cあ"})},
                    LineCase{"UnmappedPairAmongWholeLines", "x\r\n\x85\x40\r\n\x82\xA0\r\n",
                             entries({u"x", u"\uFFFD@", u"あ"})},
                    LineCase{"Utf8CutBeforeLf", "\xEF\xBB\xBF\xE3\x81\n\xE3\x81\x82",
                             entries({u"\uFFFD\uFFFD", u"あ"})}),
    [](const auto& info) { return info.param.name; });

TEST(Read, FailuresComeBackAsMessages) {
    TempDir dir;
    fs::create_directory(dir.path() / "sub.dic");
    // These fail on different grounds: no such file, a folder, no name at all, and names that lead
    // out of the folder. In each case the caller gets a message it can show.
    for (const char* name : {"missing.dic", "sub.dic", "", "..", "../x.dic"}) {
        auto read = dictionary::ReadDictionary(dir.str(), name);
        EXPECT_FALSE(read.ok()) << name;
        if (!read.ok()) {
            EXPECT_FALSE(read.error().message.empty());
        }
    }
}

#ifndef _WIN32
TEST(Read, UnreadableFileIsAnError) {
    TempDir dir;
    WriteBytes(dir.path() / "a.dic", "x\r\n");
    fs::permissions(dir.path() / "a.dic", fs::perms::none);
    std::string folder = dir.str();
    // Root may read a file whatever its mode, so the read has to run without those rights for the
    // mode to count.
    EXPECT_TRUE(testing_support::AsUnprivileged(
        [&] { return !dictionary::ReadDictionary(folder, "a.dic").ok(); }));
}

#endif

// A sparse file far past the bound, and one byte past it: refused at once, never read.
TEST(Read, AFileOverTheSizeBoundIsRefusedWithItsMessage) {
    TempDir dir;
    // The first size is 2147483648 bytes. The cast comes before the shift because 2 << 30 does not
    // fit a 32-bit int. The second is the smallest size that must be refused.
    const std::pair<const char*, std::uintmax_t> table[] = {
        {"huge.dic", std::uintmax_t(2) << 30},
        {"over.dic", dictionary::kMaxDictionaryBytes + 1},
    };
    for (const auto& [name, size] : table) {
        WriteBytes(dir.path() / name, "");
        // Growing the file this way leaves a hole instead of written data, where the file system
        // supports it, so the test needs neither the time nor the disk space for 2 GiB.
        fs::resize_file(dir.path() / name, size);
        auto read = dictionary::ReadDictionary(dir.str(), name);
        ASSERT_FALSE(read.ok()) << name;
        EXPECT_NE(read.error().message.find("大きすぎる"), std::string::npos)
            << read.error().message;
        EXPECT_FALSE(dictionary::CheckAppend(dir.str(), name, u"z").ok()) << name;
        auto st = dictionary::AppendEntry(dir.str(), name, u"z");
        ASSERT_FALSE(st.ok()) << name;
        EXPECT_NE(st.error().message.find("大きすぎる"), std::string::npos) << st.error().message;
        EXPECT_EQ(fs::file_size(dir.path() / name), size) << name;
    }
}

// An append that would carry the file past the bound is refused, and the file stays.
TEST(Append, NoFileIsMadeLargerThanTheBound) {
    TempDir dir;
    // Four bytes below the bound, so the text alone would just fit. The line ends carry it over:
    // the open last line needs CR LF, then come four bytes of text and another CR LF, 8 bytes in
    // all and 4 too many.
    std::string almost(dictionary::kMaxDictionaryBytes - 4, 'x');
    WriteBytes(dir.path() / "a.dic", almost);
    EXPECT_FALSE(dictionary::CheckAppend(dir.str(), "a.dic", u"(^^)").ok());
    auto st = dictionary::AppendEntry(dir.str(), "a.dic", u"(^^)");
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.error().message.find("これ以上大きくできません"), std::string::npos)
        << st.error().message;
    EXPECT_EQ(fs::file_size(dir.path() / "a.dic"), almost.size());
}

TEST(Read, BadBytesCostOnlyThemselves) {
    TempDir dir;
    // The literal is split after \xFF because a following b would be read as part of the hex
    // escape. The piece with the NUL is given its length of 3, as it would otherwise end after the
    // c.
    std::string bytes = "a\x81\r\n\x80\xFF"
                        "b\r\n" +
                        std::string("c\0d", 3) + "\r\nlast";
    WriteBytes(dir.path() / "a.dic", bytes);
    auto read = dictionary::ReadDictionary(dir.str(), "a.dic");
    ASSERT_TRUE(read.ok());
    // A lone lead byte, 80 and FF each cost one U+FFFD, and the b after them survives. The NUL is
    // kept as an ordinary character, and the last line counts although it is open.
    EXPECT_EQ(texts(read.value()),
              (std::vector<std::u16string>{u"a\uFFFD", u"\uFFFD\uFFFDb", std::u16string(u"c\0d", 3),
                                           u"last"}));
}

// Every line of a code page 932 file reads as that line's bytes decode alone, whatever the
// lines around it hold: random bytes, line ends and lead bytes among them.
TEST(Read, EachLineReadsAsItsBytesAlone) {
    const unsigned char alphabet[] = {'\r', '\n', 'a',  0x81, 0x82, 0x85, 0x40,
                                      0x45, 0xA0, 0xB6, 0xE0, 0x80, 0xFC, 0x00};
    // The seed is fixed, so the same bytes come up on every run with the same library and a
    // failing round can be repeated.
    std::mt19937 random(2026);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
    TempDir dir;
    for (int round = 0; round < 200; ++round) {
        std::string bytes = "\xFF"; // never UTF-8, so the file is code page 932
        for (int n = 0; n < 300; ++n)
            bytes.push_back(static_cast<char>(alphabet[pick(random)]));
        std::vector<std::u16string> expected;
        for (std::size_t at = 0; at < bytes.size();) {
            // With no line end left, find_first_of gives npos; min turns that into the size, which
            // both substr and the compare below accept as a position.
            std::size_t end = std::min(bytes.find_first_of("\r\n", at), bytes.size());
            expected.push_back(cp932::Decode(std::string_view(bytes).substr(at, end - at)));
            // Steps over CR LF as one end and over a lone CR or LF as one byte. For "a\r\nb", end
            // is 1 and at becomes 3; then end is 4, the size, and at becomes 5, which stops the
            // loop. After a final line end at equals the size, so no empty entry is added.
            at = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        }
        WriteBytes(dir.path() / "r.dic", bytes);
        auto read = dictionary::ReadDictionary(dir.str(), "r.dic");
        ASSERT_TRUE(read.ok()) << read.error().message;
        ASSERT_EQ(texts(read.value()), expected) << "round " << round;
    }
}

TEST(Read, LongLinesAndManyLines) {
    TempDir dir;
    // 1048576 bytes, filled with 82 and then given A0 at every odd index, make 524288 pairs that
    // each read as one あ. The length has to be even, or the last lead byte would stand alone.
    std::string longLine(1 << 20, '\x82');
    for (size_t i = 1; i < longLine.size(); i += 2)
        longLine[i] = '\xA0'; // あ
    WriteBytes(dir.path() / "long.dic", longLine + "\r\nz");
    auto longRead = dictionary::ReadDictionary(dir.str(), "long.dic");
    ASSERT_TRUE(longRead.ok());
    ASSERT_EQ(longRead.value().size(), 2u);
    EXPECT_EQ(longRead.value()[0], std::u16string(longLine.size() / 2, u'あ'));

    std::string many;
    for (int i = 0; i < 100000; ++i) {
        many += '(';
        many += std::to_string(i);
        many += ")\r\n";
    }
    WriteBytes(dir.path() / "many.dic", many);
    auto manyRead = dictionary::ReadDictionary(dir.str(), "many.dic");
    ASSERT_TRUE(manyRead.ok());
    ASSERT_EQ(manyRead.value().size(), 100000u);
    // Each entry holds its own index, so a line lost or doubled on the way would shift this last
    // one.
    EXPECT_EQ(manyRead.value()[99999], u"(99999)");
}

struct AppendCase {
    const char* name;
    std::string before; // absent file when "<none>"
    std::u16string text;
    // The whole file and not just its new end, so that a change to the old bytes shows as well.
    std::string after;
};

inline void PrintTo(const AppendCase& c, std::ostream* os) {
    *os << c.name;
}

// Plain TEST cases use the suite name Append too. That works because the table's cases are
// registered as Table/Append, so the two kinds never share a suite.
class Append : public testing::TestWithParam<AppendCase> {};

// The first line end in the file is used for the new line, and CR LF where there is none. An open
// last line is closed with the same end first: "x\ny" plus z gives "x\ny\nz\n", while "x" plus z
// gives "x\r\nz\r\n".
TEST_P(Append, WritesTheEntryAsItsOwnLine) {
    TempDir dir;
    const AppendCase& c = GetParam();
    if (c.before != "<none>")
        WriteBytes(dir.path() / "a.dic", c.before);
    auto st = dictionary::AppendEntry(dir.str(), "a.dic", c.text);
    ASSERT_TRUE(st.ok()) << st.error().message;
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), c.after);
}

// In CompatibilityForms, look-alike characters are written as the bytes of their twins: both 〜 and
// ～ become 81 60, so 〜 reads back as ～. TextWithLineEnds shows that AppendEntry accepts a text
// with a line end inside and writes it as two lines; AppendEntries refuses such a line.
INSTANTIATE_TEST_SUITE_P(
    Table, Append,
    testing::Values(AppendCase{"CreatesMissingFile", "<none>", u"(^^)", "(^^)\r\n"},
                    AppendCase{"AfterCrLf", "x\r\n", u"z", "x\r\nz\r\n"},
                    AppendCase{"AfterLoneCr", "x\r", u"z", "x\rz\r"},
                    AppendCase{"AfterLf", "x\ny\n", u"z", "x\ny\nz\n"},
                    AppendCase{"ClosesAnOpenLineWithLf", "x\ny", u"z", "x\ny\nz\n"},
                    AppendCase{"ClosesAnOpenLineWithCr", "x\ry", u"z", "x\ry\rz\r"},
                    AppendCase{"TheFirstLineEndDecides", "x\ny\r\n", u"z", "x\ny\r\nz\n"},
                    AppendCase{"Utf8WithLf", "\xE3\x81\x82\n", u"\u0295",
                               "\xE3\x81\x82\n\xCA\x95\n"},
                    AppendCase{"ClosesAnOpenLastLine", "x", u"z", "x\r\nz\r\n"},
                    AppendCase{"AfterALastLineEndingInLf", "x\n", u"z", "x\nz\n"},
                    AppendCase{"EmptyFile", "", u"z", "z\r\n"},
                    AppendCase{"EmptyText", "x\r\n", u"", "x\r\n\r\n"},
                    AppendCase{"TextWithLineEnds", "", u"a\r\nb", "a\r\nb\r\n"},
                    AppendCase{"TrickyCharacters", "", u"～＼∥－①ｶﾞ\\",
                               "\x81\x60\x81\x5F\x81\x61\x81\x7C\x87\x40\xB6\xDE\\\r\n"},
                    AppendCase{"CompatibilityForms", "", u"〜‖−¢£¬",
                               "\x81\x60\x81\x61\x81\x7C\x81\x91\x81\x92\x81\xCA\r\n"}),
    [](const auto& info) { return info.param.name; });

TEST(Append, TheAppendedEntryReadsBackAsItsOwnEntry) {
    TempDir dir;
    // There is no line end after "old"; unless the append closes that line, the two would read
    // back as the single entry "oldnew".
    WriteBytes(dir.path() / "a.dic", "old");
    ASSERT_TRUE(dictionary::AppendEntry(dir.str(), "a.dic", u"new").ok());
    EXPECT_EQ(texts(dictionary::ReadDictionary(dir.str(), "a.dic").value()),
              entries({u"old", u"new"}));
}

// A refused append touches no file: not the named one, not one elsewhere.
TEST(Append, RefusalsLeaveEveryFileAsItWas) {
    TempDir dir;
    // The store works one level below the temporary folder, so a file written through "../b.dic"
    // would land where the listing of the top level finds it.
    fs::create_directory(dir.path() / "folder");
    fs::create_directory(dir.path() / "folder" / "sub.dic");
    WriteBytes(dir.path() / "folder" / "a.dic", "x");
    // The folder is passed with its separator at the end, the form FolderPath returns.
    std::string folder = testing_support::Utf8(dir.path() / "folder") + "/";
    // a.dic is plain ASCII and so counts as code page 932, which cannot hold the characters of the
    // first three rows; they are refused, not replaced by something similar. The name with the NUL
    // is given its length of 6, as it would otherwise shrink to "a".
    const std::pair<std::string, std::u16string> table[] = {
        {"a.dic", u"caf\u00E9"},
        {"a.dic", u"\U0001F600"},
        {"a.dic", u"\u00A5"},
        {"", u"x"},
        {".", u"x"},
        {"..", u"x"},
        {"../b.dic", u"x"},
        {"a\\b.dic", u"x"},
        {std::string("a\0.dic", 6), u"x"},
        {"sub.dic", u"x"},
    };
    for (const auto& [name, text] : table) {
        auto st = dictionary::AppendEntry(folder, name, text);
        EXPECT_FALSE(st.ok()) << name;
        if (!st.ok()) {
            EXPECT_FALSE(st.error().message.empty());
        }
    }
    EXPECT_EQ(ReadBytes(dir.path() / "folder" / "a.dic"), "x");
    std::vector<std::string> top, inner;
    for (const auto& e : fs::directory_iterator(dir.path()))
        top.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(dir.path() / "folder"))
        inner.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    // The top level holds a single name and needs no sorting.
    std::sort(inner.begin(), inner.end());
    EXPECT_EQ(top, std::vector<std::string>{"folder"});
    EXPECT_EQ(inner, (std::vector<std::string>{"a.dic", "sub.dic"}));
}

TEST(AppendEntries, EachLineItsOwnLineAfterClosingAnOpenLastLine) {
    TempDir dir;
    WriteBytes(dir.path() / "a.dic", "old");
    // The empty string is a line as well and leaves a bare CR LF between the other two. As the
    // file is plain ASCII without a line end, code page 932 and CR LF apply, and ｶﾞ is written as
    // B6 DE.
    ASSERT_TRUE(dictionary::AppendEntries(dir.str(), "a.dic", {u"(^^)", u"", u"ｶﾞ"}).ok());
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), "old\r\n(^^)\r\n\r\n\xB6\xDE\r\n");
    ASSERT_TRUE(dictionary::AppendEntries(dir.str(), "new.dic", {u"x", u"y"}).ok());
    EXPECT_EQ(ReadBytes(dir.path() / "new.dic"), "x\r\ny\r\n");
    // No lines: no file made.
    ASSERT_TRUE(dictionary::AppendEntries(dir.str(), "none.dic", {}).ok());
    EXPECT_FALSE(fs::exists(dir.path() / "none.dic"));
    // What the appends wrote beside the files is gone.
    std::vector<std::string> names;
    // The iterator also returns names with a leading dot, which ListFolder leaves out, so a hidden
    // leftover would be seen here.
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.dic", "new.dic"}));
}

// What an editor saves: UTF-8 with its mark and LF ends; the lines join it as it is.
TEST(AppendEntries, SeveralLinesTakeTheFilesEncodingAndLineEnd) {
    TempDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    WriteBytes(dir.path() / "a.dic", bom + "(^^)\n(--)");
    // The open "(--)" is closed with LF, the file's first line end. ｶﾞ takes six bytes here
    // instead of B6 DE. The mark is not written again, and it is not part of the first entry when
    // the file is read back.
    ASSERT_TRUE(dictionary::AppendEntries(dir.str(), "a.dic", {u"\u0295\u2022", u"ｶﾞ"}).ok());
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"),
              bom + "(^^)\n(--)\n\xCA\x95\xE2\x80\xA2\n\xEF\xBD\xB6\xEF\xBE\x9E\n");
    EXPECT_EQ(texts(dictionary::ReadDictionary(dir.str(), "a.dic").value()),
              entries({u"(^^)", u"(--)", u"\u0295\u2022", u"ｶﾞ"}));
}

// One refused line refuses them all; the check gives the append's own answer and writes nothing.
TEST(AppendEntries, OneRefusedLineWritesNoneAndTheCheckAgrees) {
    TempDir dir;
    WriteBytes(dir.path() / "a.dic", "x\r\n");
    // In the first two rows "ok" could be written by itself, so the whole list has to be checked
    // before the first byte goes out. A CR or LF inside a line is refused because it would turn
    // one entry into two.
    const std::pair<std::string, std::vector<std::u16string>> refused[] = {
        {"a.dic", {u"ok", u"caf\u00E9"}},
        {"a.dic", {u"ok", u"a\nb"}},
        {"a.dic", {u"a\rb"}},
        {"../a.dic", {u"ok"}},
        {"", {u"ok"}},
    };
    for (const auto& [name, lines] : refused) {
        auto st = dictionary::AppendEntries(dir.str(), name, lines);
        EXPECT_FALSE(st.ok()) << name;
        if (!st.ok()) {
            EXPECT_FALSE(st.error().message.empty());
        }
    }
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), "x\r\n");

    // Each row holds a name, a text and whether the append would be accepted. CheckAppend takes a
    // text with CR LF inside, as AppendEntry does. It also accepts "new.dic", which does not exist
    // and must not come into being through the check.
    const std::tuple<std::string, std::u16string, bool> checks[] = {
        {"a.dic", u"(^^)\r\n(--)", true}, {"new.dic", u"ｶﾞ", true},  {"a.dic", u"caf\u00E9", false},
        {"a.dic", u"\U0001F600", false},  {"../a.dic", u"x", false}, {"", u"x", false},
    };
    for (const auto& [name, text, ok] : checks) {
        auto check = dictionary::CheckAppend(dir.str(), name, text);
        EXPECT_EQ(check.ok(), ok) << name;
        // Only refusals are followed by a real append. After an accepted check it would write, and
        // the assertions at the end expect a.dic unchanged and no new.dic.
        if (!ok && !check.ok()) {
            auto st = dictionary::AppendEntry(dir.str(), name, text);
            ASSERT_FALSE(st.ok());
            EXPECT_EQ(check.error().message, st.error().message);
        }
    }
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), "x\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "new.dic"));
}

#ifndef _WIN32
TEST(Append, ReadOnlyFileOrFolderIsAnErrorAndChangesNothing) {
    TempDir dir;
    WriteBytes(dir.path() / "ro.dic", "x\r\n");
    fs::permissions(dir.path() / "ro.dic", fs::perms(0444));
    fs::create_directory(dir.path() / "locked");
    fs::permissions(dir.path() / "locked", fs::perms(0555));
    std::string folder = dir.str(), locked = (dir.path() / "locked").string() + "/";
    // Modes do not hold root back, so both appends run without its rights. One meets a read-only
    // file, the other a folder that takes no new file.
    EXPECT_TRUE(testing_support::AsUnprivileged([&] {
        return !dictionary::AppendEntry(folder, "ro.dic", u"z").ok() &&
               !dictionary::AppendEntry(locked, "new.dic", u"z").ok();
    }));
    EXPECT_EQ(ReadBytes(dir.path() / "ro.dic"), "x\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / "locked" / "new.dic"));
}

TEST(Append, KeepsTheFilesModeAndNeverWritesThroughALink) {
    TempDir dir;
    fs::create_directory(dir.path() / "folder");
    WriteBytes(dir.path() / "folder" / "a.dic", "x\r\n");
    // 0640 differs from the 0644 and 0600 that a newly made file commonly gets, so a replacement
    // that did not copy the old mode would be noticed.
    fs::permissions(dir.path() / "folder" / "a.dic", fs::perms(0640));
    std::string folder = testing_support::Utf8(dir.path() / "folder") + "/";
    ASSERT_TRUE(dictionary::AppendEntry(folder, "a.dic", u"z").ok());
    EXPECT_EQ(ReadBytes(dir.path() / "folder" / "a.dic"), "x\r\nz\r\n");
    EXPECT_EQ(fs::status(dir.path() / "folder" / "a.dic").permissions(), fs::perms(0640));

    // Someone's link to a private file elsewhere: neither it nor the link is written.
    WriteBytes(dir.path() / "private.txt", "secret\r\n");
    fs::create_symlink(dir.path() / "private.txt", dir.path() / "folder" / "0-link.dic");
    // The file behind the link could take this line. It is refused because the name is a link, and
    // the message has to say so.
    auto st = dictionary::AppendEntries(folder, "0-link.dic", {u"z"});
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.error().message.find("シンボリックリンク"), std::string::npos)
        << st.error().message;
    EXPECT_FALSE(dictionary::CheckAppend(folder, "0-link.dic", u"z").ok());
    EXPECT_EQ(ReadBytes(dir.path() / "private.txt"), "secret\r\n");
    // Putting a new file in place of the name would leave the private file alone but destroy the
    // link, so the link is checked separately.
    EXPECT_TRUE(fs::is_symlink(dir.path() / "folder" / "0-link.dic"));
    // Read, it is the user's own link to a dictionary of theirs.
    EXPECT_TRUE(dictionary::ReadDictionary(folder, "0-link.dic").ok());
}

// The new contents are made beside the file: a folder the user may not write refuses the
// append, before any question, also to a file the user may write.
TEST(Append, AWritableFileInAFolderTheUserMayNotWriteIsRefused) {
    TempDir dir;
    fs::create_directory(dir.path() / "locked");
    WriteBytes(dir.path() / "locked" / "a.dic", "x\r\n");
    // Everyone may write the file itself, which leaves the folder's mode as the ground for the
    // refusal.
    fs::permissions(dir.path() / "locked" / "a.dic", fs::perms(0666));
    fs::permissions(dir.path() / "locked", fs::perms(0555));
    std::string locked = (dir.path() / "locked").string() + "/";
    EXPECT_TRUE(testing_support::AsUnprivileged([&] {
        auto check = dictionary::CheckAppend(locked, "a.dic", u"z");
        auto st = dictionary::AppendEntry(locked, "a.dic", u"z");
        return !check.ok() && !st.ok() && st.error().message.find("「a.dic」") != std::string::npos;
    }));
    // Removing a file takes write permission on its folder, so the mode is given back before the
    // folder has to be cleared away.
    fs::permissions(dir.path() / "locked", fs::perms(0755));
    EXPECT_EQ(ReadBytes(dir.path() / "locked" / "a.dic"), "x\r\n");
}

// The folder would take a new file in its place: the file's own mode still decides.
TEST(Append, ReadOnlyFileInAFolderTheUserWritesIsNotReplaced) {
    TempDir dir;
    WriteBytes(dir.path() / "ro.dic", "x\r\n");
    fs::permissions(dir.path() / "ro.dic", fs::perms(0444));
    // With the folder open to everyone, only the 0444 of the file stands against the append.
    fs::permissions(dir.path(), fs::perms(0777));
    std::string folder = dir.str();
    EXPECT_TRUE(testing_support::AsUnprivileged([&] {
        return !dictionary::AppendEntry(folder, "ro.dic", u"z").ok() &&
               !dictionary::CheckAppend(folder, "ro.dic", u"z").ok();
    }));
    EXPECT_EQ(ReadBytes(dir.path() / "ro.dic"), "x\r\n");
}

#endif

// A u8 literal consists of char8_t in C++20 and does not convert to std::string. The bytes are
// taken over unchanged, up to the first NUL.
std::string utf8(const char8_t* s) {
    return std::string(reinterpret_cast<const char*>(s));
}

struct EncodingCase {
    const char* name;
    std::string before; // absent file when "<none>"
    // What the file reads as before the append. It must be empty when there is no file, because
    // the text is added to this list for the last comparison.
    std::vector<std::u16string> entries;
    std::u16string text;
    bool taken;
    std::string after; // the whole file after the append, when taken
};

inline void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class Encodings : public testing::TestWithParam<EncodingCase> {};

// A file is read in its encoding, an append writes that encoding, and the check before the
// question answers as the append does.
TEST_P(Encodings, ReadAndAppendedInTheFilesOwnEncoding) {
    TempDir dir;
    const EncodingCase& c = GetParam();
    if (c.before != "<none>") {
        WriteBytes(dir.path() / "a.dic", c.before);
        auto read = dictionary::ReadDictionary(dir.str(), "a.dic");
        ASSERT_TRUE(read.ok()) << read.error().message;
        EXPECT_EQ(texts(read.value()), c.entries);
    }
    // The check comes first, while the file is still in the state the append will find.
    EXPECT_EQ(dictionary::CheckAppend(dir.str(), "a.dic", c.text).ok(), c.taken);
    auto st = dictionary::AppendEntries(dir.str(), "a.dic", {c.text});
    ASSERT_EQ(st.ok(), c.taken) << (st.ok() ? "" : st.error().message);
    // A refusal has to name the encoding as its reason and leave the file as it was, or still
    // absent. The rest of the test expects a written file, so it ends here.
    if (!c.taken) {
        EXPECT_NE(st.error().message.find("で書けません"), std::string::npos) << st.error().message;
        if (c.before == "<none>")
            EXPECT_FALSE(fs::exists(dir.path() / "a.dic"));
        else
            EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), c.before);
        return;
    }
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), c.after);
    std::vector<std::u16string> more = c.entries;
    more.push_back(c.text);
    // The encoding is worked out again from the longer file and must come out the same. "(^_^)"
    // followed by B6 DE is not well-formed UTF-8, so it still reads as code page 932.
    EXPECT_EQ(texts(dictionary::ReadDictionary(dir.str(), "a.dic").value()), more);
}

// The mark settles the encoding by itself: a file that holds nothing else takes ｶﾞ as UTF-8, while
// an empty file takes it as B6 DE.
const std::string kBom = "\xEF\xBB\xBF";
const std::u16string kBear = u"ʕ•ᴥ•ʔ"; // no code page 932 character among them
const std::string kBearUtf8 = utf8(u8"ʕ•ᴥ•ʔ");
// The same face as in the UTF-8 rows. The byte 81 cannot begin a character in UTF-8, so a file
// with these bytes is read as code page 932.
const std::string kShobonCp932 = "(\x81\x4C\x81\x45\x83\xD6\x81\x45`)";

// Without a mark, a file is UTF-8 when it is well-formed and has something beyond ASCII; plain
// ASCII, empty and new files are code page 932. That decides what may be added: Utf8Kaomoji
// accepts kBear and AsciiOnlyRefusesWhatCp932CannotHold does not. The last row shows that UTF-8
// has a limit too, since half a surrogate pair has no encoding in it.
INSTANTIATE_TEST_SUITE_P(
    Table, Encodings,
    testing::Values(
        EncodingCase{"ByteOrderMark", kBom + "(^^)\r\n", entries({u"(^^)"}), kBear, true,
                     kBom + "(^^)\r\n" + kBearUtf8 + "\r\n"},
        EncodingCase{"ByteOrderMarkAlone", kBom, entries({}), u"ｶﾞ", true,
                     kBom + utf8(u8"ｶﾞ") + "\r\n"},
        EncodingCase{"ByteOrderMarkWithBadBytes", kBom + "a\xFF\r\n", entries({u"a\uFFFD"}), u"b",
                     true, kBom + "a\xFF\r\nb\r\n"},
        EncodingCase{"Utf8Kaomoji", utf8(u8"(´・ω・`)\r\n"), entries({u"(´・ω・`)"}), kBear, true,
                     utf8(u8"(´・ω・`)\r\n") + kBearUtf8 + "\r\n"},
        EncodingCase{"Utf8TakesWhatShiftJisHolds", utf8(u8"(´・ω・`)\r\n"), entries({u"(´・ω・`)"}),
                     u"ｶﾞ～", true, utf8(u8"(´・ω・`)\r\nｶﾞ～\r\n")},
        EncodingCase{"Cp932Kaomoji", kShobonCp932 + "\r\n", entries({u"(´・ω・`)"}), u"ｶﾞ", true,
                     kShobonCp932 + "\r\n\xB6\xDE\r\n"},
        EncodingCase{"Cp932RefusesWhatItCannotHold", kShobonCp932 + "\r\n", entries({u"(´・ω・`)"}),
                     kBear, false, ""},
        EncodingCase{"AsciiOnlyIsCp932", "(^_^)\r\n", entries({u"(^_^)"}), u"ｶﾞ", true,
                     "(^_^)\r\n\xB6\xDE\r\n"},
        EncodingCase{"AsciiOnlyRefusesWhatCp932CannotHold", "(^_^)\r\n", entries({u"(^_^)"}), kBear,
                     false, ""},
        // ﾃｽ in code page 932 is the well-formed UTF-8 of ý: the file is read as UTF-8.
        EncodingCase{"HalfWidthKanaPairIsUtf8", "\xC3\xBD\r\n", entries({u"ý"}), u"ｶﾞ", true,
                     "\xC3\xBD\r\n" + utf8(u8"ｶﾞ") + "\r\n"},
        // Beside a full-width character the same pair is code page 932 again.
        EncodingCase{"HalfWidthKanaBesideFullWidthIsCp932", "\xC3\xBD\x82\xA0\r\n",
                     entries({u"ﾃｽあ"}), u"ｶﾞ", true, "\xC3\xBD\x82\xA0\r\n\xB6\xDE\r\n"},
        EncodingCase{"EmptyIsCp932", "", entries({}), u"ｶﾞ", true, "\xB6\xDE\r\n"},
        EncodingCase{"EmptyRefusesWhatCp932CannotHold", "", entries({}), kBear, false, ""},
        EncodingCase{"NewFileIsCp932", "<none>", entries({}), u"ｶﾞ", true, "\xB6\xDE\r\n"},
        EncodingCase{"NewFileRefusesWhatCp932CannotHold", "<none>", entries({}), kBear, false, ""},
        EncodingCase{"Utf8RefusesALoneSurrogate", utf8(u8"é\r\n"), entries({u"é"}),
                     std::u16string(1, char16_t(0xD800)), false, ""}),
    [](const auto& info) { return info.param.name; });

TEST(ShippedDictionaries, EveryEntryIsWithinTheCodePageWithCrLfEnds) {
    // The macro is a string literal that joins with the "/" next to it, which gives the folder the
    // separator the store expects.
    auto files = dictionary::ListFolder(MOKORIE_SHIPPED_DICTIONARIES "/");
    ASSERT_TRUE(files.ok());
    auto names = dictionary::DictionaryNames(files.value());
    // Without a lower limit, an empty list would skip the loop and the test would pass with
    // nothing checked.
    ASSERT_GE(names.size(), 2u);
    for (const std::string& name : names) {
        auto read = dictionary::ReadDictionary(MOKORIE_SHIPPED_DICTIONARIES "/", name);
        ASSERT_TRUE(read.ok());
        EXPECT_GE(read.value().size(), 20u) << name;
        EXPECT_LE(read.value().size(), 60u) << name;
        // The file is rebuilt from its decoded entries and compared with the original bytes. A
        // replaced character, a lone LF or an open last line would make the two differ.
        std::string rewritten;
        for (const std::u16string& e : texts(read.value())) {
            EXPECT_FALSE(e.empty()) << name;
            cp932::Encoded enc = cp932::Encode(e);
            ASSERT_TRUE(enc.ok) << name;
            rewritten += enc.bytes + "\r\n";
        }
        // Nothing was replaced on the way in, and every line ends in CR LF.
        EXPECT_EQ(rewritten,
                  ReadBytes(testing_support::PathOf(MOKORIE_SHIPPED_DICTIONARIES "/" + name)))
            << name;
    }
}

} // namespace
