#pragma once

/// A top bar that follows an experience bar while it counts: the level and
/// the reached share of it. The menu's top bar (garage folder) fills it.
class IExperienceTopBar {
public:
    virtual void UpdateExperienceSlider(float sliderValue, int level) = 0;

protected:
    ~IExperienceTopBar() = default;
};
