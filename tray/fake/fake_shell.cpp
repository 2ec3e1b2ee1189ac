#include "tray/fake/fake_shell.h"

#include "dictionary/cp932.h"

namespace tray {

int FakeShell::Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
    if (!lpData || lpData->get32(NOTIFYICONDATA::cbSize) != NOTIFYICONDATA::kSize)
        return 0;
    calls.emplace_back(dwMessage, *lpData);
    Icon icon;
    icon.owner = static_cast<HWND>(lpData->get32(NOTIFYICONDATA::hWnd));
    icon.id = lpData->get32(NOTIFYICONDATA::uID);
    auto key = std::make_pair(icon.owner, icon.id);
    if (dwMessage == NIM_DELETE)
        return icons_.erase(key) ? 1 : 0;
    if (dwMessage != NIM_ADD || icons_.count(key))
        return 0;
    icon.callback = lpData->get32(NOTIFYICONDATA::uCallbackMessage);
    icon.icon = lpData->get32(NOTIFYICONDATA::hIcon);
    icon.tip = cp932::Decode(lpData->tip());
    icons_[key] = icon;
    return 1;
}

std::vector<FakeShell::Icon> FakeShell::icons() const {
    std::vector<Icon> out;
    for (const auto& [key, icon] : icons_)
        out.push_back(icon);
    return out;
}

} // namespace tray
