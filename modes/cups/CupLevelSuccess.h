#pragma once

#include <array>
#include <vector>

#include "core/CupDataHandlerSO.h"
#include "engine/scene/AssetRef.h"
#include "ui/LevelSuccess.h"

class CupDriverInfoUI;

/// The results panel of a cup round: the four drivers in finishing order with
/// the points of every round so far, each total counting up from its value
/// before this round, then the standings by total revealed row by row. After
/// the cup's last round it names the final result and, when the player leads,
/// shows the cup victory.
class CupLevelSuccess : public LevelSuccess {
public:
    static void Describe(engine::Fields<CupLevelSuccess>& f);

    engine::AssetRef<CupDataHandlerSO> cupDataHandler;
    std::vector<engine::Ref<CupDriverInfoUI>> cupDriverInfoUIs;
    engine::Ref<engine::GameObject> wholeCupVictoryParent;

    int cupTotalPointsFunctionsSolved = 0;
    int cupTotalPointsAnimationsSolved = 0;
    const float timeBeforeTotalPointPositionsShown = 3.0f;
    const float timeBeforeTotalPointCounterStarts = 2.0f;
    const float totalPointsRevealAnimationDelay = 0.18f;
    const float totalPointsRevealTimeBetweenPositions = 0.14f;
    bool wholeCupIsFinished = false;
    bool doubleCheckTotalPoints = false;
    std::array<int, 4> currentShownRoundPoints{};
    std::array<int, 4> currentShownTotalPoints{};
    std::array<int, 4> totalPointGoals{};
    std::array<float, 4> totalPointCountLerps{};
    float soundCounter = 0;
    /// Counting ticks played for this result, and whether the cup's pass was reported.
    int pointSoundsPlayed = 0;
    bool cupPassReported = false;

    void OnGameSuccessStart() override;
    /// One frame, the counting on the engine's unscaled frame time.
    void Step(float dt) override;
    /// One frame with the unscaled frame time given (a paused or slowed game still counts).
    void StepWithClock(float dt, float unscaledDt);
    void OnStarAppears(int starCount) override;
    void ShowCupTotalPoints(int index);
    void StartCupTotalPointsAnimation(int index);
    void UpdatePointCounters(float dt, float unscaledDt);

    /// A driver's rows of rounds 0..untilRound, one per round, empty where it has none.
    std::vector<DriverInfo> RowsByRound(int driverId, int untilRound) const;

private:
    CupDataHandlerSO* Handler() const;
    CupDriverInfoUI* Row(int index) const;
    void SetLeaderTotal();
    bool active_ = false;
};
