#pragma once

#include "engine/graphics/Texture2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/scene/Asset.h"
#include "engine/scene/AssetRef.h"

namespace engine {

template <class T>
class Fields;

/// A picture for images: a texture and the part of it used, in pixels, with
/// the borders (left, bottom, right, top) that sliced images keep unstretched.
class Sprite : public Asset {
public:
    static void Describe(Fields<Sprite>& f);

    AssetRef<Texture2D> texture;
    /// Pixels of the texture; an empty rectangle means the whole texture.
    Rect rect;
    Vector4 border;
    float pixelsPerUnit = 100.0f;

    /// The used part in pixels, resolved against the texture.
    Rect TextureRect() const;
    /// Texture coordinates of the used part (0..1).
    Rect UvRect() const;
};

}  // namespace engine
