/*
 * Exercises the conversion between local date-times and milliseconds, the parser, the day check
 * and a clock that game time can drive. Milliseconds here count wall-clock time from the start of
 * 1970 without any zone shift, so the fixed numbers hold wherever the tests run. The clock and the
 * time zone are process-wide state, and the tests that change them put them back.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "core/MyTimeUtils.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/TimeState.h"

namespace {

using Common::MyTimeUtils;
using namespace std::chrono;

constexpr double MsPerDay = 86400000.0;

// Sets the process time zone for one test and puts the previous one back.
class ZoneOverride {
public:
    explicit ZoneOverride(const char* zone) {
        // The pointer from getenv may go stale once setenv runs, so the text is copied; an empty
        // optional records that TZ was unset.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneOverride() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

double UtcNowMs() { return duration<double, std::milli>(system_clock::now().time_since_epoch()).count(); }

TEST(MyTimeUtilsTest, KnownLocalInstants) {
    EXPECT_EQ(MyTimeUtils::ToMs(MyTimeUtils::s_Begin), 0.0);
    const MyTimeUtils::LocalDateTime eventDayZero = local_days{2023y / May / 1} + 7h;
    EXPECT_EQ(MyTimeUtils::ToMs(eventDayZero), 1682924400000.0);
    EXPECT_EQ(MyTimeUtils::FromMs(1682924400000.0), eventDayZero);
    EXPECT_EQ(MyTimeUtils::FromMs(-MsPerDay), local_days{1969y / December / 31});
}

TEST(MyTimeUtilsTest, MillisecondsRoundTripWithFractions) {
    for (const double ms : {0.0, 1234.5, -0.25, 1682924400000.125, 4102444800000.0}) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(MyTimeUtils::ToMs(MyTimeUtils::FromMs(ms)), ms);
    }
}

TEST(MyTimeUtilsTest, NowReadsTheLocalWallClock) {
    struct ZoneCase {
        const char* zone;
        double offsetHours;
    };
    // POSIX zone strings count westward, so CST-8 is eight hours ahead of UTC and XYZ+5:30 is five
    // and a half behind.
    for (const ZoneCase& c : {ZoneCase{"UTC0", 0.0}, ZoneCase{"CST-8", 8.0}, ZoneCase{"XYZ+5:30", -5.5}}) {
        SCOPED_TRACE(c.zone);
        ZoneOverride zone(c.zone);
        const double offsetMs = MyTimeUtils::Now() - UtcNowMs();
        EXPECT_NEAR(offsetMs, c.offsetHours * 3600000.0, 5000.0);
    }
}

TEST(MyTimeUtilsTest, IsTodayFollowsTheLocalCalendarDate) {
    const double now = MyTimeUtils::Now();
    const double midnight = MyTimeUtils::ToMs(floor<days>(MyTimeUtils::FromMs(now)));
    EXPECT_TRUE(MyTimeUtils::IsToday(now));
    EXPECT_TRUE(MyTimeUtils::IsToday(midnight));
    EXPECT_FALSE(MyTimeUtils::IsToday(midnight - 1.0));
    EXPECT_FALSE(MyTimeUtils::IsToday(midnight + MsPerDay));
    EXPECT_FALSE(MyTimeUtils::IsToday(now - MsPerDay));
}

}  // namespace

namespace {

TEST(MyTimeUtilsTest, ParseLocalReadsOnlyWholeValidDateTimes) {
    const MyTimeUtils::LocalDateTime leapDay = local_days{2024y / February / 29} + 23h + 59min + 59s;
    EXPECT_EQ(MyTimeUtils::ParseLocal("2024-02-29T23:59:59"), MyTimeUtils::ToMs(leapDay));
    EXPECT_EQ(MyTimeUtils::ParseLocal("1970-01-01T00:00:00"), 0.0);
    // Each string fails in its own way, such as 29 February in a common year, a missing seconds
    // field or a sign among the year's digits.
    for (const char* bad : {"2023-02-29T10:00:00", "2026-13-01T10:00:00", "2026-12-19T24:00:00", "2026-12-19T10:60:00",
                            "2026-12-19T10:00:60", "2026-12-19 10:00:00", "2026-12-19T10:00", "2026-12-19T10:00:00Z",
                            "+026-12-19T10:00:00", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(MyTimeUtils::ParseLocal(bad));
    }
}

TEST(MyTimeUtilsTest, ASetClockRunsOnWithTheUnscaledGameTime) {
    engine::TimeState state;
    engine::Time::Bind(&state);
    state.unscaledTime = 5.0;
    const double start = *MyTimeUtils::ParseLocal("2026-12-19T23:59:58");
    MyTimeUtils::SetClock(start);
    EXPECT_TRUE(MyTimeUtils::ClockIsSet());
    EXPECT_EQ(MyTimeUtils::Now(), start);
    // From 23:59:58, 2.5 s lead half a second into the next day, which is why start is no longer
    // today.
    state.unscaledTime = 7.5;
    EXPECT_EQ(MyTimeUtils::Now(), start + 2500.0);
    EXPECT_FALSE(MyTimeUtils::IsToday(start));  // past midnight now
    // A new frame loop starts its time again at 0: the clock goes on, never back.
    engine::TimeState next;
    engine::Time::Bind(&next);
    next.unscaledTime = 1.0;
    // The 2.5 s counted under the old state are kept and the new state's 1 s is added, giving 3.5
    // s.
    EXPECT_EQ(MyTimeUtils::Now(), start + 3500.0);
    // The set clock is static and the bound states are locals, so both are undone before a later
    // test could read them.
    MyTimeUtils::ResetStatics();
    engine::Time::Bind(nullptr);
    EXPECT_FALSE(MyTimeUtils::ClockIsSet());
    // Local zones lie within 14 hours of UTC, hence the wide margin.
    EXPECT_NEAR(MyTimeUtils::Now(), UtcNowMs(), 15 * 3600000.0);  // the device's local clock again
}

}  // namespace
