/*
 * Moves an object along a DollyTrack. Both the frame update and SetPosition end in Place, which
 * reads the track afresh and sets position and rotation together.
 */
#include "engine/camera/DollyCart.h"

#include "engine/camera/DollyTrack.h"
#include "engine/math/Quaternion.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Transform.h"

namespace engine {

void DollyCart::Describe(Fields<DollyCart>& f) {
    f("track", &DollyCart::track);
    f("position", &DollyCart::position);
    f("speed", &DollyCart::speed);
}

void DollyCart::SetPosition(float normalized) {
    position = normalized;
    Place();
}

void DollyCart::Update() {
    if (speed != 0) position += speed * Time::DeltaTime();
    // Every frame: the track itself may have been moved.
    Place();
}

void DollyCart::Place() {
    const DollyTrack* path = track.Get();
    if (!path) return;
    // Written back so the value stays in range: on a looped track 1.25 becomes 0.25, on an open
    // one it stops at 1.
    position = path->Standardize(position);
    const Vector3 tangent = path->EvaluateTangent(position);
    transform().SetPositionAndRotation(path->EvaluatePosition(position), Quaternion::LookRotation(tangent));
}

}  // namespace engine
