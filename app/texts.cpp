/*
 * Builds the question shown before a text is added: AddQuestion puts fixed words around the result
 * of ForQuestion, which copies the text in one pass, cutting it at its limits and adding break
 * points to long runs.
 */
#include "app/texts.h"

namespace app::texts {
namespace {

constexpr char16_t kEllipsis = 0x2026;
constexpr char16_t kBreak = 0x200B; // a break the label may take

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// Unicode's white space in the basic plane.
bool isSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

std::u16string ForQuestion(const std::u16string& text) {
    constexpr int kChars = 200, kLines = 10, kRun = 40;
    std::u16string shown;
    int chars = 0, lines = 1, run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t ch = text[i];
        bool pairStart = isHighSurrogate(ch) && i + 1 < text.size();
        // Tested before the character is copied, so the ellipsis stands only for something left
        // out: 200 characters come back whole, 201 as 200 and the ellipsis, and the tenth line
        // break ends the text.
        if (chars == kChars || (ch == u'\n' && lines == kLines))
            return shown + kEllipsis;
        if (ch == u'\n')
            ++lines;
        run = isSpace(ch) ? 0 : run + 1;
        // The break goes before the 41st character, which starts the next run as its first: 100
        // characters without a space get breaks before the 41st and 81st.
        if (run > kRun) {
            shown += kBreak;
            run = 1;
        }
        shown += ch;
        // The second half of a pair is copied uncounted, so neither limit nor break falls between
        // the halves.
        if (pairStart)
            shown += text[++i];
        ++chars;
    }
    return shown;
}

std::u16string AddQuestion(const std::u16string& text) {
    std::u16string question = u"『";
    question += ForQuestion(text);
    question += u"』 を辞書に追加しますか？";
    return question;
}

} // namespace app::texts
