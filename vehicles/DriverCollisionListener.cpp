#include "vehicles/DriverCollisionListener.h"

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/CarController.h"

void DriverCollisionListener::OnCollisionEnter(const engine::Collision&) {
    // The car sits below the template's "carmain" node, not necessarily above the head.
    engine::Transform* node = &transform();
    while (node->Parent() && !node->gameObject().CompareTag("carmain")) node = node->Parent();
    if (CarController* car = node->gameObject().GetComponentInChildren<CarController>())
        car->SetDead(FailReason::Crash);
}
