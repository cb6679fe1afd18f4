/*
 * Picks one car per day from a fixed list and tells whether a car is on it; both lookups are
 * static and work without a live instance.
 */
#include "garage/TestDriveSpotLightHandler.h"

#include <algorithm>

#include "engine/scene/Fields.h"

TestDriveSpotLightHandler* TestDriveSpotLightHandler::Instance = nullptr;

void TestDriveSpotLightHandler::Describe(engine::Fields<TestDriveSpotLightHandler>&) {}

void TestDriveSpotLightHandler::Awake() { Instance = this; }

void TestDriveSpotLightHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Car TestDriveSpotLightHandler::GetCarFromListByDayNumber(int dayNumber) {
    const int n = static_cast<int>(CarsAvailableForSpotlight.size());
    // The C++ remainder keeps the sign of its left operand: day -1 gives -1, and adding 6 makes it
    // 5, the last entry. Day 7 gives 1.
    const int at = ((dayNumber % n) + n) % n;
    return CarsAvailableForSpotlight[static_cast<std::size_t>(at)];
}

bool TestDriveSpotLightHandler::IsCarIncludedInSpotLightCarsList(Car carType) {
    return std::find(CarsAvailableForSpotlight.begin(), CarsAvailableForSpotlight.end(), carType) !=
           CarsAvailableForSpotlight.end();
}
