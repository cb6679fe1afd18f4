#include "ui/StarUI.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

void StarUI::Describe(engine::Fields<StarUI>& f) {
    f("inactiveStarImage", &StarUI::inactiveStarImage);
    f("activeStarImage", &StarUI::activeStarImage);
}

void StarUI::SetStarIsActive(bool isActive) {
    if (activeStarImage) activeStarImage->gameObject().SetActive(isActive);
    if (inactiveStarImage) inactiveStarImage->gameObject().SetActive(!isActive);
}
