/*
 * Runs the in-game screen from loading to the results. Start subscribes to the level controller's
 * events; their handlers and the button methods move the screen between statuses through
 * SetStatus, which sets the time scale, shows the controls or the results panel, and opens
 * dialogs. Update advances the countdown, the car labels and the clock. Cup, endless, event and
 * ordinary levels share these paths and branch on the game manager's flags. Work that would cost
 * time in the run, such as labels, the revive offer and the first notification, is prepared early
 * and only shown later.
 */
#include "ui/GameUI.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/CarExtensionMethods.h"
#include "core/CupDataHandlerSO.h"
#include "core/Exit.h"
#include "core/GameManager.h"
#include "core/Helpers.h"
#include "core/IDailyEvent.h"
#include "core/LevelData.h"
#include "core/LevelDataManager.h"
#include "core/MyComponentExt.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "core/SceneController.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/IEndlessRun.h"
#include "level/LevelController.h"
#include "level_objects/SecretCollectibleManager.h"
#include "services/DonotDestroy.h"
#include "services/MyAndroid.h"
#include "services/NetChecker.h"
#include "ui/AnimatedMessage.h"
#include "ui/CarCanvas.h"
#include "ui/DialogMgr.h"
#include "ui/DisplayTextUI.h"
#include "ui/GameSuccessUI.h"
#include "ui/ITestDriveOffer.h"
#include "ui/KeysCollectedInLevelUI.h"
#include "ui/PedalHandlerUi.h"
#include "ui/PfRes.h"
#include "ui/SuccessAdBonus.h"
#include "ui/TaskCompletedNotification.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

GameUI* GameUI::Instance = nullptr;

namespace {

// May be null. The three mode tests below are false in that case, so code inside an IsCup() branch
// can dereference Game() without a check of its own.
GameManager* Game() { return GameManager::Instance; }
bool IsEvent() { return Game() && Game()->IsEvent; }
bool IsCup() { return Game() && Game()->IsCup; }
bool IsEndless() { return Game() && Game()->IsEndless; }
bool IsRacingLevel() { return LevelController::Instance && LevelController::Instance->IsRacingLevel(); }

void ClickSound() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// Takes a pointer to member rather than a template, so that callers can name a dialog before
// anyone knows whether PfRes::Instance exists; the null check here covers them all.
void OpenDialog(const engine::AssetRef<engine::Template> Common::PfRes::*which) {
    Common::DialogMgr* host = Common::DialogMgr::instance;
    Common::PfRes* res = Common::PfRes::Instance;
    if (!host || !res) {
        MyLog::Warn("No dialog host for a level dialog");
        return;
    }
    host->ShowDialog((res->*which).Get());
}

/// The record of the level being played, or null.
const LevelData* CurrentLevelData() {
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (!levels) return nullptr;
    // The level controller's own number comes first. If it has no record, or there is no
    // controller, the level that the data manager regards as current is used.
    if (const LevelController* level = LevelController::Instance)
        if (const LevelData* data = levels->GetLevelData(level->currentGlobalOrderNumber)) return data;
    return levels->GetLevelData();
}

}  // namespace

void GameUI::Describe(engine::Fields<GameUI>& f) {
    f("CoinsText", &GameUI::CoinsText);
    f("GameTimeText", &GameUI::GameTimeText);
    f("TimeToBeatTitleText", &GameUI::TimeToBeatTitleText);
    f("TimeToBeatTimeText", &GameUI::TimeToBeatTimeText);
    f("RacingPositionText", &GameUI::RacingPositionText);
    f("CountdownText", &GameUI::CountdownText);
    f("GameOnUI", &GameUI::GameOnUI);
    f("GoalReachedUI", &GameUI::GoalReachedUI);
    f("gameSuccessUI", &GameUI::gameSuccessUI);
    f("SuccessBonusAdButton", &GameUI::SuccessBonusAdButton);
    f("successAdBonusScript", &GameUI::successAdBonusScript);
    f("adAtStartOfLevelAnimator", &GameUI::adAtStartOfLevelAnimator);
    f("TestDriveCarNameText", &GameUI::TestDriveCarNameText);
    f("TestDriveCarImage", &GameUI::TestDriveCarImage);
    f("carUiIconHandlerSO", &GameUI::carUiIconHandlerSO);
    f("CoinsCollectedParent", &GameUI::CoinsCollectedParent);
    f("activatedIfRacingLevel", &GameUI::activatedIfRacingLevel);
    f("dectivatedIfRacingLevel", &GameUI::dectivatedIfRacingLevel);
    f("deactivatedIfEventLevel", &GameUI::deactivatedIfEventLevel);
    f("TaskCompletedNotification", &GameUI::TaskCompletedNotification);
    f("carLabelTemplate", &GameUI::carLabelTemplate);
    f("TaskNotificationParent", &GameUI::TaskNotificationParent);
    f("animatedMessageInGame", &GameUI::animatedMessageInGame);
    f("keysCollectedInLevelUI", &GameUI::keysCollectedInLevelUI);
    f("pedalHandlerUi", &GameUI::pedalHandlerUi);
    f("DevWatermark", &GameUI::DevWatermark);
    f.Method("OnGasButton", &GameUI::OnGasButton);
    f.Method("OnBrakeButton", &GameUI::OnBrakeButton);
    f.Method("OnFlipForwardButton", &GameUI::OnFlipForwardButton);
    f.Method("OnFlipBackwardButton", &GameUI::OnFlipBackwardButton);
    f.Method("PausePressed", &GameUI::PausePressed);
    f.Method("ContinuePressed", &GameUI::ContinuePressed);
    f.Method("RestartPressed", &GameUI::RestartPressed);
    f.Method("OnNextLevelPressed", &GameUI::OnNextLevelPressed);
    f.Method("OnMenuClicked", &GameUI::OnMenuClicked);
    f.Method("OnGarageButtonClicked", &GameUI::OnGarageButtonClicked);
    f.Method("Revive", &GameUI::Revive);
    // The registered name differs from the method: CheckPointPressed itself takes a callback, so
    // the button is bound to CheckPointPressedByButton.
    f.Method("CheckPointPressed", &GameUI::CheckPointPressedByButton);
    f.Method("OnRewardedAdStartOfLevelPressed", &GameUI::OnRewardedAdStartOfLevelPressed);
    f.Method("OnRewardedAdForSuccessBonusPressed", &GameUI::OnRewardedAdForSuccessBonusPressed);
    f.Method("HideGameUI", &GameUI::HideGameUI);
    f.Method("OnSkillLevelPressedDEBUG", &GameUI::OnSkillLevelPressedDEBUG);
    f.Method("OnSpeedLevelPressedDEBUG", &GameUI::OnSpeedLevelPressedDEBUG);
    f.Method("NotifyFromQueue", &GameUI::NotifyFromQueue);
}

void GameUI::FormatTime(float seconds, char* out, std::size_t size) {
    // The clock is written every frame. A float times 100 is exact in a double, so the hundredths
    // round on the float's exact value without writing out its whole decimal expansion: half away
    // from zero, no "-00.00", the integer part at least two digits.
    const double magnitude = std::fabs(static_cast<double>(seconds));
    // The largest float below 1e7 is 9999999, which gives nine digits, a point and perhaps a sign:
    // 12 characters with the terminator. That is why 16 are enough for both the caller's buffer
    // and the reversed one. NaN, infinities, larger values and smaller buffers take the slower
    // path below.
    if (std::isfinite(seconds) && magnitude < 1e7 && size >= 16) {
        const auto hundredths = static_cast<std::uint64_t>(std::floor(magnitude * 100.0 + 0.5));
        // Digits are collected from the last to the first and then turned round. For 5.5 the
        // hundredths are 550: this writes 0, 5, the point and 5, then a padding 0 because 550 is
        // below 1000, and the copy gives "05.50". The do loop runs at least once, so 0 becomes
        // "00.00".
        char reversed[16];
        std::size_t n = 0;
        std::uint64_t rest = hundredths;
        for (int i = 0; i < 2; ++i, rest /= 10) reversed[n++] = static_cast<char>('0' + rest % 10);
        reversed[n++] = '.';
        do {
            reversed[n++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (hundredths < 1000) reversed[n++] = '0';
        // The sign depends on the rounded value: -0.004 rounds to 0 hundredths and is written
        // without a minus.
        if (seconds < 0.0f && hundredths != 0) reversed[n++] = '-';
        for (std::size_t i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
        out[n] = '\0';
        return;
    }
    const std::string digits = Helpers::FormatRaceTime(seconds, 2);
    const bool negative = !digits.empty() && digits[0] == '-';
    const std::size_t point = digits.find('.');
    // If the text has no point, find returns npos and the digit count becomes huge, so no zero is
    // put in front. The sign is split off first because the padding zero belongs between it and
    // the digits: "-5.50" becomes "-05.50".
    const std::size_t integerDigits = point - (negative ? 1 : 0);
    std::snprintf(out, size, "%s%s%s", negative ? "-" : "", integerDigits < 2 ? "0" : "",
                  digits.c_str() + (negative ? 1 : 0));
}

// The 32-character buffer is large enough for the quick path; a longer result from the slow path
// is cut at 31 characters.
std::string GameUI::FormatTime(float seconds) {
    char buffer[32];
    FormatTime(seconds, buffer, sizeof buffer);
    return buffer;
}

// Every number other than 1 and 2 gives "three", 0 included, so callers have to handle a result
// without stars themselves.
const char* GameUI::GetStarAnimatorTrigger(int numberOfStars) {
    if (numberOfStars == 1) return "one";
    if (numberOfStars == 2) return "two";
    return "three";
}

void GameUI::Awake() {
    Instance = this;
    // The same object is published twice, once as the concrete screen and once as the interface;
    // OnDestroy has to take back both.
    IInGameScreen::Instance = this;
    MyLog::Info("===> [GameUI] Awake");
}

void GameUI::OnEnable() {
    // Derived again at each enabling, so that a bonus already claimed in this run is not offered
    // again after the screen was switched off and on.
    successBonusAdIsAvailable = !alreadyShownDoubleRewardAd;
    SetActive(DevWatermark, false);
}

void GameUI::Start() {
    MyLog::Info("===> [GameUI] Start");
    textScript = gameObject().GetComponentInChildren<DisplayTextUI>(true);
    // The feed's texts during a level (a key, the train race, a checkpoint, flips, rings and their points).
    if (DisplayTextUI* feed = textScript.Get())
        feed->WarmGlyphs("发现隐藏钥匙!火车竞速复活点后空翻前空翻通过圆环 +X0123456789");
    SetCoinsAndKeys();
    // Hides the controls and the results panel and sets the time scale back to 1. The controls
    // come up later, when OnPlayerCarSet runs.
    SetStatus(GameUIStatus::Empty);
    PrepareNotification();
    // The handlers are connected once, here, so the level controller must already exist when this
    // screen starts.
    if (LevelController* level = LevelController::Instance) {
        Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
        Listen(level->OnGameStarted, [this] { OnGameStarted(); });
        Listen(level->OnGameFinished, [this] { OnGameFinished(); });
        Listen(level->OnLevelLoaded, [this] {
            SetCoinsAndKeys();
            ShowCarLabels();
            PrepareReviveOffer();
        });
        Listen(level->OnCoinCollected, [this] { SetCoinsAndKeys(); });
    }
    if (SecretCollectibleManager* keys = SecretCollectibleManager::Instance)
        Listen(keys->OnSecretCollectibleCollected, [this] { OnSecretCollectableCollected(); });
    playerHasPassedACheckpointDUringLevel = false;
    SetTimeToBeatText();
}

void GameUI::OnDestroy() {
    // Cleared only while it still points here: if another screen has already registered itself in
    // Awake, its pointer must survive the destruction of this one.
    if (Instance == this) Instance = nullptr;
    if (IInGameScreen::Instance == this) IInGameScreen::Instance = nullptr;
    // The dialog host outlives the level: the hidden offer goes with the screen that kept it.
    if (engine::GameObject* offer = reviveOffer_.Get()) engine::World::Current().Destroy(offer);
}

void GameUI::PrepareReviveOffer() {
    Common::DialogMgr* host = Common::DialogMgr::instance;
    const Common::PfRes* res = Common::PfRes::Instance;
    // Only endless runs offer this dialog on death, so other modes do not pay for building it. The
    // last test keeps a second OnLevelLoaded from making another copy.
    if (!IsEndless() || !host || !res || reviveOffer_) return;
    reviveOffer_ = host->PrepareDialog(res->pf_ReviveDialog2.Get());
}

// Shows the copy made by PrepareReviveOffer if it is still there; otherwise the dialog is built
// from its template now, which costs time at the moment of death but gives the same offer.
void GameUI::ShowReviveOffer() {
    engine::GameObject* offer = reviveOffer_.Get();
    Common::DialogMgr* host = Common::DialogMgr::instance;
    if (offer && host) {
        host->ShowPrepared(*offer);
        return;
    }
    OpenDialog(&Common::PfRes::pf_ReviveDialog2);
}

void GameUI::Update() {
    // On the desktop Escape stands in for the pause button while the controls are up,
    // unless the developers' quit key has it.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && GameOnUI && GameOnUI->ActiveInHierarchy() &&
        !Exit::Present())
        PausePressed();
    if (isCountdownOn) CountdownStep(engine::Time::DeltaTime());
    // The computer cars come in during the countdown, their models loaded one by one: each gets its
    // label then, so that the race's first frame only shows them.
    if (const LevelController* level = LevelController::Instance;
        level && level->gameState == GameState::NotStarted && CarsChangedSinceLabelled())
        AttachCarLabels(false);
    // Runs after the countdown step and does nothing until the game state is Running.
    UpdateClock();
    UpdateScreenVisibility();
}

// A cheap test for each frame of the countdown: it compares the number of cars and the last car's
// id instead of searching the scene. LevelController::Instance is dereferenced unchecked, so the
// caller has to test it first, as Update does.
bool GameUI::CarsChangedSinceLabelled() const {
    const auto& cars = LevelController::Instance->EnemyCars();
    return cars.size() != labelledCount_ || (!cars.empty() && cars.back().Id() != labelledLast_);
}

void GameUI::AttachCarLabels(bool shown) {
    LevelController* level = LevelController::Instance;
    if (!level) return;
    const auto& enemies = level->EnemyCars();
    // Recorded before the early returns below. Otherwise a level without labels would look changed
    // in each frame before the start, and Update would come back here again and again.
    labelledCount_ = enemies.size();
    labelledLast_ = enemies.empty() ? engine::ObjectId{} : enemies.back().Id();
    const engine::Template* label = carLabelTemplate.Get();
    if (!label || !label->Root() || !level->IsRacingLevel()) return;
    labelScratch_.clear();
    // Searches the scene for cars instead of walking EnemyCars, so the player's car turns up as
    // well and has to be skipped. A car that already has a CarCanvas is skipped too, which makes
    // repeated calls harmless.
    engine::World::Current().FindObjectsOfType(labelScratch_);
    for (CarController* car : labelScratch_) {
        // The label names itself from its car, and hides itself over the player's.
        if (car->IsPlayer || car->GetComponentInChildren<CarCanvas>(true)) continue;
        engine::GameObject* made = engine::World::Current().Instantiate(*label, &car->transform());
        // A label that is to be seen at once needs no canvas group and is not put on the waiting
        // list.
        if (shown || !made) continue;
        // Invisible rather than inactive: it names itself and follows its car meanwhile, and showing
        // it touches no list.
        auto* group = made->AddComponent<engine::CanvasGroup>();
        group->alpha = 0;
        waitingLabels_.emplace_back(group);
    }
}

// Reveals the labels made during the countdown, then labels cars that still have none. It runs on
// loading and again at the start. The list is emptied in between, as a revealed label needs no
// further care; a label destroyed meanwhile is passed over by the null test.
void GameUI::ShowCarLabels() {
    for (const auto& waiting : waitingLabels_)
        if (engine::CanvasGroup* group = waiting.Get()) group->alpha = 1;
    waitingLabels_.clear();
    AttachCarLabels(true);
}

void GameUI::UpdateScreenVisibility() {
    const GameManager* game = Game();
    // Without a game manager the screen counts as being in a level and stays visible.
    const bool inLevel = !game || game->IsGameOn();
    // Compares first, so the canvas is touched only in the frame where the state changes.
    if (engine::Canvas* canvas = GetComponent<engine::Canvas>(); canvas && canvas->Enabled() != inLevel)
        canvas->SetEnabled(inLevel);
}

void GameUI::UpdateClock() {
    const LevelController* level = LevelController::Instance;
    if (!level || level->gameState != GameState::Running) return;
    SetClockText(level->GameTime);
    if (level->IsRacingLevel() && RacingPositionText) {
        const int place = level->PlayerPositionInRacingLevel();
        // The place is formatted only when it differs from the one on display. A new writer of
        // RacingPositionText would have to update shownPosition_ as well, or the old text could
        // stay.
        if (place != shownPosition_) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%d/4", place);
            RacingPositionText->text.assign(buffer);
            shownPosition_ = place;
        }
    }
}

void GameUI::SetClockText(float seconds) {
    char buffer[32];
    FormatTime(seconds, buffer, sizeof buffer);
    // Unchanged text is not assigned, so that the clock is not laid out again.
    if (GameTimeText && GameTimeText->text != buffer) GameTimeText->text.assign(buffer);
}

// Rounding up gives each number one second. With a length of 3, a timer at 2.98 shows "3" and one
// at 1.4 shows "2". From 0 down to just above -1 the result is 0, which shows "GO!", and at -1 the
// countdown ends.
void GameUI::CountdownStep(float dt) {
    countDownTimer -= dt;
    const int n = static_cast<int>(std::ceil(countDownTimer));
    if (n < 0) {
        isCountdownOn = false;
        if (CountdownText) CountdownText->text.clear();
        return;
    }
    // The beep and the text belong to the change of number, not to the frame; without this test
    // the beep would sound in each frame. The flag passed to the beep is true for "GO!".
    if (n != currentCountdownNumber) {
        if (SoundController::Instance) SoundController::Instance->PlayCountdownBeep(n <= 0);
        if (CountdownText) {
            if (n <= 0) {
                CountdownText->text.assign("GO!");
            } else {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, "%d", n);
                CountdownText->text.assign(buffer);
            }
        }
        currentCountdownNumber = n;
    }
    if (CountdownText) {
        // f is the part of the current second that is left, falling from 1 towards 0. The number
        // stays opaque for the first half and then fades: at 2.75 f is 0.75 and alpha is 1, at
        // 2.25 f is 0.25 and alpha is 0.5.
        const float f = countDownTimer + 1 - static_cast<float>(n);
        CountdownText->color = engine::Color(1, 1, 1, f < 0.5f ? 2 * f : 1);
    }
}

void GameUI::StartCountdown(float length) {
    isCountdownOn = true;
    countDownTimer = length;
}

// Clears the label too, since CountdownStep no longer runs and would leave the last number
// standing.
void GameUI::StopCountdown() {
    isCountdownOn = false;
    if (CountdownText) CountdownText->text.clear();
}

// The one place where the status turns into time scale, panels, dialogs and ads. Pause is the only
// status that stops time, so changing to a different one also resumes it. Results handling comes
// last and is left out for statuses without the results panel.
void GameUI::SetStatus(GameUIStatus status) {
    if (GameManager* game = Game()) {
        game->SetTimeScale(status == GameUIStatus::Pause ? 0.f : 1.f);
    } else {
        engine::Time::SetTimeScale(status == GameUIStatus::Pause ? 0.f : 1.f);
    }
    SetActive(GameOnUI, status == GameUIStatus::Controls);
    // A defeat shows the results panel only on a racing level, where the standings matter even to
    // the loser; other defeats get a dialog from the switch below.
    const bool results = status == GameUIStatus::Victory || (status == GameUIStatus::Defeat && IsRacingLevel());
    SetActive(GoalReachedUI, results);

    switch (status) {
        case GameUIStatus::Controls:
            Common::MyAndroid::ShowIconAd();
            break;
        case GameUIStatus::Pause:
            OpenDialog(&Common::PfRes::pf_PauseDialog);
            break;
        case GameUIStatus::Defeat:
            if (!IsRacingLevel()) {
                // Once a checkpoint was passed the player can go on from there, so the revive
                // dialog replaces the plain fail dialog.
                OpenDialog(playerHasPassedACheckpointDUringLevel ? &Common::PfRes::pf_ReviveDialog1
                                                                 : &Common::PfRes::pf_FailDialog);
            }
            break;
        case GameUIStatus::ChanceForContinue:
            // Outside endless mode this status opens nothing and just takes away the controls.
            if (IsEndless()) ShowReviveOffer();
            break;
        case GameUIStatus::Empty:
        case GameUIStatus::Victory:
        case GameUIStatus::Replay:
            break;
    }

    if (!results) return;
    MyLog::Info("显示过关界面!");
    Common::MyAndroid::HideIconAd();
    // Endless runs use a fixed delay of 3.5 seconds and return before the upload below, which is
    // for the other modes.
    if (IsEndless()) {
        Common::MyComponentExt::DelayRun(*this, 3.5f, [] { Common::MyAndroid::ShowSingleDialogAd(); });
        return;
    }
    // The setting is in milliseconds and DelayRun takes seconds: 1500 becomes 1.5. Without the
    // settings object the delay is 0.
    const int delayMs = Common::DonotDestroy::Instance ? Common::DonotDestroy::Instance->m_PassLvelCpAdsDelayTime : 0;
    Common::MyComponentExt::DelayRun(*this, static_cast<float>(delayMs) / 1000.f,
                                     [] { Common::MyAndroid::ShowSingleDialogAd(); });
    if (Common::NetChecker::Instance) Common::NetChecker::Instance->Upload(false);
}

void GameUI::SetEvent(bool isEvent) {
    if (SceneController::Instance) SceneController::Instance->OnEventLoaded();
    IDailyEvent* events = IDailyEvent::Instance;
    // A race that is already on is left alone, so entering the same event again does not start it
    // a second time.
    if (isEvent && events && !events->GetIsRaceOn()) events->StartRace();
}

// Does nothing before the cup's last round. The standings are sorted by total points, so the
// player's index plus one is the final place: index 0 is saved as 1. If the player is not in the
// list, nothing is saved.
void GameUI::SaveCupStandingAfterLastRound() {
    const CupDataHandlerSO* cups = Game() ? Game()->cupDataHandler.Get() : nullptr;
    if (!cups || !cups->IsLastRoundOfCurrentCup()) return;
    const CupDataSO* cup = cups->GetCupData(Game()->SelectedCupIndex);
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!cup || !profile) return;
    const std::vector<DriverInfo> standings = cups->GetDriverInfosInRoundSortedByTotalPoints();
    for (std::size_t i = 0; i < standings.size(); ++i) {
        if (standings[i].isPlayer) {
            profile->SetCupResult(cup->CupID, static_cast<int>(i) + 1);
            return;
        }
    }
}

void GameUI::ShowLevelNameAtStart() {
    std::string title;
    std::string message;
    if (IsEndless()) {
        message = "\"\"";
    } else {
        // The level being started, as the game manager chose it: the level controller
        // learns its number only after the banner is up.
        const LevelData* data = LevelDataManager::Instance ? LevelDataManager::Instance->GetLevelData() : nullptr;
        // A nameless level shows its code alone, not a pair of empty quotes.
        if (data && data->NameOrNull && !data->NameOrNull->empty()) message = "\"" + *data->NameOrNull + "\"";
        // Cup is tested before event, and event before the ordinary level code, so a cup round
        // shows the cup's name. The index counts from 0: the first race reads "第1轮".
        if (IsCup()) {
            const CupDataHandlerSO* cups = Game()->cupDataHandler.Get();
            const CupDataSO* cup = cups ? cups->GetCupData(Game()->SelectedCupIndex) : nullptr;
            title = (cup ? cup->CupName : std::string()) + " - 第" + std::to_string(Game()->CurrentCupLevelIndex + 1) +
                    "轮";
        } else if (IsEvent()) {
            title = "每日挑战";
        } else if (data) {
            title = data->LevelCode;
        }
    }
    if (AnimatedMessage* banner = animatedMessageInGame.Get()) banner->ShowMessage(title, message);
}

// Sets both lists on each call, one to the opposite of the other, so it can be repeated after the
// kind of level changes. The event list is independent of racing: an object in more than one list
// ends up as the later loop leaves it.
void GameUI::CheckIfRacingLevelUiVisible() {
    const bool racing = IsRacingLevel();
    for (const auto& o : activatedIfRacingLevel) SetActive(o, racing);
    for (const auto& o : dectivatedIfRacingLevel) SetActive(o, !racing);
    const bool event = IsEvent();
    for (const auto& o : deactivatedIfEventLevel) SetActive(o, !event);
    SetTimeToBeatText();
}

void GameUI::CheckIfEndlessUiVisible() { SetActive(CoinsCollectedParent, !IsEndless()); }

void GameUI::SetTimeToBeatText() {
    const LevelController* level = LevelController::Instance;
    std::string title = "耗时少于:";
    std::string value;
    // The order of the tests matters, since a level can satisfy several. Endless shows a best
    // score, a plain number and not a time. A train race has no time to beat and shows a dash. An
    // event shows the opponent's time, and the rest, including an event without its service, show
    // the level's target.
    if (IsEndless()) {
        title = "最高分:";
        value = std::to_string(PlayfabDataManager::Instance ? PlayfabDataManager::Instance->PlayerData.endlessBestScore
                                                            : 0);
    } else if (level && level->IsTrainRacing()) {
        value = "-";
    } else if (IsEvent() && IDailyEvent::Instance) {
        value = FormatTime(IDailyEvent::Instance->GetOpponentTime());
    } else {
        value = FormatTime(level ? level->targetTimeInLevel : 0.f);
    }
    if (TimeToBeatTitleText) TimeToBeatTitleText->text = title;
    if (TimeToBeatTimeText) TimeToBeatTimeText->text = value;
}

void GameUI::SetCoinsAndKeys() {
    if (const LevelController* level = LevelController::Instance; level && CoinsText) {
        std::string text = std::to_string(level->CoinsCollected);
        // Outside endless mode the total is added, for example "3/10"; an endless run shows only
        // the count.
        if (!IsEndless()) text += "/" + std::to_string(level->totalCoinsInLevel);
        CoinsText->text = text;
    }
    if (KeysCollectedInLevelUI* keys = keysCollectedInLevelUI.Get()) keys->SetKeysAndVisibility(CurrentLevelData());
}

void GameUI::OnSecretCollectableCollected() {
    ShowText("发现隐藏钥匙!");
    if (KeysCollectedInLevelUI* keys = keysCollectedInLevelUI.Get()) keys->SetKeysAndVisibility(CurrentLevelData());
}

void GameUI::OnPlayerCarSet() {
    // While the garage is open the status stays as it is, so that a car set there does not bring
    // up the driving controls. The texts below are refreshed in both cases.
    if (!Game() || !Game()->IsGarageOpen) SetStatus(GameUIStatus::Controls);
    const LevelController* level = LevelController::Instance;
    SetClockText(level ? level->GameTime : 0.f);
    SetCoinsAndKeys();
    SetTimeToBeatText();
}

void GameUI::OnGameStarted() {
    ShowCarLabels();
    // Per-run state starts afresh here: the counters are emptied and the double reward may be
    // offered again. The button itself stays hidden until OnGameFinished shows it on a victory.
    m_DataForEveryLevel.Reset();
    alreadyShownDoubleRewardAd = false;
    successBonusAdIsAvailable = true;
    SetSuccessBonusButton(false);
    Common::MyAndroid::Report(IsEndless() ? "play_adventure" : IsCup() ? "play_cups" : "play_level");
    Common::MyAndroid::Report("game_start", CurrentLevelCode());
}

// The mode is tested before the result. Cups and endless runs go to the results whatever the
// result was, events end in a dialog of their own, and only ordinary levels separate victory from
// defeat. A missing level controller counts as a tie, which an ordinary level treats like a
// defeat.
void GameUI::OnGameFinished() {
    MyLog::Info("===> [OnGameFinished] Called!");
    const LevelController* level = LevelController::Instance;
    const GameResult result = level ? level->gameResult : GameResult::Tie;
    if (IsCup()) {
        // Only the last round saves a place; the call returns at once in earlier ones.
        SaveCupStandingAfterLastRound();
        SetStatus(GameUIStatus::Victory);
        ShowResults();
    } else if (IsEndless()) {
        SetStatus(GameUIStatus::Victory);
        ShowResults();
        // An endless run gets no double-reward offer, even though OnGameStarted marked it
        // available.
        SetSuccessBonusButton(false);
    } else if (IsEvent()) {
        // The event's race is not reported as finished here, because the player may still revive
        // and go on. A defeat without a checkpoint is reported below before the finish dialog
        // opens.
        if (playerHasPassedACheckpointDUringLevel && result == GameResult::Defeat) {
            SetStatus(GameUIStatus::Empty);
            OpenDialog(&Common::PfRes::pf_ReviveDialog1);
        } else {
            if (result == GameResult::Defeat && IDailyEvent::Instance) IDailyEvent::Instance->SetRaceFinished(false);
            EventLevelFinished();
        }
    } else if (result == GameResult::Victory) {
        SetStatus(GameUIStatus::Victory);
        ShowResults();
        // The flag is false once the bonus video was watched in this run, so the offer does not
        // return.
        SetSuccessBonusButton(successBonusAdIsAvailable);
        const std::string code = CurrentLevelCode();
        Common::MyAndroid::Report("pass_level" + code);
        Common::MyAndroid::Report("game_passlevel", code);
    } else {
        // A lost race still shows the standings.
        if (IsRacingLevel()) {
            ShowResults();
            SetSuccessBonusButton(false);
        }
        SetStatus(GameUIStatus::Defeat);
    }
}

void GameUI::ShowResults() {
    if (GameSuccessUI* results = gameSuccessUI.Get()) results->OnGameSuccess();
}

void GameUI::EventLevelFinished() {
    // Hides the controls and both results paths, so the dialog stands alone.
    SetStatus(GameUIStatus::Empty);
    OpenDialog(&Common::PfRes::pf_EventFinishDialog);
}

void GameUI::OnCarCrossesFinishLine(const std::string& driverName, float finishTime, int finishingedInPlace,
                                    bool isPlayer) {
    // Passes isFinal as true: this car has really crossed the line, unlike the live entries for
    // unfinished cars.
    if (GameSuccessUI* results = gameSuccessUI.Get())
        results->OnCarReachesGoal(driverName, finishTime, finishingedInPlace, isPlayer, true);
}

void GameUI::OnCarDied(const std::string& driverName, bool isPlayer) {
    // Only racing levels have standings, so a death elsewhere leaves no row.
    if (!IsRacingLevel()) return;
    if (GameSuccessUI* results = gameSuccessUI.Get()) results->SetTextForDeadCar(driverName, isPlayer);
}

void GameUI::OnRecordTimeChecked(float timeOnThisTry, float recordTime, bool isNewRecord, bool wasFirstDrive) {
    if (GameSuccessUI* results = gameSuccessUI.Get())
        results->OnRecordTimeChecked(timeOnThisTry, recordTime, isNewRecord, wasFirstDrive);
}

// Only offers the revival; the results wait until the level reports OnGameFinished.
void GameUI::OnEndlessModeDeath() { SetStatus(GameUIStatus::ChanceForContinue); }

void GameUI::SetFlipText(bool isBackFlip, int degree) {
    // Written into a buffer: a flip during a level allocates nothing.
    const char* name = isBackFlip ? "后空翻" : "前空翻";
    char line[64];
    if (IsEndless()) {
        const float multiplier = IEndlessRun::Instance ? IEndlessRun::Instance->PointMultiplier() : 1.f;
        // Endless flips show points, 5 for each degree plus 5, times the run's multiplier and
        // rounded half away from zero: degree 2 at 1.5 gives 22.5 and shows "+23". Without a run
        // the multiplier is 1.
        std::snprintf(line, sizeof line, "%s +%ld", name, std::lround(multiplier * static_cast<float>(5 * degree + 5)));
    } else if (degree >= 2) {
        std::snprintf(line, sizeof line, "%s X%d", name, degree);
    } else {
        std::snprintf(line, sizeof line, "%s", name);
    }
    ShowText(line);
}

void GameUI::SetSuccessBonusAmounts(int coinsAmount, int gemsAmount) {
    // Kept because OnRewardedAdForSuccessBonusPressed hands over these same amounts, so what the
    // button shows is what the video pays. They are stored even when the button's script is
    // missing.
    SuccessBonusAdRewardCoinAmount = coinsAmount;
    SuccessBonusAdRewardGemAmount = gemsAmount;
    if (SuccessAdBonus* bonus = successAdBonusScript.Get()) {
        if (bonus->coinsAmountText) bonus->coinsAmountText->text = "+" + std::to_string(coinsAmount);
        if (bonus->gemsAmountText) bonus->gemsAmountText->text = "+" + std::to_string(gemsAmount);
    }
}

void GameUI::SetSuccessBonusButton(bool shown) { SetActive(SuccessBonusAdButton, shown); }

void GameUI::SetTrainRaceText() { ShowText("火车竞速!"); }

void GameUI::SetCheckpointText() { ShowText("复活点"); }

void GameUI::ShowText(std::string_view text) {
    // Looked up again if Start found no feed, so a feed added later still gets its texts.
    if (!textScript) textScript = gameObject().GetComponentInChildren<DisplayTextUI>(true);
    if (DisplayTextUI* feed = textScript.Get()) feed->ShowText(text);
}

void GameUI::ShowInGameAnimatedMessage(const std::string& title, const std::string& msg) {
    if (AnimatedMessage* banner = animatedMessageInGame.Get()) banner->ShowMessage(title, msg);
}

void GameUI::OnGasButton(bool down) {
    MyLog::Info("===>[OnGasButton] Called!....");
    // The four handlers take both press and release: the flag holds until the button reports
    // false. The flags are static, so they do not end with this screen; restart and revival call
    // ResetInput for that reason.
    InputController::isGasDown = down;
}
void GameUI::OnBrakeButton(bool down) { InputController::isBrakeDown = down; }
void GameUI::OnFlipForwardButton(bool down) { InputController::isFlipForwardDown = down; }
void GameUI::OnFlipBackwardButton(bool down) { InputController::isFlipBackwardDown = down; }

void GameUI::PausePressed() {
    ClickSound();
    SetStatus(GameUIStatus::Pause);
}

void GameUI::ContinuePressed() {
    ClickSound();
    // Returning to Controls also sets the time scale back to 1, which ends the pause.
    SetStatus(GameUIStatus::Controls);
}

std::string GameUI::CurrentLevelCode() const {
    const LevelData* data = CurrentLevelData();
    return data ? data->LevelCode : std::string();
}

// Cups and events leave early with their own way of restarting; endless and ordinary levels differ
// only in the report and share the reload at the end.
void GameUI::RestartPressed() {
    if (Common::DonotDestroy::Instance && Common::DonotDestroy::Instance->m_GameRefreshCPAds > 0)
        Common::MyAndroid::ShowSingleDialogAd();
    GameManager* game = Game();
    if (IsCup()) {
        Common::MyAndroid::Report("restart_cups");
        SetStatus(GameUIStatus::Empty);
        // Safe without a null check because IsCup() is true only when the game manager exists.
        game->OnCupRestartPressed();
        return;
    }
    if (IsEvent()) {
        Common::MyAndroid::Report("restart_challenge");
        if (LevelController* level = LevelController::Instance)
            if (CarController* car = level->PlayerCar.Get()) car->SetDead(FailReason::Crash);
        SetStatus(GameUIStatus::Empty);
        return;
    }
    if (IsEndless()) {
        Common::MyAndroid::Report("restart_adventure");
    } else {
        Common::MyAndroid::Report("restart_level", CurrentLevelCode());
    }
    ClickSound();
    if (game) game->shouldShowStartShow = false;
    InputController::ResetInput();
    // The level controller is told before LoadLevel, while the old level is still the current one.
    if (LevelController::Instance) LevelController::Instance->OnRestart();
    if (game) game->LoadLevel(game->SelectedGlobalOrderNumber);
}

void GameUI::OnNextLevelPressed() {
    if (Common::DonotDestroy::Instance && Common::DonotDestroy::Instance->WillShowInterAd())
        Common::MyAndroid::ShowInterVideoAd();
    ClickSound();
    SetStatus(GameUIStatus::Empty);
    GameManager* game = Game();
    if (IsCup()) {
        // A cup chooses its own next race, so it returns before the running level is aborted and
        // before SetNextLevel.
        game->OnNextCupRaceStartPressed();
        return;
    }
    if (LevelController::Instance) LevelController::Instance->SetGameAborted();
    if (game) game->SetNextLevel();
}

void GameUI::OnMenuClicked() {
    ClickSound();
    SetStatus(GameUIStatus::Empty);
    // Read before the calls below, so the event branch at the end does not depend on whether
    // aborting or opening the menu changes the flag.
    const bool event = IsEvent();
    if (LevelController::Instance) LevelController::Instance->SetGameAborted();
    if (GameManager* game = Game()) {
        // The cup flag is cleared before the menu opens; left set, it would make IsCup() true for
        // the next level.
        game->IsCup = false;
        game->ExperienceRewardRitualTriggeredOnlyManually = false;
        game->OpenMenu();
    }
    // Leaving an event aborts its race: a loss without a time.
    if (event && IDailyEvent::Instance) {
        IDailyEvent::Instance->SetRaceFinished(true);
        IDailyEvent::Instance->OpenEventsPage();
    }
}

void GameUI::OnGarageButtonClicked() {
    // Cups and events are left through the menu path, which clears the cup flag or closes the
    // event's race; opening the garage directly would skip both.
    if (IsEvent() || IsCup()) {
        OnMenuClicked();
        return;
    }
    ClickSound();
    SetStatus(GameUIStatus::Empty);
    if (LevelController::Instance) LevelController::Instance->SetGameAborted();
    if (GameManager* game = Game()) {
        game->ExperienceRewardRitualTriggeredOnlyManually = false;
        game->ToggleGarage(true);
    }
}

void GameUI::CheckPointPressed(std::function<void()> callback) {
    ClickSound();
    // The video ends at some later time, when this screen may be gone, so the lambda keeps a Ref
    // and asks it again instead of holding this. The callback and the report do not need the
    // screen and run first; only the revival depends on it.
    engine::Ref<GameUI> self(this);
    Common::MyAndroid::PlayVideoAd("CheckPoint复活", [self, callback = std::move(callback)] {
        if (callback) callback();
        MyLog::Info("[CheckPoint复活] 视频成功....");
        Common::MyAndroid::Report("video_revive");
        if (GameUI* ui = self.Get()) ui->Revive();
    });
}

void GameUI::Revive() {
    // The checkpoint is requested first, then the input is reset so that a pedal held at the crash
    // does not carry over, and only then do the controls and normal time return.
    if (LevelController::Instance) LevelController::Instance->SetCheckpointPressed();
    InputController::ResetInput();
    SetStatus(GameUIStatus::Controls);
    Common::MyAndroid::Report("game_revive", CurrentLevelCode());
}

void GameUI::OnRewardedAdStartOfLevelPressed() {
    MyLog::Info("------ 试驾按钮被点击....");
    engine::Ref<GameUI> self(this);
    Common::MyAndroid::PlayVideoAd("游戏开始试驾", [self] {
        // Hiding the offer needs the screen, but the offer itself is told of the watched video
        // even if the screen is gone.
        if (GameUI* ui = self.Get()) ui->OnRewardedAdStartOfLevelDisappears();
        MyLog::Info("[游戏开始试驾] 视频成功!");
        if (ITestDriveOffer* offer = ITestDriveOffer::Instance) offer->OnAdWatched();
    });
}

void GameUI::OnRewardedAdForSuccessBonusPressed() {
    engine::Ref<GameUI> self(this);
    Common::MyAndroid::PlayVideoAd("过关双倍奖励", [self] {
        GameUI* ui = self.Get();
        // The amounts to pay are kept on the screen, so nothing below can run without it.
        if (!ui) return;
        MyLog::Info("[过关双倍奖励] 视频成功....");
        ui->SetSuccessBonusButton(false);
        // Both flags are needed: the second blocks the button for now, and the first keeps
        // OnEnable from making the offer available again.
        ui->alreadyShownDoubleRewardAd = true;
        ui->successBonusAdIsAvailable = false;
        if (PlayfabManager::Instance)
            PlayfabManager::Instance->SetRewardAdWatched(ui->SuccessBonusAdRewardCoinAmount,
                                                         ui->SuccessBonusAdRewardGemAmount);
        Common::MyAndroid::Report("passlevel_reward");
    });
}

void GameUI::OnSkillLevelPressedDEBUG() {
    if (GameManager* game = Game()) game->shouldShowStartShow = true;
    RestartPressed();
}

void GameUI::OnSpeedLevelPressedDEBUG() { OnSkillLevelPressedDEBUG(); }

void GameUI::OnRewardedAdStartOfLevelAppears(Car rewardCar) {
    if (engine::Animator* a = adAtStartOfLevelAnimator.Get()) a->SetTrigger("appear");
    if (TestDriveCarNameText) TestDriveCarNameText->text = CarExtensionMethods::GetName(rewardCar);
    // A car without an icon keeps the image's own picture.
    if (const CarUiIconHandler* icons = carUiIconHandlerSO.Get(); icons && TestDriveCarImage) {
        if (auto sprite = icons->GetCarIconSpriteOrNullByCarType(rewardCar)) TestDriveCarImage->SetSprite(sprite);
    }
}

void GameUI::OnRewardedAdStartOfLevelInstaHides() {
    MyLog::Info("---> 隐藏 test driver!");
    if (engine::Animator* a = adAtStartOfLevelAnimator.Get()) a->SetTrigger("instaHide");
}

void GameUI::OnRewardedAdStartOfLevelDisappears() {
    if (engine::Animator* a = adAtStartOfLevelAnimator.Get()) a->SetTrigger("disappear");
}

void GameUI::NotifyOnTaskCompleted(const std::string& text) {
    // One notification is on show at a time. If three tasks finish together, the first appears at
    // once and two wait in the queue for NotifyFromQueue.
    if (!currentNotificationTask) {
        ShowNotification(text);
        return;
    }
    // The text is assigned into a slot of the queue rather than pushed as a new string, so storage
    // reserved in PrepareNotification can be used again.
    queueNotificationStrings.PushBackSlot() = text;
}

void GameUI::NotifyFromQueue() {
    // Shows one waiting text per call and does not check whether another notification is still up;
    // ShowNotification then makes a separate copy if the kept one is busy.
    if (queueNotificationStrings.Empty()) return;
    std::string& text = queueNotificationStrings.Front();
    queueNotificationStrings.DropFront();
    // Copied onto the label before it is cleared: the slot keeps its storage for the next task.
    ShowNotification(text);
    text.clear();
}

void GameUI::PrepareNotification() {
    const engine::Template* t = TaskCompletedNotification.Get();
    if (!t || !t->Root() || preparedNotification) return;
    engine::GameObject* parent = TaskNotificationParent.Get();
    // Made and bound now, while loading, so that a task completed in the run only shows it.
    engine::GameObject* note = engine::World::Current().Instantiate(*t, parent ? &parent->transform() : &transform());
    if (!note) return;
    if (::TaskCompletedNotification* script = note->GetComponent<::TaskCompletedNotification>()) script->Restart();
    // The room reserved here lets a text of up to 512 bytes be put on the label later without an
    // allocation.
    if (engine::Text* label = note->GetComponentInChildren<engine::Text>(true)) label->text.reserve(512);
    note->SetActive(false);
    preparedNotification = note;
    // Remembered so that ShowNotification notices when a different template was set afterwards and
    // does not show the outdated copy.
    preparedNotificationFrom = t;
    queueNotificationStrings.Reserve(4);
    // Runs over the capacity, not the size, because the queue is still empty and it is the unused
    // slots that need their storage.
    for (std::size_t i = 0; i < queueNotificationStrings.Capacity(); ++i) queueNotificationStrings[i].reserve(512);
}

// True means the note was the kept one and is now inactive, ready for the next task. False means
// it was an extra copy, which stays active and is left to the caller. In both cases a note that
// was current stops counting as on show, so the next completed task appears directly.
bool GameUI::TakeBackNotification(engine::GameObject& note) {
    if (currentNotificationTask.Get() == &note) currentNotificationTask = nullptr;
    if (preparedNotification.Get() != &note) return false;
    note.SetActive(false);
    return true;
}

void GameUI::ShowNotification(const std::string& text) {
    engine::GameObject* copy = preparedNotification.Get();
    // The kept one serves while it is free and still made from the notification asked for.
    if (copy && !copy->ActiveSelf() && preparedNotificationFrom == TaskCompletedNotification.Get()) {
        copy->SetActive(true);
        // The kept copy has been used or prepared before, so its script is started over for the
        // new text.
        if (::TaskCompletedNotification* script = copy->GetComponent<::TaskCompletedNotification>()) script->Restart();
    } else {
        const engine::Template* t = TaskCompletedNotification.Get();
        // Without a usable template the text is dropped and the current notification stays
        // unchanged.
        if (!t || !t->Root()) return;
        engine::GameObject* parent = TaskNotificationParent.Get();
        copy = engine::World::Current().Instantiate(*t, parent ? &parent->transform() : &transform());
    }
    // From here on further tasks are queued. If no copy could be made this is null, and the next
    // task tries again at once.
    currentNotificationTask = copy;
    if (engine::Text* label = copy ? copy->GetComponentInChildren<engine::Text>(true) : nullptr) label->text = text;
}
