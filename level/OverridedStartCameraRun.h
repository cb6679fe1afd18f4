#pragma once

#include "engine/runtime/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace engine {
class DollyCart;
class VirtualCamera;
template <class T>
class Fields;
}  // namespace engine

/// A level's own start run on its own dolly track, used instead of the
/// camera controller's standard one. The controller starts and stops it.
class OverridedStartCameraRun : public engine::Behaviour {
public:
    static void Describe(engine::Fields<OverridedStartCameraRun>& f);

    engine::Ref<engine::VirtualCamera> CartCamera;
    /// Authored with the run; the cart below this object knows its track.
    engine::Ref<engine::Transform> Track;
    float StartCameraDriveTime = 2;
    bool SetPosition = false;
    bool isStartCameraOn = false;
    engine::Ref<engine::DollyCart> cart;
    engine::Ref<engine::Transform> target;
    float cartTimer = 0;

    /// Seconds the camera stays on after a normal stop, while the view blends away.
    static constexpr float StopDelay = 2;

    void StartDrive(engine::Transform* car);
    void StopDrive(bool instantEnd);

protected:
    void Start() override;
    void Update() override;

private:
    void FindCart();
    engine::Routine DisableLater(engine::Ref<engine::VirtualCamera> camera);
};
