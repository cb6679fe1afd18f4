#pragma once

namespace engine {

/// Single replaces every loaded scene (persistent objects stay); Additive adds one.
enum class LoadSceneMode { Single, Additive };

}  // namespace engine
