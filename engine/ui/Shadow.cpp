/*
 * Registers the shadow's colour, distance and alpha flag by name with the field visitor.
 */
#include "engine/ui/Shadow.h"

#include "engine/scene/Fields.h"

namespace engine {

void Shadow::Describe(Fields<Shadow>& f) {
    f("effectColor", &Shadow::effectColor);
    f("effectDistance", &Shadow::effectDistance);
    f("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

}  // namespace engine
