/*
 * Hands each metadata field to the engine's field visitor under a key spelled like the member.
 */
#include "level/LevelMetaData.h"

#include "level/Curve.h"

void LevelMetaData::Describe(engine::Fields<LevelMetaData>& f) {
    // LevelPath skips a dead reference in this list when it takes the order; with an empty list it
    // sorts the curves by distance from the start instead.
    f("CurveOrderListOrNull", &LevelMetaData::CurveOrderListOrNull);
    f("UniqueLevelIndex_DONT_TOUCH", &LevelMetaData::UniqueLevelIndex_DONT_TOUCH);
    f("IsBonusLevel", &LevelMetaData::IsBonusLevel);
    f("GemReward", &LevelMetaData::GemReward);
    f("Name", &LevelMetaData::Name);
    f("Theme", &LevelMetaData::Theme);
    f("TargetTime", &LevelMetaData::TargetTime);
    f("SpeedLimit", &LevelMetaData::SpeedLimit);
    f("Difficulty", &LevelMetaData::Difficulty);
    f("UseStartBurnout", &LevelMetaData::UseStartBurnout);
    f("IsRacingLevel", &LevelMetaData::IsRacingLevel);
    f("IsTrainRacing", &LevelMetaData::IsTrainRacing);
    f("ShouldUseCoundown", &LevelMetaData::ShouldUseCoundown);
    f("RecommendedCar", &LevelMetaData::RecommendedCar);
    f("BannedCars", &LevelMetaData::BannedCars);
    f("LevelVersion", &LevelMetaData::LevelVersion);
    f("InitialOffset", &LevelMetaData::InitialOffset);
}
