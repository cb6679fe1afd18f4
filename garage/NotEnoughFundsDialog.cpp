/*
 * Fills its window with a title, a hint and a sprite for the currency that ran short.
 * SetUpByCurrency makes that choice; afterwards the store button hands over to GarageUI, while the
 * other two buttons step back through the BackStack.
 */
#include "garage/NotEnoughFundsDialog.h"

#include "core/BackStack.h"
#include "engine/scene/Fields.h"
#include "garage/BuyButton.h"
#include "garage/GarageUI.h"
#include "ui/UiWindow.h"

namespace {

// Does nothing when no BackStack exists.
void GoBack() {
    if (BackStack* stack = BackStack::Instance) stack->GoBackOneStepIfStacksExist();
}

}  // namespace

void NotEnoughFundsDialog::Describe(engine::Fields<NotEnoughFundsDialog>& f) {
    f("storeCanvas", &NotEnoughFundsDialog::storeCanvas);
    f("uiWindow", &NotEnoughFundsDialog::uiWindow);
    f("coinSprite", &NotEnoughFundsDialog::coinSprite);
    f("gemSprite", &NotEnoughFundsDialog::gemSprite);
    f("buyButtonWithGemsInstead", &NotEnoughFundsDialog::buyButtonWithGemsInstead);
    f.Method("OnStoreButtonClick", &NotEnoughFundsDialog::OnStoreButtonClick);
    f.Method("OnBuyWithGemsInsteadButtonClick", &NotEnoughFundsDialog::OnBuyWithGemsInsteadButtonClick);
    f.Method("OnBackButtonClick", &NotEnoughFundsDialog::OnBackButtonClick);
}

void NotEnoughFundsDialog::SetUpByCurrency(Currency currency, int) {
    // Recorded before the window is looked up, so the field is right even when uiWindow is unset.
    notEnoughCurrency = currency;
    UiWindow* window = uiWindow.Get();
    if (currency == Currency::Coin) {
        if (window) window->SetupUiWindow("金币不足!", "", "可以从商店获得更多金币!", coinSprite.Shared());
    } else if (currency == Currency::Gem) {
        if (window) window->SetupUiWindow("钻石不足!", "", "可以从商店获得更多钻石!", gemSprite.Shared());
    } else {
        // A currency that is neither coins nor gems has no text here, so the dialog steps back
        // instead of showing an old message.
        GoBack();
    }
}

void NotEnoughFundsDialog::OnStoreButtonClick() {
    if (GarageUI::Instance) GarageUI::Instance->OnStoreButtonClick();
}

void NotEnoughFundsDialog::OnBuyWithGemsInsteadButtonClick() { GoBack(); }

void NotEnoughFundsDialog::OnBackButtonClick() { GoBack(); }
