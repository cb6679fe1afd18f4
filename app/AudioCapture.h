#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class AudioMixerCore;
}

namespace app {

/// The run's mixed sound for --audio: each frame pulls the frame's share of
/// the mixer's output, and at the end it is written as a 16-bit WAV file.
class AudioCapture {
public:
    AudioCapture(int frequency, int channels) : frequency_(frequency), channels_(channels) {}

    /// Mixes `seconds` more of sound (whole frames, the remainder carried over).
    void Pull(engine::AudioMixerCore& mixer, double seconds);
    /// The captured frames, interleaved.
    const std::vector<float>& Samples() const { return samples_; }
    /// Writes the file atomically; false with `error` set when it cannot.
    bool Write(const std::filesystem::path& path, std::string& error) const;
    /// A WAV file of interleaved samples clipped to [-1, 1].
    static std::string EncodeWav(const std::vector<float>& samples, int frequency, int channels);

private:
    int frequency_;
    int channels_;
    double owed_ = 0;
    std::vector<float> samples_;
    std::vector<float> block_;
};

}  // namespace app
