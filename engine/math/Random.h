#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Xorshift128 pseudo-random numbers. The static functions use one shared
/// generator for the whole game (not thread-safe); code that needs its own
/// reproducible stream makes an instance. The same seed gives the same
/// integer sequence on every machine; the float results are derived from it
/// with IEEE arithmetic only (the geometric helpers also use the math library).
class Random {
public:
    /// The whole generator state, for saving and restoring (tests, replays).
    struct State {
        std::uint32_t s0 = 0;
        std::uint32_t s1 = 0;
        std::uint32_t s2 = 0;
        std::uint32_t s3 = 0;
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    /// A stream seeded with seed.
    explicit Random(int seed);

    // The shared generator. It starts from an unpredictable seed until InitState is called.
    static void InitState(int seed);
    static State GetState();
    /// An all-zero state (which would only ever yield zeros) is replaced by InitState(0).
    static void SetState(const State& state);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform between a and b, both included; a when a == b; works for a > b.
    static float Range(float a, float b);
    /// Uniform in [a, b) for a < b; a when a == b; for b < a the result lies
    /// in (b, a] (counted down from a), as engine scripts have always relied on.
    static int Range(int a, int b);
    /// Uniform inside the unit disc.
    static Vector2 insideUnitCircle();
    /// Uniform inside the unit ball.
    static Vector3 insideUnitSphere();
    /// Uniform on the unit sphere's surface.
    static Vector3 onUnitSphere();
    /// Uniformly distributed rotation.
    static Quaternion rotation();
    /// The generator behind the static functions.
    static Random& Shared();
    /// The shared generator starts again from an unpredictable seed, as in a fresh process.
    static void Reset();

    /// Restarts the stream as if constructed with seed.
    void Seed(int seed);
    State SaveState() const { return state_; }
    /// An all-zero state is replaced by Seed(0).
    void RestoreState(const State& state);
    /// The next raw 32-bit output.
    std::uint32_t NextUInt();
    /// Uniform in [0, 1], both ends included.
    float NextValue();
    /// Same contract as the static Range(float, float).
    float NextRange(float a, float b);
    /// Same contract as the static Range(int, int).
    int NextRange(int a, int b);
    Vector2 NextInsideUnitCircle();
    Vector3 NextInsideUnitSphere();
    Vector3 NextOnUnitSphere();
    Quaternion NextRotation();

private:
    Random();

    State state_;
};

}  // namespace engine
