/*
 * Encodes a generated sine into a complete Ogg Vorbis stream in memory. Samples go through
 * libvorbis analysis into blocks, blocks become packets, libogg gathers packets into pages, and
 * the bytes of each page are appended to the returned vector.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace engine::test {

/// An Ogg Vorbis file of `frames` frames of a sine, encoded with libvorbisenc.
inline std::vector<std::uint8_t> EncodeOgg(int frames, int channels, int frequency) {
    vorbis_info info;
    vorbis_info_init(&info);
    EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, frequency, 0.3f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<std::uint8_t> out;
    ogg_page page;
    auto append = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // The three header packets must come first and in this order. The flush after them forces them
    // out, so the audio starts on a fresh page, as Vorbis in Ogg requires.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page)) append();

    int written = 0;
    bool ended = false;
    while (!ended) {
        const int chunk = std::min(1024, frames - written);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i) {
                // Using written + i keeps the phase continuous across chunks; adding c shifts each
                // channel by one radian more, so channels differ.
                for (int c = 0; c < channels; ++c) buffer[c][i] = 0.5f * std::sin(0.03f * (written + i) + c);
            }
            vorbis_analysis_wrote(&dsp, chunk);
            written += chunk;
        } else {
            // Zero samples mark the end of input. With 2500 frames the chunks are 1024, 1024, 452,
            // then this call; without it no page would carry the end flag that stops the loop.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) {
                    append();
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace engine::test
