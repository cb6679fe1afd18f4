#pragma once

/// The look of a key milestone marker.
enum class SecretKeySliderRewardType : int {
    COLLECTED = 0,
    COINS = 1,
    GEMS = 2,
};
