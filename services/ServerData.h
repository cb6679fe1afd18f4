#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "services/ServerGameData.h"

namespace Common {

/// The cloud-save upload record, members in wire order, and the restore of
/// the login's copy.
class ServerData {
public:
    int dataVersion = 0;
    std::string platformName = "huawei";
    std::string platformID;
    int clearOrder = 0;
    ServerGameData gameData;

    /// Raises and stores the local data version at once (a failed upload
    /// keeps it), takes the login id and fills the game data.
    void FillData(int pClearOrder);
    /// Compact, as the upload sends it.
    std::string ToJson() const;

    /// The copy of a login reply's dbData: applied only when whole; the
    /// local data version then takes the server's (also for a copy without
    /// a snapshot). A rejected copy changes nothing.
    static ServerGameData::Restore RestoreData(const nlohmann::json& dbData, std::string& error);
};

}  // namespace Common
