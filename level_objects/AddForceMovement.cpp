/*
 * Reads the arrow keys in every physics step and turns them into force and torque on the wired
 * body, or on its own if none is wired.
 */
#include "level_objects/AddForceMovement.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void AddForceMovement::Start() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
}

void AddForceMovement::FixedUpdate() {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    using engine::Input;
    using engine::KeyCode;
    const engine::Vector3 forward = transform().Forward();
    const engine::Vector3 right = transform().Right();
    // Up pushes against the forward axis, and opposite keys held together cancel out.
    if (Input::GetKey(KeyCode::UpArrow)) body->AddForce(-forward * moveForce);
    if (Input::GetKey(KeyCode::DownArrow)) body->AddForce(forward * moveForce);
    if (Input::GetKey(KeyCode::LeftArrow)) body->AddTorque(right * moveForce);
    if (Input::GetKey(KeyCode::RightArrow)) body->AddTorque(-right * moveForce);
}
