/*
 * Encodes interleaved float samples to an Ogg Vorbis image in memory. Samples go to the encoder in
 * chunks, finished blocks come back as packets, the Ogg stream gathers packets into pages, and
 * each page is appended to the output. The three header packets must go in first, and the encoder
 * must be told when the input ends so that it releases what it still holds.
 */
#include "tools/synth/OggWriter.h"

#include <algorithm>
#include <vorbis/vorbisenc.h>

namespace synth {

namespace {

constexpr int kSerial = 0x5353;
constexpr int kChunkFrames = 1024;

// The page only points into memory owned by the stream, so its bytes are copied out before the
// next call on that stream.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> OggWriter::Encode(const std::vector<float>& interleaved, int channels, int rate,
                                            float quality, std::string& error) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        error =
            "the Vorbis encoder refused " + std::to_string(channels) + " channels at " + std::to_string(rate) + " Hz";
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "sidestunt_synth");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, kSerial);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the headers out even though they do not fill a page, because Vorbis audio
    // has to begin on a fresh one.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Counts whole frames; leftover samples that do not fill one are dropped.
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // For 2500 frames the passes take 1024, 1024, 452 and then 0. Writing 0 marks the end of
        // input; with no samples at all that happens on the first pass.
        const std::size_t n = std::min<std::size_t>(kChunkFrames, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    // The encoder wants one array per channel. In stereo, with 1024 frames done,
                    // the first right-hand sample comes from index 1024 * 2 + 1 = 2049.
                    buffer[c][i] =
                        interleaved[(done + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is requested here because the bitrate manager hands packets out below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // Ends the loop even if no end-of-stream page appeared; otherwise passes with nothing left
        // to write would repeat forever.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);
            ended = true;
        }
    }

    // Released in reverse order of setup, since the block depends on the encoder state and that
    // state on the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace synth
