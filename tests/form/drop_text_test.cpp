#include "app/list_box.h"
#include "app/texts.h"
#include "tests/form/form_fixture.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace form_test {
namespace {

// What a drag carries decides whether the list takes it: text only; a file, a page or a
// picture alone is refused, so that the source shows no drop.
struct Carried {
    const char* name;
    std::vector<std::pair<QString, QByteArray>> formats;
    bool taken;
};

inline void PrintTo(const Carried& c, std::ostream* os) {
    *os << c.name;
}

class DragOver : public FormTest, public testing::WithParamInterface<Carried> {};

TEST_P(DragOver, OnlyTextIsTaken) {
    const Carried& c = GetParam();
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    QMimeData data;
    for (const auto& [format, bytes] : c.formats)
        data.setData(format, bytes);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    enter.setAccepted(false);
    QCoreApplication::sendEvent(form->List1->viewport(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragOver,
    testing::Values(Carried{"PlainText", {{"text/plain", "(^_^)"}}, true},
                    Carried{"Utf8Text", {{"text/plain;charset=utf-8", "(^_^)"}}, true},
                    Carried{"TextBesideAPage", {{"text/html", "<b>x</b>"}, {"text/plain", "x"}},
                            true},
                    Carried{"FileOnly", {{"text/uri-list", "file:///tmp/a.txt\r\n"}}, false},
                    Carried{"PageOnly", {{"text/html", "<b>x</b>"}}, false},
                    Carried{"PictureOnly", {{"image/png", "\x89PNG"}}, false}),
    [](const auto& info) { return info.param.name; });

struct Shown {
    const char* name;
    QString text;
    QString question; // between the brackets
};

inline void PrintTo(const Shown& c, std::ostream* os) {
    *os << c.name;
}

class Question : public testing::TestWithParam<Shown> {};

TEST_P(Question, ShowsAtMostAPartThatFits) {
    const Shown& c = GetParam();
    EXPECT_EQ(app::texts::ForQuestion(c.text), c.question);
}

const QString k200 = QStringLiteral("abcd ").repeated(40);
const QString kLong = QString(41, u'b');
const QString kTwelveLines = QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
const QString kPair = QString::fromUtf16(u"\U0001F600");

INSTANTIATE_TEST_SUITE_P(
    Table, Question,
    testing::Values(
        Shown{"Short", QStringLiteral("(・ω・) and (^_^)"), QStringLiteral("(・ω・) and (^_^)")},
        Shown{"Exactly200", k200, k200},
        Shown{"Over200", k200 + u'z', k200 + QChar(0x2026)},
        Shown{"TenLinesStay", QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"),
              QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10")},
        Shown{"TwelveLinesCut", kTwelveLines,
              QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10") + QChar(0x2026)},
        Shown{"LongRunMayWrap", kLong, QString(40, u'b') + QChar(0x200B) + u'b'},
        Shown{"PairsStayWhole", k200.left(199) + kPair + u'z',
              k200.left(199) + kPair + QChar(0x2026)}),
    [](const auto& info) { return info.param.name; });

// A drop of megabytes: the file and the list get all of it, the question a part, the row a
// part; a click pastes the whole entry.
TEST_F(FormTest, AHugeDropIsKeptWholeAndShownInPart) {
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    QString huge(2'000'000, u'a');
    form->List1_OLEDragDrop({true, huge});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_LT(boxes[0].prompt.size(), 300);
    EXPECT_EQ(ReadBytes(folder() / "a.dic"), "x\r\n" + std::string(2'000'000, 'a') + "\r\n");
    ASSERT_EQ(form->List1->count(), 2);
    EXPECT_EQ(form->List1->ItemText(1), huge);
    EXPECT_LT(form->List1->item(1)->text().size(), 1100);
    form->List1->setCurrentRow(1);
    form->List1_MouseUp(1, 0, 3, 3);
    EXPECT_EQ(desktop.clipboard.size(), 2'000'000u);
}

} // namespace
} // namespace form_test
