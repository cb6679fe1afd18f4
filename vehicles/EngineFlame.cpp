/*
 * Finds the car through the hinge above the engine model each time the object is enabled, then
 * switches the particle emitters every frame by that car's gas state. With no car, no emitters or
 * the garage open, Update leaves the emitters as they are.
 */
#include "vehicles/EngineFlame.h"

#include "core/GameManager.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "vehicles/CarController.h"

void EngineFlame::Describe(engine::Fields<EngineFlame>& f) { f("enginefire", &EngineFlame::enginefire); }

void EngineFlame::OnEnable() {
    // Engine models ride on the car's swinging body: its hinge leads to the car.
    auto* hinge = gameObject().GetComponentInParent<engine::HingeJoint>(true);
    engine::Rigidbody* body = hinge ? hinge->connectedBody.Get() : nullptr;
    carController = body ? body->gameObject().GetComponent<CarController>() : nullptr;
}

void EngineFlame::Update() {
    const CarController* car = carController.Get();
    if (!car || enginefire.empty() || (GameManager::Instance && GameManager::Instance->IsGarageOpen)) return;
    ChangeEngineFire(car->IsGasDown());
}

// Called every frame, so an emitter already playing is left alone; empty references are skipped.
void EngineFlame::ChangeEngineFire(bool enable) {
    for (auto& ref : enginefire) {
        engine::ParticleSystem* p = ref.Get();
        if (!p) continue;
        if (!enable) {
            p->Stop();
        } else if (!p->isPlaying()) {
            p->Play();
        }
    }
}
