#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
}

class CarCustomizationTab;

/// Keeps one part kind's tabs highlighted.
class CarCustomizationTabHandler : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarCustomizationTabHandler>& f);

    std::vector<engine::Ref<CarCustomizationTab>> carCustomizationTabs;

    /// Every tab of the given tab's kind lights up, the rest go dark.
    void OnTabSelected(CarCustomizationTab* tab);
    void DeselectAllTabs();
};
