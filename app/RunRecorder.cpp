/*
 * Gathers what happened in a run into report_. During the run AfterFrame follows whichever
 * LevelController is current, and event handlers count deaths and respawns and flag a finish,
 * which is stored once its frame is over. At the end Finish reads the live world and the
 * singletons, helped by the free functions above it and the Record methods. A singleton that is
 * absent usually leaves its part of the report at the default. Finish appends to several lists, so
 * a second call would repeat their entries.
 */
#include "app/RunRecorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/CarPartMethods.h"
#include "core/CupDataHandlerSO.h"
#include "core/DEBUG_PrintItemList.h"
#include "core/DebugLogger.h"
#include "core/EditorScreenShots.h"
#include "core/Exit.h"
#include "core/ExperienceHelpers.h"
#include "core/GameManager.h"
#include "core/HiddenDebugButton.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MusicController.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "core/SceneController.h"
#include "core/ScreenShots.h"
#include "core/ScreenshotFiles.h"
#include "core/ToggleFpsVisibility.h"
#include "core/UnlockLevelsDebug.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlWindow.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "garage/CarCustomizationInfo.h"
#include "garage/CarSelectionButtonUI.h"
#include "garage/GarageUI.h"
#include "garage/GarageViewController.h"
#include "garage/MainMenuUI.h"
#include "garage/MyMainMenuHandle.h"
#include "garage/Shop.h"
#include "garage/TestDrive.h"
#include "level/LevelController.h"
#include "level/SkyboxManager.h"
#include "level/TimeController.h"
#include "level_objects/CarSqueezer.h"
#include "level_objects/ChainExplosion.h"
#include "level_objects/DeathRollerSparks.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/ExplodingBarrel.h"
#include "level_objects/FreeObject.h"
#include "level_objects/SecretCollectibleManager.h"
#include "modes/endless/EndlessChallengeManager.h"
#include "modes/endless/EndlessDeathBox.h"
#include "modes/endless/EndlessNewLife.h"
#include "modes/endless/EndlessPointManager.h"
#include "modes/endless/EndlessRoadCreator.h"
#include "modes/endless/SpecialLevelPartsHandler.h"
#include "modes/events/EventLevelInfoUI.h"
#include "modes/events/EventManager.h"
#include "modes/events/EventMenuUI.h"
#include "services/EndlessRankItemUI.h"
#include "services/EndlessRankManager.h"
#include "services/EventRankManager.h"
#include "services/NetChecker.h"
#include "ui/BasicDialog.h"
#include "ui/DailyTaskUI.h"
#include "ui/DialogMgr.h"
#include "ui/GameSuccessUI.h"
#include "ui/GameUI.h"
#include "ui/LevelSelectionHandler.h"
#include "vehicles/AiCarBahaviour.h"
#include "vehicles/CarController.h"
#include "vehicles/CarSoundController.h"
#include "vehicles/CarVisualsController.h"
#include "vehicles/CopCar.h"
#include "vehicles/DriverAnimations.h"
#include "vehicles/GhostCarController.h"
#include "vehicles/TrackDataManager.h"

namespace app {
namespace {

// The switch names each state without a default case, so a compiler can warn when an enumerator is
// added. A value outside the cases falls through to "?".
const char* StateName(GameState s) {
    switch (s) {
        case GameState::Null:
            return "Null";
        case GameState::NotStarted:
            return "NotStarted";
        case GameState::Running:
            return "Running";
        case GameState::GameOver:
            return "GameOver";
    }
    return "?";
}

const char* ResultName(GameResult r) {
    switch (r) {
        case GameResult::Victory:
            return "Victory";
        case GameResult::Defeat:
            return "Defeat";
        case GameResult::Tie:
            return "Tie";
    }
    return "?";
}

// Declared ahead because LevelStateOf needs it before its definition further down.
const char* FailReasonName(FailReason reason);

// Serves two moments: AfterFrame stores one for each finish, and Finish takes one more of the
// level as it stands at the end. The place is 0 outside racing levels, which keeps it apart from a
// real first place.
RunReport::LevelState LevelStateOf(const LevelController& level) {
    RunReport::LevelState l;
    l.state = StateName(level.gameState);
    l.result = ResultName(level.gameResult);
    l.stars = level.StarResult;
    l.time = level.GameTime;
    l.coins = level.CoinsCombined();
    // Once the player is in, its place at the goal stays its place.
    l.place = !level.IsRacingLevel()        ? 0
              : level.PlayerFinishPlace > 0 ? level.PlayerFinishPlace
                                            : level.PlayerPositionInRacingLevel();
    l.newRecord = level.WasNewRecord;
    if (LevelDataManager::Instance) l.record = LevelDataManager::Instance->GetLevelRecordTime();
    if (const SecretCollectibleManager* keys = SecretCollectibleManager::Instance) l.keys = keys->KeysFoundThisRun();
    // The reason is meaningful only for a defeat, so a victory or a tie leaves it at the report's
    // default.
    if (level.gameResult == GameResult::Defeat) l.failReason = FailReasonName(level.failReason);
    return l;
}

// EndlessStateOf also calls this with every value from 0 up to CircleSaw, so a value in that range
// without a case here would be reported as "?".
const char* FailReasonName(FailReason reason) {
    switch (reason) {
        case FailReason::Crash:
            return "Crash";
        case FailReason::TrainDefeat:
            return "TrainDefeat";
        case FailReason::RaceDefeat:
            return "RaceDefeat";
        case FailReason::Spikes:
            return "Spikes";
        case FailReason::KillZoned:
            return "KillZoned";
        case FailReason::Drawned:
            return "Drawned";
        case FailReason::Squeezed:
            return "Squeezed";
        case FailReason::Electrified:
            return "Electrified";
        case FailReason::Lava:
            return "Lava";
        case FailReason::CircleSaw:
            return "CircleSaw";
    }
    return "?";
}

// Joins the road's own statistics with what the other endless mode singletons hold. Each singleton
// is tested by itself, so one that is missing costs only its own fields.
RunReport::EndlessState EndlessStateOf(const EndlessRoadCreator& road) {
    RunReport::EndlessState e;
    const EndlessRoadCreator::Stats& stats = road.GetStats();
    // No distance yet is reported as 0, and so is a negative one: a car at -3.5 gives 0.
    e.distance = road.CurrentDistance().value_or(0.0f);
    if (e.distance < 0) e.distance = 0;
    e.piecesCreated = stats.piecesCreated;
    e.idle = road.IdleCount();
    e.laid = road.LaidCount();
    e.falling = road.FallingCount();
    e.stretches = stats.stretchesOpened;
    e.maxLaysPerFrame = stats.maxLaysPerFrame;
    // Copied only once it has been measured, so a run without a measurement keeps the report's
    // default instead of a made-up number.
    if (stats.minRoadAhead) e.minRoadAhead = *stats.minRoadAhead;
    e.longestStandstill = stats.longestStandstill;
    e.longestStandstillAt = {stats.longestStandstillAt.x, stats.longestStandstillAt.y};
    e.longestFall = stats.longestFall;
    e.longestFallAt = {stats.longestFallAt.x, stats.longestFallAt.y};
    e.longestFallDrop = stats.longestFallDrop;
    // Walks the death counters by enum value and lists only reasons that occurred: counts of 2, 0
    // and 1 give two entries. CircleSaw has to stay the last reason, because the loop ends there
    // and anything after it would not be reported.
    for (std::size_t reason = 0; reason <= static_cast<std::size_t>(FailReason::CircleSaw); ++reason)
        if (const int count = stats.deaths[reason]; count > 0)
            e.deaths.emplace_back(FailReasonName(static_cast<FailReason>(reason)), count);
    e.roadSeed = road.roadSeed();
    e.traceHash = stats.traceHash;
    if (const EndlessDeathBox* box = EndlessDeathBox::Instance) e.deathBox = box->Once;
    if (const LevelController* level = LevelController::Instance) {
        // The fail reason is read only while the player's car is dead. A living car or no car at
        // all leaves it unset.
        const CarController* car = level->PlayerCar.Get();
        if (car && !car->IsAlive) e.failReason = FailReasonName(level->failReason);
    }
    if (const EndlessPointManager* points = EndlessPointManager::Instance) e.points = points->pointsAsInt();
    if (const EndlessChallengeManager* missions = EndlessChallengeManager::Instance) {
        e.multiplier = missions->pointMultiplier;
        // The set is counted from 1: with no set completed the player is on set 1, with two
        // completed on set 3.
        e.set = missions->completedChallengesSets + 1;
    }
    // The life the run began with is added to the extra ones, so two new lives are reported as 3.
    if (const EndlessNewLife* life = EndlessNewLife::Instance) e.lives = 1 + life->newLives;
    if (const GameUI* ui = GameUI::Instance)
        e.revives = ui->m_DataForEveryLevel.usedVideoCount + ui->m_DataForEveryLevel.usedGemCount;
    const SpecialLevelPartsHandler* parts = SpecialLevelPartsHandler::Instance;
    if (const PlayfabDataManager* profile = PlayfabDataManager::Instance) e.best = profile->PlayerData.endlessBestScore;
    // Without a parts handler the biome counts as Desert, and so does any value other than City.
    e.biome = (parts ? parts->currBiome : EndlessBiome::Desert) == EndlessBiome::City ? "City" : "Desert";
    return e;
}

// Covers only what can be read from the car and its components. Deaths, respawns and the place on
// screen are added by Finish, which has the counters and the window.
RunReport::CarState CarStateOf(const CarController& car) {
    RunReport::CarState c;
    const engine::Vector3 p = car.Position();
    c.x = p.x;
    c.y = p.y;
    c.z = p.z;
    c.model = static_cast<int>(car.CarType);
    c.speedKmh = car.SpeedKMH();
    c.flips = car.NumberOfFlips();
    c.landings = car.NumberOfLandings();
    // The loop goes through the parts in CarPart order, so the position in the list is the part's
    // enum value. Without a visuals component the list stays empty.
    if (const auto* visuals = car.GetComponent<CarVisualsController>())
        for (int kind = 0; kind <= static_cast<int>(CarPart::Accessories); ++kind)
            c.parts.push_back(visuals->CurrentIndex(static_cast<CarPart>(kind)));
    if (const auto* sound = car.GetComponent<CarSoundController>()) {
        // Built locally and assigned at the end, so a car without a sound controller has no engine
        // entry at all.
        RunReport::CarState::Engine e;
        e.rpm = sound->rpm;
        e.gear = sound->gear;
        e.topGear = sound->topGear;
        e.shifts = sound->shifts;
        e.shiftTimes.assign(sound->shiftTimes.begin(), sound->shiftTimes.end());
        c.engine = e;
    }
    // The search starts at the root of the car's hierarchy, not at the car itself, so a driver
    // that hangs beside the car object is found as well.
    if (const auto* driver = car.transform().Root().gameObject().GetComponentInChildren<DriverAnimations>()) {
        c.driver = RunReport::CarState::Driver{driver->lean, driver->TiltDegrees()};
    }
    c.tuning.engineForce = car.EngineForce;
    c.tuning.flipTorque = car.FlipTorqueOnAir;
    c.tuning.topSpeed = car.MaxSpeedKMH;
    return c;
}

// Unlike the other name functions this one answers an unlisted state with an empty string.
const char* GarageStateName(GarageUiState s) {
    switch (s) {
        case GarageUiState::SELECT_CAR:
            return "SELECT_CAR";
        case GarageUiState::CUSTOMIZE_CAR:
            return "CUSTOMIZE_CAR";
        case GarageUiState::UPGRADE_IN_PROGRESS:
            return "UPGRADE_IN_PROGRESS";
        case GarageUiState::UPGRADE_PREVIEW:
            return "UPGRADE_PREVIEW";
    }
    return "";
}

// Gives nullopt when there is no garage; a garage that exists but is closed is still reported,
// with open set to false. Most fields describe the car on show, which can differ from the saved
// one.
std::optional<RunReport::GarageState> GarageStateOf() {
    const GarageUI* garage = GarageUI::Instance;
    if (!garage) return std::nullopt;
    RunReport::GarageState g;
    g.open = garage->gameObject().ActiveInHierarchy();
    g.state = GarageStateName(garage->garageUiState);
    const Car shown = garage->CarType();
    g.shownCar = CarExtensionMethods::GetEnumName(shown);
    // The player's own choice: a test drive's car is not saved.
    g.savedCar = CarExtensionMethods::GetEnumName(LocalDataManager::Instance
                                                      ? static_cast<Car>(LocalDataManager::Instance->CurrentCar())
                                                      : CarDataManager::CurrentCar());
    const CarDataManager* cars = CarDataManager::Instance;
    if (cars)
        for (const Car car : cars->GetAllOwnedCars()) g.ownedCars.push_back(CarExtensionMethods::GetEnumName(car));
    // A price is reported only for a car that is neither open nor hidden. For the others price and
    // currency stay at their defaults, so a reader can tell that there is nothing to buy.
    if (cars && !cars->GetIsCarOpen(shown) && !CarDataManager::GetCarIsHidden(shown)) {
        g.price = CarDataManager::GetCarPrice(shown);
        g.currency = CarSelectionButtonUI::PriceCurrency(shown) == Currency::Coin ? "Coin" : "Gem";
    }
    if (const engine::GameObject* notice = garage->CarHiddenScreen.Get()) g.keyNotice = notice->ActiveSelf();
    // The text is taken only while its notice is active, so wording left in a hidden notice does
    // not reach the report.
    if (const engine::Text* text = garage->CarUnlockedWithKeysPriceText.Get(); text && g.keyNotice)
        g.keyNoticeText = text->text;
    const CarUpgradeStorage* storage = garage->carUpgradeStorage.Get();
    // Stored levels start below zero, the reported ones at 1: -1 becomes 1, 0 becomes 2 and 3
    // becomes 5. The inner max lifts anything under -1, and a missing storage counts as -1, so the
    // result is at least 1.
    g.upgradeLevel = std::max(storage ? storage->GetCurrentLevelForCarType(shown) : -1, -1) + 2;
    if (const PlayfabDataManager* wallet = PlayfabDataManager::Instance) {
        g.coins = wallet->Coins();
        g.gems = wallet->Gems();
    }
    // Indexed directly by the value of GarageViewState, so the names must stand in the order of
    // that enum. A new view needs its name here at the matching position.
    static constexpr const char* kViews[] = {"OVERVIEW",    "TIRE",          "PAINTJOB",      "ENGINE",
                                             "EXHAUST",     "SPOILER",       "HOOD_ORNAMENT", "FRONT_BUMPER",
                                             "ACCESSORIES", "UPGRADE_GAINED"};
    const GarageViewController* views = garage->garageViewController.Get();
    const CarCustomizationInfo* rig = views ? views->Current() : nullptr;
    // With no view controller or no current rig, the view is reported as OVERVIEW.
    g.view = kViews[static_cast<int>(rig ? rig->currentGarageViewState() : GarageViewState::OVERVIEW)];
    // These choices come from the car data, while CarStateOf reads its parts from the visuals of
    // the car in the level. The two can therefore be compared.
    for (int k = 0; k <= static_cast<int>(CarPart::Accessories); ++k)
        g.parts.emplace_back(CarPartMethods::GetEnumName(static_cast<CarPart>(k)),
                             CarDataManager::GetCurrentCarPart(shown, static_cast<CarPart>(k)));
    g.paintJob = CarDataManager::GetCurrentCarPart(shown, CarPart::Paintjob);
    if (const LocalDataManager* save = LocalDataManager::Instance)
        g.seriesProgress = save->GetPartialUpgradeProgressPerCar(shown);
    g.upgradesGranted = garage->upgradesGranted;
    return g;
}

// The values are static and could be read at any time; the instance is tested so that a run
// without the test drive component reports nothing instead of defaults.
std::optional<RunReport::TestDriveReport> TestDriveOf() {
    if (!TestDrive::Instance) return std::nullopt;
    RunReport::TestDriveReport t;
    t.on = TestDrive::IsTestDriving;
    t.car = CarExtensionMethods::GetEnumName(TestDrive::TestDriveCar);
    t.paintJob = TestDrive::TestDrivePaintjob;
    t.counter = TestDrive::levelStartsCounter;
    t.nextOffer = TestDrive::nextAdIndex;
    return t;
}

const char* SectionName(MainMenuSection s) {
    switch (s) {
        case MainMenuSection::LEVEL_SELECTION:
            return "LEVEL_SELECTION";
        case MainMenuSection::EVENTS:
            return "EVENTS";
        case MainMenuSection::STORE:
            return "STORE";
        case MainMenuSection::MONSTER_LEVEL_SELECTION:
            return "MONSTER_LEVEL_SELECTION";
        case MainMenuSection::CUP_RACING_SELECTION:
            return "CUP_RACING_SELECTION";
        case MainMenuSection::ENDLESS:
            return "ENDLESS";
        case MainMenuSection::TASKS:
            return "TASKS";
    }
    return "?";
}

const char* ShopPosName(Common::ShopPos p) {
    switch (p) {
        case Common::ShopPos::DailyBuy:
            return "DailyBuy";
        case Common::ShopPos::Gem:
            return "Gem";
        case Common::ShopPos::Exchange:
            return "Exchange";
    }
    return "?";
}

// An empty string means silence, whether the controller, its source or the clip is missing or the
// source is not playing. Only when something plays does wasMenu decide between the two names.
std::string MusicPlaying() {
    MusicController* music = MusicController::Instance;
    const engine::AudioSource* source = music ? music->source.Get() : nullptr;
    if (!source || !source->clip || !source->isPlaying()) return "";
    return music->wasMenu ? "menu" : "game";
}

// Gives nullopt without a main menu. A hidden menu is still reported with its last selections, so
// read them together with the open flag.
std::optional<RunReport::MenuState> MenuStateOf() {
    const MainMenuUI* menu = MainMenuUI::Instance;
    if (!menu) return std::nullopt;
    RunReport::MenuState m;
    if (const Common::MyMainMenuHandle* hub = Common::MyMainMenuHandle::Instance) {
        m.section = SectionName(hub->CurrentMainMenuSection);
        m.previous = SectionName(hub->PreviousMainMenuSection);
    }
    m.open = menu->gameObject().ActiveInHierarchy();
    m.selectedLevel = menu->selectedGlobalOrderNumber;
    m.selectedCup = menu->selectedCupOrderNumber;
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (const LevelSelectionHandler* map = menu->levelSelectionHandler.Get(); map && levels) {
        // Goes over the button pool, where a slot and the level it shows are different numbers, so
        // both are recorded. Hidden buttons and slots with a negative index are passed over, so
        // the slot numbers can have gaps: if slot 1 is hidden, the list goes from 0 to 2.
        for (int slot = 0; slot < static_cast<int>(map->LevelButtonPool.size()); ++slot) {
            const engine::GameObject* button = map->LevelButtonPool[static_cast<std::size_t>(slot)].Get();
            const int gon = map->IndexInSlot(slot);
            if (!button || !button->ActiveSelf() || gon < 0) continue;
            m.slots.push_back({slot, gon, levels->IsLevelOpen(gon), levels->GetStarsFromLevel(gon)});
        }
    }
    if (const GameManager* game = GameManager::Instance; game && game->Store) {
        m.storeOpen = game->Store->ActiveSelf();
        // The section is read only when the shop has one; otherwise storeSection stays at its
        // default, even if the store is open.
        if (const auto* shop = game->Store->GetComponent<Common::Shop>(); shop && shop->CurrentSection())
            m.storeSection = ShopPosName(*shop->CurrentSection());
    }
    m.music = MusicPlaying();
    return m;
}

// Alpha is dropped; the report keeps three channels for the fog and background colours.
std::array<float, 3> Rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

// Describes how the scene looks at the moment of the call. Fog is always filled in, while the
// camera, backdrop and time of day depend on objects that not every scene needs to have.
RunReport::EnvironmentState EnvironmentStateOf(const engine::World& world) {
    RunReport::EnvironmentState e;
    const engine::RenderSettings& rs = engine::RenderSettings::Current();
    e.fog = rs.fog;
    // The last branch takes every mode that is neither linear nor exponential.
    e.fogMode = rs.fogMode == engine::FogMode::Linear        ? "linear"
                : rs.fogMode == engine::FogMode::Exponential ? "exponential"
                                                             : "exponentialSquared";
    e.fogColor = Rgb(rs.fogColor);
    e.fogStart = rs.fogStartDistance;
    e.fogEnd = rs.fogEndDistance;
    e.fogDensity = rs.fogDensity;
    if (const engine::Camera* camera = engine::Camera::main()) {
        e.background = Rgb(camera->backgroundColor);
        e.camera = camera->gameObject().Name();
        // Two names are kept because they can differ: the real camera that draws, and the virtual
        // camera its director is following. The second stays unset without a director or an active
        // virtual camera.
        if (const auto* director = camera->gameObject().GetComponent<engine::CameraDirector>())
            if (const engine::VirtualCamera* live = director->ActiveVirtualCamera())
                e.liveCamera = live->gameObject().Name();
    }
    if (const SkyboxManager* sky = SkyboxManager::Instance; sky && sky->skyBgObj) {
        const engine::Vector3 p = sky->skyBgObj->transform().Position();
        e.backdrop = std::array<float, 3>{p.x, p.y, p.z};
        // The offset is read only when there is a backdrop object as well, so it never appears
        // without a backdrop position.
        if (sky->skybox_mat) e.backdropOffset = sky->skybox_mat->GetFloat(engine::Material::kOffsetProperty);
    }
    // The time fields are filled only when the world holds a TimeController; otherwise they keep
    // their defaults.
    if (const TimeController* clock = world.FindObjectOfType<TimeController>()) {
        e.timeOfDay = clock->Hour();
        e.skyBlend = clock->SkyBlend();
        e.sunAngle = clock->SunAngle();
    }
    return e;
}

}  // namespace

// To be called after each frame. A new level is followed here first, so that its later events
// reach this recorder, and then a finish flagged during the frame is stored.
void RunRecorder::AfterFrame() {
    if (LevelController* level = LevelController::Instance; level && !(level_ == level)) Follow(*level);
    if (!finishedThisFrame_) return;
    // Cleared before the result is stored, so one flagged finish gives one entry. Should the event
    // fire twice within a frame, that is still a single entry.
    finishedThisFrame_ = false;
    // Taken once the frame is over: the record and the rewards are settled by then.
    if (const LevelController* level = level_.Get()) report_.results.push_back(LevelStateOf(*level));
    // Null outside a cup, so rounds are collected for cup races only. The frame number tells when
    // each one ended.
    if (nlohmann::ordered_json round = CupRoundJson(); !round.is_null()) {
        round["frame"] = engine::Time::FrameCount();
        cupRounds_.push_back(round);
    }
}

// The finish handler only raises a flag, because the level is still in the middle of its own work
// when the event fires; AfterFrame does the reading. The returned handles go into members and
// replace those of the level followed before.
void RunRecorder::Follow(LevelController& level) {
    level_ = &level;
    finished_ = level.OnGameFinished.Add([this] { finishedThisFrame_ = true; });
    checkpoint_ = level.OnCheckpointActivated.Add([this] { revived_ = true; });
    carSet_ = level.OnPlayerCarSet.Add([this] { OnPlayerCarSet(); });
    OnPlayerCarSet();  // the car may have come before the controller was followed
}

// Runs on the level's event and directly from Follow. A car that is already followed is ignored,
// so being told twice about the same car neither counts a respawn nor subscribes to its death
// again.
void RunRecorder::OnPlayerCarSet() {
    const LevelController* level = level_.Get();
    CarController* player = level ? level->PlayerCar.Get() : nullptr;
    if (!player || car_ == player) return;
    // A new player car after a revive is a respawn; after a load it is a new run.
    if (revived_) ++respawns_;
    // One checkpoint activation accounts for at most one respawn: the next new car after it raises
    // the count from 0 to 1, and a later car from a reload finds the flag cleared and leaves it at
    // 1.
    revived_ = false;
    car_ = player;
    // The subscription belongs to one car, so it is renewed with each new one. The counter itself
    // is not reset, so it adds up deaths across all cars of the run.
    died_ = player->OnCarDied.Add([this] { ++deaths_; });
}

// The values are given by position, so their order must follow the fields of ServerState. Without
// a NetChecker the server entry is left alone.
void RunRecorder::RecordServer() {
    const Common::NetChecker* net = Common::NetChecker::Instance;
    if (!net) return;
    const Common::NetChecker::Stats& stats = net->GetStats();
    report_.server = RunReport::ServerState{
        stats.login, OptionsHelper::DataVersion(), stats.uploads, stats.failures, stats.restored, stats.wiped};
}

// Lists which debug tools exist in the world. The true argument includes inactive objects, so a
// tool that is present but switched off is listed as well.
void RunRecorder::RecordDebug(const engine::World& world, bool enabled) {
    RunReport::DebugState& d = report_.debug;
    d.enabled = enabled;
    const auto has = [&](const char* name, bool present) {
        if (present) d.tools.emplace_back(name);
    };
    has("DebugLogger", world.FindObjectOfType<DebugLogger>(true));
    has("HiddenDebugButton", world.FindObjectOfType<HiddenDebugButton>(true));
    has("UnlockLevelsDebug", world.FindObjectOfType<UnlockLevelsDebug>(true));
    has("ToggleFpsVisibility", world.FindObjectOfType<ToggleFpsVisibility>(true));
    has("ScreenShots", world.FindObjectOfType<ScreenShots>(true));
    has("EditorScreenShots", world.FindObjectOfType<EditorScreenShots>(true));
    has("Exit", world.FindObjectOfType<Exit>(true));
    has("DEBUG_PrintItemList", world.FindObjectOfType<DEBUG_PrintItemList>(true));
    d.fpsOverlay = GameManager::Instance && GameManager::Instance->SHOW_FPS_ON_SCREEN;
    d.logLines = DebugLogger::Instance ? DebugLogger::Instance->logLines : 0;
    // Falls back to 0 when no number has been stored yet.
    d.screenshotNumber = OptionsHelper::GetInt(ScreenshotFiles::NumberKey, 0);
}

// Writes the profile and the daily tasks separately: the early return in the middle leaves only
// the tasks out, and a profile written before it stays.
void RunRecorder::RecordProgression() {
    if (const PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        const SecretCollectibleManager* keys = SecretCollectibleManager::Instance;
        // Key totals come from another singleton than the money, so they show 0 while that one is
        // missing, and the rest of the profile is still valid.
        report_.profile = {{"coins", profile->Coins()},
                           {"gems", profile->Gems()},
                           {"xp", profile->XP()},
                           {"xpLevel", ExperienceHelpers::GetLevelByExperience(static_cast<float>(profile->XP()))},
                           {"keys", keys ? keys->TotalNumberOfSecretsCollected() : 0},
                           {"keysInLevels", keys ? keys->TotalNumberOfSecrets() : 0}};
    }
    const DailyTaskUI* tasks = DailyTaskUI::Instance;
    const LocalDataManager* store = LocalDataManager::Instance;
    if (!tasks || !store) return;
    // Created as an array from the start, so a day without tasks is written as an empty list and
    // not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Parsed again so that each task is nested as an object; pushing the text itself would store a
    // quoted string. The parser throws on malformed JSON.
    for (const DailyTaskData& task : tasks->usedDailyTasks)
        list.push_back(nlohmann::ordered_json::parse(task.ToJson()));
    // Splits the time point into a calendar day and the rest. A point 36 h 5 min 9.7 s after the
    // epoch is cut to 129909 s, its day is day 1, and the remainder is 12:05:09. Cutting to whole
    // seconds first keeps fractions out of the text.
    const auto next = std::chrono::floor<std::chrono::seconds>(store->TaskRandomizationTime());
    const auto day = std::chrono::floor<std::chrono::days>(next);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{next - day};
    // With a four-digit year the text takes 19 characters and its terminator, and snprintf cuts
    // anything longer to the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    report_.dailyTasks = {{"tasks", list}, {"rewardClaimed", store->DailyTaskRewardClaimed()}, {"nextRoll", text}};
}

namespace {

// Used for the rows and for the standings, so both lists carry the same keys and can be matched by
// driverId.
nlohmann::ordered_json CupRowJson(const DriverInfo& d) {
    return {{"driverId", d.driverID},
            {"name", d.driverName},
            {"place", d.driverPositionInRound},
            {"points", d.pointsGainedInRound},
            {"total", d.cumulativePointsGainedInCupUntilThisRound},
            {"disqualified", d.isDisqualified},
            {"isPlayer", d.isPlayer}};
}

}  // namespace

// Describes the current round of the running cup, or gives a null value when no cup is on. Callers
// must test is_null() before they add keys to it.
nlohmann::ordered_json RunRecorder::CupRoundJson() {
    const GameManager* game = GameManager::Instance;
    const CupDataHandlerSO* cups = game ? game->cupDataHandler.Get() : nullptr;
    if (!game || !game->IsCup || !cups) return nullptr;
    nlohmann::ordered_json j;
    // The level index is clamped to this count: in a cup of 4 rounds an index of 4 is taken as 3
    // and reported as round 4. With 0 rounds the upper bound is raised to 0, since clamp needs a
    // low bound that is not above the high one.
    const int rounds = cups->GetCupLevelAmount(game->SelectedCupIndex);
    // Past the last round (back in the menu) the cup stands as its last round left it.
    const int index = std::clamp(game->CurrentCupLevelIndex, 0, std::max(rounds - 1, 0));
    j["index"] = game->SelectedCupIndex;
    j["round"] = index + 1;
    j["rounds"] = rounds;
    // Both lists are created up front, so a round without a stored result shows empty lists
    // instead of missing keys.
    j["rows"] = nlohmann::ordered_json::array();
    j["standings"] = nlohmann::ordered_json::array();
    if (const CupRoundResult* round = cups->currentCupResults.GetRound(index)) {
        for (const DriverInfo& d : round->driverInfos) j["rows"].push_back(CupRowJson(d));
        // Sorted as a copy, because the rows above keep the order in which the round stored its
        // drivers.
        std::vector<DriverInfo> standings = round->driverInfos;
        // Highest total first, and on equal totals the player goes ahead. The sort is stable, so
        // other tied drivers keep their order from the round: A with 18, B with 25 and the player
        // with 18 become B, player, A.
        std::stable_sort(standings.begin(), standings.end(), [](const DriverInfo& a, const DriverInfo& b) {
            if (a.cumulativePointsGainedInCupUntilThisRound != b.cumulativePointsGainedInCupUntilThisRound)
                return a.cumulativePointsGainedInCupUntilThisRound > b.cumulativePointsGainedInCupUntilThisRound;
            return a.isPlayer && !b.isPlayer;
        });
        for (const DriverInfo& d : standings) j["standings"].push_back(CupRowJson(d));
    }
    const CupDataSO* cup = cups->GetCupData(game->SelectedCupIndex);
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    // 0 stands for no saved place, and also for a missing cup or profile.
    j["savedPlace"] = cup && profile ? profile->GetCupResult(cup->CupID) : 0;
    return j;
}

// Writes nothing when no cup is on and none was raced. If the cup has been left since, the current
// round is missing but the rounds collected by AfterFrame are still reported.
void RunRecorder::RecordCup() {
    nlohmann::ordered_json j = CupRoundJson();
    if (j.is_null() && cupRounds_.empty()) return;
    if (j.is_null()) j = nlohmann::ordered_json::object();
    j["finishedRounds"] = cupRounds_;
    report_.cup = j;
}

// Reports the texts the board shows, not the data behind them, so the output matches what the
// player sees.
void RunRecorder::RecordEndlessBoard() {
    const Common::EndlessRankManager* board = Common::EndlessRankManager::Instance;
    if (!board) return;
    // The names must follow the order of the board's state values. The mask at the lookup keeps
    // the index within these four entries.
    static constexpr const char* kStates[] = {"unknown", "loading", "loaded", "failed"};
    // A row may lack one of its text fields; that gives an empty string, so the key is still
    // present.
    const auto text = [](const engine::Ref<engine::Text>& t) { return t ? t->text : std::string(); };
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const Common::EndlessRankItemUI* row : board->ShownRows())
        if (row)
            rows.push_back(
                {{"rank", text(row->m_lbRank)}, {"name", text(row->m_lbName)}, {"score", text(row->m_lbScore)}});
    report_.endlessBoard = {
        {"state", kStates[static_cast<int>(board->State()) & 3]}, {"myRank", text(board->m_lbMyRank)}, {"rows", rows}};
}

// The event id and its levels are reported as soon as the manager exists. The cards need the
// received data and stay empty until then.
void RunRecorder::RecordEvent() {
    const EventManager* events = EventManager::Instance;
    if (!events) return;
    RunReport::EventState e;
    e.eventId = events->EventID;
    e.levels.assign(events->levelIndexes.begin(), events->levelIndexes.end());
    e.raceOn = events->IsRaceOn;
    if (const Common::EventRankManager* ranks = Common::EventRankManager::Instance) e.matchId = ranks->PlayingMatchId;
    // Starts as true so that the first card needs no earlier win. With three ghosts present and
    // events unlocked, a won first level and an unwon second one give clickable cards 1 and 2, but
    // not 3.
    bool previousWon = true;
    if (events->isPlayfabDataReceived) {
        for (const int level : events->levelIndexes) {
            RunReport::EventState::Card c;
            c.level = level;
            if (const EventData* record = events->FindRecord(level)) {
                c.attempts = record->attempts;
                c.hasWon = record->hasWon;
                c.bestTime = record->bestTime;
            }
            const TrackDataCompressed* ghost = events->GetReplayData(level);
            // A level without a ghost shows time 0 and is never clickable, whatever the card
            // before it says.
            c.ghostTime = ghost ? ghost->Time : 0.f;
            // As the events page opens them: the first card, then each after a won one.
            c.clickable = previousWon && ghost && events->AreEventsUnlocked;
            // Must come after clickable is worked out; set earlier, it would make a card depend on
            // its own win and not on the one before.
            previousWon = c.hasWon;
            if (const EventMenuUI* page = EventMenuUI::Instance;
                page && e.cards.size() < page->eventLevelInfoUIs.size()) {
                // The card being built is not in the list yet, so the list's size is its own
                // position. That finds the matching card on the page, and the bound above covers a
                // page with fewer cards than levels.
                const EventLevelInfoUI* card = page->eventLevelInfoUIs[e.cards.size()].Get();
                if (card && card->m_lbRank) c.rank = card->m_lbRank->text;
            }
            e.cards.push_back(c);
        }
    }
    report_.event = e;
}

// Adds one entry for each computer car that still exists, then the result table of a racing level.
// Cars that are gone are skipped, so positions in the report need not match those in EnemyCars().
void RunRecorder::RecordComputerCars(engine::World& world, const LevelController& level) {
    for (const auto& ref : level.EnemyCars()) {
        const CarController* car = ref.Get();
        if (!car) continue;
        RunReport::ComputerCar c;
        c.name = car->PlayerName;
        c.model = CarExtensionMethods::GetEnumName(car->CarType);
        c.alive = car->IsAlive;
        c.inGoal = car->IsGoalReached;
        const engine::Vector3 p = car->Position();
        c.position = {p.x, p.y, p.z};
        // Finishes are matched by the car object, not by name. A car that has not finished finds
        // no match and keeps the default place and time.
        for (const LevelController::RaceFinish& f : level.raceFinishes) {
            if (f.car.Get() != car) continue;
            c.place = f.place;
            c.time = f.time;
        }
        if (const AiCarBahaviour* ai = car->aiCarBahaviour.Get()) {
            // Order must follow BehaviourType; the mask keeps the index inside the four names.
            static constexpr const char* kKinds[] = {"ChaseCar", "LaneSwitcherChaseCar", "Train", "RaceOpponent"};
            c.kind = kKinds[static_cast<int>(ai->BehaviourType) & 3];
            c.woken = ai->IsTriggered();
            c.laneChanges = ai->LaneChanges();
            c.sideRoad = ai->isInTheSideRoad;
        } else if (const CopCar* cop = car->gameObject().GetComponentInParent<CopCar>(true)) {
            static constexpr const char* kKinds[] = {"PoliceSpawnBehind", "PoliceTrain", "PoliceRam"};
            // A type outside the three names is reported as plain "Police". This branch is reached
            // only for cars without an AI behaviour, and the CopCar is looked for on the car and
            // its parents, inactive ones included.
            const int kind = static_cast<int>(cop->copCarType);
            c.kind = kind >= 0 && kind < 3 ? kKinds[kind] : "Police";
            c.woken = cop->isTriggered;
            c.ramming = cop->isRamming;
        }
        report_.computerCars.push_back(std::move(c));
    }
    // Everything below concerns the result table, which is reported for racing levels only.
    if (!level.IsRacingLevel()) return;
    if (const GameSuccessUI* results = world.FindObjectOfType<GameSuccessUI>(true)) {
        // Names and times are two separate lists, so only the rows present in both are read: 4
        // names and 3 times give 3 rows.
        const std::size_t rows = std::min(results->driverNameTexts.size(), results->driverFinishTimeTexts.size());
        for (std::size_t i = 0; i < rows; ++i) {
            const engine::Text* name = results->driverNameTexts[i].Get();
            const engine::Text* time = results->driverFinishTimeTexts[i].Get();
            // A missing text gives an empty string, so the row stays and the positions below it do
            // not shift.
            report_.standings.emplace_back(name ? name->text : "", time ? time->text : "");
        }
    }
}

// Counts each kind of hazard and how many of them were set off. The counts start at zero and
// replace the report's hazards as a whole.
void RunRecorder::RecordHazards(const engine::World& world) {
    RunReport::HazardState h;
    std::vector<FreeObject*> props;
    // This search leaves out inactive objects, so a prop that has been switched off is not
    // counted, unlike the explosives further down.
    world.FindObjectsOfType(props);
    for (const FreeObject* prop : props) {
        ++h.breakables;
        // Broken props are counted once each, while loose pieces are counted singly: one broken
        // prop with three freed pieces adds 1 here and up to 3 there.
        h.broken += prop->hascollided ? 1 : 0;
        // A piece is loose while it is hidden or still carries the body its break gave it.
        for (const auto& ref : prop->objectsToFree)
            if (const engine::GameObject* piece = ref.Get())
                h.loosePieces += !piece->ActiveSelf() || piece->GetComponent<engine::Rigidbody>() ? 1 : 0;
    }
    std::vector<ExplodingBarrel*> barrels;
    world.FindObjectsOfType(barrels);
    for (const ExplodingBarrel* barrel : barrels) {
        ++h.barrels;
        h.barrelsHit += barrel->amIhit ? 1 : 0;
    }
    std::vector<CarSqueezer*> squeezers;
    world.FindObjectsOfType(squeezers);
    for (const CarSqueezer* squeezer : squeezers) {
        ++h.squeezers;
        // Closing and holding a crushed body are counted apart, because a squeezer may close
        // without a car in it.
        h.squeezersClosed += squeezer->isSqueezing ? 1 : 0;
        h.crushedBodies += squeezer->carModel ? 1 : 0;
    }
    std::vector<DeathRollerSparks*> rollers;
    world.FindObjectsOfType(rollers);
    for (const DeathRollerSparks* roller : rollers) {
        ++h.rollers;
        h.rollerBodies += roller->car ? 1 : 0;
        const engine::GameObject* sparks = roller->theSparks.Get();
        // Rollers whose sparks are always shown are left out, since their sparks say nothing about
        // a car being caught.
        h.sparksShown += sparks && sparks->ActiveSelf() && !roller->showAlways ? 1 : 0;
    }
    // Spent explosives are hidden, so inactive ones count too.
    std::vector<ChainExplosion*> explosives;
    world.FindObjectsOfType(explosives, true);
    for (const ChainExplosion* explosive : explosives) {
        ++h.explosives;
        // The condition is evaluated as a whole before the choice, so an explosive that is both
        // triggered and no longer alive still counts once.
        h.explosivesGone += !explosive->IsAlive || explosive->IsTriggered ? 1 : 0;
    }
    std::vector<DeformMesh*> crushables;
    world.FindObjectsOfType(crushables);
    for (const DeformMesh* prop : crushables) {
        // The squeezer dents the parts of a crushed body with props of its own: those are its body's.
        if (prop->gameObject().GetComponentInParent<CarSqueezer>(true)) continue;
        // Counted only after the skip above, so the flattened props are always a part of the
        // crushables total.
        ++h.crushables;
        h.flattened += prop->isCrushed ? 1 : 0;
    }
    report_.hazards = h;
}

void RunRecorder::RecordCountryCode() {
    if (const PlayfabDataManager* profile = PlayfabDataManager::Instance) report_.countryCode = profile->Flag;
}

// Takes the final snapshot and must run while the world is still loaded, because nearly everything
// is read from live objects. The window may be null; then only the positions on screen are left
// out.
void RunRecorder::Finish(engine::World& world, const engine::GlWindow* window, bool debug) {
    report_.frames = world.Loop().Clock().frameCount;
    report_.gameTime = world.Loop().Clock().time;
    for (const engine::Scene scene : world.LoadedScenes()) report_.scenes.push_back(world.SceneName(scene));
    if (const SceneController* flow = SceneController::Instance) {
        report_.firstStart = flow->StartedAsFirstStart();
        // Only a level that is in: a load that failed leaves none running.
        report_.level = flow->IsLevelRunning() || flow->LoadFailures() == 0 ? flow->currentlyLoadedSceneName : "";
        // The failed scene and its error are reported next to the level name, so an empty level
        // can be explained.
        report_.failedLevel = flow->FailedSceneName();
        report_.levelError = flow->LoadError();
    }
    if (const LevelController* level = LevelController::Instance) {
        // Taken even if the level never finished, so a run that stops in the middle of a race
        // still shows its time, coins and place.
        report_.levelState = LevelStateOf(*level);
        if (const CarController* car = level->PlayerCar.Get()) {
            report_.car = CarStateOf(*car);
            // Set after CarStateOf, since the assignment before it replaces the whole car entry.
            // The counters cover the whole run, not just this car.
            report_.car->deaths = deaths_;
            report_.car->respawns = respawns_;
            const engine::Camera* camera = engine::Camera::main();
            // The height test guards the division below, and without a window or main camera there
            // is no viewport to report.
            if (window && camera && window->DrawableHeight() > 0) {
                // The cast makes this a float division: 1920 by 1080 gives about 1.78, where
                // integers would give 1.
                const float aspect = static_cast<float>(window->DrawableWidth()) / window->DrawableHeight();
                const engine::Vector3 v = camera->WorldToViewportPoint(car->Position(), aspect);
                report_.car->viewport = std::make_pair(v.x, v.y);
            }
        }
    }
    // Tested apart from the block above, so computer cars are reported even when the player has no
    // car.
    if (const LevelController* level = LevelController::Instance) RecordComputerCars(world, *level);
    if (LevelController::Instance) RecordHazards(world);
    if (const TrackDataManager* ghosts = TrackDataManager::Instance) {
        // Reported whenever the track data manager exists: found alone says whether a drive was
        // there, and the other fields need an actual ghost car.
        RunReport::GhostState g;
        g.found = ghosts->GhostDriveFound;
        if (const GhostCarController* ghost = ghosts->Ghost()) {
            g.shown = ghost->gameObject().ActiveInHierarchy();
            g.samples = static_cast<int>(ghost->Drive().Data.size());
            const engine::Vector3 p = ghost->transform().Position();
            g.position = std::array<double, 3>{p.x, p.y, p.z};
            const engine::Camera* camera = engine::Camera::main();
            // Worked out the same way as for the player's car, so the two viewport positions can
            // be compared.
            if (window && camera && window->DrawableHeight() > 0) {
                const float aspect = static_cast<float>(window->DrawableWidth()) / window->DrawableHeight();
                const engine::Vector3 v = camera->WorldToViewportPoint(p, aspect);
                g.viewport = std::make_pair(v.x, v.y);
            }
        }
        report_.ghost = g;
    }
    RecordServer();
    // The remaining sections are independent of a level, so a run that ends in the menu or the
    // garage fills them too.
    if (const EndlessRoadCreator* road = EndlessRoadCreator::Instance) report_.endless = EndlessStateOf(*road);
    report_.menu = MenuStateOf();
    report_.garage = GarageStateOf();
    report_.testDrive = TestDriveOf();
    report_.environment = EnvironmentStateOf(world);
    RecordDebug(world, debug);
    RecordCountryCode();
    RecordProgression();
    RecordEvent();
    RecordCup();
    RecordEndlessBoard();
    if (const Common::DialogMgr* host = Common::DialogMgr::instance) {
        const engine::Transform& t = host->transform();
        // Only direct children of the dialog host that are active count as open dialogs; hidden
        // ones are passed over.
        for (int i = 0; i < t.ChildCount(); ++i)
            if (const engine::Transform* child = t.GetChild(i); child && child->gameObject().ActiveSelf()) {
                // Dialogs are copies of their templates: report the template's name.
                std::string name = child->gameObject().Name();
                // The suffix has 7 characters, so "ShopDialog(Clone)" becomes "ShopDialog". A name
                // without it is kept as it is.
                if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
                report_.dialogs.push_back(std::move(name));
                // What a message dialog says, as the player reads it.
                if (const auto* basic = child->gameObject().GetComponent<Common::BasicDialog>()) {
                    const engine::Text* title = basic->m_lbTitle.Get();
                    const engine::Text* content = basic->m_lbContent.Get();
                    // Title and content are joined by a line break, and a missing one counts as
                    // empty. Only dialogs with a BasicDialog add a text, so this list can be
                    // shorter than the list of names and must not be matched to it by position.
                    report_.dialogTexts.push_back((title ? title->text : "") + "\n" + (content ? content->text : ""));
                }
            }
    }
}

}  // namespace app
