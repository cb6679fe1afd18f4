#include "garage/TestDrive.h"

bool TestDrive::IsTestDriving = false;
Car TestDrive::TestDriveCar = Car::None;
int TestDrive::TestDrivePaintjob = 0;
