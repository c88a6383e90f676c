/*
 * Moves the selected figures so that they line up or spread evenly along one or both directions.
 * Execute reads each figure's extent into an entry, and the horizontal and vertical passes fill in
 * that entry's dx and dy with shared arithmetic. The offsets are then tried on copies of the
 * records. Once the user has agreed to any figures leaving the work area, the moved records are
 * written back and the leaving figures deleted. Deleted figures are first handed to the undo head,
 * if there is one, and the selection is rebuilt under the shifted numbers.
 */
#include "edit/AlignFiguresCommand.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "edit/CommandRecords.h"
#include "edit/MoveEachFigureUndo.h"
#include "edit/UndoManager.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "shell/OleItems.h"
#include "shell/OleOperationStates.h"
#include "view/EditPane.h"

namespace {

// One selected figure: its number, its extent and the offset it gets.
struct AlignEntry {
  int number = 0;
  int64_t left = 0;
  int64_t top = 0;
  int64_t right = 0;
  int64_t bottom = 0;
  int64_t dx = 0;
  int64_t dy = 0;
};

// The two directions share their arithmetic: an axis picks the entry's
// near and far edge and its offset.
struct AlignAxis {
  int64_t AlignEntry::*nearEdge;
  int64_t AlignEntry::*farEdge;
  int64_t AlignEntry::*offset;
};
constexpr AlignAxis kAlignHorizontal{&AlignEntry::left, &AlignEntry::right, &AlignEntry::dx};
constexpr AlignAxis kAlignVertical{&AlignEntry::top, &AlignEntry::bottom, &AlignEntry::dy};

// The coordinate a figure is sorted by, and the one put on the grid. Side by side and an unset
// position fall back to the near edge.
int64_t AlignReferenceValue(const AlignEntry& e, const AlignAxis& axis, int16_t position) {
  switch (position) {
    case CAlignFiguresCommand::kPositionCentre:
      return (e.*axis.nearEdge + e.*axis.farEdge) / 2;
    case CAlignFiguresCommand::kPositionFar:
      return e.*axis.farEdge;
    default:
      return e.*axis.nearEdge;
  }
}

int64_t AlignWidth(const AlignEntry& e, const AlignAxis& axis) {
  return e.*axis.farEdge - e.*axis.nearEdge;
}

// Figures lined up on the reference from low to high.
void AlignOnAxis(std::vector<AlignEntry*>& sorted, const AlignAxis& axis, int16_t position,
                 int64_t low, int64_t high) {
  // The summed widths of the figures already placed, which only the side by side case uses.
  int64_t before = 0;
  for (AlignEntry* e : sorted) {
    const int64_t nearEdge = e->*axis.nearEdge;
    const int64_t farEdge = e->*axis.farEdge;
    switch (position) {
      case CAlignFiguresCommand::kPositionNear:
        e->*axis.offset = low - nearEdge;
        break;
      case CAlignFiguresCommand::kPositionCentre:
        // Centres the figure between low and high: with 0 and 100, a figure at 30 to 50 gets (100
        // + 0 + 30 - 50) / 2 - 30 = 10 and lands at 40 to 60.
        e->*axis.offset = (high + low + nearEdge - farEdge) / 2 - nearEdge;
        break;
      case CAlignFiguresCommand::kPositionFar:
        e->*axis.offset = high - farEdge;
        break;
      default:
        // Packs the figures without gaps from low on: with low 10 and widths 20 and 30, the near
        // edges become 10 and 30.
        e->*axis.offset = low + before - nearEdge;
        before += farEdge - nearEdge;
        break;
    }
  }
}

// Figures spread evenly between low and high; one figure stays put.
void DistributeOnAxis(std::vector<AlignEntry*>& sorted, const AlignAxis& axis, int16_t position,
                      int64_t low, int64_t high) {
  const int64_t n = static_cast<int64_t>(sorted.size());
  // The formulas below divide by n - 1, so a single figure has to leave here.
  if (n < 2) return;
  const int64_t span = high - low;
  const int64_t firstWidth = AlignWidth(*sorted.front(), axis);
  const int64_t lastWidth = AlignWidth(*sorted.back(), axis);
  int64_t widths = 0;
  for (const AlignEntry* e : sorted) widths += AlignWidth(*e, axis);
  int64_t before = 0;
  for (int64_t i = 0; i < n; ++i) {
    AlignEntry* e = sorted[static_cast<size_t>(i)];
    const int64_t width = AlignWidth(*e, axis);
    int64_t nearEdge = 0;
    switch (position) {
      case CAlignFiguresCommand::kPositionNear:
        // Equal steps between near edges, the last one stopping its own width before high. With 0
        // to 100, three figures and a last width of 20, the near edges are 0, 40 and 80.
        nearEdge = ((n - 1) * low + i * (span - lastWidth)) / (n - 1);
        break;
      case CAlignFiguresCommand::kPositionCentre:
        // Equal steps between centres, with everything doubled so that the halves are divided out
        // only once. For 0 to 100 and widths 20, 10 and 40, the near edges are 0, 40 and 60, which
        // puts the centres at 10, 45 and 80.
        nearEdge =
            ((n - 1) * (2 * low + firstWidth - width) + i * (2 * span - firstWidth - lastWidth)) /
            (2 * (n - 1));
        break;
      case CAlignFiguresCommand::kPositionFar:
        // Equal steps between far edges, running from the first figure's far edge, once it starts
        // at low, to high.
        nearEdge = ((n - 1) * (low + firstWidth - width) + i * (span - firstWidth)) / (n - 1);
        break;
      default:
        // Equal gaps between neighbours: for 0 to 100 and widths 20, 10 and 40 the gap is 15 and
        // the near edges are 0, 35 and 60. If the widths add up to more than the span, the gap is
        // negative and the figures overlap evenly.
        nearEdge = ((n - 1) * (low + before) + i * (span - widths)) / (n - 1);
        break;
    }
    before += width;
    e->*axis.offset = nearEdge - e->*axis.nearEdge;
  }
  if (position == CAlignFiguresCommand::kPositionSideBySide) return;
  sorted.front()->*axis.offset = low - sorted.front()->*axis.nearEdge;
  sorted.back()->*axis.offset = high - sorted.back()->*axis.farEdge;
}

// Each figure's near edge, centre or far edge (by position) is put on the
// reference line at the height of the figure's centre; a line running
// along the direction has no such place.
void AlignOnLine(std::vector<AlignEntry*>& sorted, const AlignAxis& axis, const AlignAxis& across,
                 int16_t position, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  // Besides having no solution, equal values would divide by zero just below. The error leaves
  // before any figure is written, as the offsets are all worked out first.
  if (y1 == y2) ThrowDocumentError(CAlignFiguresCommand::kParallelLineError);
  // Where the line, extended if need be, crosses the zero of the other direction.
  const int64_t x0 = x1 - (x2 - x1) * y1 / (y2 - y1);
  for (AlignEntry* e : sorted) {
    const int64_t nearEdge = e->*axis.nearEdge;
    const int64_t width = e->*axis.farEdge - nearEdge;
    int64_t r = 0;
    // Twice the distance from the reference point back to the near edge, doubled to match the
    // doubled sum below.
    if (position == CAlignFiguresCommand::kPositionCentre) r = -width;
    if (position == CAlignFiguresCommand::kPositionFar) r = -2 * width;
    // For a line from (0, 0) to (100, 200) and a figure 10 to 30 wide at heights 40 to 60,
    // centring gives (100 * 100 - 20 * 200) / 400 = 15. The centre is then 25, the line's place at
    // height 50.
    const int64_t placed =
        ((e->*across.nearEdge + e->*across.farEdge) * (x2 - x1) + (2 * x0 + r) * (y2 - y1)) /
        (2 * (y2 - y1));
    e->*axis.offset = placed - nearEdge;
  }
}

// Each figure's near edge, centre or far edge (by position) is moved to
// the nearest grid line of the pane; side by side leaves the figures where
// they are.
void AlignOnGrid(std::vector<AlignEntry*>& sorted, const AlignAxis& axis, int16_t position,
                 bool horizontal, CEditPane* pane) {
  if (position == CAlignFiguresCommand::kPositionSideBySide) return;
  for (AlignEntry* e : sorted) {
    const int64_t value = AlignReferenceValue(*e, axis, position);
    // The grid snaps both coordinates; the other one is 0.
    POINT point{horizontal ? static_cast<LONG>(value) : 0,
                horizontal ? 0 : static_cast<LONG>(value)};
    pane->SnapToGrid(&point, 0);
    e->*axis.offset = (horizontal ? point.x : point.y) - value;
  }
}

// The comparisons are strict, so a figure that merely touches the area's edge counts as outside.
bool OverlapsArea(const RECT& figure, const FDMRECT& area) {
  return area.left < figure.right && area.top < figure.bottom && figure.left < area.right &&
         figure.top < area.bottom;
}

}  // namespace

void CAlignFiguresCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!OwnsUndoGroup() || !undo) return;
  const Parameters& p = parameters_;
  // While a redo replays the command no group opens, and the head is the
  // record that replays it.
  if (CUndoRecord* added = undo->AddRecord(std::make_unique<CMoveEachFigureUndo>(
          std::array<int16_t, 6>{p.mode, p.region, p.hmode, p.vmode, p.hpos, p.vpos},
          p.rectangle))) {
    head_ = static_cast<CMoveEachFigureUndo*>(added);
  }
}

// Execute asks this before it reads anything, so parameters left at -1 are refused with the
// document unchanged.
bool CAlignFiguresCommand::IsBuilt() const {
  const Parameters& p = parameters_;
  if (p.mode == kAlignToSelection || p.mode == kAlignToGrid || p.mode == kAlignToPage) {
    return true;
  }
  return p.mode == kAlignToReference &&
         (p.region == kRegionRectangle || p.region == kRegionLine || p.region == kRegionPoint);
}

int CAlignFiguresCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target || !IsBuilt()) return 0;
  const Parameters& p = parameters_;
  // A pane is fetched for the grid mode alone; further down, a non-null pane is what selects grid
  // alignment.
  CEditPane* pane = p.mode == kAlignToGrid ? document->GetActiveViewPane() : nullptr;
  if (p.mode == kAlignToGrid && !pane) return 0;
  std::vector<AlignEntry> entries;
  std::vector<uint8_t> record;
  for (const auto& item : target->Items()) {
    RECT box{};
    if (!target->ReadRecord(item->GetNumber(), &record) ||
        !document->GetRecordBounds(record.data(), &box, 1)) {
      return 0;
    }
    entries.push_back({item->GetNumber(), box.left, box.top, box.right, box.bottom, 0, 0});
  }
  redrawMode_ = kRedrawBoth;
  // Each row gives one direction its axis, its settings and its limits. For a reference line the
  // rectangle holds two points, left/top and right/bottom, and the vertical row swaps the
  // coordinates so that AlignOnLine serves both.
  const struct {
    const AlignAxis& axis;
    const AlignAxis& across;
    int16_t mode;
    int16_t position;
    int64_t low;
    int64_t high;
    int64_t acrossLow;
    int64_t acrossHigh;
  } directions[] = {
      {kAlignHorizontal, kAlignVertical, p.hmode, p.hpos, p.rectangle.left, p.rectangle.right,
       p.rectangle.top, p.rectangle.bottom},
      {kAlignVertical, kAlignHorizontal, p.vmode, p.vpos, p.rectangle.top, p.rectangle.bottom,
       p.rectangle.left, p.rectangle.right},
  };
  const bool onLine = p.mode == kAlignToReference && p.region == kRegionLine;
  for (const auto& d : directions) {
    // A direction without a valid mode is skipped, and its offsets stay 0.
    if (d.mode != kAlign && d.mode != kDistribute) continue;
    std::vector<AlignEntry*> sorted;
    for (AlignEntry& e : entries) sorted.push_back(&e);
    // Pointers are sorted, not the entries, so each direction gets its own order while the entries
    // keep the selection's. Figures with equal reference values also stay in that order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const AlignEntry* a, const AlignEntry* b) {
      return AlignReferenceValue(*a, d.axis, d.position) <
             AlignReferenceValue(*b, d.axis, d.position);
    });
    if (d.mode == kAlign && pane) {
      AlignOnGrid(sorted, d.axis, d.position, &d.axis == &kAlignHorizontal, pane);
    } else if (d.mode == kAlign && onLine) {
      AlignOnLine(sorted, d.axis, d.across, d.position, d.low, d.acrossLow, d.high, d.acrossHigh);
    } else if (d.mode == kAlign) {
      AlignOnAxis(sorted, d.axis, d.position, d.low, d.high);
    } else {
      DistributeOnAxis(sorted, d.axis, d.position, d.low, d.high);
    }
  }
  // A trial pass first: the user is asked before any figure is pushed
  // off the work area.
  FDMRECT area{};
  document->GetWorkArea(&area);
  // Both lists run parallel to entries; the writing loop below relies on the shared index.
  std::vector<std::vector<uint8_t>> moved;
  std::vector<bool> onPage;
  for (const AlignEntry& e : entries) {
    RECT box{};
    if (!target->ReadRecord(e.number, &record) ||
        !FdmMoveFigure(document->GetStore(), record.data(), static_cast<int32_t>(e.dx),
                       static_cast<int32_t>(e.dy)) ||
        !document->GetRecordBounds(record.data(), &box, 1)) {
      return 0;
    }
    moved.push_back(record);
    onPage.push_back(OverlapsArea(box, area));
  }
  const bool leaves = std::find(onPage.begin(), onPage.end(), false) != onPage.end();
  // Keeping everything counts as a finished run, not a refusal. A replay has ask_ off and goes
  // straight on.
  if (leaves && ask_ && document->FireInquire(kOffPageQuestion, 1, 1) == kKeepAnswer) return 1;
  std::vector<int> kept;
  std::vector<int> deleted;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!onPage[i]) {
      deleted.push_back(entries[i].number);
      continue;
    }
    kept.push_back(entries[i].number);
    if (entries[i].dx == 0 && entries[i].dy == 0) continue;
    // Replacing leaves figure numbers as they are, so all replacements come before the first
    // deletion.
    if (!document->ReplaceFigureIn(&target->GetPageSet(), target->GetPage(), entries[i].number,
                                   moved[i].data())) {
      return 0;
    }
  }
  if (deleted.empty()) return 1;
  // From the highest number down, so that the numbers still to go hold.
  std::sort(deleted.rbegin(), deleted.rend());
  bool frames = false;
  // All copies are taken before anything is deleted. The leaving figures were not written back, so
  // their copies still hold the old place, which is where undo must return them.
  for (int number : deleted) {
    if (!command_records::ReadWholeFigure(document, target->GetPageSet(), target->GetPage(), number,
                                          &record)) {
      return 0;
    }
    if (head_) head_->KeepRemovedFigure(document, number, record);
    // A paste frame's object goes with it; the head's copy keeps the item
    // alive for undo.
    if (IsPasteFrameRecord(record.data())) {
      SetFrameRecordItemFlags(document, record.data(), ItemRemoveRequest);
      frames = true;
    }
  }
  if (frames) {
    document->CloseAllOleItems();
    UpdateItemOperationStates(document->GetActiveView());
  }
  for (int number : deleted) {
    if (!document->DeleteFigureFrom(&target->GetPageSet(), target->GetPage(), number)) return 0;
  }
  target->RemoveAll();
  if (kept.empty()) {
    redrawMode_ = kRedrawBefore;
    return 1;
  }
  std::sort(kept.begin(), kept.end());
  for (int number : kept) {
    // Each kept figure drops by the number of deleted ones below it: with 3 and 6 deleted, the
    // kept 2, 5 and 8 become 2, 4 and 6.
    const auto below =
        std::count_if(deleted.begin(), deleted.end(), [number](int gone) { return gone < number; });
    target->AddFigure(number - static_cast<int>(below), kItemAtTail, 1);
  }
  target->InvalidateRegions();
  return 1;
}
