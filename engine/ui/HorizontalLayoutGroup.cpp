/*
 * Registers the row layout group with its base's fields, adding none.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/Fields.h"

namespace engine {

void HorizontalLayoutGroup::Describe(Fields<HorizontalLayoutGroup>& f) { f.Base<HorizontalOrVerticalLayoutGroup>(); }

}  // namespace engine
