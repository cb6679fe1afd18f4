/*
 * Keeps its object at a set offset from the followed object, looking at it.
 */
#include "level/CameraFollow.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void CameraFollow::Describe(engine::Fields<CameraFollow>& f) {
    f("carToFollow", &CameraFollow::carToFollow);
    f("offset", &CameraFollow::offset);
}

void CameraFollow::LateUpdate() {
    if (!carToFollow) return;
    const engine::Transform& car = carToFollow->transform();
    const engine::Vector3 p = car.Position();
    // Height goes along world up, so the camera's height ignores the car's roll.
    transform().SetPosition(p + car.Right() * offset.x + engine::Vector3::up() * offset.y + car.Forward() * offset.z);
    transform().LookAt(p);
}
