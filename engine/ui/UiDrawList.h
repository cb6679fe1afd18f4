#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture2D;

/// One corner of a UI quad: screen pixels with the origin at the bottom left.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color;
};

/// A run of indices drawn with one texture (null: plain white) and an
/// optional clip rectangle in screen pixels.
struct UiDrawBatch {
    const Texture2D* texture = nullptr;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clipped = false;
    Rect clip;
};

/// What the UI hands the renderer each frame: triangles in draw order. The
/// lists are cleared, not freed, so a steady screen allocates nothing.
class UiDrawList {
public:
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawBatch> batches;

    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

}  // namespace engine
