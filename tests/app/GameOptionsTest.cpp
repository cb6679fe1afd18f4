/*
 * Feeds argument lists to GameOptions::Parse and checks the fields it fills or the message it
 * leaves behind. Accepted lists are checked for the values given, and an empty list parsed beside
 * several of them shows the defaults. Refused lists share one parameterised test, driven by a
 * table that pairs the arguments with a piece of the expected message. Parse takes the error
 * string by reference, so a test owns one and prints it when a list that should pass is refused.
 */
#include <gtest/gtest.h>

#include "app/GameOptions.h"
#include "core/MyTimeUtils.h"

namespace app {
namespace {

// Flags stand first and last with the value options between them. An option that took one argument
// too many or too few would shift the rest and fail one of the checks.
TEST(GameOptionsTest, ReadsEveryOption) {
    std::string error;
    auto o = GameOptions::Parse({"--headless", "--data-dir", "/tmp/d", "--frames", "120", "--seed", "7", "--report",
                                 "r.json", "--resources", "res", "--verbose"},
                                error);
    // A fatal check, because the lines below dereference the result and a refused list leaves
    // nothing to dereference.
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->reportPath, "r.json");
    EXPECT_EQ(o->resourceDir, "res");
    EXPECT_TRUE(o->verbose);
    EXPECT_FALSE(GameOptions::Parse({}, error)->headless);
}

TEST(GameOptionsTest, ReadsTheLevelInputAndWindowOptions) {
    std::string error;
    auto o = GameOptions::Parse({"--level", "3", "--input", "0:gas", "--screenshot", "s.png", "--screenshot-world",
                                 "--width", "800", "--height", "600"},
                                error);
    ASSERT_TRUE(o) << error;
    // The level stays text even when it is written as a number, so it is compared with "3" and not
    // with 3.
    EXPECT_EQ(o->level, "3");
    EXPECT_EQ(o->input, "0:gas");
    EXPECT_EQ(o->screenshot, "s.png");
    EXPECT_TRUE(o->screenshotWorld);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->height, 600);
    auto d = GameOptions::Parse({}, error);
    // Without the two size options the window is 1280 by 720.
    EXPECT_EQ(d->width, 1280);
    EXPECT_EQ(d->height, 720);
    EXPECT_FALSE(d->screenshotWorld);
}

TEST(GameOptionsTest, ReadsTheDebugOption) {
    std::string error;
    EXPECT_TRUE(GameOptions::Parse({"--debug"}, error)->debug);
    EXPECT_FALSE(GameOptions::Parse({}, error)->debug);
}

// One refused command line. The message part is searched for inside the whole error, so the
// wording around it can change without breaking the case.
struct BadCase {
    std::vector<std::string> args;
    const char* messagePart;
};

TEST(GameOptions, ServerTakesHttpsOrLoopbackHttp) {
    struct Case {
        const char* given;
        const char* kept;
    };
    for (const Case c :
         {Case{"http://127.0.0.1:8080/", "http://127.0.0.1:8080"}, Case{"http://localhost:9", "http://localhost:9"},
          Case{"https://game.example.org/api", "https://game.example.org/api"},
          Case{"http://[::1]:80", "http://[::1]:80"}}) {
        std::string error;
        const auto o = GameOptions::Parse({"--server", c.given}, error);
        ASSERT_TRUE(o) << c.given << ": " << error;
        EXPECT_EQ(o->server, c.kept);
    }
    std::string error;
    EXPECT_EQ(GameOptions::Parse({}, error)->server, "") << "offline by default";
}

TEST(GameOptions, ClockTakesALocalDateAndTime) {
    std::string error;
    const auto o = app::GameOptions::Parse({"--clock", "2026-12-19T21:30:00"}, error);
    ASSERT_TRUE(o) << error;
    // The clock is optional inside the options, so it needs a check of its own before it is
    // dereferenced below.
    ASSERT_TRUE(o->clockMs);
    // The expected milliseconds come from ParseLocal on the same text, so the check does not
    // depend on the time zone of the machine.
    EXPECT_EQ(*o->clockMs, *Common::MyTimeUtils::ParseLocal("2026-12-19T21:30:00"));
}

TEST(GameOptions, DebugPhotoAndGeolocation) {
    std::string error;
    // The photo value is split at its equals sign into a car and a file. The geolocation address
    // has an equals sign too, in its query, and must come through whole.
    const auto o = GameOptions::Parse(
        {"--debug", "--photo", "Pickup_1954=out/car.png", "--geolocation", "https://geo.example.org/json.gp?lang=en"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->debug);
    EXPECT_EQ(o->photoCar, "Pickup_1954");
    EXPECT_EQ(o->photoFile, "out/car.png");
    EXPECT_EQ(o->geolocation, "https://geo.example.org/json.gp?lang=en");
    const auto d = GameOptions::Parse({}, error);
    EXPECT_FALSE(d->debug) << "no developer tools by default";
    EXPECT_EQ(d->photoCar, "");
    EXPECT_EQ(d->geolocation, "") << "the country is not asked by default";
    // Plain http is accepted here because the host is this machine; the table below refuses it for
    // geo.example.org.
    EXPECT_EQ(GameOptions::Parse({"--geolocation", "http://127.0.0.1:9/json"}, error)->geolocation,
              "http://127.0.0.1:9/json");
}

class BadOptions : public ::testing::TestWithParam<BadCase> {};

// Runs once per table row. A refusal has two halves, an empty result and a message, and both are
// checked.
TEST_P(BadOptions, AreRefusedWithAClearMessage) {
    std::string error;
    EXPECT_FALSE(GameOptions::Parse(GetParam().args, error));
    EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

// Rows cover a missing value, a malformed one and one out of range. The seed 99999999999 is above
// 4294967295, the largest 32-bit unsigned number; "12x" starts as a number but does not end as
// one; 2026-02-30 has the right shape but is no real day, and the row after it lacks the T. Tests
// are named by row index, Case0 onwards, since the arguments hold characters that googletest does
// not allow in names. A row put in the middle therefore renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(BadCase{{"--fly"}, "unknown option \"--fly\""}, BadCase{{"--frames"}, "--frames needs"},
                      BadCase{{"--frames", "ten"}, "whole number"}, BadCase{{"--frames", "-5"}, "whole number"},
                      BadCase{{"--frames", "12x"}, "whole number"}, BadCase{{"--seed", "99999999999"}, "--seed needs"},
                      BadCase{{"--report"}, "--report needs"}, BadCase{{"--data-dir"}, "--data-dir needs"},
                      BadCase{{"--level"}, "--level needs"}, BadCase{{"--level", ""}, "--level needs a value"},
                      BadCase{{"--input", "0:fly"}, "unknown control \"fly\""},
                      BadCase{{"--width", "10"}, "--width needs"}, BadCase{{"--height", "9000"}, "--height needs"},
                      BadCase{{"--server", "http://example.org"}, "plain http is only for a server on this machine"},
                      BadCase{{"--server", "ftp://127.0.0.1"}, "http:// or https://"},
                      BadCase{{"--server"}, "--server needs"},
                      BadCase{{"--input", "1:scroll=LevelMap:2"}, "scroll=NAME:X with X from 0 to 1"},
                      BadCase{{"--photo", "Batmobile=car.png"}, "--photo needs CAR=FILE"},
                      BadCase{{"--photo", "Camaro"}, "--photo needs CAR=FILE"},
                      BadCase{{"--photo", "Camaro="}, "--photo needs CAR=FILE"},
                      BadCase{{"--photo", "NumberOfCars=car.png"}, "--photo needs CAR=FILE"},
                      BadCase{{"--photo"}, "--photo needs"},
                      BadCase{{"--geolocation", "http://geo.example.org/json.gp"}, "plain http is only for a service"},
                      BadCase{{"--geolocation", "geo.example.org"}, "must start with https://"},
                      BadCase{{"--geolocation"}, "--geolocation needs"},
                      BadCase{{"--clock", "2026-02-30T10:00:00"}, "--clock needs a local date and time"},
                      BadCase{{"--clock", "2026-12-19 10:00:00"}, "--clock needs a local date and time"},
                      BadCase{{"--clock"}, "--clock needs"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace app
