#include "Buffer.h"
#include "Clips.h"
#include "OggWriter.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

using namespace sfxgen;

/// Decodes an Ogg Vorbis file held in memory to float samples, channel by channel.
struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<std::vector<float>> samples;
};

struct Memory {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

Decoded decode(const std::vector<std::uint8_t>& bytes)
{
    Memory memory{&bytes};
    ov_callbacks io{};
    io.read_func = [](void* to, std::size_t size, std::size_t count, void* source) -> std::size_t {
        auto& m = *static_cast<Memory*>(source);
        const std::size_t n = std::min(size * count, m.bytes->size() - m.at);
        std::memcpy(to, m.bytes->data() + m.at, n);
        m.at += n;
        return size ? n / size : 0;
    };
    OggVorbis_File file;
    Decoded out;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, io) != 0)
        return out;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    out.samples.resize(static_cast<std::size_t>(out.channels));
    float** pcm = nullptr;
    int section = 0;
    for (long n; (n = ov_read_float(&file, &pcm, 4096, &section)) > 0;) {
        for (int c = 0; c < out.channels; ++c)
            out.samples[static_cast<std::size_t>(c)].insert(out.samples[static_cast<std::size_t>(c)].end(), pcm[c], pcm[c] + n);
    }
    ov_clear(&file);
    return out;
}

// What the game installs: the exact frame count survives the encoding (so a loop keeps its
// length, and the silent mixer its timing), the sound stays close to the master, and a loop's
// seam decodes without a step larger than the sound's own.
TEST(OggWriter, KeepsLengthAndSoundAndTheLoopSeam)
{
    for (int channels : {1, 2}) {
        // A loop of whole cycles: one second of 441 Hz.
        const std::size_t frames = 44100;
        Buffer loop(channels, frames);
        for (int c = 0; c < channels; ++c) {
            for (std::size_t i = 0; i < frames; ++i)
                loop.channel(c)[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 441.0 * static_cast<double>(i) / kSampleRate));
        }
        const std::vector<std::uint8_t> bytes = OggWriter::encode(loop, 0.2f);
        ASSERT_FALSE(bytes.empty());
        EXPECT_LT(bytes.size(), frames * static_cast<std::size_t>(channels) * 2 / 6) << "hardly compressed";

        const Decoded d = decode(bytes);
        ASSERT_EQ(d.channels, channels);
        EXPECT_EQ(d.rate, kSampleRate);
        for (int c = 0; c < channels; ++c) {
            const std::vector<float>& s = d.samples[static_cast<std::size_t>(c)];
            ASSERT_EQ(s.size(), frames) << channels << " channels";
            float worst = 0.0f;
            for (std::size_t i = 0; i < frames; ++i)
                worst = std::max(worst, std::abs(s[i] - loop.channel(c)[i]));
            EXPECT_LT(worst, 0.05f) << "channel " << c;
            // Played again from the start: the step from the last frame to the first is the
            // sine's own (2 pi 441 / 44100 * 0.5, about 0.031), not a click.
            EXPECT_LT(std::abs(s.front() - s.back()), 0.06f) << "channel " << c;
        }
    }
}

TEST(OggWriter, SameClipSameBytes)
{
    const ClipRecipe* clip = findClip("Accept");
    ASSERT_NE(clip, nullptr);
    const Buffer buffer = renderClip(*clip);
    EXPECT_EQ(OggWriter::encode(buffer, 0.4f), OggWriter::encode(buffer, 0.4f));
}

} // namespace
