// The event screens in the window under a private X server: the events page
// with the ghosts' car pictures on its cards, and the finish dialog after a
// won and after a lost race. The pictures are kept in the test's folder.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"
#include "support/MenuSave.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

// Day 0 of the events: the first card is level 0, won with the gas alone in about 19 s.
constexpr const char* kClock = " --clock 2023-05-01T12:00:00";
constexpr const char* kSize = " --fixed-step --width 1280 --height 720";

double Share(const engine::Texture2D& image, double x0, double y0, double x1, double y1,
             const std::function<bool(Color32)>& pass) {
    int total = 0, passed = 0;
    for (int y = static_cast<int>(y0 * image.Height()); y < static_cast<int>(y1 * image.Height()); ++y)
        for (int x = static_cast<int>(x0 * image.Width()); x < static_cast<int>(x1 * image.Width()); ++x) {
            ++total;
            if (pass(image.GetPixel(x, y))) ++passed;
        }
    return total ? static_cast<double>(passed) / total : 0.0;
}

class EventScreenshotRun : public ::testing::Test {
protected:
    /// The picture and report of a windowed run on a save with twenty columns open.
    bool Shoot(const std::string& name, int xp, const std::string& input, int frames, engine::Texture2D& image,
               nlohmann::json& report) {
        test_support::MenuSave save;
        save.columnsUnlocked = 20;
        save.xp = xp;
        save.WriteTo(game.Path(name));
        const fs::path shot = game.Path(name + ".png"), json = game.Path(name + ".json");
        const int code = game.RunWindowed("--data-dir " + game.Path(name).string() + kClock + kSize + " --frames " +
                                          std::to_string(frames) + " --input \"" + input + "\" --screenshot " +
                                          shot.string() + " --report " + json.string());
        std::string why;
        if (game.FoundNoWindow(code, why)) {
            skipped = why;
            return false;
        }
        EXPECT_EQ(code, 0) << game.Err();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(shot.string(), image, error)) << error;
        report = GameProcess::ReadJson(json);
        // SIDESTUNT_SHOT_DIR keeps the pictures for a look.
        if (const char* keep = std::getenv("SIDESTUNT_SHOT_DIR")) {
            std::error_code ec;
            fs::copy_file(shot, fs::path(keep) / ("event_" + name + ".png"), fs::copy_options::overwrite_existing, ec);
        }
        return true;
    }
    GameProcess game{"event-shot"};
    std::string skipped;
};

TEST_F(EventScreenshotRun, TheEventsPageShowsTheGhostsCars) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    engine::Texture2D image;
    nlohmann::json r;
    if (!Shoot("page", 0, "1:click=Side_Events", 240, image, r)) GTEST_SKIP() << skipped;
    EXPECT_EQ(r["menu"]["section"], "EVENTS");
    // Each card's car picture: many pixels that are neither the card's dark blue nor the page behind it.
    for (const double x : {0.27, 0.56, 0.85}) {
        const double car = Share(image, x - 0.08, 0.45, x + 0.08, 0.68,
                                 [](Color32 c) { return !(c.b > c.r + 20 && c.r < 70) && c.r + c.g + c.b > 90; });
        EXPECT_GT(car, 0.08) << "the car picture of the card at x " << x;
    }
}

struct FinishCase {
    const char* name;
    int xp;
    const char* input;
    int frames;
    bool won;
};

TEST_F(EventScreenshotRun, TheFinishDialogAfterAWonAndALostRace) {
    std::string why;
    if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    // The easiest ghost is beaten by the gas alone; against the fastest the player brakes for three seconds.
    // The race ends at about 25 s of game time (later with the braking); the dialog is up a moment later.
    const FinishCase cases[] = {
        {"won", 0, "0:gas;1:click=Side_Events;2:click=BtnRace0;4:click=BtnPlay", 1680, true},
        {"lost", 80000, "0:gas;1:click=Side_Events;2:click=BtnRace0;4:click=BtnPlay;12:brake;15:gas", 2040, false},
    };
    for (const FinishCase& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Texture2D image;
        nlohmann::json r;
        if (!Shoot(c.name, c.xp, c.input, c.frames, image, r)) GTEST_SKIP() << skipped;
        ASSERT_TRUE(r.contains("event")) << r.dump();
        EXPECT_EQ(r["event"]["cards"][0]["hasWon"], c.won) << r.dump();
        EXPECT_NE(std::find(r["dialogs"].begin(), r["dialogs"].end(), "EventFinishDialog"), r["dialogs"].end())
            << r["dialogs"].dump();
        // The winner's side carries its car picture.
        const double car = Share(image, 0.17, 0.40, 0.33, 0.62, [](Color32 c) { return c.r + c.g + c.b > 200; });
        EXPECT_GT(car, 0.05);
    }
}

}  // namespace
