/*
 * Computes the numbers behind the stat bars from a car's tuning, its rigidbodies and its upgrade
 * bonuses. The helpers above the public methods settle what the table contributes and which
 * rigidbody is the main one; the formulas then combine these. No state is kept between calls, so a
 * caller can ask for the same car at several levels and compare the results, as CarStatUI does.
 */
#include "garage/CarStatsHelper.h"

#include <algorithm>

#include "core/CarStatType.h"
#include "core/CarUpgradeStorage.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "vehicles/CarController.h"

namespace {

// The bonuses at the level; zeros for no level or no table.
CarUpgradeStorage::Bonuses BonusesAt(const CarController& c, const CarUpgradeStorage* storage, int level) {
    // Of the four bonuses, the formulas below read index 0 for power, 1 for flip speed and 3 for
    // top speed.
    if (!storage || level < 0) return {0, 0, 0, 0};
    return storage->GetLevelBonusesForCarAtLevel(c.CarType, level);
}

bool HasTable(const CarController& c, const CarUpgradeStorage* storage) {
    // A storage that has no levels for this car counts as no table.
    return storage && storage->GetAmountOfUpgradeLevelsForCar(c.CarType) > 0;
}

const engine::Rigidbody* Body(const CarController& c) {
    // The car's own reference comes first; the component lookup covers a car whose RB is not set.
    if (const engine::Rigidbody* rb = c.RB.Get()) return rb;
    return c.gameObject().GetComponent<engine::Rigidbody>();
}

}  // namespace

float CarStatsHelper::GetTotalMassByCarController(const CarController& carController) {
    // A body that is absent adds nothing, so a car with neither weighs 0.
    float mass = 0;
    if (const engine::Rigidbody* rb = Body(carController)) mass += rb->mass;
    if (const engine::Rigidbody* wobbly = carController.wobblyBody()) mass += wobbly->mass;
    return mass;
}

float CarStatsHelper::GetVisualHorsePowerValueByCarController(const CarController& carController, int engineLevel,
                                                              const CarUpgradeStorage* carUpgradeStorage,
                                                              int carUpgradeLevel) {
    float power;
    if (HasTable(carController, carUpgradeStorage)) {
        // At level -1 the bonus is 0 and the engine index still has no say. With EngineForce 1000,
        // a bonus of 0.1 and a mass of 200, the result is 1100 - 100 = 1000.
        const float bonus = BonusesAt(carController, carUpgradeStorage, carUpgradeLevel)[0];
        power = carController.EngineForce * (1.0f + bonus);
    } else {
        // Each engine step adds 2 percent of the base force: index 5 turns 1000 into 1100 before
        // the mass is taken off.
        power = carController.EngineForce * (1.0f + 0.02f * static_cast<float>(engineLevel));
    }
    return power - 0.5f * GetTotalMassByCarController(carController);
}

float CarStatsHelper::GetVisualFlipSpeedValueByCarController(const CarController& carController,
                                                             const CarUpgradeStorage* carUpgradeStorage,
                                                             int carUpgradeLevel) {
    float drag = 0;
    if (const engine::Rigidbody* wobbly = carController.wobblyBody()) drag += wobbly->angularDrag;
    if (const engine::Rigidbody* rb = Body(carController)) drag += rb->angularDrag;
    // The floor keeps low or zero drag from inflating the result or dividing by zero. A torque of
    // 300 with drags 1 and 2 gives 300 / 1.5 = 200; with drags 0.5 and 0.5 the divisor is lifted
    // to 1.25 and gives 240.
    float flip = carController.FlipTorqueOnAir / std::max(1.25f, drag / 2.0f);
    if (HasTable(carController, carUpgradeStorage) && carUpgradeLevel != -1)
        flip *= 1.0f + BonusesAt(carController, carUpgradeStorage, carUpgradeLevel)[1];
    return flip;
}

float CarStatsHelper::GetVisualTopSpeedValueByCarController(const CarController& carController,
                                                            const CarUpgradeStorage* carUpgradeStorage,
                                                            int carUpgradeLevel) {
    // The unmodified speed is kept for the boost term: base 100, bonus 0.2 and a boost of 30
    // percent give 120 + 30 = 150, not 156.
    const float base = carController.MaxSpeedKMH;
    float top = base;
    if (HasTable(carController, carUpgradeStorage) && carUpgradeLevel != -1)
        top *= 1.0f + BonusesAt(carController, carUpgradeStorage, carUpgradeLevel)[3];
    // The bar adds the boost share of the base speed, not of the upgraded one.
    return top + carController.speedBoostMaxPercentage / 100.0f * base;
}
