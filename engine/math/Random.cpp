#include "engine/math/Random.h"

#include <chrono>
#include <cmath>
#include <random>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool IsZero(const Random::State& s) { return s.s0 == 0 && s.s1 == 0 && s.s2 == 0 && s.s3 == 0; }

int UnpredictableSeed() {
    std::uint32_t seed =
        static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
        seed ^= std::random_device{}();
    } catch (...) {
        // Some platforms have no entropy source; the clock alone will do for a game.
    }
    return static_cast<int>(seed);
}

}  // namespace

Random::Random() { Seed(UnpredictableSeed()); }

Random::Random(int seed) { Seed(seed); }

void Random::Seed(int seed) {
    // Each word from the previous by the Mersenne Twister's initialisation
    // multiplier, so nearby seeds still give unrelated streams.
    constexpr std::uint32_t multiplier = 1812433253u;
    state_.s0 = static_cast<std::uint32_t>(seed);
    state_.s1 = state_.s0 * multiplier + 1u;
    state_.s2 = state_.s1 * multiplier + 1u;
    state_.s3 = state_.s2 * multiplier + 1u;
}

void Random::RestoreState(const State& state) {
    if (IsZero(state)) {
        Seed(0);
        return;
    }
    state_ = state;
}

std::uint32_t Random::NextUInt() {
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float Random::NextValue() {
    // 23 bits over 2^23 - 1 so that both 0 and 1 can come up.
    constexpr std::uint32_t mask = 0x7FFFFFu;
    return static_cast<float>(NextUInt() & mask) / static_cast<float>(mask);
}

float Random::NextRange(float a, float b) {
    if (a == b) return a;
    const float t = NextValue();
    // This form returns exactly a at t = 0 and exactly b at t = 1.
    const float result = (1.0f - t) * a + t * b;
    return Mathf::Clamp(result, Mathf::Min(a, b), Mathf::Max(a, b));
}

int Random::NextRange(int a, int b) {
    if (a == b) return a;
    // The span can exceed the int range, so count in 64 bits.
    const auto span = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(b) - a > 0 ? static_cast<std::int64_t>(b) - a : static_cast<std::int64_t>(a) - b);
    const auto offset = static_cast<std::int64_t>(NextUInt() % span);
    return static_cast<int>(a < b ? a + offset : a - offset);
}

Vector2 Random::NextInsideUnitCircle() {
    const float angle = NextValue() * 2.0f * Mathf::PI;
    // The square root spreads the points evenly over the area instead of crowding the centre.
    const float radius = std::sqrt(NextValue());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector3 Random::NextInsideUnitSphere() {
    const Vector3 direction = NextOnUnitSphere();
    return direction * std::cbrt(NextValue());
}

Vector3 Random::NextOnUnitSphere() {
    // Uniform height and uniform angle give a uniform surface (Archimedes).
    const float z = NextRange(-1.0f, 1.0f);
    const float angle = NextValue() * 2.0f * Mathf::PI;
    const float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Quaternion Random::NextRotation() {
    // Shoemake's method: uniform over all rotations.
    const float u1 = NextValue();
    const float u2 = NextValue() * 2.0f * Mathf::PI;
    const float u3 = NextValue() * 2.0f * Mathf::PI;
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}

Random& Random::Shared() {
    static Random shared;
    return shared;
}

void Random::Reset() { Shared() = Random(); }
void Random::InitState(int seed) { Shared().Seed(seed); }
Random::State Random::GetState() { return Shared().SaveState(); }
void Random::SetState(const State& state) { Shared().RestoreState(state); }
float Random::value() { return Shared().NextValue(); }
float Random::Range(float a, float b) { return Shared().NextRange(a, b); }
int Random::Range(int a, int b) { return Shared().NextRange(a, b); }
Vector2 Random::insideUnitCircle() { return Shared().NextInsideUnitCircle(); }
Vector3 Random::insideUnitSphere() { return Shared().NextInsideUnitSphere(); }
Vector3 Random::onUnitSphere() { return Shared().NextOnUnitSphere(); }
Quaternion Random::rotation() { return Shared().NextRotation(); }

}  // namespace engine
