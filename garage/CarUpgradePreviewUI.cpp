/*
 * Supplies an empty Describe, since a row has no fields.
 */
#include "garage/CarUpgradePreviewUI.h"

#include "engine/scene/Fields.h"

void CarUpgradePreviewUI::Describe(engine::Fields<CarUpgradePreviewUI>&) {}
