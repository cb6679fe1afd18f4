#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// What a run did, written as one JSON object at exit for tests and tools.
struct RunReport {
    std::int64_t frames = 0;
    double gameTime = 0;
    std::vector<std::string> scenes;
    bool firstStart = false;  ///< this start sent a new player straight into the first level
    std::string level;        ///< the level scene loaded at exit, "" when none

    std::string ToJson() const;
    /// Writes through a temporary file and a rename; false (logged) on failure.
    bool Write(const std::string& path) const;
};

}  // namespace app
