// The progression screens as the player sees them, windowed under the test's
// own X server: the daily-task window with a claimable row, the level-up
// screen after a win from just below a level boundary, and the key progress
// window. Set SIDESTUNT_SHOT_DIR to keep the pictures.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

#include "app/GameSession.h"
#include "core/LocalDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Color32.h"
#include "engine/render/PngFile.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "support/DailyClock.h"
#include "support/GameProcess.h"
#include "support/MenuSave.h"
#include "ui/DailyTaskData.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

// Each channel must differ by strictly less than the tolerance, so with the default 18 a green of
// 186 accepts 169 to 203. A single channel out of range rejects the colour.
bool Near(Color32 c, int r, int g, int b, int tolerance = 18) {
    return std::abs(c.r - r) < tolerance && std::abs(c.g - g) < tolerance && std::abs(c.b - b) < tolerance;
}
// Bounds a range rather than a distance from one colour. The upper limit on green and the low
// limit on blue keep white out, which has red just as high.
bool IsGold(Color32 c) { return c.r > 225 && c.g > 165 && c.g < 225 && c.b < 110; }
bool IsGreen(Color32 c) { return Near(c, 61, 186, 90); }
bool IsRow(Color32 c) { return Near(c, 46, 64, 100, 14); }
bool IsKey(Color32 c) { return Near(c, 0xB7, 0x9C, 0xF0, 24); }

// Lets the tests name places in canvas units from the screen centre, y up, whatever the picture's
// pixel size. Capture fills both fields before anything is sampled.
struct Shot {
    engine::Texture2D image;
    float scale = 1;
    Color32 At(float ux, float uy) const {
        // With a scale of 2/3 on a 1280 x 720 picture, the point (-500, 200) gives x = 640 -
        // 333.3, rounded to 307, and y = 360 - 133.3, rounded to 227 from the top.
        const int x = static_cast<int>(std::lround(image.Width() / 2.0f + ux * scale));
        const int y = static_cast<int>(std::lround(image.Height() / 2.0f - uy * scale));
        // The row was counted from the top and is flipped here for GetPixel: 227 becomes 719 - 227
        // = 492.
        return image.GetPixel(x, image.Height() - 1 - y);
    }
    // The fraction of samples in the box that pass the test, so a check can tolerate text, icons
    // or soft edges lying over the colour it looks for.
    template <class Test>
    float Share(float x0, float y0, float x1, float y1, Test test) const {
        int hits = 0, all = 0;
        // A step of 1 / scale canvas units is one pixel, 1.5 units at 2/3. A box of 200 by 40
        // units takes 134 x 27 = 3618 samples.
        for (float uy = y0; uy <= y1; uy += 1 / scale)
            for (float ux = x0; ux <= x1; ux += 1 / scale) {
                hits += test(At(ux, uy)) ? 1 : 0;
                ++all;
            }
        // A box with its corners swapped yields no samples and returns 0 instead of dividing by
        // zero.
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0;
    }
};

// Progress and the done flag are set independently; nothing here derives one from the other, so
// callers keep them consistent.
DailyTaskData Task(DailyTaskType type, DailyTaskDifficulty difficulty, int needed, int current, bool done) {
    DailyTaskData task;
    task.TaskType = type;
    task.Difficulty = difficulty;
    task.AmountNeededForCompletion = needed;
    task.CurrentAmount = current;
    task.IsCompleted = done;
    task.CoinsAwarded = 100;
    return task;
}

class ProgressionScreenshot : public ::testing::Test {
protected:
    // Runs once before the suite's first test, which is why the result and its reason are static
    // members.
    static void SetUpTestSuite() { display_ = GameProcess::EnsureDisplay(why_); }
    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no X display: " << why_;
    }

    /// A returning player's save, then `more` changes it in a session of its own.
    fs::path Save(const std::string& name, const test_support::MenuSave& save,
                  const std::function<void()>& more) const {
        // Takes its folder from the test's name, as Capture does for its picture, so the two stay
        // apart.
        const fs::path data = game_.Path(name + "-data");
        save.WriteTo(data);
        app::GameSession::Options options;
        options.resourceDir = SIDESTUNT_RESOURCE_DIR;
        options.dataDir = data.string();
        options.audio = std::nullopt;
        options.particles = false;
        app::GameSession session(options);
        // The session runs a few frames before the change, because `more` and the saves below go
        // through the managers' Instance pointers.
        for (int i = 0; i < 20; ++i) session.World().Tick(engine::FrameLoop::HeadlessFrameSeconds);
        // `more` must hold a callable, since calling an empty std::function throws.
        more();
        // Both managers are written out while the session still lives; the game process started
        // later sees the changes only through these files.
        PlayfabDataManager::Instance->SavePlayfabdataLocally();
        LocalDataManager::Instance->Save();
        return data;
    }

    // Returns false only when no window could be had, which callers turn into a skip. Other
    // problems are recorded as test failures and still return true, so callers must check
    // HasFailure before sampling.
    bool Capture(const std::string& name, const fs::path& data, const std::string& args, int frames, Shot& shot,
                 std::string& why) {
        const fs::path png = game_.Path(name + ".png");
        const int code = game_.RunWindowed(
            "--clock 2026-12-19T12:00:00 --data-dir " + data.string() + " --frames " + std::to_string(frames) +
            " --fixed-step --width 1280 --height 720 --screenshot " + png.string() + " " + args);
        // Comes before the exit code check, so that a machine without a usable window skips the
        // test instead of failing it.
        if (game_.FoundNoWindow(code, why)) return false;
        EXPECT_EQ(code, 0) << game_.Output();
        EXPECT_EQ(game_.Err().find("no button"), std::string::npos) << game_.Err();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), shot.image, error)) << error << "\n" << game_.Output();
        // Both ratios are 2/3 for the size passed above; a change to --width or --height must be
        // repeated here or the sampled places shift.
        shot.scale = std::min(1280 / 1920.0f, 720 / 1080.0f);
        if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
            // The error code overload keeps a failed copy, such as one into a folder that does not
            // exist, from throwing or failing the test.
            std::error_code ec;
            fs::copy_file(png, fs::path(keep) / ("progression-" + png.filename().string()),
                          fs::copy_options::overwrite_existing, ec);
        }
        return true;
    }

    // Mutable because Save is const yet takes its paths from it.
    mutable GameProcess game_{"progression-shots"};
    static inline bool display_ = false;
    static inline std::string why_;
};

TEST_F(ProgressionScreenshot, TheTaskWindowWithAClaimableRow) {
    const fs::path data = Save("tasks", {}, [] {
        // Three tasks joined by "!": one complete at 2 of 2, and two unfinished at 5 of 12 and
        // 1200 of 5000, so only the first can show a claim control.
        LocalDataManager::Instance->SetDailyTaskProgress(
            Task(DailyTaskType::CompleteLevel, DailyTaskDifficulty::Easy, 2, 2, true).ToJson() + "!" +
            Task(DailyTaskType::FrontFlips, DailyTaskDifficulty::Medium, 12, 5, false).ToJson() + "!" +
            Task(DailyTaskType::DistanceDriven, DailyTaskDifficulty::Hard, 5000, 1200, false).ToJson());
        // Twelve hours after the fixed clock Capture passes, so this time still lies ahead during
        // the run, whatever the real date.
        LocalDataManager::Instance->SetTaskRandomizationTime(test_support::LocalTime("2026-12-20T00:00:00"));
    });
    Shot s;
    std::string why;
    if (!Capture("tasks", data, "--input \"1:click=Side_Tasks;1.5:click=BtnOpenDailyTasks\"", 200, s, why))
        GTEST_SKIP() << why;
    // A picture that failed to load has no pixels worth sampling, so the test stops at the
    // recorded failure.
    if (HasFailure()) return;
    // Three rows under the window's title; the first one's claim control is green.
    EXPECT_GT(s.Share(-500, 200, -300, 240, IsRow), 0.5f) << "first row";
    EXPECT_GT(s.Share(-500, -110, -300, -80, IsRow), 0.5f) << "third row";
    EXPECT_GT(s.Share(600, 170, 700, 230, IsGreen), 0.4f) << "the claim control of the completed task";
}

TEST_F(ProgressionScreenshot, TheLevelUpScreenAfterAWinFromJustBelowALevel) {
    test_support::MenuSave save;
    save.stars = {};
    const fs::path data = Save("levelup", save, [] {
        PlayfabDataManager::Instance->AddXP(3450);
        // Equal to the experience just added, so what the screen has yet to show is only what the
        // win itself earns.
        LocalDataManager::Instance->SetPreviousShownExperience(3450);
    });
    Shot s;
    std::string why;
    // Needs far more frames than the menu tests because the level is driven to its end, with the
    // gas on from the start.
    if (!Capture("levelup", data, "--level 0 --input \"0:gas\"", 1950, s, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
    // The screen's title in gold over its box, the new level's number below it.
    EXPECT_GT(s.Share(-120, 250, 120, 280, IsGold), 0.15f) << "the level-up title";
    // Cannot match the title's gold, which requires green below 225 and blue below 110.
    const auto white = [](Color32 c) { return c.r > 225 && c.g > 225 && c.b > 225; };
    EXPECT_GT(s.Share(-40, 20, 40, 100, white), 0.1f) << "the new level's number";
}

TEST_F(ProgressionScreenshot, TheKeyProgressWindow) {
    const fs::path data = Save("keys", {}, [] {
        // A reference, so the entries land in the live player data that Save writes afterwards; a
        // copy would be lost.
        auto& keys = PlayfabDataManager::Instance->PlayerData.SecretCollectibles;
        keys["10001"] = {0, 1, 2, 3};
        keys["10002"] = {0, 1, 2, 3};
        keys["10003"] = {0, 1, 2, 3};
        // Three levels with four keys each make 12, and a last seen amount of 3 leaves nine for
        // the bar to gain.
        LocalDataManager::Instance->SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(3);
    });
    Shot s;
    std::string why;
    if (!Capture("keys", data, "--input \"1:click=BtnSecretKeys\"", 240, s, why)) GTEST_SKIP() << why;
    if (HasFailure()) return;
    // The key button opens the dialog; from 3 to 12 keys the bar fills in the colour of the keys.
    EXPECT_GT(s.Share(-440, -10, -100, 0, IsKey), 0.5f) << "the filled part of the key bar";
}

}  // namespace
