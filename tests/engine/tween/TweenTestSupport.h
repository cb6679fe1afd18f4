#pragma once

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"

namespace engine::test {

/// A fresh world driven by whole frames of a chosen length.
class TweenTest : public ::testing::Test {
protected:
    void Frames(int n, double seconds) {
        for (int i = 0; i < n; ++i) world.Tick(seconds);
    }
    World world;
    std::vector<std::string> log;
};

}  // namespace engine::test
