/*
 * Supplies the non-template helpers for car lookup, number text, platform tests, random values and
 * small geometry. The header's car templates ask GhostOf before looking for a car and drop one
 * that IsBeingDestroyed reports, while SubList takes its bounds from ClampRange. Nothing here
 * keeps state of its own, but the random helpers draw from the engine's generator, so an added or
 * removed call shifts what a seeded run draws next.
 */
#include "core/Helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/MyLog.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace {

// The version the build ships as; the application has no other source for it yet.
constexpr std::string_view GameVersionText = "1.0";

// More decimals than this say nothing about a float and only cost memory.
constexpr int MaxRaceTimeDecimals = 99;

// Enough fixed decimals to write any float exactly (the smallest one has 149).
constexpr int ExactFloatDecimals = 160;

// Adds one to the last digit of a digit string, carrying to the left.
void IncrementDigits(std::string& digits) {
    // "199" becomes "200" in place; "99" turns to "00" and leaves the loop, so the leading 1 is
    // inserted below.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The range from tab to carriage return also covers line feed, vertical tab and form feed,
// independent of the locale.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

const IGhostCar* Helpers::GhostOf(const engine::Collider* collider) {
    return collider ? collider->gameObject().GetComponent<IGhostCar>() : nullptr;
}

// Walks from the component's own object up to the root, because a pending parent takes its
// children with it even when they carry no mark themselves.
bool Helpers::IsBeingDestroyed(const engine::Component& component) {
    if (component.IsDestroyPending()) return true;
    for (const engine::Transform* t = &component.transform(); t; t = t->Parent()) {
        if (t->gameObject().IsDestroyPending()) return true;
    }
    return false;
}

std::string Helpers::FormatRaceTime(float time, int decimalAmount) {
    // Infinity and NaN have no decimal point to split at, so their plain text is returned and
    // decimalAmount is ignored.
    if (!std::isfinite(time)) {
        char buffer[16];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, time);
        return std::string(buffer, written.ptr);
    }
    // The upper bound must stay below ExactFloatDecimals, since the rounding step reads the digit
    // just after the last one kept.
    const int decimals = std::clamp(decimalAmount, 0, MaxRaceTimeDecimals);

    // Round on the exact decimal expansion of the float, so that halves go away
    // from zero exactly where the written value says so.
    char buffer[256];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(time)),
                                       std::chars_format::fixed, ExactFloatDecimals);
    const std::string_view exact(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t point = exact.find('.');
    const std::string_view fraction = exact.substr(point + 1);

    // The digits are held without the point so that a carry can run through it: 9.996 with 2
    // decimals gives "999", rounds up to "1000" and becomes "10.00".
    std::string digits(exact.substr(0, point));
    digits.append(fraction.substr(0, static_cast<std::size_t>(decimals)));
    // The expansion is exact, so the first dropped digit alone decides: 1.25 with 1 decimal keeps
    // "12", sees 5 and yields "1.3".
    if (fraction[static_cast<std::size_t>(decimals)] >= '5') IncrementDigits(digits);
    if (decimals > 0) digits.insert(digits.size() - static_cast<std::size_t>(decimals), ".");

    // No "-0.00" for a value that rounds to zero.
    if (time < 0.0f && digits.find_first_not_of("0.") != std::string::npos) digits.insert(digits.begin(), '-');
    return digits;
}

std::string Helpers::FormatTimeValue(int value) { return std::to_string(value); }

bool Helpers::IsAndroid() { return GetPlatform() == Platform::Android; }

// Chosen at compile time; an Apple target other than iOS falls through to PC.
Platform Helpers::GetPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return Platform::iOS;
#else
    return Platform::PC;
#endif
}

std::string Helpers::GetPlatformString() {
    switch (GetPlatform()) {
        case Platform::Android:
            return "Android";
        case Platform::iOS:
            return "iOS";
        case Platform::PC:
            return "PC";
    }
    // Reached only by a value outside the enumerators above.
    return "PC";
}

std::string_view Helpers::ApplicationVersion() { return GameVersionText; }

float Helpers::GetGameVersion() { return GetGameVersion(ApplicationVersion()); }

float Helpers::GetGameVersion(std::string_view versionText) {
    while (!versionText.empty() && IsWhiteSpace(versionText.front())) versionText.remove_prefix(1);
    while (!versionText.empty() && IsWhiteSpace(versionText.back())) versionText.remove_suffix(1);
    // from_chars takes a minus but no plus; a plus must not hide a second sign.
    if (versionText.size() > 1 && versionText.front() == '+' && versionText[1] != '-') versionText.remove_prefix(1);

    float value = 0.0f;
    const char* end = versionText.data() + versionText.size();
    const auto [ptr, ec] = std::from_chars(versionText.data(), end, value, std::chars_format::general);
    // The whole text must be consumed: "1.0.2" stops at the second point and gives 0. from_chars
    // also accepts "inf" and "nan", hence the finite test.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return 0.0f;
    return value;
}

std::string Helpers::GetRandomString(int length) {
    static constexpr std::string_view Characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string text;
    for (int i = 0; i < length; ++i) {
        // Relies on the integer Range leaving out its upper bound, as Randomize does; otherwise
        // the index could run past the table.
        text += Characters[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Characters.size())))];
    }
    return text;
}

engine::Vector3 Helpers::RandomUnitVector() {
    const float x = engine::Random::Range(-1.0f, 1.0f);
    const float y = engine::Random::Range(-1.0f, 1.0f);
    const float z = engine::Random::Range(-1.0f, 1.0f);
    return engine::Vector3(x, y, z).Normalized();
}

bool Helpers::RandomBool() { return engine::Random::value() < 0.5f; }

bool Helpers::IsACloserToTargetThanB(const engine::Vector3& target, const engine::Vector3& a,
                                     const engine::Vector3& b) {
    return engine::Vector3::Distance(target, a) <= engine::Vector3::Distance(target, b);
}

engine::Vector3 Helpers::GetClosestPointOnLineSegment(const engine::Vector3& point, const engine::Vector3& line_start,
                                                      const engine::Vector3& line_end) {
    const engine::Vector3 segment = line_end - line_start;
    const float length = segment.Magnitude();
    // Also keeps the division below from dividing by zero.
    if (length <= 0.0f) return line_start;
    const engine::Vector3 direction = segment / length;
    // Distance along the segment in world units, held between 0 and length so that points beyond
    // either end map to that end.
    const float along = engine::Mathf::Clamp(engine::Vector3::Dot(point - line_start, direction), 0.0f, length);
    return line_start + direction * along;
}

float Helpers::InverseLerp(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& value) {
    const engine::Vector3 ab = b - a;
    const float lengthSquared = engine::Vector3::Dot(ab, ab);
    if (lengthSquared <= 0.0f) return 0.0f;
    // Dividing by the squared length avoids a square root: from (0,0,0) to (4,0,0), the value
    // (1,3,0) gives 4 / 16 = 0.25.
    return engine::Mathf::Clamp01(engine::Vector3::Dot(value - a, ab) / lengthSquared);
}

std::pair<std::ptrdiff_t, std::ptrdiff_t> Helpers::ClampRange(std::size_t count, int startIndex, int length,
                                                              std::string_view caller) {
    const long long size = static_cast<long long>(count);
    const long long wantedFirst = startIndex;
    // Summed in long long, since startIndex + length could overflow an int.
    const long long wantedLast = wantedFirst + length;
    if (startIndex < 0 || length < 0 || wantedLast > size) {
        MyLog::Error(std::string(caller) + ": start " + std::to_string(startIndex) + " and length " +
                     std::to_string(length) + " reach outside " + std::to_string(count) + " elements");
    }
    const long long first = std::clamp(wantedFirst, 0LL, size);
    // Using first as the lower bound keeps last from falling before it, even for a negative
    // length. With 5 elements, start 3 and length 4 give [3, 5); start -2 and length 4 give [0,
    // 2).
    const long long last = std::clamp(wantedLast, first, size);
    return {static_cast<std::ptrdiff_t>(first), static_cast<std::ptrdiff_t>(last)};
}
