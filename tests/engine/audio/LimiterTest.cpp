// The output limiter on mixed buffers: peaks past full scale come out under the ceiling, quiet
// mixes pass bit for bit, and the gain climbs back within the release time after a burst.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/audio/Limiter.h"

namespace {

constexpr int kRate = 44100;

/// Stereo frames of sines summed, each at its own amplitude (full scale 1), from frame `from` on.
std::vector<float> Sines(size_t frames, std::initializer_list<std::pair<double, double>> hzAndLevel, size_t from = 0) {
    std::vector<float> out(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        double s = 0.0;
        for (const auto& [hz, level] : hzAndLevel) {
            s += level * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(f + from) / kRate);
        }
        out[2 * f] = static_cast<float>(s);
        out[2 * f + 1] = static_cast<float>(s * 0.8);
    }
    return out;
}

float Peak(const std::vector<float>& b) {
    float p = 0.0f;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

std::vector<int16_t> ToS16(const std::vector<float>& b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(b[i] * 32768.0f, -32768.0f, 32767.0f));
    return out;
}

TEST(Limiter, LoudMixesComeOutUnderTheCeilingAndQuietOnesUntouched) {
    const size_t frames = kRate / 2;
    const struct {
        const char* what;
        std::vector<float> mix;
        bool limited;
    } cases[] = {
        // Two full-scale sines summed: +6 dBFS.
        {"two full-scale sines", Sines(frames, {{440.0, 1.0}, {660.0, 1.0}}), true},
        {"a punch over the music", Sines(frames, {{110.0, 0.5}, {1800.0, 0.7}}), true},
        {"just over the ceiling", Sines(frames, {{440.0, 0.9}}), true},
        {"a quiet mix", Sines(frames, {{440.0, 0.3}, {660.0, 0.3}}), false},
        {"just under the ceiling", Sines(frames, {{440.0, 0.89}}), false},
    };
    for (const auto& c : cases) {
        engine::Limiter limiter(kRate, 2);
        const float ceiling = limiter.Ceiling();
        EXPECT_NEAR(limiter.CeilingDb(), -1.0f, 1e-4f);
        std::vector<float> out = c.mix;
        // In device-sized buffers, as the audio thread sees them.
        for (size_t at = 0; at < frames; at += 1024) limiter.Process(out.data() + at * 2, std::min<size_t>(1024, frames - at));
        EXPECT_LE(Peak(out), ceiling) << c.what;
        if (c.limited) {
            EXPECT_GT(Peak(out), 0.98f * ceiling) << c.what << ": limited, not silenced";
            EXPECT_LT(limiter.Gain(), 1.0f) << c.what;
        } else {
            EXPECT_EQ(out, c.mix) << c.what << ": passes bit for bit";
            EXPECT_EQ(limiter.Gain(), 1.0f) << c.what;
        }

        // The same on 16-bit samples.
        engine::Limiter limiter16(kRate, 2);
        const std::vector<int16_t> in16 = ToS16(c.mix);
        std::vector<int16_t> out16 = in16;
        limiter16.Process(out16.data(), frames);
        int16_t peak16 = 0;
        for (int16_t s : out16) peak16 = std::max<int16_t>(peak16, static_cast<int16_t>(std::abs(s)));
        EXPECT_LE(peak16, ceiling * 32768.0f) << c.what << " (16-bit)";
        if (!c.limited) {
            EXPECT_EQ(out16, in16) << c.what << " (16-bit)";
        }
    }
}

TEST(Limiter, GainClimbsBackSmoothlyWithinTheReleaseTimeAfterABurst) {
    engine::Limiter limiter(kRate, 2);
    const size_t hold = static_cast<size_t>(engine::Limiter::kHoldSeconds * kRate);
    const size_t release = static_cast<size_t>(engine::Limiter::kDefaultReleaseSeconds * kRate);
    // A 0.1 s burst at +6 dBFS, then a quiet tone at -12 dBFS.
    std::vector<float> burst = Sines(kRate / 10, {{440.0, 1.0}, {440.0, 1.0}});
    limiter.Process(burst.data(), kRate / 10);
    EXPECT_NEAR(limiter.Gain(), limiter.Ceiling() / 2.0f, 0.001f) << "held between the peaks";

    const size_t tail = hold + 4 * release;
    const std::vector<float> quiet = Sines(tail, {{440.0, 0.25}}, kRate / 10);
    std::vector<float> out = quiet;
    // Frame by frame, to read the gain as it goes.
    std::vector<float> gains(tail);
    for (size_t f = 0; f < tail; ++f) {
        limiter.Process(out.data() + 2 * f, 1);
        gains[f] = limiter.Gain();
    }
    for (size_t f = 1; f < tail; ++f) {
        ASSERT_GE(gains[f], gains[f - 1]) << "the gain only rises once the burst is over, frame " << f;
        ASSERT_LT(gains[f] - gains[f - 1], 0.001f) << "no step in the gain, frame " << f;
    }
    EXPECT_EQ(gains[hold / 2], gains[0]) << "held just after the burst";
    EXPECT_LT(gains[hold + release / 4], 0.9f) << "still releasing a quarter of the way through";
    EXPECT_GT(gains[hold + release], 0.99f) << "back within 0.1 dB by the release time";
    EXPECT_EQ(gains[tail - 1], 1.0f);
    const size_t last = 2 * (tail - kRate / 100);  // the last 10 ms pass untouched
    EXPECT_TRUE(std::equal(out.begin() + static_cast<std::ptrdiff_t>(last), out.end(), quiet.begin() + static_cast<std::ptrdiff_t>(last)));
}

}  // namespace
