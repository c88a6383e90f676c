// Timing helpers the benchmarks share: the median of a run's times, the
// wall time of one call and the ratio line against a peer.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace bench {

inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double Milliseconds(F run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Prints "ratio R  limit L  met|MISSED" for a measured time against its
// peer's; a peer that took no time or a failed measure (negative) counts as
// missed, since no ratio could be taken.
inline void PrintRatio(double measured, double peer, double limit) {
  if (peer <= 0 || measured < 0) {
    std::printf("ratio -  limit %.1f  MISSED (not measured)\n", limit);
    return;
  }
  const double ratio = measured / peer;
  std::printf("ratio %.2f  limit %.1f  %s\n", ratio, limit, ratio <= limit ? "met" : "MISSED");
}

}  // namespace bench
