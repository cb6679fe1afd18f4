#pragma once

#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "ui/LevelSuccessUiType.h"

namespace engine {
template <class T>
class Fields;
class Animator;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine
class LevelSuccess;
class LevelSuccessStarHandler;
class CoinsAndTimeLimitLevelSuccess;
class TrainRacingLevelSuccess;
class RacingLevelSuccess;

/// The results screen: picks the panel for the kind of level, fills the
/// standings of racing levels, and lets the top bar count the new coins and
/// gems inside a short window. The rewards were paid before it opens.
class GameSuccessUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<GameSuccessUI>& f);

    engine::Ref<engine::GameObject> ButtonWatchAdGO;
    engine::Ref<engine::GameObject> StarHandlerGO;
    engine::Ref<engine::GameObject> ThreeStarPriceGO;
    engine::Ref<engine::GameObject> StatFieldFlipCoinsGO;
    engine::Ref<engine::GameObject> StatFieldRecord;
    engine::Ref<engine::CanvasGroup> StarHandlerCanvasGroup;
    engine::Ref<LevelSuccessStarHandler> levelSuccessStarHandler;
    std::vector<engine::Ref<engine::GameObject>> RacingLevelUiParts;
    std::vector<engine::Ref<engine::GameObject>> NonRacingLevelUiParts;
    std::vector<engine::Ref<engine::Text>> driverNameTexts;
    std::vector<engine::Ref<engine::Text>> driverFinishTimeTexts;
    std::vector<engine::Ref<engine::Animator>> racingPositionAnimators1stTo4th;
    std::vector<engine::Ref<engine::Animator>> cupPositionAnimators1stTo4th;
    engine::Ref<engine::Text> levenNumberText;
    engine::Ref<engine::Text> levelNameText;
    engine::Ref<engine::Text> finishTimeText;
    engine::Ref<engine::Text> recordTimeInLevelText;
    engine::Ref<engine::Text> threeStarPriceAmountText;
    engine::Ref<engine::GameObject> newRecordSetParent;
    engine::Ref<engine::GameObject> oldRecordShownParent;
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::GameObject> FlipBonusGO;
    engine::Ref<engine::GameObject> PersonalBestTimeGO;
    engine::Ref<CoinsAndTimeLimitLevelSuccess> coinsAndTimeLimitLevelSuccess;
    engine::Ref<TrainRacingLevelSuccess> trainRacingLevelSuccess;
    engine::Ref<RacingLevelSuccess> racingLevelSuccess;
    engine::Ref<LevelSuccess> cupLevelSuccess;
    engine::Ref<LevelSuccess> endlessLevelSuccess;
    engine::Ref<engine::CanvasGroup> coinsAndTimeLimitLevelSuccessCanvasGroup;
    engine::Ref<engine::CanvasGroup> trainRacingLevelSuccessCanvasGroup;
    engine::Ref<engine::CanvasGroup> racingLevelSuccessCanvasGroup;
    engine::Ref<engine::CanvasGroup> cupLevelSuccessCanvasGroup;
    engine::Ref<engine::CanvasGroup> endlessLevelSuccessCanvasGroup;
    /// The panels in the order of LevelSuccessUiType.
    std::vector<engine::Ref<LevelSuccess>> levelSuccesses;

    float firstCarFinishTime = 0;
    bool arePlayersLeft = false;
    int numberOfDeadPlayers = 0;
    bool structuredCounterIsActivated = false;
    bool currencyChangeShown = false;
    bool experienceChangeShown = false;
    float structuredTimingCounter = 0;
    float currencyChangeStructuredTiming = 0.5f;
    float experienceChangeStructuredTiming = 1.5f;
    float navigationButtonsAppearsStructuredTiming = 2.5f;
    LevelSuccessUiType levelSuccessUiType = LevelSuccessUiType::COINS_AND_TIME;

    /// A car crossed the goal of a racing level (isFinal), or an unfinished car's live entry.
    void OnCarReachesGoal(const std::string& driverName, float finishTime, int finishedInPlace, bool isPlayer,
                          bool isFinal);
    /// A car died on a racing level: its row is filled from the bottom.
    void SetTextForDeadCar(const std::string& driverName, bool isPlayer);
    void OnPlayerDied(const std::string& driverName, bool isPlayer) { SetTextForDeadCar(driverName, isPlayer); }
    void OnRecordTimeChecked(float timeOnThisTry, float recordTime, bool isNewRecord, bool wasFirstDrive);
    /// Opens the results: picks and starts the panel, starts the currency window.
    void OnGameSuccess();
    /// A tap on the panel: its timeline jumps forward.
    void OnSkipLevelSuccessPhase();
    /// Skips a lost race's level for a rewarded video.
    void Btn_Skip();
    /// Skips a lost race's level for 10 gems, or opens the store's gem section.
    void Btn_SkipByGem();
    void ShowNavigationButtonsAfterSeconds();
    void SetTextScale(bool isPlayer, int index);
    /// One frame of the standings and the currency window.
    void Step(float dt);

    /// The gems a level skip costs.
    static constexpr int kSkipPrice = 10;
    /// At least two integer digits and two decimals: 5.5 gives "05.50".
    static std::string FormatTime00(float seconds);
    /// Opens the column after the current level's and points the current level at its main level.
    static void UnlockNextColumn();

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    LevelSuccess* CurrentPanel() const;
    void SkipLevel();
    void ResetAnimators();
    /// The table's bottom place: the number of cars in the race, at most 4.
    static int LastPlace();
    void ListUnfinishedDrivers();
    void StartCurrencyWindow();
    void SetHighlighted(const std::vector<engine::Ref<engine::Animator>>& animators, int row);
};
