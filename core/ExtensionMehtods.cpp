/*
 * Stateless helpers, many of them thin wrappers over the engine's maths. The parts with rules of
 * their own are the text to int conversion, the approximate comparisons, which all rest on the
 * float version, and the two countdown texts, which share Split but choose their units
 * differently.
 */
#include "core/ExtensionMehtods.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "core/MyLog.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace {

// ApproximatelyEquals: below Tolerance, with differences within half a
// Resolution of it counted as the tolerance itself.
constexpr double Tolerance = 0.001;
// Half of this is taken off Tolerance, so the limit in use is 0.0009995.
constexpr double Resolution = 1e-6;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

struct SpanParts {
    long long days;
    long long hours;
    long long minutes;
    long long seconds;
};

// Splits whole seconds into units and drops the milliseconds: 183905 seconds become 2 days, 3
// hours, 5 minutes and 5 seconds. Both callers return early for zero or less, so no part is
// negative.
SpanParts Split(std::chrono::milliseconds span) {
    using namespace std::chrono;
    const long long totalSeconds = duration_cast<seconds>(span).count();
    return {totalSeconds / 86400, totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60};
}

}  // namespace

// Null is caught before the string_view is made, since building one from a null pointer is
// undefined.
int ExtensionMehtods::ToInt(const char* text) { return text ? ToInt(std::string_view(text)) : 0; }

int ExtensionMehtods::ToInt(std::string_view text) {
    std::string_view digits = text;
    while (!digits.empty() && IsWhiteSpace(digits.front())) digits.remove_prefix(1);
    while (!digits.empty() && IsWhiteSpace(digits.back())) digits.remove_suffix(1);
    // from_chars takes a minus but no plus; a plus must not hide a second sign.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);

    int value = 0;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // from_chars stops without an error at the first character that doesn't fit, so "12a" would
    // pass as 12; requiring ptr to reach the end rejects it.
    if (ec == std::errc() && ptr == end && !digits.empty()) return value;
    // The message quotes the text as it was passed in, before trimming.
    MyLog::Error("ToInt: \"" + std::string(text) +
                 (ec == std::errc::result_out_of_range ? "\" is out of the int range" : "\" is not a whole number"));
    return 0;
}

float ExtensionMehtods::Distance(float f, float other) { return std::fabs(f - other); }

float ExtensionMehtods::Abs(float f) { return std::fabs(f); }

float ExtensionMehtods::Clamp(float f, float min, float max) { return engine::Mathf::Clamp(f, min, max); }

float ExtensionMehtods::Clamp01(float f) { return engine::Mathf::Clamp01(f); }

// Negative zero is not below zero, so it gives 1 as well.
float ExtensionMehtods::Sign(float f) { return f < 0.0f ? -1.0f : 1.0f; }

float ExtensionMehtods::MoveTowards(float f, float target, float maxDelta) {
    return engine::Mathf::MoveTowards(f, target, maxDelta);
}

bool ExtensionMehtods::ApproximatelyEquals(float f, float other) {
    // The subtraction is done in double so that it adds no float rounding of its own. The limit is
    // strict and ignores the size of the numbers, so large values need the same closeness as small
    // ones.
    return std::fabs(static_cast<double>(f) - static_cast<double>(other)) < Tolerance - Resolution / 2;
}

float ExtensionMehtods::Distance(const engine::Vector3& v, const engine::Vector3& other) {
    return engine::Vector3::Distance(v, other);
}

float ExtensionMehtods::DistanceIgnoreY(const engine::Vector3& v, const engine::Vector3& other) {
    return engine::Vector3::Distance({v.x, 0.0f, v.z}, {other.x, 0.0f, other.z});
}

engine::Vector3 ExtensionMehtods::Lerp(const engine::Vector3& v, const engine::Vector3& target, float t) {
    return engine::Vector3::Lerp(v, target, t);
}

engine::Vector3 ExtensionMehtods::MoveTowards(const engine::Vector3& v, const engine::Vector3& target, float maxDelta) {
    return engine::Vector3::MoveTowards(v, target, maxDelta);
}

bool ExtensionMehtods::ApproximatelyEquals(const engine::Vector3& v, const engine::Vector3& other) {
    return ApproximatelyEquals(v.x, other.x) && ApproximatelyEquals(v.y, other.y) && ApproximatelyEquals(v.z, other.z);
}

engine::Quaternion ExtensionMehtods::Lerp(const engine::Quaternion& q, const engine::Quaternion& target, float t) {
    return engine::Quaternion::Lerp(q, target, t);
}

engine::Quaternion ExtensionMehtods::MoveTowards(const engine::Quaternion& q, const engine::Quaternion& target,
                                                 float maxDelta) {
    return engine::Quaternion::RotateTowards(q, target, maxDelta);
}

bool ExtensionMehtods::ApproximatelyEquals(const engine::Quaternion& q, const engine::Quaternion& other) {
    return ApproximatelyEquals(q.x, other.x) && ApproximatelyEquals(q.y, other.y) &&
           ApproximatelyEquals(q.z, other.z) && ApproximatelyEquals(q.w, other.w);
}

bool ExtensionMehtods::IsPointInFrontOfTransform(const engine::Transform& t, const engine::Vector3& point) {
    // A point exactly level with the transform, at 90 degrees, does not count as in front.
    return engine::Vector3::Angle(point - t.Position(), t.Forward()) < 90.0f;
}

void ExtensionMehtods::ResetLocalData(engine::Transform& t) {
    // Only the local values are set, so the object ends up at its parent's place, not at the
    // world's origin.
    t.SetLocalPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    t.SetLocalScale(engine::Vector3::one());
}

// Shows the two largest units that matter, or seconds alone below a minute. A unit after the first
// is kept even at zero, so exactly one hour reads "1小时 0分".
std::string ExtensionMehtods::GetTimeRemaingString(std::chrono::milliseconds span) {
    // A countdown that has run out reads as zero, not as negative numbers.
    if (span <= std::chrono::milliseconds::zero()) return "0秒";
    const SpanParts p = Split(span);
    if (p.days > 0) return std::to_string(p.days) + "天 " + std::to_string(p.hours) + "小时";
    if (p.hours <= 0 && p.minutes <= 0) return std::to_string(p.seconds) + "秒";
    if (p.hours <= 0) return std::to_string(p.minutes) + "分 " + std::to_string(p.seconds) + "秒";
    return std::to_string(p.hours) + "小时 " + std::to_string(p.minutes) + "分";
}

// For 2 days, 3 hours, 5 minutes and 5 seconds, a count of 2 gives "2d 3h", 3 gives "2d 3h 5m" and
// 4 adds "5s". Without the days, 2 gives "3h 5m" and 3 gives "3h 5m 5s". Below an hour, minutes
// and seconds both show whatever the count.
std::string ExtensionMehtods::GetTimeRemaingString(std::chrono::milliseconds span, int numberOfSignificantParts) {
    if (span <= std::chrono::milliseconds::zero()) return "0m 0s";
    const SpanParts p = Split(span);
    // Plain decimal like FormatTimeValue, without narrowing a long span to int.
    const auto number = [](long long value) { return std::to_string(value); };
    std::string text;
    if (p.days >= 1) text += number(p.days) + "d ";
    // Hours follow days even when they are zero, so a span of just one day starts "1d 0h".
    if (p.days >= 1 || p.hours >= 1) text += number(p.hours) + "h ";
    if (numberOfSignificantParts >= 3 || p.days == 0) text += number(p.minutes) + "m ";
    if (numberOfSignificantParts > 3 || (numberOfSignificantParts == 3 && p.days == 0) ||
        (p.days == 0 && p.hours == 0)) {
        text += number(p.seconds) + "s ";
    }
    // Removes the space after the last part. The text can't be empty here: with a day or more the
    // days were added, and without one the minutes were.
    text.pop_back();
    return text;
}
