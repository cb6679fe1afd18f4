/*
 * Moves the profile snapshot and the preferences between the local stores and the JSON of a cloud
 * copy. On the way out, FillServerGameData collects the values and ToJson writes them. On the way
 * in, RestoreData has Read check the whole copy into a separate object and writes to the stores
 * only after that, so a bad copy cannot leave a mixture of old and new values. The key names in
 * ToJson, Read and the class members have to match.
 */
#include "services/ServerGameData.h"

#include <climits>
#include <initializer_list>

#include "core/LocalDataManager.h"
#include "core/OptionsHelper.h"
#include "core/PlayfabDataManager.h"
#include "core/SnapShot.h"

namespace Common {

namespace {

using nlohmann::json;

// Reads one int member. A missing optional one gives 0 and succeeds, while one that is present
// with a wrong type or range fails even if optional: 3000000000 or "5" is refused, not converted.
// On failure error holds the reason; on success it is left as it was.
bool ReadInt(const json& object, const char* name, bool required, int& out, std::string& error) {
    const auto it = object.find(name);
    if (it == object.end()) {
        if (required) error = std::string("the copy lacks ") + name;
        out = 0;
        return !required;
    }
    if (!it->is_number_integer() || it->get<std::int64_t>() < INT_MIN || it->get<std::int64_t>() > INT_MAX) {
        error = std::string("the copy's ") + name + " is not an int";
        return false;
    }
    out = it->get<int>();
    return true;
}

// There is no optional form: a missing flag fails, and so does a number, so 0 or 1 is not taken
// for false or true.
bool ReadBool(const json& object, const char* name, bool& out, std::string& error) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_boolean()) {
        error = std::string("the copy's ") + name + (it == object.end() ? " is missing" : " is not a bool");
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

void ServerGameData::FillServerGameData() {
    // The live profile comes first; the snapshot in the local store is used only if there is no
    // profile or it yields none. With neither, snapShot stays empty.
    if (PlayfabDataManager* profile = PlayfabDataManager::Instance) {
        if (const auto snapshot = profile->MakeSnapshot()) snapShot = snapshot->ToJson(false);
    }
    if (snapShot.empty() && LocalDataManager::Instance)
        snapShot = LocalDataManager::Instance->SnapshotJson().value_or("");
    EventId = OptionsHelper::EventId();
    EventUserDataIndex0 = OptionsHelper::EventUserDataIndex0();
    EventUserDataIndex1 = OptionsHelper::EventUserDataIndex1();
    EventUserDataIndex2 = OptionsHelper::EventUserDataIndex2();
    HasUnlockCupTutorialShowed = OptionsHelper::HasUnlockCupTutorialShowed();
    HasUnlockEventTutorialShowed = OptionsHelper::HasUnlockEventTutorialShowed();
    HasUnlockEndlessTutorialShowed = OptionsHelper::HasUnlockEndlessTutorialShowed();
    HasUpgradeTutorialShowed = OptionsHelper::HasUpgradeTutorialShowed();
    HasReviveTutorialShowed = OptionsHelper::HasReviveTutorialShowed();
    LatestOpenedEventIndex = OptionsHelper::LatestOpenedEventIndex();
    CurrentGlobalOrderNumber = OptionsHelper::CurrentGlobalOrderNumber();
    ColumnsUnlocked = OptionsHelper::ColumnsUnlocked();
}

nlohmann::ordered_json ServerGameData::ToJson() const {
    nlohmann::ordered_json j;
    j["EventId"] = EventId;
    j["EventUserDataIndex0"] = EventUserDataIndex0;
    j["EventUserDataIndex1"] = EventUserDataIndex1;
    j["EventUserDataIndex2"] = EventUserDataIndex2;
    j["HasUnlockCupTutorialShowed"] = HasUnlockCupTutorialShowed;
    j["HasUnlockEventTutorialShowed"] = HasUnlockEventTutorialShowed;
    j["HasUnlockEndlessTutorialShowed"] = HasUnlockEndlessTutorialShowed;
    j["HasUpgradeTutorialShowed"] = HasUpgradeTutorialShowed;
    j["HasReviveTutorialShowed"] = HasReviveTutorialShowed;
    j["LatestOpenedEventIndex"] = LatestOpenedEventIndex;
    j["CurrentGlobalOrderNumber"] = CurrentGlobalOrderNumber;
    j["ColumnsUnlocked"] = ColumnsUnlocked;
    // The text is parsed so that the snapshot is nested as an object and not sent as a quoted
    // string. Empty or unreadable text becomes {}, which keeps the upload valid JSON, but Read
    // would refuse such a copy for lacking Coins.
    j["snapShot"] = nlohmann::ordered_json::parse(snapShot.empty() ? "{}" : snapShot, nullptr, false);
    if (j["snapShot"].is_discarded()) j["snapShot"] = nlohmann::ordered_json::object();
    return j;
}

bool ServerGameData::Read(const json& gameData, ServerGameData& out, std::string& error) {
    if (!gameData.is_object()) {
        error = "the copy is not an object";
        return false;
    }
    // The size is that of the compact form written again here, not of the text received, so white
    // space in the reply does not count. Exactly 1048576 bytes still pass.
    if (gameData.dump().size() > kMaxBytes) {
        error = "the copy is larger than 1 MiB";
        return false;
    }
    // Values are gathered in a local object and reach out only at the end, so a failed read leaves
    // the caller's object unchanged.
    ServerGameData d;
    // The chain stops at the first member that fails, so error names that one. A new preference
    // has to be added here, in ToJson, in FillServerGameData and in RestoreData; if it is
    // required, copies uploaded before it existed are rejected.
    const bool members =
        ReadInt(gameData, "EventId", true, d.EventId, error) &&
        ReadInt(gameData, "EventUserDataIndex0", true, d.EventUserDataIndex0, error) &&
        ReadInt(gameData, "EventUserDataIndex1", true, d.EventUserDataIndex1, error) &&
        ReadInt(gameData, "EventUserDataIndex2", true, d.EventUserDataIndex2, error) &&
        ReadBool(gameData, "HasUnlockCupTutorialShowed", d.HasUnlockCupTutorialShowed, error) &&
        ReadBool(gameData, "HasUnlockEventTutorialShowed", d.HasUnlockEventTutorialShowed, error) &&
        ReadBool(gameData, "HasUnlockEndlessTutorialShowed", d.HasUnlockEndlessTutorialShowed, error) &&
        ReadBool(gameData, "HasUpgradeTutorialShowed", d.HasUpgradeTutorialShowed, error) &&
        ReadBool(gameData, "HasReviveTutorialShowed", d.HasReviveTutorialShowed, error) &&
        ReadInt(gameData, "LatestOpenedEventIndex", false, d.LatestOpenedEventIndex, error) &&
        ReadInt(gameData, "CurrentGlobalOrderNumber", false, d.CurrentGlobalOrderNumber, error) &&
        ReadInt(gameData, "ColumnsUnlocked", false, d.ColumnsUnlocked, error);
    if (!members) return false;
    const json& snapshot = gameData["snapShot"];
    if (!snapshot.is_object()) {
        error = "the copy's snapShot is not an object";
        return false;
    }
    // The profile's reader lets missing members default; a copy must carry all of them.
    for (const char* name : {"Coins", "Gems", "TimeStamp", "PlayerData", "PlayerName"}) {
        if (!snapshot.contains(name)) {
            error = std::string("the copy's snapShot lacks ") + name;
            return false;
        }
    }
    d.snapShot = snapshot.dump();
    std::string why;
    // A trial load whose result is thrown away: it finds members that are present but unusable
    // while the local save is still untouched.
    if (!SnapShot::FromJson(d.snapShot, &why)) {
        error = "the copy's snapShot cannot be loaded: " + why;
        return false;
    }
    out = std::move(d);
    return true;
}

ServerGameData::Restore ServerGameData::RestoreData(const json& gameData, std::string& error) {
    // An object without snapShot is answered here as NoSnapshot, before its other members are
    // looked at, so Read is called from here only for copies that have the key. An empty object
    // therefore ends as NoSnapshot, and a null or an array as Rejected.
    if (!gameData.is_object() || !gameData.contains("snapShot")) {
        if (!gameData.is_object()) {
            error = "the copy is not an object";
            return Restore::Rejected;
        }
        return Restore::NoSnapshot;
    }
    ServerGameData d;
    if (!Read(gameData, d, error)) return Restore::Rejected;
    // Tested before the first write; otherwise the preferences could be replaced while the
    // snapshot had nowhere to go.
    if (!LocalDataManager::Instance) {
        error = "there is no save store to restore into";
        return Restore::Rejected;
    }
    // From here on nothing can reject the copy any more, so the snapshot and the preferences are
    // replaced together. Optional members that the copy lacked are written as 0 and do not keep
    // their local values.
    LocalDataManager::Instance->SetSnapshotJson(d.snapShot);
    OptionsHelper::SetEventId(d.EventId);
    OptionsHelper::SetEventUserDataIndex0(d.EventUserDataIndex0);
    OptionsHelper::SetEventUserDataIndex1(d.EventUserDataIndex1);
    OptionsHelper::SetEventUserDataIndex2(d.EventUserDataIndex2);
    OptionsHelper::SetHasUnlockCupTutorialShowed(d.HasUnlockCupTutorialShowed);
    OptionsHelper::SetHasUnlockEventTutorialShowed(d.HasUnlockEventTutorialShowed);
    OptionsHelper::SetHasUnlockEndlessTutorialShowed(d.HasUnlockEndlessTutorialShowed);
    OptionsHelper::SetHasUpgradeTutorialShowed(d.HasUpgradeTutorialShowed);
    OptionsHelper::SetHasReviveTutorialShowed(d.HasReviveTutorialShowed);
    OptionsHelper::SetCurrentGlobalOrderNumber(d.CurrentGlobalOrderNumber);
    OptionsHelper::SetColumnsUnlocked(d.ColumnsUnlocked);
    OptionsHelper::SetLatestOpenedEventIndex(d.LatestOpenedEventIndex);
    return Restore::Restored;
}

}  // namespace Common
