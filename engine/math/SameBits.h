#pragma once

#include <cstring>

namespace engine {

/// The same bits, not the same value: a cached result worked out from `a` stands for `b` to the bit
/// (-0 and 0 differ, a NaN equals itself). For values made of floats without padding: vectors,
/// quaternions, matrices, Bullet's transforms.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace engine
