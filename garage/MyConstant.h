#pragma once

namespace Common {

/// The largest unlocked level-map column at which the menu's features open.
struct MyConstant {
    static constexpr int kLevelUnlockCup = 10;
    static constexpr int kLevelUnlockEvent = 20;
    static constexpr int kLevelUnlockEndless = 25;
};

}  // namespace Common
