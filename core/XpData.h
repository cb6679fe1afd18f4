#pragma once

/// The player's experience.
struct XpData {
    /// Total experience.
    int XP = 0;
    /// Experience level minus one.
    int Level = 0;

    bool operator==(const XpData&) const = default;
};
