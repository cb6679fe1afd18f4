#pragma once

namespace engine {

/// What an AnimationCurve does before its first and after its last key. The
/// numbers are the ones serialised with curves; Clamp and ClampForever behave alike.
enum class WrapMode {
    /// Hold the end key's value.
    Clamp = 1,
    /// Repeat the key range.
    Loop = 2,
    /// Run the key range forward and backward alternately.
    PingPong = 4,
    /// Hold the end key's value.
    ClampForever = 8,
};

}  // namespace engine
