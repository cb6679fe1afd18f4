#pragma once

#include "core/Car.h"

/// The test drive's state, which lasts as long as the application runs: the
/// garage's test drive and the level offer set it, and while it is on the car
/// catalogue and the car spot give the test-drive car. TestDrive shows it as
/// its own static state, with the level offer's cadence.
struct TestDriveState {
    static inline bool IsTestDriving = false;
    static inline Car TestDriveCar = Car::None;
    static inline int TestDrivePaintjob = 0;
    // The level offer comes at the nextAdIndex-th counted level load, then every frequency-th.
    static inline int frequency = 2;
    static inline int nextAdIndex = 3;
    static inline int levelStartsCounter = 0;
    /// No test drive, as in a fresh process.
    static void ResetStatics() {
        IsTestDriving = false;
        TestDriveCar = Car::None;
        TestDrivePaintjob = 0;
        frequency = 2;
        nextAdIndex = 3;
        levelStartsCounter = 0;
    }
};
