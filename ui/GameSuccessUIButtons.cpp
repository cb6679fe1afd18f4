/*
 * Passes the three clicks on to the GameUI found at the moment of the click, so this component
 * holds no reference of its own; a click while no in-game screen exists does nothing.
 */
#include "ui/GameSuccessUIButtons.h"

#include "engine/scene/Fields.h"
#include "ui/GameUI.h"

void GameSuccessUIButtons::Describe(engine::Fields<GameSuccessUIButtons>& f) {
    f.Method("OnMenuClicked", &GameSuccessUIButtons::OnMenuClicked);
    f.Method("RestartPressed", &GameSuccessUIButtons::RestartPressed);
    f.Method("OnNextLevelPressed", &GameSuccessUIButtons::OnNextLevelPressed);
}

void GameSuccessUIButtons::OnMenuClicked() {
    if (GameUI::Instance) GameUI::Instance->OnMenuClicked();
}

void GameSuccessUIButtons::RestartPressed() {
    if (GameUI::Instance) GameUI::Instance->RestartPressed();
}

void GameSuccessUIButtons::OnNextLevelPressed() {
    if (GameUI::Instance) GameUI::Instance->OnNextLevelPressed();
}
