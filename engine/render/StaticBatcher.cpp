/*
 * Merges items that agree in material, layer and shadow casting into one world-space geometry per
 * group. Update sorts the items so that each group is a contiguous run, hashes the run into a
 * signature, and merges its meshes again when that differs from the signature its batch holds.
 * Batches last from call to call, while the vertex and index vectors are scratch space that keeps
 * its capacity.
 */
#include "engine/render/StaticBatcher.h"

#include <algorithm>

#include "engine/graphics/Material.h"
#include "engine/render/VertexBuilder.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Folds v into h. The result depends on the order of the calls, so equal members give equal hashes
// only in equal order.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

}  // namespace

StaticBatcher::Batch& StaticBatcher::BatchFor(const Material* material, int layer, bool castShadows) {
    for (Batch& b : batches_)
        if (b.material == material && b.layer == layer && b.castShadows == castShadows) return b;
    // Growing batches_ may move every batch, so a reference from an earlier call must not be used
    // after this.
    Batch& b = batches_.emplace_back();
    b.material = material;
    b.layer = layer;
    b.castShadows = castShadows;
    return b;
}

int StaticBatcher::Update(std::vector<Item>& items, std::uint64_t frame) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // By when the materials were made, not where: the batches come out in one order every run.
        if (a.material != b.material) return a.material->MadeAt() < b.material->MadeAt();
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.castShadows != b.castShadows) return a.castShadows < b.castShadows;
        // The id fixes the order within a batch, so the same members give the same signature
        // however the caller listed them.
        return a.id < b.id;
    });
    int builds = 0;
    for (std::size_t first = 0; first < items.size();) {
        std::size_t last = first;
        std::uint64_t signature = 1469598103934665603ull;
        while (last < items.size() && items[last].material == items[first].material &&
               items[last].layer == items[first].layer && items[last].castShadows == items[first].castShadows) {
            const Item& it = items[last];
            signature = Mix(signature, it.id);
            signature = Mix(signature, it.transform->Version());
            signature = Mix(signature, reinterpret_cast<std::uintptr_t>(it.mesh));
            signature = Mix(signature, it.mesh->Version());
            ++last;
        }
        Batch& batch = BatchFor(items[first].material, items[first].layer, items[first].castShadows);
        batch.lastUsedFrame = frame;
        if (batch.signature != signature || batch.geometry.Empty()) {
            vertices_.clear();
            indices_.clear();
            for (std::size_t i = first; i < last; ++i)
                VertexBuilder::Append(*items[i].mesh, &items[i].transform->LocalToWorldMatrix(), vertices_, indices_);
            batch.geometry.Upload(vertices_, indices_, false);
            batch.signature = signature;
            if (!vertices_.empty()) {
                // Starts from the first vertex, because starting from zero would stretch the
                // bounds to the world origin.
                Vector3 lo{vertices_[0].px, vertices_[0].py, vertices_[0].pz}, hi = lo;
                for (const RenderVertex& v : vertices_) {
                    lo = Vector3::Min(lo, {v.px, v.py, v.pz});
                    hi = Vector3::Max(hi, {v.px, v.py, v.pz});
                }
                batch.bounds.SetMinMax(lo, hi);
            }
            ++builds;
        }
        first = last;
    }
    // Batches met in this call carry `frame`, so the others had no items. This needs a frame
    // number that differs from the previous call's.
    std::erase_if(batches_, [frame](const Batch& b) { return b.lastUsedFrame != frame; });
    return builds;
}

}  // namespace engine
