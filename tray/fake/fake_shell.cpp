#include "tray/fake/fake_shell.h"

namespace tray {

int FakeShell::Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
    std::optional<Icon> icon = ReadRecord(lpData);
    if (!icon)
        return 0;
    calls.emplace_back(dwMessage, *lpData);
    auto key = std::make_pair(icon->owner, icon->id);
    if (dwMessage == NIM_DELETE)
        return icons_.erase(key) ? 1 : 0;
    if (dwMessage != NIM_ADD || icons_.count(key))
        return 0;
    icons_[key] = *icon;
    return 1;
}

std::vector<Icon> FakeShell::icons() const {
    std::vector<Icon> out;
    for (const auto& [key, icon] : icons_)
        out.push_back(icon);
    return out;
}

} // namespace tray
