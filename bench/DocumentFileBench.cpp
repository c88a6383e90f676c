// A document's native file written and read back by the document file's
// own save and load, against a copy of the written file by cp.
//
// A document holds 100,000 mixed figures (lines, 10-point polylines,
// ellipses, closed polylines) made from a fixed seed on its first 10
// normal pages. One run saves it as the save commands do
// (SaveNativeDocument into a new file, then the commit through a temporary
// file) and loads that file whole into a new document as the open command
// does (LoadNativeDocumentInto: the figures read into a scratch page set,
// post-processed and moved into the document's pages). The program checks
// that every figure came back, and prints the medians of 5 runs of that
// save and load and of "cp" copying the saved file, and their ratio
// (target: at most 4).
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

#include "BenchTiming.h"
#include "RecordBuilder.h"
#include "bwvda/VdaStorage.h"
#include "files/DocumentFileContext.h"
#include "files/NativeDocument.h"
#include "shell/DravDoc.h"
#include "win/Paths.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 10;
constexpr int kFiguresPerPage = 10000;
constexpr int kFigures = kPages * kFiguresPerPage;
constexpr int kRuns = 5;
constexpr double kTargetRatio = 4.0;
constexpr uint32_t kSeed = 20240601;
constexpr int kPageLeft = -16384;
constexpr int kPageTop = -16384;
constexpr int kPageWidth = 8400;
constexpr int kPageHeight = 11880;
// Every figure stays this far inside the page, so the save keeps all of
// them whatever the work area.
constexpr int kReach = 1000;
constexpr uint16_t kClosedPolyline = 0x0400;
constexpr size_t kPolylineHead = 18;
constexpr uint16_t kPolylinePoints = 10;
constexpr int kFirstPage = 1;

std::vector<uint8_t> MixedFigure(std::mt19937& random, int i) {
  std::uniform_int_distribution<int> x(kPageLeft + kReach, kPageLeft + kPageWidth - kReach);
  std::uniform_int_distribution<int> y(kPageTop + kReach, kPageTop + kPageHeight - kReach);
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

// A new document with its data, released when it goes.
class Document {
 public:
  Document() : doc_(new CDravDoc) { ok_ = doc_->InitializeData() == 0; }
  ~Document() { doc_->InternalRelease(); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  bool ok() const { return ok_; }
  CDravDoc* get() const { return doc_; }

  int FigureCount() const {
    int count = 0;
    for (int page = 0; page < kPages; ++page) {
      count += doc_->GetFigureCount(doc_->GroupSlot(CDravDoc::kPageGroup, kFirstPage + page));
    }
    return count;
  }

 private:
  CDravDoc* doc_;
  bool ok_ = false;
};

bool Fill(Document& document) {
  std::mt19937 random(kSeed);
  for (int page = 0; page < kPages; ++page) {
    const int slot = document.get()->GroupSlot(CDravDoc::kPageGroup, kFirstPage + page);
    for (int i = 0; i < kFiguresPerPage; ++i) {
      std::vector<uint8_t> figure = MixedFigure(random, i);
      if (document.get()->AppendFigure(slot, figure.data()) != 1) return false;
    }
  }
  return document.FigureCount() == kFigures;
}

// The file open while a save or load runs, closed on every way out.
struct OpenFile {
  VdaHandle handle = kVdaNoHandle;
  ~OpenFile() {
    if (handle != kVdaNoHandle) VdaOrd61(handle);
  }
};

bool Save(CDravDoc* document, const std::u16string& path) {
  DocumentFileContext context(file_command::kSaveAs, document);
  OpenFile file;
  if (VdaOpenFile(path.c_str(), kVdaFileCreate, &file.handle) != 0) return false;
  context.file = file.handle;
  shared::PageSetRecord set = document->GetPageSet();
  return SaveNativeDocument(context, &set) == 1 && VdaCommitFile(file.handle) == 0;
}

bool Load(CDravDoc* document, const std::u16string& path) {
  DocumentFileContext context(file_command::kLoad, document);
  OpenFile file;
  if (VdaOpenFile(path.c_str(), kVdaFileRead, &file.handle) != 0) return false;
  context.file = file.handle;
  shared::PageSetRecord set = document->GetPageSet();
  return LoadNativeDocumentInto(context, &set) == 1;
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

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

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
  const std::u16string savedPath = win::WindowsPathFromLinux(saved);

  Document source;
  if (!source.ok() || !Fill(source)) {
    std::fprintf(stderr, "the document of %d figures could not be made\n", kFigures);
    return 1;
  }
  std::vector<double> saveTimes, loadTimes, fileTimes, copyTimes;
  for (int run = 0; run < kRuns; ++run) {
    // The document the file is opened into is made before the clock runs,
    // as the open command finds its document made.
    Document target;
    if (!target.ok()) return 1;
    const auto start = Clock::now();
    const bool written = Save(source.get(), savedPath);
    const auto between = Clock::now();
    const bool loaded = written && Load(target.get(), savedPath);
    const auto end = Clock::now();
    if (!loaded || target.FigureCount() != kFigures) {
      std::fprintf(stderr, "run %d: the save or the load failed (%d of %d figures back)\n", run,
                   loaded ? target.FigureCount() : 0, kFigures);
      return 1;
    }
    saveTimes.push_back(Seconds(between - start));
    loadTimes.push_back(Seconds(end - between));
    fileTimes.push_back(Seconds(end - start));
  }
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    if (!Copy(saved, copied)) {
      std::fprintf(stderr, "cp failed\n");
      return 1;
    }
    copyTimes.push_back(Seconds(Clock::now() - start));
  }
  const double fileTime = bench::Median(fileTimes);
  const double copyTime = bench::Median(copyTimes);
  const double ratio = fileTime / copyTime;
  std::printf("figures: %d on %d pages, file: %ju bytes\n", kFigures, kPages,
              static_cast<uintmax_t>(std::filesystem::file_size(saved)));
  std::printf("SaveNativeDocument:                          %.3f s (median of %d)\n",
              bench::Median(saveTimes), kRuns);
  std::printf("LoadNativeDocumentInto:                      %.3f s (median of %d)\n",
              bench::Median(loadTimes), kRuns);
  std::printf("SaveNativeDocument + LoadNativeDocumentInto: %.3f s (median of %d)\n", fileTime,
              kRuns);
  std::printf("cp:                                          %.3f s (median of %d)\n", copyTime,
              kRuns);
  std::printf("ratio: %.2f (target: at most %.0f) %s\n", ratio, kTargetRatio,
              ratio <= kTargetRatio ? "met" : "MISSED");
  return 0;
}
