#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Car.h"
#include "core/CarUiIconHandler.h"
#include "core/RingQueue.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectId.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/DataForEveryLevel.h"
#include "ui/GameUIStatus.h"
#include "vehicles/IInGameScreen.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine
class AnimatedMessage;
class CarController;
class DisplayTextUI;
class GameSuccessUI;
class KeysCollectedInLevelUI;
class PedalHandlerUi;
class SuccessAdBonus;

/// The screen over a running level: pedals, flip and pause buttons, the race
/// clock, counters, countdown, text feed and banner. One status value decides
/// which big panel is up, whether game time runs, and which level dialog opens.
/// The level runtime and the cars below reach it as the in-game screen.
class GameUI : public engine::Behaviour, public IInGameScreen {
public:
    static void Describe(engine::Fields<GameUI>& f);
    static GameUI* Instance;

    /// Seconds in the "00.00" form: at least two integer digits, two decimals,
    /// halves rounded away from zero (5.5 -> "05.50", 123.456 -> "123.46").
    static std::string FormatTime(float seconds);
    /// The same into a buffer of at least 32 bytes, for the per-frame clock.
    static void FormatTime(float seconds, char* out, std::size_t size);

    // Scene references.
    engine::Ref<engine::Text> CoinsText;
    engine::Ref<engine::Text> GameTimeText;
    engine::Ref<engine::Text> TimeToBeatTitleText;
    engine::Ref<engine::Text> TimeToBeatTimeText;
    engine::Ref<engine::Text> RacingPositionText;
    engine::Ref<engine::Text> CountdownText;
    engine::Ref<engine::GameObject> GameOnUI;
    engine::Ref<engine::GameObject> GoalReachedUI;
    /// The results screen in GoalReachedUI; its loader hands it over when it makes it.
    engine::Ref<GameSuccessUI> gameSuccessUI;
    engine::Ref<engine::GameObject> SuccessBonusAdButton;
    engine::Ref<SuccessAdBonus> successAdBonusScript;
    engine::Ref<engine::Animator> adAtStartOfLevelAnimator;
    engine::Ref<engine::Text> TestDriveCarNameText;
    engine::Ref<engine::Image> TestDriveCarImage;
    /// The car icons the test-drive offer shows.
    engine::AssetRef<CarUiIconHandler> carUiIconHandlerSO;
    engine::Ref<engine::GameObject> CoinsCollectedParent;
    std::vector<engine::Ref<engine::GameObject>> activatedIfRacingLevel;
    std::vector<engine::Ref<engine::GameObject>> dectivatedIfRacingLevel;
    std::vector<engine::Ref<engine::GameObject>> deactivatedIfEventLevel;
    engine::AssetRef<engine::Template> TaskCompletedNotification;
    /// The name label put over each opponent of a racing level (a CarCanvas).
    engine::AssetRef<engine::Template> carLabelTemplate;
    engine::Ref<engine::GameObject> TaskNotificationParent;
    engine::Ref<AnimatedMessage> animatedMessageInGame;
    engine::Ref<KeysCollectedInLevelUI> keysCollectedInLevelUI;
    engine::Ref<PedalHandlerUi> pedalHandlerUi;
    engine::Ref<engine::GameObject> DevWatermark;

    // State.
    engine::Ref<DisplayTextUI> textScript;
    bool isCountdownOn = false;
    float countDownTimer = 0;
    int currentCountdownNumber = 0;
    int SuccessBonusAdRewardCoinAmount = 0;
    int SuccessBonusAdRewardGemAmount = 0;
    bool successBonusAdIsAvailable = false;
    bool alreadyShownDoubleRewardAd = false;
    /// Set when a first three-star finish pays the level's gems; the results panel clears it.
    bool showThreeStarPrizeAnimation = false;
    /// Set by the player's car at a checkpoint; cleared at every level reset.
    bool playerHasPassedACheckpointDUringLevel = false;
    Common::DataForEveryLevel m_DataForEveryLevel;
    /// Texts of completed tasks waiting for the notification on screen, oldest first: a ring of strings that keep
    /// their storage, so a task done while another shows queues without allocating.
    RingQueue<std::string> queueNotificationStrings;
    engine::Ref<engine::GameObject> currentNotificationTask;
    /// The notification made hidden at level start, shown again for each completed task while it is free.
    engine::Ref<engine::GameObject> preparedNotification;
    const engine::Template* preparedNotificationFrom = nullptr;

    Common::DataForEveryLevel& DataForEveryLevel() { return m_DataForEveryLevel; }
    bool IsCheckointRewardedAdAvailable() const { return true; }

    // Called by the level and the car.
    void SetEvent(bool isEvent) override;
    void ShowLevelNameAtStart() override;
    /// After a cup's last round: the player's place in the standings is kept in the profile.
    void SaveCupStandingAfterLastRound();
    void CheckIfRacingLevelUiVisible() override;
    void CheckIfCupLevelUiVisible() override {}
    void CheckIfEndlessUiVisible() override;
    void StartCountdown(float length) override;
    void StopCountdown() override;
    void OnCarCrossesFinishLine(const std::string& driverName, float finishTime, int finishingedInPlace,
                                bool isPlayer) override;
    void OnCarDied(const std::string& driverName, bool isPlayer) override;
    void OnRecordTimeChecked(float timeOnThisTry, float recordTime, bool isNewRecord, bool wasFirstDrive) override;
    void OnEndlessModeDeath() override;
    void SetFlipText(bool isBackFlip, int degree) override;
    void SetSuccessBonusAmounts(int coinsAmount, int gemsAmount) override;
    void SetTrainRaceText() override;
    void SetCheckpointText() override;
    void SetPlayerHasPassedACheckpoint(bool passed) override { playerHasPassedACheckpointDUringLevel = passed; }
    void SetShowThreeStarPrizeAnimation(bool show) override { showThreeStarPrizeAnimation = show; }
    void ShowText(std::string_view text);
    void SetGeneralText(const std::string& text) { ShowText(text); }
    void ShowInGameAnimatedMessage(const std::string& title, const std::string& msg);
    void SetTimeToBeatText();
    void SetCoinsAndKeys();

    // Buttons and dialogs.
    void OnGasButton(bool down);
    void OnBrakeButton(bool down);
    void OnFlipForwardButton(bool down);
    void OnFlipBackwardButton(bool down);
    void PausePressed();
    void ContinuePressed();
    void RestartPressed();
    void OnNextLevelPressed();
    void OnMenuClicked();
    void OnGarageButtonClicked();
    /// A rewarded video; when watched, the callback (the calling dialog's close) runs, then the revive.
    void CheckPointPressed(std::function<void()> callback = {});
    void Revive();
    void OnRewardedAdStartOfLevelPressed();
    void OnRewardedAdForSuccessBonusPressed();
    void HideGameUI() { SetStatus(GameUIStatus::Empty); }
    void OnSkillLevelPressedDEBUG();
    void OnSpeedLevelPressedDEBUG();
    void OnEndlessModeExtraLifeActivated() { SetStatus(GameUIStatus::Controls); }

    // Other callers.
    void OnRewardedAdStartOfLevelAppears(Car rewardCar);
    void OnRewardedAdStartOfLevelInstaHides();
    void OnRewardedAdStartOfLevelDisappears();
    void EventLevelFinished();
    void NotifyOnTaskCompleted(const std::string& text);
    void NotifyFromQueue();
    /// A notification that finished showing: the prepared one hides for the next (true), any other is destroyed.
    bool TakeBackNotification(engine::GameObject& note);
    void SetStatus(GameUIStatus status);

    // Rarely used.
    void SetReplay() { SetStatus(GameUIStatus::Replay); }
    void CloseReplay() { SetStatus(GameUIStatus::Empty); }
    void SetSuccessBonusAdButtonAvailable() { successBonusAdIsAvailable = !alreadyShownDoubleRewardAd; }
    static const char* GetStarAnimatorTrigger(int numberOfStars);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerCarSet();
    void OnGameStarted();
    void OnGameFinished();
    /// For the key manager's collected event, subscribed once that manager exists.
    void OnSecretCollectableCollected();
    void CheckPointPressedByButton() { CheckPointPressed(); }
    void CountdownStep(float dt);
    void UpdateClock();
    void SetClockText(float seconds);
    void ShowNotification(const std::string& text);
    void PrepareNotification();
    void SetSuccessBonusButton(bool shown);
    void ShowResults();
    std::string CurrentLevelCode() const;
    /// The screen draws only inside a level: the menu and the garage have their own.
    void UpdateScreenVisibility();
    /// Puts a name label over every car of a racing level that has none yet; those made before
    /// the race starts (`shown` false) wait invisible in place until ShowCarLabels.
    void AttachCarLabels(bool shown);
    /// The level is loaded or the race starts: the waiting labels show, and a car still without one
    /// gets one.
    void ShowCarLabels();
    /// The level's computer cars are not those the last AttachCarLabels saw.
    bool CarsChangedSinceLabelled() const;
    /// The endless revive offer, made hidden at the start so that a death opens it without making it.
    void PrepareReviveOffer();
    void ShowReviveOffer();

    /// The endless run's revive offer, hidden between deaths.
    engine::Ref<engine::GameObject> reviveOffer_;
    int shownPosition_ = -1;
    std::vector<CarController*> labelScratch_;
    std::vector<engine::Ref<engine::CanvasGroup>> waitingLabels_;
    std::size_t labelledCount_ = 0;
    engine::ObjectId labelledLast_{};
};
