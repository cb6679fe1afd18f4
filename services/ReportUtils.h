#pragma once

#include "core/Car.h"
#include "services/UpgradeWay.h"

namespace Common {

/// The analytics keys of car purchases, test drives and upgrades. Cars
/// without a key send nothing.
class ReportUtils {
public:
    static void BuyCar(Car car);
    static void TestDrive(Car car);
    /// Reports the car level reached, under a key naming the car and how it was paid.
    static void UpgradeCar(Car car, int carLevel, UpgradeWay way);

    /// The key each of them sends; "" when it sends nothing.
    static const char* BuyCarKey(Car car);
    static const char* TestDriveKey(Car car);
    static const char* UpgradeBaseKey(Car car);
};

}  // namespace Common
