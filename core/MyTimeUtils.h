#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace Common {

/// Epoch milliseconds on the device's local wall clock. Daily resets and event
/// days are local, so the values are local date-times read as if they were UTC:
/// no time-zone conversion ever happens on them.
class MyTimeUtils {
public:
    using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

    /// 1970-01-01 00:00:00.000, local.
    static constexpr LocalDateTime s_Begin{};

    /// Milliseconds from s_Begin to the current local date and time, fractions kept.
    static double Now();
    /// s_Begin + ms, to the microsecond.
    static LocalDateTime FromMs(double ms);
    /// The inverse of FromMs.
    static double ToMs(const LocalDateTime& dateTime);
    /// FromMs(ms) falls on the current local calendar date.
    static bool IsToday(double ms);

    /// Sets the local clock (`--clock`): Now() reads `localMs`, then runs on with
    /// the unscaled game time, so a headless run sees the same times on every
    /// machine. Every local-time reader goes through Now().
    static void SetClock(double localMs);
    /// Whether SetClock set the clock.
    static bool ClockIsSet();
    /// "YYYY-MM-DDTHH:MM:SS" as local milliseconds; none for any other text or an
    /// impossible date or time.
    static std::optional<double> ParseLocal(const std::string& text);
    /// Back to the device's clock.
    static void ResetStatics();
};

}  // namespace Common
