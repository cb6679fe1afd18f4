#pragma once

#include <string>

#include "engine/runtime/Event.h"

namespace engine {

/// Process-wide application state and callbacks. The executable reports
/// focus, pause (going to the background) and quitting; the scene world
/// forwards them to every behaviour.
class Application {
public:
    static Event<bool>& OnFocusChanged();
    static Event<bool>& OnPauseChanged();
    static Event<>& OnQuitting();

    static void ReportFocus(bool focused);
    static void ReportPause(bool paused);
    static void ReportQuitting();

    static bool IsFocused();
    static bool IsPaused();

    /// Frames per second the windowed loop aims for; 60 unless set.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static int VSyncCount();
    static void SetVSyncCount(int count);

    /// The per-user folder for saves; set by the executable.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    /// Asks the executable's loop to end after this frame.
    static void Quit();
    static bool QuitRequested();
    static void ResetQuitRequest();

    static bool IsHeadless();
    static void SetHeadless(bool headless);

    /// Back to the state of a fresh process: focused, not paused, 60 frames
    /// per second, no vsync, no quit request, headless. The data folder stays:
    /// it is the choice of whoever runs the game. The callbacks keep their
    /// listeners: each subscription ends with its owner.
    static void Reset();
};

}  // namespace engine
