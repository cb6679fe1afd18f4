#pragma once

#include "core/Car.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// A paint choice button of the upgrade preview tool; it has nothing to set up.
class CarUpgradeSkinSelectionButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<CarUpgradeSkinSelectionButton>& f);

    void SetButton(Car carType, int orderNumber);
};
