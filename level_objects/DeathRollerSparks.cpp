/*
 * Draws a captured car body onto a roller and holds the cameras' heading steady meanwhile. AddCar
 * works out a start and an end pose in the carrier's local space, and Update blends between them
 * over SuckingTime. For the player's car it also switches on the death camera and gives the camera
 * controller a point on the body to follow. OnCheckpoint ends the capture and destroys the body.
 */
#include "level_objects/DeathRollerSparks.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/CameraController.h"
#include "level/LevelController.h"
#include "level_objects/LevelObjectCars.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void DeathRollerSparks::Describe(engine::Fields<DeathRollerSparks>& f) {
    f("Cam", &DeathRollerSparks::Cam);
    f("Radius", &DeathRollerSparks::Radius);
    f("SuckingTime", &DeathRollerSparks::SuckingTime);
    f("theSparks", &DeathRollerSparks::theSparks);
    f("showAlways", &DeathRollerSparks::showAlways);
}

Transform* DeathRollerSparks::Carrier() {
    Transform& t = transform();
    return t.ChildCount() > 0 ? t.GetChild(0) : &t;
}

void DeathRollerSparks::Start() {
    if (engine::GameObject* sparks = theSparks.Get()) {
        sparks->SetActive(showAlways);
    } else {
        LevelObjectCars::Refuse(gameObject(), "DeathRollerSparks", "sparks in theSparks");
    }
    if (LevelController* level = LevelController::Instance)
        Listen(level->OnCheckpointActivated, [this] { OnCheckpoint(); });
    SetVirutalCameraEnabled(false);
}

void DeathRollerSparks::AddCar(Transform* body, Vector3 contactPoint, bool isPlayer) {
    if (!body) return;
    Transform* carrier = Carrier();
    suckingTimer = 0;
    isCarOnSpikes = true;
    car = body;
    body->SetParent(carrier, true);
    // Read after the change of parent, so the start pose is in the carrier's space like the end
    // pose, and the body moves with the carrier during the draw.
    startPos = body->LocalPosition();
    startRot = body->LocalRotation();

    // Turn the body about the contact so that its underside faces the roller.
    const Vector3 roller = transform().Position();
    const Vector3 w = roller - body->Position();
    float angle = Vector3::SignedAngle(body->Up(), w, body->Right());
    // Takes whichever of the body's up and down directions lies nearer the roller, so the turn
    // stays within 90 degrees: an angle of 120 from up becomes -60 from down.
    if (engine::Mathf::Abs(angle) > 90) angle = Vector3::SignedAngle(-body->Up(), w, body->Right());
    body->RotateAround(contactPoint, body->Right(), angle);
    const Vector3 out = (body->Position() - roller).Normalized();
    body->SetPosition(roller + out * Radius);
    // The end pose is found by really placing the body there and reading it back; the start pose
    // is restored further down.
    endPos = body->LocalPosition();
    endRot = body->LocalRotation();

    // Must come before the body goes back to its start pose, because the sparks' rotation is taken
    // from the body at its resting place, pointing away from the roller.
    if (engine::GameObject* sparks = theSparks.Get()) {
        Transform& s = sparks->transform();
        s.SetParent(carrier, false);
        s.SetLocalPosition(endPos);
        s.SetRotation(Quaternion::LookRotation(body->Position() - roller));
        sparks->SetActive(true);
    }
    body->SetLocalPosition(startPos);
    body->SetLocalRotation(startRot);
    if (isPlayer) {
        SetVirutalCameraEnabled(true);
        TakeCameras(*body);
    }
}

void DeathRollerSparks::TakeCameras(Transform& body) {
    CameraController* cameras = CameraController::Instance;
    if (!cameras) return;
    // The heading the cameras followed the car with; a body's own, read before it is turned, without a car.
    const Transform* followed = cameras->target.Get();
    // Without a followed target only the body's yaw is kept, leaving out its pitch and roll.
    cameraHeading_ = followed ? followed->Rotation() : Quaternion::Euler(0, body.EulerAngles().y, 0);
    engine::GameObject* point =
        engine::World::Current().CreateObject("DeathCameraTarget", body.gameObject().GetScene());
    point->transform().SetParent(&body, false);
    point->transform().SetRotation(cameraHeading_);
    cameraTarget_ = &point->transform();
    cameras->SetNewTarget(point);
}

void DeathRollerSparks::Update() {
    if (isCarOnSpikes) {
        suckingTimer += engine::Time::DeltaTime();
        // A SuckingTime of 0 or less finishes the draw in the first update.
        const float t = SuckingTime > 0 ? suckingTimer / SuckingTime : 1.0f;
        if (Transform* body = car.Get()) {
            // Limits the blend to the end pose: with a SuckingTime of 0.5, a timer of 0.25 is
            // halfway, and 0.6 gives 1.2, which becomes 1.
            const float k = engine::Mathf::Clamp01(t);
            body->SetLocalPosition(startPos + (endPos - startPos) * k);
            body->SetLocalRotation(Quaternion::Lerp(startRot, endRot, k));
        }
        // Only the blend ends here; car stays set so that OnCheckpoint can still find the body.
        if (t >= 1) isCarOnSpikes = false;
    }
    // Rides on the body, turning with it: turned back every frame.
    if (Transform* point = cameraTarget_.Get()) point->SetRotation(cameraHeading_);
}

// Switching on goes through the camera controller, while switching off acts on the camera itself,
// so it also works when there is no controller.
void DeathRollerSparks::SetVirutalCameraEnabled(bool enabled) {
    engine::VirtualCamera* cam = Cam.Get();
    if (!cam) return;
    if (enabled) {
        if (CameraController* cameras = CameraController::Instance)
            cameras->SetVirtualCamera(cam, VirtualCameraType::Death);
        return;
    }
    cam->priority = 0;
    cam->gameObject().SetActive(false);
}

void DeathRollerSparks::OnCheckpoint() {
    if (engine::GameObject* sparks = theSparks.Get()) sparks->SetActive(false);
    SetVirutalCameraEnabled(false);
    isCarOnSpikes = false;
    // The revive has made a new car; the captured body is left over.
    if (Transform* body = car.Get()) engine::World::Current().Destroy(&body->gameObject());
    car.Reset();
    cameraTarget_.Reset();
}
