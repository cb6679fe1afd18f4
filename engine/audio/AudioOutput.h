#pragma once

namespace engine {

/// Where an AudioSystem sends sound.
enum class AudioOutput {
    Device,  ///< the SDL device, unless the application is headless (then as None)
    Manual,  ///< a mixer without a device: the caller pulls AudioMixerCore::Mix
    None,    ///< state only
};

}  // namespace engine
