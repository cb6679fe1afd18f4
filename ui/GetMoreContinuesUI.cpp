/*
 * Decides, each time the panel is enabled, whether its gem button shows.
 */
#include "ui/GetMoreContinuesUI.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "ui/GameUI.h"

void GetMoreContinuesUI::Describe(engine::Fields<GetMoreContinuesUI>& f) {
    f("SuccessBonusGemsReplaceAdButton", &GetMoreContinuesUI::SuccessBonusGemsReplaceAdButton);
}

void GetMoreContinuesUI::OnEnable() {
    // With no in-game screen the advert counts as offered, so the button is hidden then too.
    const bool advertOffered = !GameUI::Instance || GameUI::Instance->IsCheckointRewardedAdAvailable();
    if (engine::GameObject* button = SuccessBonusGemsReplaceAdButton.Get()) button->SetActive(!advertOffered);
}
