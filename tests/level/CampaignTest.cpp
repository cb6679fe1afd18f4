// The campaign as content: the level table's promises about its levels hold
// in their scenes. Each scene is loaded on its own, its ramps are built, and
// the coins it really holds are counted against the table.
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/LevelData.h"
#include "core/LevelDataBaker.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"
#include "level/CarSpot.h"
#include "level/Checkpoint.h"
#include "level/Coin.h"
#include "level/CreateLoopMesh.h"
#include "level/Curve.h"
#include "level/Goal.h"
#include "level/LevelController.h"
#include "level/LevelMetaData.h"
#include "level/RampCreator.h"
#include "level/RampParameters.h"
#include "level_objects/ActivateAnimation.h"
#include "level_objects/ActivateObject.h"
#include "level_objects/AddConstantForce.h"
#include "level_objects/AddForce.h"
#include "level_objects/AddForceToObject.h"
#include "level_objects/AddTemporaryRigidbody.h"
#include "level_objects/AnimationEventListener.h"
#include "level_objects/AppearAfterSecondsFromEnable.h"
#include "level_objects/CarAutoRotatorZone.h"
#include "level_objects/CarSqueezer.h"
#include "level_objects/ChainExplosion.h"
#include "level_objects/ChangeAnimation.h"
#include "level_objects/ChangeRendererAlpha.h"
#include "level_objects/CheckpointTextScript.h"
#include "level_objects/DeathRollerSparks.h"
#include "level_objects/DeformMesh.h"
#include "level_objects/EffectTrigger.h"
#include "level_objects/ExplodingBarrel.h"
#include "level_objects/Explosion.h"
#include "level_objects/Fan.h"
#include "level_objects/FixDepthForAndroid.h"
#include "level_objects/FreeObject.h"
#include "level_objects/GameEventListener.h"
#include "level_objects/LightningAnim.h"
#include "level_objects/MagneticLift.h"
#include "level_objects/ModifySplineTrainSpeedZone.h"
#include "level_objects/MoveForward.h"
#include "level_objects/MovingPlatform.h"
#include "level_objects/OilPumpLine.h"
#include "level_objects/ParentCarZone.h"
#include "level_objects/PlayFXSound.h"
#include "level_objects/QuickTransformPosition.h"
#include "level_objects/ReParentObject.h"
#include "level_objects/RingParticleScript.h"
#include "level_objects/RiverFlow.h"
#include "level_objects/RollingEnvironment.h"
#include "level_objects/Rotator.h"
#include "level_objects/Sea.h"
#include "level_objects/SecretCollectible.h"
#include "level_objects/Seesaw.h"
#include "level_objects/SlowDownZone.h"
#include "level_objects/SlowMaxSpeedZone.h"
#include "level_objects/SlowTimeZone.h"
#include "level_objects/SplineTrain.h"
#include "level_objects/SplineTrain2.h"
#include "level_objects/StartImmediately.h"
#include "level_objects/SwingForce.h"
#include "level_objects/TeleportBack.h"
#include "level_objects/ThrowingPlatform.h"
#include "level_objects/TimedWiredEvents.h"
#include "level_objects/TrainHandler.h"
#include "level_objects/TrainRaceHandler.h"
#include "level_objects/WiredEventOnEnable.h"
#include "level_objects/ZerkRamp.h"
#include "level_objects/hammermove.h"
#include "support/TestSession.h"
#include "vehicles/AiCarBahaviour.h"
#include "vehicles/CopCar.h"

namespace {

/// One level scene loaded beside a bare level controller, with its ramps built.
class LoadedLevel {
public:
    // Stops at the first thing that is missing: with no scene, or without exactly one
    // LevelMetaData, root stays null and ramps stays empty. A test therefore asserts loaded before
    // it goes on to search under root.
    explicit LoadedLevel(const std::string& scene) {
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        loaded = world.Scenes().LoadScene(scene);
        if (!loaded) return;
        world.FindObjectsOfType<LevelMetaData>(metas, true);
        // The level's root is the object that carries its one LevelMetaData. With none or several
        // there is no single root to search, so the constructor gives up here and the size of
        // metas tells the test why.
        if (metas.size() != 1) return;
        root = &metas[0]->gameObject();
        // The cars are not what is counted here.
        std::vector<CarSpot*> spots;
        root->GetComponentsInChildren(spots, true);
        // Switched off before the first Tick below, so no frame runs with an enabled spot. The
        // components stay in the scene, so the tests can still collect the spots and read their
        // fields.
        for (CarSpot* spot : spots) spot->SetEnabled(false);
        root->GetComponentsInChildren(ramps, true);
        // Ramps are built as frames pass, so the world is ticked until all are done, for 200
        // frames at most. A ramp that never finishes does not hang the test; AllBuilt then stays
        // false for the caller to check. A level without ramps runs no frame at all.
        for (int i = 0; i < 200 && !AllBuilt(); ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    // all_of is true for an empty list, so a level without ramps counts as built, and so does one
    // whose scene did not load. Check loaded first for the answer to mean anything.
    bool AllBuilt() const {
        return std::all_of(ramps.begin(), ramps.end(), [](const RampCreator* r) { return r->IsRampCreated; });
    }
    // Needs root to be set. It searches afresh on each call, so the answer includes what the ramps
    // added while the constructor ticked the world, and only what hangs under the level's root.
    template <class T>
    int Count() const {
        std::vector<T*> found;
        root->GetComponentsInChildren(found, true);
        return static_cast<int>(found.size());
    }

    // Must stay the first member: world and assets are references taken from it, and members are
    // initialised in the order they are declared. It is also destroyed last, after the lists of
    // pointers into its world.
    app::GameSession session{test_support::TestSession{.physics = true}};
    engine::World& world = session.World();
    engine::AssetDatabase& assets = *session.Assets();
    bool loaded = false;
    std::vector<LevelMetaData*> metas;
    engine::GameObject* root = nullptr;
    std::vector<RampCreator*> ramps;
};

// The resource root is set before the bake because the level rows are read from the JSON under it.
// Each call bakes the table again and returns its own copy.
std::vector<LevelData> Table() {
    engine::Resources::SetRoot(SIDESTUNT_RESOURCE_DIR);
    return LevelDataBaker::GetLevelDataFromJson();
}

/// The scene a level loads: its index, or the remap table's entry for a moved level.
std::string SceneOf(const LevelData& row) {
    // An index below 10000 is itself the scene's name, so 25 gives "25". From 10000 up the number
    // is only a key: 10003 would be looked up as "10003" in the remap table.
    if (row.Index < 10000) return std::to_string(row.Index);
    std::ifstream in(std::string(SIDESTUNT_RESOURCE_DIR) + "/Json/changedIndexMap.json");
    // With false as the last argument a missing or malformed file gives a discarded value instead
    // of an exception. That value is not an object, so the check below turns it into "?".
    const nlohmann::json remap = nlohmann::json::parse(in, nullptr, false);
    const std::string key = std::to_string(row.Index);
    // The order of these tests matters: contains needs an object to look in, and reading a missing
    // key from a const json is not allowed. "?" is no level's scene name, so the failure shows up
    // at the caller's check of loaded, under its trace of the level's index.
    if (!remap.is_object() || !remap.contains(key) || !remap[key].is_number_integer()) return "?";
    return std::to_string(remap[key].get<int>());
}

TEST(CampaignTest, TheTableSpansThemesGradesAndKindsOfLevel) {
    const std::vector<LevelData> table = Table();
    // Stops the test early on a table that came back empty or cut short. The counts at the end ask
    // for more: 40 main levels and 8 bonus levels need 48 rows or more.
    ASSERT_GE(table.size(), 24u);
    std::set<int> themes, grades;
    int bonus = 0, racing = 0, trainRaces = 0;
    for (const LevelData& row : table) {
        themes.insert(static_cast<int>(row.Theme));
        grades.insert(static_cast<int>(row.Difficulty));
        // The three flags are counted apart, so a row that has two of them set adds to both
        // counts.
        bonus += row.IsBonusLevel ? 1 : 0;
        racing += row.IsRacingLevel ? 1 : 0;
        trainRaces += row.IsTrainRacing ? 1 : 0;
        EXPECT_GT(row.TargetTime, 0) << row.Index;
    }
    // Themes and grades are compared exactly, unlike the minimums below. Taking away the last
    // level of a theme fails here, and so does bringing in a fourteenth theme until this number is
    // raised.
    EXPECT_EQ(themes.size(), 13u) << "every theme";
    EXPECT_EQ(grades.size(), 8u) << "every difficulty grade";
    EXPECT_GE(static_cast<int>(table.size()) - bonus, 40) << "main levels";
    EXPECT_GE(bonus, 8);
    EXPECT_GE(racing, 6) << "races against computer cars";
    EXPECT_GE(trainRaces, 3);
}

// CarSpot keeps its behaviour as a plain number, so the enum value is converted once here for the
// comparison.
constexpr int kRaceOpponent = static_cast<int>(AiCarBahaviour::AiCarBehaviourType::RaceOpponent);

// Loads each level of the table in a session of its own and compares scene with row. The four
// totals are gathered on the way and checked after the loop, as minimums for the whole campaign.
TEST(CampaignTest, EveryLevelHoldsTheCoinsTheTableCountsAndItsRampsBuild) {
    int curved = 0, rampsInAll = 0, withCheckpoints = 0, helixes = 0;
    for (const LevelData& row : Table()) {
        const std::string scene = SceneOf(row);
        SCOPED_TRACE("level index " + std::to_string(row.Index) + ", scene " + scene);
        // Made before the level, so that it also catches what is logged while the scene loads and
        // the ramps build.
        engine::LogCapture log;
        LoadedLevel level(scene);
        ASSERT_TRUE(level.loaded);
        ASSERT_EQ(level.metas.size(), 1u);
        EXPECT_TRUE(level.AllBuilt());
        // Warnings may pass; a line at Error or above fails the level and shows its text.
        for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;

        // Coins placed by hand and those the ramps placed (now under the level's RampCoins).
        EXPECT_EQ(level.Count<Coin>(), row.NumberOfCoins);
        // The scene repeats some of the row's values in its own LevelMetaData. The two copies are
        // edited separately, so they are compared field by field here.
        const LevelMetaData& meta = *level.metas[0];
        EXPECT_EQ(meta.IsRacingLevel, row.IsRacingLevel);
        EXPECT_EQ(meta.IsBonusLevel, row.IsBonusLevel);
        EXPECT_EQ(static_cast<int>(meta.Theme), static_cast<int>(row.Theme));
        EXPECT_FLOAT_EQ(meta.TargetTime, row.TargetTime);
        EXPECT_EQ(level.Count<Goal>(), 1);
        // One player spot, and race opponents exactly on racing levels: three of them
        // (chase and police cars are computer cars of other kinds).
        std::vector<CarSpot*> spots;
        level.root->GetComponentsInChildren(spots, true);
        int players = 0, opponents = 0;
        for (const CarSpot* spot : spots) {
            players += spot->IsPlayerCar ? 1 : 0;
            opponents += !spot->IsPlayerCar && spot->AiBehaviour == kRaceOpponent ? 1 : 0;
        }
        EXPECT_EQ(players, 1);
        EXPECT_EQ(opponents, row.IsRacingLevel ? 3 : 0);
        // Adds one for a level however many curves it has, so the total counts levels and not
        // curves.
        curved += level.Count<Curve>() > 0 ? 1 : 0;
        std::vector<CreateLoopMesh*> helixRoads;
        level.root->GetComponentsInChildren(helixRoads, true);
        for (const CreateLoopMesh* helix : helixRoads) {
            ++helixes;
            // Driven along its path: the points under its curve run from the road's
            // start up to its top, right above it, and the level's curves are in order.
            EXPECT_FALSE(meta.CurveOrderListOrNull.empty());
            // The points are the children of this object, in driving order: child 0 is the start
            // and the last child is the top. The null and count checks are ASSERTs because the
            // lines after them read those children.
            const engine::GameObject* points = helix->CurveTransform.Get();
            ASSERT_NE(points, nullptr);
            ASSERT_GE(points->transform().ChildCount(), 3);
            const engine::Vector3 from = helix->transform().Position();
            const engine::Vector3 first = points->transform().GetChild(0)->Position();
            const engine::Vector3 last = points->transform().GetChild(points->transform().ChildCount() - 1)->Position();
            EXPECT_LT(engine::Vector3::Distance(first, from), 0.01f);
            // The whole climb is the raise of one loop times the number of loops: with a raise of
            // 5 and 2 loops the last point lies 10 above the road's start. Only the up direction
            // is added, so a path that ends beside the start fails too.
            EXPECT_LT(engine::Vector3::Distance(last, from + engine::Vector3::up() * (helix->LoopRaise * helix->Loops)),
                      0.01f);
        }
        withCheckpoints += level.Count<Checkpoint>() > 0 ? 1 : 0;
        rampsInAll += static_cast<int>(level.ramps.size());
    }
    // Minimums over the whole table: levels can be added freely, while taking out the last few
    // curved, helix or checkpoint levels is noticed.
    EXPECT_GE(curved, 4);
    EXPECT_GE(helixes, 1) << "some level winds up a helix road";
    EXPECT_GE(withCheckpoints, 4);
    EXPECT_GE(rampsInAll, 50);
}

// Three sources must agree on each level's keys: the scene, the table's count and the committed
// list. The list holds one array per level index, and a key's place in that array is its number.
TEST(CampaignTest, EveryLevelHoldsItsKeysWhereTheCommittedListNumbersThem) {
    // Saved progress names keys by index, so a key that moves or a new one
    // before it renumbers keys that players have found: the list must change with it.
    std::ifstream in(std::string(SIDESTUNT_RESOURCE_DIR) + "/levelcheck/keys.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(list.is_object());
    int keysInAll = 0;
    for (const LevelData& row : Table()) {
        SCOPED_TRACE("level index " + std::to_string(row.Index));
        LoadedLevel level(SceneOf(row));
        ASSERT_TRUE(level.loaded);
        std::vector<SecretCollectible*> keys;
        level.root->GetComponentsInChildren(keys, true);
        ASSERT_EQ(static_cast<int>(keys.size()), row.NumberOfSecretCollectibles);
        // The list is const, so looking up an index does not add a missing one. Every level in the
        // table needs an entry, with an empty array where it has no keys.
        const nlohmann::json& expected = list[std::to_string(row.Index)];
        ASSERT_EQ(expected.size(), keys.size());
        for (const SecretCollectible* key : keys) {
            // The index is checked against both ends before it is used to read the list. With 3
            // keys only 0, 1 and 2 may come back.
            const int index = key->ComputeIndex();
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(keys.size()));
            const auto& p = expected[static_cast<std::size_t>(index)];
            const engine::Vector3 at(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            // Each entry is x, y, z, and a key may be off by less than a thousandth of a unit. Two
            // keys that stand apart cannot both pass with the same index, so this also shows that
            // the numbers are not shared.
            EXPECT_LT(engine::Vector3::Distance(key->Position(), at), 1e-3f) << "key " << index;
        }
        keysInAll += static_cast<int>(keys.size());
    }
    // Guards against the loop passing only because table, scenes and list all lost their keys
    // together.
    EXPECT_GT(keysInAll, 26);
}

TEST(CampaignTest, EachKindOfZoneStandsInTwoLevelsOrMore) {
    // Every kind of level object the courses place, and every kind of ramp, is met
    // in two levels at least; the two that change how a level starts in one at least.
    std::map<std::string, int> levelsWith;
    int startsItself = 0, depthCameras = 0;
    for (const LevelData& row : Table()) {
        LoadedLevel level(SceneOf(row));
        ASSERT_TRUE(level.loaded);
        // Adds at most one per level, whatever the count. The entry is created even for a count of
        // 0, so a kind found in no level stays in the map with 0 and fails by name at the end.
        const auto note = [&](const char* kind, int count) { levelsWith[kind] += count > 0 ? 1 : 0; };
        note("water", level.Count<Sea>());
        note("mud", level.Count<SlowDownZone>());
        note("speed limit", level.Count<SlowMaxSpeedZone>());
        note("slow motion", level.Count<SlowTimeZone>());
        note("wind", level.Count<Fan>());
        note("boost", level.Count<AddForce>());
        note("steady push", level.Count<AddConstantForce>());
        // The counts are multiplied where a kind is made of several parts: 2 movers and 0
        // teleports give 0, so the level is not counted. The parts need only be in the same level;
        // that they are wired to each other is not checked.
        note("drifter", level.Count<MoveForward>() * level.Count<TeleportBack>());
        note("rockfall", level.Count<QuickTransformPosition>());
        note("breakable", level.Count<FreeObject>());
        note("exploding barrel", level.Count<ExplodingBarrel>());
        note("chain of explosives", level.Count<ChainExplosion>());
        note("blast", level.Count<Explosion>());
        note("death roller", level.Count<DeathRollerSparks>());
        note("squeezer", level.Count<CarSqueezer>());
        note("wreck", level.Count<DeformMesh>());
        note("tumbling crates", level.Count<AddTemporaryRigidbody>());
        note("barrel roll", level.Count<ZerkRamp>());
        note("moving platform", level.Count<MovingPlatform>() * level.Count<ParentCarZone>());
        note("turner", level.Count<CarAutoRotatorZone>());
        note("magnet", level.Count<MagneticLift>());
        note("seesaw", level.Count<Seesaw>());
        note("swing", level.Count<SwingForce>());
        note("catapult", level.Count<ThrowingPlatform>());
        note("train race",
             level.Count<TrainRaceHandler>() * level.Count<SplineTrain>() * level.Count<ModifySplineTrainSpeedZone>());
        note("train to jump", level.Count<SplineTrain2>() * level.Count<TrainHandler>());
        note("scattered crates", level.Count<AddForceToObject>() * level.Count<TimedWiredEvents>());
        note("river", level.Count<RiverFlow>());
        note("lightning", level.Count<LightningAnim>());
        note("oil pump", level.Count<OilPumpLine>());
        note("hammer", level.Count<hammermove>());
        note("sound cue", level.Count<PlayFXSound>());
        note("rolling scenery", level.Count<RollingEnvironment>());
        note("rotator", level.Count<Rotator>());
        note("ring", level.Count<RingParticleScript>() * level.Count<EffectTrigger>());
        note("boom gate",
             level.Count<ActivateAnimation>() * level.Count<ChangeAnimation>() * level.Count<AnimationEventListener>());
        // All six parts must be present: a single missing one makes the product 0 for this level.
        note("banner", level.Count<ActivateObject>() * level.Count<ChangeRendererAlpha>() *
                           level.Count<ReParentObject>() * level.Count<WiredEventOnEnable>() *
                           level.Count<AppearAfterSecondsFromEnable>() * level.Count<GameEventListener>());
        note("checkpoint text", level.Count<CheckpointTextScript>());
        note("helix road", level.Count<CreateLoopMesh>());
        note("police car", level.Count<CopCar>());
        std::vector<CarSpot*> spots;
        level.root->GetComponentsInChildren(spots, true);
        // These kinds are told apart by a field and not by a component of their own, so the spots
        // are filtered by behaviour. Player spots are left out whatever their behaviour says.
        for (const auto& [kind, behaviour] :
             {std::pair{"chase car", AiCarBahaviour::AiCarBehaviourType::ChaseCar},
              std::pair{"lane changer", AiCarBahaviour::AiCarBehaviourType::LaneSwitcherChaseCar}})
            note(kind, static_cast<int>(std::count_if(spots.begin(), spots.end(), [&](const CarSpot* spot) {
                     return !spot->IsPlayerCar && spot->AiBehaviour == static_cast<int>(behaviour);
                 })));
        // Counted from the ramp list the constructor collected, by the type in each ramp's
        // parameters.
        for (const auto& [kind, type] :
             {std::pair{"curve ramp", RampType::Curve}, std::pair{"circle ramp", RampType::Circle},
              std::pair{"list ramp", RampType::ListItem}})
            note(kind,
                 static_cast<int>(std::count_if(level.ramps.begin(), level.ramps.end(),
                                                [&](const RampCreator* r) { return r->RampParams.Type == type; })));
        startsItself += level.Count<StartImmediately>() > 0 ? 1 : 0;
        depthCameras += level.Count<FixDepthForAndroid>() > 0 ? 1 : 0;
    }
    // 40 kinds are noted by component, 2 by car behaviour and 3 by ramp type. Raise the number
    // when a kind is added; two kinds given the same name would share one entry and fail here.
    ASSERT_EQ(levelsWith.size(), 45u);
    for (const auto& [kind, levels] : levelsWith) EXPECT_GE(levels, 2) << kind;
    EXPECT_GE(startsItself, 1);
    EXPECT_GE(depthCameras, 1);
}

TEST(CampaignTest, TheFirstLevelIsStraightFlatAndWithoutPits) {
    // Scene "0" is loaded by name, without going through the table.
    LoadedLevel level("0");
    ASSERT_TRUE(level.loaded);
    EXPECT_EQ(level.Count<Curve>(), 0);
    std::vector<engine::Transform*> all;
    // Every object has a Transform, so this collects all objects of the level and their names can
    // be looked through.
    level.root->GetComponentsInChildren(all, true);
    for (const engine::Transform* t : all) {
        // Matches the text anywhere in a name and with this capital letter: "PitWall" would fail,
        // "pit" would not.
        EXPECT_EQ(t->gameObject().Name().find("Pit"), std::string::npos) << t->gameObject().Name();
        EXPECT_EQ(t->gameObject().Name().find("Kicker"), std::string::npos) << t->gameObject().Name();
    }
}

}  // namespace
