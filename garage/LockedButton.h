#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// A control that cannot be used yet: pressing it only sounds the error.
class LockedButton : public engine::Behaviour {
public:
    static void Describe(engine::Fields<LockedButton>& f);
    void OnButtonPressed();
};
