/*
 * Runs the main menu: restores the saved choice, prepares the level and cup maps, opens the cup
 * and endless entries, and hands the chosen race to GameManager. SetMenu is the full refresh.
 * Level, cup and endless starts share one path: save what must be remembered, raise the loading
 * screen, then call GameManager. The unlock columns come from outside through their setters, and
 * the two Apply methods leave the entries alone until then. OptionsHelper holds the lasting
 * selection, and the selected members are copies of it.
 */
#include "garage/MainMenuUI.h"

#include "core/GameData.h"
#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/LoadingScreenTipsHandler.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/SceneController.h"
#include "core/SoundController.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/DebugCanvas.h"
#include "garage/GarageUI.h"
#include "garage/MainMenuSidebar.h"
#include "garage/MyConstant.h"
#include "garage/MyMainMenuHandle.h"
#include "level/SceneLightsToggler.h"
#include "services/MyAndroid.h"
#include "ui/BasicDialog.h"
#include "ui/DailyTaskUI.h"
#include "ui/DialogMgr.h"
#include "ui/LevelSelectionHandler.h"
#include "ui/PfRes.h"
#include "ui/SecretKeyAmountChecker.h"
#include "ui/TutorialDialog.h"

MainMenuUI* MainMenuUI::Instance = nullptr;

namespace {

// Leaves an object alone when it already has the wanted state, so refreshes can call this freely.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

// Takes a pointer to a PfRes member, so callers can name a template without touching
// PfRes::Instance, which may be null. The member is read only after both singletons are checked.
// The result is null when either is absent, so callers that use the copy must test it.
engine::GameObject* ShowDialog(engine::AssetRef<engine::Template> Common::PfRes::*field) {
    Common::DialogMgr* dialogs = Common::DialogMgr::instance;
    Common::PfRes* res = Common::PfRes::Instance;
    return dialogs && res ? dialogs->ShowDialog((res->*field).Get()) : nullptr;
}

}  // namespace

void MainMenuUI::Describe(engine::Fields<MainMenuUI>& f) {
    f("selectedGlobalOrderNumber", &MainMenuUI::selectedGlobalOrderNumber);
    f("levelSelectionHandler", &MainMenuUI::levelSelectionHandler);
    f("cupRaceSelectionHandler", &MainMenuUI::cupRaceSelectionHandler);
    f("loadingScreenTipsHandler", &MainMenuUI::loadingScreenTipsHandler);
    f("loadingScreenTipText", &MainMenuUI::loadingScreenTipText);
    f("LoadingGarageScreen", &MainMenuUI::LoadingGarageScreen);
    f("dailyTasksWindow", &MainMenuUI::dailyTasksWindow);
    f("secretKeyAmountChecker", &MainMenuUI::secretKeyAmountChecker);
    f("mainMenuSidebar", &MainMenuUI::mainMenuSidebar);
    f("sceneLightsToggler", &MainMenuUI::sceneLightsToggler);
    f("cupsEnabledParent", &MainMenuUI::cupsEnabledParent);
    f("cupsDisabledParent", &MainMenuUI::cupsDisabledParent);
    f("endlessEnabledParent", &MainMenuUI::endlessEnabledParent);
    f("endlessDisabledParent", &MainMenuUI::endlessDisabledParent);
    f("m_rtBtnCupTab", &MainMenuUI::m_rtBtnCupTab);
    f("m_rtBtnEventTab", &MainMenuUI::m_rtBtnEventTab);
    f("m_rtBtnEndlessTab", &MainMenuUI::m_rtBtnEndlessTab);
    f("m_rtTopMenuGem", &MainMenuUI::m_rtTopMenuGem);
    f("m_rtTopMenuCoin", &MainMenuUI::m_rtTopMenuCoin);
    f("debugButton", &MainMenuUI::debugButton);
    f.Method("OnStartButtonClicked", &MainMenuUI::OnStartButtonClicked);
    f.Method("OnEndlessStartButtonClicked", &MainMenuUI::OnEndlessStartButtonClicked);
    f.Method("OnOpenDailyTasksButtonPressed", &MainMenuUI::OnOpenDailyTasksButtonPressed);
    f.Method("OnDailyTaskButtonPressed", &MainMenuUI::OnDailyTaskButtonPressed);
    f.Method("OnSettingsButtonPressed", &MainMenuUI::OnSettingsButtonPressed);
    f.Method("OnDebugButtonPressed", &MainMenuUI::OnDebugButtonPressed);
    f.Method("ToggleLights", &MainMenuUI::ToggleLights);
    f.Method("ToggleSceneLights", &MainMenuUI::ToggleSceneLights);
}

void MainMenuUI::Awake() {
    // A second menu destroys its own object and returns before touching either Instance, so the
    // first one stays registered.
    if (Instance && Instance != this) {
        engine::World::Current().Destroy(&gameObject());
        return;
    }
    Instance = this;
    // Taken only when free: another IMenus that registered earlier keeps its place.
    if (!IMenus::Instance) IMenus::Instance = this;
}

void MainMenuUI::Start() {
    // Gives the start button a valid choice even if it is pressed before SetMenu has run.
    selectedGlobalOrderNumber = OptionsHelper::CurrentGlobalOrderNumber();
    ToggleSceneLights(false);
    Show(debugButton, Common::DebugCanvas::Allowed);
}

void MainMenuUI::OnEnable() {
    // OpenGarageLoadingScreen only raises this screen; it is lowered here, when the menu is
    // enabled again.
    Show(LoadingGarageScreen, false);
    if (SecretKeyAmountChecker* keys = secretKeyAmountChecker.Get()) keys->CloseAllAvailableKeysCollectedUiWindow();
}

// Each pointer is cleared only if it is this object, so destroying the duplicate from Awake does
// not unregister the first menu.
void MainMenuUI::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (IMenus::Instance == this) IMenus::Instance = nullptr;
}

void MainMenuUI::Click() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

void MainMenuUI::SetMainMenuActive(bool active) { gameObject().SetActive(active); }

// Prefers the garage's parent, so switching the result on or off takes in whatever else lies under
// that parent. A garage at the root stands for itself.
engine::GameObject* MainMenuUI::GarageScreen() {
    GarageUI* garage = GarageUI::Instance;
    if (!garage) return nullptr;
    engine::Transform* parent = garage->transform().Parent();
    return parent ? &parent->gameObject() : &garage->gameObject();
}

bool MainMenuUI::IsGarageLoadingCar() const { return GarageUI::Instance && GarageUI::Instance->IsMakingCar(); }

// The spotlights come in a fixed order, as each later one waits for the flag of the one before.
// With no flag set and a column at or past all three limits, the first call shows the cup, the
// second the event, the third endless, and a fourth returns without a dialog.
void MainMenuUI::ShowUnlockTutorial() {
    LevelDataManager* levels = LevelDataManager::Instance;
    if (!levels) return;
    const int column = levels->GetLargestUnlockedColumnNumber();
    // Left unset because each branch below either assigns it or returns.
    Common::TutorialType kind;
    // At most one a time; each flag is set before its spotlight shows, so each shows once.
    if (column >= Common::MyConstant::kLevelUnlockCup && !OptionsHelper::HasUnlockCupTutorialShowed()) {
        OptionsHelper::SetHasUnlockCupTutorialShowed(true);
        kind = Common::TutorialType::Unlock_Cup;
    } else if (OptionsHelper::HasUnlockCupTutorialShowed() && column >= Common::MyConstant::kLevelUnlockEvent &&
               !OptionsHelper::HasUnlockEventTutorialShowed()) {
        OptionsHelper::SetHasUnlockEventTutorialShowed(true);
        kind = Common::TutorialType::Unlock_Event;
    } else if (OptionsHelper::HasUnlockEventTutorialShowed() && column >= Common::MyConstant::kLevelUnlockEndless &&
               !OptionsHelper::HasUnlockEndlessTutorialShowed()) {
        OptionsHelper::SetHasUnlockEndlessTutorialShowed(true);
        kind = Common::TutorialType::Unlock_Endless;
    } else {
        return;
    }
    engine::GameObject* copy = ShowDialog(&Common::PfRes::pf_TutorialDialog);
    if (auto* tutorial = copy ? copy->GetComponent<Common::TutorialDialog>() : nullptr)
        tutorial->ShowTutorial(kind, nullptr, {});
}

void MainMenuUI::SetMenu() {
    ShowUnlockTutorial();
    Show(dailyTasksWindow, false);
    // The saved choice is the game manager's: "next" after a won level stores the level it picked.
    selectedGlobalOrderNumber = OptionsHelper::CurrentGlobalOrderNumber();
    selectedCupOrderNumber = OptionsHelper::CurrentCupOrderNumber();
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (LevelSelectionHandler* map = levelSelectionHandler.Get()) {
        // The buttons are built only once; later calls just move the highlight and the scroll
        // position.
        if (!map->LevelsHaveBeenInitialized()) map->BuildLevelButtons();
        map->HighLightSelectedLevelButton(selectedGlobalOrderNumber,
                                          levels ? levels->GetLevelData(selectedGlobalOrderNumber) : nullptr);
        map->SetScrollPositionToLevel(selectedGlobalOrderNumber, false, 0);
    }
    if (LevelSelectionHandler* cups = cupRaceSelectionHandler.Get()) {
        if (!cups->LevelsHaveBeenInitialized()) cups->BuildLevelButtons();
        cups->HighLightSelectedCupButton(selectedCupOrderNumber);
        cups->SetScrollPositionToCup(selectedCupOrderNumber);
    }
    if (Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance) {
        // A menu last left in the store comes back at level selection; other sections are kept.
        if (hub->CurrentMainMenuSection == MainMenuSection::STORE)
            hub->SwitchToSection(MainMenuSection::LEVEL_SELECTION);
        hub->SwitchToSection(hub->CurrentMainMenuSection);
    }
    ToggleSceneLights(false);
    if (SceneController::Instance) SceneController::Instance->UnloadCurrentLevel();
    // Levels completed since the last refresh may have opened an entry, so both are worked out
    // again. Each does nothing until its unlock column has been set.
    ApplyCupsEntry();
    ApplyEndlessEntry();
    if (SecretKeyAmountChecker* keys = secretKeyAmountChecker.Get()) keys->ChekcIfAllKeysAreCollected();
    if (DailyTaskUI::Instance) DailyTaskUI::Instance->SaveProgress();
}

void MainMenuUI::ApplyCupsEntry() {
    const LevelDataManager* levels = LevelDataManager::Instance;
    // The flag tells a column not yet known from a real order number. Until the setter runs, both
    // parents keep the state they have.
    if (!globalOrderOfUnlockCupsLevelColumnHasBeenSet || !levels) return;
    const bool open = levels->IsLevelOpen(globalOrderOfUnlockCupsLevelColumn);
    Show(cupsEnabledParent, open);
    Show(cupsDisabledParent, !open);
    // The marker shows from the unlock until a cup race is first started: open and not chosen
    // gives true, and once OnCupRaceButtonClicked has saved the choice, the next refresh gives
    // false. Without a LocalDataManager nothing counts as chosen, so an open entry keeps its
    // marker.
    const bool chosen = LocalDataManager::Instance && LocalDataManager::Instance->CupsMenuHasBeenChosenBefore();
    if (MainMenuSidebar* sidebar = mainMenuSidebar.Get()) sidebar->SetNewCupsAvailableMarker(open && !chosen);
}

// Same rule as for the cups. The choice is saved by the endless start button, so merely opening
// the section does not clear the marker.
void MainMenuUI::ApplyEndlessEntry() {
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (!globalOrderOfUnlockEndlessModeColumnHasBeenSet || !levels) return;
    const bool open = levels->IsLevelOpen(globalOrderOfUnlockEndlessModeColumn);
    Show(endlessEnabledParent, open);
    Show(endlessDisabledParent, !open);
    const bool chosen = LocalDataManager::Instance && LocalDataManager::Instance->EndlessMainMenuHasBeenChosenBefore();
    if (MainMenuSidebar* sidebar = mainMenuSidebar.Get()) sidebar->SetEndlessAvailableMarker(open && !chosen);
}

// Applies the entry at once, so it may be called before or after SetMenu.
void MainMenuUI::SetGlobalOrderOfUnlockCupsLevelColumn(int globalOrderNumber) {
    globalOrderOfUnlockCupsLevelColumn = globalOrderNumber;
    globalOrderOfUnlockCupsLevelColumnHasBeenSet = true;
    ApplyCupsEntry();
}

void MainMenuUI::SetGlobalOrderOfUnlockEndlessModeColumn(int globalOrderNumber) {
    globalOrderOfUnlockEndlessModeColumn = globalOrderNumber;
    globalOrderOfUnlockEndlessModeColumnHasBeenSet = true;
    ApplyEndlessEntry();
}

void MainMenuUI::OnLevelButtonClicked(int globalOrderNumber, bool goToGarageImmidiately) {
    Click();
    // Must be read before the new number is saved, or each tap would look like a second one. With
    // 4 saved, a tap on 7 selects it and returns; the next tap on 7 finds 7 saved and starts it. A
    // level saved on an earlier visit counts as already tapped, so one tap starts it.
    // goToGarageImmidiately skips the wait.
    const int previous = OptionsHelper::CurrentGlobalOrderNumber();
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (levels) OptionsHelper::SetCurrentScene(levels->GetSceneIndex(globalOrderNumber));
    selectedGlobalOrderNumber = globalOrderNumber;
    OptionsHelper::SetCurrentGlobalOrderNumber(globalOrderNumber);
    if (LevelSelectionHandler* map = levelSelectionHandler.Get())
        map->HighLightSelectedLevelButton(globalOrderNumber,
                                          levels ? levels->GetLevelData(globalOrderNumber) : nullptr);
    // The second tap on the same level starts it; a first tap on another only selects.
    if (globalOrderNumber != previous && !goToGarageImmidiately) return;
    // Raised before GameManager is called, so the screen is already set to show when the start
    // begins.
    OpenGarageLoadingScreen();
    if (GameManager::Instance) GameManager::Instance->OnLevelButtonClicked(globalOrderNumber);
}

void MainMenuUI::OnCupRaceButtonClicked(CupDataHandlerSO* cupDataHandler, int cupIndex) {
    const CupDataSO* cup = cupDataHandler ? cupDataHandler->GetCupData(cupIndex) : nullptr;
    // A cup without levels has no first level to take a scene from, so the press is dropped before
    // the click and before anything is saved.
    if (!cup || cup->levelIDsInCup.empty()) return;
    Click();
    const LevelDataManager* levels = LevelDataManager::Instance;
    // The cup's first level supplies the scene and goes to GameManager along with the cup index.
    // Without level data the number is 0 and the saved scene is left alone.
    const int gon = levels ? levels->GetGlobalOrderNumber(cup->levelIDsInCup.front()) : 0;
    if (levels) OptionsHelper::SetCurrentScene(levels->GetSceneIndex(gon));
    // selectedCupOrderNumber is not changed here; the next SetMenu reads it back from the options.
    OptionsHelper::SetCurrentCupOrderNumber(cupIndex);
    if (LocalDataManager::Instance) LocalDataManager::Instance->SetCupsMenuHasBeenChosenBefore(true);
    OpenGarageLoadingScreen();
    if (GameManager::Instance) GameManager::Instance->OnCupRaceButtonClicked(cupIndex, gon);
}

// Saves nothing, because the selected number was either read from the options or saved there by
// OnLevelButtonClicked.
void MainMenuUI::OnStartButtonClicked() {
    Click();
    OpenGarageLoadingScreen();
    if (GameManager::Instance) GameManager::Instance->OnLevelButtonClicked(selectedGlobalOrderNumber);
}

void MainMenuUI::OnEndlessStartButtonClicked() {
    Click();
    OpenGarageLoadingScreen();
    if (LocalDataManager::Instance) LocalDataManager::Instance->SetEndlessMainMenuHasBeenChosenBefore(true);
    if (GameManager::Instance) GameManager::Instance->OnEndlessMainMenuStartButtonPressed();
}

void MainMenuUI::OnOpenDailyTasksButtonPressed() {
    Click();
    Show(dailyTasksWindow, true);
    if (DailyTaskUI::Instance) DailyTaskUI::Instance->Refresh();
    Common::MyAndroid::ShowSingleDialogAd();
    Common::MyAndroid::Report("daily_task");
}

void MainMenuUI::OnDailyTaskButtonPressed() { Click(); }

void MainMenuUI::OnSettingsButtonPressed() {
    Click();
    ShowDialog(&Common::PfRes::pf_Setting);
}

void MainMenuUI::OnDebugButtonPressed() {
    // Start already hides the button when debugging is not allowed; this also stops a call that
    // reaches the handler some other way.
    if (!Common::DebugCanvas::Allowed) return;
    Click();
    ShowDialog(&Common::PfRes::pf_DebugCanvas);
}

void MainMenuUI::OpenGarageLoadingScreen() {
    Show(LoadingGarageScreen, true);
    if (LoadingScreenTipsHandler* tips = loadingScreenTipsHandler.Get()) {
        // The tip has to be picked before tipText is copied, or the label would show the previous
        // one.
        tips->ShowRandomTip();
        if (loadingScreenTipText) loadingScreenTipText->text = tips->tipText;
    }
}

// Without the dialog there is nothing to fill, so the call ends silently. A reason with no line
// break is used whole, since find then gives npos.
void MainMenuUI::ShowLevelLoadFailed(const std::string& sceneName, const std::string& reason) {
    Common::DialogMgr* dialogs = Common::DialogMgr::instance;
    Common::PfRes* res = Common::PfRes::Instance;
    engine::GameObject* copy = dialogs && res ? dialogs->ShowDialog(res->pf_BasicDialog.Get()) : nullptr;
    auto* dialog = copy ? copy->GetComponent<Common::BasicDialog>() : nullptr;
    if (!dialog) return;
    // The loader's first line names the file and what is wrong in it; the log has them all.
    std::string line = reason.substr(0, reason.find('\n'));
    // The limit is in bytes: 157 plus three dots make 160. The cut steps back while it stands on a
    // UTF-8 continuation byte, one of the form 10xxxxxx. If a three-byte character starts at byte
    // 156, the cut moves from 157 to 156 and the character is dropped whole, not split.
    if (line.size() > 160) {
        std::size_t cut = 157;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // whole characters
        line = line.substr(0, cut) + "...";
    }
    dialog->SetupWindowUI("关卡无法加载", "关卡 " + sceneName + " 无法加载:\n" + line, "返回", "确定");
}

void MainMenuUI::ToggleSceneLights(bool enabled) {
    // Recorded even when no toggler is set, so the flag holds the last state asked for.
    sceneLightsOn = enabled;
    if (SceneLightsToggler* toggler = sceneLightsToggler.Get()) toggler->ToggleSceneLights(enabled);
}

// Passes false and 0 for an immediate jump, where the method below passes true and a duration.
void MainMenuUI::SetMainLevelScrollPositionToSelectedLevel() {
    if (LevelSelectionHandler* map = levelSelectionHandler.Get())
        map->SetScrollPositionToLevel(selectedGlobalOrderNumber, false, 0);
}

void MainMenuUI::SetMainLevelsScrollPositionToLevelOverTime(int globalOrderNumber, float seconds) {
    if (LevelSelectionHandler* map = levelSelectionHandler.Get())
        map->SetScrollPositionToLevel(globalOrderNumber, true, seconds);
}

void MainMenuUI::ShowLevelPathAnimationAtMainLevel(int globalOrderNumber, bool isGoalLevel) {
    if (LevelSelectionHandler* map = levelSelectionHandler.Get())
        map->ShowLevelPathAnimation(globalOrderNumber, isGoalLevel);
}

void MainMenuUI::PressSideBarButton(MainMenuSection section) {
    if (MainMenuSidebar* sidebar = mainMenuSidebar.Get()) sidebar->PressButton(section);
}

bool MainMenuUI::CheckShouldShowRateMeDialog() {
    LocalDataManager* store = LocalDataManager::Instance;
    const LevelDataManager* levels = LevelDataManager::Instance;
    // RateMeDone ends the asking for good. The game time must be past kRateMeAfterSeconds;
    // reaching it exactly is not enough.
    if (!store || !levels || store->RateMeDone() || engine::Time::GameTime() <= kRateMeAfterSeconds) return false;
    const int completed = levels->NumberOfLevelsCompleted();
    if (completed < store->RateMeLevelToAskAgain()) return false;
    const int asked = store->RateMeAskedOnAndroid();
    // Each asking widens the gap to the next by ten levels. Asked first at 12 completed, the next
    // threshold is 0 + 12 + 10 = 22; asked there, it is 10 + 22 + 10 = 42, then 20 + 42 + 10 = 72.
    // The old count is used here and raised only afterwards.
    store->SetRateMeLevelToAskAgain(asked * 10 + completed + 10);
    store->SetRateMeAskedOnAndroid(asked + 1);
    ShowRateMeDialog();
    return true;
}

void MainMenuUI::ShowRateMeDialog() {
    if (GameData::Instance) GameData::Instance->ShowRateMeDialog();
}

// Shares the conditions of the rate-me check but stores nothing. The threshold and the count stay
// as they are, so it returns true again on the next call while the conditions hold.
bool MainMenuUI::CheckShouldShowLoginReminderDialog() {
    const LocalDataManager* store = LocalDataManager::Instance;
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (!store || !levels || store->RateMeDone() || engine::Time::GameTime() <= kRateMeAfterSeconds) return false;
    if (levels->NumberOfLevelsCompleted() < store->RateMeLevelToAskAgain()) return false;
    ShowLoginReminderDialog();
    return true;
}

void MainMenuUI::ShowLoginReminderDialog() { ShowRateMeDialog(); }

MainMenuSidebar* MainMenuUI::GetMainMenuSidebar() const { return mainMenuSidebar.Get(); }
// These accessors give null when the reference is not set in the scene, so callers must check
// before using the transform.
engine::RectTransform* MainMenuUI::TopMenuGemTransform() const { return m_rtTopMenuGem.Get(); }
engine::RectTransform* MainMenuUI::TopMenuGoinTransform() const { return m_rtTopMenuCoin.Get(); }
engine::RectTransform* MainMenuUI::BtnCupTabRectTransform() { return m_rtBtnCupTab.Get(); }
engine::RectTransform* MainMenuUI::BtnEventTabRectTransform() { return m_rtBtnEventTab.Get(); }
engine::RectTransform* MainMenuUI::BtnEndlessTabRectTransform() { return m_rtBtnEndlessTab.Get(); }
