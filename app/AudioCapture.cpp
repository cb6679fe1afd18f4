/*
 * Gathers mixer output block by block into one float buffer and turns that buffer into the bytes
 * of a WAV file. Pull appends on each call and Write encodes whatever has been gathered so far.
 * Nothing here empties the buffer, so its memory grows with the length of the run.
 */
#include "app/AudioCapture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioMixerCore.h"
#include "engine/io/AtomicFile.h"

namespace app {

void AudioCapture::Pull(engine::AudioMixerCore& mixer, double seconds) {
    // At 22050 Hz, two pulls of 0.25 s each owe 5512.5 frames: the first mixes 5512 and keeps 0.5,
    // the second mixes 5513.
    owed_ += seconds * frequency_;
    const int frames = static_cast<int>(std::floor(owed_));
    if (frames <= 0) return;
    owed_ -= frames;
    block_.assign(static_cast<std::size_t>(frames * channels_), 0.0f);
    mixer.Mix(block_.data(), frames);
    samples_.insert(samples_.end(), block_.begin(), block_.end());
}

namespace {
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

std::string AudioCapture::EncodeWav(const std::vector<float>& samples, int frequency, int channels) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + bytes);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36.
    Put32(out, 36 + bytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(frequency));
    Put32(out, static_cast<std::uint32_t>(frequency * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, bytes);
    for (const float s : samples) {
        // Clamping first keeps the product within 16 bits; -1.0 becomes -32767, so -32768 does not
        // occur.
        const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

bool AudioCapture::Write(const std::filesystem::path& path, std::string& error) const {
    return engine::AtomicFile::Write(path, EncodeWav(samples_, frequency_, channels_), error);
}

}  // namespace app
