/*
 * Keeps icons in a map keyed by owner and number; Apply alone changes it.
 */
#include "tray/icon_table.h"

namespace tray {

IconTable::Result IconTable::Apply(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
    std::optional<Icon> icon = ReadRecord(lpData);
    if (!icon)
        return {};
    auto key = std::make_pair(icon->owner, icon->id);
    if (dwMessage == NIM_DELETE) {
        auto found = icons_.find(key);
        if (found == icons_.end())
            return {};
        // Moved out first, since erasing destroys the stored icon.
        Result deleted{Change::Deleted, std::move(found->second)};
        icons_.erase(found);
        return deleted;
    }
    // A repeated add leaves the first icon's data as it was.
    if (dwMessage != NIM_ADD || icons_.count(key))
        return {};
    icons_[key] = *icon;
    return {Change::Added, *icon};
}

std::vector<Icon> IconTable::icons() const {
    std::vector<Icon> out;
    for (const auto& [key, icon] : icons_)
        out.push_back(icon);
    return out;
}

// The pointer leads into the map and holds until that icon is deleted.
const Icon* IconTable::Find(HWND owner, UINT id) const {
    auto found = icons_.find({owner, id});
    return found != icons_.end() ? &found->second : nullptr;
}

} // namespace tray
