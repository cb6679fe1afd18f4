#pragma once

#include <vector>

#include "engine/runtime/Event.h"
#include "engine/scene/Behaviour.h"

class SecretCollectible;

/// Answers every question about the hidden keys, per level and in all, from
/// the profile and the level table, and stores a found key. Levels are named
/// by their global order number g; stored keys live under the level's stable
/// Index, so reordering the table keeps them with their level.
class SecretCollectibleManager : public engine::Behaviour {
public:
    /// The last created manager.
    static SecretCollectibleManager* Instance;
    /// Paid once every key of the game is found.
    static constexpr int coinAmountForMaximumSecretKeysFound = 5000;
    static constexpr int gemAmountForMaximumSecretKeysFound = 100;

    /// Raised after a key is newly stored, and by the refresh operations.
    engine::Event<> OnSecretCollectibleCollected;

    /// Keys in all levels, as the level table counts them.
    int TotalNumberOfSecrets() const { return totalNumberOfSecrets_; }
    /// Keys found in all levels.
    int TotalNumberOfSecretsCollected() const;
    /// Keys newly stored since the level last loaded.
    int KeysFoundThisRun() const { return keysFoundThisRun_; }

    /// The level being played.
    static int currentGlobalOrderNumber();
    static int GetIndex(int g);
    /// A copy of the keys stored for level g, in the order they were found.
    static std::vector<int> GetSecretsFromLevel(int g);
    static bool IsSecretCollectibleCollected(int g, int index);
    static bool IsSecretCollectibleCollected(int index) {
        return IsSecretCollectibleCollected(currentGlobalOrderNumber(), index);
    }
    static int GetNumberOfCollectedSecretCollectiblesFromLevel(int g);
    static int GetNumberOfSecretCollectiblesInLevel(int g);
    static bool DoesItemExist(int g, int index) { return index < GetNumberOfSecretCollectiblesInLevel(g); }

    /// Collects a key of the level being played.
    void SetSecretCollectibleCollected(int index);
    /// Stores a key once, opens the cars the new total reaches and tells the listeners.
    void SetSecretCollectibleCollected(int g, int index);
    void RefreshSecretCollectibles();
    void ResetData() { OnSecretCollectibleCollected(); }
    void ReplaceSecretsWithNewKey(int) {}

    /// The keys in index order: by world x, then z, then y, ties kept in the
    /// order given (the hierarchy's).
    static std::vector<SecretCollectible*> OrderSecretCollectibleArray(std::vector<SecretCollectible*> keys);

    static void ResetStatics() { Instance = nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// The two key tasks a newly stored key advances.
    void ReportKeyDailyTasks();

    int totalNumberOfSecrets_ = 0;
    int keysFoundThisRun_ = 0;
};
