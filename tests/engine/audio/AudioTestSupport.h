/*
 * Builds sounds whose output can be worked out by hand, and measures what comes out. The clip
 * makers all go through MakeClip, while WavBytes and EncodePcm work on bytes: samples encoded by
 * the second are passed as data to the first to get a whole WAV image. Peak and SoundingFrames
 * read a mixed buffer and answer how loud and how long it was. Everything is inline, so several
 * test files can include it, and there is no shared state.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::test {

inline std::shared_ptr<AudioClip> MakeClip(std::vector<float> samples, int channels = 1, int frequency = 48000) {
    std::string error;
    auto clip = AudioClip::FromSamples(std::move(samples), channels, frequency, error);
    // Bad test data throws with the clip's own message, so callers never have to check for null.
    if (!clip) throw std::runtime_error(error);
    return clip;
}

/// A mono sine of amplitude 1; at 48 kHz and 1 kHz every twelfth sample is a peak.
inline std::shared_ptr<AudioClip> SineClip(int frames, float hz = 1000.0f, int frequency = 48000) {
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) s[static_cast<std::size_t>(i)] = std::sin(2.0f * 3.14159265f * hz * i / frequency);
    return MakeClip(std::move(s), 1, frequency);
}

// Every sample has the same value, so the peak is exact in any stretch of the clip and its last
// frame is as loud as its first. That makes its end countable with SoundingFrames, as long as the
// value is not 0.
inline std::shared_ptr<AudioClip> ConstantClip(int frames, float value, int frequency = 48000) {
    return MakeClip(std::vector<float>(static_cast<std::size_t>(frames), value), 1, frequency);
}

inline float Peak(const std::vector<float>& buffer) {
    float peak = 0.0f;
    for (float v : buffer) peak = std::max(peak, std::fabs(v));
    return peak;
}

/// Index of the last stereo frame with any sound, plus one.
inline int SoundingFrames(const std::vector<float>& stereo) {
    // Walks back one stereo pair at a time; i is one past the pair, and stopping below 2 keeps the
    // unsigned index from wrapping. {0, 0, 0.5, 0, 0, 0} gives 2: the last pair is silent, the
    // middle one sounds. Silence before the last sound is counted too.
    for (std::size_t i = stereo.size(); i >= 2; i -= 2) {
        if (stereo[i - 1] != 0.0f || stereo[i - 2] != 0.0f) return static_cast<int>(i / 2);
    }
    return 0;
}

/// Writes a canonical WAV file image.
inline std::vector<std::uint8_t> WavBytes(int format, int bits, int channels, int frequency,
                                          const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + data.size());
    auto put32 = [&](std::uint32_t v) {
        // Shifting writes the low byte first, as WAV requires, whatever the byte order of the
        // machine.
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // Bytes in one frame over all channels: 16-bit stereo gives 2 * 16 / 8 = 4.
    const int block = channels * bits / 8;
    tag("RIFF");
    // Everything after this field: the WAVE tag, the fmt chunk with its 8-byte header, the data
    // chunk's header and the data, which is 36 plus the data size.
    put32(static_cast<std::uint32_t>(4 + 8 + 16 + 8 + data.size()));
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(static_cast<std::uint16_t>(format));
    put16(static_cast<std::uint16_t>(channels));
    put32(static_cast<std::uint32_t>(frequency));
    put32(static_cast<std::uint32_t>(frequency * block));
    put16(static_cast<std::uint16_t>(block));
    put16(static_cast<std::uint16_t>(bits));
    tag("data");
    put32(static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

/// Encodes samples in [-1, 1] as PCM (8/16/24 bit) or float (32 bit) WAV data.
inline std::vector<std::uint8_t> EncodePcm(const std::vector<float>& samples, int bits) {
    std::vector<std::uint8_t> out;
    for (float s : samples) {
        if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so -1, 0 and 1 become 1, 128 and
            // 255.
            out.push_back(static_cast<std::uint8_t>(std::lround(s * 127.0f) + 128));
        } else if (bits == 16 || bits == 24) {
            const long scale = bits == 16 ? 32767 : 8388607;
            const auto v = static_cast<std::int32_t>(std::lround(s * scale));
            // Low byte first; for 24 bits the top byte of the 32-bit value is dropped, and
            // negative values keep their two's complement form.
            for (int i = 0; i < bits / 8; ++i)
                out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        } else {
            // Any other bit count ends up here, so 32 means float data and not 32-bit integers.
            std::uint8_t b[4];
            std::memcpy(b, &s, 4);
            out.insert(out.end(), b, b + 4);
        }
    }
    return out;
}

}  // namespace engine::test
