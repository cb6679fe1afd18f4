#include "vehicles/CarController.h"

void CarController::Start() { RB = GetComponent<engine::Rigidbody>(); }
