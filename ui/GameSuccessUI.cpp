/*
 * Fills and runs the results screen of a won level. OnGameSuccess picks one of five panels by game
 * mode, sets the shared labels and starts a countdown that Step lowers from Update. In a race,
 * finished cars take the row of their place, dead cars fill the table from the bottom, and
 * ListUnfinishedDrivers keeps the opponents still driving in the rows between until none is left.
 * OnDisable empties the table and its counters for the next race. The skip buttons unlock the next
 * column and go to the menu.
 */
#include "ui/GameSuccessUI.h"

#include <algorithm>
#include <cstddef>

#include "core/GameManager.h"
#include "core/Helpers.h"
#include "core/LevelDataManager.h"
#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "core/SoundController.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "level/LevelController.h"
#include "services/MyAndroid.h"
#include "ui/CoinsAndTimeLimitLevelSuccess.h"
#include "ui/GameUI.h"
#include "ui/LevelSuccess.h"
#include "ui/LevelSuccessStarHandler.h"
#include "ui/RacingLevelSuccess.h"
#include "ui/TrainRacingLevelSuccess.h"
#include "vehicles/CarController.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->text = value;
}

// Hides by transparency and leaves the object active, so raycasts and interaction must go off too,
// or an unseen panel would still catch the input meant for the shown one.
void ShowGroup(engine::CanvasGroup* group, bool shown) {
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
    group->interactable = shown;
}

}  // namespace

std::string GameSuccessUI::FormatTime00(float seconds) {
    std::string s = Helpers::FormatRaceTime(seconds, 2);
    const bool negative = !s.empty() && s[0] == '-';
    // Counts the digits before the point, leaving out a minus sign, and pads them to two: "5.25"
    // becomes "05.25" and "-5.25" becomes "-05.25". A text without a point gives a huge count here
    // and is left unpadded.
    const std::size_t digits = s.find('.') - (negative ? 1 : 0);
    if (digits < 2) s.insert(negative ? 1 : 0, 2 - digits, '0');
    return s;
}

void GameSuccessUI::Describe(engine::Fields<GameSuccessUI>& f) {
    f("ButtonWatchAdGO", &GameSuccessUI::ButtonWatchAdGO);
    f("StarHandlerGO", &GameSuccessUI::StarHandlerGO);
    f("ThreeStarPriceGO", &GameSuccessUI::ThreeStarPriceGO);
    f("StatFieldFlipCoinsGO", &GameSuccessUI::StatFieldFlipCoinsGO);
    f("StatFieldRecord", &GameSuccessUI::StatFieldRecord);
    f("StarHandlerCanvasGroup", &GameSuccessUI::StarHandlerCanvasGroup);
    f("levelSuccessStarHandler", &GameSuccessUI::levelSuccessStarHandler);
    f("RacingLevelUiParts", &GameSuccessUI::RacingLevelUiParts);
    f("NonRacingLevelUiParts", &GameSuccessUI::NonRacingLevelUiParts);
    f("driverNameTexts", &GameSuccessUI::driverNameTexts);
    f("driverFinishTimeTexts", &GameSuccessUI::driverFinishTimeTexts);
    f("racingPositionAnimators1stTo4th", &GameSuccessUI::racingPositionAnimators1stTo4th);
    f("cupPositionAnimators1stTo4th", &GameSuccessUI::cupPositionAnimators1stTo4th);
    f("levenNumberText", &GameSuccessUI::levenNumberText);
    f("levelNameText", &GameSuccessUI::levelNameText);
    f("finishTimeText", &GameSuccessUI::finishTimeText);
    f("recordTimeInLevelText", &GameSuccessUI::recordTimeInLevelText);
    f("threeStarPriceAmountText", &GameSuccessUI::threeStarPriceAmountText);
    f("newRecordSetParent", &GameSuccessUI::newRecordSetParent);
    f("oldRecordShownParent", &GameSuccessUI::oldRecordShownParent);
    f("LoadingScreen", &GameSuccessUI::LoadingScreen);
    f("FlipBonusGO", &GameSuccessUI::FlipBonusGO);
    f("PersonalBestTimeGO", &GameSuccessUI::PersonalBestTimeGO);
    f("coinsAndTimeLimitLevelSuccess", &GameSuccessUI::coinsAndTimeLimitLevelSuccess);
    f("trainRacingLevelSuccess", &GameSuccessUI::trainRacingLevelSuccess);
    f("racingLevelSuccess", &GameSuccessUI::racingLevelSuccess);
    f("cupLevelSuccess", &GameSuccessUI::cupLevelSuccess);
    f("endlessLevelSuccess", &GameSuccessUI::endlessLevelSuccess);
    f("coinsAndTimeLimitLevelSuccessCanvasGroup", &GameSuccessUI::coinsAndTimeLimitLevelSuccessCanvasGroup);
    f("trainRacingLevelSuccessCanvasGroup", &GameSuccessUI::trainRacingLevelSuccessCanvasGroup);
    f("racingLevelSuccessCanvasGroup", &GameSuccessUI::racingLevelSuccessCanvasGroup);
    f("cupLevelSuccessCanvasGroup", &GameSuccessUI::cupLevelSuccessCanvasGroup);
    f("endlessLevelSuccessCanvasGroup", &GameSuccessUI::endlessLevelSuccessCanvasGroup);
    f("levelSuccesses", &GameSuccessUI::levelSuccesses);
    f("currencyChangeStructuredTiming", &GameSuccessUI::currencyChangeStructuredTiming);
    f("experienceChangeStructuredTiming", &GameSuccessUI::experienceChangeStructuredTiming);
    f("navigationButtonsAppearsStructuredTiming", &GameSuccessUI::navigationButtonsAppearsStructuredTiming);
    f.Method("OnSkipLevelSuccessPhase", &GameSuccessUI::OnSkipLevelSuccessPhase);
    f.Method("Btn_Skip", &GameSuccessUI::Btn_Skip);
    f.Method("Btn_SkipByGem", &GameSuccessUI::Btn_SkipByGem);
    f.Method("ShowNavigationButtonsAfterSeconds", &GameSuccessUI::ShowNavigationButtonsAfterSeconds);
}

void GameSuccessUI::Awake() {
    // Driver names come from the host and the opponents' data: shown as they stand.
    for (const auto& t : driverNameTexts) {
        if (engine::Text* text = t.Get()) text->supportRichText = false;
    }
    if (engine::Text* name = levelNameText.Get()) name->supportRichText = false;
}

void GameSuccessUI::OnEnable() { SetActive(LoadingScreen, false); }

void GameSuccessUI::OnDisable() {
    // These belong to one race. A leftover count of dead cars would push the next race's entries
    // up the table, and a leftover first time would falsify its gaps.
    firstCarFinishTime = 0;
    arePlayersLeft = false;
    numberOfDeadPlayers = 0;
    // The next race starts from an empty table.
    for (const auto& t : driverNameTexts) SetText(t, std::string());
    for (const auto& t : driverFinishTimeTexts) SetText(t, std::string());
    ResetAnimators();
}

void GameSuccessUI::ResetAnimators() {
    // The next results start from dark stars and open marks, as animators do
    // that come back from being disabled.
    std::vector<engine::Animator*> animators;
    gameObject().GetComponentsInChildren(animators, true);
    for (engine::Animator* a : animators) {
        const engine::AnimatorController* c = a->Controller();
        // An animator without states has nothing to play, and the fallback to the first state
        // below needs at least one.
        if (!c || c->states.empty()) continue;
        // Parameters are reset before Play, so that a bool or trigger left from the last results
        // cannot lead straight out of the default state again. Parameters of other types keep
        // their values.
        for (const engine::AnimatorParameter& p : c->parameters) {
            if (p.type == "bool") {
                a->SetBool(p.name, p.defaultBool);
            } else if (p.type == "trigger") {
                a->ResetTrigger(p.name);
            }
        }
        a->Play(c->defaultState.empty() ? c->states.front().name : c->defaultState);
    }
}

void GameSuccessUI::Update() { Step(engine::Time::DeltaTime()); }

void GameSuccessUI::Step(float dt) {
    // Runs ahead of the countdown checks, because the live table must go on after the countdown
    // has ended.
    if (arePlayersLeft) ListUnfinishedDrivers();
    if (!structuredCounterIsActivated) return;
    // Tested before the subtraction, so the window closes one step after the counter runs out.
    // With 1.0 on the counter and steps of 0.5, the first two steps bring it to 0 and the third
    // closes it. A window that starts at 0 closes at once, without the coin and gem check.
    if (structuredTimingCounter <= 0) {
        structuredCounterIsActivated = false;
        if (GameManager::Instance) GameManager::Instance->CoinRewardRitualTriggeredOnlyManually = false;
        return;
    }
    structuredTimingCounter -= dt;
    // Once per window: the flag is cleared again only by StartCurrencyWindow.
    if (!currencyChangeShown) {
        currencyChangeShown = true;
        if (GameManager* game = GameManager::Instance) {
            game->CheckForUncountedCoins();
            game->CheckForUncountedGems();
        }
    }
}

LevelSuccess* GameSuccessUI::CurrentPanel() const {
    // The enum value serves as the index, so levelSuccesses must be filled in the order of
    // LevelSuccessUiType. A list that is too short gives null, which the callers check.
    const auto index = static_cast<std::size_t>(levelSuccessUiType);
    return index < levelSuccesses.size() ? levelSuccesses[index].Get() : nullptr;
}

void GameSuccessUI::OnGameSuccess() {
    OptionsHelper::SetPassedLevelCount(OptionsHelper::PassedLevelCount() + 1);
    const GameManager* game = GameManager::Instance;
    const LevelController* level = LevelController::Instance;
    const bool cup = game && game->IsCup;
    const bool endless = game && game->IsEndless;
    const bool racing = level && level->IsRacingLevel();
    // The order decides between modes that overlap: a cup on a racing level gets the cup panel.
    // The racing flag itself stays true there, so the rows and racing parts further down are still
    // set up.
    if (cup) {
        levelSuccessUiType = LevelSuccessUiType::CUP;
    } else if (endless) {
        levelSuccessUiType = LevelSuccessUiType::ENDLESS;
    } else if (racing) {
        levelSuccessUiType = LevelSuccessUiType::RACING;
    } else if (level && level->IsTrainRacing()) {
        levelSuccessUiType = LevelSuccessUiType::TRAIN_RACING;
    } else {
        levelSuccessUiType = LevelSuccessUiType::COINS_AND_TIME;
    }

    // Must stand in the order of LevelSuccessUiType, since the loop compares the position with the
    // enum value. The same position also picks the entry of levelSuccesses.
    engine::CanvasGroup* groups[] = {coinsAndTimeLimitLevelSuccessCanvasGroup.Get(),
                                     trainRacingLevelSuccessCanvasGroup.Get(), racingLevelSuccessCanvasGroup.Get(),
                                     cupLevelSuccessCanvasGroup.Get(), endlessLevelSuccessCanvasGroup.Get()};
    for (std::size_t i = 0; i < std::size(groups); ++i) {
        const bool chosen = i == static_cast<std::size_t>(levelSuccessUiType);
        if (i < levelSuccesses.size()) {
            if (LevelSuccess* panel = levelSuccesses[i].Get()) panel->SetEnabled(chosen);
        }
        ShowGroup(groups[i], chosen);
    }

    const bool campaign = !cup && !endless;
    SetActive(ButtonWatchAdGO, campaign);
    SetActive(StarHandlerGO, campaign);
    if (LevelSuccessStarHandler* stars = levelSuccessStarHandler.Get()) stars->SetEnabled(campaign);
    ShowGroup(StarHandlerCanvasGroup.Get(), campaign);
    SetActive(ThreeStarPriceGO, campaign);
    SetActive(StatFieldFlipCoinsGO, campaign);
    SetActive(StatFieldRecord, campaign);
    // Shown for one flip or more in either direction; endless mode overrides this further down.
    SetActive(FlipBonusGO, level && level->BackflipsDone + level->FrontflipsDone > 0);

    const LevelDataManager* levels = LevelDataManager::Instance;
    const LevelData* data = levels ? levels->GetLevelData() : nullptr;
    SetText(levenNumberText, levels ? levels->GetLevelCode() : std::string());
    SetText(levelNameText, LevelDataManager::QuotedName(data));
    // Reads "+0" when there is no level controller.
    SetText(threeStarPriceAmountText, "+" + std::to_string(level ? level->GemBonusFromLevel : 0));

    if (cup) {
        SetActive(PersonalBestTimeGO, false);
    } else if (endless) {
        SetActive(PersonalBestTimeGO, false);
        // Has to follow the general rule for the flip bonus above, which would otherwise show it
        // again.
        SetActive(FlipBonusGO, false);
    }
    // Called after the panels have been switched and the shared labels filled, so the chosen panel
    // is already enabled and has the last word on them.
    if (LevelSuccess* panel = CurrentPanel()) panel->OnGameSuccessStart();

    if (racing) {
        // Rows below the race's last place stay out of sight.
        for (std::size_t i = 0; i < driverNameTexts.size(); ++i) {
            engine::Text* name = driverNameTexts[i].Get();
            engine::Transform* row = name ? name->transform().Parent() : nullptr;
            // The row is the parent of its name text. With two opponents LastPlace is 3, so rows 0
            // to 2 are shown and row 3 is hidden.
            if (row) row->gameObject().SetActive(static_cast<int>(i) < LastPlace());
        }
    }
    for (const auto& go : RacingLevelUiParts) SetActive(go, racing);
    for (const auto& go : NonRacingLevelUiParts) SetActive(go, !racing);
    // Lets Step start listing the opponents that are still driving.
    arePlayersLeft = racing;
    StartCurrencyWindow();
}

// Starts the window over at full length, also when one is still running, and makes the coin and
// gem check due again.
void GameSuccessUI::StartCurrencyWindow() {
    structuredTimingCounter = navigationButtonsAppearsStructuredTiming;
    structuredCounterIsActivated = true;
    currencyChangeShown = false;
    experienceChangeShown = false;
}

void GameSuccessUI::ShowNavigationButtonsAfterSeconds() { StartCurrencyWindow(); }

// Sets the flag on one row and clears it on the others, so an earlier highlight does not linger. A
// row outside the list clears them all.
void GameSuccessUI::SetHighlighted(const std::vector<engine::Ref<engine::Animator>>& animators, int row) {
    for (std::size_t i = 0; i < animators.size(); ++i) {
        if (engine::Animator* a = animators[i].Get()) a->SetBool("isHighlighted", static_cast<int>(i) == row);
    }
}

void GameSuccessUI::OnCarReachesGoal(const std::string& driverName, float finishTime, int finishedInPlace,
                                     bool isPlayer, bool isFinal) {
    const GameManager* game = GameManager::Instance;
    const LevelController* level = LevelController::Instance;
    // Places count from 1. The check for zero and below also drops the surplus calls from
    // ListUnfinishedDrivers, whose place counts down, and keeps the row index from wrapping
    // around.
    if ((game && game->IsCup) || !level || !level->IsRacingLevel() || finishedInPlace <= 0) return;
    const auto row = static_cast<std::size_t>(finishedInPlace - 1);
    if (row < driverNameTexts.size()) SetText(driverNameTexts[row], driverName);
    std::string time;
    if (finishedInPlace == 1) {
        time = FormatTime00(finishTime);
        // Only a final result sets the time that the others are measured against; a live entry in
        // first place merely shows its running time.
        if (isFinal) firstCarFinishTime = finishTime;
    } else {
        // Later places show their gap to the winner: 63.75 after a first time of 61.5 gives
        // "+02.25". The winner's final time must have come in before, or the gap is counted from
        // 0.
        time = "+" + FormatTime00(finishTime - firstCarFinishTime);
    }
    if (row < driverFinishTimeTexts.size()) SetText(driverFinishTimeTexts[row], time);
    if (isPlayer) SetHighlighted(racingPositionAnimators1stTo4th, static_cast<int>(row));
}

int GameSuccessUI::LastPlace() {
    // A race of fewer than four cars leaves the rows below its last place empty,
    // so that a live entry and the same car's final place share one row.
    const LevelController* level = LevelController::Instance;
    const int cars = level ? 1 + static_cast<int>(level->EnemyCars().size()) : 4;
    // The table has four rows: the player and six opponents make 7 cars, which is cut to 4.
    // Without a level controller 4 is assumed.
    return std::clamp(cars, 1, 4);
}

void GameSuccessUI::SetTextForDeadCar(const std::string& driverName, bool isPlayer) {
    // Beyond the last place every dead car lands in the first row.
    const int row = std::max(0, LastPlace() - 1 - numberOfDeadPlayers);
    const auto r = static_cast<std::size_t>(row);
    if (r < driverNameTexts.size()) SetText(driverNameTexts[r], driverName);
    if (r < driverFinishTimeTexts.size()) SetText(driverFinishTimeTexts[r], "-");
    // Raised only after the row is chosen. ListUnfinishedDrivers subtracts this count to stay
    // above the dead cars.
    ++numberOfDeadPlayers;
    if (!isPlayer) return;
    const GameManager* game = GameManager::Instance;
    const LevelController* level = LevelController::Instance;
    // The highlight follows the player's own dead entry.
    if (game && game->IsCup) {
        SetHighlighted(cupPositionAnimators1stTo4th, row);
    } else if (level && level->IsRacingLevel()) {
        SetHighlighted(racingPositionAnimators1stTo4th, row);
    }
}

void GameSuccessUI::ListUnfinishedDrivers() {
    // The opponents neither in the goal nor dead, as GetNamesOfPlayersNotFinished
    // lists them, walked without building that list every frame.
    const LevelController* level = LevelController::Instance;
    if (!level) {
        arePlayersLeft = false;
        return;
    }
    const auto& cars = level->EnemyCars();
    // Starts just above the dead cars and moves up one place per opponent. With four cars and one
    // of them dead, two opponents still driving get places 3 and 2, the later one in the list
    // taking the lower place.
    int place = LastPlace() - numberOfDeadPlayers;
    bool any = false;
    for (auto it = cars.rbegin(); it != cars.rend(); ++it) {
        const CarController* car = it->Get();
        if (!car || !car->IsAlive || car->IsGoalReached) continue;
        any = true;
        // Passed as neither player nor final, so a live entry moves no highlight and does not
        // replace the winner's time.
        OnCarReachesGoal(car->PlayerName, level->GhostTime(), place--, false, false);
    }
    // With no opponent left on the road the rows are final, and later steps skip this walk until
    // the next OnGameSuccess.
    if (!any) arePlayersLeft = false;
}

void GameSuccessUI::OnRecordTimeChecked(float timeOnThisTry, float recordTime, bool isNewRecord, bool wasFirstDrive) {
    // The casts give the three panel types one common base, which the list needs. Cup and endless
    // panels receive no record.
    for (LevelSuccess* panel : {static_cast<LevelSuccess*>(coinsAndTimeLimitLevelSuccess.Get()),
                                static_cast<LevelSuccess*>(trainRacingLevelSuccess.Get()),
                                static_cast<LevelSuccess*>(racingLevelSuccess.Get())}) {
        if (!panel) continue;
        panel->recordTime = recordTime;
        panel->isNewRecord = isNewRecord;
    }
    const bool cup = GameManager::Instance && GameManager::Instance->IsCup;
    // On a first drive there is no earlier time to compare with, so neither the personal best nor
    // the new-record mark is shown.
    SetActive(PersonalBestTimeGO, !wasFirstDrive && !cup);
    SetActive(newRecordSetParent, isNewRecord && !wasFirstDrive);
    SetText(finishTimeText, FormatTime00(timeOnThisTry));
    std::string record;
    if (isNewRecord) {
        record = FormatTime00(timeOnThisTry);
    } else {
        // A negative record is shown as zero instead of being formatted with a minus sign.
        record = recordTime < 0 ? std::string("00.00") : FormatTime00(recordTime);
    }
    SetText(recordTimeInLevelText, record);
}

void GameSuccessUI::SetTextScale(bool isPlayer, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= driverFinishTimeTexts.size()) return;
    engine::Text* text = driverFinishTimeTexts[static_cast<std::size_t>(index)].Get();
    engine::Transform* parent = text ? text->transform().Parent() : nullptr;
    // Scales the parent of the time text, so what else lies under it grows along. Other drivers
    // are set back to 1.0, which undoes an earlier enlargement of the same row.
    if (parent) parent->SetLocalScale(engine::Vector3::one() * (isPlayer ? 1.2f : 1.0f));
}

void GameSuccessUI::OnSkipLevelSuccessPhase() {
    if (LevelSuccess* panel = CurrentPanel()) panel->OnSkipToNextPhase();
}

void GameSuccessUI::UnlockNextColumn() {
    const LevelDataManager* levels = LevelDataManager::Instance;
    const LevelData* level = levels ? levels->GetLevelData() : nullptr;
    if (!level) return;
    const int column = level->ColumnNumber;
    // Only ever raises the count: skipping column 3 with 7 unlocked leaves 7, skipping column 7
    // makes it 8.
    if (OptionsHelper::ColumnsUnlocked() < column + 1) OptionsHelper::SetColumnsUnlocked(column + 1);
    // After the last column there is no next main level, and the current order number stays as it
    // is.
    if (const LevelData* next = levels->GetMainLevelDataByColumnNumber(column + 1))
        OptionsHelper::SetCurrentGlobalOrderNumber(next->GlobalOrderNumber);
}

void GameSuccessUI::SkipLevel() {
    UnlockNextColumn();
    if (GameUI* ui = GameUI::Instance) ui->OnMenuClicked();
}

void GameSuccessUI::Btn_Skip() {
    // The video can outlast this screen, so the callback goes through a Ref. If the screen is gone
    // nothing is unlocked, but the report is still sent.
    engine::Ref<GameSuccessUI> self(this);
    Common::MyAndroid::PlayVideoAd("跳过关卡", [self] {
        MyLog::Info("[跳过关卡] 视频成功!");
        if (GameSuccessUI* screen = self.Get()) screen->SkipLevel();
        Common::MyAndroid::Report("skip_level");
    });
}

void GameSuccessUI::Btn_SkipByGem() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // Too few gems, or no profile, leads to the gem page of the store; nothing is spent and the
    // level is not skipped.
    if (!profile || profile->Gems() < kSkipPrice) {
        if (GameManager* game = GameManager::Instance) {
            game->ToggleStore(true);
            if (IStorePanel* shop = game->Shop()) shop->MoveTo(Common::ShopPos::Gem);
        }
        return;
    }
    // Paid before the skip, which leaves for the menu.
    profile->SetGems(profile->Gems() - kSkipPrice);
    SkipLevel();
}
