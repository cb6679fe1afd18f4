#pragma once

/// Why an extra camera is raised; decides its priority over the car cameras.
enum class VirtualCameraType : int { Start = 0, Car = 1, CameraZone = 2, Death = 3, Goal = 4 };
