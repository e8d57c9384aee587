#pragma once

namespace sfxgen {

/// A gentle 6 dB-per-octave low- or high-pass. The cutoff may change every sample.
class OnePoleFilter {
public:
    enum class Mode { LowPass, HighPass };

    OnePoleFilter(Mode mode, double cutoff);

    void setCutoff(double cutoff);
    float process(float input);

private:
    Mode mode_;
    double coefficient_ = 0.0;
    double state_ = 0.0;
};

} // namespace sfxgen
