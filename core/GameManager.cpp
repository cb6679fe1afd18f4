/*
 * Keeps the game's mode, level selection and open screen, and turns menu choices into level loads.
 * Picking a level, a cup, the endless road or an event records the mode and selection and normally
 * opens the garage at the end of the frame; a later LoadLevel reads those fields and asks
 * SceneController for the scene. The menus and the level runtime are reached through interfaces
 * that may be null, so calls to them are guarded. Beside this flow it meters the frame rate and
 * preloads car templates one at a time, holding back while a level is prepared or the garage is
 * loading a car.
 */
#include "core/GameManager.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "core/BackStack.h"
#include "core/Car.h"
#include "core/EventData.h"
#include "core/GameData.h"
#include "core/GarageCarTypes.h"
#include "core/ILevelRun.h"
#include "core/IMenus.h"
#include "core/IOnlineServices.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MusicController.h"
#include "core/MyTimeUtils.h"
#include "core/OptionsHelper.h"
#include "core/SceneController.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Waits.h"
#include "engine/scene/World.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiScreen.h"

GameManager* GameManager::Instance = nullptr;

void GameManager::Describe(engine::Fields<GameManager>& f) {
    f("SHOW_FPS_ON_SCREEN", &GameManager::SHOW_FPS_ON_SCREEN);
    f("COUNT_TRIANGLES_FROM_LEVELS", &GameManager::COUNT_TRIANGLES_FROM_LEVELS);
    f("cupDataHandler", &GameManager::cupDataHandler);
    f("CoinRewardRitualTriggeredOnlyManually", &GameManager::CoinRewardRitualTriggeredOnlyManually);
    f("ExperienceRewardRitualTriggeredOnlyManually", &GameManager::ExperienceRewardRitualTriggeredOnlyManually);
    f("Garage", &GameManager::Garage);
    f("Store", &GameManager::Store);
    f("gameLights", &GameManager::gameLights);
    f("shouldShowStartShow", &GameManager::shouldShowStartShow);
    // What buttons and other wired controls may call.
    f.Method("OpenMenu", &GameManager::OpenMenu);
    // LoadLevel is overloaded, so the cast picks the version without arguments, which plays the
    // current selection.
    f.Method("LoadLevel", static_cast<void (GameManager::*)()>(&GameManager::LoadLevel));
    f.Method("RestartLevel", &GameManager::RestartLevel);
    f.Method("SetNextLevel", &GameManager::SetNextLevel);
    f.Method("OnNextCupRaceStartPressed", &GameManager::OnNextCupRaceStartPressed);
    f.Method("OnCupRestartPressed", &GameManager::OnCupRestartPressed);
    f.Method("SetCupEnded", &GameManager::SetCupEnded);
    f.Method("OnEndlessMainMenuStartButtonPressed", &GameManager::OnEndlessMainMenuStartButtonPressed);
    f.Method("OnLevelButtonClicked", &GameManager::OnLevelButtonClicked);
    f.Method("ToggleGarage", &GameManager::ToggleGarage);
    f.Method("ToggleGarageAfterOneFrame", &GameManager::ToggleGarageAfterOneFrame);
    f.Method("ToggleStore", &GameManager::ToggleStore);
    f.Method("CloseMenuAndGarage", &GameManager::CloseMenuAndGarage);
    f.Method("OpenLoadingScreen", &GameManager::OpenLoadingScreen);
    f.Method("TriggerOnMainMenuOpenedEvent", &GameManager::TriggerOnMainMenuOpenedEvent);
    f.Method("SetTimeScale", &GameManager::SetTimeScale);
}

namespace {

// The menus and the level runtime sit above the game manager: it reaches them
// through the interfaces they fill, asked anew at every step.
IMenus* Menus() { return IMenus::Instance; }
ILevelRun* LevelRun() { return ILevelRun::Instance; }

}  // namespace

GameManager::GameManager() = default;
// Defined here because ImmediateGui is only forward-declared in the header, and the unique_ptr
// needs the complete type to delete it.
GameManager::~GameManager() = default;

// The first manager to wake becomes Instance and outlives scene loads. A later one, arriving with
// another scene, destroys its own object and leaves the settings alone.
void GameManager::Awake() {
    engine::Log::Debug("===> [GameManager] Awake");
    if (Instance && Instance != this) {
        engine::World::Current().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::World::Current().DontDestroyOnLoad(gameObject());
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetVSyncCount(0);
}

void GameManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving manager.
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    engine::Log::Debug("===> [GameManager] Start");
    // A duplicate that Awake has marked for destruction must not start a second preload.
    if (Instance != this) return;
    const bool firstStart = LocalDataManager::Instance && LocalDataManager::Instance->IsFirstStart();
    // A missing level catalogue counts as unplayed, while missing local data counts as not a first
    // start, so without local data the preload begins at once.
    const bool firstLevelUnplayed =
        !LevelDataManager::Instance || LevelDataManager::Instance->GetStarsFromLevel(0) <= 0;
    // A new player goes straight into the first level; the preload waits for the first menu.
    if (firstStart && firstLevelUnplayed) return;
    StartPreload();
}

void GameManager::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    // Each frame moves the smoothed frame time a tenth of the way to the real one: from 0.020 s, a
    // frame of 0.030 s gives 0.021 s. Unscaled time keeps the meter independent of SetTimeScale.
    deltaTime += (dt - deltaTime) * 0.1f;
    // A frame of no real time (or a meter still at zero) says nothing of the rate.
    if (deltaTime > 0) {
        currentFPS = 1.0f / deltaTime;
        cumulativeFpsCount += 1;
        // Running mean without a stored sum: with an average of 60 and a fourth reading of 40, it
        // becomes 60 + (40 - 60) / 4 = 55.
        averageFps += (currentFPS - averageFps) / static_cast<float>(cumulativeFpsCount);
    }
    DrawFrameRate();
}

void GameManager::DrawFrameRate() {
    // Once the overlay exists, it still gets Begin and End every frame while the flag is off, just
    // without a label.
    if (!SHOW_FPS_ON_SCREEN && !fpsOverlay_) return;
    if (!fpsOverlay_) fpsOverlay_ = std::make_unique<engine::ImmediateGui>(gameObject());
    fpsOverlay_->Begin();
    if (SHOW_FPS_ON_SCREEN) {
        const int w = engine::UiScreen::Width(), h = engine::UiScreen::Height();
        char text[96];
        std::snprintf(text, sizeof text, "%.1f ms (%.0f fps, %.0f avg fps)", deltaTime * 1000.0f, currentFPS,
                      averageFps);
        // The text starts an eighth of the way across, and its height is a 25th of the screen in
        // whole pixels: 1920 by 1080 gives x 240 and size 43.
        fpsOverlay_->Label({static_cast<float>(w) * 0.125f, 0.0f, static_cast<float>(w), static_cast<float>(h / 25)},
                           text, h / 25, engine::Color(0.0f, 0.0f, 0.5f, 1.0f), engine::TextAnchor::UpperLeft);
    }
    fpsOverlay_->End();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    engine::Log::Info("游戏进入后台....");
    const double now = Common::MyTimeUtils::Now();
    // Times are in milliseconds, so uploads are at least a minute apart. The stamp moves only when
    // this branch is taken; frequent short pauses therefore do not keep postponing the next
    // upload.
    if (now - lastEnterBgTime > 60000) {
        engine::Log::Info("上传游戏数据.....");
        lastEnterBgTime = now;
        if (IOnlineServices::Instance) IOnlineServices::Instance->Upload(false);
    }
}

// The garage is tested first, so it wins should both flags be set.
UiState GameManager::GetCurrentUiState() const {
    if (IsGarageOpen) return UiState::Garage;
    if (IsMainMenuOpen) return UiState::LevelSelection;
    return UiState::InGame;
}

// The panel is looked up on first use and kept as a component reference, then cast back to the
// interface on each call. Returns null when Store is unset or carries no panel.
IStorePanel* GameManager::Shop() {
    if (!m_Shop && Store) m_Shop = dynamic_cast<engine::Component*>(Store->GetComponent<IStorePanel>());
    return dynamic_cast<IStorePanel*>(m_Shop.Get());
}

void GameManager::OpenMenu() {
    SetNoLongerFirstStart();
    if (MusicController::Instance) MusicController::Instance->SetFullVolume();
    if (Menus()) Menus()->SetMainMenuActive(true);
    if (LevelRun()) LevelRun()->SetMenuEnvironmentActive(true);
    if (Menus()) Menus()->SetMenu();
    if (LevelRun()) LevelRun()->SetCameraControllerActive(!Enabled());
    if (LevelRun()) LevelRun()->ResetData();
    // Set before the events, so listeners that ask for the UI state already see the menu as open.
    IsMainMenuOpen = true;
    OnMainMenuOpened.Invoke();
    OnCheckForUncountedExperience.Invoke();
    // Starts the preload that Start held back for a new player.
    if (!isPreloadRoutineStarted) StartPreload();
}

void GameManager::SetNoLongerFirstStart() {
    if (LocalDataManager::Instance) LocalDataManager::Instance->SetIsFirstStart(false);
}

void GameManager::DirectorCameraShakeEvent(float intensity, float duration) {
    OnCarUpgradeCameraShake_Intensity_Then_Duration.Invoke(intensity, duration);
}

void GameManager::ToggleGarageAfterOneFrame(bool enabled) { StartRoutine(ToggleGarageAfterOneFrameRoutine(enabled)); }

// The flags are compared when ToggleGarage finally runs, not when the toggle was requested, so a
// change made in between can turn it into a no-op.
engine::Routine GameManager::ToggleGarageAfterOneFrameRoutine(bool enabled) {
    co_await engine::WaitForEndOfFrame{};
    ToggleGarage(enabled);
}

void GameManager::ToggleGarage(bool enabled) {
    // A repeated request stops here, so the garage screen is not put on the back stack twice.
    if (enabled == IsGarageOpen) return;
    IsGarageOpen = enabled;
    // Closing the garage here means returning to the main menu. CloseMenuAndGarage is the way to
    // leave both.
    IsMainMenuOpen = !enabled;
    if (Menus()) Menus()->SetMainMenuActive(IsMainMenuOpen);
    if (LevelRun()) LevelRun()->SetMenuEnvironmentActive(true);
    if (IsMainMenuOpen && Menus()) Menus()->SetMenu();
    if (LevelRun()) LevelRun()->SetCameraControllerActive(false);
    if (Garage) Garage->SetActive(enabled);
    if (enabled) {
        engine::GameObject* garageScreen = Menus() ? Menus()->GarageScreen() : nullptr;
        if (BackStack::Instance && garageScreen) BackStack::Instance->AddToBackStack(garageScreen);
        if (Menus()) Menus()->CheckShouldShowRateMeDialog();
    }
    OnCheckForUncountedExperience.Invoke();
}

// Clears both flags, which makes IsGameOn true. ToggleGarage(false) could not serve here, since it
// would open the main menu.
void GameManager::CloseMenuAndGarage() {
    IsGarageOpen = false;
    IsMainMenuOpen = false;
    if (engine::GameObject* garageScreen = Menus() ? Menus()->GarageScreen() : nullptr) garageScreen->SetActive(false);
    if (Menus()) Menus()->SetMainMenuActive(false);
    if (LevelRun()) LevelRun()->SetMenuEnvironmentActive(false);
    ForceClearGarbage();
}

void GameManager::ToggleStore(bool enabled) {
    if (Store) Store->SetActive(enabled);
    // The store draws its own background except over the main menu.
    if (IStorePanel* shop = Shop()) shop->SetBgVisible(!IsMainMenuOpen);
}

void GameManager::TriggerOnMainMenuOpenedEvent() { OnMainMenuOpened.Invoke(); }

void GameManager::SetMainMenuOpen(bool flag) {
    // Writes to the shared Instance, whichever object the call was made on.
    if (Instance) Instance->IsMainMenuOpen = flag;
}

void GameManager::OnCupRaceButtonClicked(int cupIndex, int firstLevelGlobalOrderNumber) {
    CupDataHandlerSO* cups = cupDataHandler.Get();
    // A cup that is not open leaves the previous mode and selection untouched.
    if (!cups || !cups->IsCupOpen(cupIndex)) return;
    engine::Log::Info("cupIndex:" + std::to_string(cupIndex));
    SelectedCupIndex = cupIndex;
    CurrentCupLevelIndex = 0;
    IsCup = true;
    IsEndless = false;
    if (LevelDataManager::Instance)
        SelectedScene = LevelDataManager::Instance->GetSceneIndex(firstLevelGlobalOrderNumber);
    SelectedGlobalOrderNumber = firstLevelGlobalOrderNumber;
    // Old results are cleared before the garage opens; the race itself starts later, through
    // LoadLevel.
    cups->currentCupResults.ResetCupResultsForNewRace(cups->GetCupData(cupIndex));
    ToggleGarageAfterOneFrame(true);
}

void GameManager::OnNextCupRaceStartPressed() {
    // The index advances before the check. In a cup of four levels, finishing index 3 gives 4,
    // which is past the end, so the menu opens.
    CurrentCupLevelIndex += 1;
    CupDataHandlerSO* cups = cupDataHandler.Get();
    if (!cups || CurrentCupLevelIndex >= cups->GetCupLevelAmount(SelectedCupIndex)) {
        OpenMenu();
        return;
    }
    const CupDataSO* cup = cups->GetCupData(SelectedCupIndex);
    const int levelId = cup->levelIDsInCup[static_cast<std::size_t>(CurrentCupLevelIndex)];
    if (LevelDataManager::Instance) {
        // Cups list level ids, while the rest of the selection works with global order numbers,
        // hence the conversion before the scene lookup.
        SelectedGlobalOrderNumber = LevelDataManager::Instance->GetGlobalOrderNumber(levelId);
        SelectedScene = LevelDataManager::Instance->GetSceneIndex(SelectedGlobalOrderNumber);
    }
    LoadLevel();
}

// Unlike the overload taking a number, this one also switches the camera controller on before
// loading.
void GameManager::LoadLevel() {
    if (LevelRun()) LevelRun()->SetCameraControllerActive(true);
    LoadLevel(SelectedGlobalOrderNumber);
}

// The menu is put away first, then endless mode is tested, so in that mode the number is ignored
// and the selection fields stay as they were. Otherwise the global number is resolved to a
// catalogue index, then to the real index, whose decimal text is the scene's name.
void GameManager::LoadLevel(int globalLevelNumber) {
    if (LevelRun()) LevelRun()->ClearSkyboxSet();
    if (Menus()) Menus()->SetMainMenuActive(false);
    if (LevelRun()) LevelRun()->SetMenuEnvironmentActive(false);
    IsMainMenuOpen = false;
    if (!SceneController::Instance) {
        engine::Log::Error("No scene controller: the level cannot be loaded");
        return;
    }
    if (IsEndless) {
        SceneController::Instance->LoadEndlessLevel();
        return;
    }
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (!levels) {
        engine::Log::Error("No level catalogue: the level cannot be loaded");
        return;
    }
    SelectedScene = levels->GetSceneIndex(globalLevelNumber);
    SelectedOrderNumber = levels->GetOrderNumber(globalLevelNumber);
    SelectedGlobalOrderNumber = globalLevelNumber;
    SceneController::Instance->LoadScene(std::to_string(levels->GetRealIndex(levels->GetIndex(globalLevelNumber))));
}

void GameManager::OnCupRestartPressed() {
    CupDataHandlerSO* cups = cupDataHandler.Get();
    const CupDataSO* cup = cups ? cups->GetCupData(SelectedCupIndex) : nullptr;
    // Everything needed is checked before any field changes; an empty cup has no front level to
    // read.
    if (!cup || cup->levelIDsInCup.empty() || !LevelDataManager::Instance) return;
    // The flag is set again because SetCupEnded may have cleared it after the last race.
    IsCup = true;
    CurrentCupLevelIndex = 0;
    SelectedGlobalOrderNumber = LevelDataManager::Instance->GetGlobalOrderNumber(cup->levelIDsInCup.front());
    SelectedScene = LevelDataManager::Instance->GetSceneIndex(SelectedGlobalOrderNumber);
    cups->currentCupResults.ResetCupResultsForNewRace(cup);
    LoadLevel();
}

void GameManager::OnEndlessMainMenuStartButtonPressed() {
    IsEvent = false;
    IsCup = false;
    // No scene is selected here, since LoadLevel goes by this flag alone when it loads the endless
    // road.
    IsEndless = true;
    ToggleGarageAfterOneFrame(true);
}

void GameManager::OnLevelButtonClicked(int globalOrderNumber) {
    IsCup = false;
    IsEndless = false;
    if (LevelDataManager::Instance) SelectedScene = LevelDataManager::Instance->GetSceneIndex(globalOrderNumber);
    SelectedGlobalOrderNumber = globalOrderNumber;
    ToggleGarageAfterOneFrame(true);
}

// The match id is handed over before either path, so it is in place when the race loads. With
// openGarage false the level loads immediately; otherwise it waits for the player to start from
// the garage.
void GameManager::StartEventRace(int globalOrderNumber, bool openGarage) {
    IsEndless = false;
    IsEvent = true;
    IsCup = false;
    if (IOnlineServices::Instance) {
        IOnlineServices::Instance->SetPlayingMatchId(EventData::GetEventMatchId(globalOrderNumber));
    }
    if (LevelDataManager::Instance) SelectedScene = LevelDataManager::Instance->GetSceneIndex(globalOrderNumber);
    SelectedGlobalOrderNumber = globalOrderNumber;
    if (!openGarage) {
        LoadLevel();
        return;
    }
    if (Menus()) Menus()->OpenGarageLoadingScreen();
    ToggleGarageAfterOneFrame(true);
}

void GameManager::SetNextLevel() {
    const LevelDataManager* levels = LevelDataManager::Instance;
    // After the last main level the selection stays where it is, and the menu opens either way.
    if (levels && levels->DoesLevelHaveNextMainLevel(SelectedGlobalOrderNumber)) {
        SelectedGlobalOrderNumber = levels->GetNextMainLevel(SelectedGlobalOrderNumber);
        OptionsHelper::SetCurrentGlobalOrderNumber(SelectedGlobalOrderNumber);
    }
    OpenMenu();
}

void GameManager::SetTimeScale(float timeScale01) {
    // Applied before the event, so listeners read the new scale.
    engine::Time::SetTimeScale(timeScale01);
    OnTimeScaleChanged.Invoke();
}

// Resets state for a coming load and shows no screen itself. Clearing the back stack drops the
// garage screen that ToggleGarage put there.
void GameManager::OpenLoadingScreen() {
    IsGarageOpen = false;
    if (BackStack::Instance) BackStack::Instance->Clear();
}

int GameManager::FeatureCarDayIndexAt(std::int64_t localSecondsSinceEpoch) {
    // Day 0 begins 2022-11-14 12:00 on the local clock; both instants are
    // taken as local wall-clock seconds, so no time zone enters.
    constexpr std::int64_t dayZero = 1668427200;  // 2022-11-14 12:00:00 as wall-clock seconds
    const std::int64_t seconds = localSecondsSinceEpoch - dayZero;
    // Whole days only: 90000 seconds after day zero is 90000 / 86400 = 1, and 86399 is still 0.
    return static_cast<int>(seconds / 86400);
}

int GameManager::GetFeatureCarDayIndex() const {
    return FeatureCarDayIndexAt(static_cast<std::int64_t>(Common::MyTimeUtils::Now() / 1000.0));
}

// A skip is offered only in ordinary play, outside bonus levels, when a next main level exists and
// is still locked. If it is already open there is nothing to gain by skipping.
bool GameManager::ThisLevelCanSkip() const {
    const LevelDataManager* levels = LevelDataManager::Instance;
    const LevelData* level = levels ? levels->GetLevelData() : nullptr;
    if (!level || level->IsBonusLevel || IsEndless || IsCup || IsEvent) return false;
    if (!levels->DoesLevelHaveNextMainLevel(level->GlobalOrderNumber)) return false;
    const int next = levels->GetNextMainLevel(level->GlobalOrderNumber);
    if (next < 0) return false;
    return !levels->IsLevelOpen(next);
}

void GameManager::CheckForUncountedExperience() {
    if (OnCheckForUncountedExperience.HasListeners()) OnCheckForUncountedExperience.Invoke();
}

void GameManager::CheckForUncountedCoins() {
    if (OnCheckForUncountedCoins.HasListeners()) OnCheckForUncountedCoins.Invoke();
}

void GameManager::CheckForUncountedGems() {
    if (OnCheckForUncountedGems.HasListeners()) OnCheckForUncountedGems.Invoke();
}

// The flag is raised as the routine begins and this class never lowers it, so the preload runs
// once.
void GameManager::StartPreload() {
    if (isPreloadRoutineStarted) return;
    StartRoutine(PreloadCarTemplatesAsync());
}

engine::Routine GameManager::PreloadCarTemplatesAsync() {
    isPreloadRoutineStarted = true;
    std::vector<Car> cars;
    const Car current =
        LocalDataManager::Instance ? static_cast<Car>(LocalDataManager::Instance->CurrentCar()) : Car::Charger;
    // The player's current car goes first and is left out of the list walk. With the Camaro
    // chosen, the order is Camaro, Charger, Impala, HippieVan and so on.
    cars.push_back(current);
    for (Car car : GarageCarTypes) {
        if (car != current) cars.push_back(car);
    }
    for (Car car : cars) {
        // Checked again every frame before each request, so a level starting halfway through
        // suspends the remaining cars until its state returns to Null.
        while (isLoading || (LevelRun() && LevelRun()->GetGameState() != GameState::Null) ||
               (Menus() && Menus()->IsGarageLoadingCar())) {
            co_await engine::WaitForNextFrame{};
        }
        if (!GameData::Instance) co_return;
        // Raised before the request because GetCarTemplateAsync can answer at once, as it does for
        // a car without a reference. Raised afterwards, it would overwrite that answer and the
        // loop would wait forever.
        isLoading = true;
        engine::Ref<GameManager> self = this;
        GameData::Instance->GetCarTemplateAsync(car, [self](engine::Template*) {
            // A null template lowers the flag too, so one failed car does not stop the rest. The
            // reference is tested because the manager may be gone by then.
            if (self) self->isLoading = false;
        });
    }
}
