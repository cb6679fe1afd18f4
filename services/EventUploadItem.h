#pragma once

#include <string>

namespace Common {

/// The result of one event race as it is uploaded; members in wire order.
struct EventUploadItem {
    float time = 0;
    int win = 0;
    std::string matchId;
    std::string platformName;
    std::string platformID;

    /// Fills the platform name and the login id itself.
    EventUploadItem(float pTime, bool pWin, std::string pMatchId);
    /// Pretty-printed, as the upload sends it.
    std::string ToJson() const;
};

}  // namespace Common
