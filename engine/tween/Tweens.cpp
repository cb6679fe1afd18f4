/*
 * Turns typed getters and setters into the float channels that TweenManager works with, and
 * creates each tween in the current world's manager. The closures built here are stored in the
 * tween and called later: the getter when it starts, the setter each time it is drawn. Tweens of a
 * Transform hold a plain pointer to it, so they are also given the transform as target, which the
 * manager checks before it calls the setter.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

Tween Vector(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& end,
             float duration) {
    // A local array is enough, because CreateValue copies the end values before it returns.
    const float e[3] = {end.x, end.y, end.z};
    return TweenManager::Current().CreateValue(
        3,
        [get = std::move(get)](float* out) {
            const Vector3 v = get();
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
        },
        [set = std::move(set)](const float* in) { set(Vector3(in[0], in[1], in[2])); }, e, duration);
}

Tween OfTransform(Transform& transform, Vector3 (Transform::*get)() const, void (Transform::*set)(const Vector3&),
                  const Vector3& end, float duration) {
    Transform* t = &transform;
    // The tween is linked to the transform, so these run only while it lives.
    return Vector([t, get] { return (t->*get)(); }, [t, set](const Vector3& v) { (t->*set)(v); }, end, duration)
        .SetTarget(t);
}

}  // namespace

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return TweenManager::Current().CreateValue(
        1, [get = std::move(get)](float* out) { out[0] = get(); },
        [set = std::move(set)](const float* in) { set(in[0]); }, &end, duration);
}

Tween Tweens::To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& end,
                 float duration) {
    return Vector(std::move(get), std::move(set), end, duration);
}

Tween Tweens::To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& end, float duration) {
    const float e[4] = {end.r, end.g, end.b, end.a};
    return TweenManager::Current().CreateValue(
        4,
        [get = std::move(get)](float* out) {
            const Color c = get();
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
        },
        [set = std::move(set)](const float* in) { set(Color(in[0], in[1], in[2], in[3])); }, e, duration);
}

Tween Tweens::Fade(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration) {
    // The getter is copied into both closures, since the setter needs it too.
    return TweenManager::Current().CreateValue(
        1, [get](float* out) { out[0] = get().a; },
        [get, set = std::move(set)](const float* in) {
            // Reads the whole colour again at each write, so red, green and blue set by other code
            // during the fade are kept.
            Color c = get();
            c.a = in[0];
            set(c);
        },
        &alpha, duration);
}

Tween Tweens::Move(Transform& transform, const Vector3& end, float duration) {
    // All three components are written at each step, so a change made to any of them during the
    // tween is overwritten.
    return OfTransform(transform, &Transform::Position, &Transform::SetPosition, end, duration);
}

Tween Tweens::MoveLocal(Transform& transform, const Vector3& end, float duration) {
    return OfTransform(transform, &Transform::LocalPosition, &Transform::SetLocalPosition, end, duration);
}

Tween Tweens::Scale(Transform& transform, const Vector3& end, float duration) {
    return OfTransform(transform, &Transform::LocalScale, &Transform::SetLocalScale, end, duration);
}

Tween Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3(end, end, end), duration);
}

Tween Tweens::Rotate(Transform& transform, const Vector3& eulerEnd, float duration) {
    // Each angle runs straight between its two numbers: from 350 to 10 it turns back through 180
    // and does not take the short way of 20 degrees.
    return OfTransform(transform, &Transform::EulerAngles, &Transform::SetEulerAngles, eulerEnd, duration);
}

Tween Tweens::RotateLocal(Transform& transform, const Vector3& eulerEnd, float duration) {
    return OfTransform(transform, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles, eulerEnd, duration);
}

Tween Tweens::Path(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type) {
    Transform* t = &transform;
    return TweenManager::Current()
        .CreatePath(
            [t](float* out) {
                const Vector3 p = t->Position();
                out[0] = p.x;
                out[1] = p.y;
                out[2] = p.z;
            },
            [t](const float* in) { t->SetPosition(Vector3(in[0], in[1], in[2])); }, std::move(waypoints), duration,
            type)
        .SetTarget(t);
}

// Fill it before the manager's next Update: with nothing in it the duration is 0, so it completes
// and is released there.
engine::Sequence Tweens::NewSequence() { return TweenManager::Current().CreateSequence(); }

int Tweens::KillTweensOf(const Object* target, bool complete) {
    // Reaches only the current world's tweens; those running in another world's manager are not
    // found.
    return TweenManager::Current().KillTweensOf(target, complete);
}

void Tweens::KillAll(bool complete) { TweenManager::Current().KillAll(complete); }

}  // namespace engine
