/*
 * Answers questions about campaign levels by joining the table loaded in Awake with the saved
 * progress held by PlayfabDataManager. A level is addressed by gon, its position in the table,
 * while progress is keyed by the level's Index as a string, so a progress lookup first goes
 * through the table. Getters of table fields use Record, which logs an unknown position, and then
 * return a neutral value; GetLevelData stays silent for callers that merely probe. The unlock
 * rules and random picks build on these lookups.
 */
#include "core/LevelDataManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "core/CarExtensionMethods.h"
#include "core/GameManager.h"
#include "core/LevelDataBaker.h"
#include "core/LocalDataManager.h"
#include "core/MyLog.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "engine/data/Resources.h"
#include "engine/math/Random.h"

LevelDataManager* LevelDataManager::Instance = nullptr;

void LevelDataManager::Awake() {
    Instance = this;
    CurrentLevels = LevelDataBaker::GetLevelDataFromJson();
    m_ChangedIndexMap = GetChangedIndexMapFromJson();
}

void LevelDataManager::OnDestroy() {
    // A later instance may have taken over Instance, so just the current holder clears it.
    if (Instance == this) Instance = nullptr;
}

nlohmann::json LevelDataManager::GetChangedIndexMapFromJson() {
    const std::optional<std::string> text = engine::Resources::LoadText("Json/changedIndexMap");
    if (!text) {
        MyLog::Error("Error getting json: Json/changedIndexMap is missing");
        // An empty object keeps the map searchable: GetRealIndex then logs each remapped index and
        // returns -1 for it.
        return nlohmann::json::object();
    }
    const auto file = engine::Resources::Locate(engine::Resources::Root(), "Json/changedIndexMap");
    const std::string name = file ? file->string() : std::string("Json/changedIndexMap");
    try {
        nlohmann::json map = nlohmann::json::parse(*text);
        // A text such as [1] is valid JSON and parses without an error, so the shape is checked
        // here and a wrong one joins the syntax errors in the catch.
        if (!map.is_object()) throw std::invalid_argument("not an object");
        return map;
    } catch (const std::exception& e) {
        MyLog::Error("Error getting json: " + name + ": " + e.what());
        return nlohmann::json::object();
    }
}

// Falls back to position 0, the first level, when no GameManager is set.
int LevelDataManager::GON() { return GameManager::Instance ? GameManager::Instance->SelectedGlobalOrderNumber : 0; }

const PlayerData* LevelDataManager::Progress() {
    return PlayfabDataManager::Instance ? &PlayfabDataManager::Instance->PlayerData : nullptr;
}

// The pointer leads into CurrentLevels and is invalid once that list is reloaded. With 80 levels,
// 0 to 79 give a record and 80 gives null.
const LevelData* LevelDataManager::GetLevelData(int gon) const {
    if (gon < 0 || gon >= NumberOfLevels()) return nullptr;
    return &CurrentLevels[static_cast<std::size_t>(gon)];
}

// The query name goes into the message so that the log shows which getter received the bad
// position.
const LevelData* LevelDataManager::Record(int gon, const char* query) const {
    const LevelData* level = GetLevelData(gon);
    if (!level) {
        MyLog::Error(std::string(query) + ": no level at " + std::to_string(gon) + " of " +
                     std::to_string(NumberOfLevels()));
    }
    return level;
}

int LevelDataManager::GetIndex(int gon) const {
    const LevelData* level = Record(gon, "GetIndex");
    return level ? level->Index : 0;
}

int LevelDataManager::GetSceneIndex(int gon) const {
    const LevelData* level = Record(gon, "GetSceneIndex");
    return level ? level->SceneNumber : 0;
}

int LevelDataManager::GetOrderNumber(int gon) const {
    const LevelData* level = Record(gon, "GetOrderNumber");
    return level ? level->OrderNumber : 0;
}

std::string LevelDataManager::GetLevelCode(int gon) const {
    const LevelData* level = Record(gon, "GetLevelCode");
    return level ? level->LevelCode : "";
}

std::string LevelDataManager::GetLevelName(int gon) const {
    const LevelData* level = Record(gon, "GetLevelName");
    return level && level->NameOrNull ? *level->NameOrNull : "";
}

std::string LevelDataManager::GetLevelNameOrCode(int gon) const {
    const LevelData* level = Record(gon, "GetLevelName");
    if (!level) return "";
    // An empty name counts as no name, so such a level shows its code.
    return level->NameOrNull && !level->NameOrNull->empty() ? *level->NameOrNull : level->LevelCode;
}

std::string LevelDataManager::QuotedName(const LevelData* level) {
    if (!level || !level->NameOrNull || level->NameOrNull->empty()) return "";
    return "\"" + *level->NameOrNull + "\"";
}

int LevelDataManager::GetNumberOfCoins(int gon) const {
    const LevelData* level = Record(gon, "GetNumberOfCoins");
    return level ? level->NumberOfCoins : 0;
}

int LevelDataManager::GetNumberOfSecretCollectibles(int gon) const {
    const LevelData* level = Record(gon, "GetNumberOfSecretCollectibles");
    return level ? level->NumberOfSecretCollectibles : 0;
}

int LevelDataManager::GetLevelColumnNumber(int gon) const {
    const LevelData* level = Record(gon, "GetLevelColumnNumber");
    return level ? level->ColumnNumber : 0;
}

int LevelDataManager::GetLevelVersionNumber(int gon) const {
    const LevelData* level = Record(gon, "GetLevelVersionNumber");
    return level ? level->LevelVersion : 0;
}

bool LevelDataManager::IsBonusLevel(int gon) const {
    const LevelData* level = Record(gon, "IsBonusLevel");
    return level && level->IsBonusLevel;
}

int LevelDataManager::GetTotalNumberOfSecretsInLevels() const {
    int total = 0;
    for (const LevelData& level : CurrentLevels) total += level.NumberOfSecretCollectibles;
    return total;
}

int LevelDataManager::GetNextMainLevel(int gon) const {
    // The scan starts after gon, and the clamp lets any negative gon begin at 0, so -1 finds the
    // first main level.
    for (int i = std::max(gon + 1, 0); i < NumberOfLevels(); ++i) {
        if (!CurrentLevels[static_cast<std::size_t>(i)].IsBonusLevel) return i;
    }
    return -1;
}

const LevelData* LevelDataManager::GetPreviousMainLevel(int gon) const {
    // For gon 5 the scan runs from 4 down to 0. A gon past the end is clamped, so it starts at the
    // last level instead of reading outside the list.
    for (int i = std::min(gon, NumberOfLevels()) - 1; i >= 0; --i) {
        if (!CurrentLevels[static_cast<std::size_t>(i)].IsBonusLevel)
            return &CurrentLevels[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

// Decides by the column alone, without walking back: levels in column 0 get false, bonus levels
// included, even where GetPreviousMainLevel would find the main level of that column.
bool LevelDataManager::DoesLevelHavePreviousMainLevel(int gon) const {
    const LevelData* level = Record(gon, "DoesLevelHavePreviousMainLevel");
    return level && level->ColumnNumber > 0;
}

bool LevelDataManager::DoesLevelHaveBonusLevels(int gon) const {
    // Bonus levels follow their main level in the table, so the next position is enough to tell.
    // The silent lookup is used because the last level has no neighbour, which is no error. A
    // bonus level followed by another also gives true.
    const LevelData* next = GetLevelData(gon + 1);
    return next && next->IsBonusLevel;
}

// Returns the first match in table order, which is the main level because the bonus levels of a
// column come after it.
const LevelData* LevelDataManager::GetMainLevelDataByColumnNumber(int column) const {
    for (const LevelData& level : CurrentLevels) {
        if (level.ColumnNumber == column) return &level;
    }
    return nullptr;
}

int LevelDataManager::GetLargestUnlockedColumnNumber() {
    // The cache is a column number, used as the place to resume the walk: a
    // column's first level never lies before its column number, as columns
    // start at 0 and never decrease.
    for (int i = largestColumnNumberLastTime; i < NumberOfLevels(); ++i) {
        if (!IsLevelOpen(i)) break;
        largestColumnNumberLastTime =
            std::max(largestColumnNumberLastTime, CurrentLevels[static_cast<std::size_t>(i)].ColumnNumber);
    }
    return largestColumnNumberLastTime;
}

int LevelDataManager::GetGlobalOrderNumber(int levelIndex) const {
    for (const LevelData& level : CurrentLevels) {
        if (level.Index == levelIndex) return level.GlobalOrderNumber;
    }
    MyLog::Error("What lvl is this??");
    return 0;
}

// Same search as GetGlobalOrderNumber but without the log. The 0 for an unknown id is also a valid
// position, so a caller cannot tell the two apart.
int LevelDataManager::GetOrderNumberFromId(int id) const {
    for (const LevelData& level : CurrentLevels) {
        if (level.Index == id) return level.GlobalOrderNumber;
    }
    return 0;
}

// Returns the position in the list, not the GlobalOrderNumber field; an unknown code gives 0, the
// same as the first level.
int LevelDataManager::GetGlobalOrderNumberFromLevelCode(const std::string& code) const {
    for (int i = 0; i < NumberOfLevels(); ++i) {
        if (CurrentLevels[static_cast<std::size_t>(i)].LevelCode == code) return i;
    }
    return 0;
}

int LevelDataManager::GetRealIndex(int levelIndex) const {
    // Lower indices are their own scene number and never touch the map. With a map of {"10000":
    // 12}, index 10000 gives 12, while a missing or non-integer entry is logged and gives -1.
    if (levelIndex < FirstRemappedIndex) return levelIndex;
    const auto it = m_ChangedIndexMap.find(std::to_string(levelIndex));
    if (it == m_ChangedIndexMap.end() || !it->is_number_integer()) {
        MyLog::Error("No scene for level " + std::to_string(levelIndex) + " in Json/changedIndexMap");
        return -1;
    }
    return it->get<int>();
}

// Null stands alike for no profile, an unknown position and a level without a saved record. The
// pointer leads into the profile's own map, so it should not be kept while that map may change.
const Level* LevelDataManager::GetLevelDataOrNull(int gon) const {
    const PlayerData* progress = Progress();
    const LevelData* level = GetLevelData(gon);
    if (!progress || !level) return nullptr;
    const auto it = progress->LevelData.find(std::to_string(level->Index));
    return it == progress->LevelData.end() ? nullptr : &it->second;
}

int LevelDataManager::GetStarsFromLevel(int gon) const {
    const Level* record = GetLevelDataOrNull(gon);
    return record ? record->stars : 0;
}

float LevelDataManager::GetLevelRecordTime(int gon) const {
    const Level* record = GetLevelDataOrNull(gon);
    // -1 means there is no record at all; an existing record can still hold a time below 1, which
    // means no time yet.
    return record ? record->time : -1.0f;
}

int LevelDataManager::NumberOfLevelsCompleted() const {
    const PlayerData* progress = Progress();
    if (!progress) return 0;
    // Counts saved records rather than table rows, so a starred record whose Index is not in the
    // table is counted too.
    return static_cast<int>(std::count_if(progress->LevelData.begin(), progress->LevelData.end(),
                                          [](const auto& entry) { return entry.second.stars > 0; }));
}

bool LevelDataManager::IsLevelOpen(int gon) const { return IsLevelOpen(gon, OptionsHelper::ColumnsUnlocked()); }

bool LevelDataManager::IsLevelOpen(int gon, int columnsUnlocked) const {
    const LevelData* level = GetLevelData(gon);
    if (!level) return false;
    if (level->ColumnNumber <= columnsUnlocked) return true;
    if (GetStarsFromLevel(gon) > 0) return true;
    // With a main level at 3, bonus levels at 4 and 5 and the next main level at 6, all of 4, 5
    // and 6 depend on a star at 3. Bonus levels therefore open together and do not hold back the
    // next main level.
    const LevelData* previous = GetPreviousMainLevel(gon);
    // With no main level before it there is nothing to pass first: the chain starts here.
    if (!previous) return true;
    // GetStarsFromLevel expects a position, so this relies on GlobalOrderNumber matching the
    // record's place in the table.
    return GetStarsFromLevel(previous->GlobalOrderNumber) > 0;
}

// A three-star finish with any one car is enough here; IsThreeStarBonusCollected asks about a
// particular car.
bool LevelDataManager::AlreadyHasCarClaimpLevelGem(int gon) const {
    const Level* record = GetLevelDataOrNull(gon);
    return record && !record->bonusCollected.empty();
}

bool LevelDataManager::IsThreeStarBonusCollected(Car car, int gon) const {
    const Level* record = GetLevelDataOrNull(gon);
    if (!record) return false;
    // bonusCollected stores item ids, not Car values, so the car must be converted before the
    // search.
    const int item = CarExtensionMethods::GetItemID(car);
    return std::find(record->bonusCollected.begin(), record->bonusCollected.end(), item) !=
           record->bonusCollected.end();
}

int LevelDataManager::GetGemReward(int gon) const {
    const LevelData* level = Record(gon, "GetGemReward");
    if (!level) return 0;
    // The amount from PlayfabDataManager takes precedence and is asked for by Index, not by
    // position; the table's amount serves when no such manager exists.
    return PlayfabDataManager::Instance ? PlayfabDataManager::Instance->GetLevelGemReward(level->Index)
                                        : level->GemReward;
}

template <class T>
std::vector<T> LevelDataManager::CheckAndFixLevelDataArray(std::vector<T> array, int index, int length,
                                                           T defaultValue) {
    // The array grows but never shrinks. Index 12 with length 10 needs 13 slots, so an array of 4
    // gains 9 slots holding defaultValue. The index takes part because an Index may lie far above
    // the number of levels.
    const std::size_t needed = static_cast<std::size_t>(std::max(index + 1, length));
    if (array.size() < needed) array.resize(needed, defaultValue);
    return array;
}

template <class T>
T LevelDataManager::GetValueFromLevelDataArray(const std::vector<T>& array, int index, T defaultValue) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return defaultValue;
    return array[static_cast<std::size_t>(index)];
}

// Works on its own copy, so the caller has to store the returned array. The index must not be
// negative: resizing covers large ones, but the cast would turn -1 into an offset outside the
// array.
template <class T>
std::vector<T> LevelDataManager::SetValueToLevelDataArray(std::vector<T> array, int index, T value,
                                                          T defaultValue) const {
    array = CheckAndFixLevelDataArray(std::move(array), index, NumberOfLevels(), defaultValue);
    array[static_cast<std::size_t>(index)] = value;
    return array;
}

bool LevelDataManager::GetIsLevelChosenBefore(int gon) const {
    const LevelData* level = GetLevelData(gon);
    if (!level || !LocalDataManager::Instance) return false;
    // Flags are stored by Index, not by position; a list too short to hold this Index reads as not
    // chosen.
    return GetValueFromLevelDataArray(LocalDataManager::Instance->LevelsChosenBefore(), level->Index, false);
}

void LevelDataManager::SetIsLevelChosenBefore(int gon, bool value) {
    const LevelData* level = Record(gon, "SetIsLevelChosenBefore");
    // A negative Index has no slot in the flag list, so it is turned away before the write.
    if (!level || level->Index < 0) return;
    if (!LocalDataManager::Instance) {
        MyLog::Error("No save store: the chosen-before flag of level " + std::to_string(level->Index) + " is lost");
        return;
    }
    // The whole list is read, changed as a copy and handed back, since the setter takes the full
    // list.
    LocalDataManager::Instance->SetLevelsChosenBefore(
        SetValueToLevelDataArray(LocalDataManager::Instance->LevelsChosenBefore(), level->Index, value, false));
}

int LevelDataManager::GetUnpassedLevelAfterIndex(int gon, int howManyLevels) const {
    for (int i = std::max(gon + 1, 0); i < NumberOfLevels(); ++i) {
        // Any saved record makes a level count as passed here, even one with 0 stars.
        if (CurrentLevels[static_cast<std::size_t>(i)].IsBonusLevel || GetLevelDataOrNull(i)) continue;
        // A howManyLevels of 1 or less returns the first match; 3 is counted down to 2 and then 1,
        // which gives the third. If fewer matches remain, the loop runs out and -1 is returned.
        if (howManyLevels < 2) return i;
        --howManyLevels;
    }
    return -1;
}

std::string LevelDataManager::GetRandomSecretKeyMissingLevel() const {
    const PlayerData* progress = Progress();
    if (!progress) return "-1";
    std::vector<std::string> candidates;
    for (int i = 0; i < NumberOfLevels(); ++i) {
        const LevelData& level = CurrentLevels[static_cast<std::size_t>(i)];
        // Levels without a saved record are left out, so the pick never points to one the player
        // has no progress on.
        if (!GetLevelDataOrNull(i)) continue;
        const auto keys = progress->SecretCollectibles.find(std::to_string(level.Index));
        const int found = keys == progress->SecretCollectibles.end() ? 0 : static_cast<int>(keys->second.size());
        const int missing = level.NumberOfSecretCollectibles - found;
        // The entry is position, comma, number missing: position 7 with 3 collectibles and 1 found
        // gives "7,2".
        if (missing > 0) candidates.push_back(std::to_string(i) + "," + std::to_string(missing));
    }
    if (candidates.empty()) return "-1";
    // The empty list must be handled first, as there would be no element to index; the pick relies
    // on Range leaving out its upper end.
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

const LevelData* LevelDataManager::GetRandomLevelIndexWithDifficulty(int start, int end) const {
    std::vector<const LevelData*> candidates;
    for (int i = 0; i < NumberOfLevels(); ++i) {
        const LevelData& level = CurrentLevels[static_cast<std::size_t>(i)];
        const int difficulty = static_cast<int>(level.Difficulty);
        // Both ends count, so 1 to 2 accepts difficulties 1 and 2, and a start above end matches
        // nothing and leads to null. As with the secret key pick, a saved record is required.
        if (difficulty >= start && difficulty <= end && GetLevelDataOrNull(i)) candidates.push_back(&level);
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}
