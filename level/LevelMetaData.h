#pragma once

#include <string>
#include <vector>

#include "core/Car.h"
#include "core/Difficulty.h"
#include "core/Theme.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

class Curve;

/// Sits on the root object of every level scene; the level root is found by it.
/// Most fields are authoring data carried into the level table; the running
/// game reads the curve order, the name, theme, speed limit, the start and
/// race flags and the initial offset.
class LevelMetaData : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LevelMetaData>& f);

    /// The curve order of the level path; empty lets the path order the curves itself.
    std::vector<engine::Ref<Curve>> CurveOrderListOrNull;
    int UniqueLevelIndex_DONT_TOUCH = -1;
    bool IsBonusLevel = false;
    int GemReward = 1;
    /// "Endless" marks the endless level.
    std::string Name;
    ::Theme Theme = ::Theme::Arizona;
    /// Authoring copy only: the running game takes the target time from the level table.
    float TargetTime = 0;
    float SpeedLimit = 250;
    ::Difficulty Difficulty = ::Difficulty::Beginner;
    bool UseStartBurnout = false;
    bool IsRacingLevel = false;
    bool IsTrainRacing = false;
    bool ShouldUseCoundown = false;
    Car RecommendedCar = Car::None;
    std::vector<Car> BannedCars;
    int LevelVersion = 0;
    engine::Vector3 InitialOffset = engine::Vector3::zero();

    void EDITOR_CreateAllRamps() {}
};
