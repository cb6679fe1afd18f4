#pragma once

// The local clock of daily resets, set by tests as --clock sets it.
#include <chrono>
#include <optional>
#include <string>

#include "core/LocalDataManager.h"
#include "core/MyTimeUtils.h"

namespace test_support {

/// "YYYY-MM-DDTHH:MM:SS" as a local date and time.
inline LocalDataManager::DateTime LocalTime(const std::string& iso) {
    const std::optional<double> ms = Common::MyTimeUtils::ParseLocal(iso);
    return std::chrono::time_point_cast<LocalDataManager::Ticks>(Common::MyTimeUtils::FromMs(ms.value_or(0)));
}

/// Sets the game's local clock to `iso`; it runs on with the game time from there.
inline void SetLocalClock(const std::string& iso) {
    if (const std::optional<double> ms = Common::MyTimeUtils::ParseLocal(iso)) Common::MyTimeUtils::SetClock(*ms);
}

}  // namespace test_support
