#pragma once

#include "core/Car.h"
#include "engine/scene/Behaviour.h"

/// The test drive of a car the player does not own. Only the state the car
/// catalogue reads exists so far.
class TestDrive : public engine::Behaviour {
public:
    static bool IsTestDriving;
    static Car TestDriveCar;
    static int TestDrivePaintjob;
    /// No test drive, as in a fresh process.
    static void ResetStatics();
};
