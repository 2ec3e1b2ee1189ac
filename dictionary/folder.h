#pragma once

#include "dictionary/result.h"

#include <string>

// Where this copy keeps its dictionaries. A copy whose own folder the user can write (a build
// tree, an unpacked archive) keeps them beside itself; an installed copy gives each user a
// folder of their own, filled at first with the dictionaries shipped beside the program.
namespace dictionary {

#ifdef _WIN32
struct Places {
    std::string programDir;
    std::string localAppData; // the user's FOLDERID_LocalAppData, empty when unknown
};

// programDir with the local application data folder of this process's user.
Places PlacesFor(std::string programDir);

// The user's own folder: %LOCALAPPDATA%\mokorie\顔文字辞書\; empty when that is unknown.
std::string UserFolderPath(const Places& places);
#else
struct Places {
    std::string programDir;
    std::string dataHome; // $XDG_DATA_HOME, empty when unset
    std::string home;
};

// programDir with $XDG_DATA_HOME and the home folder of this process.
Places PlacesFor(std::string programDir);

// The user's own folder: $XDG_DATA_HOME/mokorie/顔文字辞書/, or under ~/.local/share when
// $XDG_DATA_HOME is unset or not absolute; empty when neither place is known.
std::string UserFolderPath(const Places& places);
#endif

// The dictionary folder, ending in a separator. An installed copy makes the user's folder when
// there is none yet and fills it with copies of the shipped dictionaries; a folder the user
// already has is used as it stands.
Result<std::string> DictionaryFolder(const Places& places);

} // namespace dictionary
