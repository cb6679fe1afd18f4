// Hidden keys: their numbering within a level, and storing a found key in
// the profile once, for good.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelDataManager.h"
#include "core/PlayfabDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "level/LevelMetaData.h"
#include "level_objects/SecretCollectible.h"
#include "level_objects/SecretCollectibleManager.h"
#include "support/StartedGame.h"
#include "support/TestSession.h"

namespace {

using engine::Vector3;

/// A level root with keys in hierarchy order; `nested` keys go under the one before them.
struct KeyLevel {
    // Only `at` must be given. A spec such as {{5, 1, 3}, false} is an inactive key directly under
    // the group, and a fourth value of true hangs it under the key before it.
    struct Spec {
        Vector3 at;
        bool active = true;
        bool nested = false;
    };
    explicit KeyLevel(const std::vector<Spec>& specs) {
        root = engine::GameObject::Create("Level");
        root->AddComponent<LevelMetaData>();
        engine::GameObject* group = engine::GameObject::Create("Keys");
        group->transform().SetParent(&root->transform(), false);
        for (const Spec& s : specs) {
            engine::GameObject* o = engine::GameObject::Create("Key");
            // The emptiness test comes first because back() on an empty vector is undefined; a
            // nested spec with no key before it simply goes under the group.
            engine::Transform* parent = s.nested && !keys.empty() ? &keys.back()->transform() : &group->transform();
            o->transform().SetParent(parent, false);
            // Set after parenting, as a world position: the nested key at {5, 1, 0} must tie with
            // its plain twin although its parent stands at {5, 1, 3}.
            o->transform().SetPosition(s.at);
            o->SetActive(s.active);
            keys.push_back(o->AddComponent<SecretCollectible>());
        }
    }
    engine::GameObject* root = nullptr;
    std::vector<SecretCollectible*> keys;
};

TEST(SecretCollectibleTest, KeysAreNumberedByXThenZThenYAndTiesKeepTheHierarchyOrder) {
    app::GameSession session{test_support::TestSession{.assets = false}};
    const KeyLevel level({{{10, 0, 0}},
                          {{5, 2, 0}},
                          {{5, 1, 3}, false},  // inactive keys are numbered too
                          {{5, 1, 0}, true, true},
                          {{5, 1, 0}},  // the same place as the one before: hierarchy order
                          {{-3, 9, 9}}});
    // By x, -3 comes first (0) and 10 last (5). Of the four keys at x 5, the three with z 0 go
    // before the one with z 3, which gets 4. Among those three, the two at y 1 take 1 and 2 in
    // hierarchy order, and y 2 takes 3.
    const int expected[] = {5, 3, 4, 1, 2, 0};
    for (std::size_t i = 0; i < level.keys.size(); ++i) EXPECT_EQ(level.keys[i]->ComputeIndex(), expected[i]) << i;
}

class StoredKeys : public ::testing::Test, protected test_support::StartedGame {
protected:
    // The StartedGame base is constructed before this body runs, so the managers are looked up in
    // a game that is already up.
    StoredKeys() {
        keys = SecretCollectibleManager::Instance;
        profile = PlayfabDataManager::Instance;
        GameManager::Instance->SelectedGlobalOrderNumber = kGon;
        levelKey = std::to_string(LevelDataManager::Instance->GetIndex(kGon));
    }
    static constexpr int kGon = 7;
    SecretCollectibleManager* keys = nullptr;
    PlayfabDataManager* profile = nullptr;
    std::string levelKey;
};

TEST_F(StoredKeys, TheFirstKeyCreatesTheLevelsEntryAndASecondCollectStoresNothing) {
    ASSERT_NE(keys, nullptr) << "the base scene holds the key manager";
    ASSERT_EQ(levelKey, "10000") << "stored under the level's stable index, not its place";
    // count() looks without adding; operator[] here would create the very entry whose absence is
    // being checked.
    ASSERT_EQ(profile->PlayerData.SecretCollectibles.count(levelKey), 0u);
    EXPECT_TRUE(SecretCollectibleManager::GetSecretsFromLevel(kGon).empty());
    EXPECT_EQ(keys->TotalNumberOfSecretsCollected(), 0);
    int raised = 0;
    auto listening = keys->OnSecretCollectibleCollected.Add([&] { ++raised; });
    const int xp = profile->XP();

    keys->SetSecretCollectibleCollected(1);
    // The repeat must leave the stored list, the event count, the run's count and the experience
    // as they were.
    keys->SetSecretCollectibleCollected(1);
    EXPECT_EQ(profile->PlayerData.SecretCollectibles.at(levelKey), std::vector<int>{1});
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(keys->KeysFoundThisRun(), 1);
    const int gained = profile->XP() - xp;
    EXPECT_GT(gained, 0);
    keys->SetSecretCollectibleCollected(0);
    // Keys are stored in the order they were found, not sorted.
    EXPECT_EQ(profile->PlayerData.SecretCollectibles.at(levelKey), (std::vector<int>{1, 0}));
    // This also catches experience paid for the repeat: with u per call, `gained` would be 2u and
    // the total 3u, not 4u.
    EXPECT_EQ(profile->XP() - xp, 2 * gained) << "experience for each new key only";
    EXPECT_TRUE(SecretCollectibleManager::IsSecretCollectibleCollected(kGon, 0));
    EXPECT_FALSE(SecretCollectibleManager::IsSecretCollectibleCollected(kGon + 1, 0));
    EXPECT_EQ(keys->TotalNumberOfSecretsCollected(), 2);
    EXPECT_EQ(keys->TotalNumberOfSecrets(), LevelDataManager::Instance->GetTotalNumberOfSecretsInLevels());
}

TEST_F(StoredKeys, AStoredKeyIsHiddenFromTheFirstFrame) {
    // Written before the keys exist, so their first frame already finds key 1 stored.
    profile->PlayerData.SecretCollectibles[levelKey] = {1};
    // The x values rise along the list, so each key's index equals its place in it.
    const KeyLevel level({{{0, 1, 0}}, {{20, 1, 0}}, {{40, 1, 0}}});
    Frames(1);
    for (std::size_t i = 0; i < level.keys.size(); ++i) {
        EXPECT_EQ(level.keys[i]->Index, static_cast<int>(i));
        EXPECT_EQ(level.keys[i]->gameObject().ActiveSelf(), i != 1) << i;
    }
}

}  // namespace
