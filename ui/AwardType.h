#pragma once

namespace Common {

/// What a "+N" toast shows.
enum class AwardType : int { Coin = 0, Gem = 1 };

}  // namespace Common
