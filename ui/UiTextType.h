#pragma once

/// What a text shows; picks its skin.
enum class UiTextType : int {
    Default = 0,
    PlayerName = 1,
    GemAmount = 2,
    CoinAmount = 3,
    Title = 4,
    SubTitle = 5,
    Red = 6,
    Green = 7,
    Yellow = 8,
    Blue = 9,
    Pink = 10
};
