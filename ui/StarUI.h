#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace engine {
template <class T>
class Fields;
class Image;
}  // namespace engine

/// One star: a lit image and, optionally, a dark one.
class StarUI : public engine::Behaviour {
public:
    static void Describe(engine::Fields<StarUI>& f);

    engine::Ref<engine::Image> inactiveStarImage;
    engine::Ref<engine::Image> activeStarImage;

    void SetStarIsActive(bool isActive);
};
