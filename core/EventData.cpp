#include "core/EventData.h"

#include <ctime>

std::string EventData::GetEventMatchId(int globalLevelNum) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y%m%d", &local);
    return std::string(date) + "@" + std::to_string(globalLevelNum);
}
