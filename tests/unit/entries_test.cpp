#include "dictionary/entries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dictionary::Entries;

TEST(Entries, EachEntryComesBackWholeInTheOrderAdded) {
    Entries e{u"a", u"", std::u16string_view(u"x\0y", 3), u"(・ω・)"};
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0], u"a");
    EXPECT_EQ(e[1], u"");
    EXPECT_EQ(e[2], std::u16string_view(u"x\0y", 3));
    EXPECT_EQ(e[3], u"(・ω・)");
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Entries{u""}.size(), 1u);
}

// A reader writes into the room it asked for, closes entries in it, and gives the rest back;
// entries added afterwards (drops) move the text, and every earlier entry must survive that.
TEST(Entries, WrittenInPlaceThenTrimmedThenGrownByDrops) {
    Entries e;
    char16_t* at = e.Room(10);
    for (char16_t c : std::u16string_view(u"ab"))
        *at++ = c;
    e.EndEntry(at);
    e.EndEntry(at); // an empty line
    *at++ = u'c';
    e.EndEntry(at);
    e.Trim();
    for (int i = 0; i < 10000; ++i)
        e.Append(std::u16string(static_cast<size_t>(i % 7), char16_t(u'0' + i % 10)));
    ASSERT_EQ(e.size(), 10003u);
    EXPECT_EQ(e[0], u"ab");
    EXPECT_EQ(e[1], u"");
    EXPECT_EQ(e[2], u"c");
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(e[static_cast<size_t>(i) + 3],
                  std::u16string(static_cast<size_t>(i % 7), char16_t(u'0' + i % 10)))
            << i;
}

TEST(Entries, AppendingAnotherTakesItsEntriesAfterOnesOwn) {
    Entries e{u"a"};
    e.Append(Entries{u"b", u"c"});
    EXPECT_EQ(e, (Entries{u"a", u"b", u"c"}));
    Entries empty;
    empty.Append(Entries{u"d"});
    EXPECT_EQ(empty, Entries{u"d"});
    EXPECT_FALSE(e == empty);
}

} // namespace
