#pragma once

#include <string>

/// The in-game screen as the level runtime and the cars tell it what happens
/// in the run. The in-game screen fills the slot while it lives.
class IInGameScreen {
public:
    /// The in-game screen, or none.
    static inline IInGameScreen* Instance = nullptr;

    virtual void SetEvent(bool isEvent) = 0;
    virtual void ShowLevelNameAtStart() = 0;
    virtual void CheckIfRacingLevelUiVisible() = 0;
    virtual void CheckIfCupLevelUiVisible() = 0;
    virtual void CheckIfEndlessUiVisible() = 0;
    virtual void StartCountdown(float length) = 0;
    virtual void StopCountdown() = 0;
    virtual void OnCarCrossesFinishLine(const std::string& driverName, float finishTime, int finishingedInPlace,
                                        bool isPlayer) = 0;
    virtual void OnCarDied(const std::string& driverName, bool isPlayer) = 0;
    virtual void OnRecordTimeChecked(float timeOnThisTry, float recordTime, bool isNewRecord, bool wasFirstDrive) = 0;
    virtual void OnEndlessModeDeath() = 0;
    virtual void SetFlipText(bool isBackFlip, int degree) = 0;
    virtual void SetSuccessBonusAmounts(int coinsAmount, int gemsAmount) = 0;
    virtual void SetTrainRaceText() = 0;
    virtual void SetCheckpointText() = 0;
    /// The player's car passed a checkpoint in this run; cleared at every level reset.
    virtual void SetPlayerHasPassedACheckpoint(bool passed) = 0;
    /// A first three-star finish paid the level's gems; the results panel shows and clears it.
    virtual void SetShowThreeStarPrizeAnimation(bool show) = 0;

protected:
    ~IInGameScreen() = default;
};
