#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Helpers.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

/// Array, dictionary, text, number, vector, rotation and transform helpers, and
/// the time-remaining texts. Arrays are vectors; a missing one is a null pointer.
class ExtensionMehtods {
public:
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* array) {
        return !array || array->empty();
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>& array) {
        return array.empty();
    }
    /// The array is present and 0 <= index < length; a negative index is never a valid one.
    template <class T>
    static bool IsNotNullAndHasIndex(const std::vector<T>* array, int index) {
        return array && index >= 0 && static_cast<std::size_t>(index) < array->size();
    }
    template <class T>
    static bool IsNotNullAndHasIndex(const std::vector<T>& array, int index) {
        return IsNotNullAndHasIndex(&array, index);
    }
    /// The last element; throws std::out_of_range for an empty array instead of reading past it.
    template <class T>
    static const T& Last(const std::vector<T>& array) {
        return array.at(array.size() - 1);
    }
    template <class T>
    static T& Last(std::vector<T>& array) {
        return array.at(array.size() - 1);
    }
    /// length elements copied from offset; a range reaching outside is logged and cut down.
    template <class T>
    static std::vector<T> SubArray(const std::vector<T>& array, int offset, int length) {
        const auto [first, last] = Helpers::ClampRange(array.size(), offset, length, "SubArray");
        return std::vector<T>(array.begin() + first, array.begin() + last);
    }
    template <class T>
    static std::vector<T> CreateNewArrayWithAdditionalElement(const std::vector<T>& array, T value) {
        std::vector<T> longer;
        longer.reserve(array.size() + 1);
        longer.insert(longer.end(), array.begin(), array.end());
        longer.push_back(std::move(value));
        return longer;
    }
    /// A uniformly drawn element; the type's default value for a missing or empty array.
    template <class T>
    static T GetRandomElement(const std::vector<T>* array) {
        if (IsNullOrEmpty(array)) return T{};
        return (*array)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(array->size())))];
    }
    template <class T>
    static T GetRandomElement(const std::vector<T>& array) {
        return GetRandomElement(&array);
    }
    /// The first index of item, -1 when absent.
    template <class T>
    static int GetIndexOf(const std::vector<T>& array, const T& item) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            if (array[i] == item) return static_cast<int>(i);
        }
        return -1;
    }

    /// The stored value, or none when the dictionary is missing or lacks the key.
    template <class Map>
    static const typename Map::mapped_type* GetValueOrNull(const Map* dictionary, const typename Map::key_type& key) {
        if (!dictionary) return nullptr;
        const auto it = dictionary->find(key);
        return it == dictionary->end() ? nullptr : &it->second;
    }
    template <class Map>
    static const typename Map::mapped_type* GetValueOrNull(const Map& dictionary, const typename Map::key_type& key) {
        return GetValueOrNull(&dictionary, key);
    }
    template <class Map>
    static typename Map::mapped_type GetValueOrDefault(const Map* dictionary, const typename Map::key_type& key,
                                                       typename Map::mapped_type defaultValue) {
        const typename Map::mapped_type* value = GetValueOrNull(dictionary, key);
        return value ? *value : defaultValue;
    }
    template <class Map>
    static typename Map::mapped_type GetValueOrDefault(const Map& dictionary, const typename Map::key_type& key,
                                                       typename Map::mapped_type defaultValue) {
        return GetValueOrDefault(&dictionary, key, std::move(defaultValue));
    }

    /// A missing text counts as empty.
    static bool IsNullOrEmpty(const char* text) { return !text || *text == '\0'; }
    static bool IsNullOrEmpty(std::string_view text) { return text.empty(); }
    /// Decimal text to int: white space around it and one sign allowed; a missing
    /// text gives 0; malformed or out-of-range text is logged and gives 0.
    static int ToInt(const char* text);
    static int ToInt(std::string_view text);

    static float Distance(float f, float other);
    static float Abs(float f);
    static float Square(float f) { return f * f; }
    static float Clamp(float f, float min, float max);
    static float Clamp01(float f);
    /// 1 for zero and positive values, -1 for negative ones.
    static float Sign(float f);
    /// f moved towards target by at most maxDelta, never past it.
    static float MoveTowards(float f, float target, float maxDelta);
    /// The difference is below 0.001, judged at a millionth so that floats written
    /// 0.001 apart (1.0f and 1.001f differ by 0.00099993) do not pass.
    static bool ApproximatelyEquals(float f, float other);

    static float Distance(const engine::Vector3& v, const engine::Vector3& other);
    /// The distance with both y components set to 0.
    static float DistanceIgnoreY(const engine::Vector3& v, const engine::Vector3& other);
    /// t clamped to [0, 1].
    static engine::Vector3 Lerp(const engine::Vector3& v, const engine::Vector3& target, float t);
    static engine::Vector3 MoveTowards(const engine::Vector3& v, const engine::Vector3& target, float maxDelta);
    /// Every component passes the float ApproximatelyEquals.
    static bool ApproximatelyEquals(const engine::Vector3& v, const engine::Vector3& other);

    /// Normalised linear interpolation, t clamped to [0, 1].
    static engine::Quaternion Lerp(const engine::Quaternion& q, const engine::Quaternion& target, float t);
    /// q turned towards target by at most maxDelta degrees.
    static engine::Quaternion MoveTowards(const engine::Quaternion& q, const engine::Quaternion& target,
                                          float maxDelta);
    /// Every one of the four components passes the float ApproximatelyEquals, so a
    /// rotation and its negation count as different.
    static bool ApproximatelyEquals(const engine::Quaternion& q, const engine::Quaternion& other);

    /// The angle between (point - t's position) and t's forward is below 90 degrees.
    static bool IsPointInFrontOfTransform(const engine::Transform& t, const engine::Vector3& point);
    /// Local position zero, rotation identity, scale one.
    static void ResetLocalData(engine::Transform& t);

    /// The countdown in Chinese units: "2天 5小时", "2小时 5分", "5分 3秒" or "45秒";
    /// a span of zero or less gives "0秒".
    static std::string GetTimeRemaingString(std::chrono::milliseconds span);
    /// The countdown in latin units ("2d 3h 4m 5s"), as many parts as the rules
    /// below the days allow; a span of zero or less gives "0m 0s".
    static std::string GetTimeRemaingString(std::chrono::milliseconds span, int numberOfSignificantParts);
};
