/*
 * Draws a radial level bar by turning objects about z. Enabling the component runs Setup, which
 * copies the stored range into the slider, caches its RectTransform and then calls
 * PlacePiecesInPlace to rotate the bar and its border pieces. Without a slider nothing is placed
 * at all.
 */
#include "ui/LevelUpUI.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

void LevelUpUI::SetupProperties::Describe(engine::Fields<SetupProperties>& f) {
    f("xpSlider", &SetupProperties::xpSlider);
    f("segmentBorderRectTransforms", &SetupProperties::segmentBorderRectTransforms);
    f("segmentAmount", &SetupProperties::segmentAmount);
    f("fillStartAngle", &SetupProperties::fillStartAngle);
    f("prizeDistanceFromCenter", &SetupProperties::prizeDistanceFromCenter);
}

void LevelUpUI::Describe(engine::Fields<LevelUpUI>& f) {
    f("setupProperties", &LevelUpUI::setupProperties);
    f("currentVisibleExperience", &LevelUpUI::currentVisibleExperience);
    f("experienceStartingPoint", &LevelUpUI::experienceStartingPoint);
    f("experienceGoal", &LevelUpUI::experienceGoal);
    f("currentSliderMin", &LevelUpUI::currentSliderMin);
    f("currentSliderMax", &LevelUpUI::currentSliderMax);
}

void LevelUpUI::Setup() {
    engine::Slider* slider = setupProperties.xpSlider.Get();
    if (!slider) return;
    // Must be cached before PlacePiecesInPlace runs, which turns the bar through this reference.
    xpSliderRectTransform = slider->gameObject().GetComponent<engine::RectTransform>();
    slider->minValue = currentSliderMin;
    slider->maxValue = currentSliderMax;
    PlacePiecesInPlace();
}

void LevelUpUI::PlacePiecesInPlace() {
    const float start = setupProperties.fillStartAngle;
    if (engine::RectTransform* rt = xpSliderRectTransform.Get())
        rt->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, -start));
    const auto& pieces = setupProperties.segmentBorderRectTransforms;
    for (std::size_t i = 0; i < pieces.size() && i <= 10; ++i) {
        if (!pieces[i]) continue;
        // The arc leaves a gap of start degrees on both sides of the zero direction, and ten steps
        // share the rest. With start 30 a step is (360 - 60) / 10 = 30, so piece 0 stands at -30,
        // piece 1 at -60 and piece 10 at -330.
        const float angle = -start - ((360 - 2 * start) / 10) * static_cast<float>(i);
        pieces[i]->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
    }
}
