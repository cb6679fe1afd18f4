#pragma once

namespace engine {

/// Ambient light from one flat colour, or from three colours blended by
/// which way a surface faces (sky above, equator at the side, ground below).
enum class AmbientMode : int { Trilight = 1, Flat = 3 };

}  // namespace engine
