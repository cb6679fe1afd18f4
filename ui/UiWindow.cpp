/*
 * Fills a window's icon and texts and plays its button sounds. The shorter SetupUiWindow passes
 * the icon's present sprite to the full one, so both take the same path. A text or icon that is
 * not wired is skipped, and the sounds stay silent without a sound controller. The buttons are
 * only published to the scene here.
 */
#include "ui/UiWindow.h"

#include "core/SoundController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void UiWindow::Describe(engine::Fields<UiWindow>& f) {
    f("headerIcon", &UiWindow::headerIcon);
    f("headerText", &UiWindow::headerText);
    f("subTitleText", &UiWindow::subTitleText);
    f("defaultTextBody", &UiWindow::defaultTextBody);
    f("buttonAgree", &UiWindow::buttonAgree);
    f("middleButton", &UiWindow::middleButton);
    f("leftButton", &UiWindow::leftButton);
    f("buyButton", &UiWindow::buyButton);
    f("buyButton_2", &UiWindow::buyButton_2);
    f.Method("PlayButtonSound", &UiWindow::PlayButtonSound);
    f.Method("PlayButtonErrorSound", &UiWindow::PlayButtonErrorSound);
}

void UiWindow::SetupUiWindow(const std::string& headerString, const std::string& subtitleString,
                             const std::string& textBodyString, std::shared_ptr<engine::Sprite> headerIconSprite) {
    if (headerText) headerText->text = headerString;
    if (subTitleText) subTitleText->text = subtitleString;
    if (defaultTextBody) defaultTextBody->text = textBodyString;
    if (engine::Image* icon = headerIcon.Get()) {
        // Has to be read before the move below, which leaves the pointer empty; a later test would
        // hide the icon for good sprites too.
        const bool show = headerIconSprite != nullptr;
        icon->sprite.Set(std::move(headerIconSprite));
        icon->gameObject().SetActive(show);
    }
}

void UiWindow::SetupUiWindow(const std::string& headerString, const std::string& subtitleString,
                             const std::string& textBodyString) {
    // Stays empty when there is no icon or no sprite; the full version then hides an icon that has
    // none.
    std::shared_ptr<engine::Sprite> current;
    if (engine::Image* icon = headerIcon.Get()) current = icon->sprite.Shared();
    SetupUiWindow(headerString, subtitleString, textBodyString, std::move(current));
}

void UiWindow::PlayButtonSound() {
    if (SoundController::Instance) SoundController::Instance->PlayGeneralButtonClickSound();
}

void UiWindow::PlayButtonErrorSound() {
    if (SoundController::Instance) SoundController::Instance->PlayButtonErrorSound();
}
