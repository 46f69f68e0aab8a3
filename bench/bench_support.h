/*
 * Times one call on a monotonic clock and reduces repeated timings to their middle value.
 */
#pragma once
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

// Timing helpers every benchmark shares.
namespace bench {

inline double seconds(const std::function<void()> &work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // Needs at least one value; an even count gives the upper middle: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}

} // namespace bench
