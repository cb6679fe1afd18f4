#include "garage/TestDrive.h"

bool TestDrive::IsTestDriving = false;
Car TestDrive::TestDriveCar = Car::None;
int TestDrive::TestDrivePaintjob = 0;

void TestDrive::ResetStatics() {
    IsTestDriving = false;
    TestDriveCar = Car::None;
    TestDrivePaintjob = 0;
}
