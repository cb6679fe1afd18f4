#pragma once

#include <initializer_list>
#include <vector>

#include "engine/math/Keyframe.h"
#include "engine/math/WrapMode.h"

namespace engine {

/// A curve of cubic Hermite segments through keys kept sorted by time.
class AnimationCurve {
public:
    /// Before the first key.
    WrapMode preWrapMode = WrapMode::ClampForever;
    /// After the last key.
    WrapMode postWrapMode = WrapMode::ClampForever;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line; every tangent is the slope. One key when the times are equal.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// An S-curve with flat ends. One key when the times are equal.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// A flat line at value between the two times.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// The curve's value at time; 0 without keys, the key's value with one key.
    float Evaluate(float time) const;

    /// Inserts in time order and returns the new key's index, or -1 (curve
    /// unchanged) when a key already exists at that time.
    int AddKey(const Keyframe& key);
    /// AddKey with flat tangents.
    int AddKey(float time, float value);
    /// Replaces the key at index and returns its index after re-sorting, or -1
    /// (curve unchanged) when another key already sits at key.time.
    /// Throws std::out_of_range for a bad index.
    int MoveKey(int index, const Keyframe& key);
    /// Throws std::out_of_range for a bad index.
    void RemoveKey(int index);

    int length() const { return static_cast<int>(keys_.size()); }
    /// Throws std::out_of_range for a bad index.
    const Keyframe& operator[](int index) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    /// Replaces all keys; they are sorted by time (stable, so equal times keep their order).
    void SetKeys(std::vector<Keyframe> keys);

    /// Sets both tangents of the key at index from the slopes to its neighbours:
    /// weight 0 averages them, -1 takes the incoming slope, 1 the outgoing one.
    /// End keys take the slope of their only segment. Throws std::out_of_range for a bad index.
    void SmoothTangents(int index, float weight);

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    void CheckIndex(int index) const;
    /// Maps a time outside the key range into it according to the wrap modes;
    /// returns false when the value is held at an end (value then set).
    bool WrapTime(float& time, float& heldValue) const;

    std::vector<Keyframe> keys_;
};

}  // namespace engine
