#include "core/MyTimeUtils.h"

#include <cmath>
#include <ctime>

namespace Common {

namespace {

constexpr double MsPerDay = 86400000.0;

}  // namespace

double MyTimeUtils::Now() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const sys_seconds whole = floor<seconds>(now);
    const std::time_t t = static_cast<std::time_t>(whole.time_since_epoch().count());
    std::tm local{};
    localtime_r(&t, &local);
    const local_days date{year{local.tm_year + 1900} / month{static_cast<unsigned>(local.tm_mon + 1)} /
                          day{static_cast<unsigned>(local.tm_mday)}};
    const local_seconds wall = date + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec};
    const double fraction = duration<double, std::milli>(now - whole).count();
    return duration<double, std::milli>(wall.time_since_epoch()).count() + fraction;
}

MyTimeUtils::LocalDateTime MyTimeUtils::FromMs(double ms) {
    using namespace std::chrono;
    return s_Begin + microseconds{static_cast<microseconds::rep>(std::llround(ms * 1000.0))};
}

double MyTimeUtils::ToMs(const LocalDateTime& dateTime) {
    return std::chrono::duration<double, std::milli>(dateTime - s_Begin).count();
}

bool MyTimeUtils::IsToday(double ms) { return std::floor(ms / MsPerDay) == std::floor(Now() / MsPerDay); }

}  // namespace Common
