/*
 * Supplies what graphics inherit unless they override it: no preferred size, and a draw state made
 * of the colour alone.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiStateHash.h"

namespace engine {

void Graphic::Describe(Fields<Graphic>& f) {
    f("color", &Graphic::color);
    f("raycastTarget", &Graphic::raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Vector2 Graphic::PreferredSize(RectTransform&) { return {}; }

// An override whose Populate uses color must add it too, or a recolour goes unnoticed.
void Graphic::AddDrawState(UiStateHash& hash, RectTransform&, const Rect&) { hash.Add(color); }

}  // namespace engine
