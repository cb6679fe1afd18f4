/*
 * Bundles a race result with the player's platform and login id, both read at construction, and
 * turns it into the JSON text that is uploaded.
 */
#include "services/EventUploadItem.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/OptionsHelper.h"
#include "services/DonotDestroy.h"
#include "services/MyPlatformExt.h"

namespace Common {

EventUploadItem::EventUploadItem(float pTime, bool pWin, std::string pMatchId)
    : time(pTime),
      win(pWin ? 1 : 0),
      matchId(std::move(pMatchId)),
      platformName(MyPlatformExt::GetName(DonotDestroy::CurPlatform)),
      platformID(OptionsHelper::LoginUserId()) {}

std::string EventUploadItem::ToJson() const {
    // Ordered, so the keys keep the sequence in which they are assigned below.
    nlohmann::ordered_json j;
    j["time"] = time;
    j["win"] = win;
    j["matchId"] = matchId;
    j["platformName"] = platformName;
    j["platformID"] = platformID;
    return j.dump(2);
}

}  // namespace Common
