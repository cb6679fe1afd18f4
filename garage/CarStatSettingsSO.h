/*
 * Holds the empty and full ends of the power, flip speed and top speed bars. Describe registers
 * them by field name, and CarStatUI::SetStatValues picks the pair for its stat and maps the
 * measured value between them. Mass has no pair because that stat is shown as a number only.
 */
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

/// The ends of the garage's stat bars: a value at the minimum shows an empty
/// bar, one at the maximum a full bar.
class CarStatSettingsSO : public engine::SettingsAsset {
public:
    static void Describe(engine::Fields<CarStatSettingsSO>& f) {
        f("powerSliderMaxValue", &CarStatSettingsSO::powerSliderMaxValue);
        f("flipSpeedSliderMaxValue", &CarStatSettingsSO::flipSpeedSliderMaxValue);
        f("topSpeedMaxValue", &CarStatSettingsSO::topSpeedMaxValue);
        f("powerSliderMinValue", &CarStatSettingsSO::powerSliderMinValue);
        f("flipSpeedSliderMinValue", &CarStatSettingsSO::flipSpeedSliderMinValue);
        f("topSpeedMinValue", &CarStatSettingsSO::topSpeedMinValue);
    }

    // With the default ends 0 and 1 a power of 120 is clamped to a full bar, so real ends are
    // needed before the bars can tell cars apart.
    float powerSliderMaxValue = 1;
    float flipSpeedSliderMaxValue = 1;
    float topSpeedMaxValue = 1;
    float powerSliderMinValue = 0;
    float flipSpeedSliderMinValue = 0;
    float topSpeedMinValue = 0;

    float PowerSliderMaxValue() const { return powerSliderMaxValue; }
    float FlipSpeedSliderMaxValue() const { return flipSpeedSliderMaxValue; }
    float TopSpeedSliderMaxValue() const { return topSpeedMaxValue; }
    float PowerSliderMinValue() const { return powerSliderMinValue; }
    float FlipSpeedSliderMinValue() const { return flipSpeedSliderMinValue; }
    float TopSpeedSliderMinValue() const { return topSpeedMinValue; }
};
