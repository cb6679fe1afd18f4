#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"
#include "modes/endless/EndlessRandom.h"

class CarController;
class EndlessGasPickUp;

/// The endless run's fuel tank: full for each new car, it empties by one
/// unit per second of game time once the car has moved more than 1 unit
/// from where it was set, and an empty tank kills the car (KillZoned). It
/// decides, for each can the car comes near, whether the can shows itself.
class EndlessGasManager : public engine::Behaviour {
public:
    static void Describe(engine::Fields<EndlessGasManager>& f);

    static EndlessGasManager* Instance;

    float gasMaxAmount = 100;
    float quaterTank = 25;
    engine::Ref<CarController> playerCar;
    bool playerSet = false;
    float playerStartX = 0;

    /// Fuel left, in seconds of running.
    float gasCurrent() const { return gasCurrent_; }
    void SetGasCurrent(float gas) { gasCurrent_ = gas; }
    /// Shows or hides a can the car has come near, by the fuel left.
    void SetNewPickUp(EndlessGasPickUp& pickUp);
    /// `gasMult` quarter tanks more, up to a full tank.
    void AddGas(int gasMult);
    /// Kills the player car: the tank is empty.
    void GasRunOut();
    /// The fuel left as a whole percentage of a full tank.
    int gasAmountPrecent() const;
    EndlessRandom& FuelRandom() { return fuel_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnPlayerCarSet();

    float gasCurrent_ = 100;
    EndlessRandom fuel_;
};
