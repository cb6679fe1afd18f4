#pragma once

namespace engine {

/// What an exposed mixer parameter drives on its group.
enum class AudioMixerParameterTarget { Volume = 0, Pitch = 1 };

}  // namespace engine
