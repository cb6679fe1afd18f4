#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/MaterialFloat.h"
#include "engine/graphics/Texture2D.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/AssetRef.h"
#include "engine/scene/SettingsAsset.h"

namespace engine {

template <class T>
class Fields;

/// How a surface is drawn: a colour, an optional texture, vertex colours,
/// alpha blending and lit or unlit shading.
///
/// Named numbers are kept for whoever reads them; the renderer reads two:
/// "_Offset" scrolls the main texture sideways (added to the offset's x) and
/// "_LerpValue" blends from the main texture (0) to blendTexture (1). A
/// material that has neither leaves its texture as it is.
///
/// Shared ones are settings assets ("materials/Ground"), named by path in
/// renderers' material lists.
class Material : public SettingsAsset {
public:
    static void Describe(Fields<Material>& f);

    static constexpr std::string_view kOffsetProperty = "_Offset";
    static constexpr std::string_view kBlendProperty = "_LerpValue";

    std::string name;
    Color color = Color::white();
    AssetRef<Texture2D> mainTexture;
    Vector2 mainTextureOffset{0.0f, 0.0f};
    Vector2 mainTextureScale{1.0f, 1.0f};
    AssetRef<Texture2D> blendTexture;
    bool vertexColors = false;
    bool transparent = false;
    bool unlit = false;
    /// Whether fog covers it (skies and screen overlays usually not).
    bool fog = true;
    /// Both sides of each triangle are drawn, not only the front.
    bool doubleSided = false;
    /// Draw order among transparent materials; lower first.
    int renderQueue = 2000;
    std::vector<MaterialFloat> floats;

    bool HasProperty(std::string_view property) const;
    /// 0 when the material has no such number.
    float GetFloat(std::string_view property) const;
    /// Sets the number, adding it the first time (later sets allocate nothing).
    void SetFloat(std::string_view property, float value);

    /// The order materials were made in, a copy after its original. Draws sort by it: with the
    /// materials' addresses, surfaces at one depth came out in a different order from run to run.
    std::uint64_t MadeAt() const { return madeAt_.value; }

private:
    /// Numbered when made; a copy is a material of its own and takes a number of its own.
    struct MadeNumber {
        std::uint64_t value = Next();
        MadeNumber() = default;
        MadeNumber(const MadeNumber&) : value(Next()) {}
        MadeNumber& operator=(const MadeNumber&) { return *this; }
        static std::uint64_t Next();
    };
    MadeNumber madeAt_;
};

}  // namespace engine
