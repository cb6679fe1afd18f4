/*
 * Passes a sprite and a text from the caller to two widgets, each skipped if its reference does
 * not resolve.
 */
#include "modes/endless/EndlessChallengeMainMenuDescriptionUI.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void EndlessChallengeMainMenuDescriptionUI::Describe(engine::Fields<EndlessChallengeMainMenuDescriptionUI>& f) {
    f("icon", &EndlessChallengeMainMenuDescriptionUI::icon);
    f("description", &EndlessChallengeMainMenuDescriptionUI::description);
}

void EndlessChallengeMainMenuDescriptionUI::SetUI(std::shared_ptr<engine::Sprite> challengeIconSprite,
                                                  const std::string& challengeDescription) {
    // A null sprite leaves the picture already on the row, whereas the text below is replaced even
    // by an empty string.
    if (engine::Image* i = icon.Get(); i && challengeIconSprite) i->SetSprite(std::move(challengeIconSprite));
    if (engine::Text* t = description.Get()) t->text = challengeDescription;
}
