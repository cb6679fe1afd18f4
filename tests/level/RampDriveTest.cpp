// A car, not a ball: the player's car driven with its own pedals over a jump,
// up a quarter-pipe and round a loop that the ramp builder made, on a flat
// test track. Each ramp stands alone on the track.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "level/RampCreator.h"
#include "vehicles/CarTestWorld.h"

namespace {

using engine::Vector3;
using vehicles_test::CarWorld;
using vehicles_test::Pedals;

/// What a run over one ramp did.
struct RampRun {
    float peak = -1e9f;
    float lowest = 1e9f;
    float minX = 1e9f;
    float maxX = -1e9f;
    bool wentBackwards = false;    // moving towards -x at some point
    bool upsideDownHigh = false;   // above `middleY` while heading back (over a loop's top)
    bool cameOutForwards = false;  // after that, low behind the entry and heading forwards again
    Vector3 end;
};

class RampDrive : public ::testing::Test {
protected:
    RampDrive() {
        EXPECT_TRUE(track.Loaded());
        track.MakeLevel(GameState::NotStarted);
        std::string error;
        data = engine::AssetDatabase::Of(track.World())->Load<engine::Template>("templates/ramps/RampData", error);
        EXPECT_NE(data, nullptr) << error;
    }

    /// A ramp built at once from its parameters, at x along the track, facing +x.
    RampCreator* Ramp(float x, const RampParameters& params, float y = 0) {
        engine::GameObject* go = engine::GameObject::Create("Ramp");
        go->SetActive(false);  // built here, not by its routine
        go->transform().SetPosition(Vector3(x, y, 0));
        go->transform().SetEulerAngles(Vector3(0, 90, 0));
        RampCreator* ramp = go->AddComponent<RampCreator>();
        ramp->RampDataTemplate.Set(data);
        ramp->RampParams = params;
        ramp->SupportBeamParams.CreatSupportBeams = false;
        EXPECT_TRUE(ramp->CreateRamp());
        go->SetActive(true);
        return ramp;
    }

    /// Drives with gas for `gasSeconds`, then coasts, for `seconds` in all.
    RampRun Drive(float gasSeconds, float seconds, float middleY = 1e9f, float entryX = 60) {
        car = track.Spawn(Car::Bugatti);
        EXPECT_NE(car, nullptr);
        RampRun run;
        if (!car) return run;
        track.SettleAndStart(*car);
        for (int i = 0; i < CarWorld::StepsIn(seconds); ++i) {
            track.Hold(Pedals{i < CarWorld::StepsIn(gasSeconds)});
            track.Steps();
            const Vector3 p = car->Position();
            const Vector3 v = car->Velocity();
            run.peak = std::max(run.peak, p.y);
            run.lowest = std::min(run.lowest, p.y);
            run.minX = std::min(run.minX, p.x);
            run.maxX = std::max(run.maxX, p.x);
            if (v.x < -3) run.wentBackwards = true;
            if (p.y > middleY && v.x < -3) run.upsideDownHigh = true;
            if (run.upsideDownHigh && p.x < entryX && p.y < 6 && v.x > 5) run.cameOutForwards = true;
        }
        run.end = car->Position();
        return run;
    }

    CarWorld track;
    std::shared_ptr<engine::Template> data;
    CarController* car = nullptr;
};

RampParameters Deck() {
    RampParameters p;
    p.Width = 6;
    p.Thickness = 0.4f;
    p.TriangleDensityPerMeter = 1;
    p.Material = RampMaterialType::Steel;
    return p;
}

TEST_F(RampDrive, ACarFliesOffAKickerAndLandsOnItsWheelsFarBeyondTheLip) {
    RampParameters kicker = Deck();
    kicker.Type = RampType::Curve;
    kicker.Length = 20;
    kicker.Height = 2.5f;
    kicker.CustomCurve = engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2, 2}});
    Ramp(150, kicker);
    const RampRun run = Drive(12, 14);
    EXPECT_GT(run.peak, 6.0f) << "well above the 2.5 m lip";
    EXPECT_GT(run.end.x, 260.0f) << "flew and drove on";
    EXPECT_LT(run.end.y, 1.0f) << "back on the track";
    EXPECT_FALSE(run.wentBackwards);
    EXPECT_TRUE(car->IsAlive);
}

TEST_F(RampDrive, ACarClimbsAQuarterPipeAndRollsBackDownIt) {
    RampParameters pipe = Deck();
    pipe.Type = RampType::Circle;
    pipe.CircleData.Radius = 14;
    pipe.CircleData.InscribedAngle = 100;  // just past upright: what flies off the top falls back in
    Ramp(60, pipe);
    const RampRun run = Drive(0.6f, 10);  // about 55 km/h: not enough to leave the pipe
    EXPECT_GT(run.peak, 5.0f) << "up the face of the pipe";
    EXPECT_TRUE(run.wentBackwards) << "and back down it";
    EXPECT_LT(run.end.x, 60.0f) << "out of the pipe the way it came";
    EXPECT_LT(run.end.y, 1.0f);
    EXPECT_TRUE(car->IsAlive);
}

TEST_F(RampDrive, ACarGoesRoundALoopUpsideDownAndComesOutForwardsBehindItsEntry) {
    RampParameters loop = Deck();
    loop.Type = RampType::Circle;
    loop.TriangleDensityPerMeter = 2;
    loop.CircleData.Radius = 12;
    loop.CircleData.InscribedAngle = 320;  // ends 40 degrees short of a turn, 2.8 m up, 7.7 m behind the entry
    Ramp(60, loop);
    // About 105 km/h at the entry: fast enough for the top, slow enough not to dig into the deck.
    const RampRun run = Drive(1.3f, 6, 20);
    EXPECT_TRUE(run.upsideDownHigh) << "over the top, heading back";
    EXPECT_GT(run.peak, 22.0f);
    EXPECT_TRUE(run.cameOutForwards) << "out of the end, behind the entry";
    EXPECT_GT(run.lowest, 0.0f) << "never through the deck or the track";
    EXPECT_TRUE(car->IsAlive);
}

}  // namespace
