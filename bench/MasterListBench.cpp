// The reference master list and the space shift against the figure store's
// own calls doing the same work, measured in the same run:
// - moving two masters of ten to the front on a document whose ten pages
//   hold 100,000 figures, a tenth of them references, against reading
//   every figure's information, reading and replacing every reference and
//   moving the two master records with the store alone;
// - shifting space over a page of 30,000 figures, the most a page holds
//   (all beyond the band),
//   insert and remove in turn, against reading, moving and replacing the
//   same records with the store alone.
// Target: each at most 3 times its peer. Each value is the median of its
// runs; the summary says whether the target was met.
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/FigureListEditor.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SpaceEditor.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 5;
constexpr int kPages = 10;
constexpr int kFiguresPerPage = 10000;
constexpr int kReferenceEvery = 10;
constexpr int kMasters = 10;
// The most figures a page of the store holds.
constexpr int kSpaceFigures = 30000;
constexpr double kTarget = 3.0;
constexpr int kHeaderBytes = 24;

std::vector<uint8_t> Line(int32_t x, int32_t y) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 20, y);
  shared::PutI32LE(r.data() + 24, x + 100);
  shared::PutI32LE(r.data() + 28, y);
  return r;
}

std::vector<uint8_t> ReferenceTo(int master) {
  std::vector<uint8_t> r(figures::kReferenceBytes);
  InitFigureRecordHeader(12, r.data());
  figures::InitReferenceRecord(r.data());
  shared::PutU16LE(r.data() + figures::kReferenceSourceAt, static_cast<uint16_t>(master));
  return r;
}

// What the editor's move does, with the store alone: the two master
// records taken out and put in front, every figure's information read and
// every reference read and written back with its new number.
void MoveWithTheStore(HFDM store, const FDMPAGESET& set, int firstSlot) {
  std::vector<uint8_t> record(28000);
  for (int taken : {4, 1}) {
    FdmSelectPage(store, &set, 0);
    const int size = FdmReadFigure(store, taken, record.data(), 28000, 15);
    (void)size;
    FdmSelectEditPage(store, &set, 0);
    FdmDeleteFigure(store, taken);
    FdmSelectPage(store, &set, 0);
    FdmInsertFigure(store, 0, record.data());
  }
  uint8_t info[kHeaderBytes];
  uint8_t reference[figures::kReferenceBytes];
  for (int slot = firstSlot; slot < firstSlot + kPages; ++slot) {
    const int count = FdmGetFigureCount(store, &set, slot);
    FdmSelectPage(store, &set, slot);
    FdmSelectEditPage(store, &set, slot);
    for (int i = 0; i < count; ++i) {
      FdmReadFigureHeader(store, i, info);
      if (info[4] != 12) continue;
      FdmReadFigure(store, i, reference, sizeof reference, 15);
      const uint16_t n = shared::ReadU16LE(reference + 8);
      shared::PutU16LE(reference + 8, static_cast<uint16_t>(n < 5 ? (n + 2) % 5 : n));
      FdmReplaceFigure(store, i, reference);
    }
  }
}

// What the space shift does, with the store alone: every figure's
// information and head read, then every record read, moved and replaced.
void ShiftWithTheStore(HFDM store, const FDMPAGESET& set, int slot, int dx) {
  const int count = FdmGetFigureCount(store, &set, slot);
  uint8_t info[kHeaderBytes];
  uint8_t head[FDM_HEAD_BYTES];
  std::vector<uint8_t> record(28000);
  FdmSelectPage(store, &set, slot);
  FdmSelectEditPage(store, &set, slot);
  for (int i = count - 1; i >= 0; --i) {
    FdmReadFigureHeader(store, i, info);
    FdmReadFigure(store, i, head, sizeof head, FDM_PART_HEAD);
  }
  for (int i = count - 1; i >= 0; --i) {
    FdmReadFigureHeader(store, i, info);
    FdmReadFigure(store, i, head, sizeof head, FDM_PART_HEAD);
    FdmReadFigure(store, i, record.data(), 28000, FDM_PART_WHOLE);
    FdmMoveFigure(store, record.data(), dx, 0);
    FdmReplaceFigure(store, i, record.data());
  }
}

bool Report(const char* what, double peer, double ours) {
  const double ratio = ours / peer;
  std::printf("%-44s %9.2f ms  the store alone %9.2f ms  %.2f x\n", what, ours, peer, ratio);
  return ratio <= kTarget;
}

}  // namespace

int main() {
  CDravDoc* doc = new CDravDoc;
  if (doc->InitializeData() != 0) {
    std::fprintf(stderr, "the document could not be made\n");
    return 1;
  }
  HFDM store = doc->GetStore();
  const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
  const int first = doc->GroupSlot(CDravDoc::kPageGroup, 1);

  // Masters from the scratch page, references on ten pages.
  CFigureListEditor editor(doc);
  for (int m = 0; m < kMasters; ++m) {
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 1);
    std::vector<uint8_t> line = Line(100 * m, 0);
    doc->AppendFigureTo(&scratch, 1, line.data());
    const std::string name = "M" + std::to_string(m);
    editor.RegisterMaster(scratch, name.c_str(), static_cast<int>(name.size()), -1, 1);
  }
  for (int slot = first; slot < first + kPages; ++slot) {
    for (int i = 0; i < kFiguresPerPage; ++i) {
      std::vector<uint8_t> figure = i % kReferenceEvery == 0
                                        ? ReferenceTo(i / kReferenceEvery % kMasters)
                                        : Line(i % 5000, 0);
      doc->AppendFigure(slot, figure.data());
    }
  }
  std::vector<double> moves, storeMoves;
  const int16_t moved[] = {1, 4};
  for (int run = 0; run < kRuns; ++run) {
    moves.push_back(Milliseconds([&] { editor.MoveMasters(moved, 2, 0); }));
    storeMoves.push_back(Milliseconds([&] { MoveWithTheStore(store, set, first); }));
    doc->GetUndoManager()->ClearAll();
  }

  // A page of 100,000 lines in the middle of the paper, all beyond the band.
  FDMRECT paper{};
  doc->GetPageRect(&paper, CDravDoc::kPaperRectMode);
  const int spacePage = first + kPages;
  for (int i = 0; i < kSpaceFigures; ++i) {
    std::vector<uint8_t> line = Line(paper.left + 3000 + i % 1000, paper.top + 1000 + i % 5000);
    doc->AppendFigure(spacePage, line.data());
  }
  const bool filled = doc->GetFigureCount(spacePage) == kSpaceFigures;
  CSpaceEditor space(doc);
  const FDMPOINT a{paper.left + 1000, paper.top};
  const FDMPOINT b{paper.left + 1400, paper.top + 100};
  std::vector<double> shifts, storeShifts;
  bool shifted = true;
  for (int run = 0; run < kRuns; ++run) {
    const int mode = run % 2 == 0 ? CSpaceEditor::kInsert : CSpaceEditor::kRemove;
    shifts.push_back(Milliseconds([&] {
      shifted = shifted && space.ShiftSpaceWith(static_cast<int16_t>(spacePage), a, b, mode,
                                                CSpaceEditor::kHorizontal, CSpaceEditor::kWholePage,
                                                0x3FFF, 1) == 1;
    }));
    storeShifts.push_back(Milliseconds([&] {
      ShiftWithTheStore(store, set, spacePage, mode == CSpaceEditor::kInsert ? 400 : -400);
    }));
    doc->GetUndoManager()->ClearAll();
  }

  std::printf("%d pages of %d figures, a tenth references; a page of %d figures%s\n", kPages,
              kFiguresPerPage, kSpaceFigures, filled ? "" : " (NOT filled)");
  bool met = filled && shifted;
  met = Report("move of two masters of ten", Median(storeMoves), Median(moves)) && met;
  met = Report("space shift over the page", Median(storeShifts), Median(shifts)) && met;
  std::printf("target (each at most %.0f x the store alone): %s\n", kTarget,
              met ? "met" : "NOT met");
  doc->InternalRelease();
  return met ? 0 : 1;
}
