#include "dictionary/names.h"
#include "dictionary/store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using dictionary::NameForDisplay;

struct NameCase {
    const char* name;
    std::string bytes;
    std::u16string shown;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class Names : public testing::TestWithParam<NameCase> {};

TEST_P(Names, ShowAsUtf8ElseAsCodePage932) {
    EXPECT_EQ(NameForDisplay(GetParam().bytes), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Names,
    testing::Values(NameCase{"Ascii", "a.dic", u"a.dic"},
                    NameCase{"Utf8", "\xE5\x9F\xBA\xE6\x9C\xAC.dic", u"基本.dic"},
                    NameCase{"Utf8BeyondTheBmp", "\xF0\x9F\x98\x80.dic", u"\U0001F600.dic"},
                    // What unpacking a Windows archive leaves.
                    NameCase{"ShiftJis", "\x8A\xEE\x96\x7B.dic", u"基本.dic"},
                    NameCase{"ShiftJisHalfWidthKana", "\xB6\xDE.dic", u"ｶﾞ.dic"},
                    NameCase{"NeitherMarksEachBadByte", "\xFF\xFD.dic", u"\uFFFD\uFFFD.dic"},
                    // Not UTF-8 either: an overlong slash, a surrogate, a cut sequence.
                    NameCase{"OverlongIsNotUtf8", "\xC0\xAF.dic", u"ﾀｯ.dic"},
                    NameCase{"SurrogateIsNotUtf8", "\xED\xA0\x80", u"\u605D\uFFFD"},
                    NameCase{"CutSequenceIsNotUtf8", "a\xE5\x9F", u"a\u8753"}),
    [](const auto& info) { return info.param.name; });

// A typed name becomes the UTF-8 bytes it is opened by; a lone surrogate cannot be one.
TEST(NamesAsBytes, TypedNamesAreUtf8) {
    const std::pair<std::u16string, std::string> table[] = {
        {u"a.dic", "a.dic"},
        {u"新.dic", "\xE6\x96\xB0.dic"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, u'\xD800') + u"x", "\xEF\xBF\xBDx"},
        {std::u16string(1, u'\xDC00'), "\xEF\xBF\xBD"}};
    for (const auto& [text, bytes] : table) {
        EXPECT_EQ(dictionary::ToUtf8(text), bytes);
        if (bytes.find("\xEF\xBF\xBD") == std::string::npos) {
            EXPECT_EQ(dictionary::FromUtf8(bytes), text); // both ways
        }
    }
}

#ifdef _WIN32
// Windows names files in UTF-16: bytes that are no UTF-8 name no file, and make none.
TEST(NamesAsBytes, AShiftJisNameIsRefusedAndMakesNoFile) {
    testing_support::TempDir dir;
    const std::string sjis = "\x8A\xEE\x96\x7B.dic";
    auto st = dictionary::AppendEntry(dir.str(), sjis, u"t");
    ASSERT_FALSE(st);
    EXPECT_FALSE(st.error().message.empty());
    EXPECT_FALSE(dictionary::ReadDictionary(dir.str(), sjis));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
#else
// A dictionary whose name is Shift_JIS bytes beside one named in UTF-8: both are listed, read
// and appended to by their own bytes.
TEST(NamesAsBytes, AShiftJisNamedDictionaryIsListedReadAndAppendedTo) {
    testing_support::TempDir dir;
    const std::string sjis = "\x8A\xEE\x96\x7B.dic", utf8 = "\xE5\x9F\xBA\xE6\x9C\xAC.dic";
    testing_support::WriteBytes(dir.path() / sjis, "s\r\n");
    testing_support::WriteBytes(dir.path() / utf8, "u\r\n");
    auto files = dictionary::ListFolder(dir.str());
    ASSERT_TRUE(files);
    auto names = dictionary::DictionaryNames(files.value());
    EXPECT_EQ(names, (std::vector<std::string>{sjis, utf8}));
    auto read = dictionary::ReadDictionary(dir.str(), sjis);
    ASSERT_TRUE(read);
    ASSERT_EQ(read.value().size(), 1u);
    EXPECT_EQ(read.value()[0], u"s");
    ASSERT_TRUE(dictionary::AppendEntry(dir.str(), sjis, u"t"));
    EXPECT_EQ(testing_support::ReadBytes(dir.path() / sjis), "s\r\nt\r\n");
    EXPECT_EQ(testing_support::ReadBytes(dir.path() / utf8), "u\r\n");
}
#endif

} // namespace
