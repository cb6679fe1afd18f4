/*
 * Checks the free-standing helpers for remaining-time texts, numbers, vectors, transforms, lists,
 * dictionaries and number parsing. The larger groups are tables of inputs and expected results,
 * run in a loop in which SCOPED_TRACE names the failing row. Helpers that report bad input are run
 * under a LogCapture, which counts the errors logged during its lifetime. Only the transform test
 * needs a World, as it creates an object; the others work on plain values.
 */
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Car.h"
#include "core/ExtensionMehtods.h"
#include "engine/runtime/LogCapture.h"
#include "engine/scene/World.h"

namespace {

using namespace std::chrono_literals;
using engine::Quaternion;
using engine::Vector3;

// Adds the units up to milliseconds, which loses nothing, so the rows below can be written the way
// a clock is read.
constexpr std::chrono::milliseconds Span(int days, int hours, int minutes, int seconds) {
    return std::chrono::days{days} + std::chrono::hours{hours} + std::chrono::minutes{minutes} +
           std::chrono::seconds{seconds};
}

struct ChineseCase {
    std::chrono::milliseconds span;
    const char* text;
};

// Without a part count the text is Chinese and shows the largest unit that is not zero and the one
// below it; under a minute only seconds remain. The rest is cut off, not rounded: 2 hours, 5
// minutes and 59 seconds reads as 2 hours 5 minutes, and 999 ms as 0 seconds. Negative spans count
// as zero.
TEST(TimeRemainingText, ChineseUnits) {
    const ChineseCase cases[] = {
        {Span(0, 0, 0, 45), "45秒"},       {Span(0, 0, 5, 3), "5分 3秒"},
        {Span(0, 0, 5, 0), "5分 0秒"},     {Span(0, 2, 5, 59), "2小时 5分"},
        {Span(0, 23, 0, 0), "23小时 0分"}, {Span(1, 0, 0, 0), "1天 0小时"},
        {Span(3, 5, 10, 0), "3天 5小时"},  // the day count is written, not always 1
        {Span(0, 0, 0, 0), "0秒"},         {999ms, "0秒"},
        {-Span(0, 1, 5, 3), "0秒"},  // a countdown that ran out
    };
    for (const ChineseCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExtensionMehtods::GetTimeRemaingString(c.span), c.text);
    }
}

struct LatinCase {
    std::chrono::milliseconds span;
    // The most units to show, counted from the largest one that is not zero; a value of 1 still
    // gives two.
    int parts;
    const char* text;
};

// Passing a part count selects the Latin units. The text starts at the largest unit that is not
// zero but no lower than minutes, so 7 seconds reads "0m 7s". Zeros after the first unit are kept:
// two parts of 2 days, 4 minutes and 5 seconds give "2d 0h". With four parts allowed, 2d 3h 4m 5s
// is shown whole.
TEST(TimeRemainingText, LatinUnitsWithSignificantParts) {
    const LatinCase cases[] = {
        {90s, 2, "1m 30s"},
        {Span(0, 1, 5, 3), 2, "1h 5m"},
        {Span(0, 1, 5, 3), 3, "1h 5m 3s"},
        {Span(2, 3, 4, 5), 2, "2d 3h"},
        {Span(2, 3, 4, 5), 3, "2d 3h 4m"},
        {Span(2, 3, 4, 5), 4, "2d 3h 4m 5s"},
        {Span(2, 0, 4, 5), 2, "2d 0h"},
        {Span(0, 3, 0, 0), 3, "3h 0m 0s"},
        {Span(0, 3, 0, 0), 1, "3h 0m"},
        {Span(0, 0, 0, 7), 1, "0m 7s"},
        {500ms, 2, "0m 0s"},
        {0ms, 2, "0m 0s"},
        {-90s, 4, "0m 0s"},
    };
    for (const LatinCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExtensionMehtods::GetTimeRemaingString(c.span, c.parts), c.text);
    }
}

struct NearCase {
    float a;
    float b;
    bool near;
};

// The limit itself is already too far: 1.0009 is near 1, 1.001 is not, and swapping the two
// numbers changes nothing.
TEST(NumberHelpers, ApproximatelyEqualsMeansLessThanAThousandthApart) {
    const NearCase cases[] = {
        {1.0f, 1.0f, true},      {1.0f, 1.0009f, true},   {1.0f, 1.001f, false}, {1.001f, 1.0f, false},
        {-1.0f, -0.9991f, true}, {10.0f, 10.001f, false}, {0.0f, -0.0f, true},   {0.0f, 0.002f, false},
    };
    for (const NearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(ExtensionMehtods::ApproximatelyEquals(c.a, c.b), c.near);
    }
    // Being 0.0009 off on two axes at once still counts as equal, although the points are about
    // 0.0013 apart in a straight line.
    EXPECT_TRUE(ExtensionMehtods::ApproximatelyEquals(Vector3{1, 2, 3}, Vector3{1.0009f, 2, 2.9991f}));
    EXPECT_FALSE(ExtensionMehtods::ApproximatelyEquals(Vector3{1, 2, 3}, Vector3{1, 2.001f, 3}));
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_TRUE(ExtensionMehtods::ApproximatelyEquals(q, q));
    // Negating all four components gives the same rotation, yet it is not equal here: the numbers
    // are compared, not the orientation.
    EXPECT_FALSE(ExtensionMehtods::ApproximatelyEquals(q, Quaternion{-q.x, -q.y, -q.z, -q.w}));
}

TEST(NumberHelpers, SignAndMoveTowards) {
    // Zero counts as positive, negative zero too, so the result is 1 or -1 and can be multiplied
    // with without wiping out a value.
    EXPECT_EQ(ExtensionMehtods::Sign(0.0f), 1.0f);
    EXPECT_EQ(ExtensionMehtods::Sign(-0.0f), 1.0f);
    EXPECT_EQ(ExtensionMehtods::Sign(-0.5f), -1.0f);
    EXPECT_FLOAT_EQ(ExtensionMehtods::MoveTowards(1.0f, 2.0f, 0.25f), 1.25f);
    // A step larger than the remaining way stops at the target: 1 towards 2 by 5 gives 2, not 6.
    // Steps go downwards as well, as the next line shows.
    EXPECT_FLOAT_EQ(ExtensionMehtods::MoveTowards(1.0f, 2.0f, 5.0f), 2.0f);
    EXPECT_FLOAT_EQ(ExtensionMehtods::MoveTowards(1.0f, -2.0f, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ExtensionMehtods::Distance(-1.0f, 2.5f), 3.5f);
}

TEST(VectorHelpers, DistanceIgnoreYLerpAndMoveTowards) {
    // Only x and z count: 3 and 4 give 5, and the height difference of 150 has no effect.
    EXPECT_FLOAT_EQ(ExtensionMehtods::DistanceIgnoreY({0, 100, 0}, {3, -50, 4}), 5.0f);
    // The fraction is held between 0 and 1, so 1.5 gives the end point and -1 the start instead of
    // points beyond them.
    EXPECT_EQ(ExtensionMehtods::Lerp(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 1.5f), (Vector3{10, 0, 0}));
    EXPECT_EQ(ExtensionMehtods::Lerp(Vector3{0, 0, 0}, Vector3{10, 0, 0}, -1.0f), (Vector3{0, 0, 0}));
    // The way is 5 long, as sqrt(9 + 16) = 5, so a step of 2.5 covers half of it.
    EXPECT_EQ(ExtensionMehtods::MoveTowards(Vector3{0, 0, 0}, Vector3{0, 3, 4}, 2.5f), (Vector3{0, 1.5f, 2}));
    EXPECT_EQ(ExtensionMehtods::MoveTowards(Vector3{0, 0, 0}, Vector3{0, 3, 4}, 50.0f), (Vector3{0, 3, 4}));
    const Quaternion target = Quaternion::Euler(0, 90, 0);
    // For rotations the step is in degrees: 30 of the 90 are turned, which leaves 60.
    EXPECT_NEAR(Quaternion::Angle(ExtensionMehtods::MoveTowards(Quaternion::identity(), target, 30.0f), target), 60.0f,
                1e-3f);
}

TEST(TransformHelpers, PointInFrontAndResettingTheLocalPose) {
    // Has to exist before the object is created, as Create is not told which world to use.
    engine::World world;
    engine::GameObject* go = engine::GameObject::Create("Probe");
    engine::Transform& t = go->transform();
    t.SetPosition({10, 0, 0});
    t.SetEulerAngles({0, 90, 0});  // forward is +x
    // Only the distance along the forward axis decides: x = 11 is one ahead of 10 whatever its
    // height, and 9.9 is behind even when 3 to the side.
    EXPECT_TRUE(ExtensionMehtods::IsPointInFrontOfTransform(t, {11, 5, 0}));
    EXPECT_FALSE(ExtensionMehtods::IsPointInFrontOfTransform(t, {9.9f, 0, 3}));
    EXPECT_FALSE(ExtensionMehtods::IsPointInFrontOfTransform(t, {9, 0, 0}));

    // With the position and rotation set above, all three parts of the pose now differ from their
    // defaults, so each reset can be seen.
    t.SetLocalScale({2, 2, 2});
    ExtensionMehtods::ResetLocalData(t);
    EXPECT_EQ(t.LocalPosition(), Vector3::zero());
    EXPECT_TRUE(ExtensionMehtods::ApproximatelyEquals(t.LocalRotation(), Quaternion::identity()));
    EXPECT_EQ(t.LocalScale(), Vector3::one());
}

TEST(ArrayHelpers, IndexTestRefusesNegativeIndices) {
    const std::vector<int> three{1, 2, 3};
    // The list helpers also take a pointer; a null list counts as empty and has no valid index, so
    // callers need no check of their own.
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(ExtensionMehtods::IsNullOrEmpty(missing));
    EXPECT_TRUE(ExtensionMehtods::IsNotNullAndHasIndex(three, 2));
    EXPECT_FALSE(ExtensionMehtods::IsNotNullAndHasIndex(three, 3));
    EXPECT_FALSE(ExtensionMehtods::IsNotNullAndHasIndex(three, -1));
    EXPECT_FALSE(ExtensionMehtods::IsNotNullAndHasIndex(missing, 0));
}

TEST(ArrayHelpers, CopiesRandomElementsAndIndices) {
    const std::vector<int> values{7, 8, 9, 8};
    EXPECT_EQ(ExtensionMehtods::SubArray(values, 1, 2), (std::vector<int>{8, 9}));
    EXPECT_EQ(ExtensionMehtods::CreateNewArrayWithAdditionalElement(values, 5), (std::vector<int>{7, 8, 9, 8, 5}));
    // 8 stands at positions 1 and 3, and the first is returned. A value that is not there gives
    // -1.
    EXPECT_EQ(ExtensionMehtods::GetIndexOf(values, 8), 1);
    EXPECT_EQ(ExtensionMehtods::GetIndexOf(values, 4), -1);
    EXPECT_EQ(ExtensionMehtods::Last(values), 8);
    {
        engine::LogCapture log;
        // A range running past the end is cut to what exists, here the single 8 at index 3, and
        // logs one error instead of failing.
        EXPECT_EQ(ExtensionMehtods::SubArray(values, 3, 5), (std::vector<int>{8}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }

    // With nothing to choose from, the element type's default comes back: Camaro for a Car, null
    // for a pointer. Callers cannot tell this from a real pick.
    EXPECT_EQ(ExtensionMehtods::GetRandomElement(std::vector<Car>{}), Car::Camaro);
    const std::vector<Car>* noCars = nullptr;
    EXPECT_EQ(ExtensionMehtods::GetRandomElement(noCars), Car::Camaro);
    const std::vector<std::string*> noTexts;
    EXPECT_EQ(ExtensionMehtods::GetRandomElement(noTexts), nullptr);
    // The fixed seed makes the draws repeatable. 400 draws over four values average 100 each, so
    // more than 50 is a loose bound that still catches a value that is hardly ever drawn.
    engine::Random::InitState(3);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 400; ++i)
        ++seen[static_cast<std::size_t>(ExtensionMehtods::GetRandomElement(std::vector<int>{0, 1, 2, 3}))];
    for (int count : seen) EXPECT_GT(count, 50);
}

TEST(DictionaryHelpers, MissingDictionaryOrKeyGivesNoneOrTheDefault) {
    const std::map<std::string, int> prices{{"coin", 1}, {"gem", 100}};
    const std::unordered_map<int, std::string>* missing = nullptr;
    // Asserted before the value is read, because a missing key or a missing dictionary comes back
    // as a null pointer.
    ASSERT_NE(ExtensionMehtods::GetValueOrNull(prices, "gem"), nullptr);
    EXPECT_EQ(*ExtensionMehtods::GetValueOrNull(prices, "gem"), 100);
    EXPECT_EQ(ExtensionMehtods::GetValueOrNull(prices, "key"), nullptr);
    EXPECT_EQ(ExtensionMehtods::GetValueOrNull(missing, 1), nullptr);
    EXPECT_EQ(ExtensionMehtods::GetValueOrDefault(prices, "coin", -1), 1);
    EXPECT_EQ(ExtensionMehtods::GetValueOrDefault(prices, "key", -1), -1);
    EXPECT_EQ(ExtensionMehtods::GetValueOrDefault(missing, 1, std::string("none")), "none");
}

struct ToIntCase {
    const char* text;
    int value;
    // Whether exactly one error is expected. Missing text gives 0 silently, while an empty one is
    // reported.
    bool logged;
};

// The whole text has to be a number: "12abc" gives 0, not 12. Spaces around it and one leading
// sign are accepted, spaces inside are not. 2147483647 is the largest value that fits; one more is
// treated as malformed instead of wrapping round.
TEST(TextHelpers, ToIntLogsMalformedTextAndGivesZero) {
    const ToIntCase cases[] = {
        {"42", 42, false},   {"  -17 ", -17, false},  {"+8", 8, false},   {"2147483647", 2147483647, false},
        {nullptr, 0, false}, {"", 0, true},           {"12abc", 0, true}, {"1.5", 0, true},
        {"+-3", 0, true},    {"2147483648", 0, true}, {"1 000", 0, true},
    };
    for (const ToIntCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        // Created anew for each row, so an error from one text is not counted for the next.
        engine::LogCapture log;
        EXPECT_EQ(ExtensionMehtods::ToInt(c.text), c.value);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.logged ? 1 : 0);
    }
    EXPECT_TRUE(ExtensionMehtods::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(ExtensionMehtods::IsNullOrEmpty(std::string()));
    EXPECT_FALSE(ExtensionMehtods::IsNullOrEmpty("a"));
}

}  // namespace
