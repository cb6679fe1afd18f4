// Game sessions one after another in one process: the second plays exactly
// as a fresh process does, whatever the first left behind.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/GameOptions.h"
#include "app/GameRunner.h"
#include "app/GameSession.h"
#include "app/SessionStatics.h"
#include "engine/graphics/QualitySettings.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "garage/TestDrive.h"
#include "support/GameProcess.h"
#include "ui/ToastMgr.h"
#include "vehicles/InputController.h"

namespace {

using test_support::GameProcess;

// Runs one set of arguments either inside the test process or as a new process, so that the two
// reports can be compared. The name given to a run picks both its data folder and its report file.
// Runs that must not see each other's save therefore need different names.
class GameSessionTest : public ::testing::Test {
protected:
    /// The game's command line for a headless run with its own data folder and report.
    std::vector<std::string> Args(const std::string& args, const std::string& name) const {
        // The fixed seed gives the compared runs the same random start.
        std::vector<std::string> out = {"--headless", "--seed", "5", "--data-dir", Dir(name), "--report", Report(name)};
        std::string word;
        // The space added at the end pushes out the last word: "--level 0" gives "--level" and
        // "0". Repeated spaces add no empty words. Quotes have no meaning here, so a value cannot
        // contain a space.
        for (char c : args + " ") {
            if (c != ' ') {
                word += c;
            } else if (!word.empty()) {
                out.push_back(word);
                word.clear();
            }
        }
        return out;
    }
    std::string Dir(const std::string& name) const { return game.Path(name).string(); }
    std::string Report(const std::string& name) const { return game.Path(name + ".json").string(); }

    /// Runs the game in this process, as a session of its own; its report.
    std::string RunHere(const std::string& args, const std::string& name) {
        std::string error;
        auto options = app::GameOptions::Parse(Args(args, name), error);
        EXPECT_TRUE(options) << error;
        // ASSERT_TRUE cannot be used in a function that returns a value, so this return keeps
        // refused options from being dereferenced below.
        if (!options) return {};
        EXPECT_EQ(app::GameRunner(*options).Run(), 0) << args;
        return GameProcess::Read(Report(name));
    }
    /// Runs the built game as a new process; its report.
    std::string RunFresh(const std::string& args, const std::string& name) {
        std::string line;
        // The quotes hold a word like 0:gas;21:click=btn_continue together, since a shell would
        // otherwise end the command at the semicolon.
        for (const std::string& a : Args(args, name)) line += "'" + a + "' ";
        EXPECT_EQ(game.Run(line), 0) << game.Err();
        return GameProcess::Read(Report(name));
    }

    GameProcess game{"sessions"};
};

TEST_F(GameSessionTest, TheSecondSessionInAProcessReportsAsAFreshProcess) {
    // Each case is a session to leave traces and a session that must not notice them.
    const struct {
        const char* label;
        const char* first;
        const char* second;
    } cases[] = {
        {"the same run twice", "--level 0 --input 0:gas --frames 1500", "--level 0 --input 0:gas --frames 1500"},
        // The first session ends with the gas held by its script; the second holds nothing.
        {"gas held at the end", "--level 0 --input 0:gas --frames 400", "--level 0 --frames 400"},
        {"a won level, then the menu",
         "--level 0 --input 0:gas;21:click=btn_continue;26:click=btn_continue --frames 1700", "--frames 240"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The distance from the start of the array is the case's index, so the tags are "0", "1"
        // and "2". The loop variable must stay a reference for this to work.
        const std::string tag = std::to_string(&c - cases);
        // The order matters: the first session has to end in this process before the second
        // starts. The fresh process then gives the report to compare with.
        const std::string first = RunHere(c.first, "first" + tag);
        const std::string second = RunHere(c.second, "second" + tag);
        const std::string fresh = RunFresh(c.second, "fresh" + tag);
        // Two empty reports would compare equal and prove nothing.
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(second, fresh);
        // Compares the texts, not the pointers. Where both command lines are the same, the first
        // session's report must match as well.
        if (std::string(c.first) == c.second) {
            EXPECT_EQ(first, second);
        }
    }
    // Without the reset, the held gas drove the second session's car off by itself.
    const auto still = nlohmann::json::parse(GameProcess::Read(Report("second1")));
    // "second1" is the second session of the case with index 1, which gives no input for 400
    // frames.
    EXPECT_EQ(still["levelState"]["state"], "NotStarted") << still.dump();
}

TEST_F(GameSessionTest, EndingASessionClearsItsSingleInstancesAndWhatItChanged) {
    {
        // The inner block ends the session's life at its closing brace, so the checks after it see
        // the state left by its destruction.
        app::GameSession::Options options;
        options.dataDir = Dir("data");
        options.audio = std::nullopt;
        app::GameSession session(options);
        ASSERT_TRUE(session.Started()) << session.Error();
        for (int i = 0; i < 20; ++i) session.World().Tick(1.0 / 60);
        // Counts the instances that are set. Without this the null checks after the block would
        // also pass for a session that never brought anything up.
        int live = 0;
        for (const auto& [name, instance] : app::SessionStatics::SingleInstances()) live += instance ? 1 : 0;
        EXPECT_GT(live, 10) << "the base scene's managers are up";
        // From here on, process-wide state is moved away from its expected resting value, so that
        // a missing reset shows below. Fog is flipped instead of set, which changes it whatever it
        // was.
        InputController::SetHeldByScript(true);
        InputController::SetGasInput(true);
        engine::Application::Quit();
        engine::QualitySettings::SetQualityLevel(0);
        engine::RenderSettings::Current().fog = !engine::RenderSettings::Current().fog;
        Common::ToastMgr::FirstInited = true;
        TestDrive::IsTestDriving = true;
    }
    for (const auto& [name, instance] : app::SessionStatics::SingleInstances()) EXPECT_EQ(instance, nullptr) << name;
    EXPECT_FALSE(InputController::IsHeldByScript());
    EXPECT_FALSE(InputController::isGasDown);
    EXPECT_FALSE(engine::Application::QuitRequested());
    // The level was set to 0 inside the block, so reading 2 here means that ending the session put
    // it back.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(engine::RenderSettings::Current().fog, engine::RenderSettings{}.fog);
    EXPECT_FALSE(Common::ToastMgr::FirstInited);
    EXPECT_FALSE(TestDrive::IsTestDriving);
    EXPECT_EQ(engine::Application::PersistentDataPath(), "") << "the folder the process had before";
}

}  // namespace
