/*
 * Builds the id that ties an event race to its event day and level. The one-argument form passes
 * the current time on to the other, which does the work.
 */
#include "core/EventData.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "core/MyTimeUtils.h"

std::string EventData::GetEventMatchId(int globalLevelNum) {
    return GetEventMatchId(globalLevelNum, Common::MyTimeUtils::Now());
}

std::string EventData::GetEventMatchId(int globalLevelNum, double nowMs) {
    using namespace std::chrono;
    // Event days turn at 07:00: a race at 06:59 still belongs to the day before.
    constexpr double kDayTurnMs = 7 * 3600 * 1000.0;
    // The time is already local, so no zone is applied. On 10 March 2024, 06:59 minus seven hours
    // is 23:59 on the 9th, which gives "20240309@12" for level 12.
    const auto day =
        floor<days>(sys_time<milliseconds>(milliseconds(static_cast<long long>(std::floor(nowMs - kDayTurnMs)))));
    const year_month_day date{day};
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return std::string(text) + "@" + std::to_string(globalLevelNum);
}
