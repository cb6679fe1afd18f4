/*
 * Looks hidden keys up in the player's profile and the level table, and handles a new find. The
 * per-level queries on found keys go through StoredKeys, where a missing profile or entry counts
 * as no keys. A find in the current level goes from the one-argument setter, which also reports
 * daily tasks, to the two-argument one, which hands it to PlayfabManager, counts it, has the key
 * cars checked and raises the event.
 */
#include "level_objects/SecretCollectibleManager.h"

#include <algorithm>
#include <string>

#include "core/CarDataManager.h"
#include "core/GameManager.h"
#include "core/IDailyTasks.h"
#include "core/LevelDataManager.h"
#include "core/PlayfabDataManager.h"
#include "core/PlayfabManager.h"
#include "level/LevelController.h"
#include "level_objects/SecretCollectible.h"

SecretCollectibleManager* SecretCollectibleManager::Instance = nullptr;

namespace {

// The map's keys are text, so the level's index is turned into a decimal string first. The result
// points into the profile's own data: use it at once and don't hold it across a change to the
// profile.
const std::vector<int>* StoredKeys(int g) {
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return nullptr;
    const auto& all = profile->PlayerData.SecretCollectibles;
    const auto it = all.find(std::to_string(SecretCollectibleManager::GetIndex(g)));
    return it == all.end() ? nullptr : &it->second;
}

}  // namespace

void SecretCollectibleManager::Awake() { Instance = this; }

void SecretCollectibleManager::Start() {
    totalNumberOfSecrets_ =
        LevelDataManager::Instance ? LevelDataManager::Instance->GetTotalNumberOfSecretsInLevels() : 0;
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnLevelLoaded, [this] {
            // The run's count starts over at every level load, not once per manager.
            keysFoundThisRun_ = 0;
            if (PlayfabManager* operations = PlayfabManager::Instance) operations->PrepareLevelRun();
        });
}

void SecretCollectibleManager::OnDestroy() {
    // A newer manager may already have taken Instance, and the old one's end must not clear it.
    if (Instance == this) Instance = nullptr;
}

int SecretCollectibleManager::currentGlobalOrderNumber() {
    return GameManager::Instance ? GameManager::Instance->SelectedGlobalOrderNumber : 0;
}

// Without a level table, g itself serves as the index.
int SecretCollectibleManager::GetIndex(int g) {
    return LevelDataManager::Instance ? LevelDataManager::Instance->GetIndex(g) : g;
}

std::vector<int> SecretCollectibleManager::GetSecretsFromLevel(int g) {
    const std::vector<int>* keys = StoredKeys(g);
    return keys ? *keys : std::vector<int>{};
}

bool SecretCollectibleManager::IsSecretCollectibleCollected(int g, int index) {
    const std::vector<int>* keys = StoredKeys(g);
    return keys && std::find(keys->begin(), keys->end(), index) != keys->end();
}

int SecretCollectibleManager::GetNumberOfCollectedSecretCollectiblesFromLevel(int g) {
    const std::vector<int>* keys = StoredKeys(g);
    return keys ? static_cast<int>(keys->size()) : 0;
}

int SecretCollectibleManager::GetNumberOfSecretCollectiblesInLevel(int g) {
    return LevelDataManager::Instance ? LevelDataManager::Instance->GetNumberOfSecretCollectibles(g) : 0;
}

int SecretCollectibleManager::TotalNumberOfSecretsCollected() const {
    const PlayfabDataManager* profile = PlayfabDataManager::Instance;
    if (!profile) return 0;
    int total = 0;
    // Adds up the profile's lists without asking the level table, so every stored entry counts.
    for (const auto& [level, keys] : profile->PlayerData.SecretCollectibles) total += static_cast<int>(keys.size());
    return total;
}

void SecretCollectibleManager::SetSecretCollectibleCollected(int index) {
    // Read before storing: afterwards the key would count as collected, and a first find couldn't
    // be told from a repeat. Only a first find advances the daily tasks.
    const bool fresh = !IsSecretCollectibleCollected(currentGlobalOrderNumber(), index);
    SetSecretCollectibleCollected(currentGlobalOrderNumber(), index);
    if (fresh) ReportKeyDailyTasks();
}

void SecretCollectibleManager::ReportKeyDailyTasks() {
    IDailyTasks::Report(DailyTaskType::CollectSecretKeys, 1);
    IDailyTasks::Report(DailyTaskType::CollectSecretKeyFromSpecificLevel, 1, currentGlobalOrderNumber());
}

void SecretCollectibleManager::SetSecretCollectibleCollected(int g, int index) {
    // A stored key stops here, so finding it again changes no count and raises no event.
    if (IsSecretCollectibleCollected(g, index)) return;
    ReplaceSecretsWithNewKey(g);
    if (PlayfabManager* operations = PlayfabManager::Instance) operations->SetSecretCollectibleCollected(index);
    ++keysFoundThisRun_;
    if (const CarDataManager* cars = CarDataManager::Instance) cars->CheckShouldOpenKeyCars();
    // Raised last, so that listeners already see the raised run count.
    OnSecretCollectibleCollected();
}

// Reads the total again, which otherwise stays as Start found it, and raises the event without a
// new find so that listeners update.
void SecretCollectibleManager::RefreshSecretCollectibles() {
    totalNumberOfSecrets_ =
        LevelDataManager::Instance ? LevelDataManager::Instance->GetTotalNumberOfSecretsInLevels() : 0;
    OnSecretCollectibleCollected();
}

// Sorts its own copy of the list and leaves the caller's order alone. Stored indices rest on this
// order: moving, adding or removing a key in a level can renumber the others and make old finds
// point at different keys.
std::vector<SecretCollectible*> SecretCollectibleManager::OrderSecretCollectibleArray(
    std::vector<SecretCollectible*> keys) {
    // One stable sort on (x, z, y) is the three stable sorts by y, z and x in turn.
    std::stable_sort(keys.begin(), keys.end(), [](const SecretCollectible* a, const SecretCollectible* b) {
        const engine::Vector3 p = a->Position();
        const engine::Vector3 q = b->Position();
        // Coordinates are compared exactly. Of keys at (1, 0, 5) and (1, 3, 2), x ties, and the
        // second comes first because its z of 2 is below 5; y is not reached.
        if (p.x != q.x) return p.x < q.x;
        if (p.z != q.z) return p.z < q.z;
        return p.y < q.y;
    });
    return keys;
}
