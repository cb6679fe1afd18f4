/*
 * Keeps the player's settings and counters as key and text pairs, in memory and in one checksummed
 * save file. The typed accessors turn values into text and back and go through Find and Put;
 * entries_ holds the pairs in file order, index_ their positions, and dirty_ marks changes the
 * file does not have yet. Awake loads the store first, falling back from the save to the previous
 * good save and then to salvage. Save writes the whole store and keeps the last good file as the
 * previous one. Setters that skip the write depend on a later Save or FlushPending.
 */
#include "core/LocalDataManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <unistd.h>
#include <unordered_set>

#include "core/CarExtensionMethods.h"
#include "core/GeneralNumberFormat.h"
#include "core/MyLog.h"
#include "core/MyTimeUtils.h"
#include "core/MyUtils.h"
#include "core/SaveSalvage.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/DeviceIdentity.h"
#include "engine/io/FileChecksum.h"
#include "engine/io/NrbfFormat.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"

// Set in Awake and cleared in OnDestroy by the registered manager alone, so it is null before the
// first Awake and after that manager is gone.
LocalDataManager* LocalDataManager::Instance = nullptr;

namespace {

// The keys are part of the file format.
constexpr std::string_view kPlayfabCustomID = "dgdgfgqasxoa";
// If one of these texts changed, the stored value would stay behind under the old key and its
// getter would answer the default.
constexpr std::string_view kPlayerName = "dfzxzxzgdfsascg";
constexpr std::string_view kCurrentCar = "gkaljjhfjnghmnghm";
constexpr std::string_view kEndlessFurthestDistanceEver = "efdefdavppeoovhgas";
constexpr std::string_view kEndlessDistancedrivenAllTime = "fhjahsdfhfgdhsfdhnavsn";
constexpr std::string_view kEndlessHighestAmountOfWholeChallengeSetsCompleted = "emccemccappwhgihqq";
constexpr std::string_view kEndlessHighestAmountOfChallengePartsCompleted = "emcpcawigqapokpojh";
constexpr std::string_view kEndlessPointsBestPointMultiplerEver = "ebpmebampfioanrbh";
constexpr std::string_view kEndlessFlipsAlltime = "dsjflkahdflasdflkhlklb";
constexpr std::string_view kEndlessFrontFlipsAlltime = "reufhgskjgfskbvds";
constexpr std::string_view kEndlessBackFlipsAlltime = "uyewrvcshgvdshkfds";
constexpr std::string_view kEndlessDoubleFlipsAlltime = "adsfhkdshfsdkbvgffbv";
constexpr std::string_view kEndlessTripleFlipsAlltime = "hfdasdkjffhgdakdfaf";
constexpr std::string_view kEndlessChallengesCompletedAlltime = "hfdggfhjasgjdajfgavhc";
constexpr std::string_view kEndlessChallengesFailedAlltime = "fdhgdsfgjbbvcgfhbhg";
constexpr std::string_view kEndlessFlameWheelsInSingleRun = "fjshdfsavdsgafwsfhcb";
constexpr std::string_view kEndlessFlameWheelsAlltime = "adsjflkaffdljekafds";
constexpr std::string_view kEndlessBestPlacementInDailyLeaderboard = "tyeuyrqwbnvsjygdcsb";
constexpr std::string_view kDailyTaskProgress = "mrksmvksgdksfgcv";
constexpr std::string_view kChangeNameAskedEndless = "iuewbfskkjndxankhhadfxsgb";
constexpr std::string_view kShortTermGoalLevelLastShown = "stglsflkioawhalkjg";
constexpr std::string_view kIsFirstStart = "djfifjorsf";
constexpr std::string_view kCurrentEngine = "dsdcxzyj";
constexpr std::string_view kCurrentPaintjob = "dsdffefaiefc";
constexpr std::string_view kCurrentSpoiler = "ddfgefc";
constexpr std::string_view kCurrentExhaust = "exhuigoihpn";
constexpr std::string_view kCurrentTire = "tirejokpjawojiadw";
constexpr std::string_view kCurrentHoodOrnaments = "tirefbvnvbniadw";
constexpr std::string_view kCurrentFrontBumpers = "frbuaapoiuroih";
constexpr std::string_view kCurrentAccessories = "ccakaoroiaowidu";
constexpr std::string_view kPartialUpgradeProgressPerCar = "puppcawpoinobhu";
constexpr std::string_view kPreviousShownExperience = "tpopcdgdfars";
constexpr std::string_view kPreviouslyShownGems = "leaappvgyugqq";
constexpr std::string_view kPreviouslyShownCoins = "pppowdjigkvaoy";
constexpr std::string_view kDailyTaskRewardClaimed = "pelmfsmkgoemalwrk";
constexpr std::string_view kRateMeDone = "dtyjtyj";
constexpr std::string_view kRateMeLevelToAskAgain = "afdjaofad";
constexpr std::string_view kRateMeAskedOnAndroid = "lxmfqpkvmldsoas";
constexpr std::string_view kTaskRandomizationTime = "vksfkwpmsvnsakfsa";
constexpr std::string_view kCupsMenuHasBeenChosenBefore = "pijrhegiaaaqrt";
constexpr std::string_view kEndlessMainMenuHasBeenChosenBefore = "emhbioauhwyogoyuf";
constexpr std::string_view kLevelsChosenBefore = "lcbaswougnitfogivfh";
constexpr std::string_view kKeysCheckedForNewCars = "vnfinpqruybnfr";
constexpr std::string_view kKeysCheckedForUiProgressBar = "kaptpbwciojoasgp";
constexpr std::string_view kKeysAtLastMaximum = "tsapudibuubaupiu";
// The car's enum name is appended to form the full key, one key per car. Renaming a car in
// GetEnumName therefore cuts the link to its saved entry.
constexpr std::string_view kPlayerSavedCarPrefix = "howgslwqagsdsakgslw";

constexpr std::string_view kDefaultPlayerName = "玩家";

// 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
// Both constants count ticks of 100 ns, 864000000000 to a day; 719162 days give the epoch figure
// above. ParseDateTime refuses numbers beyond this one.
constexpr std::int64_t kMaxTicks = 3155378975999999999;

// Text made only of white space gives an empty view, and the result points into the caller's text.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Reads a whole decimal integer, or nothing. std::from_chars takes no leading plus, so one is
// removed first: " +7 " gives 7, while "+-7" keeps its plus and fails. "12.5" fails because
// characters are left over, and "99999999999" fails for int because it is out of range.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

// ---- the file record --------------------------------------------------------

const engine::NrbfClassShape& LocalDataManager::SerializableData::Shape() {
    // Reader and writer share this one description, so the member names and their order are fixed
    // here for both directions.
    static const engine::NrbfClassShape shape{
        std::string(ClassName),
        {engine::NrbfClassShape::StringArray("Keys"), engine::NrbfClassShape::StringArray("Values")}};
    return shape;
}

// Encodes the record through the general writer. Save does not come this way: WriteStream lays out
// the same record directly from entries_, so a change to the class name, the members or their
// order has to be made in Shape and in WriteStream together.
std::string LocalDataManager::SerializableData::ToBytes() const {
    static const auto shape = std::make_shared<const engine::NrbfClassShape>(Shape());
    engine::NrbfValue::StringArray keys(Keys.begin(), Keys.end());
    engine::NrbfValue::StringArray values(Values.begin(), Values.end());
    const engine::NrbfObject root(
        shape, {engine::NrbfValue::Strings(std::move(keys)), engine::NrbfValue::Strings(std::move(values))});
    engine::NrbfWriter writer{std::string(CodeLibraryName)};
    std::string bytes;
    // Cannot fail: both members are the string arrays the shape declares.
    writer.Write(root, bytes);
    return bytes;
}

// Decodes a save into pairs, or answers nothing with the reason in error. Keys and Values are
// parallel arrays, so entry i of one belongs to entry i of the other; unequal lengths, a null key
// or a repeated key reject the whole record, because the pairing could then not be relied on.
std::optional<LocalDataManager::SerializableData> LocalDataManager::SerializableData::FromBytes(std::string_view bytes,
                                                                                                std::string& error) {
    engine::NrbfReader reader;
    // The expected shape is given before reading. The Member calls below are dereferenced without
    // a check and depend on a root that has both members.
    reader.Expect(Shape());
    const auto root = reader.ReadObject(bytes, ClassName);
    if (!root) {
        error = reader.Error();
        return std::nullopt;
    }
    const auto* keys = root->Member("Keys")->AsStringArray();
    const auto* values = root->Member("Values")->AsStringArray();
    SerializableData data;
    // A null Keys array counts as an empty store, not as damage, whatever Values holds.
    if (!keys) return data;
    // A null Values array counts as length 0, so it passes only beside an empty Keys array.
    const std::size_t valueCount = values ? values->size() : 0;
    if (valueCount != keys->size()) {
        error = "Values holds " + std::to_string(valueCount) + " entries for " + std::to_string(keys->size()) + " keys";
        return std::nullopt;
    }
    // The views point into the strings owned by root, which lives until the function returns.
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const auto& key = (*keys)[i];
        if (!key) {
            error = "key " + std::to_string(i) + " is null";
            return std::nullopt;
        }
        if (!seen.insert(*key).second) {
            error = "key '" + *key + "' appears twice";
            return std::nullopt;
        }
        const auto& value = (*values)[i];
        // A null value drops its pair, so the key later reads as its default. The key is already
        // in seen, so a second occurrence is still refused.
        if (!value) continue;
        data.Keys.push_back(*key);
        data.Values.push_back(*value);
    }
    return data;
}

// ---- lifecycle ----------------------------------------------------------------

void LocalDataManager::Awake() {
    // A second manager, for instance from a scene loaded again, removes itself before it loads
    // anything. Two stores over one file would overwrite each other's changes.
    if (Instance && Instance != this) {
        engine::World::Current().Destroy(&gameObject());
        return;
    }
    Instance = this;
    engine::World::Current().DontDestroyOnLoad(gameObject());
    // Instance is set just before this, so code that runs after Awake finds a filled store.
    Load();
    MyLog::Info("===> [LocalDataManager] Awake");
}

void LocalDataManager::OnDestroy() {
    if (Instance != this) return;
    // The flush comes before Instance is cleared. A duplicate has returned above and writes
    // nothing.
    FlushPending();
    Instance = nullptr;
}

void LocalDataManager::OnApplicationPause(bool paused) {
    // A phone may end a paused game without a quit call.
    if (paused && Instance == this) FlushPending();
}

void LocalDataManager::OnApplicationQuit() {
    if (Instance == this) FlushPending();
}

// Writes only when something changed since the last load or successful save. A failed Save leaves
// dirty_ set, so the next pause, quit or destroy tries again.
void LocalDataManager::FlushPending() {
    if (dirty_) Save();
}

// ---- file -------------------------------------------------------------------------

std::string LocalDataManager::SaveFilePath() { return Pellawin::MyUtils::DataFolder() + "/" + std::string(FileName); }

// The previous generation lies beside the save, under the same name with a suffix.
std::string LocalDataManager::PreviousFilePath() { return SaveFilePath() + std::string(PreviousSuffix); }

// Tells whether a key belongs to this store: either one of the fixed keys or the car prefix
// followed by the enum name of an existing car. Load uses it to filter what salvage finds, so a
// new key must be added to this list too, or it is lost when a damaged save is salvaged.
bool LocalDataManager::IsKnownKey(std::string_view key) {
    static const std::unordered_set<std::string_view> keys = {
        SNAPSHOT_KEY(),
        kPlayfabCustomID,
        kPlayerName,
        kCurrentCar,
        kEndlessFurthestDistanceEver,
        kEndlessDistancedrivenAllTime,
        kEndlessHighestAmountOfWholeChallengeSetsCompleted,
        kEndlessHighestAmountOfChallengePartsCompleted,
        kEndlessPointsBestPointMultiplerEver,
        kEndlessFlipsAlltime,
        kEndlessFrontFlipsAlltime,
        kEndlessBackFlipsAlltime,
        kEndlessDoubleFlipsAlltime,
        kEndlessTripleFlipsAlltime,
        kEndlessChallengesCompletedAlltime,
        kEndlessChallengesFailedAlltime,
        kEndlessFlameWheelsInSingleRun,
        kEndlessFlameWheelsAlltime,
        kEndlessBestPlacementInDailyLeaderboard,
        kDailyTaskProgress,
        kChangeNameAskedEndless,
        kShortTermGoalLevelLastShown,
        kIsFirstStart,
        kCurrentEngine,
        kCurrentPaintjob,
        kCurrentSpoiler,
        kCurrentExhaust,
        kCurrentTire,
        kCurrentHoodOrnaments,
        kCurrentFrontBumpers,
        kCurrentAccessories,
        kPartialUpgradeProgressPerCar,
        kPreviousShownExperience,
        kPreviouslyShownGems,
        kPreviouslyShownCoins,
        kDailyTaskRewardClaimed,
        kRateMeDone,
        kRateMeLevelToAskAgain,
        kRateMeAskedOnAndroid,
        kTaskRandomizationTime,
        kCupsMenuHasBeenChosenBefore,
        kEndlessMainMenuHasBeenChosenBefore,
        kLevelsChosenBefore,
        kKeysCheckedForNewCars,
        kKeysCheckedForUiProgressBar,
        kKeysAtLastMaximum,
    };
    if (keys.contains(key)) return true;
    if (!key.starts_with(kPlayerSavedCarPrefix)) return false;
    // The rest must match a car's name completely; the prefix alone or with extra characters is
    // not accepted.
    const std::string_view car = key.substr(kPlayerSavedCarPrefix.size());
    for (int i = 0; i < NumberOfCars; ++i) {
        if (car == CarExtensionMethods::GetEnumName(static_cast<Car>(i))) return true;
    }
    return false;
}

namespace {

/// The save's bytes, and why they cannot be used when they cannot.
struct SaveRead {
    // Starts as Missing and is replaced by the outcome of the read. Ok means only that the bytes
    // were read, not that they could be used.
    engine::AtomicFile::ReadStatus status = engine::AtomicFile::ReadStatus::Missing;
    std::string bytes;
    // Filled only when the bytes were read, did not contradict their checksum and decoded. With
    // status Ok and no data, bytes still holds the damaged content, which Load passes to salvage.
    std::optional<LocalDataManager::SerializableData> data;
    std::string error;
};

SaveRead ReadSave(const std::string& path) {
    SaveRead read;
    read.status = engine::AtomicFile::Read(path, LocalDataManager::MaxFileBytes, read.bytes, read.error);
    if (read.status != engine::AtomicFile::ReadStatus::Ok) return read;
    std::string why;
    switch (engine::FileChecksum::Check(path, read.bytes, why)) {
        case engine::FileChecksum::Verdict::Mismatch:
            // The status stays Ok here. Load sees the absent data and treats the file as damaged.
            read.error = why;
            return read;
        case engine::FileChecksum::Verdict::Unreadable:
            // The stream's own checks still stand; the next save writes a new checksum file.
            engine::Log::Warning("Checksum of " + path + " not usable (" + why + "); reading the save without it");
            break;
        case engine::FileChecksum::Verdict::Match:
        // A save without a checksum file is accepted if it decodes. Save depends on this when it
        // removes a checksum it could not put right.
        case engine::FileChecksum::Verdict::NoSidecar:
            break;
    }
    read.data = LocalDataManager::SerializableData::FromBytes(read.bytes, why);
    if (!read.data) read.error = path + ": " + why;
    return read;
}

}  // namespace

// Fills the store from the best source there is. A usable save is adopted as it is. A damaged one
// is moved aside and the previous good save takes its place, written back to the normal path. If
// that fails too, the known keys are salvaged from the damaged bytes. Without a data folder the
// store stays empty and works in memory.
void LocalDataManager::Load() {
    entries_.clear();
    index_.clear();
    dirty_ = false;
    blockedReason_.clear();
    lastGood_.clear();
    if (Pellawin::MyUtils::DataFolder().empty()) {
        engine::Log::Warning("No data folder: the save store is kept in memory only");
        return;
    }
    // The store comes up first at start: it clears what killed writes left in the data folder and the ghosts'.
    for (const std::string& folder : {Pellawin::MyUtils::DataFolder(), Pellawin::MyUtils::DriversFolder()}) {
        for (const auto& stale : engine::AtomicFile::RemoveStaleTemporaries(folder)) {
            engine::Log::Warning("Removed " + stale.string() + ", left by a write that did not finish");
        }
    }
    const std::string path = SaveFilePath();
    SaveRead current = ReadSave(path);
    // No save file means a new or wiped profile, so the previous save is deliberately not
    // consulted; the first successful Save then removes it.
    if (current.status == engine::AtomicFile::ReadStatus::Missing) return;
    if (current.data) {
        Adopt(*current.data, std::move(current.bytes));
        return;
    }

    std::string moveError;
    const auto aside = engine::AtomicFile::MoveAside(path, "damaged", moveError);
    if (aside.empty()) {
        // While this reason is set, Save refuses to write, so the damaged file that could not be
        // moved is not overwritten. The store still works in memory for this run.
        blockedReason_ = "the damaged save file " + path + " could not be kept aside (" + moveError + ")";
        engine::Log::Error("Save file " + path + " is damaged (" + current.error + ") and " + moveError);
    } else {
        engine::Log::Error("Save file " + path + " is damaged (" + current.error + "); kept as " + aside.string());
    }

    const std::string previousPath = PreviousFilePath();
    SaveRead previous = ReadSave(previousPath);
    if (previous.data) {
        // The bytes are copied here, not moved, because they are written back to the save path
        // below.
        Adopt(*previous.data, previous.bytes);
        if (blockedReason_.empty()) {
            std::string error;
            // Checksum first and save second, the same order as in Save.
            if (engine::FileChecksum::Write(path, previous.bytes, error) &&
                engine::AtomicFile::Write(path, previous.bytes, error)) {
                engine::Log::Error("Save file " + path + " restored from the previous good save " + previousPath);
                return;
            }
            // Adopt has just cleared dirty_. Setting it again makes the next flush retry the write
            // even if no value changes.
            dirty_ = true;
            engine::Log::Error("Save file " + path + ": the previous good save " + previousPath +
                               " is in use but could not be written back yet (" + error + ")");
            return;
        }
        engine::Log::Error("Using the previous good save " + previousPath + " for this run; it is not saved");
        return;
    }
    // A previous save that exists but cannot be used is moved aside as well, which keeps it for
    // inspection.
    if (previous.status != engine::AtomicFile::ReadStatus::Missing) {
        std::string previousMoveError;
        const auto previousAside = engine::AtomicFile::MoveAside(previousPath, "damaged", previousMoveError);
        engine::Log::Error("The previous save " + previousPath + " is damaged too (" + previous.error + ")" +
                           (previousAside.empty() ? "" : "; kept as " + previousAside.string()));
    }

    // No good copy: keep what the damaged file still holds in a form the store can trust.
    const SaveSalvage::Result salvage = current.status == engine::AtomicFile::ReadStatus::Ok
                                            ? SaveSalvage::Salvage(current.bytes)
                                            : SaveSalvage::Result{};
    std::size_t kept = 0;
    for (const auto& [key, value] : salvage.pairs) {
        // Unknown keys are dropped, since damaged bytes can yield arbitrary text. When a key turns
        // up twice, the first value is kept.
        if (!IsKnownKey(key) || HasKey(key)) continue;
        Put(key, value);
        ++kept;
    }
    // With nothing kept the store is clean, so no empty file is written until a value changes.
    // lastGood_ stays empty in either case, as no valid file stands behind these pairs.
    dirty_ = kept > 0;
    if (kept > 0) {
        engine::Log::Error("Salvaged " + std::to_string(kept) + " of " + std::to_string(salvage.declared) +
                           " keys of the damaged save " + path + "; the others start with their defaults");
    } else {
        engine::Log::Error("Nothing of the damaged save " + path + " could be kept: starting with an empty store");
    }
}

// Replaces the store with decoded pairs in file order. Put marks the store dirty, so dirty_ is
// cleared only after the loop. bytes must be the encoded form the pairs came from, because Save
// later writes lastGood_ out as the previous good save.
void LocalDataManager::Adopt(const SerializableData& data, std::string bytes) {
    entries_.clear();
    index_.clear();
    for (std::size_t i = 0; i < data.Keys.size(); ++i) Put(data.Keys[i], data.Values[i]);
    dirty_ = false;
    lastGood_ = std::move(bytes);
}

// Caches the save, previous and checksum paths and works them out again only when the persistent
// data path changes. If there is no data folder the path members keep their old contents, so
// callers must test folder_ before using them, as Save does.
void LocalDataManager::RefreshPaths() {
    const std::string& persistent = engine::Application::PersistentDataPath();
    if (!pathsFor_.empty() && persistent == pathsFor_) return;
    pathsFor_ = persistent;
    folder_ = Pellawin::MyUtils::DataFolder();
    if (folder_.empty()) return;
    savePath_ = SaveFilePath();
    saveSumPath_ = engine::FileChecksum::SidecarOf(savePath_);
    previousPath_ = PreviousFilePath();
    previousSumPath_ = engine::FileChecksum::SidecarOf(previousPath_);
}

namespace {

// Low byte first, whatever the machine's byte order: 5 becomes 05 00 00 00 and -1 becomes FF FF FF
// FF.
void AppendInt32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(bits >> shift)));
}

void AppendRecord(std::string& out, engine::NrbfRecordType type) { out.push_back(static_cast<char>(type)); }

// A length of 300 is 0x12C: the low seven bits with the high bit set give AC, the rest gives 02.
// Lengths up to 127 take one byte.
void AppendLengthPrefixed(std::string& out, std::string_view text) {
    // The length in 7-bit groups, low group first, high bit = more to come.
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<char>(static_cast<std::uint8_t>(length | 0x80)));
        length >>= 7;
    }
    out.push_back(static_cast<char>(static_cast<std::uint8_t>(length)));
    out.append(text);
}

}  // namespace

// Encodes entries_ into out, replacing its contents but keeping its memory for the next save.
// FromBytes must be able to read the result, so ids, counts and record order have to agree with
// each other and with Shape.
void LocalDataManager::WriteStream(std::string& out) {
    // The record of SerializableData, laid out as the general writer lays it out: header, library, the class
    // with its two string-array members, the two arrays (ids 3 and 4), each string once (later equal strings
    // refer back to the first), the end.
    using engine::NrbfRecordType;
    // 256 covers the fixed records. The 16 per pair covers two record bytes, two 4-byte ids and up
    // to six length bytes. A low estimate only costs a reallocation, as the string still grows on
    // demand.
    std::size_t estimate = 256;
    for (const auto& [key, value] : entries_) estimate += key.size() + value.size() + 16;
    // Room to grow: a key found or a coin more must not make the next save allocate.
    if (out.capacity() < estimate) out.reserve(estimate + estimate / 4 + 4096);
    out.clear();
    // A power of two, at least four times the number of pairs. 100 pairs lead from 64 over 128 and
    // 256 to 512 slots for at most 200 strings, so the table is at most half full and each search
    // meets a free slot.
    std::size_t slots = 64;
    while (slots < entries_.size() * 4) slots *= 2;
    if (written_.size() != slots) written_.assign(slots, {std::string_view(), 0});
    // Id 0 marks a free slot. The views left from the last save may point to strings that have
    // changed since, and clearing the ids ensures they are not compared.
    for (auto& slot : written_) slot.second = 0;

    // Ids 1 to 4 belong to the root, the library and the two arrays. Three different keys take 5,
    // 6 and 7; the values "1", "0", "1" then become 8, 9 and a reference to 8.
    std::int32_t nextId = 5;
    const auto writeString = [&](std::string_view text) {
        // The mask picks a slot and works only because slots is a power of two. On a collision the
        // search moves to the next slot and wraps at the end.
        std::size_t at = std::hash<std::string_view>{}(text) & (slots - 1);
        while (written_[at].second != 0) {
            if (written_[at].first == text) {
                AppendRecord(out, NrbfRecordType::MemberReference);
                AppendInt32(out, written_[at].second);
                return;
            }
            at = (at + 1) & (slots - 1);
        }
        // The view is stored without copying the text, so entries_ must not change during this
        // method.
        written_[at] = {text, nextId};
        AppendRecord(out, NrbfRecordType::BinaryObjectString);
        AppendInt32(out, nextId++);
        AppendLengthPrefixed(out, text);
    };

    AppendRecord(out, NrbfRecordType::SerializedStreamHeader);
    AppendInt32(out, 1);   // root
    AppendInt32(out, -1);  // no remoting headers
    AppendInt32(out, 1);
    AppendInt32(out, 0);
    AppendRecord(out, NrbfRecordType::BinaryLibrary);
    // The library's id, repeated after the member types to say where the class comes from.
    AppendInt32(out, 2);
    AppendLengthPrefixed(out, CodeLibraryName);
    AppendRecord(out, NrbfRecordType::ClassWithMembersAndTypes);
    AppendInt32(out, 1);
    AppendLengthPrefixed(out, SerializableData::ClassName);
    // The member count; the names, then the types, follow in this same order.
    AppendInt32(out, 2);
    AppendLengthPrefixed(out, "Keys");
    AppendLengthPrefixed(out, "Values");
    out.push_back(static_cast<char>(engine::NrbfBinaryType::StringArray));
    out.push_back(static_cast<char>(engine::NrbfBinaryType::StringArray));
    AppendInt32(out, 2);
    // The two members are written as references to arrays 3 and 4, which follow after the class
    // record.
    for (const std::int32_t id : {3, 4}) {
        AppendRecord(out, NrbfRecordType::MemberReference);
        AppendInt32(out, id);
    }
    for (const std::int32_t id : {3, 4}) {
        AppendRecord(out, NrbfRecordType::ArraySingleString);
        AppendInt32(out, id);
        AppendInt32(out, static_cast<std::int32_t>(entries_.size()));
        // Both passes walk entries_ in the same order, so key i and value i line up. The string
        // table is shared, so a value equal to an earlier key or value becomes a reference.
        for (const auto& [key, value] : entries_) writeString(id == 3 ? key : value);
    }
    AppendRecord(out, NrbfRecordType::MessageEnd);
}

// Writes the whole store and tells whether the new save is in place. The order is: encode, keep
// the last good bytes as the previous save, write the checksum, write the save. A failure on the
// way leaves dirty_ as it was, so a later flush can retry, and lastGood_ keeps describing the old
// save.
bool LocalDataManager::Save() {
    RefreshPaths();
    if (folder_.empty()) return false;
    if (!blockedReason_.empty()) {
        engine::Log::Error("Save file not written: " + blockedReason_);
        lastSaveError_ = blockedReason_;
        return false;
    }
    std::error_code ec;
    // A failure to create the folder is not checked here; the writes below then fail and report
    // it.
    if (::access(folder_.c_str(), F_OK) != 0) std::filesystem::create_directories(folder_, ec);
    WriteStream(bytes_);
    const std::string& bytes = bytes_;
    std::string error;
    // The file on disk becomes the previous good save. A save file deleted under the store (the progress
    // wipe) leaves no previous one: an old profile must not come back from there.
    if (!lastGood_.empty() && std::filesystem::is_regular_file(savePath_, ec)) {
        // Saving the same bytes again keeps the real previous generation.
        if (lastGood_ != previousBytes_ && lastGood_ != bytes) {
            // Cleared before the write, so that a failed attempt is repeated by the next Save.
            // Example: after A and then B were saved, previous is A. Saving B again leaves A
            // there; saving C makes B the previous one.
            previousBytes_.clear();
            // All or nothing: a save that cannot keep its previous copy (a full disk) is not written either.
            if (!engine::AtomicFile::Write(previousPath_, lastGood_, error) ||
                !engine::FileChecksum::Write(previousPath_, lastGood_, error)) {
                engine::Log::Error("Save file not written: " + error);
                lastSaveError_ = error;
                return false;
            }
            // The extra quarter and 4096 bytes let the copy below reuse this buffer while the save
            // grows slowly.
            if (previousBytes_.capacity() < lastGood_.size())
                previousBytes_.reserve(lastGood_.size() + lastGood_.size() / 4 + 4096);
            previousBytes_ = lastGood_;
        }
    } else {
        // Reached when no good save is known, as for a new or salvaged store, or when the save
        // file is gone.
        std::filesystem::remove(previousPath_, ec);
        std::filesystem::remove(previousSumPath_, ec);
        previousBytes_.clear();
    }
    // The checksum first: a stop between the two writes leaves the old save under a new checksum, which the
    // next start takes for damage and answers with the previous good save, the same bytes.
    if (!engine::FileChecksum::Write(savePath_, bytes, error)) {
        engine::Log::Error("Save file not written: " + error);
        lastSaveError_ = error;
        return false;
    }
    if (!engine::AtomicFile::Write(savePath_, bytes, error)) {
        engine::Log::Error("Save file not written: " + error);
        lastSaveError_ = error;
        // The old save stays; its checksum must say so again.
        if (!lastGood_.empty()) {
            std::string sumError;
            if (!engine::FileChecksum::Write(savePath_, lastGood_, sumError)) {
                // A missing checksum is accepted on reading, while a wrong one would make the next
                // start treat the intact old save as damaged.
                std::filesystem::remove(saveSumPath_, ec);
            }
        }
        return false;
    }
    // The written bytes become the last good save; the old buffer is written over by the next save.
    lastGood_.swap(bytes_);
    // Cleared only once both checksum and save are written.
    dirty_ = false;
    lastSaveError_.clear();
    return true;
}

// Empties the memory only. The file keeps its contents until the next Save or flush, which the
// dirty flag brings about.
void LocalDataManager::MyClearData() {
    entries_.clear();
    index_.clear();
    dirty_ = true;
}

// ---- store ----------------------------------------------------------------------

const std::string* LocalDataManager::Find(std::string_view key) const {
    // The pointer leads into entries_ and holds only until that value is replaced, the store is
    // cleared or a new key makes the vector grow.
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

// An existing key keeps its position, so the order in the file stays stable; a new one goes to the
// end. index_ stores positions, which holds because pairs are only appended or cleared together.
// Removing a single pair would require the later positions to be corrected.
void LocalDataManager::Put(std::string_view key, std::string value) {
    if (const auto it = index_.find(key); it != index_.end()) {
        entries_[it->second].second = std::move(value);
    } else {
        index_.emplace(std::string(key), entries_.size());
        entries_.emplace_back(std::string(key), std::move(value));
    }
    dirty_ = true;
}

// The value is in memory even when the result is false; false means only that the file was not
// written. With dontSave the answer is true without touching the disk.
bool LocalDataManager::Store(std::string_view key, std::string value, bool dontSave) {
    Put(key, std::move(value));
    return dontSave || Save();
}

std::optional<std::string> LocalDataManager::GetStringFromData(std::string_view key,
                                                               std::optional<std::string> defaultValue) const {
    if (const std::string* text = Find(key)) return *text;
    return defaultValue;
}

bool LocalDataManager::SaveStringToData(std::string_view key, std::string value) {
    return Store(key, std::move(value), false);
}

// Text that does not parse gives the same default as a missing key, and the stored text is left
// alone. The float, bool and date getters work the same way.
int LocalDataManager::GetIntFromData(std::string_view key, int defaultValue) const {
    const std::string* text = Find(key);
    return text ? ParseInt(*text).value_or(defaultValue) : defaultValue;
}

bool LocalDataManager::SaveIntToData(std::string_view key, int value, bool dontSave) {
    return Store(key, std::to_string(value), dontSave);
}

float LocalDataManager::GetFloatFromData(std::string_view key, float defaultValue) const {
    const std::string* text = Find(key);
    return text ? ParseFloat(*text).value_or(defaultValue) : defaultValue;
}

bool LocalDataManager::SaveFloatToData(std::string_view key, float value, bool dontSave) {
    return Store(key, FloatToString(value), dontSave);
}

bool LocalDataManager::GetBoolFromData(std::string_view key, bool defaultValue) const {
    const std::string* text = Find(key);
    return text ? ParseBool(*text).value_or(defaultValue) : defaultValue;
}

bool LocalDataManager::SaveBoolToData(std::string_view key, bool value, bool dontSave) {
    // Spelled with a capital; ParseBool ignores case when reading it back.
    return Store(key, value ? "True" : "False", dontSave);
}

LocalDataManager::DateTime LocalDataManager::GetDateTimeFromData(std::string_view key, DateTime defaultValue) const {
    const std::string* text = Find(key);
    return text ? ParseDateTime(*text).value_or(defaultValue) : defaultValue;
}

// Unlike the other savers this one changes memory only; the value reaches the file with the next
// Save or flush.
void LocalDataManager::SaveDateTimeToData(std::string_view key, DateTime value) { Put(key, DateTimeToString(value)); }

// Falls back to the default when the key is missing or any part of the text is invalid, and to an
// empty array when no default is given. A valid stored array is returned at its own length.
template <class T>
std::vector<T> LocalDataManager::GetArrayFromData(std::string_view key,
                                                  const std::optional<std::vector<T>>& defaultArray) const {
    if (const std::string* text = Find(key)) {
        if (auto array = ArrayFromString<T>(*text)) return std::move(*array);
    }
    return defaultArray.value_or(std::vector<T>{});
}

template <class T>
bool LocalDataManager::SaveArrayToData(std::string_view key, const std::vector<T>& value, bool dontSave) {
    return Store(key, ArrayToString(value), dontSave);
}

// Three numbers 1, 0 and 3 become {"array":[1,0,3]}, the form ArrayFromString expects.
template <class T>
std::string LocalDataManager::ArrayToString(const std::vector<T>& array) {
    std::string json = "{\"array\":[";
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (i > 0) json.push_back(',');
        if constexpr (std::is_same_v<T, bool>) {
            json += array[i] ? "true" : "false";
        } else {
            json += std::to_string(array[i]);
        }
    }
    json += "]}";
    return json;
}

// Accepts an array completely or not at all: one element of the wrong type or outside T's range
// rejects everything, so indexes cannot shift. For int, a fraction such as 1.0 is refused too.
// Parsing runs without exceptions and reports bad text as a discarded document.
template <class T>
std::optional<std::vector<T>> LocalDataManager::ArrayFromString(std::string_view json) {
    const auto doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto it = doc.find("array");
    if (it == doc.end() || !it->is_array()) return std::nullopt;
    std::vector<T> array;
    array.reserve(it->size());
    for (const auto& element : *it) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!element.is_boolean()) return std::nullopt;
            array.push_back(element.template get<bool>());
        } else {
            // Unsigned is tested first because the library also counts unsigned numbers as
            // integers, and a very large one would not fit std::int64_t. Negative numbers arrive
            // in the second branch.
            if (element.is_number_unsigned()) {
                const auto v = element.template get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
                array.push_back(static_cast<T>(v));
            } else if (element.is_number_integer()) {
                const auto v = element.template get<std::int64_t>();
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
                array.push_back(static_cast<T>(v));
            } else {
                return std::nullopt;
            }
        }
    }
    return array;
}

// The templates are defined in this source file, so other sources can link only the types listed
// here. Another element type needs its own lines.
template std::vector<int> LocalDataManager::GetArrayFromData<int>(std::string_view,
                                                                  const std::optional<std::vector<int>>&) const;
template std::vector<bool> LocalDataManager::GetArrayFromData<bool>(std::string_view,
                                                                    const std::optional<std::vector<bool>>&) const;
template bool LocalDataManager::SaveArrayToData<int>(std::string_view, const std::vector<int>&, bool);
template bool LocalDataManager::SaveArrayToData<bool>(std::string_view, const std::vector<bool>&, bool);
template std::string LocalDataManager::ArrayToString<int>(const std::vector<int>&);
template std::string LocalDataManager::ArrayToString<bool>(const std::vector<bool>&);
template std::optional<std::vector<int>> LocalDataManager::ArrayFromString<int>(std::string_view);
template std::optional<std::vector<bool>> LocalDataManager::ArrayFromString<bool>(std::string_view);

// ---- encodings ----------------------------------------------------------------

std::string LocalDataManager::FloatToString(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Catches minus zero too, which is stored without its sign.
    if (value == 0.0f) return "0";
    // Seven significant digits, correctly rounded, then laid out as the general format does.
    char buffer[32];
    // One digit before the point and six after it make seven: 1.5 reaches the layout step as
    // "1.500000e+00". The longest such text, sign and exponent included, fits easily into 32
    // characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    return GeneralNumberFormat::Layout(text, 7);
}

// Reads a whole number written in plain, exponent or word form, or nothing when characters are
// left over or the value is out of range. std::from_chars also accepts the words NaN and Infinity,
// so what FloatToString writes for them can be read back.
std::optional<float> LocalDataManager::ParseFloat(std::string_view text) {
    std::string s(Trim(text));
    // A lone comma is a decimal comma (a device in another number format wrote it); with a point they group thousands.
    const auto commas = std::count(s.begin(), s.end(), ',');
    if (commas == 1 && s.find('.') == std::string::npos) {
        // "1,5" becomes "1.5".
        std::replace(s.begin(), s.end(), ',', '.');
    } else if (commas > 0) {
        // "1,234.5" becomes "1234.5" and "1,234,567" becomes "1234567".
        std::erase(s, ',');
    }
    std::string_view v = s;
    // std::from_chars takes no leading plus; "+-2" keeps it and is refused.
    if (v.size() > 1 && v.front() == '+' && v[1] != '-') v.remove_prefix(1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
    return value;
}

std::optional<int> LocalDataManager::ParseInt(std::string_view text) { return ParseInteger<int>(text); }

// Accepts only the two words, in any case and with white space around them. Anything else, "1" and
// "0" included, gives nothing, and the getter answers its default.
std::optional<bool> LocalDataManager::ParseBool(std::string_view text) {
    text = Trim(text);
    const auto equals = [text](std::string_view word) {
        return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    if (equals("true")) return true;
    if (equals("false")) return false;
    return std::nullopt;
}

std::string LocalDataManager::DateTimeToString(DateTime value) {
    // Moves the origin from 1970 to year 1: one day after the epoch is written as
    // 621356832000000000.
    return std::to_string(value.time_since_epoch().count() + kUnixEpochTicks);
}

std::optional<LocalDataManager::DateTime> LocalDataManager::ParseDateTime(std::string_view text) {
    const auto ticks = ParseInteger<std::int64_t>(text);
    // The bounds also keep the subtraction below from overflowing. Times before 1970 are allowed
    // and become negative offsets.
    if (!ticks || *ticks < 0 || *ticks > kMaxTicks) return std::nullopt;
    return DateTime(Ticks(*ticks - kUnixEpochTicks));
}

// The clock delivers milliseconds, so the finer tick digits carry no extra precision.
LocalDataManager::DateTime LocalDataManager::Now() {
    return std::chrono::time_point_cast<Ticks>(Common::MyTimeUtils::FromMs(Common::MyTimeUtils::Now()));
}

// ---- typed properties -------------------------------------------------------------

std::optional<std::string> LocalDataManager::SnapshotJson() const { return GetStringFromData(SNAPSHOT_KEY()); }
void LocalDataManager::SetSnapshotJson(std::string json) { SaveStringToData(SNAPSHOT_KEY(), std::move(json)); }

// Enlarges the stored snapshot's buffer to a quarter more than its length plus 8192, and returns
// that size; a text of 100000 bytes asks for 133192. The answer is 0 while no snapshot is stored.
// Contents do not change, so the store is not marked dirty.
std::size_t LocalDataManager::ReserveSnapshotRoom() {
    const auto it = index_.find(SNAPSHOT_KEY());
    if (it == index_.end()) return 0;
    std::string& text = entries_[it->second].second;
    const std::size_t room = text.size() * 5 / 4 + 8192;
    if (text.capacity() < room) text.reserve(room);
    return room;
}

// Exchanges buffers with the caller where a snapshot exists, so no text is copied: json then holds
// the previous snapshot and its memory, ready to be overwritten. For the first snapshot the text
// is copied and json stays as it was. The caller must not expect the new text in json afterwards.
bool LocalDataManager::SetSnapshotJsonReusing(std::string& json) {
    if (const auto it = index_.find(SNAPSHOT_KEY()); it != index_.end()) {
        entries_[it->second].second.swap(json);
        dirty_ = true;
    } else {
        Put(SNAPSHOT_KEY(), json);
    }
    return Save();
}

// The device identifier stands in until an id is stored. It is not written to the store, so it is
// asked for again on each call.
std::string LocalDataManager::PlayfabCustomID() const {
    if (const std::string* id = Find(kPlayfabCustomID)) return *id;
    return engine::DeviceIdentity::UniqueIdentifier();
}
void LocalDataManager::SetPlayfabCustomID(std::string id) { SaveStringToData(kPlayfabCustomID, std::move(id)); }

// The dereference is valid because a default is always passed, so the optional has a value.
std::string LocalDataManager::PlayerName() const {
    return *GetStringFromData(kPlayerName, std::string(kDefaultPlayerName));
}
// Avoids the copy PlayerName makes. The view is for immediate use: setting the name, clearing the
// store or adding a key can leave it pointing at freed text.
std::string_view LocalDataManager::PlayerNameView() const {
    const std::string* name = Find(kPlayerName);
    return name ? std::string_view(*name) : std::string_view(kDefaultPlayerName);
}
void LocalDataManager::SetPlayerName(std::string name) { SaveStringToData(kPlayerName, std::move(name)); }

// The stored number is handed out without a range check, so callers that turn it into a Car have
// to consider that.
int LocalDataManager::CurrentCar() const { return GetIntFromData(kCurrentCar, static_cast<int>(Car::Charger)); }
void LocalDataManager::SetCurrentCar(int car) { SaveIntToData(kCurrentCar, car); }

int LocalDataManager::EndlessFurthestDistanceEver() const { return GetIntFromData(kEndlessFurthestDistanceEver, 0); }
// This and the other Endless setters pass true for dontSave: the value changes in memory and marks
// the store dirty, but no file is written. It reaches the disk with the next Save or with the
// flush on pause, quit or destroy.
void LocalDataManager::SetEndlessFurthestDistanceEver(int value) {
    SaveIntToData(kEndlessFurthestDistanceEver, value, true);
}
int LocalDataManager::EndlessDistancedrivenAllTime() const { return GetIntFromData(kEndlessDistancedrivenAllTime, 0); }
void LocalDataManager::SetEndlessDistancedrivenAllTime(int value) {
    SaveIntToData(kEndlessDistancedrivenAllTime, value, true);
}
int LocalDataManager::EndlessHighestAmountOfWholeChallengeSetsCompleted() const {
    return GetIntFromData(kEndlessHighestAmountOfWholeChallengeSetsCompleted, 0);
}
void LocalDataManager::SetEndlessHighestAmountOfWholeChallengeSetsCompleted(int value) {
    SaveIntToData(kEndlessHighestAmountOfWholeChallengeSetsCompleted, value, true);
}
int LocalDataManager::EndlessHighestAmountOfChallengePartsCompleted() const {
    return GetIntFromData(kEndlessHighestAmountOfChallengePartsCompleted, 0);
}
void LocalDataManager::SetEndlessHighestAmountOfChallengePartsCompleted(int value) {
    SaveIntToData(kEndlessHighestAmountOfChallengePartsCompleted, value, true);
}
float LocalDataManager::EndlessPointsBestPointMultiplerEver() const {
    // The multiplier starts at 1, the neutral factor, where the counters start at 0.
    return GetFloatFromData(kEndlessPointsBestPointMultiplerEver, 1.0f);
}
void LocalDataManager::SetEndlessPointsBestPointMultiplerEver(float value) {
    SaveFloatToData(kEndlessPointsBestPointMultiplerEver, value, true);
}
int LocalDataManager::EndlessFlipsAlltime() const { return GetIntFromData(kEndlessFlipsAlltime, 0); }
void LocalDataManager::SetEndlessFlipsAlltime(int value) { SaveIntToData(kEndlessFlipsAlltime, value, true); }
int LocalDataManager::EndlessFrontFlipsAlltime() const { return GetIntFromData(kEndlessFrontFlipsAlltime, 0); }
void LocalDataManager::SetEndlessFrontFlipsAlltime(int value) { SaveIntToData(kEndlessFrontFlipsAlltime, value, true); }
int LocalDataManager::EndlessBackFlipsAlltime() const { return GetIntFromData(kEndlessBackFlipsAlltime, 0); }
void LocalDataManager::SetEndlessBackFlipsAlltime(int value) { SaveIntToData(kEndlessBackFlipsAlltime, value, true); }
int LocalDataManager::EndlessDoubleFlipsAlltime() const { return GetIntFromData(kEndlessDoubleFlipsAlltime, 0); }
void LocalDataManager::SetEndlessDoubleFlipsAlltime(int value) {
    SaveIntToData(kEndlessDoubleFlipsAlltime, value, true);
}
int LocalDataManager::EndlessTripleFlipsAlltime() const { return GetIntFromData(kEndlessTripleFlipsAlltime, 0); }
void LocalDataManager::SetEndlessTripleFlipsAlltime(int value) {
    SaveIntToData(kEndlessTripleFlipsAlltime, value, true);
}
int LocalDataManager::EndlessChallengesCompletedAlltime() const {
    return GetIntFromData(kEndlessChallengesCompletedAlltime, 0);
}
void LocalDataManager::SetEndlessChallengesCompletedAlltime(int value) {
    SaveIntToData(kEndlessChallengesCompletedAlltime, value, true);
}
int LocalDataManager::EndlessChallengesFailedAlltime() const {
    return GetIntFromData(kEndlessChallengesFailedAlltime, 0);
}
void LocalDataManager::SetEndlessChallengesFailedAlltime(int value) {
    SaveIntToData(kEndlessChallengesFailedAlltime, value, true);
}
int LocalDataManager::EndlessFlameWheelsInSingleRun() const {
    return GetIntFromData(kEndlessFlameWheelsInSingleRun, 0);
}
void LocalDataManager::SetEndlessFlameWheelsInSingleRun(int value) {
    SaveIntToData(kEndlessFlameWheelsInSingleRun, value, true);
}
int LocalDataManager::EndlessFlameWheelsAlltime() const { return GetIntFromData(kEndlessFlameWheelsAlltime, 0); }
void LocalDataManager::SetEndlessFlameWheelsAlltime(int value) {
    SaveIntToData(kEndlessFlameWheelsAlltime, value, true);
}
int LocalDataManager::EndlessBestPlacementInDailyLeaderboard() const {
    return GetIntFromData(kEndlessBestPlacementInDailyLeaderboard, 0);
}
void LocalDataManager::SetEndlessBestPlacementInDailyLeaderboard(int value) {
    SaveIntToData(kEndlessBestPlacementInDailyLeaderboard, value, true);
}

std::optional<std::string> LocalDataManager::DailyTaskProgress() const { return GetStringFromData(kDailyTaskProgress); }
void LocalDataManager::SetDailyTaskProgress(std::string json) { SaveStringToData(kDailyTaskProgress, std::move(json)); }
bool LocalDataManager::ChangeNameAskedEndless() const { return GetBoolFromData(kChangeNameAskedEndless, false); }
void LocalDataManager::SetChangeNameAskedEndless(bool value) { SaveBoolToData(kChangeNameAskedEndless, value); }
int LocalDataManager::ShortTermGoalLevelLastShown() const { return GetIntFromData(kShortTermGoalLevelLastShown, 0); }
void LocalDataManager::SetShortTermGoalLevelLastShown(int value) { SaveIntToData(kShortTermGoalLevelLastShown, value); }
// True until a value is stored, so an empty store counts as a first start.
bool LocalDataManager::IsFirstStart() const { return GetBoolFromData(kIsFirstStart, true); }
void LocalDataManager::SetIsFirstStart(bool value) { SaveBoolToData(kIsFirstStart, value); }

// Gives at least one entry per car, indexed by the Car value. A missing or invalid array reads as
// zeros, and a stored array longer than the car list keeps its extra entries.
std::vector<int> LocalDataManager::PerCarArray(std::string_view key) const {
    std::vector<int> array = GetArrayFromData<int>(key, std::vector<int>(NumberOfCars, 0));
    // Cars added after the array was saved read as 0; the stored text stays as it is.
    if (array.size() < static_cast<std::size_t>(NumberOfCars)) array.resize(NumberOfCars, 0);
    return array;
}

std::vector<int> LocalDataManager::CurrentEngine() const { return PerCarArray(kCurrentEngine); }
// The per-car setters replace the whole array. To change one car, read the array, change its entry
// and pass it back.
void LocalDataManager::SetCurrentEngine(const std::vector<int>& value) { SaveArrayToData(kCurrentEngine, value); }
std::vector<int> LocalDataManager::CurrentPaintjob() const { return PerCarArray(kCurrentPaintjob); }
void LocalDataManager::SetCurrentPaintjob(const std::vector<int>& value) { SaveArrayToData(kCurrentPaintjob, value); }
std::vector<int> LocalDataManager::CurrentSpoiler() const { return PerCarArray(kCurrentSpoiler); }
void LocalDataManager::SetCurrentSpoiler(const std::vector<int>& value) { SaveArrayToData(kCurrentSpoiler, value); }
std::vector<int> LocalDataManager::CurrentExhaust() const { return PerCarArray(kCurrentExhaust); }
void LocalDataManager::SetCurrentExhaust(const std::vector<int>& value) { SaveArrayToData(kCurrentExhaust, value); }
std::vector<int> LocalDataManager::CurrentTire() const { return PerCarArray(kCurrentTire); }
void LocalDataManager::SetCurrentTire(const std::vector<int>& value) { SaveArrayToData(kCurrentTire, value); }
std::vector<int> LocalDataManager::CurrentHoodOrnaments() const { return PerCarArray(kCurrentHoodOrnaments); }
void LocalDataManager::SetCurrentHoodOrnaments(const std::vector<int>& value) {
    SaveArrayToData(kCurrentHoodOrnaments, value);
}
std::vector<int> LocalDataManager::CurrentFrontBumpers() const { return PerCarArray(kCurrentFrontBumpers); }
void LocalDataManager::SetCurrentFrontBumpers(const std::vector<int>& value) {
    SaveArrayToData(kCurrentFrontBumpers, value);
}
std::vector<int> LocalDataManager::CurrentAccessories() const { return PerCarArray(kCurrentAccessories); }
void LocalDataManager::SetCurrentAccessories(const std::vector<int>& value) {
    SaveArrayToData(kCurrentAccessories, value);
}
std::vector<int> LocalDataManager::PartialUpgradeProgressPerCar() const {
    return PerCarArray(kPartialUpgradeProgressPerCar);
}
void LocalDataManager::SetPartialUpgradeProgressPerCar(const std::vector<int>& value) {
    SaveArrayToData(kPartialUpgradeProgressPerCar, value);
}

// A car outside the array answers 0, the same as one without progress.
int LocalDataManager::GetPartialUpgradeProgressPerCar(Car car) const {
    const auto array = PartialUpgradeProgressPerCar();
    const int index = static_cast<int>(car);
    return index >= 0 && index < static_cast<int>(array.size()) ? array[static_cast<std::size_t>(index)] : 0;
}

// Reads, changes and stores the whole array, so the other cars keep their values. An array saved
// with fewer cars is stored at full length from then on. A car outside the array is logged and
// nothing is changed.
void LocalDataManager::SetPartialUpgradeProgressPerCar(Car car, int value) {
    auto array = PartialUpgradeProgressPerCar();
    const int index = static_cast<int>(car);
    if (index < 0 || index >= static_cast<int>(array.size())) {
        engine::Log::Error("SetPartialUpgradeProgressPerCar: no entry for car " + std::to_string(index));
        return;
    }
    array[static_cast<std::size_t>(index)] = value;
    SetPartialUpgradeProgressPerCar(array);
}

// Gives the number a counter should start from, and may change the store although it reads. Stored
// 500 with xp 300 is lowered to 300, so the start is not above the balance; stored 120 with xp 300
// gives 120. With 0 stored, the answer is 0 for a balance up to the limit and the balance itself
// above it.
float LocalDataManager::PreviousShownExperience(int xp) {
    const float stored = GetFloatFromData(kPreviousShownExperience, 0.0f);
    const auto experience = static_cast<float>(xp);
    if (stored > experience) {
        SetPreviousShownExperience(experience);
        return experience;
    }
    // A stored 0 cannot be told from a missing value, so both go on to the check for a fresh
    // counter.
    if (stored != 0.0f) return stored;
    // A fresh counter must not count a large old balance up from zero.
    if (xp > ExperienceLimitPerCurrencyTransaction) {
        SetPreviousShownExperience(experience);
        return experience;
    }
    return 0.0f;
}

void LocalDataManager::SetPreviousShownExperience(float value) {
    SaveFloatToData(kPreviousShownExperience, value < 0.0f ? 0.0f : value);
}
int LocalDataManager::PreviouslyShownGems() const { return GetIntFromData(kPreviouslyShownGems, 0); }
// Negative amounts are stored as 0, here and for the coins.
void LocalDataManager::SetPreviouslyShownGems(int value) { SaveIntToData(kPreviouslyShownGems, std::max(value, 0)); }
int LocalDataManager::PreviouslyShownCoins() const { return GetIntFromData(kPreviouslyShownCoins, 0); }
void LocalDataManager::SetPreviouslyShownCoins(int value) { SaveIntToData(kPreviouslyShownCoins, std::max(value, 0)); }

bool LocalDataManager::DailyTaskRewardClaimed() const { return GetBoolFromData(kDailyTaskRewardClaimed, false); }
void LocalDataManager::SetDailyTaskRewardClaimed(bool value) { SaveBoolToData(kDailyTaskRewardClaimed, value); }
bool LocalDataManager::RateMeDone() const { return GetBoolFromData(kRateMeDone, false); }
void LocalDataManager::SetRateMeDone(bool value) { SaveBoolToData(kRateMeDone, value); }
// 6 applies until another level is stored.
int LocalDataManager::RateMeLevelToAskAgain() const { return GetIntFromData(kRateMeLevelToAskAgain, 6); }
void LocalDataManager::SetRateMeLevelToAskAgain(int value) { SaveIntToData(kRateMeLevelToAskAgain, value); }
int LocalDataManager::RateMeAskedOnAndroid() const { return GetIntFromData(kRateMeAskedOnAndroid, 0); }
void LocalDataManager::SetRateMeAskedOnAndroid(int value) { SaveIntToData(kRateMeAskedOnAndroid, value); }

// Until a time is stored the answer is the start of the current day: at 15:42 it is 00:00 of that
// date. This default is not stored, so it moves on with the calendar.
LocalDataManager::DateTime LocalDataManager::TaskRandomizationTime() const {
    const DateTime midnight = std::chrono::floor<std::chrono::days>(Now());
    return GetDateTimeFromData(kTaskRandomizationTime, midnight);
}
void LocalDataManager::SetTaskRandomizationTime(DateTime value) { SaveDateTimeToData(kTaskRandomizationTime, value); }

bool LocalDataManager::CupsMenuHasBeenChosenBefore() const {
    return GetBoolFromData(kCupsMenuHasBeenChosenBefore, false);
}
void LocalDataManager::SetCupsMenuHasBeenChosenBefore(bool value) {
    SaveBoolToData(kCupsMenuHasBeenChosenBefore, value);
}
bool LocalDataManager::EndlessMainMenuHasBeenChosenBefore() const {
    return GetBoolFromData(kEndlessMainMenuHasBeenChosenBefore, false);
}
void LocalDataManager::SetEndlessMainMenuHasBeenChosenBefore(bool value) {
    SaveBoolToData(kEndlessMainMenuHasBeenChosenBefore, value);
}
// Unlike the per-car arrays this one is not padded, so an index must be checked against its size.
std::vector<bool> LocalDataManager::LevelsChosenBefore() const { return GetArrayFromData<bool>(kLevelsChosenBefore); }
void LocalDataManager::SetLevelsChosenBefore(const std::vector<bool>& value) {
    SaveArrayToData(kLevelsChosenBefore, value);
}
int LocalDataManager::SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars() const {
    return GetIntFromData(kKeysCheckedForNewCars, 0);
}
void LocalDataManager::SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForNewCars(int value) {
    SaveIntToData(kKeysCheckedForNewCars, value);
}
int LocalDataManager::SecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar() const {
    // The default -1 keeps a check that has not happened yet apart from one that found 0 keys.
    return GetIntFromData(kKeysCheckedForUiProgressBar, -1);
}
void LocalDataManager::SetSecretCollectibleHiddenKeysAmountLastTimeWeCheckedForUiProgressBar(int value) {
    SaveIntToData(kKeysCheckedForUiProgressBar, value);
}
int LocalDataManager::SecretKeysAmountLastTimePlayerReachedMaximumKeyAmount() const {
    return GetIntFromData(kKeysAtLastMaximum, 0);
}
void LocalDataManager::SetSecretKeysAmountLastTimePlayerReachedMaximumKeyAmount(int value) {
    SaveIntToData(kKeysAtLastMaximum, value);
}

// Each car has its own entry under the prefix and its enum name, the form IsKnownKey recognises.
// Without an entry the result is empty, which differs from a stored empty text.
std::optional<std::string> LocalDataManager::PlayerSavedCarGet(Car car) const {
    return GetStringFromData(std::string(kPlayerSavedCarPrefix) + CarExtensionMethods::GetEnumName(car));
}
// Goes through SaveStringToData, so each call writes the whole save file, not just this car's
// entry.
void LocalDataManager::PlayerSavedCarSet(Car car, std::string value) {
    SaveStringToData(std::string(kPlayerSavedCarPrefix) + CarExtensionMethods::GetEnumName(car), std::move(value));
}
