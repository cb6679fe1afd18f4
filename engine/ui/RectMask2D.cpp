/*
 * Registers no fields, since the clip has no settings.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/Fields.h"

namespace engine {

void RectMask2D::Describe(Fields<RectMask2D>&) {}

}  // namespace engine
