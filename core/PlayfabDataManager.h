#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CarPartStorageSO.h"
#include "core/ItemData.h"
#include "core/PlayerData.h"
#include "core/SnapShot.h"
#include "core/TitleData.h"
#include "engine/runtime/Event.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"

/// The player's profile in memory: the wallet, the progress record, the
/// country code and the day's event information. It is restored from the
/// save store's snapshot on its first frame and written back coalesced: any
/// number of changes in a frame make one snapshot write at the end of it.
/// Everything runs locally; the name is historical.
class PlayfabDataManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<PlayfabDataManager>& f) {
        f("carPartStorageSO", &PlayfabDataManager::carPartStorageSO);
    }

    static PlayfabDataManager* Instance;
    static constexpr std::string_view PlayfabTitleDataFileName = "PlayfabTitleData";
    static constexpr std::string_view DefaultPlayerName = "玩家";

    /// Raised on every assignment of the balance, also when it does not change.
    engine::Event<> OnCoinsValueChanged;
    engine::Event<> OnGemsValueChanged;
    /// Raised by AddXP.
    engine::Event<> OnExperienceValueChanged;

    /// The item catalogue and the default items.
    engine::AssetRef<CarPartStorageSO> carPartStorageSO;
    /// The player's country code, "" while unknown.
    std::string Flag;
    ::TitleData TitleData;
    ::PlayerData PlayerData;

    int Coins() const { return coins; }
    /// Stores max(value, 0), raises OnCoinsValueChanged and requests a save.
    void SetCoins(int value);
    int Gems() const { return gems; }
    void SetGems(int value);
    /// The save store's player name.
    std::string PlayerName() const;
    /// Stores the name in the save store and requests the snapshot write that carries it.
    void SetPlayerName(std::string name);
    int XP() const { return PlayerData.XpData.XP; }

    /// Requests the coalesced save; the flag has no further effect.
    void SavePlayfabdataLocally(bool saveCloud = false);
    /// A save has been requested and is not written yet.
    bool IsSavePending() const { return isSaving; }
    /// Adds experience and updates the level; does not save.
    void AddXP(int xp);
    /// The catalogue's price record of an item; null for an unknown id.
    const ItemData* GetItem(int id) const;
    /// The gem reward of the level with that stable index; 0 for an unknown level.
    int GetLevelGemReward(int id) const;
    /// Records a cup's final place unless a better one is stored; saves.
    void SetCupResult(int id, int result);
    /// The stored place, 0 when none.
    int GetCupResult(int id) const;
    bool GetIsCupFinished(int id) const { return GetCupResult(id) == 1; }
    void ResetPlayerData();
    /// Adds the catalogue's default items that the player lacks; does not save.
    void GiveDefaultOpenItems();
    /// The one-time progress wipe: save file, ghost files, profile, save store
    /// and preferences (but the data version and the login id).
    void ClearBetaData();
    static std::string GetRandomDefaultPlayerName() { return std::string(DefaultPlayerName); }
    /// The load of the profile from the snapshot; runs on the first frame.
    void DeserializeSnapshotJson();
    /// Writes the snapshot to the save store now.
    void JsonifySnapshotData(bool isNew = false);
    /// Before a level runs: room in both save buffers, so that a save during the run allocates nothing.
    void ReserveSaveRoom();
    /// The profile as it would be saved now; the player record takes the save
    /// store's endless statistics first. Null without a save store.
    std::optional<SnapShot> MakeSnapshot();
    /// The stored country code, or a new lookup when none is stored (CountryCodeLookup);
    /// a code the reply brings becomes Flag.
    void GetCountryCode();
    /// Takes the geolocation service's reply body: a usable code is stored and becomes Flag.
    void ApplyCountryCodeReply(std::string_view body);
    /// The file that holds a snapshot text the last load could not read; empty when none.
    const std::string& DamagedSnapshotCopy() const { return damagedSnapshotCopy_; }

    // Kept from the online layer; they have no effect.
    void FixAllKeysInData(bool) {}
    void GenerateTitleDataJson() {}
    void ReplaceCupsDataWithNewKey(int) {}
    std::string GetDataCreatorName() const { return ""; }
    std::string GetCharFromId(int id) const;
    std::vector<int> CreateIdListFromString(const std::string& text) const;
    /// A copy without the car upgrade levels.
    ::PlayerData MakeCopyOfPlayerData() const;
    // Exports of the catalogues' price tables, keyed by id: {"currency": n, "amount": n}.
    std::string GetItemPricesJson() const;
    std::string GetLevelRewardsJson() const;
    std::string GetSecondaryItemPricesJson() const;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void SetWallet(int newCoins, int newGems);
    void FlushPendingSave();
    bool KeepDamagedSnapshotAside(const std::string& json, const std::string& reason);

    int coins = 0;
    int gems = 0;
    std::map<int, ItemData> items;
    /// A coalesced save is pending.
    bool isSaving = false;
    // Set when a damaged snapshot could not be kept aside: the store's copy is then the only one.
    bool snapshotWritesBlocked_ = false;
    std::string damagedSnapshotCopy_;
    // The snapshot text of the last save, written over by the next: a save in a level allocates nothing.
    std::string snapshotJson_;
};
