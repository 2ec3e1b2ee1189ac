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

inline QString AddQuestion(const QString& text) {
    return QStringLiteral("『") + text + QStringLiteral("』 を辞書に追加しますか？");
}

} // namespace app::texts
