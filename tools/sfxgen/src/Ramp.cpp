/*
 * Finds the first breakpoint later than t and interpolates from the one before it, so points must
 * be listed in time order.
 */
#include "Ramp.h"

#include <cassert>
#include <cmath>

namespace sfxgen {

Ramp::Ramp(std::initializer_list<Point> points, bool exponential) : points_(points), exponential_(exponential)
{
    assert(!points_.empty());
}

Ramp Ramp::glide(double from, double to, double seconds, bool exponential)
{
    return Ramp({{0.0, from}, {seconds, to}}, exponential);
}

double Ramp::at(double t) const
{
    if (t <= points_.front().time)
        return points_.front().value;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        // The strict test skips points sharing a time, so they form a jump and never a zero
        // divisor.
        if (t < b.time) {
            const double x = (t - a.time) / (b.time - a.time);
            // Halfway from 100 to 400 gives 200 here, against 250 linearly.
            if (exponential_ && a.value > 0.0 && b.value > 0.0)
                return a.value * std::pow(b.value / a.value, x);
            return a.value + (b.value - a.value) * x;
        }
    }
    return points_.back().value;
}

} // namespace sfxgen
