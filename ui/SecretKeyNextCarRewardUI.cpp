/*
 * Shows a given car's picture and the number of keys that opens it. The picture is looked up by
 * the car's enumeration name, the number comes from the car data.
 */
#include "ui/SecretKeyNextCarRewardUI.h"

#include <string>

#include "core/CarDataManager.h"
#include "core/CarExtensionMethods.h"
#include "core/PictureListSO.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SecretKeyNextCarRewardUI::Describe(engine::Fields<SecretKeyNextCarRewardUI>& f) {
    f("carUiIconHandlerSO", &SecretKeyNextCarRewardUI::carUiIconHandlerSO);
    f("carIcon", &SecretKeyNextCarRewardUI::carIcon);
    f("keyAmountNeededText", &SecretKeyNextCarRewardUI::keyAmountNeededText);
}

void SecretKeyNextCarRewardUI::SetWindowContent(Car carType) {
    if (PictureListSO* icons = carUiIconHandlerSO.Get(); icons && carIcon) {
        // If the list has no picture of that name, the icon keeps its former sprite while the
        // number below still changes.
        if (auto sprite = icons->Get(CarExtensionMethods::GetEnumName(carType))) carIcon->SetSprite(std::move(sprite));
    }
    if (keyAmountNeededText) keyAmountNeededText->text = std::to_string(CarDataManager::GetCarKeyOpenAmount(carType));
}
