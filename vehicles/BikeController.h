#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class Fields;
}

/// A motorbike's controller, not yet written: it only holds the place.
class BikeController final : public engine::Behaviour {
public:
    static void Describe(engine::Fields<BikeController>&) {}
};
