// The figure store on pages of 1,000, 10,000 and 100,000 mixed figures
// (lines, 10-point polylines, ellipses, closed polylines), each measured
// against the same work on a std::vector of the same records in the same
// run: append, read by index, replace in the middle (same and other length),
// delete every second figure, transform of the page, and one point and one
// rectangle hit test over the page. The per-figure cost of append and read
// should not grow with the page (at most 1.5 times from 1,000 to 100,000
// figures) and stay within 20 times the vector's; a point hit test on
// 10,000 figures should take under 1 ms and a transform of 100,000 figures
// under 1 s; building 100,000 figures should peak under twice the records'
// bytes. A composite nested 50 and 500 deep is moved, mirrored and scaled,
// against a copy of its bytes: the time per level should stay about the same
// (at most twice) from 50 to 500 levels. The summary after the table says
// which targets were met.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using Clock = std::chrono::steady_clock;
using Records = std::vector<std::vector<uint8_t>>;

constexpr int kSizes[] = {1000, 10000, 100000};
// Levels of the nested composite; 500 comes near the deepest that fits in a
// composite's 28,000 bytes.
constexpr int kNestedDepths[] = {50, 500};
constexpr int kPageWidth = 21000;  // an A4 page in 0.01 mm
constexpr int kPageHeight = 29700;
constexpr int kFigureReach = 1000;
constexpr int kHitTolerance = 50;
constexpr int kHitRectSide = 2000;
constexpr uint16_t kClosedPolyline = 0x0400;
constexpr size_t kPolylineHead = 18;
constexpr uint16_t kPolylinePoints = 10;

// The mixed figures of a page: the same records for the store and the vector.
Records MixedFigures(int count) {
  std::mt19937 random(20240601u + static_cast<unsigned>(count));
  std::uniform_int_distribution<int> x(0, kPageWidth), y(0, kPageHeight);
  std::uniform_int_distribution<int> reach(-kFigureReach, kFigureReach);
  Records records;
  records.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    int cx = x(random), cy = y(random);
    fdmtest::Rec r(0, 0);
    switch (i % 4) {
      case 0:
        r = fdmtest::Line(cx, cy, cx + reach(random), cy + reach(random), 20);
        break;
      case 1:
        r = fdmtest::Rec(kPolylineHead + 8 * kPolylinePoints, 6);
        r.U16(4, uint16_t(r.bytes.size())).U16(16, kPolylinePoints);
        for (size_t p = 0; p < kPolylinePoints; ++p) {
          r.I32(kPolylineHead + 8 * p, cx + reach(random))
              .I32(kPolylineHead + 4 + 8 * p, cy + reach(random));
        }
        break;
      case 2:
        r = fdmtest::Ellipse(cx, cy, int16_t(100 + std::abs(reach(random)) / 2),
                             int16_t(100 + std::abs(reach(random)) / 2), 0, 23040,
                             uint16_t(std::abs(reach(random)) * 20));
        break;
      default:
        r = fdmtest::Polyline({{cx, cy},
                               {cx + std::abs(reach(random)), cy},
                               {cx + std::abs(reach(random)), cy + std::abs(reach(random))},
                               {cx, cy + std::abs(reach(random))},
                               {cx, cy}});
        r.U16(6, kClosedPolyline);
    }
    records.push_back(r.bytes);
  }
  return records;
}

const Records& FiguresOf(int count) {
  static std::map<int, Records> made;
  auto found = made.find(count);
  if (found == made.end()) found = made.emplace(count, MixedFigures(count)).first;
  return found->second;
}

// A store with one page set of one page, selected for reading and writing.
class Page {
 public:
  Page() : store_(FdmCreateStore()) {
    FdmCreatePageSet(store_, &set_, 1, 0);
    FdmSelectPage(store_, &set_, 1);
    FdmSelectEditPage(store_, &set_, 1);
  }
  explicit Page(const Records& records) : Page() {
    for (const auto& r : records) FdmAppendFigure(store_, r.data());
  }
  ~Page() {
    FdmRefreshPageInfo(store_, &set_);
    for (uint32_t block : set_.blocks) MiscBlockFree(block);
    FdmDestroyStore(store_);
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
  HFDM store() const { return store_; }

 private:
  HFDM store_;
  FDMPAGESET set_{};
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// What one benchmark measured, in nanoseconds per unit (a figure or a call),
// for the summary.
struct Measure {
  double store = 0;
  double vector = 0;
};
std::map<std::string, Measure>& Results() {
  static std::map<std::string, Measure> results;
  return results;
}

// Store and vector times of one benchmark, summed over its iterations.
class Tally {
 public:
  Tally(benchmark::State& state, std::string name, double units)
      : state_(state), name_(std::move(name)), units_(units) {}
  // One iteration's times, in seconds.
  void Add(double store, double vector) {
    state_.SetIterationTime(store);
    store_ += store;
    vector_ += vector;
    ++iterations_;
  }
  // Shows and keeps nanoseconds per unit (a figure or a call).
  ~Tally() {
    if (iterations_ == 0) return;
    double storeNs = store_ * 1e9 / units_ / iterations_;
    double vectorNs = vector_ * 1e9 / units_ / iterations_;
    state_.counters["store_ns"] = storeNs;
    state_.counters["vector_ns"] = vectorNs;
    state_.counters["x_vector"] = storeNs / vectorNs;
    Results()[name_ + "/" + std::to_string(state_.range(0))] = {storeNs, vectorNs};
  }
  Tally(const Tally&) = delete;
  Tally& operator=(const Tally&) = delete;

 private:
  benchmark::State& state_;
  std::string name_;
  double units_;
  double store_ = 0;
  double vector_ = 0;
  int iterations_ = 0;
};

template <typename Work>
double Timed(Work work) {
  Clock::time_point start = Clock::now();
  work();
  return Seconds(Clock::now() - start);
}

void BM_Append(benchmark::State& state) {
  const Records& records = FiguresOf(static_cast<int>(state.range(0)));
  Tally tally(state, "append", double(records.size()));
  for (auto _ : state) {
    Page page;
    double store = Timed([&] {
      for (const auto& r : records) FdmAppendFigure(page.store(), r.data());
    });
    Records vector;
    double plain = Timed([&] {
      for (const auto& r : records) vector.push_back(r);
    });
    benchmark::DoNotOptimize(vector.data());
    tally.Add(store, plain);
  }
}

void BM_ReadByIndex(benchmark::State& state) {
  const Records& records = FiguresOf(static_cast<int>(state.range(0)));
  Page page(records);
  std::vector<uint8_t> buffer(6500);
  Tally tally(state, "read", double(records.size()));
  for (auto _ : state) {
    double store = Timed([&] {
      for (int n = 0; n < int(records.size()); ++n) {
        FdmReadFigure(page.store(), n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE);
      }
    });
    double plain = Timed([&] {
      for (const auto& r : records) {
        std::copy(r.begin(), r.end(), buffer.begin());
        benchmark::DoNotOptimize(buffer.data());
      }
    });
    tally.Add(store, plain);
  }
}

// One replace of the middle figure: by a longer record (the rest of the page
// moves once) and back, or by a record of the same length (in place).
void ReplaceMiddle(benchmark::State& state, bool sameLength) {
  Records records = FiguresOf(static_cast<int>(state.range(0)));
  Page page(records);
  size_t middle = records.size() / 2;
  std::vector<uint8_t> other = sameLength ? records[middle] : MixedFigures(2)[1];
  if (sameLength) other[16] ^= 1;
  std::vector<uint8_t> original = records[middle];
  constexpr int kCalls = 100;
  Tally tally(state, sameLength ? "replace same length" : "replace other length", kCalls);
  for (auto _ : state) {
    double store = Timed([&] {
      for (int i = 0; i < kCalls; ++i) {
        const auto& r = i % 2 ? original : other;
        FdmReplaceFigure(page.store(), int(middle), r.data());
      }
    });
    double plain = Timed([&] {
      for (int i = 0; i < kCalls; ++i) records[middle] = i % 2 ? original : other;
      benchmark::DoNotOptimize(records[middle].data());
    });
    tally.Add(store, plain);
  }
}

void BM_ReplaceSameLength(benchmark::State& state) { ReplaceMiddle(state, true); }
void BM_ReplaceOtherLength(benchmark::State& state) { ReplaceMiddle(state, false); }

void BM_DeleteEverySecond(benchmark::State& state) {
  const Records& records = FiguresOf(static_cast<int>(state.range(0)));
  std::vector<int32_t> odd;
  for (int32_t n = 1; n < int32_t(records.size()); n += 2) odd.push_back(n);
  Tally tally(state, "delete every second", double(records.size()));
  for (auto _ : state) {
    state.PauseTiming();
    Page page(records);
    Records vector = records;
    state.ResumeTiming();
    double store = Timed([&] { FdmDeleteFigureList(page.store(), int(odd.size()), odd.data()); });
    double plain = Timed([&] {
      size_t kept = 0;
      for (size_t i = 0; i < vector.size(); i += 2) vector[kept++] = std::move(vector[i]);
      vector.resize(kept);
    });
    tally.Add(store, plain);
  }
}

// Every figure read, moved and turned a little, and written back.
void BM_TransformPage(benchmark::State& state) {
  Records records = FiguresOf(static_cast<int>(state.range(0)));
  Page page(records);
  FDMMATRIX m{};
  FdmMatrixIdentity(&m);
  m.m02 = 10;
  m.m12 = -10;
  std::vector<uint8_t> buffer(6500);
  Tally tally(state, "transform", double(records.size()));
  for (auto _ : state) {
    double store = Timed([&] {
      for (int n = 0; n < int(records.size()); ++n) {
        FdmReadFigure(page.store(), n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE);
        FdmTransformFigure(page.store(), buffer.data(), &m);
        FdmReplaceFigure(page.store(), n, buffer.data());
      }
    });
    double plain = Timed([&] {
      for (auto& r : records) FdmTransformFigure(page.store(), r.data(), &m);
    });
    tally.Add(store, plain);
  }
}

// A composite holding a composite ... depth levels deep, a line at the
// bottom.
std::vector<uint8_t> NestedComposite(int depth) {
  fdmtest::Rec nested = fdmtest::Line(0, 0, 1000, 500, 20);
  for (int level = 0; level < depth; ++level) nested = fdmtest::Composite({nested});
  return nested.bytes;
}

// A move, a mirror and a scale of the nested composite, per level; against
// copying its bytes as often.
void BM_TransformNested(benchmark::State& state) {
  const int depth = static_cast<int>(state.range(0));
  const std::vector<uint8_t> record = NestedComposite(depth);
  HFDM store = FdmCreateStore();
  std::vector<uint8_t> buffer = record;
  constexpr int kOperations = 3;
  Tally tally(state, "transform nested", double(depth));
  for (auto _ : state) {
    double timed = Timed([&] {
      FdmMoveFigure(store, buffer.data(), 10, -10);
      FdmMirrorFigure(store, buffer.data(), FDM_MIRROR_X);
      FdmScaleFigure(store, buffer.data(), 0, 0, 150, 50);
    });
    double plain = Timed([&] {
      for (int i = 0; i < kOperations; ++i) {
        std::vector<uint8_t> copy = buffer;
        benchmark::DoNotOptimize(copy.data());
      }
    });
    tally.Add(timed, plain);
    buffer = record;  // the scale would grow it past the coordinates' range
  }
  FdmDestroyStore(store);
}

std::vector<FDMPOINT> HitPoints() {
  std::mt19937 random(99);
  std::uniform_int_distribution<int> x(0, kPageWidth), y(0, kPageHeight);
  std::vector<FDMPOINT> points(64);
  for (auto& p : points) p = {x(random), y(random)};
  return points;
}

void BM_HitPoint(benchmark::State& state) {
  const Records& records = FiguresOf(static_cast<int>(state.range(0)));
  Page page(records);
  std::vector<FDMPOINT> points = HitPoints();
  std::vector<int32_t> hits(records.size());
  size_t next = 0;
  Tally tally(state, "hit point", 1);
  for (auto _ : state) {
    FDMPOINT p = points[next++ % points.size()];
    int found = 0;
    double store = Timed([&] {
      found = FdmHitPagePoint(page.store(), p.x, p.y, kHitTolerance, hits.data(), int(hits.size()));
    });
    int plainFound = 0;
    double plain = Timed([&] {
      for (const auto& r : records) {
        if (FdmHitPoint(page.store(), r.data(), p.x, p.y, kHitTolerance, nullptr)) ++plainFound;
      }
    });
    if (found != plainFound) state.SkipWithError("the page's hits differ from the records'");
    tally.Add(store, plain);
  }
}

void BM_HitRect(benchmark::State& state) {
  const Records& records = FiguresOf(static_cast<int>(state.range(0)));
  Page page(records);
  std::vector<FDMPOINT> points = HitPoints();
  std::vector<int32_t> hits(records.size());
  size_t next = 0;
  Tally tally(state, "hit rectangle", 1);
  for (auto _ : state) {
    FDMPOINT p = points[next++ % points.size()];
    FDMRECT rect{p.x, p.y, p.x + kHitRectSide, p.y + kHitRectSide};
    int found = 0;
    double store = Timed([&] {
      found = FdmHitPageRect(page.store(), &rect, FDM_HIT_OUTLINE, hits.data(), int(hits.size()));
    });
    int plainFound = 0;
    double plain = Timed([&] {
      for (const auto& r : records) {
        if (FdmHitRect(page.store(), r.data(), &rect, FDM_HIT_OUTLINE)) ++plainFound;
      }
    });
    if (found != plainFound) state.SkipWithError("the page's hits differ from the records'");
    tally.Add(store, plain);
  }
}

// Resident memory in bytes: now, and the peak since the last reset.
size_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stoul(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

// The peak resident memory of building the largest page, against the bytes
// of its records.
double PeakMemoryRatio() {
  const Records& records = FiguresOf(kSizes[std::size(kSizes) - 1]);
  size_t recordBytes = 0;
  for (const auto& r : records) recordBytes += r.size();
  std::ofstream("/proc/self/clear_refs") << "5";
  size_t before = StatusBytes("VmRSS");
  size_t peak = 0;
  {
    Page page(records);
    peak = StatusBytes("VmHWM");
  }
  double ratio = double(peak - before) / double(recordBytes);
  std::printf("peak memory of %zu figures: %.2f MB over %.2f MB of records (%.2f x)\n",
              records.size(), (peak - before) / 1e6, recordBytes / 1e6, ratio);
  return ratio;
}

void Summary(double memoryRatio) {
  auto& r = Results();
  auto at = [&](const char* name, int size) {
    return r[std::string(name) + "/" + std::to_string(size)];
  };
  int first = kSizes[0], last = kSizes[std::size(kSizes) - 1];
  struct Target {
    std::string what;
    double value;
    double limit;
  };
  std::vector<Target> targets;
  for (const char* name : {"append", "read"}) {
    targets.push_back({std::string(name) + " per figure, 100,000 against 1,000 (x)",
                       at(name, last).store / at(name, first).store, 1.5});
    for (int size : kSizes) {
      targets.push_back(
          {std::string(name) + " at " + std::to_string(size) + " against the vector (x)",
           at(name, size).store / at(name, size).vector, 20});
    }
  }
  targets.push_back(
      {"point hit test on 10,000 figures (ms)", at("hit point", 10000).store / 1e6, 1});
  targets.push_back(
      {"transform of 100,000 figures (s)", at("transform", last).store * last / 1e9, 1});
  targets.push_back({"transform per level, composite 500 deep against 50 deep (x)",
                     at("transform nested", kNestedDepths[1]).store /
                         at("transform nested", kNestedDepths[0]).store,
                     2});
  targets.push_back({"peak memory of 100,000 figures against the records (x)", memoryRatio, 2});
  std::printf("\n%-64s %10s %8s\n", "target", "measured", "limit");
  for (const Target& t : targets) {
    std::printf("%-64s %10.3f %8.2f  %s\n", t.what.c_str(), t.value, t.limit,
                t.value < t.limit ? "met" : "MISSED");
  }
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int size : kSizes) b->Arg(size);
  b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

void NestedDepths(benchmark::internal::Benchmark* b) {
  for (int depth : kNestedDepths) b->Arg(depth);
  b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Append)->Apply(Sizes);
BENCHMARK(BM_ReadByIndex)->Apply(Sizes);
BENCHMARK(BM_ReplaceSameLength)->Apply(Sizes);
BENCHMARK(BM_ReplaceOtherLength)->Apply(Sizes);
BENCHMARK(BM_DeleteEverySecond)->Apply(Sizes);
BENCHMARK(BM_TransformPage)->Apply(Sizes);
BENCHMARK(BM_TransformNested)->Apply(NestedDepths);
BENCHMARK(BM_HitPoint)->Apply(Sizes);
BENCHMARK(BM_HitRect)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  double memoryRatio = PeakMemoryRatio();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Summary(memoryRatio);
  return 0;
}
