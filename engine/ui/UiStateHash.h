#pragma once

#include <cstdint>
#include <cstring>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A running hash of everything a canvas's triangles depend on, taken in the
/// order the canvas draws. Two frames with the same hash draw the same, so the
/// triangles of the first are kept. Floats count by their bits: a value set
/// again to itself changes nothing.
class UiStateHash {
public:
    /// Each step is one to one in the running value, so one input changed in a
    /// sequence of the same length always changes the result.
    void Add(std::uint64_t v) {
        value_ = (value_ ^ v) * 0x9e3779b97f4a7c15ull;
        value_ ^= value_ >> 32;
    }
    void Add(std::uint32_t v) { Add(static_cast<std::uint64_t>(v)); }
    void Add(int v) { Add(static_cast<std::uint32_t>(v)); }
    void Add(bool v) { Add(static_cast<std::uint32_t>(v ? 1 : 0)); }
    void Add(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(const Vector2& v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(const Rect& r) {
        Add(r.x);
        Add(r.y);
        Add(r.width);
        Add(r.height);
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const Matrix4x4& m) {
        const float* f = &m.m00;
        for (int i = 0; i < 16; ++i) Add(f[i]);
    }

    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0x84222325cbf29ce4ull;
};

}  // namespace engine
