/*
 * Builds a whole run in the constructor, from process-wide settings and window to world,
 * subsystems and first scene, and takes it apart in reverse in the destructor. A failure does not
 * end construction at once: Fail records it, the later steps ask Started(), and the world is made
 * either way. The subsystems hold a reference to the world and the capture also one to the window,
 * which fixes the order at both ends. Between the two, the owner ticks the world itself and calls
 * Draw for each frame it wants rendered, or SizeUiToWindow for one it skips.
 */
#include "app/GameSession.h"

#include <SDL.h>
#include <cassert>
#include <system_error>

#include "app/GameClasses.h"
#include "app/SessionStatics.h"
#include "app/WindowCapture.h"
#include "core/CountryCodeLookup.h"
#include "core/MyTimeUtils.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/physics/BulletHeap.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/GlWindow.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HugePageHeap.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/UiSystem.h"
#include "modes/endless/EndlessRandom.h"
#include "services/NetChecker.h"
#include "vehicles/AiCarBahaviour.h"

namespace app {
namespace {

#ifndef NDEBUG
bool sessionRunning = false;  // one game session at a time: an end puts back what the next one reads
#endif

}  // namespace

GameSession::GameSession(const Options& options) : previousResourceRoot_(engine::Resources::Root()) {
    // Before the session loads anything: its objects are then made in memory backed by huge pages.
    engine::HugePageHeap::Enable();
#ifndef NDEBUG
    // The resource root, data path and seeds are process-wide. An overlapping session would save
    // this one's values as the ones to put back, so debug builds stop here.
    assert(!sessionRunning && "a game session starts while another runs");
    sessionRunning = true;
#endif
    const std::string resources = options.resourceDir.empty() ? SIDESTUNT_RESOURCE_DIR : options.resourceDir;
    if (!options.dataDir.empty()) {
        // Saved only when the option replaces the path, so an empty previousDataPath_ tells the
        // destructor to leave it alone.
        previousDataPath_ = engine::Application::PersistentDataPath();
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (ec) Fail(Failure::NoDataFolder, "cannot create the data folder " + options.dataDir + ": " + ec.message());
        engine::Application::SetPersistentDataPath(options.dataDir);
    }
    // The order of the tests matters. An earlier failure or a headless session opens nothing, and
    // OpenWindow runs before the display is compared with Window, so a WindowOrHeadless session
    // that gets no window goes on with windowError_ filled and no failure recorded.
    if (Started() && options.display != Display::Headless && !OpenWindow(options) && options.display == Display::Window)
        Fail(Failure::NoWindow, "no window (" + windowError_ + ")");
    // Taken from the window that exists, not from the option: WindowOrHeadless without a window
    // counts as headless from here on.
    engine::Application::SetHeadless(window_ == nullptr);
    // Headless the UI still lays out, at the size a window would have.
    engine::UiScreen::SetSize(window_ ? window_->DrawableWidth() : options.width,
                              window_ ? window_->DrawableHeight() : options.height);
    // Seeds above 2147483647 wrap to negative ints, so 4294967295 seeds with -1; distinct seeds
    // stay distinct.
    if (options.seed) engine::Random::InitState(static_cast<int>(*options.seed));
    // The endless road's streams come from the same seed, however the run reaches the road.
    EndlessRandom::SetGameSeed(options.seed);

    engine::Resources::SetRoot(resources);
    if (!options.server.empty()) Common::NetChecker::Configured.serverUrl = options.server;
    if (!options.geolocation.empty()) CountryCodeLookup::Configured.url = options.geolocation;
    if (options.clockMs) Common::MyTimeUtils::SetClock(*options.clockMs);
    GameClasses::Register();
    // Made before the subsystems, since each takes a reference to it, and even after a failure, so
    // that World() can be dereferenced.
    world_ = std::make_unique<engine::World>();
    if (options.assets) {
        assets_ = std::make_unique<engine::AssetDatabase>(*world_, resources);
        AddAssetLoaders(*assets_);
    }
    if (options.audio) audio_ = std::make_unique<engine::AudioSystem>(*world_, *options.audio);
    if (options.particles) particles_ = std::make_unique<engine::ParticleSystemManager>(*world_);
    if (options.physics) {
        // Before Bullet makes anything: its own arrays then come back from kept blocks while a level runs.
        engine::BulletHeap::Install();
        physics_ = std::make_unique<engine::PhysicsWorld>(*world_);
    }
    world_->Scenes().SetSource(std::make_unique<engine::JsonSceneSource>(resources));
    if (window_) capture_ = std::make_unique<WindowCapture>(*window_, *world_);
    // Without a window the UI lays out (tests press its buttons) but writes no triangles.
    engine::UiSystem::Of(*world_).SetBuildsDrawData(window_ != nullptr);
    if (!Started()) return;
    const std::string first = options.scene ? *options.scene : world_->Scenes().Source()->NameOfBuildIndex(0);
    // An explicit "" ends here as a started session with an empty world, before the developer
    // tools and keys are dealt with. An unset scene whose build list gives no name goes on to the
    // failure below.
    if (options.scene && first.empty()) return;
    if (first.empty() || !world_->Scenes().LoadScene(first)) {
        Fail(Failure::NoFirstScene, "the scene \"" + first + "\" could not be loaded from " + resources);
        return;
    }
    if (options.debug) AddDebugTools();
    // Assigned both ways, so a session without debug also switches the keys off.
    AiCarBahaviour::DeveloperKeys = options.debug;
}

void GameSession::AddAssetLoaders(engine::AssetDatabase& database) { engine::AudioClipLoader::Register(database); }

// No asset database, a template that does not load and a failed instantiation all end in the one
// log line. Fail is not called, so the game runs on without the tools.
void GameSession::AddDebugTools() {
    std::string error;
    const std::shared_ptr<engine::Template> tools =
        assets_ ? assets_->Load<engine::Template>(kDebugToolsTemplate, error) : nullptr;
    engine::GameObject* root = tools ? world_->Instantiate(*tools) : nullptr;
    if (!root) {
        engine::Log::Error("The developer tools are missing: " + (assets_ ? error : std::string("no assets")));
        return;
    }
    world_->DontDestroyOnLoad(*root);
}

GameSession::~GameSession() {
    // A database goes before its world; the world's objects get their destroy
    // calls (which clear the single instances and flush the saves) before the
    // statics are put back.
    capture_.reset();
    // These go while the world they refer to still exists. A headless, failed or trimmed session
    // has null pointers here, for which reset does nothing.
    physics_.reset();
    particles_.reset();
    audio_.reset();
    assets_.reset();
    world_.reset();
    // The window's event hook holds a raw pointer to the input backend, so the window goes first.
    window_.reset();
    input_.reset();
    SessionStatics::Reset();
    // Put back after the world is gone, so that saves flushed by its dying objects still see this
    // session's data path.
    if (previousDataPath_) engine::Application::SetPersistentDataPath(*previousDataPath_);
    engine::Resources::SetRoot(previousResourceRoot_);
#ifndef NDEBUG
    sessionRunning = false;
#endif
}

// Keeps the first failure and ignores later ones, so Error() names the cause rather than a
// consequence. Started() is false from the first call on.
bool GameSession::Fail(Failure failure, std::string error) {
    if (failure_ == Failure::None) {
        failure_ = failure;
        error_ = std::move(error);
    }
    return false;
}

// Returns before any input is set up when no window opens, so input_ exists only together with
// window_.
bool GameSession::OpenWindow(const Options& options) {
    window_ = engine::GlWindow::Open("SideStunt", options.width, options.height, windowError_, options.showWindow);
    if (!window_) return false;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    input_ = std::make_unique<engine::SdlInputBackend>();
    window_->SetEventHook([input = input_.get()](const SDL_Event& e) { input->Handle(e); });
    input_->SetViewportSize(window_->DrawableWidth(), window_->DrawableHeight());
    return true;
}

bool GameSession::ScreenCaptureWaiting() const { return capture_ && capture_->Waiting(); }

void GameSession::SizeUiToWindow() {
    if (window_) engine::UiScreen::SetSize(window_->DrawableWidth(), window_->DrawableHeight());
}

int GameSession::Draw(bool ui) {
    if (!window_) return 0;
    const int w = window_->DrawableWidth(), h = window_->DrawableHeight();
    // Read again for each draw, so a resized window changes the UI's layout size and the
    // renderer's frame together.
    engine::UiScreen::SetSize(w, h);
    engine::Renderer& renderer = window_->GetRenderer();
    renderer.BeginFrame(w, h);
    renderer.RenderWorld(*world_);
    if (const engine::UiSystem* system = ui ? engine::UiSystem::TryOf(*world_) : nullptr)
        renderer.DrawUi(system->DrawList());
    // Read before the capture gets the frame, so the count covers just the world and the UI. The
    // capture comes after DrawUi so that it sees the finished picture.
    const int drawCalls = renderer.Stats().drawCalls;
    if (capture_) capture_->FrameDrawn();
    return drawCalls;
}

}  // namespace app
