// A ball pushed along rolls over the jump, up the quarter-pipe and round the
// loop of the ramp test scene, on nothing but the decks the builder made.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/World.h"
#include "level/Coin.h"
#include "level/RampCoins.h"
#include "level/RampCreator.h"
#include "support/TestSession.h"

namespace {

using engine::Vector3;

class RampRollTest : public ::testing::Test {
protected:
    RampRollTest() {
        EXPECT_TRUE(world.Scenes().LoadScene("RampTest"));
        Frames(1);
        world.FindObjectsOfType<RampCreator>(ramps, true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    bool AllBuilt() const {
        return std::all_of(ramps.begin(), ramps.end(), [](const RampCreator* r) { return r->IsRampCreated; });
    }
    /// A ball that only rolls in the level's plane (x-y).
    engine::Rigidbody* Ball(const Vector3& position, float speed) {
        engine::GameObject* go = engine::GameObject::Create("Ball");
        go->transform().SetPosition(position);
        go->AddComponent<engine::SphereCollider>()->radius = 0.3f;
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->mass = 10;
        body->angularDrag = 0;
        body->maxAngularVelocity = 100;
        body->collisionDetectionMode = engine::CollisionDetectionMode::ContinuousDynamic;
        body->constraints = engine::RigidbodyConstraints::FreezePositionZ |
                            engine::RigidbodyConstraints::FreezeRotationX |
                            engine::RigidbodyConstraints::FreezeRotationY;
        body->SetVelocity(Vector3(speed, 0, 0));
        body->SetAngularVelocity(Vector3(0, 0, -speed / 0.3f));  // already rolling, not sliding
        return body;
    }

    app::GameSession session{test_support::TestSession{.physics = true}};
    engine::World& world = session.World();
    engine::AssetDatabase& assets = *session.Assets();
    std::vector<RampCreator*> ramps;
};

TEST_F(RampRollTest, TheScenesRampsBuildOnePerFrameNearestFirst) {
    ASSERT_EQ(ramps.size(), 3u);
    std::vector<std::string> built;
    for (int frame = 0; frame < 4 && !AllBuilt(); ++frame) {
        for (RampCreator* r : ramps) {
            if (r->IsRampCreated && std::find(built.begin(), built.end(), r->gameObject().Name()) == built.end())
                built.push_back(r->gameObject().Name());
        }
        Frames(1);
    }
    for (RampCreator* r : ramps) {
        if (std::find(built.begin(), built.end(), r->gameObject().Name()) == built.end())
            built.push_back(r->gameObject().Name());
    }
    EXPECT_EQ(built, (std::vector<std::string>{"Jump", "QuarterPipe", "Loop"}));
    // The jump's coins went to the level's registry.
    auto* registry = world.FindObjectOfType<RampCoins>();
    ASSERT_NE(registry, nullptr);
    std::vector<Coin*> coins;
    registry->gameObject().GetComponentsInChildren<Coin>(coins);
    EXPECT_EQ(coins.size(), 3u);
}

struct BallRun {
    float startX, speed;
    int steps;
    float minPeak;  // the highest point the ball must reach
    float endXAtLeast, endXAtMost;
};

TEST_F(RampRollTest, ABallRollsOverEachKindOfRamp) {
    Frames(4);
    ASSERT_TRUE(AllBuilt());
    const struct Case {
        const char* name;
        BallRun run;
    } cases[] = {
        // Up the 2 m kicker at x 20..30 and through the air well past its lip.
        {"jump", {5, 14, 300, 3.0f, 45, 1e9f}},
        // Up the 8 m quarter-pipe at x 90 and back down the way it came.
        {"quarter-pipe", {75, 9, 400, 4.0f, -1e9f, 88}},
    };
    for (const Case& c : cases) {
        engine::Rigidbody* ball = Ball(Vector3(c.run.startX, 0.3f, 0), c.run.speed);
        float peak = 0;
        float lowest = 1e9f;
        for (int i = 0; i < c.run.steps; ++i) {
            Frames(1);
            peak = std::max(peak, ball->Position().y);
            lowest = std::min(lowest, ball->Position().y);
        }
        const Vector3 end = ball->Position();
        EXPECT_GE(peak, c.run.minPeak) << c.name;
        EXPECT_GT(lowest, 0.0f) << c.name << ": never through the deck or the ground";
        EXPECT_GE(end.x, c.run.endXAtLeast) << c.name;
        EXPECT_LE(end.x, c.run.endXAtMost) << c.name;
        EXPECT_LT(end.y, 0.4f) << c.name << ": back on the ground";
        world.DestroyImmediate(&ball->gameObject());
    }
}

TEST_F(RampRollTest, ABallGoesRoundTheLoopUpsideDownAndComesOutBehindItsEntry) {
    Frames(4);
    ASSERT_TRUE(AllBuilt());
    // The 6 m loop starts at x 160 and ends 40 degrees short of a full turn,
    // 3.9 m behind its entry and 1.4 m up.
    engine::Rigidbody* ball = Ball(Vector3(140, 0.3f, 0), 23);
    bool overTheTop = false;
    bool out = false;
    float lowest = 1e9f;
    for (int i = 0; i < 200 && !out; ++i) {
        Frames(1);
        const Vector3 p = ball->Position();
        const Vector3 v = ball->Velocity();
        lowest = std::min(lowest, p.y);
        if (p.y > 10.5f && v.x < -5) overTheTop = true;  // inverted at the top, heading back
        if (overTheTop && p.x < 158 && p.y < 1.5f && v.x > 5) out = true;
    }
    EXPECT_TRUE(overTheTop);
    EXPECT_TRUE(out);
    EXPECT_GT(lowest, 0.0f);
}

}  // namespace
