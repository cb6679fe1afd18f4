#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace Common {

/// The event leaderboard client. Only the match ids exist so far.
class EventRankManager : public engine::Behaviour {
public:
    static EventRankManager* Instance;

    /// Today's match id of the event race on a level: "yyyyMMdd@level", local date.
    static std::string GetEventMatchId(int globalLevelNum);

    std::string PlayingMatchId;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Common
