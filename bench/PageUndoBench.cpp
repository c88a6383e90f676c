// Undo of a page deletion against copying the pages: ten pages holding
// 100,000 lines in all are deleted (the record copies them first), the
// deletion is undone (the pages come back) and redone, each step timed
// against copying the same ten pages with FdmCopyPage alone into a page set
// of their own, measured in the same run. Target: each step at most 3
// times the copy. Each value is the median of its runs; the summary says
// whether the target was met.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "bwfdm/FdmStore.h"
#include "edit/UndoManager.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

using bench::Median;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 7;
constexpr int kPages = 10;
constexpr int kFiguresPerPage = 10000;
constexpr int kFirstPage = 1;
constexpr double kTarget = 3.0;

std::vector<uint8_t> Line(int32_t x) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 24, x + 100);
  return r;
}

template <typename Step>
double Seconds(Step step) {
  const auto start = Clock::now();
  step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  CDravDoc* doc = new CDravDoc;
  if (doc->InitializeData() != 0) {
    std::fprintf(stderr, "the document could not be made\n");
    return 1;
  }
  const int first = doc->GroupSlot(CDravDoc::kPageGroup, kFirstPage);
  for (int slot = first; slot < first + kPages; ++slot) {
    for (int i = 0; i < kFiguresPerPage; ++i) {
      std::vector<uint8_t> line = Line(i % 20000);
      doc->AppendFigure(slot, line.data());
    }
  }
  HFDM store = doc->GetStore();
  const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
  std::vector<double> copies, deletes, undos, redos;
  bool intact = true;
  for (int run = 0; run < kRuns; ++run) {
    shared::PageSetRecord scratch{};
    doc->CreatePageSet(&scratch, kPages, 0);
    const FDMPAGESET copy = ToStorePageSet(scratch);
    copies.push_back(Seconds([&] {
      for (int k = 0; k < kPages; ++k) FdmCopyPage(store, &set, first + k, &copy, k + 1);
    }));
    doc->FreePageSet(&scratch);
    deletes.push_back(
        Seconds([&] { doc->DeletePages(CDravDoc::kPageGroup, kFirstPage, kPages, 1); }));
    undos.push_back(Seconds([&] { doc->GetUndoManager()->Undo(0); }));
    intact = intact && doc->GetFigureCount(first + kPages - 1) == kFiguresPerPage;
    redos.push_back(Seconds([&] { doc->GetUndoManager()->Redo(); }));
    intact = intact && doc->GetFigureCount(first) == 0;
    doc->GetUndoManager()->Undo(0);
  }
  const double copied = Median(copies);
  struct Row {
    const char* name;
    double seconds;
  } rows[] = {{"delete (with the record's copy)", Median(deletes)},
              {"undo", Median(undos)},
              {"redo", Median(redos)}};
  std::printf("copy of %d pages of %d figures with FdmCopyPage: %.4f s\n", kPages, kFiguresPerPage,
              copied);
  bool met = intact;
  for (const Row& row : rows) {
    const double ratio = row.seconds / copied;
    met = met && ratio <= kTarget;
    std::printf("%-34s %.4f s  %.2f x the copy\n", row.name, row.seconds, ratio);
  }
  std::printf("pages restored by every undo: %s\n", intact ? "yes" : "NO");
  std::printf("target (each step at most %.0f x the copy): %s\n", kTarget, met ? "met" : "NOT met");
  doc->InternalRelease();
  return met ? 0 : 1;
}
