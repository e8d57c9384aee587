#pragma once
#include <array>
#include <cstdint>

/// Durations counted into log-spaced buckets, 0.1 us to 1 s at about 1% a bucket, so the
/// percentiles of any number of frames take the same few kilobytes. Quantiles are a bucket's
/// geometric middle (within about 0.5% of any value counted there), kept within the exact
/// smallest and largest value recorded; values outside the range fall into the end buckets (the top one reports the largest value).
class TimeHistogram {
public:
    static constexpr double kLowest = 1e-7;
    static constexpr double kHighest = 1.0;
    /// Each bucket's upper bound is this times its lower one.
    static constexpr double kRatio = 1.01;
    static constexpr int kBuckets = 1621;  // ceil(ln(1e7) / ln(1.01))

    void Add(double seconds);
    uint64_t Count() const { return count_; }
    /// The value of rank floor(q * (count - 1)) among those added, as a sorted list would give it
    /// (0 when empty).
    double Quantile(double q) const;
    double Max() const { return count_ ? max_ : 0.0; }
    double Min() const { return count_ ? min_ : 0.0; }
    /// The exact mean of the values added (0 when empty): where frames alternate between short
    /// and long, the median shows only one kind, the mean what a frame costs on average.
    double Mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0.0; }
    /// The bucket a value falls into (0 .. kBuckets - 1).
    static int BucketOf(double seconds);

private:
    std::array<uint64_t, kBuckets> counts_{};
    uint64_t count_ = 0;
    double min_ = 0.0;
    double max_ = 0.0;
    double sum_ = 0.0;
};
