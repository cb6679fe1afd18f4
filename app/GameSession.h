#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {
class AssetDatabase;
class AudioSystem;
class GlWindow;
class ParticleSystemManager;
class PhysicsWorld;
class SdlInputBackend;
class World;
}  // namespace engine

namespace app {

class WindowCapture;

/// One run of the game, and the one way to start it: the executable, the
/// tools, the benchmarks and the tests that boot the game all make one. It
/// registers the game's classes, owns what lives for the run (the window,
/// the world with its asset database, sound, particles and physics) and
/// starts the world from the first scene of the build list.
///
/// Ending the session destroys the world and then puts every static the run
/// may have changed back as a fresh process has it (SessionStatics::Reset),
/// so a second session in the same process plays exactly as the first.
class GameSession {
public:
    enum class Display {
        Headless,          ///< no window; frames are whatever the caller ticks
        Window,            ///< a window, or no session (Failure::NoWindow)
        WindowOrHeadless,  ///< a window when one opens, else headless (WindowError says why)
    };

    struct Options {
        Display display = Display::Headless;
        /// The window's size; headless, the size the UI lays out at.
        int width = 1280;
        int height = 720;
        /// A hidden window still renders (benchmarks).
        bool showWindow = true;
        /// The sound system and where it plays (Device is silent when headless); none without.
        std::optional<engine::AudioOutput> audio = engine::AudioOutput::Device;
        bool physics = true;
        bool particles = true;
        /// An asset database over the resources (templates, settings assets, sounds).
        bool assets = true;
        /// The resources/ folder; the built-in one when empty.
        std::string resourceDir;
        /// The persistent data folder, made when missing; empty keeps the one the process has set.
        std::string dataDir;
        /// Seeds the game's random generator; unseeded it runs on from where it is.
        std::optional<std::uint32_t> seed;
        /// The scene to start from: the build list's first when unset; "" starts an empty world
        /// (tests that build their own objects or load a scene later).
        std::optional<std::string> scene;
        /// The game server's base address; empty keeps what the process has set (offline by default).
        std::string server;
        /// The developer tools join the start-up scene's persistent objects; without it none of them exists.
        bool debug = false;
        /// The IP-geolocation service's address; empty keeps what the process has set (none by default).
        std::string geolocation;
        /// The local clock at the start (local milliseconds), running on with game time; the device's when unset.
        std::optional<double> clockMs;
    };

    enum class Failure { None, NoDataFolder, NoWindow, NoFirstScene };

    /// Starts at once; Started() tells whether it could. The world exists either way.
    explicit GameSession(const Options& options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    bool Started() const { return failure_ == Failure::None; }
    /// The sound system, when the session has one.
    engine::AudioSystem* Audio() { return audio_.get(); }
    Failure Failed() const { return failure_; }
    /// Why the session did not start; "" when it did.
    const std::string& Error() const { return error_; }

    engine::World& World() { return *world_; }
    /// Null when the options leave it out.
    engine::AssetDatabase* Assets() { return assets_.get(); }
    engine::PhysicsWorld* Physics() { return physics_.get(); }
    /// Null when headless.
    engine::GlWindow* Window() { return window_.get(); }
    /// The developer tools' template.
    static constexpr const char* kDebugToolsTemplate = "templates/debug/DebugTools";
    /// Why a WindowOrHeadless session has no window; "" otherwise.
    const std::string& WindowError() const { return windowError_; }

    /// Draws the world and its UI into the window's back buffer at the
    /// window's size (which the UI then lays out at), then hands it to the
    /// screenshots asked for; the draw calls it took. 0 headless. Without
    /// `ui` the world alone is drawn.
    int Draw(bool ui = true);
    /// The UI's screen at the window's size, as Draw sets it, for a frame not drawn.
    void SizeUiToWindow();
    /// A screen capture waits for the next drawn frame.
    bool ScreenCaptureWaiting() const;

    /// Gives a database the loaders of the game's files that are not JSON
    /// (sounds), as the session's own has them; the data validator takes it.
    static void AddAssetLoaders(engine::AssetDatabase& database);

private:
    bool Fail(Failure failure, std::string error);
    bool OpenWindow(const Options& options);
    void AddDebugTools();

    Failure failure_ = Failure::None;
    std::string error_;
    std::string windowError_;
    // What the session sets from its options and gives back at its end.
    std::optional<std::string> previousDataPath_;
    std::filesystem::path previousResourceRoot_;

    std::unique_ptr<engine::SdlInputBackend> input_;
    std::unique_ptr<engine::GlWindow> window_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::AssetDatabase> assets_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::ParticleSystemManager> particles_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<WindowCapture> capture_;
};

}  // namespace app
