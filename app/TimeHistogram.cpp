/*
 * Maps each duration to a bucket index by its logarithm, and finds quantiles by summing the counts
 * up to the wanted rank, with exact extremes and sum kept alongside.
 */
#include "app/TimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace {
const double kLogRatio = std::log(TimeHistogram::kRatio);
}

int TimeHistogram::BucketOf(double seconds) {
    if (!(seconds > kLowest)) return 0;  // NaN too
    const double i = std::floor(std::log(seconds / kLowest) / kLogRatio);
    // Capped while still a double, because casting infinity to int is undefined.
    return static_cast<int>(std::min(i, static_cast<double>(kBuckets - 1)));
}

void TimeHistogram::Add(double seconds) {
    if (std::isnan(seconds)) return;
    ++counts_[static_cast<size_t>(BucketOf(seconds))];
    if (count_ == 0 || seconds < min_) min_ = seconds;
    if (count_ == 0 || seconds > max_) max_ = seconds;
    sum_ += seconds;
    ++count_;
}

double TimeHistogram::Quantile(double q) const {
    if (count_ == 0) return 0.0;
    const double clamped = std::clamp(q, 0.0, 1.0);
    const uint64_t rank = static_cast<uint64_t>(clamped * static_cast<double>(count_ - 1));
    if (rank == 0) return min_;
    if (rank == count_ - 1) return max_;
    uint64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += counts_[static_cast<size_t>(b)];
        // Ranks count from 0: with counts 2, 0, 3 and rank 2, seen runs 2, 2, 5, which picks the
        // third bucket.
        if (seen > rank) {
            if (b == kBuckets - 1) return max_;  // 1 s and beyond
            const double middle = kLowest * std::pow(kRatio, static_cast<double>(b) + 0.5);
            return std::clamp(middle, min_, max_);
        }
    }
    return max_;
}
