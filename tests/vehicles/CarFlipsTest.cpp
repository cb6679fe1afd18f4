// Flip counting over pitch sequences, and the coins a flip pays.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "vehicles/CarFlips.h"

namespace {

// One jump as a series of pitch readings, with the flips it should count. In the table below
// endStatus is 0 when no flip is under way, 1 during a backward one and 2 during a forward one.
struct FlipCase {
    const char* what;
    std::vector<float> angles;  // pitch readings, degrees, nose up positive
    int forward;
    int backward;
    int endStatus;
};

class CarFlipsCountTest : public ::testing::TestWithParam<FlipCase> {};

TEST_P(CarFlipsCountTest, CountsCompletedFlipsOnly) {
    engine::World world;
    CarFlips* flips = engine::GameObject::Create("Car")->AddComponent<CarFlips>();
    std::vector<std::pair<bool, int>> raised;
    auto sub = flips->OnFlip.Add([&](bool back, int degree) { raised.emplace_back(back, degree); });
    // The readings go straight into TrackPitch, one at a time and in order, so the counting is
    // tested without physics or a moving car.
    for (float a : GetParam().angles) flips->TrackPitch(a);
    EXPECT_EQ(flips->NumberOfForwardFlips(), GetParam().forward);
    EXPECT_EQ(flips->NumberOfBackFlips(), GetParam().backward);
    EXPECT_EQ(flips->flipStatus, GetParam().endStatus);
    // The sizes must agree before the ranks are compared. Ranks run on within a jump, so two
    // forward flips are raised as 1 and then 2.
    ASSERT_EQ(static_cast<int>(raised.size()), GetParam().forward + GetParam().backward);
    for (std::size_t i = 0; i < raised.size(); ++i)
        EXPECT_EQ(raised[i].second, static_cast<int>(i) + 1) << "rank in the jump";
}

// A step from -179 to 179 is a turn of 2 degrees through upside down, not one of 358 back. A flip
// counts once the car has gone over and come back near level: the backward one is complete at -64
// but still open at -100. Dipping to -80 and returning never goes over, so it counts nothing.
INSTANTIATE_TEST_SUITE_P(
    Pitch, CarFlipsCountTest,
    ::testing::Values(
        FlipCase{"forward over the top", {0, -30, -60, -120, -179, 179, 120, 60, 30}, 1, 0, 0},
        FlipCase{"two forward in a row", {0, -60, -150, 150, 60, 20, -60, -150, 150, 60, 10}, 2, 0, 0},
        FlipCase{"backward round", {0, 30, 60, 120, 179, -179, -120, -60}, 0, 1, 0},
        FlipCase{"backward ends within 65 below level", {0, 60, 150, -150, -70, -64}, 0, 1, 0},
        FlipCase{"nose dips and comes back", {0, -30, -60, -80, -40, 0}, 0, 0, 0},
        FlipCase{"nose rises and comes back", {0, 30, 60, 80, 40, 10}, 0, 0, 0},
        FlipCase{"nose down after a backflip starts nothing", {0, 60, 150, -150, -60, -70, -120, 170, 60}, 0, 1, 0},
        FlipCase{"half a forward flip is still under way", {0, -60, -150, 150, 100}, 0, 0, 2},
        FlipCase{"half a backward flip is still under way", {0, 60, 150, -150, -100}, 0, 0, 1}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names may hold only letters, digits and underscores, so "forward over the top"
        // becomes "forward_over_the_top". The cast is needed because isalnum is undefined for
        // negative char values.
        for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(CarFlipsRewardTest, CoinsByRank) {
    const struct {
        int degree;
        int coins;
    } cases[] = {{-3, 0}, {0, 0}, {1, 5}, {2, 10}, {3, 15}, {4, 20}, {7, 20}, {10, 20}, {11, 0}, {50, 0}};
    // The reward is 5 per rank up to rank 3, then a flat 20 from 4 to 10, and nothing outside 1 to
    // 10. The cases sit on both sides of each border.
    for (const auto& c : cases) EXPECT_EQ(CarFlips::GetCoinRewardFromFlip(c.degree), c.coins) << c.degree;
}

}  // namespace

TEST(CarFlipsPitchTest, PitchIsReadInTheVerticalPlaneOfTheLevelsDirection) {
    // A curved level's direction turns with the path: a car driving level along
    // a path heading 30 degrees reads no pitch, whatever world axis it faces.
    const struct {
        float heading;   // yaw of the level's direction at the car
        float pitch;     // the car's nose above the direction
        float sideways;  // the car's yaw off the direction
        float reads;
    } cases[] = {
        {90, 0, 0, 0},     {30, 0, 0, 0},       {-120, 0, 0, 0},     {30, 40, 0, 40},
        {30, -60, 0, -60}, {-120, 120, 0, 120}, {30, 170, 0, 170},   {90, -170, 0, -170},
        {30, 0, 20, 0},    {200, 0, -15, 0},    {30, 50, 10, 50.4f}, {90, 90, 0, 90},
    };
    for (const auto& c : cases) {
        const engine::Vector3 reference = engine::Quaternion::Euler(0, c.heading, 0) * engine::Vector3::forward();
        // The pitch is negated because a positive turn about x points the nose down in this
        // convention.
        const engine::Vector3 forward =
            engine::Quaternion::Euler(-c.pitch, c.heading + c.sideways, 0) * engine::Vector3::forward();
        // Turning aside shortens the forward part of the nose but not its height, so a pitched car
        // reads a little steeper: atan(tan 50 / cos 10) is about 50.4. The tolerance of 0.3 is
        // tight enough to reject a plain 50 there. Readings beyond 90 keep their sign, so a car on
        // its back reads 170 or -170.
        EXPECT_NEAR(CarFlips::PitchAgainst(forward, reference), c.reads, 0.3f)
            << "heading " << c.heading << ", pitch " << c.pitch << ", sideways " << c.sideways;
    }
}
