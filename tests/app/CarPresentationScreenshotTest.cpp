// The cars as the player sees them, under a private X server: every model's
// picture side by side, tuned rivals in a race, a car at speed with its
// flames, dust and speed lines, a driver leaning back, and the draw calls of
// every campaign level with its cars. The pictures are kept in the test
// output folder (CarModels.png, CarRace.png, CarAtSpeed.png, CarLean.png and
// its close-up CarLean-close.png).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/Car.h"
#include "core/CarExtensionMethods.h"
#include "engine/graphics/Texture2D.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using test_support::GameProcess;

fs::path Output(const std::string& name) { return fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / name; }

/// Pixels of [x0, x1) x [y0, y1) (0..1 of the picture) that pass.
int Count(const engine::Texture2D& image, const std::function<bool(Color32)>& pass, double x0 = 0, double y0 = 0,
          double x1 = 1, double y1 = 1) {
    int n = 0;
    for (int y = static_cast<int>(y0 * image.Height()); y < static_cast<int>(y1 * image.Height()); ++y)
        for (int x = static_cast<int>(x0 * image.Width()); x < static_cast<int>(x1 * image.Width()); ++x)
            n += pass(image.GetPixel(x, y));
    return n;
}

bool Flame(Color32 c) { return c.r > 200 && c.g > 70 && c.g < 170 && c.b < 70; }

class CarPresentationScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!GameProcess::EnsureDisplay(why)) GTEST_SKIP() << why;
    }
    /// A windowed run of a level with the controls, its picture and its report.
    nlohmann::json RunLevel(const std::string& level, const std::string& input, int frames, const fs::path& shot) {
        const fs::path report = game.Path("r.json");
        const int code = game.RunWindowed("--level " + level + " --input \"" + input + "\" --fixed-step --frames " +
                                          std::to_string(frames) + " --width 1280 --height 720 --data-dir " +
                                          game.Path("data").string() + " --screenshot " + shot.string() + " --report " +
                                          report.string());
        EXPECT_EQ(code, 0) << game.Output();
        return GameProcess::ReadJson(report);
    }
    engine::Texture2D Picture(const fs::path& path) {
        engine::Texture2D image;
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(path.string(), image, error)) << error;
        return image;
    }
    GameProcess game{"cars"};
};

TEST_F(CarPresentationScreenshotTest, EveryModelHasABodyOfItsOwn) {
    constexpr int kColumns = 6, kWidth = 342, kHeight = 256;
    const int cars = static_cast<int>(Car::NumberOfCars);
    const int rows = (cars + kColumns - 1) / kColumns;
    engine::Texture2D sheet(kColumns * kWidth, rows * kHeight);
    std::set<std::pair<int, int>> outlines;
    for (int i = 0; i < cars; ++i) {
        const std::string name = CarExtensionMethods::GetEnumName(static_cast<Car>(i));
        SCOPED_TRACE(name);
        const fs::path photo = game.Path(name + ".png");
        ASSERT_EQ(
            game.RunWindowed("--photo " + name + "=" + photo.string() + " --data-dir " + game.Path("data").string()), 0)
            << game.Output();
        const engine::Texture2D image = Picture(photo);
        ASSERT_EQ(image.Width(), kWidth);
        // The car fills a good part of its picture; its outline (the opaque box) is its own.
        int left = kWidth, right = 0, bottom = kHeight, top = 0, opaque = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color32 c = image.GetPixel(x, y);
                if (c.a < 128) continue;
                ++opaque;
                left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y),
                top = std::max(top, y);
                // Rows of six from the top, in model order (pictures count y from the bottom).
                sheet.SetPixel((i % kColumns) * kWidth + x, (rows - 1 - i / kColumns) * kHeight + y, c);
            }
        EXPECT_GT(opaque, kWidth * kHeight / 20);
        outlines.insert({(right - left) / 8, (top - bottom) / 8});
    }
    // Bodies of their own: the outlines of the 34 pictures are not all alike.
    EXPECT_GE(outlines.size(), 12u);
    std::string error;
    EXPECT_TRUE(engine::PngFile::Write(Output("CarModels.png").string(), sheet, error)) << error;
}

TEST_F(CarPresentationScreenshotTest, TunedRivalsRaceWithTheirFlamesAndPaint) {
    const fs::path shot = Output("CarRace.png");
    const nlohmann::json r = RunLevel("8", "0:gas", 300, shot);
    ASSERT_TRUE(r.contains("drawCalls"));
    EXPECT_LE(r["drawCalls"].get<int>(), 100);
    const engine::Texture2D image = Picture(shot);
    EXPECT_GT(Count(image, Flame), 40);
}

TEST_F(CarPresentationScreenshotTest, ACarAtSpeedShowsFlamesDustAndSpeedLines) {
    const fs::path shot = Output("CarAtSpeed.png");
    const nlohmann::json r = RunLevel("0", "0:gas", 240, shot);
    ASSERT_TRUE(r.contains("car"));
    EXPECT_GT(r["car"]["speedKmh"].get<double>(), 150);  // full speed lines
    const auto viewport = r["car"]["viewport"];
    ASSERT_TRUE(viewport.is_array());
    const double cx = viewport[0].get<double>(), cy = viewport[1].get<double>();
    const engine::Texture2D image = Picture(shot);
    // Flames at the tail, desert dust behind the car, white speed lines around it.
    EXPECT_GT(Count(image, Flame, cx - 0.12, cy - 0.15, cx, cy + 0.1), 40);
    const auto sand = [](Color32 c) { return c.r > 200 && c.g > 180 && c.b > 130 && c.b < 200 && c.r - c.b > 30; };
    EXPECT_GT(Count(image, sand, 0, cy - 0.25, cx - 0.1, cy + 0.1), 500);
    const auto white = [](Color32 c) { return c.r > 245 && c.g > 245 && c.b > 245; };
    EXPECT_GT(Count(image, white, cx - 0.3, cy - 0.3, cx + 0.3, cy + 0.3), 10);
}

/// The square of `image` around `centre` (0..1 from the bottom left), `side` pixels a side, drawn `zoom` times larger.
engine::Texture2D Closeup(const engine::Texture2D& image, double cx, double cy, int side, int zoom) {
    engine::Texture2D out(side * zoom, side * zoom);
    const int x0 = static_cast<int>(cx * image.Width()) - side / 2,
              y0 = static_cast<int>(cy * image.Height()) - side / 2;
    for (int y = 0; y < side * zoom; ++y)
        for (int x = 0; x < side * zoom; ++x) {
            const int sx = std::clamp(x0 + x / zoom, 0, image.Width() - 1);
            const int sy = std::clamp(y0 + y / zoom, 0, image.Height() - 1);
            out.SetPixel(x, y, image.GetPixel(sx, sy));
        }
    return out;
}

TEST_F(CarPresentationScreenshotTest, TheDriverLeansBackInAFlip) {
    const fs::path shot = Output("CarLean.png");
    // Off the kicker with the back flip held: the driver is fully back by then.
    const nlohmann::json r = RunLevel("0", "0:gas;2.2:gas+flipb", 160, shot);
    ASSERT_TRUE(r.contains("car"));
    ASSERT_TRUE(r["car"].contains("driver"));
    EXPECT_FLOAT_EQ(r["car"]["driver"]["lean"].get<float>(), -1.0f);
    EXPECT_LT(r["car"]["driver"]["tilt"].get<double>(), -20.0) << "the figure tipped back on its seat";
    const auto viewport = r["car"]["viewport"];
    ASSERT_TRUE(viewport.is_array());
    const engine::Texture2D image = Picture(shot);
    ASSERT_GT(image.Width(), 0);
    // The car as it is drawn, four times larger, for people to see the driver (CarLean-close.png).
    const engine::Texture2D close = Closeup(image, viewport[0].get<double>(), viewport[1].get<double>(), 160, 4);
    std::string error;
    EXPECT_TRUE(engine::PngFile::Write(Output("CarLean-close.png").string(), close, error)) << error;
    // The car fills the close-up, and its driver's light grey suit shows through the glass.
    const auto body = [](Color32 c) { return c.r > 150 && c.g < 60 && c.b < 60; };
    EXPECT_GT(Count(close, body), 160 * 160 * 16 / 20);
    const auto suit = [](Color32 c) {
        return c.r > 180 && c.g > 180 && c.b > 180 && std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 30;
    };
    EXPECT_GT(Count(close, suit), 15 * 16);
}

class CampaignDrawCallsTest : public CarPresentationScreenshotTest, public ::testing::WithParamInterface<int> {};

TEST_P(CampaignDrawCallsTest, ALevelWithItsCarsStaysWithinAHundredDrawCalls) {
    const fs::path report = game.Path("r.json");
    // The picture too: a run for a screenshot draws only its last frames, which are the ones counted.
    const int code = game.RunWindowed("--level " + std::to_string(GetParam()) +
                                      " --input 0:gas --fixed-step --frames 240 --width 640 --height 360 --data-dir " +
                                      game.Path("data").string() + " --report " + report.string() + " --screenshot " +
                                      game.Path("shot.png").string());
    ASSERT_EQ(code, 0) << game.Output();
    const nlohmann::json r = GameProcess::ReadJson(report);
    ASSERT_TRUE(r.contains("drawCalls"));
    EXPECT_GT(r["drawCalls"].get<int>(), 0);
    EXPECT_LE(r["drawCalls"].get<int>(), 100);
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignDrawCallsTest, ::testing::Range(0, 26));

}  // namespace
