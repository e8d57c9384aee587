#pragma once

#include <initializer_list>
#include <vector>

namespace sfxgen {

/// A breakpoint curve over time: a pitch envelope, a filter sweep, a loudness contour.
/// Between breakpoints it moves linearly or exponentially (for frequencies, which
/// are heard on a log scale); before the first and after the last it holds.
class Ramp {
public:
    struct Point {
        double time;
        double value;
    };

    Ramp(std::initializer_list<Point> points, bool exponential = true);
    /// A single glide from one value to another over a duration.
    static Ramp glide(double from, double to, double seconds, bool exponential = true);

    double at(double t) const;

private:
    std::vector<Point> points_;
    bool exponential_;
};

} // namespace sfxgen
