#include "app/GameRunner.h"

#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/LevelLauncher.h"
#include "core/LevelDataManager.h"
#include "core/SceneController.h"
#include "engine/graphics/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/math/Random.h"
#include "engine/render/GlWindow.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "level/LevelController.h"
#include "ui/DialogMgr.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace app {
namespace {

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

RunReport::LevelState LevelStateOf(const LevelController& level) {
    RunReport::LevelState l;
    l.state = StateName(level.gameState);
    l.result = ResultName(level.gameResult);
    l.stars = level.StarResult;
    l.time = level.GameTime;
    l.coins = level.CoinsCombined();
    l.place = level.IsRacingLevel() ? level.PlayerPositionInRacingLevel() : 0;
    l.newRecord = level.WasNewRecord;
    if (LevelDataManager::Instance) l.record = LevelDataManager::Instance->GetLevelRecordTime();
    return l;
}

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
    return c;
}

/// The script holds the pedals as the on-screen buttons would.
void ApplyControls(const HeldControls& held) {
    InputController::SetGasInput(held.gas);
    InputController::SetBrakeInput(held.brake);
    InputController::SetFlipForwardInput(held.flipForward);
    InputController::SetFlipBackwardInput(held.flipBackward);
}

}  // namespace

std::string GameRunner::DataFolder() const {
    if (!options_.dataDir.empty()) return options_.dataDir;
    std::string folder;
    if (char* pref = SDL_GetPrefPath("SideStunt", "SideStunt")) {
        folder = pref;
        SDL_free(pref);
    }
    return folder.empty() ? std::string("./data") : folder;
}

int GameRunner::Run() {
    using engine::Application;
    const std::string dataFolder = DataFolder();
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    if (ec) {
        engine::Log::Error("Cannot create the data folder " + dataFolder + ": " + ec.message());
        return 1;
    }
    Application::SetPersistentDataPath(dataFolder);
    if (options_.seed) engine::Random::InitState(static_cast<int>(*options_.seed));
    if (options_.verbose) engine::Log::SetMinimumLevel(engine::LogLevel::Debug);

    std::unique_ptr<engine::GlWindow> window;
    engine::SdlInputBackend input;
    if (!options_.headless) {
        std::string error;
        window = engine::GlWindow::Open("SideStunt", options_.width, options_.height, error);
        if (!window) {
            std::fprintf(stderr, "sidestunt: no window (%s); running headless\n", error.c_str());
        } else {
            SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
            window->SetEventHook([&input](const SDL_Event& e) { input.Handle(e); });
            input.SetViewportSize(window->DrawableWidth(), window->DrawableHeight());
        }
    }
    if (!options_.screenshot.empty() && !window) {
        engine::Log::Error("--screenshot needs a window");
        return 2;
    }
    Application::SetHeadless(window == nullptr);
    // Headless the UI still lays out, at the size a window would have.
    engine::UiScreen::SetSize(window ? window->DrawableWidth() : options_.width,
                              window ? window->DrawableHeight() : options_.height);

    const std::string resources = options_.resourceDir.empty() ? SIDESTUNT_RESOURCE_DIR : options_.resourceDir;
    std::string startError;
    auto session =
        GameSession::Start(resources, window ? engine::AudioOutput::Device : engine::AudioOutput::None, startError);
    if (!session) {
        engine::Log::Error("The game cannot start: " + startError);
        return 1;
    }
    engine::World& world = session->World();

    std::string scriptError;
    auto script = InputScript::Parse(options_.input, scriptError);
    if (!script) {
        engine::Log::Error("--input: " + scriptError);
        return 2;
    }
    std::optional<LevelLauncher> launcher;
    if (!options_.level.empty()) launcher.emplace(options_.level);
    bool wasOver = false;
    const bool scripted = !options_.input.empty();
    InputController::SetHeldByScript(scripted);
    std::vector<std::string> clicks;
    // Deaths and checkpoint respawns of the player's car, for the report.
    int deaths = 0;
    int respawns = 0;
    bool revived = false;
    engine::Ref<LevelController> watchedLevel;
    engine::Ref<CarController> watchedCar;
    engine::Subscription reviveWatch;
    engine::Subscription deathWatch;

    engine::FramePacer pacer;
    double frameSeconds = engine::FrameLoop::HeadlessFrameSeconds;
    double realSeconds = 0;
    std::int64_t pacedFrames = 0;
    while (!Application::QuitRequested()) {
        if (options_.frames && world.Loop().Clock().frameCount >= *options_.frames) break;
        engine::Input::BeginFrame();
        if (window && !window->PumpEvents()) break;
        if (scripted) ApplyControls(script->ControlsAt(engine::Time::GameTime()));
        world.Tick(frameSeconds);
        script->TakeDueClicks(engine::Time::GameTime(), clicks);
        for (const std::string& name : clicks) {
            if (!engine::UiAutomation::Click(name))
                engine::Log::Warning("--input: no button \"" + name + "\" to press");
        }
        if (launcher && !launcher->Update()) return 1;
        if (LevelController* level = LevelController::Instance) {
            if (!(watchedLevel == level)) {
                watchedLevel = level;
                reviveWatch = level->OnCheckpointActivated.Add([&revived] { revived = true; });
            }
            CarController* player = level->PlayerCar.Get();
            if (player && !(watchedCar == player)) {
                // A new player car after a revive is a respawn; after a load it is a new run.
                if (revived) ++respawns;
                revived = false;
                watchedCar = player;
                deathWatch = player->OnCarDied.Add([&deaths] { ++deaths; });
            }
        }
        if (const LevelController* level = LevelController::Instance) {
            const bool over = level->gameState == GameState::GameOver;
            if (over && !wasOver) report_.results.push_back(LevelStateOf(*level));
            wasOver = over;
        }
        if (window) {
            const int w = window->DrawableWidth(), h = window->DrawableHeight();
            engine::UiScreen::SetSize(w, h);
            engine::Renderer& renderer = window->GetRenderer();
            renderer.BeginFrame(w, h);
            renderer.RenderWorld(world);
            if (const engine::UiSystem* ui = engine::UiSystem::TryOf(world)) renderer.DrawUi(ui->DrawList());
            report_.drawCalls = renderer.Stats().drawCalls;
            const bool last = options_.frames && world.Loop().Clock().frameCount >= *options_.frames;
            if (last && !options_.screenshot.empty()) {
                std::string error;
                if (!renderer.SaveScreenshot(options_.screenshot, error)) {
                    engine::Log::Error("--screenshot: " + error);
                    return 1;
                }
            }
            window->Swap();
            frameSeconds = pacer.EndFrame(Application::TargetFrameRate());
            // The first frame includes start-up; the rate is of the frames after it.
            if (world.Loop().Clock().frameCount > 1) {
                realSeconds += frameSeconds;
                ++pacedFrames;
            }
            if (options_.fixedStep) frameSeconds = engine::FrameLoop::HeadlessFrameSeconds;
        }
        const auto frame = world.Loop().Clock().frameCount;
        if (options_.verbose && frame % 60 == 0) {
            std::printf("frame %lld, game time %.2f s, %zu scene(s)\n", static_cast<long long>(frame),
                        engine::Time::GameTime(), world.LoadedScenes().size());
        }
    }
    Application::ReportQuitting();

    report_.frames = world.Loop().Clock().frameCount;
    report_.gameTime = world.Loop().Clock().time;
    report_.frameRate = realSeconds > 0 ? static_cast<double>(pacedFrames) / realSeconds : 0;
    for (const engine::Scene scene : world.LoadedScenes()) report_.scenes.push_back(world.SceneName(scene));
    if (const SceneController* flow = SceneController::Instance) {
        report_.firstStart = flow->StartedAsFirstStart();
        report_.level = flow->currentlyLoadedSceneName;
    }
    if (const LevelController* level = LevelController::Instance) {
        report_.levelState = LevelStateOf(*level);
        if (const CarController* car = level->PlayerCar.Get()) {
            report_.car = CarStateOf(*car);
            report_.car->deaths = deaths;
            report_.car->respawns = respawns;
            const engine::Camera* camera = engine::Camera::main();
            if (window && camera && window->DrawableHeight() > 0) {
                const float aspect = static_cast<float>(window->DrawableWidth()) / window->DrawableHeight();
                const engine::Vector3 v = camera->WorldToViewportPoint(car->Position(), aspect);
                report_.car->viewport = std::make_pair(v.x, v.y);
            }
        }
    }
    if (const Common::DialogMgr* host = Common::DialogMgr::instance) {
        const engine::Transform& t = host->transform();
        for (int i = 0; i < t.ChildCount(); ++i)
            if (const engine::Transform* child = t.GetChild(i); child && child->gameObject().ActiveSelf()) {
                // Dialogs are copies of their templates: report the template's name.
                std::string name = child->gameObject().Name();
                if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
                report_.dialogs.push_back(std::move(name));
            }
    }
    if (!options_.reportPath.empty() && !report_.Write(options_.reportPath)) return 1;
    return 0;
}

}  // namespace app
