/*
 * Hands collisions on this object to the CarController found once, in Start, under its parent;
 * while there is none, the hits are dropped.
 */
#include "vehicles/CollisionForward.h"

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "vehicles/CarController.h"

void CollisionForward::Start() {
    if (engine::Transform* parent = transform().Parent())
        car = parent->gameObject().GetComponentInChildren<CarController>();
}

void CollisionForward::OnCollisionEnter(const engine::Collision& collision) {
    if (CarController* c = car.Get()) c->ForwardedCollision(collision);
}
