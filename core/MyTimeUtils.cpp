/*
 * Expresses local dates and times as plain milliseconds and turns them back. Now reads the system
 * clock or, after SetClock, a stored time that moves on with the engine's unscaled time. That
 * stored time advances only when Now is called, by whatever has passed since the last look. Both
 * sources give the same kind of value, so IsToday can compare day numbers directly.
 */
#include "core/MyTimeUtils.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/runtime/Time.h"

namespace Common {

namespace {

constexpr double MsPerDay = 86400000.0;

// The set clock and the unscaled game time it was last advanced at. A new frame
// loop restarts its time at 0, so a drop counts as a restart, never as a step back.
std::optional<double> setClockMs;
double clockSeenAt = 0;

// Needs a set clock. Last seen at 10 s and now at 12 s, it adds 2000 ms; after a restart that
// reads 0.5 s, it adds 500 ms.
double AdvanceSetClock() {
    const double now = engine::Time::UnscaledTime();
    *setClockMs += (now >= clockSeenAt ? now - clockSeenAt : now) * 1000.0;
    clockSeenAt = now;
    return *setClockMs;
}

}  // namespace

double MyTimeUtils::Now() {
    using namespace std::chrono;
    if (setClockMs) return AdvanceSetClock();
    const system_clock::time_point now = system_clock::now();
    // localtime_r works in whole seconds, so the fraction is split off here and added back at the
    // end.
    const sys_seconds whole = floor<seconds>(now);
    const std::time_t t = static_cast<std::time_t>(whole.time_since_epoch().count());
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    const local_days date{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                          day{static_cast<unsigned>(local.tm_mday)}};
    const local_seconds wall = date + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
    const double fraction = duration<double, std::milli>(now - whole).count();
    return duration<double, std::milli>(wall.time_since_epoch()).count() + fraction;
}

MyTimeUtils::LocalDateTime MyTimeUtils::FromMs(double ms) {
    using namespace std::chrono;
    // Rounded rather than cut, so a tiny floating-point error does not lose a microsecond: 1.5 ms
    // becomes 1500.
    return s_Begin + microseconds{static_cast<microseconds::rep>(std::llround(ms * 1000.0))};
}

double MyTimeUtils::ToMs(const LocalDateTime& dateTime) {
    return std::chrono::duration<double, std::milli>(dateTime - s_Begin).count();
}

// The floor gives the day number: 86399999 is day 0 and 86400000 day 1, while -1 falls on day -1
// instead of sharing day 0.
bool MyTimeUtils::IsToday(double ms) { return std::floor(ms / MsPerDay) == std::floor(Now() / MsPerDay); }

void MyTimeUtils::SetClock(double localMs) {
    setClockMs = localMs;
    // Counting starts from this moment; game time that ran before the call is not added.
    clockSeenAt = engine::Time::UnscaledTime();
}

bool MyTimeUtils::ClockIsSet() { return setClockMs.has_value(); }

std::optional<double> MyTimeUtils::ParseLocal(const std::string& text) {
    using namespace std::chrono;
    if (text.size() != 19) return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The pattern character for each position, with '0' standing for any digit. Once this
        // passes, number can convert without checks.
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? 'T' : i == 13 || i == 16 ? ':' : '0';
        if (want == '0' ? (c < '0' || c > '9') : c != want) return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int n = 0;
        for (std::size_t i = at; i < at + length; ++i) n = n * 10 + (text[i] - '0');
        return n;
    };
    const year_month_day date{year{number(0, 4)}, month{static_cast<unsigned>(number(5, 2))},
                              day{static_cast<unsigned>(number(8, 2))}};
    const int h = number(11, 2), m = number(14, 2), sec = number(17, 2);
    // The calendar check refuses days such as 02-30; second 60 is refused as well.
    if (!date.ok() || h > 23 || m > 59 || sec > 59) return std::nullopt;
    const local_seconds at = local_days{date} + hours{h} + minutes{m} + seconds{sec};
    return duration<double, std::milli>(at.time_since_epoch()).count();
}

void MyTimeUtils::ResetStatics() {
    setClockMs.reset();
    clockSeenAt = 0;
}

}  // namespace Common
