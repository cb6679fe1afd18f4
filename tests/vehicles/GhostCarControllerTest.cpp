// Ghost playback: the index searches, the 0.01 s grid, the end of the drive,
// the pitch through the half turn, the straight level's facing, and the car
// model taken over from its template.
#include <gtest/gtest.h>

#include "core/Helpers.h"
#include "core/IDailyEvent.h"
#include "engine/data/AssetDatabase.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "level/LevelFixture.h"
#include "vehicles/GhostCarController.h"
#include "vehicles/IGhostProgressBar.h"
#include "vehicles/TrackDataCompressed.h"
#include "vehicles/TrackDataManager.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Fixture for ghosts on a loaded level. Assets are switched on because the model tests load real
// car templates and the ghost material; the drives themselves are made up in code, so expected
// indices and positions can be worked out by hand.
class GhostCarControllerTest : public leveltest::LevelFixture {
protected:
    GhostCarControllerTest() : LevelFixture(test_support::TestSession{.assets = true}) {}

    // Builds a ghost under the level's root and hands it the drive at once, so a test can query it
    // without running a frame. The first flag is the replay flag, off here.
    GhostCarController& Ghost(TrackData drive) {
        engine::GameObject* o = engine::GameObject::Create("Ghost");
        o->transform().SetParent(&root->transform());
        GhostCarController* ghost = o->AddComponent<GhostCarController>();
        ghost->Initialize(std::move(drive), false, false);
        return *ghost;
    }
    /// Samples every `step` seconds from `step` on, moving 10 m/s along x with the given pitch.
    static TrackData Drive(int samples, float step, float pitch = 0) {
        // Sample i lands at index i - 1, since the first one is at `step` and not at 0: with a
        // step of 0.1, index 49 holds 5.0 s. At least one sample is needed, as the drive's time is
        // read from the last.
        TrackData d;
        for (int i = 1; i <= samples; ++i) {
            const float t = step * static_cast<float>(i);
            d.Data.push_back({t, 10 * t, 1, 0, pitch, 90});
        }
        d.Time = d.Data.back().Time;
        return d;
    }
    static float Degrees(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }
};

// The first search works on the recorded samples, the second on the 0.01 s grid, where 5.005 s
// gives 500. The query times lie between samples so that float rounding cannot tip the answer. At
// 0.0, before the first sample at 0.1 s, the index stays at 0.
TEST_F(GhostCarControllerTest, TheIndexSearchesGoOnFromTheLastIndexAndRestartWhenTheClockGoesBack) {
    GhostCarController& ghost = Ghost(Drive(100, 0.1f));
    const int late = ghost.GetCurrentDataIndex(5.05f, 0);
    EXPECT_EQ(late, 49) << "the last sample before the time";
    EXPECT_EQ(ghost.GetCurrentDataIndex(5.25f, late), 51);
    EXPECT_EQ(ghost.GetCurrentDataIndex(1.05f, late), 9) << "a clock that went back starts again from 0";
    EXPECT_EQ(ghost.GetCurrentDataIndex(0.0f, late), 0);
    const int lateNew = ghost.GetCurrentDataIndexNew(5.005f, 0);
    EXPECT_EQ(lateNew, 500);
    EXPECT_EQ(ghost.GetCurrentDataIndexNew(1.005f, lateNew), 100);
}

TEST_F(GhostCarControllerTest, ADriveOf12_345SecondsGives1234GridPoints) {
    TrackData d = Drive(2, 1.0f);
    // The drive's Time still says 2 from the helper, so the grid's length must follow this last
    // sample. 12.345 s holds 1234 whole steps, and counting from 0 the last point is number 1233,
    // at 12.33 s.
    d.Data.push_back({12.345f, 123.45f, 1, 0, 0, 90});
    GhostCarController& ghost = Ghost(d);
    const auto& grid = ghost.ResampledData();
    ASSERT_EQ(grid.size(), 1234u);
    EXPECT_FLOAT_EQ(grid.front().Time, 0.0f);
    EXPECT_NEAR(grid.back().Time, 12.33f, 1e-4);
    EXPECT_TRUE(ghost.IsInitialized());
}

TEST_F(GhostCarControllerTest, AfterTheEndOfTheDriveItStandsAtTheLastGridPoint) {
    Car(true);
    GhostCarController& ghost = Ghost(Drive(50, 0.1f, 5.0f));
    // The drive lasts 5 s, so a clock of 100 is far past its end and the lookup has to stop at the
    // last point instead of running off the grid.
    level->GameTime = 100;
    Frames(1);
    const TrackDataPoint& last = ghost.ResampledData().back();
    EXPECT_EQ(ghost.transform().Position(), Vector3(last.X, last.Y, last.Z));
    EXPECT_LT(Degrees(ghost.transform().LocalRotation(), Quaternion::Euler(5, 90, 0)), 0.01f);
    Frames(3);
    EXPECT_EQ(ghost.transform().Position(), Vector3(last.X, last.Y, last.Z));
}

TEST_F(GhostCarControllerTest, APitchFrom170ToMinus170PassesThroughTheHalfTurn) {
    Car(true);
    TrackData d;
    // The short way from 170 to -170 is 20 degrees through 180, which gives 175, 180 and 185 (the
    // same as -175) at the quarters. Plain interpolation of the numbers would give 0 halfway.
    d.Data = {{0.0f, 0, 1, 0, 170, 90}, {1.0f, 10, 1, 0, -170, 90}};
    GhostCarController& ghost = Ghost(d);
    EXPECT_LT(Degrees(ghost.GetRotation(0.5f), Quaternion::Euler(180, 90, 0)), 0.05f);
    EXPECT_LT(Degrees(ghost.GetRotation(0.25f), Quaternion::Euler(175, 90, 0)), 0.05f);
    EXPECT_LT(Degrees(ghost.GetRotation(0.75f), Quaternion::Euler(-175, 90, 0)), 0.05f);
}

TEST_F(GhostCarControllerTest, OnAStraightLevelItTurnsAboutWithThePlayerCarsYaw) {
    CarController* player = Car(true);
    GhostCarController& ghost = Ghost(Drive(10, 0.1f, 10.0f));
    // Turned about, the pitch of 10 becomes 180 - 10 = 170 and the yaw of 90 becomes -90. The
    // pitch is constant over the drive, so the time asked for does not matter.
    const Quaternion ahead = Quaternion::Euler(10, 90, 0), about = Quaternion::Euler(170, -90, 0);
    const struct {
        float yaw;
        bool turned;
    } cases[] = {{90, false}, {-10, false}, {-10.5f, true}, {190, false}, {190.5f, true}, {349.5f, true}, {350, false}};
    // The ghost keeps its heading for yaws from -10 to 190, both ends included, and turns outside
    // them. Yaws wrap at 360: 349.5 is -10.5 and turns, 350 is -10 and does not. No frame runs
    // between cases, so the yaw is read on each call.
    for (const auto& c : cases) {
        player->currentYRotation = c.yaw;
        EXPECT_LT(Degrees(ghost.GetRotation(0.5f), c.turned ? about : ahead), 0.05f) << c.yaw;
    }
}

TEST_F(GhostCarControllerTest, TakesOverTheCarModelsBodyAndWheelsAndDrawsThemSeeThrough) {
    std::string error;
    const auto carTemplate = session.Assets()->Load<engine::Template>("templates/cars/Camaro", error);
    ASSERT_TRUE(carTemplate) << error;
    const auto material = session.Assets()->Load<engine::Material>("materials/Ghost", error);
    ASSERT_TRUE(material) << error;
    EXPECT_TRUE(material->transparent);
    EXPECT_LT(material->color.a, 0.7f);

    Car(true);
    GhostCarController& ghost = Ghost(Drive(10, 0.1f));
    ghost.GhostMaterial = engine::AssetRef<engine::Material>(material);
    ghost.OnCarTemplate(carTemplate.get());
    Frames(1);
    ASSERT_TRUE(ghost.HasModel());
    const engine::Transform& t = ghost.transform();
    int wheels = 0;
    for (int i = 0; i < t.ChildCount(); ++i) wheels += t.GetChild(i)->gameObject().Name().starts_with("Wheel");
    EXPECT_EQ(wheels, 4) << "the wheels come along with the body";
    std::vector<engine::MeshRenderer*> renderers;
    // The `true` takes in inactive children, so a hidden part with the wrong material would be
    // found too.
    ghost.gameObject().GetComponentsInChildren(renderers, true);
    EXPECT_GE(renderers.size(), 5u) << "body and tyres";
    for (const engine::MeshRenderer* r : renderers)
        for (const auto& m : r->sharedMaterials) EXPECT_EQ(m.Get(), material.get());
    std::vector<engine::Collider*> colliders;
    ghost.gameObject().GetComponentsInChildren(colliders, true);
    EXPECT_TRUE(colliders.empty());
    EXPECT_EQ(engine::GameObject::Find("Camaro(Clone)"), nullptr) << "the rest of the model is gone";
    EXPECT_TRUE(ghost.GetPositionSliderData().empty()) << "no progress points outside an event";

    // A template that arrives once its ghost is on its way out is dropped.
    GhostCarController& late = Ghost(Drive(10, 0.1f));
    // The template arrives after Destroy but before another frame runs, which is the gap a slow
    // load can fall into.
    world->Destroy(&late.gameObject());
    late.OnCarTemplate(carTemplate.get());
    EXPECT_FALSE(late.HasModel());
    EXPECT_EQ(engine::GameObject::Find("Camaro(Clone)"), nullptr);
}

// A ghost made as a replay stands in for the player's car in collider lookups, while an ordinary
// ghost counts as no car at all. A null collider is answered with false.
TEST_F(GhostCarControllerTest, TheCarLookupAnswersAGhostsCollidersByTheReplayFlag) {
    for (const bool replay : {false, true}) {
        engine::GameObject* o = engine::GameObject::Create("Ghost");
        GhostCarController* ghost = o->AddComponent<GhostCarController>();
        ghost->Initialize(Drive(3, 0.1f), replay, false);
        const engine::Collider* collider = o->AddComponent<engine::BoxCollider>();
        EXPECT_EQ(Helpers::IsPlayerCar(collider), replay);
        EXPECT_EQ(Helpers::IsAnyCar(collider), replay);
        EXPECT_EQ(ghost->IsReplayCar(), replay);
    }
    EXPECT_FALSE(Helpers::IsPlayerCar(static_cast<const engine::Collider*>(nullptr)));
}
// Today's event, racing a ghost on every level.
struct FakeEvent : IDailyEvent {
    std::string replay;
    bool GetIsRaceOn() const override { return true; }
    void SetIsRaceOn(bool) override {}
    void OnPlayfabDataReceived() override {}
    std::string GetReplay(int) const override { return replay; }
    std::string GetOpponentName() const override { return "Rival"; }
};

// Counts the calls and copies the points at the moment the ghost reports itself, so the test can
// compare them afterwards.
struct FakeBar : IGhostProgressBar {
    int added = 0, removed = 0;
    std::vector<PositionSliderData> points;
    void AddGhostPositionSliderData(GhostCarController& ghost) override {
        ++added;
        points = ghost.GetPositionSliderData();
    }
    void RemoveGhostPositionSliderData(GhostCarController&) override { ++removed; }
};

TEST_F(GhostCarControllerTest, AnEventGhostComesFromItsTextAndHandsTheBarAPointAboutEverySecond) {
    FakeEvent event;
    FakeBar bar;
    IDailyEvent::Instance = &event;
    IGhostProgressBar::Instance = &bar;
    // Samples every 0.06 s up to 3.48 s, then one after a gap of 2.5 s.
    TrackData drive = Drive(58, 0.06f);
    drive.Data.push_back({5.98f, 59.8f, 1, 0, 0, 90});
    for (const float t : {6.04f, 6.10f, 6.16f}) drive.Data.push_back({t, 10 * t, 1, 0, 0, 90});
    // The drive goes through the compressed text form, so the event's ghost is built by decoding
    // it, as a real opponent's would be.
    event.replay = drive.GetCompressed()->ToJson();

    TrackDataManager* ghosts = engine::GameObject::Create("Ghosts")->AddComponent<TrackDataManager>();
    engine::GameObject* shape = engine::GameObject::Create("GhostCar");
    // The shape is inactive when the template is made from it, so ghosts made from it start
    // hidden.
    shape->SetActive(false);
    shape->AddComponent<GhostCarController>();
    ghosts->GhostCarTemplate = engine::AssetRef<engine::Template>(std::make_shared<engine::Template>(shape));
    Prepare();
    ghosts->LoadGhostData(true);
    ASSERT_TRUE(ghosts->GhostDriveFound);
    GhostCarController* ghost = ghosts->Ghost();
    ASSERT_TRUE(ghost);
    // 58 even samples, one after the gap and three more make 62, so none was lost in the text.
    EXPECT_EQ(ghost->Drive().Data.size(), 62u);
    EXPECT_FALSE(ghost->gameObject().ActiveSelf()) << "hidden until the run starts";
    EXPECT_TRUE(ghost->transform().IsChildOf(root->transform())) << "it goes with the level";
    ghosts->LoadGhostData(true);
    EXPECT_EQ(ghosts->Ghost() == ghost, false) << "preparing again replaces the ghost";
    ghost = ghosts->Ghost();

    // The car model arrives while the level is prepared; the points wait for the run (and the built path).
    std::string error;
    const auto carTemplate = session.Assets()->Load<engine::Template>("templates/cars/Camaro", error);
    ASSERT_TRUE(carTemplate) << error;
    ghost->OnCarTemplate(carTemplate.get());
    EXPECT_EQ(bar.added, 0);
    Run();  // shows the ghost
    EXPECT_TRUE(ghost->gameObject().ActiveSelf());
    ASSERT_EQ(bar.added, 1);
    std::vector<float> times;
    for (const PositionSliderData& p : bar.points) times.push_back(p.Time);
    // The start, the first samples at or after 1, 2 and 3 s, then after the gap each sample while the
    // threshold (raised by one second a point) catches up, and the last sample.
    const float expected[] = {0.0f, 1.02f, 2.04f, 3.0f, 5.98f, 6.04f, 6.10f, 6.16f};
    ASSERT_EQ(times.size(), std::size(expected));
    // The tolerance is just over one sample spacing, since rounding at a mark such as 3.0 can push
    // the choice to the next sample.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], expected[i], 0.061f) << i;
    for (const PositionSliderData& p : bar.points) EXPECT_TRUE(p.Value01 >= 0 && p.Value01 <= 1);

    // The ghost is destroyed while the bar is still set, because its removal is reported through
    // that instance. Both instances point at locals of this test and are cleared afterwards.
    world->Destroy(&ghost->gameObject());
    Frames(1);
    EXPECT_EQ(bar.removed, 1);
    IDailyEvent::Instance = nullptr;
    IGhostProgressBar::Instance = nullptr;
}
}  // namespace
