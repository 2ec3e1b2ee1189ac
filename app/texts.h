#pragma once

#include <string>

// The program's own words, as the user reads them.
namespace app::texts {

inline const std::u16string kTitle = u"顔文字もこりえ";
inline const std::u16string kRunningTip = u"顔文字もこりえ動作中";
inline const std::u16string kPausedTip = u"顔文字もこりえ一時停止中";
inline const std::u16string kStartupFailure = u"フォーム初期化エラーのため終了します";
inline const std::u16string kStartupFailureTitle = u"顔文字";
inline const std::u16string kExitNotice = u"終了します";
inline const std::u16string kNothingAdded = u"\n辞書には何も追加していません。";

// The question shows at most the first 200 characters, at most 10 lines of them, and lets a
// long run without spaces wrap, so that the box fits on the screen with its button in reach.
std::u16string ForQuestion(const std::u16string& text);

// "『" + the text as the question shows it + "』 を辞書に追加しますか？"
std::u16string AddQuestion(const std::u16string& text);

} // namespace app::texts
