#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AudioCapture.h"
#include "app/GameOptions.h"
#include "app/GameSession.h"
#include "app/InputScript.h"
#include "app/LevelLauncher.h"
#include "app/PhotoRun.h"
#include "app/RunRecorder.h"
#include "app/RunReport.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/FramePacer.h"

namespace app {

/// Runs the game as its command line says: a game session started from its
/// first scene, then frames (headless of exactly 1/60 s, or in a window
/// paced to the target rate) until the frame limit, a quit request or the
/// window closing, then the report. Each Run is a session of its own.
class GameRunner {
public:
    explicit GameRunner(GameOptions options) : options_(std::move(options)) {}

    /// Returns the process exit status.
    int Run();
    const RunReport& Report() const { return report_; }

    /// The same run a frame at a time, for tools that watch it (the level
    /// check): Begin once (an exit status, 0 to go on), then Frame until it
    /// returns false. Run is exactly this loop with the report at its end.
    int Begin() { return SetUp(); }
    bool Frame() { return Step() && (!session_->Window() || Present()); }
    GameSession* Session() { return session_.get(); }

private:
    /// The session, the input script and the level to start; an exit status
    /// when the run cannot begin.
    int SetUp();
    /// One frame: input, the script's controls, the world's tick, the
    /// script's clicks, the level launcher. False when the run ends here.
    bool Step();
    /// Headless only: waits (in real time) for the server replies in flight.
    void AwaitNetwork();
    /// Draws the frame into the window, writes the screenshot of the last
    /// frame and paces to the target rate. False when the run fails here.
    bool Present();
    /// Quitting, then the report at exit.
    int Finish();
    bool LastFrameDone() const;
    /// Clicks, scrolls or types as the step says; a step with nothing to act on is logged.
    void RunUiStep(const UiStep& step);
    /// The scripted finger's next frame and the wheel steps due.
    void StepDrag();
    int dragStage_ = 0;
    engine::Vector2 dragFrom_, dragTo_;
    float wheelSteps_ = 0;
    std::string DataFolder() const;

    /// Frames drawn before a fixed-step screenshot: enough for the renderer's
    /// caches and the game's own screen captures to settle.
    static constexpr int kDrawnFramesBeforeShot = 30;

    GameOptions options_;
    RunReport report_;
    std::unique_ptr<GameSession> session_;
    std::optional<InputScript> script_;
    std::optional<LevelLauncher> launcher_;
    std::optional<RunRecorder> recorder_;
    std::vector<UiStep> uiSteps_;
    std::optional<PhotoRun> photo_;
    std::optional<AudioCapture> capture_;
    engine::FramePacer pacer_;
    double frameSeconds_ = 0;
    double realSeconds_ = 0;  // of the paced frames after the first
    std::int64_t pacedFrames_ = 0;
    int failure_ = 0;  // the exit status of a run that stopped on an error
};

}  // namespace app
