/*
 * Supplies an empty Describe and a SetButton that ignores its arguments.
 */
#include "garage/CarUpgradeSkinSelectionButton.h"

#include "engine/scene/Fields.h"

void CarUpgradeSkinSelectionButton::Describe(engine::Fields<CarUpgradeSkinSelectionButton>&) {}

void CarUpgradeSkinSelectionButton::SetButton(Car, int) {}
