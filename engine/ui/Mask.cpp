/*
 * Registers the one field Mask adds to its rectangular clip.
 */
#include "engine/ui/Mask.h"

#include "engine/scene/Fields.h"

namespace engine {

void Mask::Describe(Fields<Mask>& f) { f("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace engine
