#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// What clears a camera's view before it draws.
enum class CameraClearFlags : int { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A view into the world: perspective by vertical field of view in degrees,
/// or orthographic. Cameras draw in order of depth, lowest first.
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

    /// The camera tagged "MainCamera" that is active, if any.
    static Camera* main();
};

}  // namespace engine
