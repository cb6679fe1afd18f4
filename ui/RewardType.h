#pragma once

/// What a reward item hands out; a value above GEMS is an unlocked item.
enum class RewardType : int { COINS = 0, GEMS = 1 };
