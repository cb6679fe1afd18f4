/*
 * Fills and edits a table of 32 rows of 32 bits, where bit b of row a says whether layers a and b
 * collide.
 */
#include "engine/physics/LayerMatrix.h"

#include "engine/runtime/Log.h"

namespace engine {

LayerMatrix::LayerMatrix() {
    for (std::uint32_t& row : rows_) row = 0xFFFFFFFFu;
}

void LayerMatrix::Ignore(int layerA, int layerB, bool ignore) {
    // Must come before the shifts and row accesses, which are undefined for a layer outside the
    // range.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Error("IgnoreLayerCollision: layers are 0 to 31");
        return;
    }
    const std::uint32_t a = 1u << layerA;
    const std::uint32_t b = 1u << layerB;
    if (ignore) {
        // Both rows change because Collide reads only the first layer's row: Ignore(3, 5, true)
        // clears bit 5 of row 3 and bit 3 of row 5.
        rows_[layerA] &= ~b;
        rows_[layerB] &= ~a;
    } else {
        rows_[layerA] |= b;
        rows_[layerB] |= a;
    }
}

}  // namespace engine
