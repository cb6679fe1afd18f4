#pragma once

#include "core/TestDriveState.h"
#include "engine/scene/Behaviour.h"

/// The test drive of a car the player does not own. Only the state the car
/// catalogue reads exists so far: IsTestDriving, TestDriveCar and
/// TestDrivePaintjob, which live in core with the catalogue that reads them.
class TestDrive : public engine::Behaviour, public TestDriveState {};
