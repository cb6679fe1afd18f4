#pragma once

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/graphics/Texture2D.h"
#include "engine/render/PngFile.h"
#include "support/GameProcess.h"

namespace test_support {

/// Runs campaign levels in a window under a private X server and keeps the
/// pictures in the test output folder's `folder` for people to look at.
class LevelShotTest : public ::testing::Test {
protected:
    struct Shot {
        engine::Texture2D image;
        nlohmann::json report;
    };
    LevelShotTest(std::string folder, const std::string& tag) : folder_(std::move(folder)), game(tag) {}

    /// Plays `level` with `input` for `frames` fixed-step frames and keeps the picture as `name`.png;
    /// `extra` options go on the game's command line.
    bool Take(const std::string& name, int level, const std::string& input, int frames, Shot& shot, int width = 960,
              int height = 540, const std::string& extra = "") {
        namespace fs = std::filesystem;
        std::string why;
        if (!GameProcess::EnsureDisplay(why)) {
            skip = why;
            return false;
        }
        const fs::path dir = fs::path(SIDESTUNT_TEST_OUTPUT_DIR) / folder_;
        fs::create_directories(dir);
        const fs::path png = dir / (name + ".png"), report = game.Path(name + ".json");
        const int code =
            game.RunWindowed("--level " + std::to_string(level) + " --input \"" + input + "\" --fixed-step --frames " +
                             std::to_string(frames) + " --width " + std::to_string(width) + " --height " +
                             std::to_string(height) + " --data-dir " + game.Path(name).string() + " --screenshot " +
                             png.string() + " --report " + report.string() + (extra.empty() ? "" : " " + extra));
        if (game.FoundNoWindow(code, why)) {
            skip = why;
            return false;
        }
        EXPECT_EQ(code, 0) << game.Err();
        std::string error;
        EXPECT_TRUE(engine::PngFile::Read(png.string(), shot.image, error)) << error;
        shot.report = GameProcess::ReadJson(report);
        return code == 0 && shot.image.Width() == width && shot.report.is_object();
    }
    /// The share of the picture's pixels that pass.
    static double Share(const engine::Texture2D& image, const std::function<bool(engine::Color32)>& pass) {
        int passed = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) passed += pass(image.GetPixel(x, y)) ? 1 : 0;
        return static_cast<double>(passed) / (image.Width() * image.Height());
    }

private:
    std::string folder_;

protected:
    GameProcess game;
    std::string skip;
};

}  // namespace test_support
