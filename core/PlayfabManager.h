#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/Currency.h"
#include "engine/scene/Behaviour.h"

/// The profile operations: a finished level, a found secret key, a bought
/// item, a watched reward advert, a gem exchange, the start and end of an
/// event race. Each changes the profile by fixed rules and requests its
/// coalesced save. Everything runs locally; the name is historical.
class PlayfabManager : public engine::Behaviour {
public:
    /// Every new manager takes over.
    static PlayfabManager* Instance;

    /// Experience for an event race won.
    static constexpr int ExperiencePerEventWin = 400;

    bool IsReady = true;
    bool HasFailed = false;
    std::string oldPlayfabIdInAccountSwitch;
    float lastSyncTime = 0;

    /// Records the won campaign run of the selected level (stars, best time,
    /// three-star car) from the level controller, credits its coins and xp.
    void SetLevelFinished(int xp);
    /// Stores a key of the selected level once, with its experience.
    void SetSecretCollectibleCollected(int index);
    /// At a level's load: room for every key of the selected level and for the profile's saves, so that storing
    /// its keys during the run allocates nothing. The profile gains no entry until the first key is stored.
    void PrepareLevelRun();
    /// Adds the item to the owned items with the experience for its price;
    /// the caller has charged the price.
    void BuyItem(int itemID);
    /// Records the item as owned, with the experience of what was actually
    /// paid (the catalogue's currency may differ from the one paid in).
    void BuyItemPaidWith(int itemID, Currency currency, int price);
    void SetRewardAdWatched(int coins, int gems);
    /// Exchanges gems for coins at the game's rate; false, with nothing
    /// changed, when the player does not hold that many gems.
    bool ConvertGemsToCoins(int gems);
    /// Counts a started race of today's event on that level (stable index).
    void StartEventRace(int eventID, int level);
    void FinishEventRace(int eventID, int level, float time, bool result, int coins);
    /// Asks the event manager to rebuild today's event; nothing is fetched.
    void GetEventData();
    void SyncIfNecessary() {}

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using KeyLists = std::map<std::string, std::vector<int>>;
    /// The selected level's entry, made at its load and moved into the profile with its first key.
    KeyLists::node_type preparedKeys_;
};
