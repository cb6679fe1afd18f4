#pragma once

#include "engine/ui/Shadow.h"

namespace engine {

template <class T>
class Fields;

/// A shadow in the four diagonal directions, which rims the graphic.
class Outline final : public Shadow {
public:
    static void Describe(Fields<Outline>& f);

    int CopyCount() const override { return 4; }
    Vector2 CopyOffset(int i) const override {
        return {(i & 1) ? -effectDistance.x : effectDistance.x, (i & 2) ? -effectDistance.y : effectDistance.y};
    }
};

}  // namespace engine
