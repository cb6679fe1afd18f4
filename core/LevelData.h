#pragma once

/// One level's catalogue record. The fields the start-up flow reads; the
/// catalogue fills in the rest.
struct LevelData {
    int Index = 0;
    int GlobalOrderNumber = 0;
    bool IsRacingLevel = false;
    bool IsTrainRace = false;
    bool IsBonusLevel = false;
};
