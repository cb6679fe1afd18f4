#pragma once

#include <memory>

#include "engine/scene/AssetRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

template <class T>
class Fields;

enum class ImageType : int { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

/// A sprite (or plain colour without one) stretched over the rectangle,
/// nine-sliced by the sprite's borders, or partly filled: from one edge, or
/// radially around a corner, an edge's middle or the centre. Tiled images
/// are drawn stretched.
class Image final : public Graphic {
public:
    static void Describe(Fields<Image>& f);

    AssetRef<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: the
    /// corner 0 bottom left, 1 top left, 2 top right, 3 bottom right.
    /// Radial180: the edge 0 bottom, 1 left, 2 top, 3 right. Radial360: the
    /// start 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;

    void SetSprite(std::shared_ptr<Sprite> s) { sprite.Set(std::move(s)); }
    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Populate(UiMeshWriter& writer, RectTransform& rt) override;
    Vector2 PreferredSize(RectTransform& rt) override;
    void AddDrawState(UiStateHash& hash, RectTransform& rt, const Rect& rect) override;

private:
    void Radial(UiMeshWriter& w, const Rect& r, const Rect& uv, Color32 c) const;
};

}  // namespace engine
