/*
 * Owns one vertex array with its vertex and index buffers, fills them and draws ranges of
 * triangles from them. Both Upload overloads check the layout and pass raw bytes to UploadBytes,
 * which creates the GL objects on first use. A zero vertex array name means nothing exists yet;
 * Release returns to that state, and a move leaves the source in it. Uploading, drawing and
 * releasing live objects need the GL context current.
 */
#include "engine/render/GpuGeometry.h"

#include <cassert>
#include <cstddef>
#include <epoxy/gl.h>
#include <utility>

namespace engine {

GpuGeometry::~GpuGeometry() { Release(); }

// The member defaults are in place before the assignment runs, so its Release finds only zeros and
// deletes nothing.
GpuGeometry::GpuGeometry(GpuGeometry&& other) noexcept { *this = std::move(other); }

GpuGeometry& GpuGeometry::operator=(GpuGeometry&& other) noexcept {
    if (this != &other) {
        // The target's own GL objects must go first, or their names would be overwritten and never
        // deleted.
        Release();
        // Copied, not exchanged: the source keeps its layout and can be uploaded to again, which
        // gives it new buffers.
        layout_ = other.layout_;
        vao_ = std::exchange(other.vao_, 0u);
        vbo_ = std::exchange(other.vbo_, 0u);
        ibo_ = std::exchange(other.ibo_, 0u);
        vertexCapacity_ = std::exchange(other.vertexCapacity_, 0u);
        indexCapacity_ = std::exchange(other.indexCapacity_, 0u);
        indexCount_ = std::exchange(other.indexCount_, 0u);
    }
    return *this;
}

void GpuGeometry::Create() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array must be bound first, since it records the index buffer binding and, for
    // each attribute, the vertex buffer bound when its pointer is set.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    if (layout_ == Layout::Positions) {
        static_assert(sizeof(Vector3) == 3 * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(sizeof(Vector3)), nullptr);
        glBindVertexArray(0);
        return;
    }
    const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, px)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, nx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, u)));
    glEnableVertexAttribArray(3);
    // Normalised, so the shader gets each colour byte as 0 to 1: 255 becomes 1.0 and 51 becomes
    // 0.2.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, color)));
    glBindVertexArray(0);
}

void GpuGeometry::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    // Zero names and capacities make a second Release harmless and send the next upload through
    // Create and a full allocation.
    vao_ = vbo_ = ibo_ = 0;
    vertexCapacity_ = indexCapacity_ = 0;
    indexCount_ = 0;
}

std::size_t GpuGeometry::Upload(std::span<const RenderVertex> vertices, std::span<const std::uint32_t> indices,
                                bool dynamic) {
    // Create fixed the attribute pointers for one layout; vertices of the other kind would be read
    // with the wrong stride.
    assert(layout_ == Layout::Full);
    return UploadBytes(vertices.data(), vertices.size(), vertices.size_bytes(), indices, dynamic);
}

std::size_t GpuGeometry::Upload(std::span<const Vector3> positions, std::span<const std::uint32_t> indices,
                                bool dynamic) {
    assert(layout_ == Layout::Positions);
    return UploadBytes(positions.data(), positions.size(), positions.size_bytes(), indices, dynamic);
}

std::size_t GpuGeometry::UploadBytes(const void* vertices, std::size_t count, std::size_t bytes,
                                     std::span<const std::uint32_t> indices, bool dynamic) {
    if (!vao_) Create();
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Bound before any index data is sent, because the index buffer target belongs to the bound
    // vertex array.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Static data gets a fresh store of its exact size each time. Dynamic data allocates only to
    // grow: after 100 vertices, an upload of 60 overwrites the front and capacity stays 100, while
    // 150 allocates again. Capacities count elements, not bytes.
    if (count > vertexCapacity_ || !dynamic) {
        vertexCapacity_ = count;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, usage);
    } else if (count > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
    }
    if (indices.size() > indexCapacity_ || !dynamic) {
        indexCapacity_ = indices.size();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), usage);
    } else if (!indices.empty()) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data());
    }
    glBindVertexArray(0);
    indexCount_ = static_cast<std::uint32_t>(indices.size());
    return bytes + indices.size_bytes();
}

void GpuGeometry::Draw(std::uint32_t first, std::uint32_t count) const {
    // Before the first upload there is no vertex array, so drawing does nothing.
    if (!vao_ || count == 0) return;
    glBindVertexArray(vao_);
    // With an index buffer bound, the last argument is a byte offset: first = 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
}

}  // namespace engine
