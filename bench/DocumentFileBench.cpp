// The native document file's figure data written and read back, against a
// copy of the written file by cp.
//
// A page set of 10 pages holds 100,000 mixed figures (lines, 10-point
// polylines, ellipses, closed polylines) made from a fixed seed. One run
// saves it as the native file does (the generation record, then the figure
// data through the typed-data library into the compound file's root, then
// the commit through a temporary file) and loads it into a new page set.
// The program prints the medians of 5 runs of that save and load and of
// "cp" copying the saved file, and their ratio (target: at most 4).
//
//   bench_document_file FOLDER
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwvda/VdaFigures.h"
#include "bwvda/VdaStorage.h"
#include "com/Storage.h"
#include "win/ByteOrder.h"
#include "win/Paths.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 10;
constexpr int kFiguresPerPage = 10000;
constexpr int kRuns = 5;
constexpr double kTargetRatio = 4.0;
constexpr uint32_t kSeed = 20240601;
constexpr int kPageWidth = 8400;
constexpr int kPageHeight = 11880;
constexpr int kReach = 1000;
constexpr uint16_t kClosedPolyline = 0x0400;
constexpr size_t kPolylineHead = 18;
constexpr uint16_t kPolylinePoints = 10;
constexpr int kFirstNormalSlot = 1;

std::vector<uint8_t> MixedFigure(std::mt19937& random, int i) {
  std::uniform_int_distribution<int> x(-16384, -16384 + kPageWidth);
  std::uniform_int_distribution<int> y(-16384, -16384 + kPageHeight);
  std::uniform_int_distribution<int> reach(-kReach, kReach);
  const int cx = x(random), cy = y(random);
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
  return r.bytes;
}

// A page set of the store with its 10 pages (slot 0 for reference figures).
struct PageSet {
  explicit PageSet(HFDM store) : store(store) { FdmCreatePageSet(store, &set, kPages + 1, 0); }
  ~PageSet() {
    FdmRefreshPageInfo(store, &set);
    for (uint32_t block : set.blocks) MiscBlockFree(block);
  }
  HFDM store;
  FDMPAGESET set{};
};

void Fill(PageSet& pages) {
  std::mt19937 random(kSeed);
  for (int page = 0; page < kPages; ++page) {
    FdmSelectEditPage(pages.store, &pages.set, kFirstNormalSlot + page);
    for (int i = 0; i < kFiguresPerPage; ++i) {
      FdmAppendFigure(pages.store, MixedFigure(random, i).data());
    }
  }
}

bool SaveAndLoad(HFDM store, const PageSet& source, const std::string& path) {
  const std::u16string name = win::WindowsPathFromLinux(path);
  VdaHandle file = kVdaNoHandle;
  if (VdaOpenFile(name.c_str(), kVdaFileCreate, &file) != 0) return false;
  IStream* count = nullptr;
  IStorage* root = nullptr;
  VdaOrd71(file, kVdaInterfaceWrite, &root);
  bool ok =
      root && root->CreateStream(u"PageCount", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                 0, 0, &count) == S_OK;
  if (ok) {
    uint8_t head[16] = {};
    const uint32_t words[] = {4, 99, 8, 0};
    for (int i = 0; i < 4; ++i) win::PutU32BE(head + 4 * i, words[i]);
    ULONG written = 0;
    count->Write(head, sizeof head, &written);
    count->Release();
    ok = VdaWriteFiguresToStorage(root, kVdaStorageFigureForm, store, &source.set,
                                  kVdaWholeFigureParts) == 1;
  }
  if (root) root->Release();
  ok = ok && VdaCommitFile(file) == 0;
  VdaOrd61(file);
  if (!ok || VdaOpenFile(name.c_str(), kVdaFileRead, &file) != 0) return false;
  PageSet target(store);
  VdaOrd71(file, kVdaInterfaceRead, &root);
  ok = VdaReadFiguresFromStorage(root, kVdaStorageFigureForm, store, &target.set,
                                 kVdaWholeFigureParts) == 1;
  root->Release();
  VdaOrd61(file);
  return ok;
}

bool Copy(const std::string& from, const std::string& to) {
  std::vector<std::string> args = {"cp", from, to};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

template <class Run>
double MedianSeconds(Run run) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    if (!run()) return -1;
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_document_file FOLDER\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  const std::string folder = std::filesystem::absolute(argv[1]).string();
  const std::string saved = folder + "/document.bdd";
  const std::string copied = folder + "/copy.bdd";
  HFDM store = FdmCreateStore();
  double fileTime = -1;
  {
    PageSet pages(store);
    Fill(pages);
    fileTime = MedianSeconds([&] { return SaveAndLoad(store, pages, saved); });
  }
  FdmDestroyStore(store);
  const double copyTime = MedianSeconds([&] { return Copy(saved, copied); });
  if (fileTime < 0 || copyTime < 0) {
    std::fprintf(stderr, "the save, the load or the copy failed\n");
    return 1;
  }
  const double ratio = fileTime / copyTime;
  std::printf("figures: %d on %d pages, file: %ju bytes\n", kPages * kFiguresPerPage, kPages,
              static_cast<uintmax_t>(std::filesystem::file_size(saved)));
  std::printf("save + load: %.3f s (median of %d)\n", fileTime, kRuns);
  std::printf("cp:          %.3f s (median of %d)\n", copyTime, kRuns);
  std::printf("ratio: %.2f (target: at most %.0f) %s\n", ratio, kTargetRatio,
              ratio <= kTargetRatio ? "met" : "MISSED");
  return 0;
}
