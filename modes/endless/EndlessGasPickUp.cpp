/*
 * Lets a fuel can make one decision and give one refill. Coming near the car triggers the
 * decision, which the fuel manager takes and which may end in SetValue; touching the car's
 * collider triggers the refill. Two separate flags guard these steps, so neither repeats.
 */
#include "modes/endless/EndlessGasPickUp.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessGasManager.h"
#include "vehicles/CarController.h"

void EndlessGasPickUp::Describe(engine::Fields<EndlessGasPickUp>& f) {
    f("gasMult", &EndlessGasPickUp::gasMult);
    f("hardGasPickUp", &EndlessGasPickUp::hardGasPickUp);
}

void EndlessGasPickUp::Start() {
    if (LevelController* level = LevelController::Instance) {
        playerCar = level->PlayerCar;
        Listen(level->OnPlayerCarSet, [this] {
            // Reads the level again when the event fires, so the can follows the new car and does
            // not hold on to an old level pointer.
            if (LevelController* l = LevelController::Instance) playerCar = l->PlayerCar;
        });
    }
}

void EndlessGasPickUp::OnDestroy() { StopListening(); }

void EndlessGasPickUp::Update() {
    const CarController* car = playerCar.Get();
    if (!car || onlyOnce) return;
    // A can behind the car passes the test too.
    if (transform().Position().x - car->transform().Position().x < 100) {
        // Set before the manager is looked up, so without a manager the can simply stays as it is
        // and does not ask again.
        onlyOnce = true;
        if (EndlessGasManager* gas = EndlessGasManager::Instance) gas->SetNewPickUp(*this);
    }
}

void EndlessGasPickUp::SetValue(int mult) {
    gasMult = mult;
    EndlessGasPickUp* hard = hardGasPickUp.Get();
    EndlessGasManager* gas = EndlessGasManager::Instance;
    if (!hard || !gas) return;
    // A draw of 0 swaps this can for the hard one; any other draw leaves this one in place.
    if (gas->FuelRandom().Range(0, 2) == 0) {
        hard->gameObject().SetActive(true);
        gameObject().SetActive(false);
    }
}

void EndlessGasPickUp::OnTriggerEnter(engine::Collider& other) {
    if (collected) return;
    // The search goes up through the parents, so a collider on a child part of the car counts too.
    const CarController* car = other.GetComponentInParent<CarController>();
    const LevelController* level = LevelController::Instance;
    if (!car || !level || level->PlayerCar.Get() != car) return;
    collected = true;
    if (EndlessGasManager* gas = EndlessGasManager::Instance) gas->AddGas(gasMult);
    gameObject().SetActive(false);
}
