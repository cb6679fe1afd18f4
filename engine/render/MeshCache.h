#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/GpuGeometry.h"

namespace engine {

class Mesh;

/// The GPU copies of meshes, uploaded again when a mesh's version changes
/// and dropped when a mesh is gone or has not been drawn for a while.
class MeshCache {
public:
    struct Entry {
        std::weak_ptr<const Mesh> owner;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
        GpuGeometry geometry;
        Bounds bounds;
        /// A small mesh's vertices as VertexBuilder::Prepare makes them, kept for drawing it moved on the CPU.
        std::vector<RenderVertex> prepared;
        bool hasPrepared = false;
        /// Numbers the upload that made the geometry, each upload a new one: an entry seen again with the
        /// same number still holds the same mesh and bounds, even where a freed entry's place was reused.
        std::uint64_t upload = 0;
    };
    /// Meshes of at most this many vertices keep their prepared vertices.
    static constexpr std::size_t kPreparedVertices = 512;

    /// The uploaded mesh, or null for a mesh without triangles.
    const Entry* Get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame);
    /// Drops entries whose mesh is gone or that were unused for `maxAge` frames.
    void Purge(std::uint64_t frame, std::uint64_t maxAge);
    int Uploads() const { return uploads_; }
    std::size_t Size() const { return entries_.size(); }

private:
    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<RenderVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    int uploads_ = 0;
    std::uint64_t uploadNumbers_ = 0;
};

}  // namespace engine
