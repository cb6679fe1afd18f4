/*
 * Paints one part-kind tab in its normal or highlighted look. Start sets the normal look, and from
 * then on SetHighLighted changes the icon colour and the highlight object together, so the two
 * stay in step.
 */
#include "garage/CarCustomizationTab.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

void CarCustomizationTab::Describe(engine::Fields<CarCustomizationTab>& f) {
    f("carPart", &CarCustomizationTab::carPart);
    f("iconNormalColor", &CarCustomizationTab::iconNormalColor);
    f("iconHighLightColor", &CarCustomizationTab::iconHighLightColor);
    f("highLightParent", &CarCustomizationTab::highLightParent);
    f("attentionNewAvailableMarker", &CarCustomizationTab::attentionNewAvailableMarker);
    f("iconImage", &CarCustomizationTab::iconImage);
}

void CarCustomizationTab::Start() {
    if (iconImage) iconImage->color = iconNormalColor;
    if (highLightParent) highLightParent->SetActive(false);
}

void CarCustomizationTab::SetHighLighted(bool highlighted) {
    highlighted_ = highlighted;
    if (iconImage) iconImage->color = highlighted ? iconHighLightColor : iconNormalColor;
    if (highLightParent) highLightParent->SetActive(highlighted);
    // The marker is only switched off here; dropping the highlight later does not bring it back.
    if (highlighted && attentionNewAvailableMarker) attentionNewAvailableMarker->SetActive(false);
}
