/*
 * Shows or hides a sign's picture through its renderer, leaving the object active; without a
 * renderer the picture counts as hidden.
 */
#include "modes/endless/RoadSign.h"

#include "engine/graphics/MeshRenderer.h"
#include "engine/scene/Fields.h"

void RoadSign::Describe(engine::Fields<RoadSign>& f) { f("spriteRend", &RoadSign::spriteRend); }

void RoadSign::SetPictureShown(bool shown) {
    if (engine::MeshRenderer* r = spriteRend.Get()) r->enabled = shown;
}

bool RoadSign::PictureShown() const {
    const engine::MeshRenderer* r = spriteRend.Get();
    return r && r->enabled;
}
