#pragma once

#include <span>

#include "vehicles/PositionSliderData.h"

/// The level progress slider's ghost marker, for the ghost car that the
/// slider cannot see from below: a ghost hands over its samples once its
/// model is loaded and takes them back when it goes. The slider fills the
/// slot while it lives.
class IPositionMarkers {
public:
    /// The slider, or none.
    static inline IPositionMarkers* Instance = nullptr;

    /// The samples are copied; the first marker follows them from now on.
    virtual void AddGhostPositionSliderData(std::span<const PositionSliderData> samples) = 0;
    virtual void RemoveGhostPositionSliderData() = 0;

protected:
    ~IPositionMarkers() = default;
};
