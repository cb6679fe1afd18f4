/*
 * Pins down that IsRunning holds for GameState::Running alone: Null, NotStarted and GameOver must
 * all give false, as a finished race is not running.
 */
#include <gtest/gtest.h>

#include "core/GameStateExtensionMethods.h"

namespace {

TEST(GameStateExtensionMethodsTest, OnlyRunningIsRunning) {
    EXPECT_FALSE(GameStateExtensionMethods::IsRunning(GameState::Null));
    EXPECT_FALSE(GameStateExtensionMethods::IsRunning(GameState::NotStarted));
    EXPECT_TRUE(GameStateExtensionMethods::IsRunning(GameState::Running));
    EXPECT_FALSE(GameStateExtensionMethods::IsRunning(GameState::GameOver));
}

}  // namespace
