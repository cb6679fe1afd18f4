#pragma once

#include "core/Car.h"

/// The test drive's state, which lasts as long as the application runs: the
/// garage's test drive sets it, and while it is on the car catalogue and the
/// car spot give the test-drive car. TestDrive shows it as its own static state.
struct TestDriveState {
    static inline bool IsTestDriving = false;
    static inline Car TestDriveCar = Car::None;
    static inline int TestDrivePaintjob = 0;
    /// No test drive, as in a fresh process.
    static void ResetStatics() {
        IsTestDriving = false;
        TestDriveCar = Car::None;
        TestDrivePaintjob = 0;
    }
};
