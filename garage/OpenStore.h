#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// A button that opens the store panel at the start of its content.
class OpenStore : public engine::Behaviour {
public:
    static void Describe(engine::Fields<OpenStore>& f);
    void OpenStoreAtPosition();
};
