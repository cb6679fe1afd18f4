/*
 * Checks the particle system by ticking a small world frame by frame and comparing counts,
 * positions, colours and clocks with values worked out by hand. Most tests build a Scene, whose
 * manager simulates the systems as its world ticks, so tests set modules first and then call
 * Frames(). Emit() adds particles at once, which lets a test look at their start state before any
 * frame moves them. The last test instead pins results bit for bit over many frames of uneven
 * length.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/CountingAllocator.h"

namespace engine {
namespace {

// Frame lengths that are exact in binary, so counts do not hinge on rounding.
constexpr float kFrame = 1.0f / 64.0f;

// A world with its manager and a shortcut for systems. The manager refers to the world, so it is
// declared after it and destroyed before it.
struct Scene {
    World world;
    ParticleSystemManager manager{world};

    // Create() is given no world, so the object goes to the current one. The lifetime and duration
    // of 100 seconds keep particles from dying and cycles from wrapping unless a test asks for it.
    ParticleSystem* Make(float rate, float lifetime = 100.0f) {
        GameObject* go = GameObject::Create("Fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = lifetime;
        ps->main.duration = 100.0f;
        ps->emission.rateOverTime = rate;
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kFrame);
    }
};

TEST(ParticleSystemTest, RateTimesTimeGivesTheCount) {
    struct Case {
        float rate;
        int frames;
        int expected;
    };
    // The expected count is the whole part of rate times time: 20 per second over 32/64 s gives
    // 10, while 1 per second over 63/64 s has not yet reached its first particle.
    const Case cases[] = {
        {10.0f, 64, 10}, {20.0f, 32, 10}, {64.0f, 1, 1}, {1.0f, 63, 0}, {100.0f, 128, 200}, {0.0f, 64, 0},
    };
    for (const Case& c : cases) {
        Scene s;
        ParticleSystem* ps = s.Make(c.rate);
        s.Frames(c.frames);
        EXPECT_EQ(ps->particleCount(), c.expected) << "rate " << c.rate << " frames " << c.frames;
    }
}

TEST(ParticleSystemTest, MaxParticlesCapsEmission) {
    Scene s;
    ParticleSystem* ps = s.Make(1000.0f);
    ps->main.maxParticles = 7;
    ps->Clear();
    ps->Stop();
    ps->Play();
    // One second at this rate asks for 1000 particles, and none would die within it, so the cap
    // alone holds the count at 7.
    s.Frames(64);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST(ParticleSystemTest, BurstsFireAtTheirTimes) {
    Scene s;
    ParticleSystem* ps = s.Make(0.0f);
    ps->emission.bursts = {{0.0f, 5}, {0.5f, 3}, {1.0f, 2}};
    struct Step {
        int frames;
        int expected;
    };
    // Cumulative: frame 1 covers [0, 1/64), frame 33 covers [0.5, ...).
    const Step steps[] = {{1, 5}, {31, 5}, {1, 8}, {31, 8}, {1, 10}, {64, 10}};
    int frame = 0;
    for (const Step& step : steps) {
        s.Frames(step.frames);
        frame += step.frames;
        EXPECT_EQ(ps->particleCount(), step.expected) << "after frame " << frame;
    }
}

TEST(ParticleSystemTest, LoopingRearmsBursts) {
    Scene s;
    ParticleSystem* ps = s.Make(0.0f);
    ps->main.duration = 1.0f;
    ps->emission.bursts = {{0.25f, 4}};
    // Three seconds are three cycles of one second, each with a burst of 4. The particles outlive
    // the test, so the counts add up to 12.
    s.Frames(64 * 3);
    EXPECT_EQ(ps->particleCount(), 12);

    ps->main.looping = false;
    s.Frames(64 * 3);
    EXPECT_EQ(ps->particleCount(), 16);  // the cycle under way still ends with its burst
    EXPECT_FALSE(ps->isEmitting());
}

TEST(ParticleSystemTest, LifetimeEndsParticles) {
    Scene s;
    ParticleSystem* ps = s.Make(0.0f, 1.0f);
    ps->Emit(5);
    // After 63 frames a particle has 1/64 s left. The 64th brings its remaining lifetime to
    // exactly zero, and that already counts as dead.
    s.Frames(63);
    EXPECT_EQ(ps->particleCount(), 5);
    s.Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, NonLoopingEndsPlayingWhenTheLastParticleDies) {
    Scene s;
    ParticleSystem* ps = s.Make(64.0f, 0.5f);
    ps->main.duration = 0.25f;
    ps->main.looping = false;
    // Sixteen frames are the whole duration of 0.25 s, at one particle a frame. Emission is over,
    // but the system counts as playing while particles live.
    s.Frames(16);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 16);
    // The youngest particle is born by 0.25 s and dies by 0.75 s; 56 frames in all reach 0.875 s.
    s.Frames(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystemTest, StopKeepsLivingParticlesAndEndsEmission) {
    Scene s;
    ParticleSystem* ps = s.Make(64.0f, 1.0f);
    s.Frames(32);
    ASSERT_EQ(ps->particleCount(), 32);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // At 48 frames the oldest particle is still younger than its lifetime of 64 frames. At 96
    // frames the youngest, born by frame 32, has used up its own.
    s.Frames(16);
    EXPECT_EQ(ps->particleCount(), 32);  // none new, none dead yet
    s.Frames(48);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    s.Frames(8);
    EXPECT_EQ(ps->particleCount(), 8);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST(ParticleSystemTest, ParticlesMoveWithSpeedAndGravity) {
    Scene s;
    ParticleSystem* ps = s.Make(0.0f);
    // Without angle and radius the particle starts at the origin and flies straight along +z, so
    // each axis shows one effect: z the speed, y the gravity.
    ps->shape.angle = 0.0f;
    ps->shape.radius = 0.0f;
    ps->main.startSpeed = 2.0f;
    ps->main.gravityModifier = 1.0f;
    ps->main.startColor = Color(1, 0, 0, 0.5f);
    ps->main.startSize = 3.0f;
    ps->Emit(1);
    s.Frames(64);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->Particles()[0];
    EXPECT_NEAR(p.position.z, 2.0f, 1e-3f);
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    // The exact fall is about 4.9, but stepping by frames adds a small error, so wide bounds leave
    // the integration method open.
    EXPECT_LT(p.position.y, -4.0f);  // fell roughly g/2 over one second
    EXPECT_GT(p.position.y, -5.5f);
    EXPECT_FLOAT_EQ(p.size, 3.0f);
    EXPECT_FLOAT_EQ(p.color.a, 0.5f);
    EXPECT_NEAR(p.remainingLifetime, 99.0f, 1e-3f);
}

TEST(ParticleSystemTest, WorldSpaceParticlesStartAtTheTransform) {
    Scene s;
    ParticleSystem* ps = s.Make(0.0f);
    ps->shape.shapeType = ParticleShapeType::Sphere;
    ps->shape.radius = 0.5f;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    ps->transform().SetPosition(Vector3(10, 0, 0));
    ps->Emit(20);
    // No frame has run, so these are the start positions: within the sphere's radius of the
    // transform, with a little room for rounding.
    for (const Particle& p : ps->Particles()) EXPECT_LE(Vector3::Distance(p.position, Vector3(10, 0, 0)), 0.5001f);
}

TEST(ParticleSystemTest, EmitParamsSetTheStartAndHandOnAVelocity) {
    Scene s;
    ParticleSystem* ps = s.Make(0.0f, 2.0f);
    ps->shape.angle = 0.0f;
    ps->shape.radius = 0.0f;
    ps->main.startSpeed = 1.0f;
    ps->main.simulationSpace = ParticleSimulationSpace::World;
    // Turned to emit along +x: the handed-on velocity stays in world axes.
    ps->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    ParticleSystem::EmitParams params;
    params.startSize = 4.0f;
    params.startLifetime = 0.5f;
    params.startSpeed = 3.0f;
    params.addedVelocity = Vector3(0, 0, 10);
    ps->Emit(params, 3);
    ps->Emit(1);
    ASSERT_EQ(ps->particleCount(), 4);
    for (int i = 0; i < 3; ++i) {
        const Particle& p = ps->Particles()[static_cast<std::size_t>(i)];
        // The start speed of 3 follows the turned axis to +x and the added velocity stays on z.
        // Had it been turned as well, x would be 13 and z 0.
        EXPECT_NEAR(p.velocity.x, 3.0f, 1e-4f);
        EXPECT_NEAR(p.velocity.z, 10.0f, 1e-4f);
        EXPECT_FLOAT_EQ(p.size, 4.0f);
        EXPECT_FLOAT_EQ(p.startLifetime, 0.5f);
    }
    // A plain emission keeps the main module's start.
    const Particle& plain = ps->Particles()[3];
    EXPECT_NEAR(plain.velocity.x, 1.0f, 1e-4f);
    EXPECT_NEAR(plain.velocity.z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(plain.size, ps->main.startSize);
    // The short-lived ones die first.
    s.Frames(40);
    EXPECT_EQ(ps->particleCount(), 1);
}

TEST(ParticleSystemTest, ActivationRestartsAndDeactivationClears) {
    Scene s;
    ParticleSystem* ps = s.Make(64.0f);
    s.Frames(10);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    s.Frames(10);
    EXPECT_EQ(ps->particleCount(), 0);  // inactive systems are not simulated
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    // Activation starts the clock anew instead of resuming after the first ten frames, so four
    // frames give four particles.
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
    s.Frames(4);
    EXPECT_EQ(ps->particleCount(), 4);

    // Without playOnAwake the same switch off and on leaves the system stopped.
    ps->main.playOnAwake = false;
    ps->gameObject().SetActive(false);
    ps->gameObject().SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystemTest, SteadyFramesAllocateNothing) {
    Scene s;
    for (int i = 0; i < 20; ++i) {
        ParticleSystem* ps = s.Make(200.0f, 0.5f);
        ps->main.duration = 0.3f;
        ps->emission.bursts = {{0.1f, 10}};
    }
    // One second of warm-up is twice the lifetime and more than three cycles, so storage can grow
    // to its working size before the counter is read.
    s.Frames(64);
    const long long before = test_support::AllocationCount();
    s.Frames(256);
    EXPECT_EQ(test_support::AllocationCount() - before, 0);
    // Guards against an empty success: systems that had stopped emitting would allocate nothing
    // either.
    EXPECT_GT(ParticleSystem::Active().front()->particleCount(), 0);
}

// Each world keeps its own systems and seeds them from the start: a second
// world in one process emits exactly what the first did, and a world's
// manager never moves another world's particles.
TEST(ParticleSystemTest, EachWorldHasItsOwnSystemsAndSeeds) {
    // Emits from a sphere, whose start positions depend on random numbers, so equal positions mean
    // equal seeds.
    const auto emitted = [](Scene& s) {
        ParticleSystem* ps = s.Make(0.0f);
        ps->shape.shapeType = ParticleShapeType::Sphere;
        ps->Emit(8);
        std::vector<Vector3> where;
        for (const Particle& p : ps->Particles()) where.push_back(p.position);
        return where;
    };
    std::vector<Vector3> first;
    {
        // This scene is gone before the second is built, yet the second must repeat its positions,
        // so the seed may not carry on from one world to the next.
        Scene s;
        first = emitted(s);
    }
    Scene a;
    const std::vector<Vector3> second = emitted(a);
    ASSERT_EQ(second.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(second[i].Equals(first[i])) << i;

    ParticleSystem* inA = ParticleSystem::Active(a.world).front();
    Scene b;  // current from here on
    EXPECT_TRUE(ParticleSystem::Active(b.world).empty());
    ASSERT_EQ(ParticleSystem::Active(a.world).size(), 1u);
    inA->main.startSpeed = 5.0f;
    // The new particle is the last in the list and has a speed, so it must move as soon as its own
    // world ticks, and only then.
    inA->Emit(1);
    const Vector3 before = inA->Particles().back().position;
    b.Frames(8);
    EXPECT_TRUE(inA->Particles().back().position.Equals(before)) << "b's manager moved a's particles";
    a.Frames(8);
    EXPECT_FALSE(inA->Particles().back().position.Equals(before));
}

TEST(ParticleSystemTest, ColourAndSizeChangeOverEachParticlesLife) {
    Scene scene;
    ParticleSystem* ps = scene.Make(0, 1.0f);
    ps->main.startColor = Color(1, 0.5f, 0.25f, 1);
    ps->main.startSize = 2;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.start = Color(1, 1, 1, 1);
    ps->colorOverLifetime.middle = Color(1, 1, 1, 0.5f);
    ps->colorOverLifetime.end = Color(0, 0, 0, 0);
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 0.5f;
    ps->sizeOverLifetime.end = 2.0f;
    ps->Emit(1);
    struct Case {
        int frames;  // of 1/64 s since the last row
        float alpha, red, size;
    };
    // Alpha 1 -> 0.5 over the first half, -> 0 over the second; the size eases out from 1 to 4.
    const Case cases[] = {{0, 1, 1, 1},
                          {16, 0.75f, 1, 1 + 3 * 0.4375f},
                          {16, 0.5f, 1, 1 + 3 * 0.75f},
                          {16, 0.25f, 0.5f, 1 + 3 * 0.9375f}};
    for (const Case& c : cases) {
        scene.Frames(c.frames);
        ASSERT_EQ(ps->particleCount(), 1);
        const Particle& p = ps->Particles()[0];
        SCOPED_TRACE(ParticleSystem::AgeOf(p));
        EXPECT_NEAR(ps->ColorOf(p).a, c.alpha, 1e-3f);
        EXPECT_NEAR(ps->ColorOf(p).r, c.red, 1e-3f);
        EXPECT_NEAR(ps->ColorOf(p).g, c.red * 0.5f, 1e-3f) << "the start colour tints";
        EXPECT_NEAR(ps->SizeOf(p), c.size, 1e-3f);
    }
    ps->colorOverLifetime.enabled = ps->sizeOverLifetime.enabled = false;
    // Colour and size are worked out from the age when asked for, so switching the modules off
    // shows the start values at once, at three quarters of the life.
    EXPECT_NEAR(ps->ColorOf(ps->Particles()[0]).a, 1, 1e-6f) << "disabled modules leave the start look";
    EXPECT_NEAR(ps->SizeOf(ps->Particles()[0]), 2, 1e-6f);
}

// A cone's particles lean out by its angle (clamped to 0-89 degrees) in proportion to how far from the
// centre they start; an angle changed between emissions holds for the next ones.
TEST(ParticleSystemTest, ConeParticlesLeanByTheAngleOfTheirEmission) {
    Scene s;
    ParticleSystem* ps = s.Make(0.0f);
    ps->main.startSpeed = 1.0f;
    // Repeats an angle, goes outside both limits and returns to the first value, so that anything
    // kept from an earlier angle would show.
    const float angles[] = {25.0f, 0.0f, 60.0f, 60.0f, 120.0f, -10.0f, 25.0f};
    for (const float angle : angles) {
        // Drops the particles of the previous angle, which keep their old lean and would fail the
        // check below.
        ps->Clear();
        ps->shape.angle = angle;
        ps->Emit(16);
        const float clamped = angle < 0.0f ? 0.0f : (angle > 89.0f ? 89.0f : angle);
        const float tilt = std::tan(clamped * 3.14159265f / 180.0f);
        for (const Particle& p : ps->Particles()) {
            // Dividing by z cancels the speed. At 60 degrees the tangent is about 1.732, so a
            // particle starting at x = 0.5 must have a ratio of about 0.866. The tolerance grows
            // with the tangent, which is about 57 at the limit of 89 degrees.
            EXPECT_NEAR(p.velocity.x / p.velocity.z, p.position.x * tilt, 1e-3f * (1.0f + tilt)) << angle;
            EXPECT_NEAR(p.velocity.y / p.velocity.z, p.position.y * tilt, 1e-3f * (1.0f + tilt)) << angle;
        }
    }
}

// Frames of 1/60 s leave the cycle's clock, after a frame's last window, a rest of
// time too small to move it; what each system holds after many such frames is pinned
// here to the bit (its clock, its count and every particle's bytes).
TEST(ParticleSystemTest, UnevenFramesKeepTheCycleClockToTheBit) {
    struct Case {
        float duration;
        bool looping;
        float rate;
        float burstTime;  // below 0: no burst
        float seconds;    // a frame's length
        int frames;
        std::uint32_t timeBits;
        int count;
        std::uint32_t hash;
    };
    // The counts can be checked by hand. In the second row 200 per second over a lifetime of 0.5 s
    // leaves 100, plus two living bursts of 3, so 106. In the fifth a frame spans two whole cycles
    // and emits 10 + 2 * 3 = 16, and 96 is six frames' worth. In the first row the clock ends just
    // below 1.0 (0x3f800000) instead of wrapping to 0.
    const Case cases[] = {
        {1.0f, true, 20.0f, -1.0f, 1.0f / 60.0f, 600, 0x3f7fffd7u, 10, 0x087b2f5bu},
        {0.3f, true, 200.0f, 0.1f, 1.0f / 60.0f, 600, 0x3dcccd4fu, 106, 0x8bd2de74u},
        {1.6f, false, 90.0f, 0.0f, 1.0f / 60.0f, 90, 0x3fbffffau, 45, 0x63df5bd7u},
        {0.8f, true, 30.0f, 0.4f, 1.0f / 30.0f, 400, 0x3f0888c9u, 19, 0x5b137070u},
        {0.05f, true, 100.0f, 0.01f, 0.1f, 50, 0x00000000u, 96, 0x303976cbu},
        {0.0001f, true, 10000.0f, 0.0f, 1.0f / 60.0f, 100, 0x00000000u, 960, 0x9d050860u},
        {0.7f, true, 0.0f, 0.3f, 1.0f / 50.0f, 520, 0x3f19998bu, 3, 0x524e2e34u},
    };
    for (const Case& c : cases) {
        // A fresh world for each row starts the seeds over, so a row's hash does not depend on the
        // rows before it.
        World world;
        ParticleSystemManager manager{world};
        GameObject* go = GameObject::Create("Fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 0.5f;
        ps->main.duration = c.duration;
        ps->main.looping = c.looping;
        ps->main.maxParticles = 10000;
        ps->emission.rateOverTime = c.rate;
        if (c.burstTime >= 0.0f) ps->emission.bursts = {{c.burstTime, 3}};
        for (int i = 0; i < c.frames; ++i) world.Tick(c.seconds);
        const float time = ps->time();
        std::uint32_t timeBits = 0;
        // Comparing the bits is stricter than comparing floats, where 0.0 and -0.0 are equal.
        std::memcpy(&timeBits, &time, sizeof(time));
        std::uint32_t hash = 2166136261u;
        for (const Particle& p : ps->Particles()) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(&p);
            // An FNV-1a hash over the raw bytes in list order. It also changes when the fields of
            // Particle are rearranged or the particles are stored in another order, even if they
            // move just the same.
            for (std::size_t i = 0; i < sizeof(Particle); ++i) hash = (hash ^ bytes[i]) * 16777619u;
        }
        EXPECT_EQ(timeBits, c.timeBits) << "duration " << c.duration << " frame " << c.seconds;
        EXPECT_EQ(ps->particleCount(), c.count) << "duration " << c.duration << " frame " << c.seconds;
        EXPECT_EQ(hash, c.hash) << "duration " << c.duration << " frame " << c.seconds;
    }
}

}  // namespace
}  // namespace engine
