#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// One row of the upgrade-table preview tool (a level and its parts); the
/// tool was never finished, so a row holds nothing yet.
class CarUpgradePreviewUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarUpgradePreviewUI>& f);
};
