#pragma once

#include <bit>
#include <cstdint>

namespace engine {

/// Which of the layers 0..31 collide with which; all do until told otherwise.
/// Kept symmetric. Bullet's hooks ask it for every pair, so the tests are inline.
class LayerMatrix {
public:
    LayerMatrix();

    /// Logs and does nothing for a layer outside 0..31.
    void Ignore(int layerA, int layerB, bool ignore);
    /// True for a layer outside 0..31.
    bool Collide(int layerA, int layerB) const {
        if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return true;
        return (rows_[layerA] >> layerB) & 1u;
    }
    /// Whether any layer of the first set collides with any of the second (one bit per layer).
    bool AnyCollide(std::uint32_t layersA, std::uint32_t layersB) const {
        for (std::uint32_t bits = layersA; bits; bits &= bits - 1) {
            if (rows_[std::countr_zero(bits)] & layersB) return true;
        }
        return false;
    }

private:
    std::uint32_t rows_[32];
};

}  // namespace engine
