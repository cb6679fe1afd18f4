#pragma once

namespace Common {

/// What the spotlight tutorial points at.
enum class TutorialType : int {
    Upgrade_Begin = 0,
    Upgrade_End = 1,
    Unlock_Cup = 2,
    Unlock_Event = 3,
    Unlock_Endless = 4,
    Revive = 5,
};

}  // namespace Common
