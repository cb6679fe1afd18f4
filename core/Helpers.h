#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/IGhostCar.h"
#include "core/Platform.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

class CarController;

/// Helpers the whole game calls: which car a collider belongs to, race-time
/// text, platform tests, list helpers and small geometry.
class Helpers {
public:
    // Which car a collider belongs to. Every zone, hazard and pickup tells the
    // player's car from other cars and from scenery this way: the collider's
    // rigid body is the car body (or a body below the car object), and the car
    // is the nearest CarController on that body's object or above it. A car
    // whose object is being destroyed is no car any more. A missing collider
    // belongs to no car. The car lives above core, so the lookup is a template
    // on the car's class: it is compiled where its callers know the car, and
    // core itself needs none of it.

    /// The collider belongs to the player's car. A ghost car's own collider
    /// answers whether the ghost is a replay of the player's run.
    template <class TCar = CarController>
    static bool IsPlayerCar(const engine::Collider* collider) {
        if (const IGhostCar* ghost = GhostOf(collider)) return ghost->GetIsReplayCar();
        const TCar* car = GetCar<TCar>(collider);
        return car && car->IsPlayer;
    }
    template <class TCar = CarController>
    static bool IsPlayerCar(const engine::Collider& collider) {
        return IsPlayerCar<TCar>(&collider);
    }
    /// The collider belongs to any car: player, computer-driven or police.
    template <class TCar = CarController>
    static bool IsAnyCar(const engine::Collider* collider) {
        if (const IGhostCar* ghost = GhostOf(collider)) return ghost->GetIsReplayCar();
        return GetCar<TCar>(collider) != nullptr;
    }
    /// The ghost car on the collider's own object, or none.
    static const IGhostCar* GhostOf(const engine::Collider* collider);
    template <class TCar = CarController>
    static bool IsAnyCar(const engine::Collider& collider) {
        return IsAnyCar<TCar>(&collider);
    }
    /// The car the collider belongs to, or none.
    template <class TCar = CarController>
    static TCar* GetCar(const engine::Collider* collider) {
        if (!collider) return nullptr;
        const engine::Rigidbody* body = collider->AttachedRigidbody();
        if (!body) return nullptr;
        // Upwards only: a platform that carries a car holds it as a child, and its
        // own colliders must not pass for the car.
        TCar* car = body->GetComponentInParent<TCar>(true);
        if (!car || IsBeingDestroyed(*car)) return nullptr;
        return car;
    }
    template <class TCar = CarController>
    static TCar* GetCar(const engine::Collider& collider) {
        return GetCar<TCar>(&collider);
    }
    /// The component or one of its parents is to be destroyed at the end of the frame.
    static bool IsBeingDestroyed(const engine::Component& component);

    /// Seconds as decimal text with exactly decimalAmount decimals (none for 0 or
    /// less, at most 99), halves rounded away from zero, never split into
    /// minutes, no "-0". The separator is always '.', whatever the locale.
    static std::string FormatRaceTime(float time, int decimalAmount);
    /// Plain decimal text without leading zeros.
    static std::string FormatTimeValue(int value);

    static bool IsAndroid();
    static Platform GetPlatform();
    /// "Android", "iOS" or "PC".
    static std::string GetPlatformString();
    /// The application's version text.
    static std::string_view ApplicationVersion();
    /// ApplicationVersion as a number; 0 when it is not one.
    static float GetGameVersion();
    /// The text as an invariant-culture float (white space around it, a sign, a
    /// decimal point and an exponent allowed); 0 when it does not parse whole.
    static float GetGameVersion(std::string_view versionText);

    /// length characters drawn uniformly from A-Z, a-z and 0-9.
    static std::string GetRandomString(int length);
    /// Components drawn uniformly from [-1, 1], then normalised.
    static engine::Vector3 RandomUnitVector();
    static bool RandomBool();
    static float GetZeroForFalse_OneForTrue(bool value) { return value ? 1.0f : 0.0f; }

    /// A tie counts as closer.
    static bool IsACloserToTargetThanB(const engine::Vector3& target, const engine::Vector3& a,
                                       const engine::Vector3& b);
    /// The point of the segment nearest to point; line_start for a segment of no length.
    static engine::Vector3 GetClosestPointOnLineSegment(const engine::Vector3& point, const engine::Vector3& line_start,
                                                        const engine::Vector3& line_end);
    /// Where value's projection lies along a to b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& value);

    /// A missing list counts as empty.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return !list || list->empty();
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>& list) {
        return list.empty();
    }
    template <class T>
    static bool IsNotNullAndHasIndex(const std::vector<T>* list, int index) {
        return list && index >= 0 && static_cast<std::size_t>(index) < list->size();
    }
    template <class T>
    static bool IsNotNullAndHasIndex(const std::vector<T>& list, int index) {
        return IsNotNullAndHasIndex(&list, index);
    }

    /// The last element; throws std::out_of_range for an empty list instead of reading past it.
    template <class T>
    static const T& Last(const std::vector<T>& list) {
        return list.at(list.size() - 1);
    }
    template <class T>
    static T& Last(std::vector<T>& list) {
        return list.at(list.size() - 1);
    }
    /// The element before the last; throws std::out_of_range for a list of fewer than two.
    template <class T>
    static const T& SecondLast(const std::vector<T>& list) {
        return list.at(list.size() < 2 ? list.size() : list.size() - 2);
    }
    template <class T>
    static T& SecondLast(std::vector<T>& list) {
        return list.at(list.size() < 2 ? list.size() : list.size() - 2);
    }

    /// The length elements from startIndex on. A range reaching outside the list
    /// is logged and cut down to the part that exists.
    template <class T>
    static std::vector<T> SubList(const std::vector<T>& list, int startIndex, int length) {
        const auto [first, last] = ClampRange(list.size(), startIndex, length, "SubList");
        return std::vector<T>(list.begin() + first, list.begin() + last);
    }

    /// The elements in a random order drawn from the game's random generator, so
    /// that seeded runs repeat.
    template <class T>
    static std::vector<T> Randomize(std::vector<T> source) {
        for (int i = static_cast<int>(source.size()) - 1; i > 0; --i) {
            const int j = engine::Random::Range(0, i + 1);
            std::swap(source[static_cast<std::size_t>(i)], source[static_cast<std::size_t>(j)]);
        }
        return source;
    }

    /// [first, last) of the wanted range that lies inside a sequence of count elements; logs when cut.
    static std::pair<std::ptrdiff_t, std::ptrdiff_t> ClampRange(std::size_t count, int startIndex, int length,
                                                                std::string_view caller);
};
