#pragma once

#include <cstdint>
#include <span>

#include "engine/render/RenderVertex.h"

namespace engine {

/// One vertex array with its vertex and index buffers, in the RenderVertex
/// layout. Uploads reuse the buffers, growing them only when too small.
class GpuGeometry {
public:
    GpuGeometry() = default;
    ~GpuGeometry();
    GpuGeometry(const GpuGeometry&) = delete;
    GpuGeometry& operator=(const GpuGeometry&) = delete;
    GpuGeometry(GpuGeometry&& other) noexcept;
    GpuGeometry& operator=(GpuGeometry&& other) noexcept;

    /// `dynamic` hints that the data changes every frame.
    void Upload(std::span<const RenderVertex> vertices, std::span<const std::uint32_t> indices, bool dynamic);
    /// Draws `count` indices from `first` as triangles.
    void Draw(std::uint32_t first, std::uint32_t count) const;
    std::uint32_t IndexCount() const { return indexCount_; }
    bool Empty() const { return indexCount_ == 0; }

private:
    void Create();
    void Release();

    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    std::uint32_t indexCount_ = 0;
};

}  // namespace engine
