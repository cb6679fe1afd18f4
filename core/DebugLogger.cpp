/*
 * Keeps a list of timed text lines and draws them as one block. AddLog stamps each line with its
 * end time and rebuilds the joined text; Update drops the lines whose time has passed, rebuilds if
 * needed, then draws. The static Instance picks the one logger that works.
 */
#include "core/DebugLogger.h"

#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiScreen.h"

DebugLogger* DebugLogger::Instance = nullptr;

// Constructor and destructor are defined here, where ImmediateGui is a complete type; the header
// only declares it, and the unique_ptr needs the full type to delete it.
DebugLogger::DebugLogger() = default;
DebugLogger::~DebugLogger() = default;

void DebugLogger::Awake() {
    if (Instance && Instance != this) {
        engine::World::Current().Destroy(&gameObject());
        return;
    }
    Instance = this;
}

void DebugLogger::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DebugLogger::AddLog(const std::string& message) {
    isShowingLog = true;
    const float now = static_cast<float>(engine::Time::GameTime());
    // The list size is read before the push: at game time 100 with two lines showing, the new one
    // lasts until 112.
    log.push_back({now + kShowSeconds + static_cast<float>(log.size()), message});
    Rebuild();
}

void DebugLogger::Rebuild() {
    logMessage.clear();
    for (std::size_t i = 0; i < log.size(); ++i) {
        if (i) logMessage += '\n';
        logMessage += log[i].Message;
    }
    logLines = static_cast<int>(log.size());
}

void DebugLogger::Update() {
    // Only the logger that claimed Instance in Awake handles input and draws.
    if (Instance != this) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) AddLog("viesti");
    if (isShowingLog) {
        const float now = static_cast<float>(engine::Time::GameTime());
        bool removed = false;
        // Runs from the back, so that an erase shifts only lines already checked.
        for (std::size_t i = log.size(); i-- > 0;) {
            if (log[i].ShowUntilTime < now) {
                log.erase(log.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
        if (removed) {
            isShowingLog = !log.empty();
            Rebuild();
        }
    }
    Draw();
}

void DebugLogger::Draw() {
    // Nothing is created until the first line is logged. Once gui_ exists, Begin and End still run
    // each frame with no lines, which makes an empty pass.
    if (!isShowingLog && !gui_) return;
    if (!gui_) gui_ = std::make_unique<engine::ImmediateGui>(gameObject());
    gui_->Begin();
    if (isShowingLog) {
        const int w = engine::UiScreen::Width(), h = engine::UiScreen::Height();
        // With three lines on a screen 1000 high, the band starts at 700 and is 120 high, 40 for
        // each line.
        const engine::Rect band(0.0f, (0.85f - 0.05f * static_cast<float>(logLines)) * static_cast<float>(h),
                                static_cast<float>(w), static_cast<float>(h * logLines / 25));
        gui_->Box(band, engine::Color::black());
        gui_->Label(band, logMessage, h / 25, engine::Color::white(), engine::TextAnchor::LowerCenter,
                    engine::FontStyle::Bold);
    }
    gui_->End();
}
