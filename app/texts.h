#pragma once

#include <QString>

// The program's own words, as the user reads them.
namespace app::texts {

inline const QString kTitle = QStringLiteral("顔文字もこりえ");
inline const QString kRunningTip = QStringLiteral("顔文字もこりえ動作中");
inline const QString kPausedTip = QStringLiteral("顔文字もこりえ一時停止中");
inline const QString kStartupFailure = QStringLiteral("フォーム初期化エラーのため終了します");
inline const QString kStartupFailureTitle = QStringLiteral("顔文字");
inline const QString kExitNotice = QStringLiteral("終了します");
inline const QString kNothingAdded = QStringLiteral("\n辞書には何も追加していません。");

// The question shows at most the first 200 characters, at most 10 lines of them, and lets a
// long run without spaces wrap, so that the box fits on the screen with its button in reach.
inline QString ForQuestion(const QString& text) {
    constexpr int kChars = 200, kLines = 10, kRun = 40;
    QString shown;
    int chars = 0, lines = 1, run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar ch = text.at(i);
        bool pairStart = ch.isHighSurrogate() && i + 1 < text.size();
        if (chars == kChars || (ch == u'\n' && lines == kLines))
            return shown + QChar(0x2026);
        if (ch == u'\n')
            ++lines;
        run = ch.isSpace() ? 0 : run + 1;
        if (run > kRun) {
            shown += QChar(0x200B); // a break the label may take
            run = 1;
        }
        shown += ch;
        if (pairStart)
            shown += text.at(++i);
        ++chars;
    }
    return shown;
}

inline QString AddQuestion(const QString& text) {
    return QStringLiteral("『") + ForQuestion(text) + QStringLiteral("』 を辞書に追加しますか？");
}

} // namespace app::texts
