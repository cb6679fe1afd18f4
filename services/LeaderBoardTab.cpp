/*
 * Drives one leaderboard tab: its label texts, its button and a pair of objects for the active and
 * inactive look. SetAtStart may be called again, since the new subscription replaces the old one.
 */
#include "services/LeaderBoardTab.h"

#include <utility>

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void LeaderBoardTab::Describe(engine::Fields<LeaderBoardTab>& f) {
    f("tabNameTexts", &LeaderBoardTab::tabNameTexts);
    f("activeTabParent", &LeaderBoardTab::activeTabParent);
    f("inactiveTabParent", &LeaderBoardTab::inactiveTabParent);
    f("tabButton", &LeaderBoardTab::tabButton);
}

void LeaderBoardTab::SetAtStart(const std::string& tabName, std::function<void()> buttonCall) {
    // The name is written to each text set in the list, so both looks can carry it.
    for (const auto& text : tabNameTexts)
        if (engine::Text* t = text.Get()) t->text = tabName;
    if (engine::Button* button = tabButton.Get()) {
        // The scene's calls go; the one listener lives as long as its subscription, replaced each time.
        button->onClick.calls.clear();
        listener_ = button->onClick.AddListener(std::move(buttonCall));
    }
}

// Keeps the two looks opposite: one is shown exactly when the other is hidden.
void LeaderBoardTab::SetActive(bool isActive) {
    active_ = isActive;
    if (engine::GameObject* o = activeTabParent.Get()) o->SetActive(isActive);
    if (engine::GameObject* o = inactiveTabParent.Get()) o->SetActive(!isActive);
}
