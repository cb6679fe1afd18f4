#pragma once

namespace engine {

/// The frame a move or turn is given in.
enum class Space { World, Self };

}  // namespace engine
