/*
 * Registers the vertical group's fields, which are all its base class's.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/scene/Fields.h"

namespace engine {

void VerticalLayoutGroup::Describe(Fields<VerticalLayoutGroup>& f) { f.Base<HorizontalOrVerticalLayoutGroup>(); }

}  // namespace engine
