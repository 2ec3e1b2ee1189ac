#pragma once

#include "tray/notifyicondata.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tray {

// The icons a notification area keeps, as the shell decides on each record: NIM_ADD of an
// icon it does not have adds it, NIM_DELETE of one it has removes it, and anything else (a
// record not in the 88-byte form, another message, a second add) changes nothing.
class IconTable {
  public:
    enum class Change { None, Added, Deleted };
    struct Result {
        Change change = Change::None;
        Icon icon; // the icon added or deleted
    };

    Result Apply(DWORD dwMessage, const NOTIFYICONDATA* lpData);

    std::vector<Icon> icons() const; // by owner and number
    const Icon* Find(HWND owner, UINT id) const;

  private:
    std::map<std::pair<HWND, UINT>, Icon> icons_;
};

} // namespace tray
