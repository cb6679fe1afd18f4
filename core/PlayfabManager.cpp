/*
 * Applies the outcomes of play and purchases to the profile that PlayfabDataManager holds. An
 * operation fetches the current profile, stops before changing anything if a needed object is
 * absent, edits the player record or wallet, and ends by requesting the coalesced save. Wallet
 * credits go through Add, and event races find their record through EventRecord. PrepareLevelRun
 * belongs before a run: it leaves a ready map node that SetSecretCollectibleCollected later moves
 * into the profile.
 */
#include "core/PlayfabManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/EventData.h"
#include "core/ExperienceHelpers.h"
#include "core/GameData.h"
#include "core/IDailyEvent.h"
#include "core/ILevelRun.h"
#include "core/LevelDataManager.h"
#include "core/MyLog.h"
#include "core/PlayfabDataManager.h"

PlayfabManager* PlayfabManager::Instance = nullptr;

namespace {

// Wallet sums must not wrap around, whatever a caller passes.
int Add(int balance, std::int64_t amount) {
    // The sum is formed in 64 bits and only then narrowed: 2147483000 + 1000 gives 2147484000,
    // which is stored as 2147483647. A negative sum passes through here and is raised to 0 by the
    // profile's setters.
    return static_cast<int>(
        std::clamp<std::int64_t>(balance + amount, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Looks the instance up on every call instead of keeping a pointer, since the profile can be
// replaced or destroyed. The result may be null, so callers must test it; the operation name only
// prefixes the log line.
PlayfabDataManager* Profile(const char* operation) {
    if (!PlayfabDataManager::Instance) MyLog::Error(std::string(operation) + ": there is no profile");
    return PlayfabDataManager::Instance;
}

// The profile's record of today's race on a level; made when the event manager has not made it.
EventData& EventRecord(PlayfabDataManager& profile, int level, const char* operation) {
    // Records are keyed by the global order number, not by the stable index the callers pass.
    // Without a catalogue the index itself stands in, so the race is still recorded.
    const int gon = LevelDataManager::Instance ? LevelDataManager::Instance->GetGlobalOrderNumber(level) : level;
    const std::string id = EventData::GetEventMatchId(gon);
    auto& records = profile.PlayerData.EventData;
    if (!records.contains(id)) MyLog::Warn(std::string(operation) + ": no event record for " + id + ", made one");
    // Inserts a default record when the id is new; the reference points into the profile, so edits
    // need no writing back.
    return records[id];
}

}  // namespace

void PlayfabManager::Awake() { Instance = this; }

// Unregisters only itself: a manager destroyed after a newer one has awoken must leave the newer
// one in place.
void PlayfabManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Merges the run into the level's best record, so a worse replay never lowers stars or time, while
// coins and experience are credited for every finish.
void PlayfabManager::SetLevelFinished(int xp) {
    PlayfabDataManager* profile = Profile("SetLevelFinished");
    const ILevelRun* run = ILevelRun::Instance;
    if (!profile) return;
    if (!run || !LevelDataManager::Instance) {
        MyLog::Error("SetLevelFinished: no level controller or level catalogue");
        return;
    }
    const std::string key = std::to_string(LevelDataManager::Instance->GetUniqueCurrentLevelNumber());
    const float time = run->GetGameTime();
    const int stars = run->GetStarResult();
    const int carItem = CarExtensionMethods::GetItemID(CarDataManager::CurrentCar());

    Level& record = profile->PlayerData.LevelData[key];
    record.stars = std::max(record.stars, stars);
    // A stored time below 1 counts as no time yet. From 0, a run of 62.5 is stored as it is; a
    // later run of 70 leaves 62.5, and one of 58 replaces it.
    record.time = record.time < 1 ? time : std::min(record.time, time);
    // This run's stars decide, not the best ones stored, because the list names the cars that
    // themselves earned three stars. Each car is listed once.
    if (stars == 3) {
        auto& cars = record.bonusCollected;
        if (carItem < 0) {
            // An unknown car would mark the level's gem prize as paid for nobody.
            MyLog::Error("SetLevelFinished: the car driven has no item id; no three-star car recorded");
        } else if (std::find(cars.begin(), cars.end(), carItem) == cars.end()) {
            cars.push_back(carItem);
        }
    }
    profile->SetCoins(Add(profile->Coins(), run->CoinsCombined()));
    profile->AddXP(xp);
    profile->SavePlayfabdataLocally(false);
}

void PlayfabManager::SetSecretCollectibleCollected(int index) {
    PlayfabDataManager* profile = Profile("SetSecretCollectibleCollected");
    if (!profile) return;
    if (!LevelDataManager::Instance) {
        MyLog::Error("SetSecretCollectibleCollected: no level catalogue");
        return;
    }
    const std::string key = std::to_string(LevelDataManager::Instance->GetUniqueCurrentLevelNumber());
    auto& all = profile->PlayerData.SecretCollectibles;
    // The node is used only if it was made for this very level and the profile has no entry yet.
    // The emptiness test must come first, as an empty node handle has no key to read. Moving the
    // node in keeps its reserved vector and allocates no new map node.
    if (!preparedKeys_.empty() && preparedKeys_.key() == key && all.find(key) == all.end())
        all.insert(std::move(preparedKeys_));
    // Finds the entry just moved in, or makes an empty one when no node was prepared.
    std::vector<int>& found = all[key];
    // A key already stored ends the call here, so it brings neither experience nor a save a second
    // time.
    if (std::find(found.begin(), found.end(), index) != found.end()) return;
    // Room for every key of the level at once: the later keys of a run grow nothing.
    const int inLevel = LevelDataManager::Instance->GetNumberOfSecretCollectibles();
    if (inLevel > 0 && found.capacity() < static_cast<std::size_t>(inLevel))
        found.reserve(static_cast<std::size_t>(inLevel));
    found.push_back(index);
    profile->AddXP(static_cast<int>(ExperienceHelpers::experiencePerHiddenKeyFound));
    profile->SavePlayfabdataLocally(false);
}

void PlayfabManager::PrepareLevelRun() {
    // Drops a node left over from an earlier level whose keys were not collected.
    preparedKeys_ = {};
    PlayfabDataManager* profile = PlayfabDataManager::Instance;
    const LevelDataManager* levels = LevelDataManager::Instance;
    if (!profile || !levels) return;
    profile->ReserveSaveRoom();
    const int inLevel = levels->GetNumberOfSecretCollectibles();
    if (inLevel <= 0) return;
    const std::string key = std::to_string(levels->GetUniqueCurrentLevelNumber());
    auto& all = profile->PlayerData.SecretCollectibles;
    if (const auto it = all.find(key); it != all.end()) {
        it->second.reserve(static_cast<std::size_t>(inLevel));
        return;
    }
    // A temporary map is the way to obtain a node: the entry is built and reserved in it, then
    // extracted whole. The vector is not copied, so its capacity survives both this step and the
    // later insertion.
    KeyLists entry;
    entry[key].reserve(static_cast<std::size_t>(inLevel));
    preparedKeys_ = entry.extract(entry.begin());
}

// Ownership is recorded even for an id the catalogue does not know; such an item simply brings no
// experience. Duplicates are not filtered, so a second call adds a second entry.
void PlayfabManager::BuyItem(int itemID) {
    PlayfabDataManager* profile = Profile("BuyItem");
    if (!profile) return;
    profile->PlayerData.OwnedItems.push_back(itemID);
    float xp = 0;
    if (const ItemData* item = profile->GetItem(itemID)) {
        const auto price = static_cast<float>(item->Price);
        if (item->Currency == Currency::Gem) xp = ExperienceHelpers::experiencePerGemUsed * price;
        if (item->Currency == Currency::Coin) xp = ExperienceHelpers::experiencePerCoinUsed * price;
    }
    // Capped before the conversion, so a huge price cannot overflow it.
    xp = std::clamp(xp, 0.0f, ExperienceHelpers::experienceLimitPerCurrencyTransaction);
    // The conversion drops the fraction: 12.9 becomes 12 experience.
    profile->AddXP(static_cast<int>(xp));
    profile->SavePlayfabdataLocally(false);
}

void PlayfabManager::BuyItemPaidWith(int itemID, Currency currency, int price) {
    PlayfabDataManager* profile = Profile("BuyItemPaidWith");
    if (!profile) return;
    profile->PlayerData.OwnedItems.push_back(itemID);
    float xp = 0;
    if (currency == Currency::Gem) xp = ExperienceHelpers::experiencePerGemUsed * static_cast<float>(price);
    if (currency == Currency::Coin) xp = ExperienceHelpers::experiencePerCoinUsed * static_cast<float>(price);
    // The lower bound turns a negative price into 0 experience; the upper bound keeps the value
    // convertible to int.
    xp = std::clamp(xp, 0.0f, ExperienceHelpers::experienceLimitPerCurrencyTransaction);
    profile->AddXP(static_cast<int>(xp));
    profile->SavePlayfabdataLocally(false);
}

void PlayfabManager::SetRewardAdWatched(int coins, int gems) {
    PlayfabDataManager* profile = Profile("SetRewardAdWatched");
    if (!profile) return;
    profile->SetCoins(Add(profile->Coins(), coins));
    profile->SetGems(Add(profile->Gems(), gems));
    profile->SavePlayfabdataLocally(false);
}

bool PlayfabManager::ConvertGemsToCoins(int gems) {
    PlayfabDataManager* profile = Profile("ConvertGemsToCoins");
    if (!profile) return false;
    // The sign test is needed besides the balance test: a request of -5 would pass the latter,
    // then add gems and take coins.
    if (gems <= 0 || profile->Gems() < gems) {
        MyLog::Warn("ConvertGemsToCoins: " + std::to_string(gems) + " gems asked, " + std::to_string(profile->Gems()) +
                    " held; nothing exchanged");
        return false;
    }
    profile->SetGems(profile->Gems() - gems);
    // The gem count is widened before the multiplication, so a product beyond the range of int
    // reaches Add whole and is clamped there.
    profile->SetCoins(Add(profile->Coins(), static_cast<std::int64_t>(gems) * GameData::GemsToGoldExchangeRate));
    profile->SavePlayfabdataLocally(false);
    return true;
}

void PlayfabManager::StartEventRace(int, int level) {
    PlayfabDataManager* profile = Profile("StartEventRace");
    if (!profile) return;
    // Attempts are counted at the start, so a race that is abandoned counts too.
    ++EventRecord(*profile, level, "StartEventRace").attempts;
    profile->SavePlayfabdataLocally(false);
}

// Coins are credited whatever the result, and a win brings its 400 experience each time, not just
// the first. The event id is ignored; the record is found from the level alone.
void PlayfabManager::FinishEventRace(int, int level, float time, bool result, int coins) {
    PlayfabDataManager* profile = Profile("FinishEventRace");
    if (!profile) return;
    EventData& record = EventRecord(*profile, level, "FinishEventRace");
    record.hasWon = record.hasWon || result;
    const bool goalReached = ILevelRun::Instance && ILevelRun::Instance->GetIsGoalReached();
    // A lost race that still reached the goal may set the best time. With 45 stored, losing in
    // 43.2 stores 43.2 but leaves hasWon as it was; a race that ended short of the goal leaves the
    // time alone.
    if ((result || goalReached) && (record.bestTime < 1 || time < record.bestTime)) record.bestTime = time;
    profile->SetCoins(Add(profile->Coins(), coins));
    if (result) profile->AddXP(ExperiencePerEventWin);
    profile->SavePlayfabdataLocally(false);
}

void PlayfabManager::GetEventData() {
    if (!IDailyEvent::Instance) {
        MyLog::Error("GetEventData: there is no event manager");
        return;
    }
    IDailyEvent::Instance->OnPlayfabDataReceived();
}
