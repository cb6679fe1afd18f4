/*
 * Streams a Vorbis file from disk through a ring of interleaved float frames shared by two
 * threads. Open checks the file against the expected format, moves to the start frame and
 * allocates the ring. Fill then decodes into free space and publishes it by moving write_, while
 * ReadFrame copies one frame out and gives its place back by moving read_. Each counter is stored
 * by one side only, which is what lets the ring work without a lock.
 */
#include "engine/audio/AudioStream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

std::size_t FileRead(void* out, std::size_t size, std::size_t count, void* file) {
    return std::fread(out, size, count, static_cast<std::FILE*>(file));
}

int FileSeek(void* file, ogg_int64_t offset, int whence) {
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), whence);
}

long FileTell(void* file) { return std::ftell(static_cast<std::FILE*>(file)); }

}  // namespace

// Holds the file and the decoder state together, so each early return in Open releases whatever
// had been acquired by then.
struct AudioStream::Decoder {
    std::FILE* file = nullptr;
    OggVorbis_File vorbis{};
    bool open = false;
    ~Decoder() {
        // The callbacks have no close: the file goes after the decoder lets go of it.
        if (open) ov_clear(&vorbis);
        if (file) std::fclose(file);
    }
};

std::unique_ptr<AudioStream> AudioStream::Open(const std::filesystem::path& path, int channels, int frequency,
                                               std::uint64_t startFrame, std::string& error) {
    std::unique_ptr<AudioStream> stream(new AudioStream());
    stream->decoder_ = std::make_unique<Decoder>();
    Decoder& d = *stream->decoder_;
    d.file = std::fopen(path.c_str(), "rb");
    if (!d.file) {
        error = path.string() + ": cannot be opened for streaming";
        return nullptr;
    }
    // Small reads: the file is taken a block at a time, as the decoder asks.
    std::setvbuf(d.file, nullptr, _IOFBF, 4096);
    const ov_callbacks callbacks{&FileRead, &FileSeek, nullptr, &FileTell};
    if (ov_open_callbacks(d.file, &d.vorbis, nullptr, 0, callbacks) != 0) {
        error = path.string() + ": not a Vorbis stream";
        return nullptr;
    }
    // Set only after a successful open, since the destructor must not clear a decoder that never
    // opened.
    d.open = true;
    const vorbis_info* info = ov_info(&d.vorbis, -1);
    // Fill writes frames of exactly this many channels into the ring, so a file that no longer
    // matches is refused here.
    if (!info || info->channels != channels || info->rate != frequency) {
        error = path.string() + ": changed since it was loaded";
        return nullptr;
    }
    if (startFrame > 0 && ov_pcm_seek(&d.vorbis, static_cast<ogg_int64_t>(startFrame)) != 0) {
        error = path.string() + ": cannot seek to frame " + std::to_string(startFrame);
        return nullptr;
    }
    stream->channels_ = channels;
    stream->frequency_ = frequency;
    stream->ring_.assign(kRingFrames * static_cast<std::size_t>(channels), 0.0f);
    return stream;
}

AudioStream::~AudioStream() = default;

bool AudioStream::Fill(bool loop, std::string& error) {
    // The end is final: turning looping on afterwards does not revive the stream.
    if (ended_.load(std::memory_order_relaxed)) return true;
    Decoder& d = *decoder_;
    const auto channels = static_cast<std::size_t>(channels_);
    std::size_t write = write_.load(std::memory_order_relaxed);
    bool wrapped = false;
    bool ok = true;
    for (;;) {
        // Both counters only grow, and their difference is the number of waiting frames. With
        // write at 33000 and read at 1000, 32000 wait and 768 are free, less than a block, so
        // decoding stops. The acquire makes sure the reader has finished copying the frames whose
        // places are reused.
        const std::size_t space = kRingFrames - (write - read_.load(std::memory_order_acquire));
        if (space < static_cast<std::size_t>(kBlockFrames)) break;
        float** pcm = nullptr;
        int section = 0;
        const long frames =
            ov_read_float(&d.vorbis, &pcm, static_cast<int>(std::min<std::size_t>(space, 4096)), &section);
        // The wrapped flag allows one rewind without new frames in between; otherwise a file that
        // yields none would loop here forever.
        if (frames == 0 && loop && !wrapped && ov_pcm_seek(&d.vorbis, 0) == 0) {
            // The end, looping: from the start again (a file without frames ends instead).
            wrapped = true;
            continue;
        }
        const vorbis_info* now = frames > 0 ? ov_info(&d.vorbis, section) : nullptr;
        if (frames > 0 && (!now || now->channels != channels_ || now->rate != frequency_)) {
            error = "stream changes format";
            ok = false;
        } else if (frames < 0) {
            error = "damaged stream (error " + std::to_string(frames) + ")";
            ok = false;
        }
        if (frames == 0 || !ok) {
            ended_.store(true, std::memory_order_release);
            break;
        }
        wrapped = false;
        for (long i = 0; i < frames; ++i) {
            // The counter is reduced to a ring place only here: frame 32770 lands at place 2. As
            // the ring size is a power of two, this stays right even when the counter overflows.
            float* frame = ring_.data() + ((write + static_cast<std::size_t>(i)) % kRingFrames) * channels;
            for (std::size_t c = 0; c < channels; ++c) {
                const float v = pcm[c][i];
                frame[c] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
            }
        }
        write += static_cast<std::size_t>(frames);
        // Released after the samples are written, so a reader that sees the new count also sees
        // the frames.
        write_.store(write, std::memory_order_release);
    }
    return ok;
}

bool AudioStream::ReadFrame(float* out) {
    const std::size_t read = read_.load(std::memory_order_relaxed);
    if (read == write_.load(std::memory_order_acquire)) return false;
    const auto channels = static_cast<std::size_t>(channels_);
    const float* frame = ring_.data() + (read % kRingFrames) * channels;
    for (std::size_t c = 0; c < channels; ++c) out[c] = frame[c];
    // Moved only after the copy; earlier, Fill could overwrite the frame while it is being read.
    read_.store(read + 1, std::memory_order_release);
    return true;
}

}  // namespace engine
