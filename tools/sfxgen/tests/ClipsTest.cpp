/*
 * Checks the clip table against a fixed list of names and kinds, then renders each clip and tests
 * the sound and its WAV encoding. The parameterised test takes its cases from the same table, so a
 * new recipe is covered as soon as it is listed there. Each case measures the samples first, then
 * decodes the header by hand with the small readers below, and finally renders again to show that
 * the result repeats.
 */
#include "Clips.h"
#include "WavWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace sfxgen;

// The game's sound lists, in order: ambience, music, effects, interface sounds.
TEST(Clips, NamesFollowTheGameSoundLists)
{
    // Order matters, since the comparison goes index by index. A clip that is added, renamed or
    // moved in the table needs the same change here.
    const std::vector<std::pair<std::string, ClipKind>> expected = {
        {"BubblesInCaveModify", ClipKind::Ambient}, {"Forest2", ClipKind::Ambient}, {"Road", ClipKind::Ambient},
        {"Man_Down", ClipKind::Music}, {"bensound_deepblue_recortado", ClipKind::Music},
        {"bensound_happyrock", ClipKind::Music}, {"Rich_music", ClipKind::Music},
        {"bubblingModify", ClipKind::Effect}, {"evilLaugh", ClipKind::Effect}, {"golpeTierra", ClipKind::Effect},
        {"fuente", ClipKind::Effect}, {"RealisticPunch", ClipKind::Effect}, {"Whale2", ClipKind::Effect},
        {"GlassCrash", ClipKind::Effect}, {"electric3", ClipKind::Effect}, {"WaterMovement", ClipKind::Effect},
        {"Ground", ClipKind::Effect}, {"Splash", ClipKind::Effect}, {"valvula", ClipKind::Effect},
        {"VoiceMaleHurt", ClipKind::Effect}, {"Explotion", ClipKind::Effect}, {"TonoMarimba1", ClipKind::Effect},
        {"TonoMarimba2", ClipKind::Effect}, {"TonoMarimba3", ClipKind::Effect}, {"TonoMarimba4", ClipKind::Effect},
        {"TonoMarimba5", ClipKind::Effect}, {"TonoMarimba6", ClipKind::Effect},
        {"plop_4", ClipKind::Interface}, {"Accept", ClipKind::Interface}, {"acceptGood", ClipKind::Interface},
        {"fd1", ClipKind::Interface}, {"bubbleDown", ClipKind::Interface}, {"bubbleup", ClipKind::Interface},
        {"engranaje", ClipKind::Interface}, {"MetalHammer", ClipKind::Interface}, {"Woosh", ClipKind::Interface},
        {"Clay", ClipKind::Interface}, {"Down", ClipKind::Interface}, {"TimerBell", ClipKind::Interface},
        {"Counter", ClipKind::Interface}, {"Up", ClipKind::Interface},
    };
    const auto clips = clipRecipes();
    // Stops the test on a mismatch, because the loop indexes both lists by the same counter.
    ASSERT_EQ(clips.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(clips[i].name, expected[i].first) << "at " << i;
        EXPECT_EQ(clips[i].kind, expected[i].second) << expected[i].first;
    }
}

// Reads a little-endian value; the caller makes sure that four bytes exist at the offset. The top
// byte is widened before its shift, as a value of 0x80 or more would reach the sign bit of an int.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
bool tagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag)
{
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

class EveryClip : public testing::TestWithParam<ClipRecipe> {};

TEST_P(EveryClip, IsAudibleCleanAndWithinItsLimits)
{
    const ClipRecipe& clip = GetParam();
    const Buffer buffer = renderClip(clip);
    const LengthLimits limits = lengthLimits(clip.kind);
    EXPECT_GE(buffer.seconds(), limits.min);
    EXPECT_LE(buffer.seconds(), limits.max);
    // Only music may have more than one channel.
    if (clip.kind == ClipKind::Music)
        EXPECT_GE(buffer.channels(), 1);
    else
        EXPECT_EQ(buffer.channels(), 1);

    for (int c = 0; c < buffer.channels(); ++c) {
        const auto s = buffer.channel(c);
        // Two frames at least are needed for the seam check, which reads s[last - 1] and s[1].
        ASSERT_GT(s.size(), 1u);
        double sum = 0.0, square = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // Comes before the sums, as a single NaN or infinity would spoil every figure derived
            // from them.
            ASSERT_TRUE(std::isfinite(s[i])) << "frame " << i;
            sum += s[i];
            square += double(s[i]) * s[i];
        }
        const double n = double(s.size());
        const double rms = std::sqrt(square / n);
        // -40 dB corresponds to an RMS of 0.01 of full scale.
        EXPECT_GT(20.0 * std::log10(rms), -40.0) << "channel " << c << " is nearly silent";
        EXPECT_LT(std::abs(sum / n), 1e-3) << "DC offset on channel " << c;
        if (isLoop(clip.kind)) {
            // Played in a loop, the last frame runs into the first. The curvature there
            // (second difference) must be no sharper than at 99.9 % of the clip's own frames.
            std::vector<double> curvature;
            curvature.reserve(s.size());
            // The second difference is zero on a straight line and grows with jumps and with kinks
            // in the slope, so it also finds a seam whose levels match but whose directions do
            // not.
            for (std::size_t i = 1; i + 1 < s.size(); ++i)
                curvature.push_back(std::abs(double(s[i + 1]) - 2.0 * s[i] + s[i - 1]));
            // nth_element puts at this position the value a full sort would put there, without
            // sorting the rest. One second at 44100 Hz has 44098 curvatures, so the limit is at
            // index 44053 and 44 entries come after it.
            auto limit = curvature.begin() + static_cast<std::ptrdiff_t>(curvature.size() * 999 / 1000);
            std::nth_element(curvature.begin(), limit, curvature.end());
            const std::size_t last = s.size() - 1;
            // Two windows of three frames straddle the seam: the last two frames with the first,
            // and the last frame with the first two.
            const double intoStart = std::abs(double(s[0]) - 2.0 * s[last] + s[last - 1]);
            const double pastStart = std::abs(double(s[1]) - 2.0 * s[0] + s[last]);
            // The small allowance keeps rounding noise from failing a very smooth clip.
            EXPECT_LE(std::max(intoStart, pastStart), *limit + 1e-6) << "click at the loop seam, channel " << c;
        } else {
            // One-shots start from and return to silence, so both ends must be close to zero.
            EXPECT_LT(std::abs(s.front()), 1e-3) << "click at the start";
            EXPECT_LT(std::abs(s.back()), 1e-3) << "click at the end";
        }
    }
    const double peakDb = 20.0 * std::log10(buffer.peak());
    EXPECT_NEAR(peakDb, kPeakDb, 0.1);

    // The file: a canonical PCM header describing exactly the samples that follow.
    const std::vector<std::uint8_t> wav = WavWriter::encode(buffer);
    // Guards the fixed header offsets read below.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_TRUE(tagAt(wav, 0, "RIFF") && tagAt(wav, 8, "WAVE") && tagAt(wav, 12, "fmt ") && tagAt(wav, 36, "data"));
    // The RIFF size does not count its own 8 bytes of tag and length.
    EXPECT_EQ(read32(wav, 4), wav.size() - 8);
    EXPECT_EQ(read32(wav, 16), 16u);
    EXPECT_EQ(read16(wav, 20), 1u);
    const std::uint16_t channels = read16(wav, 22);
    EXPECT_EQ(channels, buffer.channels());
    // Spelled out instead of using kSampleRate, so a change of that constant shows up here.
    EXPECT_EQ(read32(wav, 24), 44100u);
    EXPECT_EQ(read32(wav, 28), 44100u * channels * 2);
    EXPECT_EQ(read16(wav, 32), channels * 2);
    EXPECT_EQ(read16(wav, 34), 16u);
    EXPECT_EQ(read32(wav, 40), buffer.frames() * channels * 2);
    EXPECT_EQ(wav.size(), 44 + buffer.frames() * channels * 2);
    int peakSample = 0;
    // Samples start after the 44 header bytes, two bytes each, with the channels interleaved.
    // Widening to int before abs() lets -32768 become 32768 without overflow.
    for (std::size_t at = 44; at + 1 < wav.size(); at += 2)
        peakSample = std::max(peakSample, std::abs(int(static_cast<std::int16_t>(read16(wav, at)))));
    EXPECT_LT(peakSample, 32767) << "the file reaches full scale";

    // The same bytes on every run.
    EXPECT_EQ(WavWriter::encode(renderClip(clip)), wav);
}

// Both calls must refer to the same table, as they supply the two ends of one range. The clip name
// becomes part of the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Clips, EveryClip, testing::ValuesIn(clipRecipes().begin(), clipRecipes().end()),
                         [](const testing::TestParamInfo<ClipRecipe>& info) { return std::string(info.param.name); });

} // namespace
