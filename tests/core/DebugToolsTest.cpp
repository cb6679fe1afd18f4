// The developer tools: the secret button's timing, the log overlay's line
// lifetimes, and, in the started game, what --debug brings (the panel from
// the menu, the level unlock, the frame-rate overlay, numbered screenshots,
// the quit key) and that without it none of it exists or reacts.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BoolVariable.h"
#include "core/ColorSO.h"
#include "core/DEBUG_PrintItemList.h"
#include "core/DebugLogger.h"
#include "core/EditorScreenShots.h"
#include "core/Exit.h"
#include "core/FloatVariable.h"
#include "core/GameManager.h"
#include "core/HiddenDebugButton.h"
#include "core/IRenderCapture.h"
#include "core/IdentifiableAsset.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "core/ScreenShots.h"
#include "core/ScreenshotFiles.h"
#include "core/ToggleFpsVisibility.h"
#include "core/UnlockLevelsDebug.h"
#include "engine/data/AssetDatabase.h"
#include "engine/graphics/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/io/PreferencesStore.h"
#include "engine/io/TempDataFolder.h"
#include "engine/render/PngFile.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/LogCapture.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "support/StartedGame.h"
#include "support/TestSession.h"
#include "ui/DialogMgr.h"
#include "ui/GameUI.h"

namespace {

namespace fs = std::filesystem;
using engine::Input;
using engine::KeyCode;

/// Frames as the game runs them: a key set between two frames is down in the next one only.
void Tick(engine::World& world, int frames = 1) {
    // BeginFrame runs after the world's tick, so input set before the call reaches the components
    // first and only then counts as old.
    for (int i = 0; i < frames; ++i) {
        world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
        Input::BeginFrame();
    }
}

// ---- the secret button ----------------------------------------------------------

struct PressCase {
    const char* name;
    // Must be in rising order, because the test only moves the clock forward to reach each entry.
    std::vector<double> pressesAt;  // seconds from the first
    bool fires;
};

// A game session without assets. Googletest builds the fixture anew for each row, so no press or
// clock state carries over between cases.
class HiddenDebugButtonPresses : public ::testing::TestWithParam<PressCase> {
protected:
    app::GameSession session{test_support::TestSession{.assets = false}};
};

// Plays the row against the game clock: frames run until each press is due, then OnPress is called
// directly, without any pointer input.
TEST_P(HiddenDebugButtonPresses, FireOnEightWithinTwoSeconds) {
    engine::World& world = session.World();
    auto* button = engine::GameObject::Create("Secret")->AddComponent<HiddenDebugButton>();
    int fired = 0;
    // Counts the calls instead of setting a flag, so firing twice in one run would fail as well.
    const engine::Subscription listening = button->EventToTriggerAfterPresses.AddListener([&] { ++fired; });
    Tick(world);
    const double start = engine::Time::GameTime();
    // Game time is a sum of frame steps, so it can end a hair under the wanted moment; the 1e-6
    // keeps that rounding from costing an extra frame. A press therefore lands on the first frame
    // at or after its time.
    for (const double at : GetParam().pressesAt) {
        while (engine::Time::GameTime() - start < at - 1e-6) Tick(world);
        button->OnPress();
    }
    // Idle frames after the last press let an unfinished run lapse, so the flag below must be down
    // whether the button fired or not.
    Tick(world, 200);
    EXPECT_EQ(fired, GetParam().fires ? 1 : 0);
    EXPECT_FALSE(button->pressesHaveBeenStarted);
}

// The window is two seconds from the first press of a run. An eighth press at 1.95 still counts
// and leaves 0.05 seconds for rounding up to a frame, while one at 2.1 does not. In the last row
// the presses at 0 and 0.1 are lost, and the eight from 2.5 to 3.2 take only 0.7 seconds.
INSTANTIATE_TEST_SUITE_P(
    Table, HiddenDebugButtonPresses,
    ::testing::Values(PressCase{"EightQuickPresses", {0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4}, true},
                      PressCase{"EightJustInTime", {0, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 1.95}, true},
                      PressCase{"Seven", {0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2}, false},
                      PressCase{"TheEighthTooLate", {0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 2.1}, false},
                      // A late press starts a new run, which then completes.
                      PressCase{"ANewRunAfterALateOne", {0, 0.1, 2.5, 2.6, 2.7, 2.8, 2.9, 3.0, 3.1, 3.2}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the log overlay -------------------------------------------------------------

TEST(DebugLoggerTest, ALineLivesTenSecondsPlusOnePerLineShownBeforeIt) {
    app::GameSession session{test_support::TestSession{.assets = false}};
    engine::World& world = session.World();
    auto* logger = engine::GameObject::Create("Logger")->AddComponent<DebugLogger>();
    Tick(world);
    const double start = engine::Time::GameTime();
    // Nothing is shown yet, so this line gets the bare ten seconds and goes at about 10.
    logger->AddLog("first");
    // Runs frames up to a moment counted from the first log line, not from the previous call.
    const auto until = [&](double seconds) {
        while (engine::Time::GameTime() - start < seconds) Tick(world);
    };
    until(1);
    logger->AddLog("second");  // one line shown: until 1 + 10 + 1
    until(2);
    Input::SetKey(KeyCode::Space, true);
    Tick(world);
    Input::SetKey(KeyCode::Space, false);  // two shown: "viesti" until about 2 + 10 + 2
    // The newest line is added at the bottom, and the space key alone is enough to add one.
    EXPECT_EQ(logger->logMessage, "first\nsecond\nviesti");
    EXPECT_EQ(logger->logLines, 3);
    // Just past the first line's end at 10; the second has until 12 and the third until about 14,
    // so lines leave in the order they came.
    until(10.1);
    EXPECT_EQ(logger->logMessage, "second\nviesti");
    until(12.1);
    EXPECT_EQ(logger->logMessage, "viesti");
    EXPECT_TRUE(logger->isShowingLog);
    // The third line was added a frame or so after 2, so the check waits a little past 14.
    until(14.2);
    EXPECT_EQ(logger->logLines, 0);
    EXPECT_FALSE(logger->isShowingLog);

    // A second logger gives way to the first.
    engine::GameObject* other = engine::GameObject::Create("Logger2");
    other->AddComponent<DebugLogger>();
    // A Ref turns false once its object is destroyed, which the raw pointer could not show.
    const engine::Ref<engine::GameObject> otherRef(other);
    Tick(world);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(DebugLogger::Instance, logger);
}

// ---- the id printer and the value assets -------------------------------------

TEST(DebugPrintItemListTest, LogsTheCarAndItsEnginesTiresSpoilersAndPaintJobsOnce) {
    // Built with the assets, which the Camaro list at the end of the test is loaded from.
    app::GameSession session{test_support::TestSession{}};
    engine::World& world = session.World();
    auto asset = std::make_shared<CarPartInfoAsset>();
    asset->UniqueID_DONT_MODIFY_DIRECTLY = 100;
    asset->Engines.carPartInfoContainers.resize(2);
    asset->Engines.carPartInfoContainers[0].UniqueID_DONT_MODIFY_DIRECTLY = 1000;
    // A negative id is printed like the others, not skipped.
    asset->Engines.carPartInfoContainers[1].UniqueID_DONT_MODIFY_DIRECTLY = -1;
    asset->Tires.carPartInfoContainers.resize(1);
    asset->Tires.carPartInfoContainers[0].UniqueID_DONT_MODIFY_DIRECTLY = 2000;
    asset->Exhausts.carPartInfoContainers.resize(1);  // not among the printed categories
    asset->PaintJobs.carPartInfoContainers.resize(1);
    asset->PaintJobs.carPartInfoContainers[0].UniqueID_DONT_MODIFY_DIRECTLY = 4000;
    auto* printer = engine::GameObject::Create("Printer")->AddComponent<DEBUG_PrintItemList>();
    printer->Car.Set(asset);
    engine::LogCapture log;
    // Two frames without a request: the component must not print on its own when it starts.
    Tick(world, 2);
    EXPECT_FALSE(log.Contains("100,"));
    // Only raises the request; the list is written during the next frame, which also takes the
    // Print flag down again.
    printer->PrintNow();
    Tick(world);
    EXPECT_FALSE(printer->Print);
    // The order is car, engines, tires, paint jobs. That 4000 directly follows 2000 shows that the
    // exhaust entry left nothing in between.
    EXPECT_TRUE(log.Contains("100,1000,-1,2000,4000", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("fuu fuu", engine::LogLevel::Error));
    // Emptied so that the next check can only find lines written after the first printing.
    log.Clear();
    Tick(world, 3);
    EXPECT_FALSE(log.Contains("100,1000")) << "once per request";

    // The game's own list for the first car, as the debug panel's printer has it.
    std::string error;
    printer->Car.Set(session.Assets()->Load<CarPartInfoAsset>("settings/carparts/Camaro", error));
    ASSERT_TRUE(printer->Car) << error;
    // Only the beginning is compared, so parts added further down the real list do not break the
    // test.
    EXPECT_TRUE(printer->ItemList().starts_with("100,1000,1001")) << printer->ItemList();
}

TEST(ValueAssetsTest, StartFromTheirInitialValues) {
    // Declared before the session, so it is destroyed after it and the files stay in place as long
    // as the session lives.
    engine::test::TempDataFolder root;
    const auto write = [&](const char* name, const char* json) {
        fs::create_directories(root / "settings");
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before any asset is loaded.
        std::ofstream(root / "settings" / name) << json;
    };
    write("Speed.json", R"({"type": "FloatVariable", "fields": {"InitialValue": 2.5}})");
    write("Shown.json", R"({"type": "BoolVariable", "fields": {"InitialValue": true}})");
    write("Gold.json", R"({"type": "ColorSO", "fields": {"color": "#FFC83D"}})");
    write("Task.json", R"({"type": "IdentifiableAsset", "fields": {"Id": "daily-3", "isCard": true}})");
    // The usual test options, with the resource folder swapped for the temporary one. This has to
    // happen before the session is built from them.
    app::GameSession::Options options = test_support::TestSession{};
    options.resourceDir = root.Path().string();
    options.scene = "";
    app::GameSession session(options);
    engine::AssetDatabase& assets = *session.Assets();
    std::string error;
    const auto speed = assets.Load<FloatVariable>("settings/Speed", error);
    ASSERT_TRUE(speed) << error;
    EXPECT_FLOAT_EQ(speed->RuntimeValue, 2.5f);
    // Changing the runtime value to 9 must leave InitialValue at 2.5, since play works on
    // RuntimeValue only.
    speed->RuntimeValue = 9;
    EXPECT_FLOAT_EQ(assets.Load<FloatVariable>("settings/Speed", error)->InitialValue, 2.5f) << "nothing written back";
    const auto shown = assets.Load<BoolVariable>("settings/Shown", error);
    ASSERT_TRUE(shown) << error;
    EXPECT_TRUE(shown->RuntimeValue);
    const auto gold = assets.Load<ColorSO>("settings/Gold", error);
    ASSERT_TRUE(gold) << error;
    EXPECT_NEAR(gold->color.r, 1.0f, 1e-3f);
    // The colour is read from hex pairs: C8 is 200, so green is 200/255, about 0.784, and FF gives
    // a red of 1.
    EXPECT_NEAR(gold->color.g, 200.0f / 255, 1e-3f);
    const auto task = assets.Load<IdentifiableAsset>("settings/Task", error);
    ASSERT_TRUE(task) << error;
    EXPECT_EQ(task->Id, "daily-3");
    EXPECT_TRUE(task->isCard);
}

// ---- the started game --------------------------------------------------------------

/// A renderer stand-in for a game without a window: the screen is a small
/// grey picture, written as a real PNG file.
class FakeCapture final : public IRenderCapture {
public:
    // Registers itself as the capture the game uses, so a test only has to keep one alive while it
    // takes pictures.
    FakeCapture() { Instance = this; }
    // Unregisters only if it is still the current one, so a capture created later is not dropped
    // by the end of an earlier one.
    ~FakeCapture() {
        if (Instance == this) Instance = nullptr;
    }
    bool RenderCamera(engine::Camera&, engine::Texture2D& out, std::string&) override {
        out.Resize(4, 4);
        return true;
    }
    // Calls back before returning, and the picture lives only for that call; the receiver has to
    // write or copy it there and then.
    void CaptureScreen(ScreenCallback done) override {
        engine::Texture2D screen(8, 8);
        done(screen);
    }
    bool WritePng(const std::string& path, const engine::Texture2D& picture, std::string& error) override {
        return engine::PngFile::Write(path, picture, error);
    }
};

/// HOME pointed at a folder of the test's, with or without a desktop.
class HomeFolder {
public:
    // The old HOME is copied into a string first, because setenv may invalidate the pointer getenv
    // gave. XDG_DESKTOP_DIR is removed so that it cannot point to a desktop outside this folder.
    explicit HomeFolder(bool desktop) {
        if (const char* h = std::getenv("HOME")) previous_ = h;
        if (desktop) fs::create_directories(Desktop());
        setenv("HOME", folder_.Path().c_str(), 1);
        unsetenv("XDG_DESKTOP_DIR");
    }
    // The body runs before the members are destroyed, so the previous HOME is back before the
    // temporary folder is deleted.
    ~HomeFolder() {
        if (previous_) setenv("HOME", previous_->c_str(), 1);
    }
    fs::path Desktop() const { return folder_ / "Desktop"; }

private:
    // Its own temporary folder, kept apart from the game's data folder.
    struct Folder {
        Folder() {
            // mkdtemp replaces the X characters in place, so it needs a writable string, and it
            // creates the folder itself. On failure the path stays empty.
            std::string pattern = (fs::temp_directory_path() / "sidestunt-home-XXXXXX").string();
            path_ = mkdtemp(pattern.data()) ? pattern : "";
        }
        ~Folder() {
            // With an error code remove_all reports a failure instead of throwing, which a
            // destructor must not do.
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
        const fs::path& Path() const { return path_; }
        fs::path operator/(const char* name) const { return path_ / name; }
        fs::path path_;
    } folder_;
    // Empty when HOME was not set at all, which differs from HOME set to an empty text.
    std::optional<std::string> previous_;
};

// Names the tools present in the world, inactive ones included, so a failed comparison prints
// which ones turned up. A new tool needs a line here, and the count expected by the panel test
// then rises too.
std::vector<std::string> ToolsIn(const engine::World& world) {
    std::vector<std::string> found;
    const auto add = [&](const char* name, bool present) {
        if (present) found.emplace_back(name);
    };
    add("DebugLogger", world.FindObjectOfType<DebugLogger>(true));
    add("HiddenDebugButton", world.FindObjectOfType<HiddenDebugButton>(true));
    add("UnlockLevelsDebug", world.FindObjectOfType<UnlockLevelsDebug>(true));
    add("ToggleFpsVisibility", world.FindObjectOfType<ToggleFpsVisibility>(true));
    add("ScreenShots", world.FindObjectOfType<ScreenShots>(true));
    add("EditorScreenShots", world.FindObjectOfType<EditorScreenShots>(true));
    add("Exit", world.FindObjectOfType<Exit>(true));
    add("DEBUG_PrintItemList", world.FindObjectOfType<DEBUG_PrintItemList>(true));
    return found;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One frame with the key down and one with it up. Without the second frame, two calls in a row
// would look like one long press.
void Press(engine::World& world, KeyCode key) {
    Input::SetKey(key, true);
    Tick(world);
    Input::SetKey(key, false);
    Tick(world);
}

TEST(DebugTools, WithoutDebugNoneExistsAndTheKeysDoNothingOfThis) {
    // Comes before the game, so HOME already points to the test's folder when the game starts, and
    // is restored only after the game has ended.
    HomeFolder home(true);
    test_support::StartedGame game;
    // A working capture is in place, so missing pictures below mean that no tool asked for one,
    // not that none could be taken.
    FakeCapture capture;
    EXPECT_EQ(ToolsIn(*game.world), std::vector<std::string>{});
    EXPECT_EQ(engine::GameObject::Find("DebugHiddenButton"), nullptr);
    Press(*game.world, KeyCode::S);
    Press(*game.world, KeyCode::Space);
    Input::SetKey(KeyCode::Escape, true);
    // Held for 30 frames, far longer than the single frame that quits the game in the debug test
    // further down.
    Tick(*game.world, 30);
    Input::SetKey(KeyCode::Escape, false);
    EXPECT_FALSE(engine::Application::QuitRequested());
    EXPECT_EQ(DebugLogger::Instance, nullptr);
    // Pictures go to the desktop or, without one, to the data folder, so both are checked.
    EXPECT_FALSE(fs::exists(home.Desktop() / "ScreenShots"));
    EXPECT_FALSE(fs::exists(game.data / "ScreenShots"));
    EXPECT_FALSE(engine::PreferencesStore::Current().HasKey(ScreenshotFiles::NumberKey));
    EXPECT_FALSE(GameManager::Instance->SHOW_FPS_ON_SCREEN);
}

TEST(DebugTools, EightPressesOnTheMenuOpenThePanelWhoseButtonsWork) {
    test_support::StartedGame game(false, true);
    // These arguments start the game with the developer tools: each of the eight kinds that
    // ToolsIn looks for is there.
    EXPECT_EQ(ToolsIn(*game.world).size(), 8u);
    ASSERT_TRUE(engine::UiAutomation::IsClickable("DebugHiddenButton")) << "on the menu";
    EXPECT_FALSE(engine::UiAutomation::IsClickable("BtnDebugUnlock"));
    // Five frames between clicks put the eighth 35 frames after the first, which has to fit in the
    // button's two seconds.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(engine::UiAutomation::Click("DebugHiddenButton"));
        Tick(*game.world, 5);
    }
    ASSERT_TRUE(engine::UiAutomation::IsClickable("BtnDebugUnlock"));
    // Opening the panel writes one log line itself; the count further down builds on it.
    EXPECT_EQ(DebugLogger::Instance->logLines, 1);

    // Every level opens.
    const LevelDataManager& levels = *LevelDataManager::Instance;
    ASSERT_GT(levels.NumberOfLevels(), 1);
    // The last level must be closed beforehand, or the loop after the unlock would prove nothing.
    EXPECT_FALSE(levels.IsLevelOpen(levels.NumberOfLevels() - 1));
    ASSERT_TRUE(engine::UiAutomation::Click("BtnDebugUnlock"));
    for (int gon = 0; gon < levels.NumberOfLevels(); ++gon) EXPECT_TRUE(levels.IsLevelOpen(gon)) << gon;

    // The frame-rate line is left out until asked for.
    EXPECT_FALSE(GameManager::Instance->SHOW_FPS_ON_SCREEN);
    // Asked with inactive objects included: before the first click the text does not exist at all,
    // rather than being hidden.
    EXPECT_EQ(GameManager::Instance->GetComponentInChildren<engine::Text>(true), nullptr);
    ASSERT_TRUE(engine::UiAutomation::Click("BtnDebugFps"));
    Tick(*game.world, 2);
    EXPECT_TRUE(GameManager::Instance->SHOW_FPS_ON_SCREEN);
    const engine::Text* line = GameManager::Instance->GetComponentInChildren<engine::Text>();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->text.find(" fps, "), std::string::npos) << line->text;
    ASSERT_TRUE(engine::UiAutomation::Click("BtnDebugFps"));
    Tick(*game.world, 2);
    // Here only active objects are searched, so a text that is kept but switched off passes.
    EXPECT_EQ(GameManager::Instance->GetComponentInChildren<engine::Text>(), nullptr) << "hidden again";
    // One line from opening the panel plus one for each of the three clicks since: unlock, frame
    // rate on, frame rate off. They all still show because a line lives at least ten seconds.
    EXPECT_EQ(DebugLogger::Instance->logLines, 4);

    ASSERT_TRUE(engine::UiAutomation::Click("BtnDebugClose"));
    EXPECT_FALSE(engine::UiAutomation::IsClickable("BtnDebugUnlock"));
    // Off the menu the secret corner is free for the level's own buttons.
    GameManager::Instance->LoadLevel(0);
    // Gives the level time to load and the menu to go away before the button is looked for.
    Tick(*game.world, 120);
    EXPECT_FALSE(engine::UiAutomation::IsClickable("DebugHiddenButton"));
}

TEST(DebugTools, ScreenshotNumbersGoOnFromTheStoredOne) {
    struct Case {
        bool desktop;
    };
    // Each pass builds its own home, game and capture, so the stored number and the files of the
    // first cannot affect the second.
    for (const Case c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.desktop ? "desktop" : "no desktop");
        HomeFolder home(c.desktop);
        test_support::StartedGame game(false, true);
        FakeCapture capture;
        // The same rule as the game's: the desktop if there is one, else the game's data folder.
        const fs::path folder = (c.desktop ? home.Desktop() : game.data.Path()) / "ScreenShots";
        // Stored while the game is already running, so the number has to be taken from the
        // preferences when the picture is made.
        OptionsHelper::SetInt(ScreenshotFiles::NumberKey, 41);
        fs::create_directories(folder);
        { std::ofstream(folder / "ScreenShot42.png") << "an older picture"; }
        // The first press writes number 41. For the second, 42 is taken by the older file, so it
        // writes 43 and leaves 44 as the next number.
        Press(*game.world, KeyCode::S);
        Press(*game.world, KeyCode::S);
        engine::Texture2D picture;
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read((folder / "ScreenShot41.png").string(), picture, error)) << error;
        // Eight pixels is the width of FakeCapture's screen; its camera picture is only 4 wide, so
        // this proves that the whole screen was taken.
        EXPECT_EQ(picture.Width(), 8);
        EXPECT_TRUE(engine::PngFile::Read((folder / "ScreenShot43.png").string(), picture, error)) << error;
        EXPECT_EQ(ReadFile(folder / "ScreenShot42.png"), "an older picture") << "never written over";
        EXPECT_EQ(OptionsHelper::GetInt(ScreenshotFiles::NumberKey, 0), 44);
        // The component's own counter has to agree with the stored one, or the next picture would
        // start from a different number.
        EXPECT_EQ(game.world->FindObjectOfType<ScreenShots>()->mCurrentScreenshotNumber, 44);
    }
}

TEST(DebugTools, AHeldEscapeSavesAndQuitsAndNoLongerPauses) {
    test_support::StartedGame game(false, true);
    GameManager::Instance->LoadLevel(0);
    // Lets the level load and its interface come up, which the two assertions below confirm before
    // Escape is pressed.
    Tick(*game.world, 240);
    ASSERT_NE(GameUI::Instance, nullptr);
    ASSERT_TRUE(GameUI::Instance->GameOnUI && GameUI::Instance->GameOnUI->ActiveInHierarchy());
    // Coins and a preference are changed without saving, so the quit has unsaved data in more than
    // one place to write.
    PlayfabDataManager::Instance->SetCoins(777);
    OptionsHelper::SetInt("passedLevelCount", 3);
    Input::SetKey(KeyCode::Escape, true);
    // One frame with Escape down is enough: saving and the quit request both happen within it.
    Tick(*game.world);
    Input::SetKey(KeyCode::Escape, false);
    EXPECT_TRUE(engine::Application::QuitRequested());
    EXPECT_EQ(engine::Time::TimeScale(), 1) << "no pause";
    // Nothing may be left waiting after the quit request, neither the player data, the local data
    // nor the preferences.
    EXPECT_FALSE(PlayfabDataManager::Instance->IsSavePending());
    EXPECT_FALSE(LocalDataManager::Instance->Dirty());
    EXPECT_FALSE(engine::PreferencesStore::Current().Dirty());
    // What the disk holds now is what a fresh start reads.
    const engine::PreferencesStore onDisk(game.data.Path());
    // Read through a second store opened on the same folder, so the 3 comes from the file and not
    // from the running game's memory.
    EXPECT_EQ(onDisk.GetInt("passedLevelCount"), 3);
}

}  // namespace
