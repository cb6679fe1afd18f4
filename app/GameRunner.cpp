#include "app/GameRunner.h"

#include <SDL.h>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/DesktopWindow.h"
#include "core/GameClasses.h"
#include "core/SceneController.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace app {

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

    std::unique_ptr<DesktopWindow> window;
    if (!options_.headless) {
        std::string error;
        window = DesktopWindow::Open("SideStunt", 1280, 720, error);
        if (!window) std::fprintf(stderr, "sidestunt: no window (%s); running headless\n", error.c_str());
    }
    Application::SetHeadless(window == nullptr);

    const std::string resources = options_.resourceDir.empty() ? SIDESTUNT_RESOURCE_DIR : options_.resourceDir;
    engine::Resources::SetRoot(resources);

    GameClasses::Register();
    engine::World world;
    engine::AssetDatabase assets(world, resources);
    engine::AudioClipLoader::Register(assets);
    engine::AudioSystem audio(world, window ? engine::AudioOutput::Device : engine::AudioOutput::None);
    engine::ParticleSystemManager particles(world);
    engine::PhysicsWorld physics(world);
    world.Scenes().SetSource(std::make_unique<engine::JsonSceneSource>(resources));
    const std::string first = world.Scenes().Source()->NameOfBuildIndex(0);
    if (first.empty() || !world.Scenes().LoadScene(first)) {
        engine::Log::Error("The first scene could not be loaded from " + resources);
        return 1;
    }

    engine::FramePacer pacer;
    double frameSeconds = engine::FrameLoop::HeadlessFrameSeconds;
    while (!Application::QuitRequested()) {
        if (options_.frames && world.Loop().Clock().frameCount >= *options_.frames) break;
        if (window && !window->PumpEvents()) break;
        world.Tick(frameSeconds);
        if (window) {
            window->Present();
            frameSeconds = pacer.EndFrame(Application::TargetFrameRate());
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
    for (const engine::Scene scene : world.LoadedScenes()) report_.scenes.push_back(world.SceneName(scene));
    if (const SceneController* flow = SceneController::Instance) {
        report_.firstStart = flow->StartedAsFirstStart();
        report_.level = flow->currentlyLoadedSceneName;
    }
    if (!options_.reportPath.empty() && !report_.Write(options_.reportPath)) return 1;
    return 0;
}

}  // namespace app
