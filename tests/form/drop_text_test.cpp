/*
 * Checks how dropped text is shortened for the question box, and that the shortening touches
 * nothing else. The table feeds ForQuestion texts at and just past its limits on length, lines and
 * unbroken runs. The last test sends a huge drop through the form and compares the box, the file,
 * the list and the clipboard.
 */
#include "app/texts.h"
#include "tests/form/form_fixture.h"

namespace form_test {
namespace {

struct Shown {
    const char* name;
    std::u16string text;
    std::u16string question; // between the brackets
};

inline void PrintTo(const Shown& c, std::ostream* os) {
    *os << c.name;
}

class Question : public testing::TestWithParam<Shown> {};

TEST_P(Question, ShowsAtMostAPartThatFits) {
    const Shown& c = GetParam();
    EXPECT_EQ(app::texts::ForQuestion(c.text), c.question);
}

std::u16string repeated(const std::u16string& s, int n) {
    std::u16string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Five units times 40 is exactly 200, the longest text shown uncut; one more unit brings the
// ellipsis.
const std::u16string k200 = repeated(u"abcd ", 40);
const std::u16string kLong(41, u'b');
const std::u16string kTwelveLines = u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12";
const std::u16string kPair = u"\U0001F600";
const std::u16string kEllipsis = u"\u2026";

// Each limit is tried from both sides. A run of 41 gets a zero-width space after its 40th letter,
// while a space there already leaves the text as it was. In PairsStayWhole the pair fills units
// 200 and 201, and it is kept whole before the ellipsis instead of being split.
INSTANTIATE_TEST_SUITE_P(
    Table, Question,
    testing::Values(
        Shown{"Short", u"(・ω・) and (^_^)", u"(・ω・) and (^_^)"}, Shown{"Exactly200", k200, k200},
        Shown{"Over200", k200 + u'z', k200 + kEllipsis},
        Shown{"TenLinesStay", u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10", u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10"},
        Shown{"TwelveLinesCut", kTwelveLines, u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10" + kEllipsis},
        Shown{"LongRunMayWrap", kLong, std::u16string(40, u'b') + u"\u200Bb"},
        // An ideographic space ends a run as a plain one does.
        Shown{"WideSpaceEndsARun", std::u16string(40, u'b') + u"\u3000b",
              std::u16string(40, u'b') + u"\u3000b"},
        Shown{"PairsStayWhole", k200.substr(0, 199) + kPair + u'z',
              k200.substr(0, 199) + kPair + kEllipsis}),
    [](const auto& info) { return info.param.name; });

// A drop of megabytes: the file and the list get all of it, the question a part; a click
// pastes the whole entry.
TEST_F(FormTest, AHugeDropIsKeptWholeAndShownInPart) {
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    std::u16string huge(2'000'000, u'a');
    form->List1_OLEDragDrop({true, huge});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_LT(boxes[0].prompt.size(), 300u);
    EXPECT_EQ(ReadBytes(folder() / "a.dic"), "x\r\n" + std::string(2'000'000, 'a') + "\r\n");
    ASSERT_EQ(form->List1.ListCount(), 2);
    EXPECT_EQ(form->List1.List(1), huge);
    // The row is selected first, because MouseUp is called directly here and no control sets the
    // selection for it.
    rt.list.SetListIndex(1);
    form->List1_MouseUp(1, 0, 3, 3);
    EXPECT_EQ(desktop.clipboard.size(), 2'000'000u);
}

} // namespace
} // namespace form_test
