#pragma once

#include <optional>
#include <vector>

#include "core/Car.h"
#include "core/EventInfo.h"
#include "core/EventTimeLimitData.h"

/// The day's event information, held in memory only.
struct TitleData {
    /// Today's event; an empty record until the event manager builds the day's one.
    EventInfo Eventinfo;
    /// Never set in the local game.
    std::optional<::EventTimeLimitData> EventTimeLimitData;
    /// Never filled in the local game: the test drive makes its own choice.
    std::vector<Car> TestDriveCars;
};
