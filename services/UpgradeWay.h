#pragma once

namespace Common {

/// How a car upgrade level was obtained.
enum class UpgradeWay : int { Tutorial = 0, Video = 1, Coin = 2, Gem = 3 };

}  // namespace Common
