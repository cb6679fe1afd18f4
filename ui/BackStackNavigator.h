#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// A back button's target that steps back anywhere, levels included.
class BackStackNavigator : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BackStackNavigator>& f);

    void GoBackOneStepOnBackStack();
};
