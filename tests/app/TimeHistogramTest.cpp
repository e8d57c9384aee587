// The --stats percentiles from a fixed histogram, against the sorted list they replace.
#include "app/TimeHistogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// What the per-frame list gave: the value of rank floor(q * (n - 1)).
double SortedQuantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * static_cast<double>(v.size() - 1))];
}

// Within the bucket of the exact value: about 1%.
void ExpectWithinABucket(double got, double exact, const char* what) {
    EXPECT_LE(std::abs(got - exact), exact * (TimeHistogram::kRatio - 1.0)) << what << ": " << got << " vs " << exact;
}

TEST(TimeHistogramTest, MedianAndP99WithinABucketOfTheExactOnesAndTheMaxExact) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> uniform(100e-6, 300e-6);
    std::lognormal_distribution<double> lognormal(std::log(50e-6), 0.8);
    const struct {
        const char* name;
        std::vector<double> values;
    } cases[] = {
        {"uniform 100..300 us", [&] { std::vector<double> v(100000); for (double& x : v) x = uniform(rng); return v; }()},
        {"log-normal about 50 us", [&] { std::vector<double> v(100000); for (double& x : v) x = lognormal(rng); return v; }()},
        // Steady frames with a rare slow one (a scene load): the tail the p99 and max must see.
        {"steady with spikes", [&] {
             std::vector<double> v;
             for (int i = 0; i < 50000; ++i) v.push_back(i % 97 == 0 ? 0.040 : 20e-6 + 1e-9 * (i % 1000));
             v.push_back(0.4321);
             return v;
         }()},
        {"one value", {123e-6}},
    };
    for (const auto& c : cases) {
        TimeHistogram h;
        for (double x : c.values) h.Add(x);
        EXPECT_EQ(h.Count(), c.values.size()) << c.name;
        ExpectWithinABucket(h.Quantile(0.5), SortedQuantile(c.values, 0.5), c.name);
        ExpectWithinABucket(h.Quantile(0.99), SortedQuantile(c.values, 0.99), c.name);
        EXPECT_EQ(h.Max(), *std::max_element(c.values.begin(), c.values.end())) << c.name;
        EXPECT_EQ(h.Min(), *std::min_element(c.values.begin(), c.values.end())) << c.name;
        double sum = 0.0;
        for (double x : c.values) sum += x;
        EXPECT_NEAR(h.Mean(), sum / static_cast<double>(c.values.size()), 1e-12) << c.name;
    }
}

TEST(TimeHistogramTest, ValuesOutsideTheRangeAndAnEmptyHistogram) {
    TimeHistogram empty;
    EXPECT_EQ(empty.Quantile(0.5), 0.0);
    EXPECT_EQ(empty.Max(), 0.0);
    EXPECT_EQ(empty.Mean(), 0.0);

    // Below 0.1 us and above 1 s land in the end buckets; the quantiles stay within the values seen.
    TimeHistogram h;
    for (int i = 0; i < 10; ++i) h.Add(1e-9);
    for (int i = 0; i < 10; ++i) h.Add(5.0);
    h.Add(std::nan(""));
    EXPECT_EQ(h.Count(), 20u);
    EXPECT_EQ(h.Quantile(0.0), 1e-9);
    EXPECT_GE(h.Quantile(0.4), 1e-9);
    EXPECT_LE(h.Quantile(0.4), TimeHistogram::kLowest * TimeHistogram::kRatio);
    EXPECT_EQ(h.Quantile(0.99), 5.0);
    EXPECT_EQ(h.Max(), 5.0);
    EXPECT_DOUBLE_EQ(h.Mean(), (10 * 1e-9 + 10 * 5.0) / 20.0);  // the NaN left out
    EXPECT_EQ(TimeHistogram::BucketOf(0.0), 0);
    EXPECT_EQ(TimeHistogram::BucketOf(1e9), TimeHistogram::kBuckets - 1);
    EXPECT_LT(TimeHistogram::BucketOf(0.999), TimeHistogram::kBuckets - 1);
}

}  // namespace
