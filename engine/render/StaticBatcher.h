#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/GpuGeometry.h"

namespace engine {

class Material;
class Mesh;
class Transform;

/// Merges static renderers that share a material, a layer and whether they
/// cast shadows into one
/// world-space vertex buffer each, drawn with one call. A batch is rebuilt
/// only when its members change: one added or removed, moved, or its mesh edited.
class StaticBatcher {
public:
    struct Item {
        const Material* material = nullptr;
        const Mesh* mesh = nullptr;
        const Transform* transform = nullptr;
        std::uint64_t id = 0;
        int layer = 0;
        bool castShadows = true;
    };
    struct Batch {
        const Material* material = nullptr;
        int layer = 0;
        bool castShadows = true;
        std::uint64_t signature = 0;
        std::uint64_t lastUsedFrame = 0;
        GpuGeometry geometry;
        Bounds bounds;
    };

    /// Sorts the items and brings the batches in line with them; returns
    /// how many batches were (re)built. Batches without items are dropped.
    int Update(std::vector<Item>& items, std::uint64_t frame);
    const std::vector<Batch>& Batches() const { return batches_; }

private:
    Batch& BatchFor(const Material* material, int layer, bool castShadows);

    std::vector<Batch> batches_;
    std::vector<RenderVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
