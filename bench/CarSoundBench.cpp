// The sound of four cars: one second of their engine, skid and rolling
// sources mixed, as the device (or --audio) pulls it.
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/Car.h"
#include "core/CarExtensionMethods.h"
#include "engine/audio/AudioMixerCore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "level/LevelController.h"
#include "vehicles/CarController.h"
#include "vehicles/InputController.h"

namespace {

void BM_MixOneSecondOfFourCars(benchmark::State& state) {
    app::GameSession::Options o;
    o.display = app::GameSession::Display::Headless;
    o.resourceDir = SIDESTUNT_RESOURCE_DIR;
    o.scene = "TestTrack";
    o.physics = true;
    o.audio = engine::AudioOutput::Manual;
    app::GameSession session(o);
    engine::World& world = session.World();
    auto* level = engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
    level->gameState = GameState::Running;
    engine::GameObject* start = engine::GameObject::Find("CarStart");
    const Car models[] = {Car::Charger, Car::Countach, Car::Schoolbus, Car::Mopo};
    for (int i = 0; i < 4; ++i) {
        std::string error;
        auto t = session.Assets()->Load<engine::Template>(
            "templates/cars/" + CarExtensionMethods::GetEnumName(models[i]), error);
        // start is null when the scene holds no CarStart; it is tested here, ahead of its first
        // use below.
        if (!t || !start) {
            state.SkipWithError(("no car: " + error).c_str());
            return;
        }
        // The cars stand 4 units apart along z, at offsets 0, 4, 8 and 12 from the start; only the
        // first is initialized with true.
        engine::GameObject* root =
            world.Instantiate(*t, start->transform().Position() + engine::Vector3(0, 0, 4.0f * static_cast<float>(i)),
                              start->transform().Rotation());
        CarController* car = root->GetComponentInChildren<CarController>();
        car->InitializeCar(i == 0, models[i]);
        car->SetAiCarCommands(true, false);
    }
    InputController::SetHeldByScript(true);
    InputController::SetGasInput(true);
    // Mix as the device would, so the mixer has taken the voices' starts.
    std::vector<float> frame(static_cast<std::size_t>(800 * 2));
    // Ninety ticks make 1.5 seconds of game time. Each is followed by 400 sample frames, 24,000
    // for a whole game second; in stereo that fills 800 of the buffer's 1600 floats.
    for (int i = 0; i < 90; ++i) {
        world.Tick(1.0 / 60.0);
        if (session.Audio() && session.Audio()->Mixer()) session.Audio()->Mixer()->Mix(frame.data(), 400);
    }
    engine::AudioMixerCore* mixer = session.Audio() ? session.Audio()->Mixer() : nullptr;
    if (!mixer) {
        state.SkipWithError("no mixer");
        return;
    }
    int voices = 0;
    // Each active voice adds one. The count is taken before the timed loop, so it tells how many
    // voices the first timed mix starts with.
    for (int v = 0; v < engine::AudioMixerCore::kMaxVoices; ++v) voices += mixer->VoiceActive(v);
    state.counters["voices"] = voices;
    // Room for one second on all channels: at 24,000 Hz in stereo, 48,000 floats. It is sized
    // once, outside the timed loop.
    std::vector<float> out(static_cast<std::size_t>(mixer->Frequency() * mixer->Channels()));
    // The world is not ticked in this loop, so the time is that of mixing alone, with the cars as
    // the last warm-up tick left them.
    for (auto _ : state) {
        mixer->Mix(out.data(), mixer->Frequency());
        benchmark::DoNotOptimize(out.data());
    }
    // The input is set through static calls, not through the session, so it is let go here and
    // does not stay held for later code in the process.
    InputController::SetGasInput(false);
    InputController::SetHeldByScript(false);
}
BENCHMARK(BM_MixOneSecondOfFourCars)->Unit(benchmark::kMillisecond);

}  // namespace
