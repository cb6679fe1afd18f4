/*
 * Builds the record an upload sends and applies the copy a login returns, keeping the local data
 * version in step with both. FillData must run before ToJson, which only writes out the members.
 * The game data itself is left to ServerGameData.
 */
#include "services/ServerData.h"

#include <climits>

#include "core/OptionsHelper.h"
#include "engine/io/PreferencesStore.h"
#include "services/DonotDestroy.h"
#include "services/MyPlatformExt.h"

namespace Common {

void ServerData::FillData(int pClearOrder) {
    const int current = OptionsHelper::DataVersion();
    // A stored 7 is sent and kept as 8; at INT_MAX the version stays put instead of overflowing.
    dataVersion = current < INT_MAX ? current + 1 : INT_MAX;
    OptionsHelper::SetDataVersion(dataVersion);
    // At once: a version sent must never be sent again after a crash.
    engine::PreferencesStore::Current().Save();
    clearOrder = pClearOrder;
    platformName = MyPlatformExt::GetName(DonotDestroy::CurPlatform);
    platformID = OptionsHelper::LoginUserId();
    gameData.FillServerGameData();
}

std::string ServerData::ToJson() const {
    nlohmann::ordered_json j;
    j["dataVersion"] = dataVersion;
    j["platformName"] = platformName;
    j["platformID"] = platformID;
    j["clearOrder"] = clearOrder;
    j["gameData"] = gameData.ToJson();
    return j.dump();
}

ServerGameData::Restore ServerData::RestoreData(const nlohmann::json& dbData, std::string& error) {
    const auto version = dbData.find("dataVersion");
    if (!dbData.is_object() || version == dbData.end() || !version->is_number_integer()) {
        error = "the copy has no data version";
        return ServerGameData::Restore::Rejected;
    }
    const auto game = dbData.find("gameData");
    const ServerGameData::Restore result =
        ServerGameData::RestoreData(game == dbData.end() ? nlohmann::json::object() : *game, error);
    // Set only after the restore has answered, so a rejected copy leaves the local version alone.
    if (result != ServerGameData::Restore::Rejected) OptionsHelper::SetDataVersion(version->get<int>());
    return result;
}

}  // namespace Common
