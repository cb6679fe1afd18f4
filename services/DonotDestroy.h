#pragma once

#include <string>

namespace Common {

/// The game's data folders.
class DonotDestroy {
public:
    /// The persistent data folder, without a trailing separator; the save file is this + "/data.dat".
    static std::string FolerPath();
    /// The folder of the ghost files: the persistent data folder joined with "Drives".
    static std::string DriverFolder();
};

}  // namespace Common
