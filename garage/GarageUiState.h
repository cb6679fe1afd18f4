#pragma once

/// The garage screen's states.
enum class GarageUiState : int {
    SELECT_CAR = 0,
    CUSTOMIZE_CAR = 1,
    UPGRADE_IN_PROGRESS = 2,
    UPGRADE_PREVIEW = 3,
};
