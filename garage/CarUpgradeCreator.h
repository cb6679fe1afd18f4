#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
}

class CarUpgradePreviewUI;

/// The upgrade-table preview tool in the garage: it starts with no preview
/// rows and makes none. The garage hides its object when it first runs.
class CarUpgradeCreator : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarUpgradeCreator>& f);

    std::vector<engine::Ref<CarUpgradePreviewUI>> previewRows;
};
