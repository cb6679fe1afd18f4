/*
 * Keeps the live profile (coins, gems and the progress record) and moves it to and from the
 * snapshot text in LocalDataManager. Awake sets up an empty record and the item table, and Start
 * loads the snapshot over it. Changes raise isSaving, and the write follows in LateUpdate or, on
 * pause, quit or destruction, in FlushPendingSave. An unreadable snapshot is first copied aside;
 * if that fails, writes stay blocked. The rest wipes progress, looks up the country code and lists
 * prices as JSON.
 */
#include "core/PlayfabDataManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "core/CarDataManager.h"
#include "core/CountryCodeLookup.h"
#include "core/ExperienceHelpers.h"
#include "core/IOnlineServices.h"
#include "core/LevelDataManager.h"
#include "core/LocalDataManager.h"
#include "core/MyDebugComp.h"
#include "core/MyLog.h"
#include "core/MyTimeUtils.h"
#include "core/MyUtils.h"
#include "core/OptionsHelper.h"
#include "core/SnapShot.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileChecksum.h"
#include "engine/io/PreferencesStore.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

PlayfabDataManager* PlayfabDataManager::Instance = nullptr;

namespace {

// Lets AddXP sum in 64 bits and stop at the int limits: 2147483600 + 100 gives 2147483647 instead
// of overflowing.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The save store keeps the endless statistics as separate values; the snapshot carries them as one record.
EndlessData ReadEndlessData(const LocalDataManager& store) {
    // A statistic left out of this list would enter every snapshot with its initial value, and one
    // left out of WriteEndlessData would not reach the store on load. A new field needs a line in
    // both.
    EndlessData d;
    d.EndlessFurthestDistanceEver = store.EndlessFurthestDistanceEver();
    d.EndlessDistancedrivenAllTime = store.EndlessDistancedrivenAllTime();
    d.EndlessHighestAmountOfChallengePartsCompleted = store.EndlessHighestAmountOfChallengePartsCompleted();
    d.EndlessPointsBestPointMultiplerEver = store.EndlessPointsBestPointMultiplerEver();
    d.EndlessFlipsAlltime = store.EndlessFlipsAlltime();
    d.EndlessBackFlipsAlltime = store.EndlessBackFlipsAlltime();
    d.EndlessFrontFlipsAlltime = store.EndlessFrontFlipsAlltime();
    d.EndlessDoubleFlipsAlltime = store.EndlessDoubleFlipsAlltime();
    d.EndlessTripleFlipsAlltime = store.EndlessTripleFlipsAlltime();
    d.EndlessChallengesCompletedAlltime = store.EndlessChallengesCompletedAlltime();
    d.EndlessChallengesFailedAlltime = store.EndlessChallengesFailedAlltime();
    d.EndlessFlameWheelsAlltime = store.EndlessFlameWheelsAlltime();
    d.EndlessFlameWheelsInSingleRun = store.EndlessFlameWheelsInSingleRun();
    d.EndlessBestPlacementInDailyLeaderboard = store.EndlessBestPlacementInDailyLeaderboard();
    return d;
}

// The setters only change the store; one write at the end carries all fourteen.
void WriteEndlessData(LocalDataManager& store, const EndlessData& d) {
    store.SetEndlessFurthestDistanceEver(d.EndlessFurthestDistanceEver);
    store.SetEndlessDistancedrivenAllTime(d.EndlessDistancedrivenAllTime);
    store.SetEndlessHighestAmountOfChallengePartsCompleted(d.EndlessHighestAmountOfChallengePartsCompleted);
    store.SetEndlessPointsBestPointMultiplerEver(d.EndlessPointsBestPointMultiplerEver);
    store.SetEndlessFlipsAlltime(d.EndlessFlipsAlltime);
    store.SetEndlessBackFlipsAlltime(d.EndlessBackFlipsAlltime);
    store.SetEndlessFrontFlipsAlltime(d.EndlessFrontFlipsAlltime);
    store.SetEndlessDoubleFlipsAlltime(d.EndlessDoubleFlipsAlltime);
    store.SetEndlessTripleFlipsAlltime(d.EndlessTripleFlipsAlltime);
    store.SetEndlessChallengesCompletedAlltime(d.EndlessChallengesCompletedAlltime);
    store.SetEndlessChallengesFailedAlltime(d.EndlessChallengesFailedAlltime);
    store.SetEndlessFlameWheelsAlltime(d.EndlessFlameWheelsAlltime);
    store.SetEndlessFlameWheelsInSingleRun(d.EndlessFlameWheelsInSingleRun);
    store.SetEndlessBestPlacementInDailyLeaderboard(d.EndlessBestPlacementInDailyLeaderboard);
    store.Save();
}

// Builds one object keyed by the id in decimal, for example "7": {"currency": n, "amount": 250},
// where n is the enum's number. The ordered type keeps the order of the input; a repeated id keeps
// its first position and takes the last price. An empty list gives {}.
std::string PriceJson(const std::vector<std::pair<int, std::pair<Currency, int>>>& prices) {
    nlohmann::ordered_json table = nlohmann::ordered_json::object();
    for (const auto& [id, price] : prices) {
        table[std::to_string(id)] = {{"currency", static_cast<int>(price.first)}, {"amount", price.second}};
    }
    return table.dump(2);
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------

void PlayfabDataManager::Awake() {
    MyLog::Info("===> [PlayfabDataManager] Awake");
    // The first instance wins. The second never becomes Instance, and the checks against Instance
    // in Start, LateUpdate, FlushPendingSave and OnDestroy keep it from loading or saving until it
    // is gone.
    if (Instance && Instance != this) {
        engine::World::Current().Destroy(&gameObject());
        return;
    }
    Instance = this;
    ResetPlayerData();
    TitleData = {};
    if (const CarPartStorageSO* storage = carPartStorageSO.Get()) {
        items = storage->GetItemData();
    } else {
        MyLog::Error("PlayfabDataManager: no item catalogue is set; items have no prices");
    }
}

void PlayfabDataManager::Start() {
    // A second copy is destroyed at the end of its first frame; it must not load over the first.
    if (Instance != this) return;
    MyLog::Info("===> [PlayfabDataManager] Start, frame " + std::to_string(Common::MyDebugComp::FrameIdx));
    DeserializeSnapshotJson();
    GetCountryCode();
}

// Joins the changes of a frame into one write: SetCoins followed by SetGems raises the same flag
// twice and the snapshot is written once.
void PlayfabDataManager::LateUpdate() {
    if (Instance != this || !isSaving) return;
    // Cleared before the write, so a failed write never keeps later saves from happening.
    isSaving = false;
    JsonifySnapshotData(false);
}

void PlayfabDataManager::OnDestroy() {
    if (Instance != this) return;
    // Must come before Instance is cleared, because FlushPendingSave does nothing for an object
    // that is not Instance.
    FlushPendingSave();
    Instance = nullptr;
}

void PlayfabDataManager::OnApplicationPause(bool paused) {
    if (paused) FlushPendingSave();
}

void PlayfabDataManager::OnApplicationQuit() { FlushPendingSave(); }

// Grows the text buffer ahead of time so that saves during play need not allocate. It takes the
// room the store reports but at least 16384 characters: a report of 40000 reserves 40000, one of
// 5000 reserves 16384. The buffer is never shrunk here.
void PlayfabDataManager::ReserveSaveRoom() {
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) return;
    const std::size_t room = std::max<std::size_t>(store->ReserveSnapshotRoom(), 16384);
    if (snapshotJson_.capacity() < room) snapshotJson_.reserve(room);
}

void PlayfabDataManager::FlushPendingSave() {
    if (Instance != this || !isSaving) return;
    isSaving = false;
    JsonifySnapshotData(false);
}

// ---- wallet and progress --------------------------------------------------------------

void PlayfabDataManager::SetCoins(int value) {
    // Negative amounts become 0, so SetCoins(-50) leaves an empty wallet. Listeners are told even
    // when the value did not change, and they run before the save is requested.
    coins = std::max(value, 0);
    OnCoinsValueChanged.Invoke();
    SavePlayfabdataLocally(false);
}

void PlayfabDataManager::SetGems(int value) {
    gems = std::max(value, 0);
    OnGemsValueChanged.Invoke();
    SavePlayfabdataLocally(false);
}

// Sets both amounts before either event fires, so a listener sees the pair complete. It requests
// no save, which is why the damaged branch of DeserializeSnapshotJson uses it: SetCoins there
// would have the unreadable text overwritten.
void PlayfabDataManager::SetWallet(int newCoins, int newGems) {
    coins = std::max(newCoins, 0);
    gems = std::max(newGems, 0);
    OnCoinsValueChanged.Invoke();
    OnGemsValueChanged.Invoke();
}

// The name's home is the save store, not this object; without a store the default name is
// returned.
std::string PlayfabDataManager::PlayerName() const {
    return LocalDataManager::Instance ? LocalDataManager::Instance->PlayerName() : std::string(DefaultPlayerName);
}

void PlayfabDataManager::SetPlayerName(std::string name) {
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) {
        MyLog::Error("No save store: the player name \"" + name + "\" is not kept");
        return;
    }
    store->SetPlayerName(std::move(name));
    // The snapshot carries the name too (the cloud save and the rank rows read it there).
    SavePlayfabdataLocally();
}

// Only raises the flag; the argument has no effect, so true and false behave alike.
void PlayfabDataManager::SavePlayfabdataLocally(bool) { isSaving = true; }

void PlayfabDataManager::AddXP(int xp) {
    XpData& data = PlayerData.XpData;
    // The sum is made in 64 bits before it is clamped, since adding two ints could overflow first.
    data.XP = ClampToInt(static_cast<std::int64_t>(data.XP) + xp);
    // The stored level is one below what the helper returns: a result of 5 is kept as 4. AddXP
    // requests no save of its own, so the new values go out with the next one requested elsewhere.
    data.Level = ExperienceHelpers::GetLevelByExperience(static_cast<float>(data.XP)) - 1;
    OnExperienceValueChanged.Invoke();
}

// The pointer leads into the items table and must not be kept past a change of that table. Null
// for an unknown id, and for every id when no catalogue was set in Awake.
const ItemData* PlayfabDataManager::GetItem(int id) const {
    const auto it = items.find(id);
    return it == items.end() ? nullptr : &it->second;
}

int PlayfabDataManager::GetLevelGemReward(int id) const {
    // 0 stands for a missing level manager, an unknown index and a level without a reward alike.
    // The search goes by the level's Index field, not by its position in the list.
    if (!LevelDataManager::Instance) return 0;
    for (const LevelData& level : LevelDataManager::Instance->CurrentLevels) {
        if (level.Index == id) return level.GemReward;
    }
    return 0;
}

void PlayfabDataManager::SetCupResult(int id, int result) {
    const int old = GetCupResult(id);
    // Smaller places are better and 0 means no result yet. With 2 stored, a 3 is ignored and a 1
    // replaces it; a first result of 5 is stored because the old value is 0.
    if (old != 0 && old < result) return;
    PlayerData.Cups[std::to_string(id)] = result;
    SavePlayfabdataLocally(false);
}

int PlayfabDataManager::GetCupResult(int id) const {
    const auto it = PlayerData.Cups.find(std::to_string(id));
    return it == PlayerData.Cups.end() ? 0 : it->second;
}

// Coins and gems lie outside the record and stay as they are; DeserializeSnapshotJson and
// ClearBetaData set them separately.
void PlayfabDataManager::ResetPlayerData() { PlayerData = {}; }

void PlayfabDataManager::GiveDefaultOpenItems() {
    const CarPartStorageSO* storage = carPartStorageSO.Get();
    if (!storage) {
        MyLog::Error("GiveDefaultOpenItems: no item catalogue is set");
        return;
    }
    std::vector<int>& owned = PlayerData.OwnedItems;
    // Adds only the ids that are missing, so it can run at every load without making duplicates.
    // An item that becomes a default later thus also reaches profiles saved earlier.
    for (const int id : storage->GetDefaultItems()) {
        if (std::find(owned.begin(), owned.end(), id) == owned.end()) owned.push_back(id);
    }
}

// ---- load and save ----------------------------------------------------------------

void PlayfabDataManager::DeserializeSnapshotJson() {
    // False without online services. It later decides whether the release mark is set on the
    // record and whether the loaded profile is saved again.
    const bool overlap = IOnlineServices::Instance && IOnlineServices::Instance->CheckOverlapData();
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) MyLog::Error("PlayfabDataManager: no save store; the profile is kept in memory only");
    const std::optional<std::string> json = store ? store->SnapshotJson() : std::nullopt;

    snapshotWritesBlocked_ = false;
    damagedSnapshotCopy_.clear();
    bool damaged = false;
    if (!json || json->empty()) {
        // The setters raise isSaving, so a new profile is written soon after the first start even
        // if the player changes nothing.
        SetGems(0);
        SetCoins(0);
        ResetPlayerData();
    } else {
        std::string error;
        if (auto snapshot = SnapShot::FromJson(*json, &error)) {
            // Listeners of the two wallet events run here while PlayerData still holds the record
            // from before the load.
            SetCoins(snapshot->Coins);
            SetGems(snapshot->Gems);
            // An empty name in the snapshot does not erase the one in the store, and an equal one
            // is not set again.
            if (!snapshot->PlayerName.empty() && store->PlayerName() != snapshot->PlayerName) {
                store->SetPlayerName(snapshot->PlayerName);
            }
            PlayerData = std::move(snapshot->PlayerData);
            // Needed because each save reads these statistics back from the store: without this
            // step the next save would replace the loaded values with whatever the store held.
            WriteEndlessData(*store, PlayerData.EndlessData);
            store->SetPreviousShownExperience(static_cast<float>(XP()));
        } else {
            // The text stays under its key until a real change is saved, and a copy is kept aside.
            damaged = true;
            // With no copy on disk the stored text is the last trace of the profile, so
            // JsonifySnapshotData refuses to write for as long as this flag is set.
            if (!KeepDamagedSnapshotAside(*json, error)) snapshotWritesBlocked_ = true;
            ResetPlayerData();
            SetWallet(0, 0);
        }
    }

    // Asks the host only while the name is still the default, so a name chosen by the player or
    // brought by the snapshot is kept.
    if (store && store->PlayerName() == DefaultPlayerName) {
        // Without the login gate there is no host to ask: its answer would be the default.
        const std::string hostName =
            IOnlineServices::Instance ? IOnlineServices::Instance->HostPlayerName() : std::string(DefaultPlayerName);
        if (hostName != DefaultPlayerName) store->SetPlayerName(hostName);
    }
    // A profile made or kept on this device is this game's own progress, never closed-beta data:
    // only a restored server copy without the mark meets the one-time wipe.
    if (!overlap) PlayerData.hasEnteredReleaseGame = true;
    // Runs after all branches, since a fresh, a damaged and an older profile may each lack default
    // items.
    GiveDefaultOpenItems();
    // A damaged load is left out: saving now would replace the unreadable text with defaults
    // before the player has changed anything.
    if (overlap && !damaged) SavePlayfabdataLocally(false);
    const bool release = IOnlineServices::Instance && IOnlineServices::Instance->CheckFirstEnterReleaseGame();
    if (release) IOnlineServices::Instance->Upload(true);
}

// Returns true once a file with exactly this text is on disk, whether found or written now, and
// records its path in damagedSnapshotCopy_. False tells the caller to block snapshot writes.
bool PlayfabDataManager::KeepDamagedSnapshotAside(const std::string& json, const std::string& reason) {
    const std::string folder = Pellawin::MyUtils::DataFolder();
    if (folder.empty()) {
        MyLog::Error("The profile snapshot in " + LocalDataManager::SaveFilePath() + " could not be read (" + reason +
                     "); there is no data folder to keep it in, so it is not written over in this run");
        return false;
    }
    // Named by content: a start that meets the same damaged text again finds its copy instead of adding one.
    char hash[16];
    // Eight hex digits and the closing zero take 9 of the 16 characters. A checksum of 0xabcd and
    // 5120 bytes of text give snapshot-damaged-0000abcd-5120.json.
    std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(engine::FileChecksum::Crc32(json)));
    const std::string base = folder + "/snapshot-damaged-" + hash + "-" + std::to_string(json.size());
    std::string path = base + ".json";
    // Walks base.json, base-1.json, base-2.json and so on to the first missing name. A file with
    // other content, or one that cannot be read, is passed over and so never overwritten. The full
    // comparison matters because different texts can share a checksum and a length.
    for (int n = 1;; ++n) {
        std::string kept;
        std::string readError;
        const auto status = engine::AtomicFile::Read(path, json.size(), kept, readError);
        if (status == engine::AtomicFile::ReadStatus::Missing) break;
        if (status == engine::AtomicFile::ReadStatus::Ok && kept == json) {
            damagedSnapshotCopy_ = path;
            MyLog::Error("The profile snapshot in " + LocalDataManager::SaveFilePath() + " could not be read (" +
                         reason + "); it was kept as " + path + " before, the profile starts with defaults");
            return true;
        }
        path = base + "-" + std::to_string(n) + ".json";
    }
    std::string error;
    if (!engine::AtomicFile::Write(path, json, error)) {
        MyLog::Error("The profile snapshot in " + LocalDataManager::SaveFilePath() + " could not be read (" + reason +
                     ") nor kept aside (" + error + "); it is not written over in this run");
        return false;
    }
    damagedSnapshotCopy_ = path;
    MyLog::Error("The profile snapshot in " + LocalDataManager::SaveFilePath() + " could not be read (" + reason +
                 "); kept as " + path + ", the profile starts with defaults");
    return true;
}

// Writes the live profile into the store's snapshot entry at once; the argument has no effect.
// LateUpdate and FlushPendingSave clear isSaving before they call it.
void PlayfabDataManager::JsonifySnapshotData(bool) {
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) {
        MyLog::Error("JsonifySnapshotData: no save store; the profile is not saved");
        return;
    }
    if (snapshotWritesBlocked_) {
        MyLog::Error("JsonifySnapshotData: the unreadable snapshot in the save store has no other copy; not saved");
        return;
    }
    // The live record is written as it is (MakeSnapshot's copy would allocate a whole profile).
    PlayerData.EndlessData = ReadEndlessData(*store);
    // The buffer trades places with the stored text at each save: room to grow, so that a key or a coin
    // more does not make the next save allocate.
    if (snapshotJson_.capacity() < snapshotJson_.size() + 4096)
        snapshotJson_.reserve(snapshotJson_.size() * 5 / 4 + 8192);
    // The buffer has been given its room by now: 20000 characters in a capacity of 22000 fall
    // short of 24096, so 20000 * 5 / 4 + 8192 = 33192 were reserved.
    SnapShot::WriteJson(snapshotJson_, coins, gems, Common::MyTimeUtils::FromMs(Common::MyTimeUtils::Now()), PlayerData,
                        store->PlayerNameView());
    // On failure no new save is requested: the flag is already down, so the retry waits for the
    // next change to the profile.
    if (!store->SetSnapshotJsonReusing(snapshotJson_)) {
        MyLog::Error("JsonifySnapshotData: the save file was not written; the next save writes it again");
    }
}

// Returns a separate copy that later changes do not touch. It also refreshes the endless
// statistics in the live record, and gives nothing without a store, where those and the name come
// from.
std::optional<SnapShot> PlayfabDataManager::MakeSnapshot() {
    LocalDataManager* store = LocalDataManager::Instance;
    if (!store) return std::nullopt;
    PlayerData.EndlessData = ReadEndlessData(*store);
    SnapShot snapshot;
    snapshot.Coins = coins;
    snapshot.Gems = gems;
    snapshot.TimeStamp = Common::MyTimeUtils::FromMs(Common::MyTimeUtils::Now());
    snapshot.PlayerData = PlayerData;
    snapshot.PlayerName = store->PlayerName();
    return snapshot;
}

// ---- progress wipe ------------------------------------------------------------------

void PlayfabDataManager::ClearBetaData() {
    // Goes from the files to the live profile, the save store and last the preferences. Each stage
    // runs even if the one before it failed.
    MyLog::GreenInfo("====> ClearBetaData!");
    std::error_code ec;
    const std::filesystem::path saveFile = LocalDataManager::SaveFilePath();
    const std::filesystem::path ghosts = Pellawin::MyUtils::DriversFolder();
    const auto deleteFiles = [&]() -> bool {
        // A save file that does not exist counts as done; only a failed check or removal ends the
        // deletion here, before the ghost folder is touched.
        if (std::filesystem::exists(saveFile, ec) && !std::filesystem::remove(saveFile, ec)) return false;
        if (ec || !std::filesystem::is_directory(ghosts, ec)) return !ec;
        // Collected first: a folder changed while it is iterated may skip entries.
        std::vector<std::filesystem::path> entries;
        for (std::filesystem::directory_iterator it(ghosts, ec), end; !ec && it != end; it.increment(ec)) {
            entries.push_back(it->path());
        }
        // Stops at the first error and leaves the remaining entries in place. The error code is
        // shared with the enclosing method, which logs its message.
        for (const auto& entry : entries) {
            if (ec) break;
            MyLog::GreenInfo("准备删除 : " + entry.string());
            std::filesystem::remove_all(entry, ec);
        }
        return !ec;
    };
    if (!deleteFiles()) MyLog::Error("删除数据失败! " + ec.message());

    // These setters also raise isSaving, so the emptied profile is written by the next LateUpdate
    // or flush.
    SetGems(0);
    SetCoins(0);
    ResetPlayerData();
    GiveDefaultOpenItems();
    if (LocalDataManager::Instance) LocalDataManager::Instance->MyClearData();

    // Both values must be read before DeleteAll and put back after it, or the wipe would take them
    // too.
    const int dataVersion = OptionsHelper::DataVersion();
    std::string loginUserId = OptionsHelper::LoginUserId();
    engine::PreferencesStore& preferences = engine::PreferencesStore::Current();
    preferences.DeleteAll();
    OptionsHelper::SetDataVersion(dataVersion);
    OptionsHelper::SetLoginUserId(std::move(loginUserId));
    // At once: a wiped save beside old tutorial flags would be neither the old player nor a new one.
    preferences.Save();
}

// ---- country code ---------------------------------------------------------------------

void PlayfabDataManager::GetCountryCode() {
    // The reply can come after this object is gone; the Ref is tested first, and such a reply is
    // dropped.
    Flag = CountryCodeLookup::GetCountryCode([self = engine::Ref<PlayfabDataManager>(this)](const std::string& code) {
        if (PlayfabDataManager* profile = self.Get()) profile->Flag = code;
    });
}

void PlayfabDataManager::ApplyCountryCodeReply(std::string_view body) {
    // A reply that yields no code leaves the current Flag unchanged.
    if (const std::optional<std::string> code = CountryCodeLookup::ApplyReply(body)) Flag = *code;
}

// ---- leftovers of the online layer ---------------------------------------------------

std::string PlayfabDataManager::GetCharFromId(int id) const {
    return CarDataManager::Instance ? CarDataManager::Instance->GetCharForCarId(id) : "q";
}

std::vector<int> PlayfabDataManager::CreateIdListFromString(const std::string& text) const {
    return CarDataManager::Instance ? CarDataManager::Instance->GetCarIdListFromString(text) : std::vector<int>{};
}

// Copies the record without the car upgrade levels; the live record keeps them. The leading ::
// names the type, because the member of the same name hides it inside the class.
PlayerData PlayfabDataManager::MakeCopyOfPlayerData() const {
    ::PlayerData copy = PlayerData;
    copy.CarLevelData.clear();
    return copy;
}

std::string PlayfabDataManager::GetItemPricesJson() const {
    std::vector<std::pair<int, std::pair<Currency, int>>> prices;
    for (const auto& [id, item] : items) prices.push_back({id, {item.Currency, item.Price}});
    return PriceJson(prices);
}

std::string PlayfabDataManager::GetLevelRewardsJson() const {
    std::vector<std::pair<int, std::pair<Currency, int>>> prices;
    if (LevelDataManager::Instance) {
        for (const LevelData& level : LevelDataManager::Instance->CurrentLevels) {
            // Rewards reuse the price layout, with gems as the fixed currency and the level's
            // Index as the id.
            prices.push_back({level.Index, {Currency::Gem, level.GemReward}});
        }
    }
    return PriceJson(prices);
}

std::string PlayfabDataManager::GetSecondaryItemPricesJson() const {
    std::vector<std::pair<int, std::pair<Currency, int>>> prices;
    if (const CarPartStorageSO* storage = carPartStorageSO.Get()) {
        for (const auto& [id, car] : storage->GetCarData()) {
            // Lists keys as a second way to buy a car. One priced in gems that also opens with 30
            // keys gets an entry of 30; one whose main currency is already keys is skipped, as is
            // one that keys do not open.
            if (!CarDataManager::DoesCarOpenAlsoWithKeys(car) ||
                CarDataManager::GetCarPurchaseCurrency(car) == Currency::Key) {
                continue;
            }
            prices.push_back({id, {Currency::Key, CarDataManager::GetCarKeyOpenAmount(car)}});
        }
    }
    return PriceJson(prices);
}
