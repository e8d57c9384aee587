#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace sfxgen {

/// A feedback echo with a damped (low-passed) repeat, mixed with the dry signal.
class Delay {
public:
    /// time in seconds, feedback 0..<1, mix = level of the echoes, damping = cutoff
    /// of the repeats in Hz.
    Delay(double time, double feedback, double mix, double damping = 6000.0);

    float process(float input);
    /// Runs the echo over a block in place.
    void process(std::span<float> samples);
    /// Runs the echo over a loop in place so that the echoes of its end sound at its
    /// start: the loop goes through once to fill the line, then again for real.
    void processLoop(std::span<float> samples);

private:
    std::vector<float> line_;
    std::size_t position_ = 0;
    double feedback_;
    double mix_;
    double dampCoefficient_;
    double dampState_ = 0.0;
};

} // namespace sfxgen
