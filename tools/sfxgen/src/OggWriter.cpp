/*
 * Encodes a whole buffer into Ogg pages in memory, then saves those bytes in one write. Samples
 * pass from the analysis buffer to blocks, from blocks to packets, and from packets to pages, each
 * stage drained before more input goes in. The loop stops only when the page marked as end of
 * stream has been appended.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace sfxgen {

namespace {

// Copies the page at once, because its header and body point into storage the Ogg stream reuses on
// later calls.
void append(std::vector<std::uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

} // namespace

std::vector<std::uint8_t> OggWriter::encode(const Buffer& buffer, float quality)
{
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, buffer.channels(), kSampleRate, quality) != 0) {
        // Only info has been set up at this point, so it is all there is to release.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "sfxgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1); // a fixed serial number: the same clip gives the same bytes
    ogg_page page;
    ogg_packet packet;

    // The three header packets, flushed so the audio starts on a page of its own.
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
        append(out, page);

    // The samples in blocks, then the end of the stream; each packet is paged as it comes.
    constexpr std::size_t kBlock = 4096;
    bool ended = false;
    std::size_t at = 0;
    while (!ended) {
        // The offset never passes frames(), so the unsigned subtraction cannot wrap. 10000 frames
        // give counts of 4096, 4096, 1808 and then 0; an empty buffer starts at 0.
        const std::size_t count = std::min(kBlock, buffer.frames() - at);
        if (count == 0) {
            // Zero tells the encoder that the input is over, which lets it release its last blocks
            // and mark the final packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (int c = 0; c < buffer.channels(); ++c) {
                const auto samples = buffer.channel(c).subspan(at, count);
                for (std::size_t i = 0; i < count; ++i)
                    in[c][i] = std::clamp(samples[i], -1.0f, 1.0f);
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(count));
            at += count;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Pageout holds packets back until a page is full, except at the end of the
                // stream, where it also emits a partly filled page.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(out, page);
                    if (ogg_page_eos(&page))
                        ended = true;
                }
            }
        }
    }

    // Torn down in reverse order of setup, with info last because the encoder state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool OggWriter::write(const std::filesystem::path& path, const Buffer& buffer, float quality)
{
    // Encoding comes before the file is opened, so a refused format leaves an existing file
    // untouched.
    const std::vector<std::uint8_t> bytes = encode(buffer, quality);
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace sfxgen
