// The endless road is a function of the game's seed and the level's data:
// the same seed lays the same road in every run, whatever else drew from
// the game's random generator before, and without a car at any frame rate.
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>

#include "engine/math/Random.h"
#include "modes/EndlessFixture.h"

namespace {

using endlesstest::EndlessFixture;

struct Road {
    std::uint64_t hash = 0;
    std::uint32_t seed = 0;
    long long lays = 0;
};

class Run : public EndlessFixture {
public:
    explicit Run(std::uint32_t seed) : EndlessFixture(test_support::TestSession{.physics = true, .seed = seed}) {}
    void TestBody() override {}
    /// The road after `seconds` at `hz` frames a second, with a stand-in car
    /// driving at 40 m/s along the laid road when `withCar`.
    Road Play(double seconds, int hz, bool withCar, int sharedDrawsFirst = 0) {
        for (int i = 0; i < sharedDrawsFirst; ++i) engine::Random::value();
        LoadEndlessLevel();
        Frames(1, 1.0 / hz);
        CarController* car = withCar ? StandIn({0, 1, 0}) : nullptr;
        const int frames = static_cast<int>(seconds * hz);
        for (int i = 0; i < frames; ++i) {
            if (car) {
                const float x = car->transform().Position().x + 40.0f / static_cast<float>(hz);
                car->transform().SetPosition({x, RoadHeightAt(x) + 1, 0});
            }
            Frames(1, 1.0 / hz);
        }
        return {road->GetStats().traceHash, road->roadSeed(), road->GetStats().lays};
    }
    float RoadHeightAt(float x) const {
        for (std::size_t i = 0; i < road->roadPieces.Size(); ++i) {
            const auto& piece = road->roadPieces[i].Piece;
            if (piece && piece->Position().x >= x) return piece->Position().y;
        }
        return 0;
    }
};

Road Play(std::uint32_t seed, double seconds, int hz, bool withCar, int sharedDrawsFirst = 0) {
    auto run = std::make_unique<Run>(seed);
    return run->Play(seconds, hz, withCar, sharedDrawsFirst);
}

TEST(EndlessDeterminismTest, TheSameSeedLaysTheSameRoadInEveryRunWhateverWasDrawnBefore) {
    const Road a = Play(77, 20, 60, true);
    const Road b = Play(77, 20, 60, true, 500);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.lays, b.lays);
    EXPECT_GT(a.lays, 2 * 75) << "the car drove far enough for pieces to come round again";
    EXPECT_EQ(a.seed, EndlessRandom::Mix(77, EndlessRandom::Stream::Road));
    const Road other = Play(78, 1, 60, false);
    EXPECT_NE(other.hash, Play(77, 1, 60, false).hash) << "another seed, another road";
}

TEST(EndlessDeterminismTest, WithoutACarTheRoadIsTheSameAt30And60FramesASecond) {
    const Road at60 = Play(31, 10, 60, false);
    const Road at30 = Play(31, 10, 30, false);
    EXPECT_EQ(at60.hash, at30.hash);
    EXPECT_EQ(at60.lays, at30.lays);
    EXPECT_EQ(at60.hash, Play(31, 0, 60, false).hash) << "the road a seed lays before any car";
}

}  // namespace
