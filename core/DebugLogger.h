#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

namespace engine {
class ImmediateGui;
}

/// A developer's log overlay: lines shown in a black band near the bottom of
/// the screen, each for ten seconds plus one second per line shown before it.
/// The Space key adds a test line.
class DebugLogger : public engine::Behaviour {
public:
    struct Log {
        /// Game time at which the line goes.
        float ShowUntilTime = 0;
        std::string Message;
    };

    static void Describe(engine::Fields<DebugLogger>& f) { f.Method("AddLog", &DebugLogger::AddLog); }

    /// The first logger; a later one destroys its own object.
    static DebugLogger* Instance;
    /// Seconds a line shows, before the second per line already shown.
    static constexpr float kShowSeconds = 10;

    std::vector<Log> log;
    bool isShowingLog = false;
    int logLines = 0;
    /// The lines joined by line breaks.
    std::string logMessage;

    DebugLogger();
    ~DebugLogger() override;

    void AddLog(const std::string& message);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Rebuild();
    void Draw();

    std::unique_ptr<engine::ImmediateGui> gui_;
};
