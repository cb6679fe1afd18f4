#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
class RectTransform;
template <class T>
class Fields;
}  // namespace engine

/// A world-space panel pinned to a place of the screen: it eases each frame
/// toward the world point under that screen point and turns with the camera.
class WorldSpaceCanvasFollowCamera : public engine::Behaviour {
public:
    static void Describe(engine::Fields<WorldSpaceCanvasFollowCamera>& f);

    /// Depth added beyond the authored one.
    static constexpr float kExtraDepth = 5;
    /// Share of the way moved (and turned) each frame.
    static constexpr float kFollowShare = 0.5f;

    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Camera> mainCam;
    engine::Vector3 rotationOffset;
    engine::Vector3 positionOffset;
    engine::Vector3 relativePositionOffset;
    bool anchorToLeftSideOfScreen = false;
    bool useRelativePositionOffset = false;

    /// The pinned screen point in pixels (x, y) and its depth (z).
    engine::Vector3 ScreenPoint() const;

protected:
    void Start() override;
    void LateUpdate() override;
};
