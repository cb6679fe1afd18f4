/*
 * Keeps one process-wide record of focus, pause, frame settings and the quit flag, read and
 * written through static functions. Focus and pause reports store the new value before raising
 * their event, so a listener that asks for the state already sees it. Quit only sets a flag, which
 * stays set until ResetQuitRequest or Reset; the quitting listeners run on ReportQuitting alone.
 */
#include "engine/runtime/Application.h"

#include <utility>

namespace engine {

namespace {
struct AppState {
    Event<bool> focusChanged;
    Event<bool> pauseChanged;
    Event<> quitting;
    bool focused = true;
    bool paused = false;
    int targetFrameRate = 60;
    int vSyncCount = 0;
    std::string persistentDataPath;
    bool quitRequested = false;
    bool headless = true;
};

// Built on first use, so static initialisers in other files can call in here too.
AppState& State() {
    static AppState state;
    return state;
}
}  // namespace

Event<bool>& Application::OnFocusChanged() { return State().focusChanged; }
Event<bool>& Application::OnPauseChanged() { return State().pauseChanged; }
Event<>& Application::OnQuitting() { return State().quitting; }

void Application::ReportFocus(bool focused) {
    // A repeated report stays silent: from the focused start, true raises nothing, and the first
    // false calls the listeners once.
    if (State().focused == focused) return;
    State().focused = focused;
    State().focusChanged.Invoke(focused);
}

void Application::ReportPause(bool paused) {
    if (State().paused == paused) return;
    State().paused = paused;
    State().pauseChanged.Invoke(paused);
}

// Nothing is remembered here, so a second call raises the event again.
void Application::ReportQuitting() { State().quitting.Invoke(); }

bool Application::IsFocused() { return State().focused; }
bool Application::IsPaused() { return State().paused; }
int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }
int Application::VSyncCount() { return State().vSyncCount; }
void Application::SetVSyncCount(int count) { State().vSyncCount = count; }
const std::string& Application::PersistentDataPath() { return State().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { State().persistentDataPath = std::move(path); }
void Application::Quit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }
void Application::ResetQuitRequest() { State().quitRequested = false; }
bool Application::IsHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

// Must match the initialisers in AppState. No event is raised: listeners last told of a pause do
// not hear that it ended.
void Application::Reset() {
    AppState& s = State();
    s.focused = true;
    s.paused = false;
    s.targetFrameRate = 60;
    s.vSyncCount = 0;
    s.quitRequested = false;
    s.headless = true;
}

}  // namespace engine
