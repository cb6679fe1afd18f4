/*
 * Names the component's one setting for Fields; no hit testing happens here.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/scene/Fields.h"

namespace engine {

void GraphicRaycaster::Describe(Fields<GraphicRaycaster>& f) {
    f("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

}  // namespace engine
