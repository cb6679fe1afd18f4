#pragma once

#include "engine/runtime/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}  // namespace engine

/// A flat sign that always faces the screen plane: it takes the main
/// camera's rotation, looking the camera up again after each scene load.
class RotateTowardsCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mainCam;

    /// Whether it listens for scene loads now.
    bool ListensForSceneLoads() const { return sceneLoaded_.Active(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    engine::Subscription sceneLoaded_;
};
