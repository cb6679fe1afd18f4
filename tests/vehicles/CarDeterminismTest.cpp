// The same input timeline, run twice in fresh worlds, gives bit-identical car
// states after every step; a recorded run's state hash guards the tuning and
// the physics against unnoticed change.
#include <cstdint>
#include <cstring>
#include <vector>

#include "CarTestWorld.h"

namespace vehicles_test {
namespace {

struct Sample {
    float values[20];
};

// Pedals by seconds since the start: over the kicker, a flip, a coast, the brake.
Pedals PedalsAt(float t) {
    if (t < 3.0f) return {.gas = true};
    if (t < 3.5f) return {.gas = true, .flipForward = true};
    if (t < 4.5f) return {};
    return {.brake = true};
}

constexpr float RunSeconds = 5.5f;

std::vector<Sample> Record() {
    CarWorld w("TestScene");
    w.MakeLevel(GameState::NotStarted);
    CarController* car = w.Spawn(Car::Camaro);
    std::vector<Sample> samples;
    if (!car) return samples;
    w.SettleAndStart(*car);
    for (int i = 0; i < CarWorld::StepsIn(RunSeconds); ++i) {
        w.Hold(PedalsAt(static_cast<float>(i) * Step));
        w.Steps();
        const engine::Rigidbody& rb = *car->RB;
        const engine::Vector3 p = rb.Position();
        const engine::Quaternion q = rb.Rotation();
        const engine::Vector3 v = rb.Velocity();
        const engine::Vector3 a = rb.AngularVelocity();
        Sample s{{p.x,
                  p.y,
                  p.z,
                  q.x,
                  q.y,
                  q.z,
                  q.w,
                  v.x,
                  v.y,
                  v.z,
                  a.x,
                  a.y,
                  a.z,
                  car->wheelData[0].Compression,
                  car->wheelData[1].Compression,
                  car->wheelData[2].Compression,
                  car->wheelData[3].Compression,
                  car->wheelData[0].CurrentAngle,
                  car->wheelData[2].CurrentAngle,
                  static_cast<float>(car->NumberOfLandings())}};
        samples.push_back(s);
    }
    return samples;
}

std::uint64_t Hash(const std::vector<Sample>& samples) {
    std::uint64_t h = 1469598103934665603ull;
    for (const Sample& s : samples) {
        unsigned char bytes[sizeof(s.values)];
        std::memcpy(bytes, s.values, sizeof(bytes));
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

TEST(CarDeterminismTest, SameInputsGiveTheSameCarAfterEveryStep) {
    const std::vector<Sample> first = Record();
    const std::vector<Sample> second = Record();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(CarWorld::StepsIn(RunSeconds)));
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(std::memcmp(first[i].values, second[i].values, sizeof(Sample::values)), 0) << "step " << i;
    }
    EXPECT_GT(first.back().values[0], 60.0f) << "the run went over the kicker";
}

// A change of car tuning, of the test scene or of the physics moves this
// hash; the new value is printed when it does.
TEST(CarDeterminismTest, RecordedRunMatchesItsHash) {
    const std::uint64_t hash = Hash(Record());
    EXPECT_EQ(hash, 0x9d13c9640c5c5d7dull) << "recorded run hash: 0x" << std::hex << hash;
}

}  // namespace
}  // namespace vehicles_test
