/*
 * Keeps the name and x range of a single piece; setting another overwrites it, so positions in an
 * earlier piece then read "none".
 */
#include "modes/endless/EndlessAnalyticsManager.h"

EndlessAnalyticsManager* EndlessAnalyticsManager::Instance = nullptr;

void EndlessAnalyticsManager::SetTemplateValues(const std::string& name, float start, float end) {
    templateName = name;
    templateStart = start;
    templateEnd = end;
}

std::string EndlessAnalyticsManager::CheckIfPlayerIsInTemplate(float playerX) const {
    return templateStart < playerX && playerX < templateEnd ? templateName : std::string("none");
}
