#pragma once

namespace engine {

/// A built-in shape a mesh filter draws when it has no mesh of its own. Each
/// is centred on its object: the cube is 1 on every side, the sphere 1
/// across, the cylinder 1 across and 1 high along y, the quad 1 by 1 in the
/// xy plane facing -z, the capsule 1 across and 2 high along y.
enum class PrimitiveType : int { None = 0, Cube = 1, Sphere = 2, Cylinder = 3, Quad = 4, Capsule = 5 };

}  // namespace engine
