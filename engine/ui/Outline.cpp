/*
 * Registers Shadow's fields for Outline, which adds none itself.
 */
#include "engine/ui/Outline.h"

#include "engine/scene/Fields.h"

namespace engine {

void Outline::Describe(Fields<Outline>& f) { f.Base<Shadow>(); }

}  // namespace engine
