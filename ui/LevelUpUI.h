#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class RectTransform;
class Slider;
}  // namespace engine

/// An older radial level display: a slider over an arc with evenly spread
/// border pieces. It reads no experience and pays nothing; no screen enables it.
class LevelUpUI : public engine::Behaviour {
public:
    struct SetupProperties {
        engine::Ref<engine::Slider> xpSlider;
        std::vector<engine::Ref<engine::RectTransform>> segmentBorderRectTransforms;
        int segmentAmount = 10;
        float fillStartAngle = 30;
        float prizeDistanceFromCenter = 0;
        static void Describe(engine::Fields<SetupProperties>& f);
    };
    struct LevelUpPrize {};

    static void Describe(engine::Fields<LevelUpUI>& f);

    SetupProperties setupProperties;
    engine::Ref<engine::RectTransform> xpSliderRectTransform;
    float currentVisibleExperience = 250;
    float experienceStartingPoint = 250;
    float experienceGoal = 720;
    float currentSliderMin = 250;
    float currentSliderMax = 1000;

    void Setup();
    void PlacePiecesInPlace();
    void DEBUG_ReSetup() {}
    void DEBUG_AddXP() {}

protected:
    void OnEnable() override { Setup(); }
};
