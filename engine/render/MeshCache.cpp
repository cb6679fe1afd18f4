/*
 * Hands out the GPU copy of a mesh, found by the mesh's address and rebuilt when its version
 * differs from the one uploaded. Get fills the shared scratch vectors, uploads them and stamps the
 * entry with the frame, which Purge later uses to judge its age. A returned entry pointer holds
 * until that entry is erased, so it should not be kept across a Purge.
 */
#include "engine/render/MeshCache.h"

#include "engine/render/VertexBuilder.h"
#include "engine/scene/Mesh.h"

namespace engine {

const MeshCache::Entry* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, std::uint64_t frame) {
    if (!mesh || mesh->Triangles().empty()) return nullptr;
    auto it = entries_.find(mesh.get());
    // One owner with the mesh held here is the same mesh (the entry's key is its address); only another
    // owner needs the weak pointer locked.
    const auto sameOwner = [&](const std::weak_ptr<const Mesh>& owner) {
        // Neither pointer ordering before the other means they share one control block, which is
        // cheaper to test than locking.
        return (!owner.owner_before(mesh) && !mesh.owner_before(owner)) || owner.lock().get() == mesh.get();
    };
    if (it != entries_.end() && !sameOwner(it->second.owner)) {
        // Another mesh lives where a freed one did.
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{}).first;
    Entry& e = it->second;
    e.lastUsedFrame = frame;
    // The empty test catches a new entry, whose version 0 could equal the mesh's own.
    if (e.version != mesh->Version() || e.geometry.Empty()) {
        vertices_.clear();
        indices_.clear();
        e.prepared.clear();
        e.hasPrepared = mesh->Vertices().size() <= kPreparedVertices;
        if (e.hasPrepared) {
            VertexBuilder::Prepare(*mesh, e.prepared);
            VertexBuilder::AppendPrepared(e.prepared, *mesh, nullptr, vertices_, indices_);
        } else {
            VertexBuilder::Append(*mesh, nullptr, vertices_, indices_);
        }
        e.geometry.Upload(vertices_, indices_, false);
        e.owner = mesh;
        e.version = mesh->Version();
        e.bounds = mesh->GetBounds();
        e.upload = ++uploadNumbers_;
        ++uploads_;
    }
    return &e;
}

void MeshCache::Purge(std::uint64_t frame, std::uint64_t maxAge) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With maxAge 5, an entry last used in frame 10 survives frame 15 and goes in frame 16.
        // The subtraction is unsigned, so frame must not lie behind the last use.
        if (it->second.owner.expired() || frame - it->second.lastUsedFrame > maxAge)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
