/*
 * Registers no fields, so previewRows is not exposed through Describe.
 */
#include "garage/CarUpgradeCreator.h"

#include "engine/scene/Fields.h"
#include "garage/CarUpgradePreviewUI.h"

void CarUpgradeCreator::Describe(engine::Fields<CarUpgradeCreator>&) {}
