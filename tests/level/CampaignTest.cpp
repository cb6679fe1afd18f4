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
#include "level_objects/AddConstantForce.h"
#include "level_objects/AddForce.h"
#include "level_objects/Fan.h"
#include "level_objects/MoveForward.h"
#include "level_objects/QuickTransformPosition.h"
#include "level_objects/Sea.h"
#include "level_objects/SecretCollectible.h"
#include "level_objects/SlowDownZone.h"
#include "level_objects/SlowMaxSpeedZone.h"
#include "level_objects/SlowTimeZone.h"
#include "level_objects/TeleportBack.h"
#include "support/TestSession.h"
#include "vehicles/AiCarBahaviour.h"

namespace {

/// One level scene loaded beside a bare level controller, with its ramps built.
class LoadedLevel {
public:
    explicit LoadedLevel(const std::string& scene) {
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        loaded = world.Scenes().LoadScene(scene);
        if (!loaded) return;
        world.FindObjectsOfType<LevelMetaData>(metas, true);
        if (metas.size() != 1) return;
        root = &metas[0]->gameObject();
        // The cars are not what is counted here.
        std::vector<CarSpot*> spots;
        root->GetComponentsInChildren(spots, true);
        for (CarSpot* spot : spots) spot->SetEnabled(false);
        root->GetComponentsInChildren(ramps, true);
        for (int i = 0; i < 200 && !AllBuilt(); ++i) world.Tick(engine::FrameLoop::HeadlessFrameSeconds);
    }
    bool AllBuilt() const {
        return std::all_of(ramps.begin(), ramps.end(), [](const RampCreator* r) { return r->IsRampCreated; });
    }
    template <class T>
    int Count() const {
        std::vector<T*> found;
        root->GetComponentsInChildren(found, true);
        return static_cast<int>(found.size());
    }

    app::GameSession session{test_support::TestSession{.physics = true}};
    engine::World& world = session.World();
    engine::AssetDatabase& assets = *session.Assets();
    bool loaded = false;
    std::vector<LevelMetaData*> metas;
    engine::GameObject* root = nullptr;
    std::vector<RampCreator*> ramps;
};

std::vector<LevelData> Table() {
    engine::Resources::SetRoot(SIDESTUNT_RESOURCE_DIR);
    return LevelDataBaker::GetLevelDataFromJson();
}

/// The scene a level loads: its index, or the remap table's entry for a moved level.
std::string SceneOf(const LevelData& row) {
    if (row.Index < 10000) return std::to_string(row.Index);
    std::ifstream in(std::string(SIDESTUNT_RESOURCE_DIR) + "/Json/changedIndexMap.json");
    const nlohmann::json remap = nlohmann::json::parse(in, nullptr, false);
    const std::string key = std::to_string(row.Index);
    if (!remap.is_object() || !remap.contains(key) || !remap[key].is_number_integer()) return "?";
    return std::to_string(remap[key].get<int>());
}

TEST(CampaignTest, TheTableSpansThemesGradesAndKindsOfLevel) {
    const std::vector<LevelData> table = Table();
    ASSERT_GE(table.size(), 24u);
    std::set<int> themes, grades;
    int bonus = 0, racing = 0;
    for (const LevelData& row : table) {
        themes.insert(static_cast<int>(row.Theme));
        grades.insert(static_cast<int>(row.Difficulty));
        bonus += row.IsBonusLevel ? 1 : 0;
        racing += row.IsRacingLevel ? 1 : 0;
        EXPECT_GT(row.TargetTime, 0) << row.Index;
    }
    EXPECT_GE(themes.size(), 4u);
    EXPECT_EQ(grades.size(), 8u) << "every difficulty grade";
    EXPECT_GE(bonus, 2);
    EXPECT_GE(racing, 2);
}

constexpr int kRaceOpponent = static_cast<int>(AiCarBahaviour::AiCarBehaviourType::RaceOpponent);

TEST(CampaignTest, EveryLevelHoldsTheCoinsTheTableCountsAndItsRampsBuild) {
    int curved = 0, rampsInAll = 0, withCheckpoints = 0, helixes = 0;
    for (const LevelData& row : Table()) {
        const std::string scene = SceneOf(row);
        SCOPED_TRACE("level index " + std::to_string(row.Index) + ", scene " + scene);
        engine::LogCapture log;
        LoadedLevel level(scene);
        ASSERT_TRUE(level.loaded);
        ASSERT_EQ(level.metas.size(), 1u);
        EXPECT_TRUE(level.AllBuilt());
        for (const auto& line : log.Lines()) EXPECT_LT(line.level, engine::LogLevel::Error) << line.text;

        // Coins placed by hand and those the ramps placed (now under the level's RampCoins).
        EXPECT_EQ(level.Count<Coin>(), row.NumberOfCoins);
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
        curved += level.Count<Curve>() > 0 ? 1 : 0;
        std::vector<CreateLoopMesh*> helixRoads;
        level.root->GetComponentsInChildren(helixRoads, true);
        for (const CreateLoopMesh* helix : helixRoads) {
            ++helixes;
            // Driven along its path: the points under its curve run from the road's
            // start up to its top, right above it, and the level's curves are in order.
            EXPECT_FALSE(meta.CurveOrderListOrNull.empty());
            const engine::GameObject* points = helix->CurveTransform.Get();
            ASSERT_NE(points, nullptr);
            ASSERT_GE(points->transform().ChildCount(), 3);
            const engine::Vector3 from = helix->transform().Position();
            const engine::Vector3 first = points->transform().GetChild(0)->Position();
            const engine::Vector3 last = points->transform().GetChild(points->transform().ChildCount() - 1)->Position();
            EXPECT_LT(engine::Vector3::Distance(first, from), 0.01f);
            EXPECT_LT(engine::Vector3::Distance(last, from + engine::Vector3::up() * (helix->LoopRaise * helix->Loops)),
                      0.01f);
        }
        withCheckpoints += level.Count<Checkpoint>() > 0 ? 1 : 0;
        rampsInAll += static_cast<int>(level.ramps.size());
    }
    EXPECT_GE(curved, 4);
    EXPECT_GE(helixes, 1) << "some level winds up a helix road";
    EXPECT_GE(withCheckpoints, 4);
    EXPECT_GE(rampsInAll, 50);
}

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
        const nlohmann::json& expected = list[std::to_string(row.Index)];
        ASSERT_EQ(expected.size(), keys.size());
        for (const SecretCollectible* key : keys) {
            const int index = key->ComputeIndex();
            ASSERT_GE(index, 0);
            ASSERT_LT(index, static_cast<int>(keys.size()));
            const auto& p = expected[static_cast<std::size_t>(index)];
            const engine::Vector3 at(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
            EXPECT_LT(engine::Vector3::Distance(key->Position(), at), 1e-3f) << "key " << index;
        }
        keysInAll += static_cast<int>(keys.size());
    }
    EXPECT_GT(keysInAll, 26);
}

TEST(CampaignTest, EachKindOfZoneStandsInTwoLevelsOrMore) {
    std::map<std::string, int> levelsWith;
    for (const LevelData& row : Table()) {
        LoadedLevel level(SceneOf(row));
        ASSERT_TRUE(level.loaded);
        const auto note = [&](const char* kind, int count) { levelsWith[kind] += count > 0 ? 1 : 0; };
        note("water", level.Count<Sea>());
        note("mud", level.Count<SlowDownZone>());
        note("speed limit", level.Count<SlowMaxSpeedZone>());
        note("slow motion", level.Count<SlowTimeZone>());
        note("wind", level.Count<Fan>());
        note("boost", level.Count<AddForce>());
        note("steady push", level.Count<AddConstantForce>());
        note("drifter", level.Count<MoveForward>() * level.Count<TeleportBack>());
        note("rockfall", level.Count<QuickTransformPosition>());
    }
    ASSERT_EQ(levelsWith.size(), 9u);
    for (const auto& [kind, levels] : levelsWith) EXPECT_GE(levels, 2) << kind;
}

TEST(CampaignTest, TheFirstLevelIsStraightFlatAndWithoutPits) {
    LoadedLevel level("0");
    ASSERT_TRUE(level.loaded);
    EXPECT_EQ(level.Count<Curve>(), 0);
    std::vector<engine::Transform*> all;
    level.root->GetComponentsInChildren(all, true);
    for (const engine::Transform* t : all) {
        EXPECT_EQ(t->gameObject().Name().find("Pit"), std::string::npos) << t->gameObject().Name();
        EXPECT_EQ(t->gameObject().Name().find("Kicker"), std::string::npos) << t->gameObject().Name();
    }
}

}  // namespace
