#pragma once

#include <string>

#include "engine/graphics/Texture2D.h"
#include "engine/math/Color.h"
#include "engine/scene/Asset.h"
#include "engine/scene/AssetRef.h"

namespace engine {

template <class T>
class Fields;

/// How a surface is drawn: a colour, an optional texture, vertex colours,
/// alpha blending and lit or unlit shading.
class Material : public Asset {
public:
    static void Describe(Fields<Material>& f);

    std::string name;
    Color color = Color::white();
    AssetRef<Texture2D> mainTexture;
    bool vertexColors = false;
    bool transparent = false;
    bool unlit = false;
    /// Draw order among transparent materials; lower first.
    int renderQueue = 2000;
};

}  // namespace engine
