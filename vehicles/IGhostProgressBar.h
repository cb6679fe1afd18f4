#pragma once

class GhostCarController;

/// The in-game position bar (`PositionSlider`, above the vehicles) as an
/// event ghost hands it its progress points
/// (`GhostCarController::GetPositionSliderData`). The bar fills the slot
/// while it lives.
class IGhostProgressBar {
public:
    /// The position bar, or none.
    static inline IGhostProgressBar* Instance = nullptr;

    virtual void AddGhostPositionSliderData(GhostCarController& ghost) = 0;
    virtual void RemoveGhostPositionSliderData(GhostCarController& ghost) = 0;

protected:
    ~IGhostProgressBar() = default;
};
