#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Vector3.h"
#include "engine/render/RenderVertex.h"

namespace engine {

/// One vertex array with its vertex and index buffers, in the RenderVertex
/// layout or in positions alone. Uploads reuse the buffers, growing them only when too small.
class GpuGeometry {
public:
    /// What a vertex holds: all of a RenderVertex, or only its position (for depth-only draws, a third of
    /// the bytes to send).
    enum class Layout { Full, Positions };

    GpuGeometry() = default;
    explicit GpuGeometry(Layout layout) : layout_(layout) {}
    ~GpuGeometry();
    GpuGeometry(const GpuGeometry&) = delete;
    GpuGeometry& operator=(const GpuGeometry&) = delete;
    GpuGeometry(GpuGeometry&& other) noexcept;
    GpuGeometry& operator=(GpuGeometry&& other) noexcept;

    /// `dynamic` hints that the data changes every frame. Returns the bytes sent.
    std::size_t Upload(std::span<const RenderVertex> vertices, std::span<const std::uint32_t> indices, bool dynamic);
    /// The same for a geometry made with Layout::Positions.
    std::size_t Upload(std::span<const Vector3> positions, std::span<const std::uint32_t> indices, bool dynamic);
    /// Draws `count` indices from `first` as triangles.
    void Draw(std::uint32_t first, std::uint32_t count) const;
    std::uint32_t IndexCount() const { return indexCount_; }
    bool Empty() const { return indexCount_ == 0; }

private:
    void Create();
    std::size_t UploadBytes(const void* vertices, std::size_t count, std::size_t bytes,
                            std::span<const std::uint32_t> indices, bool dynamic);
    void Release();

    Layout layout_ = Layout::Full;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    std::size_t vertexCapacity_ = 0;
    std::size_t indexCapacity_ = 0;
    std::uint32_t indexCount_ = 0;
};

}  // namespace engine
