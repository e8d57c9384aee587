#include "Buffer.h"
#include "Instrument.h"
#include "Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace sfxgen;

// A bass note on the last step of a one-second loop: what rings past the end must
// sound at the start, sample for sample, or every repeat starts with a cut.
TEST(Loops, NoteTailsWrapToTheStart)
{
    Sequencer seq(120.0, 4, 8);
    const Instrument bass(Instrument::Kind::Bass);
    const int track = seq.addTrack(bass);
    seq.note(track, 7, 40, 1.0);
    const Buffer loop = seq.render(1);
    ASSERT_EQ(loop.frames(), seq.loopFrames());

    const Buffer alone = bass.note(40, static_cast<double>(seq.stepFrames()) / kSampleRate * 0.92, 1.0f);
    const std::size_t start = 7 * seq.stepFrames();
    const std::size_t overhang = start + alone.frames() - loop.frames();
    ASSERT_GT(overhang, 1000u);
    ASSERT_LT(overhang, loop.frames()); // wraps once, not onto itself
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, overhang / 2, overhang - 1})
        EXPECT_FLOAT_EQ(loop.channel(0)[i], alone.channel(0)[loop.frames() - start + i]) << "frame " << i;
}

// A bed rendered past the loop's end: after the crossfade the start carries on exactly
// where the end leaves off.
TEST(Loops, CrossfadeContinuesTheEndIntoTheStart)
{
    const std::size_t loopFrames = 30000;
    Buffer bed(1, loopFrames + 4000);
    for (std::size_t i = 0; i < bed.frames(); ++i)
        bed.channel(0)[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * 437.0 * i / kSampleRate));
    const float continuation = bed.channel(0)[loopFrames];
    const float end = bed.channel(0)[loopFrames - 1];

    bed.crossfadeLoop(loopFrames);
    ASSERT_EQ(bed.frames(), loopFrames);
    EXPECT_FLOAT_EQ(bed.channel(0)[0], continuation);
    EXPECT_FLOAT_EQ(bed.channel(0)[loopFrames - 1], end);
    // Halfway through the fade an equal-power mix of two copies of one sine stays near full level.
    float peak = 0.0f;
    for (std::size_t i = 1500; i < 2500; ++i)
        peak = std::max(peak, std::abs(bed.channel(0)[i]));
    EXPECT_GT(peak, 0.9f);
}

} // namespace
