/*
 * Reads Ogg Vorbis data held in memory, through callbacks that let vorbisfile treat a byte span as
 * a seekable file. ReadInfo opens the stream and reports its format and declared length without
 * decoding the audio. Decode goes through the whole stream and builds a clip of interleaved
 * floats, checking size and format block by block. Both report failures through Fail and give no
 * partial result.
 */
#include "engine/audio/OggReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include <vorbis/vorbisfile.h>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

// A read position over bytes owned by the caller. The position stays between 0 and size, so the
// subtraction in Read cannot wrap below zero.
struct MemoryStream {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

std::size_t Read(void* out, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    // Hands out whole items only, as fread reports them: with 10 bytes left, a request for five
    // items of 4 yields 2 and moves on by 8.
    const std::size_t items = std::min(count, (s->size - s->pos) / size);
    std::memcpy(out, s->data + s->pos, items * size);
    s->pos += items * size;
    return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->pos);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->size);
    const ogg_int64_t target = base + offset;
    // The place just past the last byte is valid, since vorbisfile seeks to the end to find the
    // length. A refused seek leaves the position unchanged.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->size)) return -1;
    s->pos = static_cast<std::size_t>(target);
    return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->pos); }

// Returns a null clip so that Decode can fail in one statement; ReadInfo discards that and returns
// false through the comma operator.
std::shared_ptr<AudioClip> Fail(std::string& error, std::string message) {
    error = "Ogg Vorbis: " + std::move(message);
    return nullptr;
}

}  // namespace

bool OggReader::ReadInfo(std::span<const std::uint8_t> bytes, Info& out, std::string& error) {
    MemoryStream stream{bytes.data(), bytes.size(), 0};
    // There is no close callback because the bytes belong to the caller.
    const ov_callbacks callbacks{&Read, &Seek, nullptr, &Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return Fail(error, "not a Vorbis stream"), false;
    // Declared only after the open succeeded, so the decoder state is freed on each later return,
    // early or not.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};
    const vorbis_info* info = ov_info(&file, -1);
    if (!info) return Fail(error, "no stream information"), false;
    if (info->channels < 1 || info->channels > 8)
        return Fail(error, std::to_string(info->channels) + " channels not supported"), false;
    const ogg_int64_t declared = ov_pcm_total(&file, -1);
    // The length is all a caller learns about the size here, so a stream that declares none is
    // refused, whereas Decode can go on without it.
    if (declared <= 0) return Fail(error, "no declared length"), false;
    if (!AudioClip::DecodedFits(static_cast<std::uint64_t>(declared), info->channels))
        return Fail(error, "decodes to more than a clip may take"), false;
    if (info->rate < 1000 || info->rate > 384000)
        return Fail(error, "sample rate " + std::to_string(info->rate) + " Hz out of range"), false;
    // Written only after all checks have passed, so a failed call leaves the caller's Info
    // untouched.
    out.channels = info->channels;
    out.frequency = static_cast<int>(info->rate);
    out.frames = static_cast<std::uint64_t>(declared);
    return true;
}

std::shared_ptr<AudioClip> OggReader::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    MemoryStream stream{bytes.data(), bytes.size(), 0};
    const ov_callbacks callbacks{&Read, &Seek, nullptr, &Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return Fail(error, "not a Vorbis stream");
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (!info) return Fail(error, "no stream information");
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels < 1 || channels > 8) return Fail(error, std::to_string(channels) + " channels not supported");

    std::vector<float> samples;
    const ogg_int64_t declared = ov_pcm_total(&file, -1);
    const std::string tooLong =
        "decodes to more than the " + std::to_string(AudioClip::kMaxDecodedBytes >> 20) + " MiB a clip may take";
    // The declared length is only a hint (a damaged stream may claim anything), but one beyond the limit is refused.
    if (declared > 0 && !AudioClip::DecodedFits(static_cast<std::uint64_t>(declared), channels)) {
        return Fail(error, tooLong);
    }
    if (declared > 0) {
        // Saves regrowing the vector. It comes after the limit check, so a false length cannot ask
        // for more memory than a clip may take.
        samples.reserve(static_cast<std::size_t>(declared) * static_cast<std::size_t>(channels));
    }
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == 0) break;
        if (frames < 0) return Fail(error, "damaged stream (error " + std::to_string(frames) + ")");
        const vorbis_info* now = ov_info(&file, section);
        // Chained Ogg streams may switch format between sections, but a clip has one channel count
        // and one rate throughout.
        if (!now || now->channels != channels || now->rate != rate) return Fail(error, "stream changes format");
        // Checked before the block is appended, whatever length was declared. In stereo, 8192
        // stored samples are 4096 frames, so a block of 1024 is tested as 5120.
        if (!AudioClip::DecodedFits(
                samples.size() / static_cast<std::size_t>(channels) + static_cast<std::size_t>(frames), channels)) {
            return Fail(error, tooLong);
        }
        for (long i = 0; i < frames; ++i) {
            for (int c = 0; c < channels; ++c) {
                const float v = pcm[c][i];
                // The decoder gives one array per channel; this order interleaves them, for stereo
                // left 0, right 0, left 1, right 1. NaN has to be caught first because clamp would
                // let it through.
                samples.push_back(std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f);
            }
        }
    }
    std::string why;
    auto clip = AudioClip::FromSamples(std::move(samples), channels, static_cast<int>(rate), why);
    if (!clip) return Fail(error, why);
    return clip;
}

}  // namespace engine
