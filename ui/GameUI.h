#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

/// The in-game screen. Only the calls the level makes exist so far, and they
/// show nothing yet; the screen itself comes with the user interface.
class GameUI : public engine::Behaviour {
public:
    static GameUI* Instance;

    /// Set by the player's car at a checkpoint; cleared at every level reset.
    bool playerHasPassedACheckpointDUringLevel = false;
    /// Set when a first three-star finish pays the level's gems.
    bool showThreeStarPrizeAnimation = false;

    void OnCarDied(const std::string& driverName, bool isPlayer);
    void SetCheckpointText();
    void RestartPressed();
    void SetEvent(bool isEvent);
    void ShowLevelNameAtStart();
    void CheckIfRacingLevelUiVisible();
    void CheckIfCupLevelUiVisible();
    void CheckIfEndlessUiVisible();
    void StartCountdown(float length);
    void StopCountdown();
    void SetTrainRaceText();
    void ShowText(const std::string& text);
    void SetFlipText(bool isBackFlip, int degree);
    void OnCarCrossesFinishLine(const std::string& driverName, float finishTime, int finishingedInPlace, bool isPlayer);
    void OnRecordTimeChecked(float timeOnThisTry, float recordTime, bool isNewRecord, bool wasFirstDrive);
    void OnEndlessModeDeath();
    void SetSuccessBonusAmounts(int coinsAmount, int gemsAmount);

protected:
    void Awake() override;
    void OnDestroy() override;
};
