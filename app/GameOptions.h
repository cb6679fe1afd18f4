#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

/// The command line of the game executable. Tests and benchmarks drive the
/// game through it, so options are only ever added, never removed.
struct GameOptions {
    bool headless = false;
    std::string dataDir;                 ///< persistent data folder; the per-user one when empty
    std::string resourceDir;             ///< resources/ folder; the built-in one when empty
    std::optional<std::int64_t> frames;  ///< stop after this many frames
    std::optional<std::uint32_t> seed;
    std::string reportPath;  ///< write a JSON report at exit
    bool verbose = false;    ///< print a line per second of game time
    std::string level;       ///< a level to play: its global order number or scene name
    std::string input;       ///< an input script (see InputScript)
    /// --cup INDEX: a cup to race, started as its cup map button and then the garage's play would.
    std::optional<int> cup;
    std::string screenshot;  ///< write a PNG of the last frame (windowed only)
    /// --screenshot-world: that last frame drawn without the interface (HUD and dialogs), to see
    /// what a dialog opened in the same frame covers.
    bool screenshotWorld = false;
    /// Windowed frames advance exactly 1/60 s of game time, as headless ones do,
    /// however long they take: screenshots of a moment repeat exactly.
    bool fixedStep = false;
    /// The game server's base address (see ServerUrl); empty: offline.
    std::string server;
    /// The developer tools (log overlay, hidden debug panel, screenshot and quit keys).
    bool debug = false;
    /// --photo CAR=FILE: the car's picture as a PNG file, then the run ends.
    std::string photoCar;
    std::string photoFile;
    /// The IP-geolocation service the profile asks for the country code; empty: never asked.
    std::string geolocation;
    /// --audio FILE: the run's mixed sound written as a WAV file at exit (headless too).
    std::string audio;
    /// --clock YYYY-MM-DDTHH:MM:SS: the local clock at the start, running on with game time.
    std::optional<double> clockMs;
    int width = 1280;
    int height = 720;
    bool help = false;

    /// Parses argv; on failure returns nullopt and sets `error`.
    static std::optional<GameOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();

    /// A word that names an option ("--headless", "-h"), so it is no option's value.
    static bool LooksLikeOption(const std::string& word);
    /// Digits only, without a leading zero: a global order number for --level.
    static bool IsLevelNumber(const std::string& word);
    /// What --level takes: a level number or a scene name (no signs, spaces or control bytes).
    static bool IsLevelWord(const std::string& word);
    /// Whether a file the run writes at its end (report, screenshot, photo) can be written:
    /// a writable regular file, or a new name in a writable folder. Checked at start so that
    /// a bad name fails before the run, not after it.
    static bool CheckOutputFile(const std::string& path, std::string& error);
};

}  // namespace app
