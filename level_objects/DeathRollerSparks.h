#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "vehicles/IDeathRoller.h"

namespace engine {
class GameObject;
class VirtualCamera;
template <class T>
class Fields;
}  // namespace engine

/// A spiked roller. A car that dies on its spikes hands over its visible
/// body, which is drawn onto the roller's surface among sparks; the player's
/// car also gets the death camera. A car killed on its spikes finds it as a death roller.
class DeathRollerSparks : public engine::Behaviour, public IDeathRoller {
public:
    static void Describe(engine::Fields<DeathRollerSparks>& f);

    engine::Ref<engine::VirtualCamera> Cam;
    /// Distance from the roller's centre at which the body comes to rest.
    float Radius = 2;
    /// Seconds the draw onto the roller takes.
    float SuckingTime = 0.5f;
    engine::Ref<engine::GameObject> theSparks;
    /// The sparks show from the level's start.
    bool showAlways = false;

    bool isCarOnSpikes = false;
    engine::Ref<engine::Transform> car;
    float suckingTimer = 0;
    engine::Vector3 startPos;
    engine::Quaternion startRot;
    engine::Vector3 endPos;
    engine::Quaternion endRot;

    /// Takes `body` (the car's drift centre, which carries its visible body)
    /// onto the roller from the first contact point.
    void AddCar(engine::Transform* body, engine::Vector3 contactPoint, bool isPlayer) override;
    void SetVirutalCameraEnabled(bool enabled);
    void OnCheckpoint();

protected:
    void Start() override;
    void Update() override;

private:
    /// The roller's first child carries captured bodies and the sparks.
    engine::Transform* Carrier();
    /// What the car cameras follow of a captured player's body: a point at its origin that keeps the heading
    /// the cameras had. Following the body's own heading, they would swing through it once the body is turned
    /// past upright (its yaw then reads half a turn off).
    void TakeCameras(engine::Transform& body);

    engine::Ref<engine::Transform> cameraTarget_;
    engine::Quaternion cameraHeading_;
};
