#include "app/GameRunner.h"

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "core/CarExtensionMethods.h"
#include "core/LocalDataManager.h"
#include "engine/audio/AudioMixerCore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/render/GlWindow.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiScreen.h"
#include "garage/DebugCanvas.h"
#include "services/DonotDestroy.h"
#include "vehicles/InputController.h"

namespace app {
namespace {

/// The script holds the pedals as the on-screen buttons would.
void ApplyControls(const HeldControls& held) {
    InputController::SetGasInput(held.gas);
    InputController::SetBrakeInput(held.brake);
    InputController::SetFlipForwardInput(held.flipForward);
    InputController::SetFlipBackwardInput(held.flipBackward);
}

Car CarNamed(const std::string& name) {
    for (int i = 0; i < static_cast<int>(Car::NumberOfCars); ++i)
        if (CarExtensionMethods::GetEnumName(static_cast<Car>(i)) == name) return static_cast<Car>(i);
    return Car::Camaro;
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
    const engine::LogLevel logLevel = engine::Log::MinimumLevel();
    if (options_.verbose) engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    int status = SetUp();
    if (status == 0) {
        while (Frame()) {
            const auto frame = session_->World().Loop().Clock().frameCount;
            if (options_.verbose && frame % 60 == 0) {
                std::printf("frame %lld, game time %.2f s, %zu scene(s)\n", static_cast<long long>(frame),
                            engine::Time::GameTime(), session_->World().LoadedScenes().size());
            }
        }
        // The report is written however the run ended: it tells what failed.
        const int finished = Finish();
        status = failure_ != 0 ? failure_ : finished;
        if (photo_ && status == 0) status = photo_->Status();
    }
    recorder_.reset();
    session_.reset();
    engine::Log::SetMinimumLevel(logLevel);
    return status;
}

int GameRunner::SetUp() {
    // Files written at the end are checked now: a bad name must not cost a whole run.
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--report", options_.reportPath},
                                       {"--screenshot", options_.screenshot},
                                       {"--photo", options_.photoFile}}) {
        std::string error;
        if (!path.empty() && !GameOptions::CheckOutputFile(path, error)) {
            engine::Log::Error(std::string(option) + ": " + error);
            return 2;
        }
    }
    if (options_.headless && !options_.screenshot.empty()) {
        engine::Log::Error("--screenshot needs a window");
        return 2;
    }
    if (options_.headless && !options_.photoCar.empty()) {
        engine::Log::Error("--photo needs a window");
        return 2;
    }
    GameSession::Options o;
    const bool needsWindow = !options_.screenshot.empty() || !options_.photoCar.empty();
    o.display = options_.headless ? GameSession::Display::Headless
                : needsWindow     ? GameSession::Display::Window
                                  : GameSession::Display::WindowOrHeadless;
    o.width = options_.width;
    o.height = options_.height;
    o.resourceDir = options_.resourceDir;
    o.dataDir = DataFolder();
    o.seed = options_.seed;
    o.server = options_.server;
    // Before the session: the menu made with the base scene asks whether to offer the debug panel.
    Common::DebugCanvas::Allowed = options_.debug;
    o.debug = options_.debug;
    o.geolocation = options_.geolocation;
    o.clockMs = options_.clockMs;
    // The run's sound is mixed by the frame, not by a device, so a headless run records it too.
    if (!options_.audio.empty()) o.audio = engine::AudioOutput::Manual;
    session_ = std::make_unique<GameSession>(o);
    switch (session_->Failed()) {
        case GameSession::Failure::None:
            break;
        case GameSession::Failure::NoWindow:
            std::fprintf(stderr, "sidestunt: %s\n", session_->Error().c_str());
            engine::Log::Error(options_.photoCar.empty() ? "--screenshot needs a window" : "--photo needs a window");
            return 2;
        case GameSession::Failure::NoDataFolder:
        case GameSession::Failure::NoFirstScene:
            engine::Log::Error("The game cannot start: " + session_->Error());
            return 1;
    }
    if (!session_->WindowError().empty())
        std::fprintf(stderr, "sidestunt: no window (%s); running headless\n", session_->WindowError().c_str());

    // The level table and the scenes are there once the session has its resources.
    if (std::string error; !options_.level.empty() && !LevelLauncher::Check(options_.level, error)) {
        engine::Log::Error("--level " + options_.level + ": " + error);
        return 2;
    }

    if (std::string error; options_.cup && !LevelLauncher::CheckCup(*options_.cup, error)) {
        engine::Log::Error("--cup " + std::to_string(*options_.cup) + ": " + error);
        return 2;
    }
    if (options_.cup && !options_.level.empty()) {
        engine::Log::Error("--cup and --level cannot both start the run");
        return 2;
    }

    std::string scriptError;
    script_ = InputScript::Parse(options_.input, scriptError);
    if (!script_) {
        engine::Log::Error("--input: " + scriptError);
        return 2;
    }
    if (!options_.level.empty()) launcher_.emplace(options_.level);
    if (options_.cup) launcher_.emplace(LevelLauncher::ForCup(*options_.cup));
    // The session starts with nothing held; a script holds the pedals as the on-screen buttons would.
    if (!options_.input.empty()) InputController::SetHeldByScript(true);
    recorder_.emplace(report_);
    if (!options_.photoCar.empty()) photo_.emplace(CarNamed(options_.photoCar), options_.photoFile);
    frameSeconds_ = engine::FrameLoop::HeadlessFrameSeconds;
    return 0;
}

bool GameRunner::LastFrameDone() const {
    return options_.frames && session_->World().Loop().Clock().frameCount >= *options_.frames;
}

bool GameRunner::Step() {
    if (engine::Application::QuitRequested() || LastFrameDone()) return false;
    engine::Input::BeginFrame();
    if (engine::GlWindow* window = session_->Window(); window && !window->PumpEvents()) return false;
    if (!options_.input.empty()) ApplyControls(script_->ControlsAt(engine::Time::GameTime()));
    StepDrag();
    AwaitNetwork();
    session_->World().Tick(frameSeconds_);
    if (engine::AudioSystem* audio = session_->Audio(); audio && audio->Mixer() && !options_.audio.empty()) {
        if (!capture_) capture_.emplace(audio->Mixer()->Frequency(), audio->Mixer()->Channels());
        capture_->Pull(*audio->Mixer(), frameSeconds_);
    }
    script_->TakeDueUiSteps(engine::Time::GameTime(), uiSteps_);
    for (const UiStep& step : uiSteps_) RunUiStep(step);
    if (launcher_ && !launcher_->Update()) {
        failure_ = 2;
        return false;
    }
    recorder_->AfterFrame();
    if (photo_ && !photo_->Update()) {
        failure_ = photo_->Status();
        // Written: the run ends as a quit does, with its report.
        return false;
    }
    return true;
}

void GameRunner::AwaitNetwork() {
    // Headless frames take microseconds of wall time, so a run would be over
    // before a server could answer. Waiting for the replies in flight lets a
    // headless run meet its server as a player's game would, the same every time.
    if (session_->Window() || !Common::DonotDestroy::Instance) return;
    engine::HttpClient& http = Common::DonotDestroy::Instance->Http();
    if (http.PendingCount() == 0) return;
    // Past the client's own time-out the request fails by itself; this only bounds a stuck poll.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(http.GetSettings().totalTimeoutMs + 1000);
    while (http.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        http.Poll();
        if (http.PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void GameRunner::RunUiStep(const UiStep& step) {
    switch (step.kind) {
        case UiStep::Kind::Click:
            if (!engine::UiAutomation::Click(step.name))
                engine::Log::Warning("--input: no button \"" + step.name + "\" to press");
            break;
        case UiStep::Kind::Scroll:
            if (!engine::UiAutomation::Scroll(step.name, step.position))
                engine::Log::Warning("--input: no scroll view \"" + step.name + "\" to scroll");
            break;
        case UiStep::Kind::Type:
            if (!engine::UiAutomation::Type(step.name, step.text))
                engine::Log::Warning("--input: no input field \"" + step.name + "\" to type into");
            break;
        case UiStep::Kind::Drag: {
            const engine::Vector2 size = engine::UiScreen::Size();
            dragFrom_ = {step.x * size.x, step.y * size.y};
            dragTo_ = dragFrom_ + engine::Vector2{step.dx * size.x, step.dy * size.y};
            dragStage_ = 1;
            break;
        }
        case UiStep::Kind::Wheel:
            wheelSteps_ += step.dx;
            break;
    }
}

void GameRunner::StepDrag() {
    // The wheel and the drag act on the frame after their step, as input a frame reads.
    if (wheelSteps_ != 0) {
        engine::Input::AddMouseScroll(wheelSteps_);
        wheelSteps_ = 0;
    }
    switch (dragStage_) {
        case 1:
            engine::Input::TouchDown(0, dragFrom_);
            dragStage_ = 2;
            break;
        case 2:
            engine::Input::TouchMove(0, dragTo_);
            dragStage_ = 3;
            break;
        case 3:
            engine::Input::TouchUp(0, dragTo_);
            dragStage_ = 0;
            break;
        default:
            break;
    }
}

bool GameRunner::Present() {
    engine::GlWindow& window = *session_->Window();
    // A fixed-step run for a screenshot shows only its last frame: a software
    // renderer spends far more on the frames before it than the game spends on
    // them. The last few are drawn so that the picture is the one a player sees.
    const std::int64_t frame = session_->World().Loop().Clock().frameCount;
    if (options_.fixedStep && !options_.screenshot.empty() && options_.frames &&
        frame + kDrawnFramesBeforeShot < *options_.frames && !session_->ScreenCaptureWaiting()) {
        session_->SizeUiToWindow();
        frameSeconds_ = engine::FrameLoop::HeadlessFrameSeconds;
        return true;
    }
    report_.drawCalls = session_->Draw(!(options_.screenshotWorld && LastFrameDone()));
    if (LastFrameDone() && !options_.screenshot.empty()) {
        std::string error;
        if (!window.GetRenderer().SaveScreenshot(options_.screenshot, error)) {
            engine::Log::Error("--screenshot: " + error);
            failure_ = 1;
            return false;
        }
    }
    window.Swap();
    frameSeconds_ = pacer_.EndFrame(engine::Application::TargetFrameRate());
    // The first frame includes start-up; the rate is of the frames after it.
    if (session_->World().Loop().Clock().frameCount > 1) {
        realSeconds_ += frameSeconds_;
        ++pacedFrames_;
    }
    if (options_.fixedStep) frameSeconds_ = engine::FrameLoop::HeadlessFrameSeconds;
    return true;
}

int GameRunner::Finish() {
    engine::Application::ReportQuitting();
    report_.frameRate = realSeconds_ > 0 ? static_cast<double>(pacedFrames_) / realSeconds_ : 0;
    recorder_->Finish(session_->World(), session_->Window(), options_.debug);
    int status = 0;
    // Quitting has flushed the save; a profile that could not be written is a failed run.
    if (const LocalDataManager* save = LocalDataManager::Instance; save && !save->LastSaveError().empty()) {
        engine::Log::Error("The game could not be saved at exit: " + save->LastSaveError());
        status = 1;
    }
    if (!options_.reportPath.empty() && !report_.Write(options_.reportPath)) return 1;
    if (!options_.audio.empty()) {
        std::string error;
        const AudioCapture empty(engine::AudioSystem::kOutputFrequency, 2);
        if (!(capture_ ? *capture_ : empty).Write(options_.audio, error)) {
            engine::Log::Error("--audio " + options_.audio + ": " + error);
            return 1;
        }
    }
    return status;
}

}  // namespace app
