#pragma once

namespace engine {

/// How a path tween joins its waypoints.
enum class PathType {
    Linear,      ///< straight segments, constant speed along the whole path
    CatmullRom,  ///< a smooth curve through every waypoint, equal time per segment
};

}  // namespace engine
