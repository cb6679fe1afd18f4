#pragma once

/// The game modes a daily task can name: Adventure is the endless road, Cups
/// the cups, Challenges the daily events.
enum class GameModeTypesForDaily : int {
    Adventure = 0,
    Cups = 1,
    Challenges = 2,
};
