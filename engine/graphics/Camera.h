#pragma once

#include "engine/graphics/RenderTexture.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// What clears a camera's view before it draws.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A view into the world: perspective by vertical field of view in degrees,
/// or orthographic. Cameras draw in order of depth, lowest first, each into
/// its part (rect, 0..1 of the width and height) of the window, or into its
/// target texture when it has one. It looks along its object's forward axis.
class Camera : public Behaviour {
public:
    static void Describe(Fields<Camera>& f);

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    /// Layers drawn, one bit per layer.
    int cullingMask = -1;
    /// Extra buffers the camera renders, DepthTextureDepth among them.
    static constexpr int DepthTextureDepth = 1;
    int depthTextureMode = 0;
    /// The part of the target drawn into, in 0..1 of its width and height.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    /// Drawn into this instead of the window when set.
    AssetRef<RenderTexture> targetTexture;

    /// The first enabled camera tagged "MainCamera" on an active object of
    /// the current world, if any.
    static Camera* main();

    /// Where a world point shows in this camera's view of that width/height
    /// ratio: x and y from 0 (left, bottom) to 1 (right, top), z the distance
    /// in front of the camera (negative behind it).
    Vector3 WorldToViewportPoint(const Vector3& point, float aspect) const;
    /// The world point at viewport place (x, y) and distance z in front of
    /// the camera; the inverse of WorldToViewportPoint.
    Vector3 ViewportToWorldPoint(const Vector3& viewport, float aspect) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int drawPlace_ = -1;  ///< in the world's render registry
};

}  // namespace engine
