#pragma once

class CarController;
class CarUpgradeStorage;

/// The stat formulas of the garage's bars, from a car model's tuning and its
/// upgrade bonuses. A level of -1 stands for no upgrade level; a null storage
/// for a car without an upgrade table.
class CarStatsHelper {
public:
    /// The car body's mass plus the hinged visual body's.
    static float GetTotalMassByCarController(const CarController& carController);
    /// With a table: EngineForce x (1 + bonus); without: EngineForce x (1 + 0.02 x engine index); minus half the mass.
    static float GetVisualHorsePowerValueByCarController(const CarController& carController, int engineLevel,
                                                         const CarUpgradeStorage* carUpgradeStorage,
                                                         int carUpgradeLevel);
    /// The air flip torque over the bodies' mean angular drag (at least 1.25), times 1 + the bonus.
    static float GetVisualFlipSpeedValueByCarController(const CarController& carController,
                                                        const CarUpgradeStorage* carUpgradeStorage,
                                                        int carUpgradeLevel);
    /// MaxSpeedKMH x (1 + bonus), plus the boost share of the base top speed.
    static float GetVisualTopSpeedValueByCarController(const CarController& carController,
                                                       const CarUpgradeStorage* carUpgradeStorage, int carUpgradeLevel);
};
