#pragma once

namespace sfxgen {

/// A resonant 12 dB-per-octave state-variable filter (topology-preserving form, stable
/// at any cutoff), so sweeps can change the cutoff every sample. The band-pass output
/// is normalised to unit gain at the centre.
class StateVariableFilter {
public:
    enum class Mode { LowPass, HighPass, BandPass, Notch };

    StateVariableFilter(Mode mode, double cutoff, double q = 0.707);

    void set(double cutoff, double q);
    void setCutoff(double cutoff);
    float process(float input);

private:
    Mode mode_;
    double q_ = 0.707;
    double a1_ = 0.0;
    double a2_ = 0.0;
    double a3_ = 0.0;
    double k_ = 1.0;
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

} // namespace sfxgen
