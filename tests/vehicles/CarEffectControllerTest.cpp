// A car's particle effects in a level: the coins a flip throws, speed lines
// at speed, exhaust flames that follow the gas, the dust rule, and what a
// computer car leaves out.
#include <gtest/gtest.h>

#include "PresentationWorld.h"
#include "engine/particles/ParticleSystem.h"
#include "vehicles/CarEffectController.h"
#include "vehicles/FlipCoin.h"

namespace vehicles_test {
namespace {

// Each test gets a fresh world and makes its car through Make, which also leaves the controller in
// `car` for tests that need its body or events.
class CarEffectsTest : public ::testing::Test {
protected:
    // A level is made only if there is none yet, so a test can call MakeLevel first to choose
    // another state. One step is run before the component is handed out, so tests look at effects
    // that have had their first step. The result is null if the car could not be spawned.
    CarEffectController* Make(bool isPlayer = true, engine::Vector3 offset = {}) {
        if (!w.Level()) w.MakeLevel(GameState::NotStarted);
        CarController* c = w.Spawn(Car::Camaro, isPlayer, offset);
        if (!c) return nullptr;
        car = c;
        w.Steps();
        return c->GetComponent<CarEffectController>();
    }
    // The launch counts keep growing over a coin's life, so callers compare two readings.
    // References whose object is gone are skipped.
    int Launches(const CarEffectController& fx) const {
        int n = 0;
        for (const auto& ref : fx.FlipCoinObjects())
            if (engine::GameObject* go = ref.Get()) n += go->GetComponent<FlipCoin>()->Launches();
        return n;
    }

    PresentationWorld w;
    CarController* car = nullptr;
};

TEST_F(CarEffectsTest, AFlipThrowsItsCoinsWithinTheEffectTime) {
    ASSERT_TRUE(w.Loaded());
    CarEffectController* fx = Make();
    ASSERT_NE(fx, nullptr);
    ASSERT_EQ(fx->FlipCoinObjects().size(), 1u);
    struct Case {
        int degree;
        int coins;
    };
    // Ranks 1 to 3 pay 5 each; ranks 4 to 10 pay 20, of which 16 are shown; an eleventh pays none.
    const Case cases[] = {{1, 5}, {2, 10}, {3, 15}, {4, 16}, {10, 16}, {11, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degree);
        // The coins carry their launch counts over from earlier cases, so only the difference from
        // this reading belongs to the current flip.
        const int before = Launches(*fx);
        fx->OnFlip(false, c.degree);
        int at = -1;
        for (int frame = 0; frame < 30; ++frame) {
            // The count is read before the step, so frame 0 means that the coins flew during
            // OnFlip itself. The first frame with the full count is kept, and its time is compared
            // with the effect's duration plus one step of slack.
            if (Launches(*fx) - before == c.coins && at < 0) at = frame;
            w.Steps();
        }
        EXPECT_EQ(Launches(*fx) - before, c.coins);
        if (c.coins > 0) {
            EXPECT_LE(static_cast<float>(at) * Step, fx->FlipCoinEffectDuration + Step);
        }
        // The number of objects stays at four whatever the flip pays; 16 coins are therefore shown
        // by launching each object four times on average.
        EXPECT_EQ(fx->FlipCoinObjects().size(), 4u);  // the first coin and three copies, made once
    }
}

TEST_F(CarEffectsTest, SpeedLinesGrowFrom100To150KmhAndFadeInTheAir) {
    ASSERT_TRUE(w.Loaded());
    CarEffectController* fx = Make();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->speedLinesSystem.Get(), nullptr);
    engine::ParticleSystem& lines = *fx->speedLinesSystem;
    struct Case {
        float kmh;
        bool shown;
        float startSpeed, rate, alpha;
    };
    // The values run linearly from 100 to 150 km/h and are clamped beyond. At 125 the share is
    // 0.5, so the start speed is 20 + 0.5 * 30 = 35, the rate 20 + 0.5 * 15 = 27.5 and the alpha
    // 0.5. At exactly 100 the lines are active but fully transparent.
    const Case cases[] = {{90, false, 0, 0, 0},
                          {100, true, 20, 20, 0},
                          {125, true, 35, 27.5f, 0.5f},
                          {150, true, 50, 35, 1},
                          {220, true, 50, 35, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        fx->ApplySpeedLines(car->Forward() * (c.kmh / Kmh), false, Step);
        EXPECT_EQ(fx->speedLines->ActiveSelf(), c.shown);
        // Hidden lines have no expected settings, so the zeros in that row are just fillers.
        if (!c.shown) continue;
        EXPECT_NEAR(lines.main.startSpeed, c.startSpeed, 0.05f);
        EXPECT_NEAR(lines.emission.rateOverTime, c.rate, 0.05f);
        EXPECT_NEAR(lines.main.startColor.a, c.alpha, 0.01f);
    }
}

TEST_F(CarEffectsTest, SpeedLinesFadeWithAirTimeAndGoAfterASecond) {
    ASSERT_TRUE(w.Loaded());
    CarEffectController* fx = Make();
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->speedLinesSystem.Get(), nullptr);
    const engine::Vector3 fast = car->Forward() * (150 / Kmh);
    // The timer is reset because the step in Make may already have moved it. From 0, half a second
    // in the air halves the effect: 20 + 0.5 * 30 = 35. A further 0.6 s makes 1.1 s, past the
    // limit of one second, and the lines go.
    fx->speedLinesTimer = 0;
    fx->ApplySpeedLines(fast, true, 0.5f);
    EXPECT_TRUE(fx->speedLines->ActiveSelf());
    EXPECT_NEAR(fx->speedLinesSystem->main.startSpeed, 35, 0.05f);  // half faded
    fx->ApplySpeedLines(fast, true, 0.6f);
    EXPECT_FALSE(fx->speedLines->ActiveSelf());
    fx->ApplySpeedLines(fast, false, Step);  // back on the ground: full again
    EXPECT_TRUE(fx->speedLines->ActiveSelf());
    EXPECT_NEAR(fx->speedLinesSystem->main.startSpeed, 50, 0.05f);
}

TEST_F(CarEffectsTest, FlamesChangeOnlyWhenTheGasDoes) {
    ASSERT_TRUE(w.Loaded());
    CarEffectController* fx = Make();
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(fx->exhaustFlamesInitialized);
    ASSERT_FALSE(fx->exhaustParticleSystems.empty());
    engine::ParticleSystem& flame = *fx->exhaustParticleSystems[0];
    const float recorded = fx->exhaustParticleSystemEmissionRates[0];
    // The recorded rate has to be above zero, or flames switched on could not be told from flames
    // switched off in the checks below.
    ASSERT_GT(recorded, 0);
    w.Hold({.gas = true});
    // UpdateFlames is called directly, with no world step between, so each change seen here comes
    // from that one call.
    fx->UpdateFlames();
    EXPECT_TRUE(fx->exhaustFlames->ActiveSelf());
    EXPECT_FLOAT_EQ(flame.emission.rateOverTime, recorded);
    flame.emission.rateOverTime = 3;  // held gas: nothing is applied again
    fx->UpdateFlames();
    EXPECT_FLOAT_EQ(flame.emission.rateOverTime, 3);
    w.Hold({});
    fx->UpdateFlames();
    EXPECT_FLOAT_EQ(flame.emission.rateOverTime, 0);
    EXPECT_TRUE(fx->exhaustFlames->ActiveSelf());  // shown, silent
}

TEST(CarEffectRuleTest, EmitterRateTable) {
    using In = CarEffectController::DustInput;
    struct Case {
        In in;
        float rate;
    };
    // With a base rate of 20, a burnout doubles it to 40, and a rear in the air gives 0 whatever
    // else is set. In the desert the rate follows speed: 20 * 7 / 10 = 14. At 0.5 m/s it is cut to
    // 0, except on sand, where 20 * 0.5 / 10 = 1 remains. Elsewhere, a pedal or sand gives the
    // plain 20, and speed alone gives nothing.
    const Case cases[] = {
        {{.rearOnGround = true, .burnout = true}, 40},
        {{.rearOnGround = false, .burnout = true, .gasOrBrake = true}, 0},
        {{.rearOnGround = true, .desert = true, .speed = 7}, 14},
        {{.rearOnGround = true, .desert = true, .speed = 0.5f}, 0},
        {{.rearOnGround = true, .desert = true, .onSand = true, .speed = 0.5f}, 1},
        {{.rearOnGround = true, .gasOrBrake = true, .speed = 3}, 20},
        {{.rearOnGround = true, .onSand = true}, 20},
        {{.rearOnGround = true, .speed = 10}, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(CarEffectController::EmitterRate(20, c.in), c.rate);
}

TEST_F(CarEffectsTest, AComputerCarGetsDustAndFlamesButNoSpeedLines) {
    ASSERT_TRUE(w.Loaded());
    CarEffectController* fx = Make(false);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->speedLines.Get(), nullptr);
    EXPECT_EQ(fx->dustParticles.size(), 2u);
    EXPECT_EQ(fx->desertDustParticles.size(), 2u);
    EXPECT_TRUE(fx->exhaustFlamesInitialized);
}

TEST_F(CarEffectsTest, AHardLandingThrowsRearDust) {
    ASSERT_TRUE(w.Loaded());
    CarEffectController* fx = Make();
    ASSERT_NE(fx, nullptr);
    // The landing event is raised by hand at strength 1, so no jump is needed. At that strength
    // each of the two rear systems throws the full burst.
    car->OnJumpLanded.Invoke(1.0f);
    int particles = 0;
    for (const auto& p : fx->dustParticles) particles += p->particleCount();
    EXPECT_EQ(particles, 2 * fx->LandingDustBurst);
}

TEST_F(CarEffectsTest, ALandingsBurstIsBigAndRollsOnWithTheCar) {
    ASSERT_TRUE(w.Loaded());
    // The level is made first so that Make keeps this running one instead of making one that has
    // not started.
    w.MakeLevel(GameState::Running);
    CarEffectController* fx = Make();
    ASSERT_NE(fx, nullptr);
    // Particles from the first step would spoil both the count and the look at the first particle,
    // so the systems are emptied before the landing.
    for (const auto& p : fx->dustParticles) p->Clear();
    // The downward part is there to be left out: the check on each puff subtracts a share of the
    // 25 m/s along the ground only, so any inherited fall would change the remaining speed.
    const engine::Vector3 velocity(25, -4, 0);
    car->RB->SetVelocity(velocity);
    car->OnJumpLanded.Invoke(0.2f);
    const engine::ParticleSystem& rear = *fx->dustParticles[0].Get();
    // A soft landing throws a cloud too, a smaller one than the full burst.
    const int soft = rear.particleCount();
    EXPECT_GT(soft, fx->LandingDustBurst / 4);
    EXPECT_LT(soft, fx->LandingDustBurst);
    for (const engine::Particle& p : rear.Particles()) {
        EXPECT_FLOAT_EQ(p.size, fx->LandingDustSize);
        EXPECT_FLOAT_EQ(p.color.a, fx->LandingDustColor.a);
        EXPECT_FLOAT_EQ(p.startLifetime, fx->LandingDustLifetime);
        // Each puff bursts out at its own speed on top of the share it keeps of the car's run
        // along the ground; the fall is not handed on.
        const engine::Vector3 own = p.velocity - engine::Vector3(25, 0, 0) * fx->LandingDustFollow;
        EXPECT_NEAR(own.Magnitude(), fx->LandingDustSpeed, 1e-3f);
    }
    // A puff outgrows the car's wheel and fades before it goes.
    const engine::Particle& first = rear.Particles()[0];
    // A copy is aged, so the live particle stays as it was for comparison. With a tenth of its
    // lifetime remaining it is 90 percent through its life, and size and colour are worked out
    // from that.
    engine::Particle old = first;
    old.remainingLifetime = 0.1f * old.startLifetime;
    EXPECT_GT(rear.SizeOf(old), 2.0f * first.size);
    EXPECT_LT(rear.ColorOf(old).a, 0.5f * rear.ColorOf(first).a);
}

}  // namespace
}  // namespace vehicles_test
