#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Car.h"
#include "engine/scene/Behaviour.h"

namespace engine {
struct NrbfClassShape;
}

/// The save store: text keys to text values, kept in memory and written
/// whole to "data.dat" in the data folder. Typed properties convert to and
/// from text; setters marked "writes" write the file at once, the others
/// ("memory") only change the store and reach the file with the next write,
/// at the latest when the application pauses or quits.
///
/// Beside the save lie its checksum ("data.dat.sum", FileChecksum) and the
/// previous good save ("data.dat.prev" with "data.dat.prev.sum"), all written
/// atomically by each save. A save that fails its checksum or cannot be read
/// is kept aside and the previous good save takes its place; when that is bad
/// too, the keys the damaged stream still holds in a trustworthy form are
/// kept (SaveSalvage) and the rest start with their defaults. A save without
/// a checksum file (older or hand-made) is read as it is.
class LocalDataManager : public engine::Behaviour {
public:
    /// .NET ticks: 100 ns.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    /// A date and time on the local clock, without time zone.
    using DateTime = std::chrono::local_time<Ticks>;
    using Entries = std::vector<std::pair<std::string, std::string>>;

    /// The record the save file holds: entry i of Values belongs to entry i of Keys.
    struct SerializableData {
        static constexpr std::string_view ClassName = "LocalDataManager+SerializableData";

        std::vector<std::string> Keys;
        std::vector<std::string> Values;

        static const engine::NrbfClassShape& Shape();
        /// The whole save stream.
        std::string ToBytes() const;
        /// The record of a save stream; null (with `error`) when the stream is
        /// damaged or foreign, a key is null or repeated, or the arrays differ
        /// in length. A missing Keys array gives an empty record; a null value
        /// drops its pair.
        static std::optional<SerializableData> FromBytes(std::string_view bytes, std::string& error);
    };

    /// The JSON wrapper in which arrays are stored: {"array":[...]}.
    template <class T>
    struct ArrayHelper {
        std::vector<T> array;
    };

    static constexpr std::string_view FileName = "data.dat";
    /// The previous good save is the save file's path plus this.
    static constexpr std::string_view PreviousSuffix = ".prev";
    /// The code library the save classes belong to (readers ignore it).
    static constexpr std::string_view CodeLibraryName =
        "SideStunt, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    /// A save file beyond this size is not a save file.
    static constexpr std::size_t MaxFileBytes = 64u << 20;
    /// Length of the per-car arrays (CarDataManager::NumberOfCars).
    static constexpr int NumberOfCars = 34;
    /// ExperienceHelpers::experienceLimitPerCurrencyTransaction, truncated.
    static constexpr int ExperienceLimitPerCurrencyTransaction = 3500;

    static LocalDataManager* Instance;

    /// Set by a level's fog settings, read by the skybox; never saved.
    bool doNotChangeSkyboxY = false;

    static std::string_view SNAPSHOT_KEY() { return "tovasKellinar"; }
    /// Common::DonotDestroy::FolerPath() + "/data.dat".
    static std::string SaveFilePath();
    /// SaveFilePath() + ".prev".
    static std::string PreviousFilePath();
    /// A key this store reads (the typed properties' keys and the per-car part sets).
    static bool IsKnownKey(std::string_view key);

    /// The store in insertion order, which is the order the file is written in.
    const Entries& Data() const { return entries_; }
    bool HasKey(std::string_view key) const { return index_.contains(key); }
    /// A change is in memory that the file does not hold yet.
    bool Dirty() const { return dirty_; }

    // Generic accessors.
    std::optional<std::string> GetStringFromData(std::string_view key,
                                                 std::optional<std::string> defaultValue = std::nullopt) const;
    bool SaveStringToData(std::string_view key, std::string value);
    int GetIntFromData(std::string_view key, int defaultValue) const;
    bool SaveIntToData(std::string_view key, int value, bool dontSave = false);
    float GetFloatFromData(std::string_view key, float defaultValue) const;
    bool SaveFloatToData(std::string_view key, float value, bool dontSave = false);
    bool GetBoolFromData(std::string_view key, bool defaultValue) const;
    bool SaveBoolToData(std::string_view key, bool value, bool dontSave = false);
    DateTime GetDateTimeFromData(std::string_view key, DateTime defaultValue) const;
    /// Never writes the file.
    void SaveDateTimeToData(std::string_view key, DateTime value);
    /// int or bool arrays; a missing key gives defaultArray, or an empty array.
    template <class T>
    std::vector<T> GetArrayFromData(std::string_view key,
                                    const std::optional<std::vector<T>>& defaultArray = std::nullopt) const;
    template <class T>
    bool SaveArrayToData(std::string_view key, const std::vector<T>& value, bool dontSave = false);
    template <class T>
    static std::string ArrayToString(const std::vector<T>& array);
    template <class T>
    static std::optional<std::vector<T>> ArrayFromString(std::string_view json);

    // The text encodings of the values.
    /// General format, at most 7 significant digits, always with '.': 1, 0.1, 1234568, 1E-05, 1.5E+10.
    static std::string FloatToString(float value);
    /// Lenient: white space, a leading '+', a decimal comma and thousands separators are accepted.
    static std::optional<float> ParseFloat(std::string_view text);
    static std::optional<int> ParseInt(std::string_view text);
    /// "True"/"False" in any case.
    static std::optional<bool> ParseBool(std::string_view text);
    /// Ticks since 0001-01-01 00:00:00, in decimal.
    static std::string DateTimeToString(DateTime value);
    static std::optional<DateTime> ParseDateTime(std::string_view text);
    /// The local clock now.
    static DateTime Now();

    /// Writes the whole store to the save file; false (logged) when that failed.
    bool Save();
    /// Why the last write of the save file failed; "" when it succeeded (or none was tried).
    const std::string& LastSaveError() const { return lastSaveError_; }
    /// Replaces the store by the save file's content (empty when there is none).
    void Load();
    /// Empties the store without writing the file.
    void MyClearData();

    // Typed properties.
    std::optional<std::string> SnapshotJson() const;
    void SetSnapshotJson(std::string json);
    /// Stores `json` as the snapshot and writes the file, trading storage with
    /// the text it replaces: `json` comes back holding the old text for the
    /// caller to write over, so that saving again and again allocates nothing.
    bool SetSnapshotJsonReusing(std::string& json);
    /// Gives the stored snapshot's text room to grow by a quarter and 8 KB; returns that room (0 without a
    /// snapshot). With the caller's buffer as roomy, the saves of a run trade storage without allocating.
    std::size_t ReserveSnapshotRoom();
    /// Defaults to the device's unique identifier.
    std::string PlayfabCustomID() const;
    void SetPlayfabCustomID(std::string id);
    std::string PlayerName() const;
    /// The same without a copy; valid until the store changes.
    std::string_view PlayerNameView() const;
    void SetPlayerName(std::string name);
    int CurrentCar() const;
    void SetCurrentCar(int car);

    int EndlessFurthestDistanceEver() const;
    void SetEndlessFurthestDistanceEver(int value);
    int EndlessDistancedrivenAllTime() const;
    void SetEndlessDistancedrivenAllTime(int value);
    int EndlessHighestAmountOfWholeChallengeSetsCompleted() const;
    void SetEndlessHighestAmountOfWholeChallengeSetsCompleted(int value);
    int EndlessHighestAmountOfChallengePartsCompleted() const;
    void SetEndlessHighestAmountOfChallengePartsCompleted(int value);
    float EndlessPointsBestPointMultiplerEver() const;
    void SetEndlessPointsBestPointMultiplerEver(float value);
    int EndlessFlipsAlltime() const;
    void SetEndlessFlipsAlltime(int value);
    int EndlessFrontFlipsAlltime() const;
    void SetEndlessFrontFlipsAlltime(int value);
    int EndlessBackFlipsAlltime() const;
    void SetEndlessBackFlipsAlltime(int value);
    int EndlessDoubleFlipsAlltime() const;
    void SetEndlessDoubleFlipsAlltime(int value);
    int EndlessTripleFlipsAlltime() const;
    void SetEndlessTripleFlipsAlltime(int value);
    int EndlessChallengesCompletedAlltime() const;
    void SetEndlessChallengesCompletedAlltime(int value);
    int EndlessChallengesFailedAlltime() const;
    void SetEndlessChallengesFailedAlltime(int value);
    int EndlessFlameWheelsInSingleRun() const;
    void SetEndlessFlameWheelsInSingleRun(int value);
    int EndlessFlameWheelsAlltime() const;
    void SetEndlessFlameWheelsAlltime(int value);
    int EndlessBestPlacementInDailyLeaderboard() const;
    void SetEndlessBestPlacementInDailyLeaderboard(int value);

    std::optional<std::string> DailyTaskProgress() const;
    void SetDailyTaskProgress(std::string json);
    bool ChangeNameAskedEndless() const;
    void SetChangeNameAskedEndless(bool value);
    int ShortTermGoalLevelLastShown() const;
    void SetShortTermGoalLevelLastShown(int value);
    bool IsFirstStart() const;
    void SetIsFirstStart(bool value);

    /// The per-car arrays: at least NumberOfCars entries (a shorter stored
    /// array reads padded with zeros, without being stored), indexed by Car.
    std::vector<int> CurrentEngine() const;
    void SetCurrentEngine(const std::vector<int>& value);
    std::vector<int> CurrentPaintjob() const;
    void SetCurrentPaintjob(const std::vector<int>& value);
    std::vector<int> CurrentSpoiler() const;
    void SetCurrentSpoiler(const std::vector<int>& value);
    std::vector<int> CurrentExhaust() const;
    void SetCurrentExhaust(const std::vector<int>& value);
    std::vector<int> CurrentTire() const;
    void SetCurrentTire(const std::vector<int>& value);
    std::vector<int> CurrentHoodOrnaments() const;
    void SetCurrentHoodOrnaments(const std::vector<int>& value);
    std::vector<int> CurrentFrontBumpers() const;
    void SetCurrentFrontBumpers(const std::vector<int>& value);
    std::vector<int> CurrentAccessories() const;
    void SetCurrentAccessories(const std::vector<int>& value);
    std::vector<int> PartialUpgradeProgressPerCar() const;
    void SetPartialUpgradeProgressPerCar(const std::vector<int>& value);
    int GetPartialUpgradeProgressPerCar(Car car) const;
    void SetPartialUpgradeProgressPerCar(Car car, int value);

    /// The experience the slider last showed, measured against the current
    /// experience `xp`: a stored value above xp is pulled back to it, and a
    /// fresh (0) counter jumps to xp when xp is beyond one transaction's limit;
    /// both store (and write) the new value.
    float PreviousShownExperience(int xp);
    /// Negatives are stored as 0.
    void SetPreviousShownExperience(float value);
    int PreviouslyShownGems() const;
    void SetPreviouslyShownGems(int value);
    int PreviouslyShownCoins() const;
    void SetPreviouslyShownCoins(int value);

    bool DailyTaskRewardClaimed() const;
    void SetDailyTaskRewardClaimed(bool value);
    bool RateMeDone() const;
    void SetRateMeDone(bool value);
    int RateMeLevelToAskAgain() const;
    void SetRateMeLevelToAskAgain(int value);
    int RateMeAskedOnAndroid() const;
    void SetRateMeAskedOnAndroid(int value);
    /// Defaults to today at 00:00:00 on the local clock.
    DateTime TaskRandomizationTime() const;
    void SetTaskRandomizationTime(DateTime value);
    bool CupsMenuHasBeenChosenBefore() const;
    void SetCupsMenuHasBeenChosenBefore(bool value);
    bool EndlessMainMenuHasBeenChosenBefore() const;
    void SetEndlessMainMenuHasBeenChosenBefore(bool value);
    std::vector<bool> LevelsChosenBefore() const;
    void SetLevelsChosenBefore(const std::vector<bool>& value);
    int SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars() const;
    void SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars(int value);
    int SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar() const;
    void SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(int value);
    int SecretKeysAmountLastTimePlayerReachedMaximumKeyAmount() const;
    void SetSecretKeysAmountLastTimePlayerReachedMaximumKeyAmount(int value);

    /// The saved part set of a car, none when never saved.
    std::optional<std::string> PlayerSavedCarGet(Car car) const;
    void PlayerSavedCarSet(Car car, std::string value);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    const std::string* Find(std::string_view key) const;
    void Put(std::string_view key, std::string value);
    bool Store(std::string_view key, std::string value, bool dontSave);
    std::vector<int> PerCarArray(std::string_view key) const;
    void FlushPending();
    /// The store becomes `data`, read from `bytes`, which the file holds.
    void Adopt(const SerializableData& data, std::string bytes);
    /// The save files' paths, made again only when the data folder changes.
    void RefreshPaths();
    /// The save stream of the store (the bytes SerializableData::ToBytes gives
    /// for it) into `out`, with kept storage.
    void WriteStream(std::string& out);

    Entries entries_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
    bool dirty_ = false;
    // Set when a save file is there that could not be read or kept aside: it must not be overwritten.
    std::string blockedReason_;
    std::string lastSaveError_;
    // What the save file holds (the last good save read or written); becomes the previous good save.
    std::string lastGood_;
    // What this run last wrote as the previous good save.
    std::string previousBytes_;

    // Kept between saves, so that a save in a level's frames allocates nothing once they have grown.
    std::string pathsFor_;  // the data folder the paths below belong to
    std::string folder_;
    std::filesystem::path savePath_, saveSumPath_, previousPath_, previousSumPath_;
    std::string bytes_;
    std::vector<std::pair<std::string_view, std::int32_t>> written_;  // open addressing: the strings so far
};
