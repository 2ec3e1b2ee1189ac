#include "tray/icon_table.h"
#include "tray/notifyicondata.h"

#include <gtest/gtest.h>

namespace {

std::string field(const std::array<std::uint8_t, tray::kTipChars>& f) {
    return std::string(f.begin(), f.end());
}

struct TipCase {
    std::u16string text;
    size_t textBytes;
};

TEST(SzTip, TextThenOneNulThenSpaces) {
    const TipCase table[] = {
        {u"顔文字もこりえ動作中", 20}, {u"顔文字もこりえ一時停止中", 24}, {u"", 0}};
    for (const TipCase& c : table) {
        std::string f = field(tray::FillTip(c.text));
        ASSERT_EQ(f.size(), 64u);
        EXPECT_EQ(f[c.textBytes], '\0');
        EXPECT_EQ(f.substr(c.textBytes + 1), std::string(63 - c.textBytes, ' '));
        EXPECT_EQ(f.find('\0'), c.textBytes);
    }
    std::string running = field(tray::FillTip(u"顔文字もこりえ動作中"));
    EXPECT_EQ(running.substr(0, 4), "\x8A\xE7\x95\xB6"); // 顔文 in code page 932
}

TEST(SzTip, SixtyThreeBytesOfTextLeaveTheNulLast) {
    std::u16string text = u"あ" + std::u16string(61, u'a'); // 2 + 61 bytes
    std::string f = field(tray::FillTip(text));
    EXPECT_EQ(f.substr(0, 2), "\x82\xA0");
    EXPECT_EQ(f.substr(2, 61), std::string(61, 'a'));
    EXPECT_EQ(f[63], '\0');
    EXPECT_EQ(f.find(' '), std::string::npos);
}

TEST(Record, FieldsAtTheirOffsetsLittleEndian) {
    tray::NOTIFYICONDATA add = tray::AddRecord(0x01020304, 7, u"顔文字もこりえ動作中");
    const std::uint8_t head[] = {88, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0,
                                 7,  0, 0, 0, 0, 2, 0, 0, 7, 0, 0, 0};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), add.bytes.begin()));
    EXPECT_EQ(std::string(add.bytes.begin() + 24, add.bytes.end()),
              field(tray::FillTip(u"顔文字もこりえ動作中")));
    EXPECT_EQ(add.bytes.size(), 88u);

    tray::NOTIFYICONDATA del = tray::DeleteRecord(0x01020304, 9);
    EXPECT_EQ(del.get32(tray::NOTIFYICONDATA::uFlags), 7u);
    EXPECT_EQ(del.get32(tray::NOTIFYICONDATA::uCallbackMessage), 0u);
    EXPECT_EQ(del.get32(tray::NOTIFYICONDATA::hIcon), 9u);
    EXPECT_EQ(std::string(del.bytes.begin() + 24, del.bytes.end()),
              std::string(1, '\0') + std::string(63, ' '));
}

// A StatusNotifierItem host reads each pixel as alpha, red, green, blue, in that byte order and
// not premultiplied; a wrong order shows the red columns in another colour.
// What both notification areas (the Qt one and the recording one) keep: one icon per owner and
// number, a second add refused, a delete of what is not there refused, a short record ignored.
TEST(IconTable, KeepsOneIconPerOwnerAndNumber) {
    using tray::IconTable;
    IconTable t;
    tray::NOTIFYICONDATA a = tray::AddRecord(7, 1, u"a"), b = tray::AddRecord(8, 2, u"b");
    EXPECT_EQ(t.Apply(tray::NIM_DELETE, &a).change, IconTable::Change::None);
    EXPECT_EQ(t.Apply(tray::NIM_ADD, &a).change, IconTable::Change::Added);
    EXPECT_EQ(t.Apply(tray::NIM_ADD, &a).change, IconTable::Change::None);
    EXPECT_EQ(t.Apply(tray::NIM_ADD, &b).change, IconTable::Change::Added);
    tray::NOTIFYICONDATA shortRecord = a;
    shortRecord.put32(tray::NOTIFYICONDATA::cbSize, 504);
    EXPECT_EQ(t.Apply(tray::NIM_DELETE, &shortRecord).change, IconTable::Change::None);
    EXPECT_EQ(t.Apply(1, &a).change, IconTable::Change::None); // NIM_MODIFY: looks are new icons
    ASSERT_EQ(t.icons().size(), 2u);
    ASSERT_NE(t.Find(7, 0), nullptr);
    EXPECT_EQ(t.Find(7, 0)->tip, u"a");
    tray::NOTIFYICONDATA gone = tray::DeleteRecord(7, 1);
    IconTable::Result r = t.Apply(tray::NIM_DELETE, &gone);
    EXPECT_EQ(r.change, IconTable::Change::Deleted);
    EXPECT_EQ(r.icon.tip, u"a");
    EXPECT_EQ(t.Find(7, 0), nullptr);
    EXPECT_EQ(t.icons().size(), 1u);
}

} // namespace
