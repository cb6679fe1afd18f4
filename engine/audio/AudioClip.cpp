/*
 * Builds sound clips and takes them from file bytes to playable samples. LoadFile decodes WAV data
 * at once, while for Ogg data it reads only the headers and leaves the clip either streaming or
 * holding its encoded bytes. EnsureDecoded later turns either kind into samples, and OpenStream
 * serves the streaming kind. The pair streams_ and encoded_ records which state a clip is in; with
 * both unset there is nothing left to decode. A clip whose deferred read or decode fails drops to
 * zero frames.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioStream.h"
#include "engine/audio/OggReader.h"
#include "engine/audio/WavReader.h"
#include "engine/runtime/RegularFile.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels, int frequency,
                                                  std::string& error) {
    // Checked before anything else because the remainder and divisions below need a nonzero
    // channel count.
    if (channels < 1 || channels > 8) {
        error = "audio clip: " + std::to_string(channels) + " channels (1 to 8 supported)";
        return nullptr;
    }
    if (frequency < 1000 || frequency > 384000) {
        error = "audio clip: sample rate " + std::to_string(frequency) + " Hz out of range";
        return nullptr;
    }
    // Seven samples in two channels would leave half a frame over, so they are refused.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        error = "audio clip: sample count is not a whole number of frames";
        return nullptr;
    }
    // At 4 bytes a float, 64 MiB holds 16,777,216 samples, so a stereo clip may have at most
    // 8,388,608 frames.
    if (!DecodedFits(samples.size() / static_cast<std::size_t>(channels), channels)) {
        error = "audio clip: longer than the supported maximum";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->frames_ = samples.size() / static_cast<std::size_t>(channels);
    clip->data_ = std::move(samples);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return WavReader::Decode(bytes, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return OggReader::Decode(bytes, error);
    error = "audio clip: neither a WAV (RIFF) nor an Ogg file";
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (RegularFile::Read(file, static_cast<std::size_t>(kMaxFileBytes), text, error) != RegularFile::Status::Ok) {
        error = "audio clip " + error;
        return nullptr;
    }
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::string why;
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        // Only the headers now; the samples when the clip first plays.
        OggReader::Info info;
        if (!OggReader::ReadInfo(bytes, info, why)) {
            error = file.string() + ": " + why;
            return nullptr;
        }
        auto clip = std::make_shared<AudioClip>();
        // Long clips read their file again as they play; short ones keep its bytes.
        clip->streams_ = static_cast<double>(info.frames) >= static_cast<double>(kStreamSeconds) * info.frequency;
        // At 44100 Hz a clip of 441000 frames streams and one of 440999 is kept here. The bytes
        // are copied because the view points into text, which ends with this call.
        if (!clip->streams_) clip->encoded_.assign(bytes.begin(), bytes.end());
        clip->frames_ = static_cast<std::size_t>(info.frames);
        clip->channels_ = info.channels;
        clip->frequency_ = info.frequency;
        clip->SetPath(file.string());
        return clip;
    }
    std::shared_ptr<AudioClip> clip = Decode(bytes, why);
    if (!clip) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    clip->SetPath(file.string());
    return clip;
}

std::unique_ptr<AudioStream> AudioClip::OpenStream(std::uint64_t startFrame, std::string& error) {
    if (!streams_) {
        error = Path() + ": not a streamed clip";
        return nullptr;
    }
    // A start past the end is pulled back to the frame count.
    auto stream = AudioStream::Open(Path(), channels_, frequency_, std::min<std::uint64_t>(startFrame, frames_), error);
    if (!stream) {
        // Silent for good rather than failing at every frame it is asked to play.
        streams_ = false;
        frames_ = 0;
    }
    return stream;
}

bool AudioClip::EnsureDecoded(std::string& error) {
    if (streams_) {
        std::string text;
        if (RegularFile::Read(Path(), static_cast<std::size_t>(kMaxFileBytes), text, error) !=
            RegularFile::Status::Ok) {
            error = "audio clip " + error;
            streams_ = false;
            frames_ = 0;
            return false;
        }
        // From here the clip counts as in memory, whatever the decode below brings.
        streams_ = false;
        // Without this check an empty file would leave encoded_ empty and pass for a decoded clip
        // just below.
        if (text.empty()) {
            error = Path() + ": empty file";
            frames_ = 0;
            return false;
        }
        encoded_.assign(text.begin(), text.end());
    }
    // Nothing encoded is waiting, as with clips made from samples or already decoded.
    if (encoded_.empty()) return true;
    std::shared_ptr<AudioClip> decoded = Decode(encoded_, error);
    // A body that cannot be decoded stays silent for good rather than failing every play.
    encoded_.clear();
    // Clearing alone keeps the capacity; this asks for the memory back now that the samples
    // replace it.
    encoded_.shrink_to_fit();
    if (!decoded) {
        error = Path() + ": " + error;
        frames_ = 0;
        return false;
    }
    data_ = std::move(decoded->data_);
    // The count found by decoding replaces the one taken from the headers.
    frames_ = decoded->frames_;
    return true;
}

}  // namespace engine
