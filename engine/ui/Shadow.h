#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;

/// Draws the object's graphic once more beneath it, offset and in one colour.
class Shadow : public Behaviour {
public:
    static void Describe(Fields<Shadow>& f);

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;

    /// The offsets drawn: one for a shadow, four for an outline.
    virtual int CopyCount() const { return 1; }
    virtual Vector2 CopyOffset(int) const { return effectDistance; }
};

}  // namespace engine
