#pragma once

/// Where endless points come from.
enum class PointSource : int { DISTANCE = 0, FRONTFLIP = 1, BACKFLIP = 2, FLAME_WHEEL = 3 };
