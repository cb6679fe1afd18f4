#pragma once

#include "engine/math/Color32.h"

namespace engine {

/// The one vertex layout every draw uses: position, normal, texture
/// coordinate and an 8-bit colour (36 bytes).
struct RenderVertex {
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    float u = 0.0f, v = 0.0f;
    Color32 color{255, 255, 255, 255};
};

}  // namespace engine
