/*
 * Registers the skin asset's field, which derived pieces take over through Base.
 */
#include "ui/FlexibleUI.h"

#include "engine/scene/Fields.h"

void FlexibleUI::Describe(engine::Fields<FlexibleUI>& f) { f("flexibleUiData", &FlexibleUI::flexibleUiData); }
