#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class Fields;
class RectTransform;
class UiMeshWriter;
class UiStateHash;

/// Something drawn in a rectangle (an image, a text). It can also catch the
/// pointer: raycastTarget makes it a place where presses land.
class Graphic : public Behaviour {
public:
    static void Describe(Fields<Graphic>& f);

    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    /// Brings cached geometry up to date (text layout); called before drawing and measuring.
    virtual void PrepareLayout(RectTransform&) {}
    /// Emits the graphic in its local space.
    virtual void Populate(UiMeshWriter& writer, RectTransform& rt) = 0;
    /// The size it would like for layout groups and size fitters.
    virtual Vector2 PreferredSize(RectTransform& rt);
    /// Adds everything Populate reads beyond the rectangle and the transform,
    /// so that the canvas notices when the graphic would draw differently.
    /// `rect` is the rectangle as the layout just placed it (what rt.rect() gives).
    virtual void AddDrawState(UiStateHash& hash, RectTransform& rt, const Rect& rect);

protected:
    Graphic() = default;

private:
    friend class UiSystem;
    // What the UI's layout pass `drawKeyPass_` found the graphic drawn from: its rectangle, its copies'
    // effects and its draw state. A canvas written in that pass copies the graphic's kept triangles while
    // this and the writer's settings match the ones they were written with.
    std::uint64_t drawKey_ = 0;
    std::uint64_t drawKeyPass_ = 0;
    std::uint64_t drawnVersion_ = 0;  // its transform's version in that pass
    float drawnAlpha_ = 1.0f;         // the fade of the groups above it in that pass
};

}  // namespace engine
