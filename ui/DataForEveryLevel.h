#pragma once

namespace Common {

/// Checkpoint revives taken in the current level; cleared when a race starts.
struct DataForEveryLevel {
    int revivedCount = 0;
    int usedVideoCount = 0;
    int usedGemCount = 0;

    void Reset() { revivedCount = usedVideoCount = usedGemCount = 0; }
};

}  // namespace Common
