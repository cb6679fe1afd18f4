#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// What a run did, written as one JSON object at exit for tests and tools.
struct RunReport {
    std::int64_t frames = 0;
    double gameTime = 0;
    std::vector<std::string> scenes;
    bool firstStart = false;  ///< this start sent a new player straight into the first level
    std::string level;        ///< the level scene loaded at exit, "" when none
    /// The last level scene that could not be loaded, and why; "" when none failed.
    std::string failedLevel;
    std::string levelError;

    /// The level's state at exit, when a level controller exists.
    struct LevelState {
        std::string state;   ///< "Null", "NotStarted", "Running", "GameOver"
        std::string result;  ///< "Victory", "Defeat", "Tie"
        int stars = 0;
        double time = 0;  ///< the race clock in seconds
        int coins = 0;    ///< coins the run credits
        int place = 0;    ///< the player's place on a racing level, 0 elsewhere
        bool newRecord = false;
        double record = -1;      ///< the saved best time of the level, -1 without one
        int keys = 0;            ///< hidden keys found in this run of the level
        std::string failReason;  ///< a defeat's death cause, "" otherwise
    };
    std::optional<LevelState> levelState;
    /// Every finished run of this process, in order (a run ends on victory or defeat).
    std::vector<LevelState> results;

    /// The player's car at exit, when there is one.
    struct CarState {
        double x = 0, y = 0, z = 0;
        /// The car model's number (its CarType).
        int model = 0;
        double speedKmh = 0;
        int flips = 0;
        int landings = 0;
        int deaths = 0;
        int respawns = 0;
        /// Where the main camera showed the car last, 0..1 from the bottom left; none without one.
        std::optional<std::pair<double, double>> viewport;
        /// The part index shown of each kind, in part-kind order (engine first); empty without part visuals.
        std::vector<int> parts;
        /// The simulated engine of the car's sound, when it has one.
        struct Engine {
            double rpm = 0;
            int gear = 0;
            int topGear = 0;
            int shifts = 0;
            std::vector<double> shiftTimes;
        };
        std::optional<Engine> engine;
        /// The driver figure: its lean (-1 back to 1 forward) and how far it is tipped on its seat (degrees).
        struct Driver {
            double lean = 0;
            double tilt = 0;
        };
        std::optional<Driver> driver;
        /// The tuning the car drives with: its upgrade bonuses are in it.
        struct Tuning {
            double engineForce = 0;
            double flipTorque = 0;  ///< in the air
            double topSpeed = 0;    ///< km/h
        };
        Tuning tuning;
    };
    std::optional<CarState> car;

    /// The garage screen, once it has been made.
    struct GarageState {
        bool open = false;
        std::string state;     ///< SELECT_CAR, CUSTOMIZE_CAR, UPGRADE_IN_PROGRESS or UPGRADE_PREVIEW
        std::string shownCar;  ///< the car on the spot (core/Car.h names)
        std::string savedCar;  ///< the saved current car
        std::vector<std::string> ownedCars;
        int price = 0;           ///< the buy button's price; 0 for an owned car
        std::string currency;    ///< "Coin", "Gem" or "" for an owned car
        bool keyNotice = false;  ///< the key-car notice shows
        std::string keyNoticeText;
        int upgradeLevel = 0;  ///< the level shown to the player: the stored index + 2, 1 without upgrades
        int coins = 0;         ///< the wallet
        int gems = 0;
        // The part shop and the upgrades.
        std::string view;  ///< the shown rig's view (OVERVIEW, TIRE, ... UPGRADE_GAINED)
        /// The shown car's chosen part index of each kind (Engine, Paintjob, ... names of core/CarPart.h).
        std::vector<std::pair<std::string, int>> parts;
        int paintJob = 0;
        int seriesProgress = 0;  ///< adverts watched towards the shown car's next level
        int upgradesGranted = 0;
    };
    std::optional<GarageState> garage;
    /// The test drive: on, the car, its paint job, the offer's counter and the load that brings the next offer.
    struct TestDriveReport {
        bool on = false;
        std::string car;
        int paintJob = 0;
        int counter = 0;
        int nextOffer = 0;
    };
    std::optional<TestDriveReport> testDrive;
    /// The level's ghost at exit, when the ghost manager exists.
    struct GhostState {
        bool found = false;  ///< the last level start found a ghost drive
        bool shown = false;  ///< a ghost car is in the level and visible
        int samples = 0;     ///< samples of its drive
        std::optional<std::array<double, 3>> position;
        /// Where the main camera showed the ghost last, 0..1 from the bottom left; none without one.
        std::optional<std::pair<double, double>> viewport;
    };
    std::optional<GhostState> ghost;

    /// The level's computer-driven and police cars at exit, in registration order.
    struct ComputerCar {
        std::string name;
        std::string model;  ///< the car model's name
        std::string kind;   ///< the driver's kind, "Police..." for a police car, "" without either
        bool woken = false;
        bool alive = false;
        bool inGoal = false;
        int place = 0;    ///< its place at the goal of a racing level, 0 before
        double time = 0;  ///< the race clock when it reached the goal, 0 before
        int laneChanges = 0;
        bool sideRoad = false;  ///< still on its side road
        bool ramming = false;   ///< a police ram is under way
        std::array<double, 3> position{};
    };
    std::vector<ComputerCar> computerCars;
    /// The racing results panel's rows as shown: each driver's name and time text.
    std::vector<std::pair<std::string, std::string>> standings;
    /// The level's hazards and breakables at exit, when a level controller exists: how many of each kind
    /// stand in the level and how many are spent (broken, hit, closed, holding a body, gone off).
    struct HazardState {
        int breakables = 0, broken = 0, loosePieces = 0;
        int barrels = 0, barrelsHit = 0;
        int squeezers = 0, squeezersClosed = 0, crushedBodies = 0;
        int rollers = 0, rollerBodies = 0, sparksShown = 0;
        int explosives = 0, explosivesGone = 0;
        int crushables = 0, flattened = 0;
    };
    std::optional<HazardState> hazards;
    /// Frames per real second in the window (0 headless).
    double frameRate = 0;
    /// Draw calls of the last rendered frame (0 headless).
    int drawCalls = 0;
    /// Dialogs open at exit, by name.
    std::vector<std::string> dialogs;
    /// The title and message ("title\nmessage") of each message dialog open at exit.
    std::vector<std::string> dialogTexts;

    /// What the run did with the game server, when the login gate exists.
    struct ServerState {
        std::string login;  ///< "offline", "pending", "success", "failed", "offlineAfterFailure"
        int dataVersion = 0;
        int uploads = 0;
        int failures = 0;
        bool restored = false;
        bool wiped = false;
    };
    std::optional<ServerState> server;
    /// The endless road at exit, when the endless level runs.
    struct EndlessState {
        double distance = 0;  ///< the car's x past where it was set
        int piecesCreated = 0;
        int idle = 0;
        int laid = 0;
        int falling = 0;
        int stretches = 0;  ///< stretches opened
        int maxLaysPerFrame = 0;
        std::optional<double> minRoadAhead;               ///< least road laid ahead of the living car, in x
        double longestStandstill = 0;                     ///< longest time the living car made no headway, s
        std::array<double, 2> longestStandstillAt{};      ///< where (x, y)
        double longestFall = 0;                           ///< longest time the living car kept falling, s
        std::array<double, 2> longestFallAt{};            ///< where that fall stood at its longest (x, y)
        double longestFallDrop = 0;                       ///< the height it lost
        std::vector<std::pair<std::string, int>> deaths;  ///< deaths of the run by cause
        std::uint32_t roadSeed = 0;
        std::uint64_t traceHash = 0;
        bool deathBox = false;   ///< the death box has fired
        std::string failReason;  ///< the player's death cause, "" while alive
        int points = 0;          ///< the run's score, to the nearest whole number
        float multiplier = 1;    ///< the mission multiplier
        int set = 0;             ///< the mission set running or next (1 for the first)
        int lives = 1;           ///< lives of the run: the first and every new life
        int revives = 0;         ///< revives taken (adverts and gems)
        std::string biome;       ///< the biome the road is in
        int best = 0;            ///< the all-time best score the profile holds
    };
    std::optional<EndlessState> endless;
    /// The main menu at exit, when there is one.
    struct MenuState {
        std::string section;    ///< the hub's current section, e.g. "LEVEL_SELECTION"
        std::string previous;   ///< the hub's previous section
        bool open = false;      ///< the menu is on screen
        int selectedLevel = 0;  ///< global order number
        int selectedCup = 0;
        /// The level map's pool slots that show a level.
        struct Slot {
            int slot = 0;
            int gon = 0;
            bool open = false;
            int stars = 0;
        };
        std::vector<Slot> slots;
        bool storeOpen = false;    ///< the store panel is on screen
        std::string storeSection;  ///< the panel's section last scrolled to, "" before any
        std::string music;         ///< "menu", "game" or "" when no music plays
    };
    std::optional<MenuState> menu;

    /// The air, sky and camera at exit.
    struct EnvironmentState {
        bool fog = false;
        std::string fogMode;              ///< "linear", "exponential" or "exponentialSquared"
        std::array<float, 3> fogColor{};  ///< r, g, b
        float fogStart = 0, fogEnd = 0, fogDensity = 0;
        std::optional<std::array<float, 3>> background;  ///< the main camera's background colour
        /// The sky backdrop's position and texture offset, when a level has one.
        std::optional<std::array<float, 3>> backdrop;
        float backdropOffset = 0;
        /// The level's clock (hours), sky blend and sun angle, when it runs a time of day.
        std::optional<float> timeOfDay;
        float skyBlend = 0, sunAngle = 0;
        std::string camera;      ///< the main camera's object, "" when none
        std::string liveCamera;  ///< the live virtual camera's object, "" when none
    };
    EnvironmentState environment;

    /// The developer tools of the run (--debug).
    struct DebugState {
        bool enabled = false;
        /// The tool components that exist at exit, by class.
        std::vector<std::string> tools;
        bool fpsOverlay = false;
        /// Lines on the log overlay at exit.
        int logLines = 0;
        /// The number the next screenshot gets.
        int screenshotNumber = 0;
    };
    DebugState debug;
    /// The profile's country code; none without a profile.
    std::optional<std::string> countryCode;
    /// "profile": coins, gems, xp, xpLevel, keys, keysInLevels; null without a profile.
    nlohmann::ordered_json profile;
    /// "dailyTasks": the set (each task's fields), rewardClaimed and nextRoll; null without the task component.
    nlohmann::ordered_json dailyTasks;
    /// "cup": the cup being raced (index, round, rounds, the round's rows, the
    /// standings by total, savedPlace) and each round finished in this run
    /// (`finishedRounds`); null outside a cup.
    nlohmann::ordered_json cup;
    /// "endlessBoard": the endless board as the menu shows it (state, the player's place text,
    /// the shown rows' rank, name and score texts); null without the board.
    nlohmann::ordered_json endlessBoard;
    /// Today's daily event, when the event manager runs.
    struct EventState {
        int eventId = -1;
        std::vector<int> levels;
        bool raceOn = false;
        std::string matchId;  ///< the race being played (the rank client's)
        struct Card {
            int level = 0;
            int attempts = 0;
            bool hasWon = false;
            float bestTime = 0;
            float ghostTime = 0;  ///< 0 without a ghost
            bool clickable = false;
            std::string rank;  ///< the events page card's place text
        };
        std::vector<Card> cards;
    };
    std::optional<EventState> event;

    std::string ToJson() const;
    /// The "server" section.
    void WriteServer(nlohmann::ordered_json& j) const;
    /// The "environment" section.
    void WriteEnvironment(nlohmann::ordered_json& j) const;
    /// The "debug" section.
    void WriteDebug(nlohmann::ordered_json& j) const;
    /// "countryCode": the code, "" while none, null without a profile.
    void WriteCountryCode(nlohmann::ordered_json& j) const;
    /// Writes through a temporary file and a rename; false (logged) on failure.
    bool Write(const std::string& path) const;
};

}  // namespace app
