/*
 * Switches a side-bar button between its lit and unlit look. SetIsHighlighted records the state,
 * then applies it at once to the icon, the title and the highlight object, skipping those that are
 * not set.
 */
#include "garage/MainMenuSideButton.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void MainMenuSideButton::Describe(engine::Fields<MainMenuSideButton>& f) {
    f("highLight", &MainMenuSideButton::highLight);
    f("iconImage", &MainMenuSideButton::iconImage);
    f("titleText", &MainMenuSideButton::titleText);
    f("highlightedIconColor", &MainMenuSideButton::highlightedIconColor);
    f("nonHighlightedIconColor", &MainMenuSideButton::nonHighlightedIconColor);
}

void MainMenuSideButton::SetIsHighlighted(bool isHL) {
    highlighted_ = isHL;
    // One colour serves both icon and title, so they change together.
    const engine::Color& color = isHL ? highlightedIconColor : nonHighlightedIconColor;
    if (iconImage) iconImage->color = color;
    if (titleText) titleText->color = color;
    if (highLight) highLight->SetActive(isHL);
}
