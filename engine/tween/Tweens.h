#pragma once

#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/tween/PathType.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

/// Making tweens in the current world. Transform tweens are linked to their
/// transform, so they stop silently when it is destroyed; tweens of a getter
/// and setter can be linked with SetTarget.
///
///     Tweens::Move(coin.transform(), {0, 2, 0}, 0.5f).SetRelative().SetEase(Ease::OutBack);
class Tweens {
public:
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(const Vector3&)> set, const Vector3& end,
                    float duration);
    static Tween To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& end,
                    float duration);
    /// Only the alpha of a colour.
    static Tween Fade(std::function<Color()> get, std::function<void(const Color&)> set, float alpha, float duration);

    static Tween Move(Transform& transform, const Vector3& end, float duration);
    static Tween MoveLocal(Transform& transform, const Vector3& end, float duration);
    static Tween Scale(Transform& transform, const Vector3& end, float duration);
    static Tween Scale(Transform& transform, float end, float duration);
    /// World euler angles in degrees, interpolated angle by angle.
    static Tween Rotate(Transform& transform, const Vector3& eulerEnd, float duration);
    static Tween RotateLocal(Transform& transform, const Vector3& eulerEnd, float duration);
    /// The world position through the waypoints, starting where the transform is.
    static Tween Path(Transform& transform, std::vector<Vector3> waypoints, float duration,
                      PathType type = PathType::Linear);

    static engine::Sequence NewSequence();
    static int KillTweensOf(const Object* target, bool complete = false);
    static void KillAll(bool complete = false);
};

}  // namespace engine
