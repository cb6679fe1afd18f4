#pragma once

#include <functional>
#include <string>

#include "tools/synth/Dsp.h"

namespace synth {

/// Samples as a recipe makes them.
struct Rendered {
    Samples samples;  ///< interleaved
    int channels = 1;
    int rate = kRate;
};

enum class FileFormat { Wav, Ogg };

/// One file of the game's sound set and how to make it.
struct Recipe {
    std::string file;  ///< path under the output folder, e.g. "sfx/Coin.wav"
    FileFormat format = FileFormat::Wav;
    float quality = 0.0f;  ///< Ogg only
    std::function<Rendered()> render;
};

}  // namespace synth
