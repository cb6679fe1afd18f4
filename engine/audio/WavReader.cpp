/*
 * Turns the bytes of a RIFF/WAVE file into an AudioClip of float samples. Decode first checks the
 * outer header, then walks the chunks until it has a format and the sample data, then checks that
 * the two agree, and only then allocates and converts. Each refusal goes through Fail, which fills
 * `error` and returns null, so the later steps can rely on the earlier checks.
 */
#include "engine/audio/WavReader.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// Builds the value byte by byte, because RIFF numbers are little-endian and may lie at addresses
// not aligned for a direct 32-bit read.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

std::shared_ptr<AudioClip> Fail(std::string& error, std::string message) {
    error = "WAV: " + std::move(message);
    return nullptr;
}

}  // namespace

std::shared_ptr<AudioClip> WavReader::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    const std::size_t size = bytes.size();
    const std::uint8_t* b = bytes.data();
    if (size < 12) return Fail(error, "file too short for a RIFF header");
    if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return Fail(error, "not RIFF/WAVE");
    // Held in 64 bits so that adding the 8 bytes of the RIFF header, which the declared size
    // leaves out, cannot wrap.
    const std::uint64_t riffSize = U32(b + 4);
    if (riffSize + 8 > size) {
        return Fail(error,
                    "RIFF declares " + std::to_string(riffSize + 8) + " bytes, file has " + std::to_string(size));
    }
    // The walk stops here and not at the end of the buffer, so bytes after the declared RIFF size
    // are ignored.
    const std::size_t end = static_cast<std::size_t>(riffSize + 8);

    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk without an
    // error.
    while (pos + 8 <= end) {
        const std::string id(reinterpret_cast<const char*>(b + pos), 4);
        const std::uint64_t chunkSize = U32(b + pos + 4);
        const std::size_t body = pos + 8;
        // `body` is at most `end` by the loop condition, so the subtraction cannot wrap, and the
        // chunk reads below stay inside the buffer.
        if (chunkSize > end - body) {
            return Fail(error, "chunk '" + id + "' declares " + std::to_string(chunkSize) + " bytes, " +
                                   std::to_string(end - body) + " remain");
        }
        if (id == "fmt ") {
            if (chunkSize < 16) return Fail(error, "format chunk too short");
            format = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            blockAlign = U16(b + body + 12);
            bits = U16(b + body + 14);
            // An extensible chunk keeps its real format code further in. Replacing `format` with
            // it lets the checks after the loop treat plain and extensible files alike.
            if (format == kExtensible) {
                if (chunkSize < 40) return Fail(error, "extensible format chunk too short");
                format = U16(b + body + 24);  // first field of the sub-format GUID
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return Fail(error, "data chunk before the format chunk");
            data = b + body;
            dataSize = static_cast<std::size_t>(chunkSize);
            // The first data chunk ends the walk, so whatever follows it is not looked at.
            break;
        }
        // Chunks start on even offsets: a chunk of 5 bytes is followed by one pad byte, so the
        // next header is 6 bytes after `body`.
        pos = body + static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);
    }
    if (!haveFormat) return Fail(error, "no format chunk");
    if (!data) return Fail(error, "no data chunk");
    if (format != kPcm && format != kFloat) return Fail(error, "format " + std::to_string(format) + " not supported");
    if (format == kPcm && bits != 8 && bits != 16 && bits != 24) {
        return Fail(error, std::to_string(bits) + "-bit PCM not supported");
    }
    if (format == kFloat && bits != 32) return Fail(error, std::to_string(bits) + "-bit float not supported");
    if (channels < 1 || channels > 8) return Fail(error, std::to_string(channels) + " channels not supported");
    const std::size_t bytesPerSample = bits / 8u;
    // For 16-bit stereo this must be 2 * 2 = 4. Channels and bits are known to be non-zero by now,
    // so a matching block size is too, and the divisions below are defined.
    if (blockAlign != channels * bytesPerSample) return Fail(error, "block size disagrees with channels and bits");
    if (dataSize % blockAlign != 0) return Fail(error, "data size is not a whole number of frames");
    const std::size_t frames = dataSize / blockAlign;
    // Asked before the vector is made, so a file that is too large costs no allocation.
    if (!AudioClip::DecodedFits(frames, channels)) {
        return Fail(error, "decodes to more than the " + std::to_string(AudioClip::kMaxDecodedBytes >> 20) +
                               " MiB a clip may take");
    }

    std::vector<float> samples(frames * channels);
    const std::uint8_t* p = data;
    for (float& s : samples) {
        switch (bits) {
            case 8:
                // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
                // gives about 0.992.
                s = (static_cast<float>(p[0]) - 128.0f) / 128.0f;
                break;
            case 16:
                s = static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
                break;
            case 24: {
                std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) |
                                                           (static_cast<std::uint32_t>(p[1]) << 8) |
                                                           (static_cast<std::uint32_t>(p[2]) << 16));
                // Extends the sign from bit 23: 0xFFFFFF becomes -1 and 0x800000 becomes -8388608,
                // which scales to exactly -1.
                if (v & 0x800000) v -= 0x1000000;
                s = static_cast<float>(v) / 8388608.0f;
                break;
            }
            // Only 32-bit float gets here, as the checks above let no other width through. The
            // copy avoids a misaligned float read, and infinities and NaN become silence.
            default: {
                std::memcpy(&s, p, 4);
                if (!std::isfinite(s)) s = 0.0f;
                break;
            }
        }
        p += bytesPerSample;
    }
    std::string why;
    auto clip = AudioClip::FromSamples(std::move(samples), channels, static_cast<int>(rate), why);
    if (!clip) return Fail(error, why);
    return clip;
}

}  // namespace engine
