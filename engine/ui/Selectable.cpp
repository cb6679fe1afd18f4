/*
 * Registers the control's fields and decides whether it may react, by checking the canvas groups
 * from the object up to the root.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::Describe(Fields<Selectable>& f) {
    f("interactable", &Selectable::interactable);
    f("targetGraphic", &Selectable::targetGraphic);
}

bool Selectable::GroupsAllowInteraction(const GameObject& object) {
    for (Transform* t = &object.transform(); t; t = t->Parent()) {
        for (const auto& c : t->gameObject().Components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->Enabled()) continue;
            // This test comes first: a group that forbids interaction does so even when it ignores
            // its parents, which otherwise ends the climb with a yes.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && GroupsAllowInteraction(gameObject());
}

}  // namespace engine
