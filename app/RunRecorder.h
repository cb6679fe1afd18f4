#pragma once

#include "app/RunReport.h"
#include "engine/runtime/Subscription.h"
#include "engine/scene/Ref.h"

class CarController;
class LevelController;

namespace engine {
class GlWindow;
class World;
}  // namespace engine

namespace app {

/// Fills a run report from the game's events as they come: a finished run
/// when the level announces the end of the game, a death when the player's
/// car dies, a respawn when a new player car is set after a checkpoint
/// revive. Only the level controller comes and goes without an event, so
/// it is looked up once a frame; what the report shows at exit is read once
/// at the end.
class RunRecorder {
public:
    explicit RunRecorder(RunReport& report) : report_(report) {}
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    /// After each frame's tick: follows a new level controller and takes
    /// the run it finished this frame, as the frame leaves it.
    void AfterFrame();
    /// The state at exit: frames, scenes, the level, the player's car (and
    /// where the window's main camera shows it), the open dialogs.
    void Finish(engine::World& world, const engine::GlWindow* window, bool debug = false);
    /// The login gate's account of the server, into the report's "server" section.
    void RecordServer();
    /// The developer tools that exist, into the "debug" section.
    void RecordDebug(const engine::World& world, bool enabled);
    /// The profile's country code.
    void RecordCountryCode();
    void RecordProgression();
    void RecordEvent();
    /// The running cup, into the "cup" section.
    void RecordCup();
    void RecordEndlessBoard();
    /// The level's computer and police cars, and the racing results panel's rows.
    void RecordComputerCars(engine::World& world, const LevelController& level);
    /// The level's hazards and breakables: how many stand and how many are spent.
    void RecordHazards(const engine::World& world);

private:
    void Follow(LevelController& level);
    /// The cup round as it stands, or null outside a cup.
    static nlohmann::ordered_json CupRoundJson();
    void OnPlayerCarSet();

    RunReport& report_;
    engine::Ref<LevelController> level_;
    engine::Ref<CarController> car_;
    engine::Subscription finished_;
    engine::Subscription checkpoint_;
    engine::Subscription carSet_;
    engine::Subscription died_;
    bool finishedThisFrame_ = false;
    bool revived_ = false;
    int deaths_ = 0;
    int respawns_ = 0;
    nlohmann::ordered_json cupRounds_ = nlohmann::ordered_json::array();
};

}  // namespace app
