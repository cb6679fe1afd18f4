/*
 * Evaluates a curve through timed keys, joining neighbours with cubic Hermite segments. SetKeys
 * and AddKey keep the list sorted by time, which the binary searches in AddKey and Evaluate depend
 * on. Evaluate takes a time outside the keys through WrapTime, which either holds an end value or
 * maps the time into range; it then finds the segment and passes its two keys to HermiteSegment.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

bool EarlierTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Tangents are slopes per unit of time, so they are scaled by dt to fit s, which runs from 0 to 1.
// Going from 0 to 1 with flat tangents, s = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625.
float HermiteSegment(const Keyframe& k0, const Keyframe& k1, float time) {
    const float m0 = k0.outTangent;
    const float m1 = k1.inTangent;
    // An infinite tangent on either side makes the segment a step that holds the left value. It
    // also must not reach the sum below, where infinity times 0 would give NaN.
    if (std::isinf(m0) || std::isinf(m1)) return k0.value;

    const float dt = k1.time - k0.time;
    // SetKeys allows equal times, which would divide by zero in the next step.
    if (dt <= 0.0f) return k1.value;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
    return AnimationCurve{Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

// Needs at least one key, since front and back are undefined on an empty vector; Evaluate has
// ruled that out.
bool AnimationCurve::WrapTime(float& time, float& heldValue) const {
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    const float range = last.time - first.time;
    const bool before = time < first.time;
    const WrapMode mode = before ? preWrapMode : postWrapMode;
    // Keys that all share one time leave no range to repeat, so the end value is held whatever the
    // mode.
    if (range <= 0.0f || mode == WrapMode::Clamp || mode == WrapMode::ClampForever) {
        heldValue = before ? first.value : last.value;
        return false;
    }
    if (mode == WrapMode::Loop) {
        // With keys from 1 to 3, time 3.5 loops to 1 + 0.5 = 1.5, while ping-pong turns back from
        // 3 to 2.5.
        time = first.time + Mathf::Repeat(time - first.time, range);
    } else {
        time = first.time + Mathf::PingPong(time - first.time, range);
    }
    return true;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_.front().value;

    if (time < keys_.front().time || time > keys_.back().time) {
        float held = 0.0f;
        if (!WrapTime(time, held)) return held;
    }
    // Wrapping can land exactly on the last key, whose value a step segment would not reach.
    if (time >= keys_.back().time) return keys_.back().value;

    // The segment starts one before the first key later than time: with keys at 0, 1 and 2, time 1
    // finds index 2 and uses keys 1 and 2. The clamp keeps both indices inside the list.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierTime);
    const auto index =
        std::clamp<std::ptrdiff_t>(next - keys_.begin() - 1, 0, static_cast<std::ptrdiff_t>(keys_.size()) - 2);
    return HermiteSegment(keys_[static_cast<std::size_t>(index)], keys_[static_cast<std::size_t>(index) + 1], time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // The first key not earlier than the new one is both the place to insert and where an equal
    // time would show.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierTime);
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

int AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }

// Clashes are looked for before the erase, so a refusal changes nothing and the final AddKey finds
// none. Moving key 0 of times 0, 1, 2 to 1.5 returns 1.
int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    CheckIndex(index);
    for (int i = 0; i < length(); ++i) {
        if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) return -1;
    }
    keys_.erase(keys_.begin() + index);
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    CheckIndex(index);
    keys_.erase(keys_.begin() + index);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    CheckIndex(index);
    return keys_[static_cast<std::size_t>(index)];
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
}

// With slopes 2 before and 4 after, weight 0 gives 3 and weight 0.5 gives 0.5 * (0.5 * 2 + 1.5 *
// 4) = 3.5. A lone key has no slope and keeps its tangents.
void AnimationCurve::SmoothTangents(int index, float weight) {
    CheckIndex(index);
    if (keys_.size() < 2) return;
    const auto i = static_cast<std::size_t>(index);
    auto slope = [this](std::size_t a, std::size_t b) {
        const float dt = keys_[b].time - keys_[a].time;
        return dt > 0.0f ? (keys_[b].value - keys_[a].value) / dt : 0.0f;
    };
    float tangent = 0.0f;
    if (i == 0) {
        tangent = slope(0, 1);
    } else if (i + 1 == keys_.size()) {
        tangent = slope(i - 1, i);
    } else {
        const float w = Mathf::Clamp(weight, -1.0f, 1.0f);
        tangent = 0.5f * ((1.0f - w) * slope(i - 1, i) + (1.0f + w) * slope(i, i + 1));
    }
    keys_[i].inTangent = tangent;
    keys_[i].outTangent = tangent;
}

void AnimationCurve::CheckIndex(int index) const {
    if (index < 0 || index >= length()) throw std::out_of_range("AnimationCurve key index out of range");
}

}  // namespace engine
