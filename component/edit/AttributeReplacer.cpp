#include "edit/AttributeReplacer.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/AttributePairUndo.h"
#include "edit/AttributeRecordWalk.h"
#include "edit/EditCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "figures/SpecialFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "files/AutoBackup.h"
#include "geometry/PlaneMasks.h"
#include "geometry/RectGeometry.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/InlineHelpers.h"
#include "shell/UndoGroupScope.h"
#include "view/EditPane.h"
#include "view/LayoutDisplay.h"

namespace {

using attribute_walk::kChanged;
using attribute_walk::kSkipped;
using shared::FigureKind;

int PartKindOf(const uint8_t* record) { return static_cast<int>(figures::RecordKindOf(record)); }

// Where a part lies in its figure: the child and the outline (-1 none),
// ordered as the walk meets them.
using Position = std::pair<int, int>;

// The questions that ask before everything is replaced.
int32_t AskFirstMessage(const CSelection* selection, int page) {
  if (selection) return CAttributeReplacer::kAskSelection;
  return page == CAttributeReplacer::kAllPages ? CAttributeReplacer::kAskAllPages
                                               : CAttributeReplacer::kAskCurrentPage;
}

// The bounds of a record with its line, for the redraw of a figure.
FDMRECT BoundsOf(HFDM store, const uint8_t* record) {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  if (!FdmGetFigureBounds(store, record, bounds, FDM_BOUNDS_WITH_LINE)) return FDMRECT{};
  return FDMRECT{
      shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT), shared::ReadI32LE(bounds + FDM_BOUNDS_TOP),
      shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT), shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)};
}

}  // namespace

// One visit of a figure's parts.
struct CAttributeReplacer::Walk {
  int page = 0;
  int figure = 0;
  // Only look: MatchFigure.
  bool matchOnly = false;
  // One part per visit: the questions go part by part.
  bool stepwise = false;
  // Parts before this one were dealt with by an earlier visit.
  Position start{kNoPosition, kNoPosition};
  // The part being visited.
  Position at{kNoPosition, kNoPosition};
  // The user's answer for this visit (kReplaced, kNotReplaced, kStop), -1
  // not asked yet.
  int decision = -1;
  bool matched = false;
  bool changed = false;
  // Stepwise: a part was decided; the next part met is where the next
  // visit starts.
  bool decided = false;
  bool hasNext = false;
  Position next{kNoPosition, kNoPosition};
};

CAttributeReplacer::CAttributeReplacer(CDravDoc* document)
    : document_(document),
      pane_(document ? document->GetActiveViewPane() : nullptr),
      manager_(document ? document->GetSelectionManager() : nullptr),
      undo_(document ? document->GetUndoManager() : nullptr) {
  if (document_) context_.pageSet = document_->GetPageSet();
  context_.pane = pane_;
  context_.code = kWholePageCode;
}

CAttributeReplacer::~CAttributeReplacer() = default;

void CAttributeReplacer::BeginConfirmGroup() {
  if (undo_) undo_->BeginGroup(CEditCommand::kGenericUndoCategory, nullptr);
}

uint16_t CAttributeReplacer::InputPlanes() const { return pane_->GetInputPlaneMask(); }

int CAttributeReplacer::Replace(CSelection* selection, int page, int confirmEach, int resume,
                                int askFirst) {
  if (!document_ || !pane_ || !manager_) ThrowDocumentError(edit_error::kCommandFailed);
  confirmEach_ = confirmEach;
  resume_ = confirmEach ? resume : 0;
  foundAny_ = 0;
  // A run that failed before it could write its page leaves its writes
  // behind: they belong to that run and are never written by this one.
  pendingWrites_.clear();
  pendingBytes_.clear();
  ProhibitAutoBackup();
  AutoBackupGuard busy;
  document_->EndTextEditing(true);

  int first = page;
  int last = page;
  if (selection) {
    if (selection->GetCount() == 0) {
      document_->FireInquire(kEmptySelection, 1, 1);
      return 0;
    }
    first = last = selection->GetPage();
    // The selection may be the current one, which the walk empties: its
    // figures go to the special-pick slot first.
    context_.page = static_cast<int16_t>(first);
    std::vector<int> numbers;
    for (const auto& item : selection->Items()) numbers.push_back(item->GetNumber());
    CSelection* matches = manager_->PrepareSlot(kMatchSlot, context_, 1);
    if (!matches) ThrowDocumentError(edit_error::kCommandFailed);
    matches->RemoveAll();
    for (int number : numbers) {
      if (!matches->AddFigure(number, 0, 1)) ThrowDocumentError(edit_error::kCommandFailed);
    }
  } else if (page == kAllPages) {
    if (pane_->GetType() == kFigureSteppingPane) {
      document_->FireInquire(kAllPagesRefused, 1, 1);
      return 0;
    }
    first = document_->GetFirstBackPageIndex();
    last = document_->GetLastPageIndex();
  }

  std::unique_ptr<CAttributePairUndo> record;
  CAttributePairUndo* kept = nullptr;
  if (!confirmEach_) {
    if (askFirst &&
        document_->FireInquire(AskFirstMessage(selection, page), 1, 1) != kAnswerReplace) {
      return 0;
    }
    record = CreateUndoRecord();
    if (record && undo_) {
      record->CollectPages(document_, selection ? manager_->GetSelection(kMatchSlot) : nullptr,
                           page);
      // While an undo or redo replays, no group opens: the replaying group
      // covers the change.
      kept = static_cast<CAttributePairUndo*>(undo_->AddRecord(std::move(record)));
    }
  }
  manager_->SetFeedbackState(CSelectionManager::kWholeFigureState);
  manager_->HideSelection();
  manager_->ClearSlot(CSelectionManager::kCurrentSlot);
  document_->FireWaitGuidance(1);
  int result = 1;
  try {
    for (int p = first; p <= last && result == 1; ++p) {
      result = ReplaceOnPage(p, selection, kept);
    }
    matched_.clear();
    if (result == kStop) result = 1;
    if (kept) {
      undo_->EndGroup();
      kept = nullptr;
    }
    if (!confirmEach_) document_->RedrawAllPanes();
  } catch (...) {
    matched_.clear();
    if (kept) undo_->AbortGroup();
    manager_->ClearSlot(CSelectionManager::kCurrentSlot);
    document_->FireWaitGuidance(0);
    throw;
  }
  if (!foundAny_) document_->FireInquire(kNothingFound, 1, 1);
  manager_->ClearSlot(CSelectionManager::kCurrentSlot);
  document_->FireWaitGuidance(0);
  return result;
}

// 1 when the page was walked, kStop when the user stopped, 0 when a figure
// could not be read or the undo record could not keep the figures.
int CAttributeReplacer::ReplaceOnPage(int page, CSelection* selection, CAttributePairUndo* undo) {
  context_.page = static_cast<int16_t>(page);
  // The lists are kept from page to page: a large block made again for
  // every page cost more than its use.
  std::vector<int>& figures = pageFigures_;
  figures.clear();
  matched_.clear();
  matchedBytes_.clear();
  matchedNext_ = 0;
  if (!confirmEach_ && !selection) {
    CSelection* matches = manager_->PrepareSlot(kMatchSlot, context_, 1);
    if (!matches) return 0;
    matches->RemoveAll();
    std::vector<int16_t>& numbers = pageNumbers_;
    numbers.clear();
    const int count = document_->GetFigureCount(page);
    for (int n = 0; n < count; ++n) {
      const int match = MatchFigure(page, n);
      if (match == kMatchFailed) return 0;
      if (match != kMatches) continue;
      numbers.push_back(static_cast<int16_t>(n));
      const uint32_t size = readSize_;
      if (size == 0 || size > record_.size()) return 0;
      matched_.push_back(MatchedRecord{n, matchedBytes_.size(), size});
      matchedBytes_.insert(matchedBytes_.end(), record_.begin(), record_.begin() + size);
    }
    // The matches join the empty slot in figure order, their extents read
    // for all of them at once, their records those the match read.
    std::vector<const uint8_t*>& records = pageRecords_;
    records.clear();
    for (const MatchedRecord& kept : matched_)
      records.push_back(matchedBytes_.data() + kept.offset);
    if (!matches->AddFiguresAtHead(numbers, records)) return 0;
  }
  if (confirmEach_ && !selection) {
    for (int n = 0; n < document_->GetFigureCount(page); ++n) figures.push_back(n);
  } else {
    CSelection* matches = manager_->GetSelection(kMatchSlot);
    if (!matches) return 0;
    // The undo copies of this page's matches are the records the match
    // read.
    if (undo && matches->GetCount() > 0 &&
        !undo->SaveSelectionFigures(document_, *matches, [&](int n) {
          const MatchedRecord* kept = FindMatched(n);
          return kept ? std::span<const uint8_t>(matchedBytes_.data() + kept->offset, kept->size)
                      : std::span<const uint8_t>{};
        })) {
      return 0;
    }
    matchedNext_ = 0;
    for (const auto& item : matches->Items()) figures.push_back(item->GetNumber());
  }
  walkingPage_ = true;
  try {
    for (int n : figures) {
      int answer = kNotReplaced;
      do {
        answer = ReplaceInFigure(page, n);
        if (answer == kFailed) ThrowDocumentError(edit_error::kCommandFailed);
        if (answer == kStop) {
          walkingPage_ = false;
          if (!WritePendingRecords(page)) ThrowDocumentError(edit_error::kCommandFailed);
          return kStop;
        }
      } while (confirmEach_ && resume_ &&
               (childPosition_ != kNoPosition || outlinePosition_ != kNoPosition));
    }
  } catch (...) {
    // The figures replaced before the failure are written as they were.
    walkingPage_ = false;
    WritePendingRecords(page);
    throw;
  }
  walkingPage_ = false;
  if (!WritePendingRecords(page)) ThrowDocumentError(edit_error::kCommandFailed);
  return 1;
}

int CAttributeReplacer::WritePendingRecords(int page) {
  if (pendingWrites_.empty()) return 1;
  std::vector<CDravDoc::FigureWrite> writes;
  writes.reserve(pendingWrites_.size());
  for (const MatchedRecord& pending : pendingWrites_) {
    writes.push_back(CDravDoc::FigureWrite{pending.figure, pendingBytes_.data() + pending.offset});
  }
  pendingWrites_.clear();
  const shared::PageSetRecord& pageSet = document_->GetPageSet();
  const int written = document_->ReplaceFiguresIn(&pageSet, page, writes);
  pendingBytes_.clear();
  return written;
}

int CAttributeReplacer::ReadCandidate(int page, int figure, std::vector<uint8_t>* record) {
  // One read gives the kind with the record: every record fits the buffer.
  // Bytes behind the record are never read: the buffer keeps what it held.
  record->resize(std::max(record->size(), size_t{shared::kMaxCompositeBytes}));
  const shared::PageSetRecord& pageSet = document_->GetPageSet();
  if (document_->ReadFigureFrom(&pageSet, page, figure, record->data(),
                                static_cast<int>(record->size()), FDM_PART_WHOLE,
                                &readSize_) != 1) {
    return -1;
  }
  if (!TakesKind(static_cast<int>(figures::RecordKindOf(record->data())))) return 0;
  const uint16_t flags = shared::ReadU16LE(record->data());
  if (flags & figures::kFlagLocked) return 0;
  const int plane = (*record)[figures::kPlaneAt];
  if (plane < 1 || plane > 16 || !(InputPlanes() >> (plane - 1) & 1)) return 0;
  return 1;
}

const CAttributeReplacer::MatchedRecord* CAttributeReplacer::FindMatched(int figure) {
  // The walks ask in figure order: the record after the last one found is
  // tried first.
  if (matchedNext_ < matched_.size() && matched_[matchedNext_].figure == figure) {
    return &matched_[matchedNext_++];
  }
  const auto kept = std::lower_bound(matched_.begin(), matched_.end(), figure,
                                     [](const MatchedRecord& m, int n) { return m.figure < n; });
  if (kept == matched_.end() || kept->figure != figure) return nullptr;
  matchedNext_ = static_cast<size_t>(kept - matched_.begin()) + 1;
  return &*kept;
}

int CAttributeReplacer::MatchFigure(int page, int figure) {
  std::vector<uint8_t>& record = record_;
  const int readable = ReadCandidate(page, figure, &record);
  if (readable < 0) return kMatchFailed;
  if (readable == 0) return kNoMatch;
  Walk walk;
  walk.page = page;
  walk.figure = figure;
  walk.matchOnly = true;
  if (WalkRecord(record.data(), walk) == attribute_walk::kFailed) return kMatchFailed;
  return walk.matched ? kMatches : kNoMatch;
}

int CAttributeReplacer::ReplaceInFigure(int page, int figure) {
  std::vector<uint8_t>& record = record_;
  // A match of this page's walk is replaced as it was read for the match.
  int readable = 0;
  const MatchedRecord* kept = page == context_.page ? FindMatched(figure) : nullptr;
  if (kept) {
    record.resize(std::max(record.size(), size_t{shared::kMaxCompositeBytes}));
    std::copy_n(matchedBytes_.begin() + static_cast<std::ptrdiff_t>(kept->offset), kept->size,
                record.begin());
    readable = 1;
  } else {
    readable = ReadCandidate(page, figure, &record);
  }
  const Position start{childPosition_, outlinePosition_};
  childPosition_ = outlinePosition_ = kNoPosition;
  if (readable < 0) return kFailed;
  if (readable == 0) return kNotReplaced;
  const uint32_t stored = attribute_walk::RecordSize(document_, record.data());
  // Replacing everything at once redraws every pane at the end: only a
  // confirmed replacement redraws the figure's area on its own.
  const FDMRECT before = confirmEach_ ? BoundsOf(document_->GetStore(), record.data()) : FDMRECT{};
  Walk walk;
  walk.page = page;
  walk.figure = figure;
  walk.stepwise = confirmEach_ && resume_;
  if (walk.stepwise) walk.start = start;
  const int result = WalkRecord(record.data(), walk);
  if (walk.hasNext) {
    childPosition_ = static_cast<int16_t>(walk.next.first);
    outlinePosition_ = static_cast<int16_t>(walk.next.second);
  }
  if (result == attribute_walk::kFailed) return kFailed;
  if (walk.decision == kStop) {
    childPosition_ = outlinePosition_ = kNoPosition;
    return kStop;
  }
  if (!walk.changed) return kNotReplaced;
  if (!confirmEach_) {
    // A record of its old length waits to be written with the page's
    // others; one of another length is deleted and inserted at once.
    const uint32_t size = attribute_walk::RecordSize(document_, record.data());
    if (walkingPage_ && size != 0 && size == stored) {
      // The bytes first: a write waits only once its record is kept.
      const size_t offset = pendingBytes_.size();
      pendingBytes_.insert(pendingBytes_.end(), record.begin(), record.begin() + size);
      pendingWrites_.push_back(MatchedRecord{figure, offset, size});
      return kReplaced;
    }
    if (!WritePendingRecords(page) || !WritePage(page, figure, stored, record.data())) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    return kReplaced;
  }
  const FDMRECT after = BoundsOf(document_->GetStore(), record.data());
  BeginConfirmGroup();
  try {
    if (!WritePage(page, figure, stored, record.data())) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
  } catch (...) {
    if (undo_) undo_->AbortGroup();
    throw;
  }
  if (undo_) undo_->EndGroup();
  document_->InvalidatePanesOfPage(page, UnionRectEdges(before, after));
  document_->UpdateAllPanes();
  return kReplaced;
}

int CAttributeReplacer::WritePage(int page, int figure, uint32_t storedSize, uint8_t* record) {
  return attribute_walk::WriteBack(document_, document_->GetPageSet(), page, figure, storedSize,
                                   record)
             ? 1
             : 0;
}

int CAttributeReplacer::WalkRecord(uint8_t* record, Walk& walk) {
  const int kind = PartKindOf(record);
  walk.at = {kNoPosition, kNoPosition};
  if (IsPart(kind, false)) return VisitPart(record, walk);
  if (kind == static_cast<int>(FigureKind::Fill) && WalksFillOutlines()) {
    return WalkFill(record, walk, kNoPosition);
  }
  if (kind == static_cast<int>(FigureKind::Composite)) return WalkComposite(record, walk);
  return kSkipped;
}

int CAttributeReplacer::WalkComposite(uint8_t* record, Walk& walk) {
  const uint8_t subtype = record[figures::kCompositeSubtypeAt];
  if (subtype == figures::kMeasureLine) return kSkipped;
  if (subtype == figures::kUnitGroup && SkipsArrowComposites()) return kSkipped;
  if (subtype == figures::kSpecialFigure) {
    const int taken = VisitSpecial(record, walk);
    if (taken != kNotHandled) return taken;
  }
  if (attribute_walk::HoldsLoneFrame(record)) return kSkipped;
  return attribute_walk::ChangeChildren(document_, record, [&](uint8_t* child, int index) {
    const int kind = PartKindOf(child);
    walk.at = {index, kNoPosition};
    if (IsPart(kind, true)) return VisitPart(child, walk);
    if (kind == static_cast<int>(FigureKind::Fill) && WalksFillOutlines()) {
      return WalkFill(child, walk, index);
    }
    return int{kSkipped};
  });
}

int CAttributeReplacer::WalkFill(uint8_t* fill, Walk& walk, int childIndex) {
  return attribute_walk::ChangeEachOutline(document_, fill, [&](uint8_t* outline, int index) {
    walk.at = {childIndex, index};
    return VisitPart(outline, walk);
  });
}

int CAttributeReplacer::VisitPart(uint8_t* part, Walk& walk) {
  return VisitUnit(
      walk, [&] { return MatchesPart(part); }, [&] { return ReplacePart(part); });
}

int CAttributeReplacer::VisitUnit(Walk& walk, const std::function<int()>& matches,
                                  const std::function<int()>& replace) {
  if (walk.decision == kStop) return kSkipped;
  if (walk.stepwise) {
    if (walk.start != Position{kNoPosition, kNoPosition} && walk.at < walk.start) {
      return kSkipped;
    }
    if (walk.decided) {
      if (!walk.hasNext) {
        walk.hasNext = true;
        walk.next = walk.at;
      }
      return kSkipped;
    }
  }
  const int match = matches();
  if (match < 0) return attribute_walk::kFailed;
  if (match == 0) return kSkipped;
  walk.matched = true;
  foundAny_ = 1;
  if (walk.matchOnly) return kSkipped;
  if (confirmEach_ && (walk.decision < 0 || walk.stepwise)) {
    walk.decision = Confirm(walk.page, walk.figure);
  }
  if (walk.stepwise) walk.decided = true;
  if (walk.decision == kStop || walk.decision == kNotReplaced) return kSkipped;
  const int result = replace();
  if (result == kChanged) walk.changed = true;
  return result;
}

int CAttributeReplacer::VisitSpecial(uint8_t* record, Walk& walk) {
  std::unique_ptr<CSpecialFigure> figure =
      CSpecialFigureFactory(document_).CreateFromRecord(record);
  if (!figure) return kNotHandled;
  if (LeavesSpecialAlone(*figure)) return kSkipped;
  if (!TakesSpecial(*figure)) return kNotHandled;
  // The special figure's attributes are those of its parts.
  Walk probe;
  probe.matchOnly = true;
  const int found = foundAny_;
  if (attribute_walk::ChangeChildren(document_, figure->GetRecord(), [&](uint8_t* child, int) {
        const int kind = PartKindOf(child);
        if (IsPart(kind, true)) return VisitPart(child, probe);
        if (kind == static_cast<int>(FigureKind::Fill) && WalksFillOutlines()) {
          return WalkFill(child, probe, kNoPosition);
        }
        return int{kSkipped};
      }) == attribute_walk::kFailed) {
    return attribute_walk::kFailed;
  }
  foundAny_ = found;
  return VisitUnit(
      walk, [&] { return probe.matched ? 1 : 0; },
      [&] {
        const int taken = ReplaceSpecial(*figure);
        if (taken != 1) return int{attribute_walk::kFailed};
        const uint32_t size = attribute_walk::RecordSize(document_, figure->GetRecord());
        if (size == 0 || size >= shared::kMaxCompositeBytes) return int{attribute_walk::kFailed};
        std::copy_n(figure->GetRecord(), size, record);
        return int{kChanged};
      });
}

int CAttributeReplacer::Confirm(int page, int figure) {
  ShowFigure(page, figure);
  manager_->ShowFeedback(CSelectionManager::kHandleFeedback, 1);
  const LONG answer = document_->FireInquire(kAskThisMatch, 1, 1);
  manager_->HideSelection();
  if (answer == kAnswerReplace) return kReplaced;
  if (answer == kAnswerSkip) return kNotReplaced;
  return kStop;
}

void CAttributeReplacer::ShowFigure(int page, int figure) {
  manager_->ToggleFigureAndCommit(1, static_cast<int16_t>(page), figure, 0);
  const FDMRECT box = manager_->GetSelectionRegion(CSelectionManager::kCurrentSlot);
  const int type = pane_->GetType();
  if (type != CEditPane::kKindEdit && type != CEditPane::kKindFigureStepping) {
    CDravView* view = document_->GetActiveView();
    if (CLayoutDisplay* layout = view ? view->GetLayoutDisplay() : nullptr) {
      layout->ShowDocumentPage(page);
    }
    return;
  }
  const int32_t x = box.left + (box.right - box.left) / 2;
  const int32_t y = box.top + (box.bottom - box.top) / 2;
  const FDMRECT visible = pane_->GetVisibleDocRect();
  const bool seen =
      x >= visible.left && x <= visible.right && y >= visible.top && y <= visible.bottom;
  if (pane_->GetCurrentPage() != page || !seen) {
    pane_->ShowPoint(page, x, y, 1, pane_->GetZoom());
    document_->UpdateAllPanes();
  }
}
