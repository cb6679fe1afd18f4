#pragma once

#include <vector>

#include "ui/LevelSuccess.h"

/// The panel of races against opponents: the stars are the finishing place
/// (three for first, none for a lost race).
class RacingLevelSuccess : public LevelSuccess {
public:
    static void Describe(engine::Fields<RacingLevelSuccess>& f);

    /// Third, second and first place.
    std::vector<engine::Ref<engine::Animator>> RaceFinishPositionAnimators3rdTo1st;
    bool skipButtonVisibilitySolved = false;

    void OnGameSuccessStart() override;
    void OnStarAppears(int starCount) override;
};
