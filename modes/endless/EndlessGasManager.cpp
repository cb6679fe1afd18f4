/*
 * Runs the fuel tank: each frame takes the elapsed time off it, cans put quarter tanks back, and
 * reaching zero kills the car. Setting a player car refills the tank and records where that car
 * stood, which is what holds back the burning until it moves. Cans call in when the car gets near,
 * and the fuel left decides their fate.
 */
#include "modes/endless/EndlessGasManager.h"

#include <cmath>

#include "core/FailReason.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "level/LevelController.h"
#include "modes/endless/EndlessGasPickUp.h"
#include "vehicles/CarController.h"

EndlessGasManager* EndlessGasManager::Instance = nullptr;

void EndlessGasManager::Describe(engine::Fields<EndlessGasManager>& f) {
    f("gasMaxAmount", &EndlessGasManager::gasMaxAmount);
}

void EndlessGasManager::Awake() {
    Instance = this;
    gasCurrent_ = gasMaxAmount;
}

void EndlessGasManager::Start() {
    // Cans draw from this same generator through FuelRandom, so an extra draw anywhere shifts the
    // results of all later ones.
    fuel_.Seed(EndlessRandom::SeedOf(EndlessRandom::Stream::Fuel));
    LevelController* level = LevelController::Instance;
    if (!level) return;
    Listen(level->OnPlayerCarSet, [this] { OnPlayerCarSet(); });
    // A car already in would otherwise never burn fuel.
    if (level->PlayerCar) OnPlayerCarSet();
}

void EndlessGasManager::OnDestroy() {
    StopListening();
    if (Instance == this) Instance = nullptr;
}

void EndlessGasManager::OnPlayerCarSet() {
    LevelController* level = LevelController::Instance;
    CarController* car = level ? level->PlayerCar.Get() : nullptr;
    if (!car) return;
    playerCar = car;
    playerSet = true;
    playerStartX = car->transform().Position().x;
    gasCurrent_ = gasMaxAmount;
    // Worked out again from the described maximum: a tank of 100 gives 25 per quarter.
    quaterTank = gasMaxAmount * 0.25f;
}

void EndlessGasManager::Update() {
    CarController* car = playerCar.Get();
    if (!playerSet || !car || !car->IsAlive) return;
    // A car that has not left the spot where it was set burns nothing.
    if (std::fabs(car->transform().Position().x - playerStartX) <= 1) return;
    gasCurrent_ -= engine::Time::DeltaTime();
    if (gasCurrent_ <= 0) GasRunOut();
}

void EndlessGasManager::SetNewPickUp(EndlessGasPickUp& pickUp) {
    bool stays = true;
    // With a tank of 100, a can is hidden above 75, stays only on a draw of 0 above 25, and stays
    // without a draw at 25 or less.
    if (gasCurrent_ > 0.75f * gasMaxAmount) {
        stays = false;
    } else if (gasCurrent_ > 0.25f * gasMaxAmount) {
        stays = fuel_.Range(0, 3) == 0;
    }
    if (!stays) {
        pickUp.gameObject().SetActive(false);
        return;
    }
    pickUp.SetValue(1);
}

void EndlessGasManager::AddGas(int gasMult) {
    // Fuel over the maximum is lost: 90 plus one quarter of 25 ends at 100, not 115.
    gasCurrent_ = engine::Mathf::Min(gasMaxAmount, gasCurrent_ + quaterTank * static_cast<float>(gasMult));
}

void EndlessGasManager::GasRunOut() {
    if (CarController* car = playerCar.Get()) car->SetDead(FailReason::KillZoned);
}

int EndlessGasManager::gasAmountPrecent() const { return engine::Mathf::RoundToInt(gasCurrent_ / gasMaxAmount * 100); }
