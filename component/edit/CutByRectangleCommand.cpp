#include "edit/CutByRectangleCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/CutUndo.h"
#include "edit/UndoManager.h"
#include "figures/CompositeCut.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/FigureSplitter.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

using shared::FigureKind;

namespace {

using Record = std::vector<uint8_t>;

// The children of one part of the cut, each a figure of its own with the
// plane and display flags of the composite round it; false when one cannot
// be taken out.
bool TakePiecesOut(CDravDoc* document, CCompositeFigure& part, std::vector<Record>* out) {
  for (int16_t i = 0; i < part.ChildCount(); ++i) {
    Record piece(kCompositeRecordCapacity, 0);
    if (!part.ExtractChild(i, piece.data())) return false;
    piece.resize(figures::RecordByteSize(document->FigureStore(), piece.data()));
    out->push_back(std::move(piece));
  }
  return true;
}

// One part of a cut composite as one figure, with the blocks (name, group
// information, macros) the composite carried; nothing for an empty part.
// False when the blocks do not fit.
bool WholePart(CDravDoc* document, const Record& composite, CCompositeFigure& part,
               std::vector<Record>* out) {
  if (part.ChildCount() == 0) return true;
  HFDM store = document->GetStore();
  FigureRecordTool tool(store);
  std::vector<uint8_t> blocks;
  tool.ReadTextBlocks(composite.data(), &blocks);
  Record whole(part.GetRecord(), part.GetRecord() + kCompositeRecordCapacity);
  if (!tool.WriteTextBlocks(whole.data(), &blocks)) return false;
  whole.resize(figures::RecordByteSize(store, whole.data()));
  out->push_back(std::move(whole));
  return true;
}

}  // namespace

bool CCutByRectangleCommand::CanCut(const uint8_t* head) {
  switch (figures::RecordKindOf(head)) {
    case FigureKind::Line:
    case FigureKind::Circle:
    case FigureKind::PointSet:
    case FigureKind::Polyline:
    case FigureKind::Bezier:
    case FigureKind::Fill:
      return true;
    case FigureKind::Composite:
      return head[figures::kCompositeSubtypeAt] != figures::kMeasureLine;
    default:
      return false;
  }
}

int CCutByRectangleCommand::PrepareTargets() {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  if (!target || !document) return kPrepareFailed;
  std::vector<int> uncuttable;
  for (const auto& item : target->Items()) {
    uint8_t head[FDM_HEAD_BYTES] = {};
    if (!document->ReadFigureFrom(&target->GetPageSet(), target->GetPage(), item->GetNumber(), head,
                                  sizeof head, FDM_PART_HEAD)) {
      return kPrepareFailed;
    }
    if (!CanCut(head)) uncuttable.push_back(item->GetNumber());
  }
  for (int number : uncuttable) target->RemoveFigure(number);
  return target->GetCount() == 0 ? kPrepareFailed : kPrepared;
}

int CCutByRectangleCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) ThrowDocumentError(kNoDocumentError);
  const FDMRECT area{std::min(first_.x, second_.x), std::min(first_.y, second_.y),
                     std::max(first_.x, second_.x), std::max(first_.y, second_.y)};
  const int page = target->GetPage();
  const shared::PageSetRecord& pageSet = target->GetPageSet();
  std::vector<int> work;
  for (const auto& item : target->Items()) work.push_back(item->GetNumber());
  std::sort(work.begin(), work.end());
  target->RemoveAll();
  const bool keep = flags_ & kKeep;
  const bool discard = flags_ & kDiscard;
  IFigureDocument* figures = document->FigureDocument();
  // Each deletion lowers and each insertion raises the numbers of the
  // figures still to come.
  int shift = 0;
  taken_ = 0;
  for (const int number : work) {
    const int index = number + shift;
    Record record;
    if (!command_records::ReadWholeFigure(document, pageSet, page, index, &record)) return 0;
    if (!CanCut(record.data())) {
      KeepUncut(index);
      continue;
    }
    if (!command_records::DropSpecialParameters(document, &record)) return 0;
    const bool composite = figures::RecordKindOf(record.data()) == FigureKind::Composite;
    // A composite is cut child by child and each part stays one composite;
    // any other figure is cut as the only child of a composite that
    // carries its plane and display flags, which the pieces take when they
    // come out.
    CCompositeFigure source;
    CCompositeFigure inside;
    CCompositeFigure outside;
    for (CCompositeFigure* part : {&source, &inside, &outside}) part->SetDocument(figures);
    if (composite) {
      if (!source.SetRecord(record.data())) return 0;
    } else {
      source.ResetRecord();
      if (!source.AddChild(record.data(), 1, 0, 1)) return 0;
      shared::PutU16LE(source.GetRecord() + figures::kPlaneAt,
                       shared::ReadU16LE(record.data() + figures::kPlaneAt));
    }
    if (CutComposite(figures, &source, &inside, &outside, area, FigureSplitter::kBothSides) ==
        kCompositeCutFailed) {
      return 0;
    }
    std::vector<Record> insidePieces;
    std::vector<Record> outsidePieces;
    if (composite) {
      if (!WholePart(document, record, inside, &insidePieces) ||
          !WholePart(document, record, outside, &outsidePieces)) {
        return 0;
      }
    } else if (!TakePiecesOut(document, inside, &insidePieces) ||
               !TakePiecesOut(document, outside, &outsidePieces)) {
      return 0;
    }
    // A figure the rectangle does not reach stays as it is.
    if (insidePieces.empty()) {
      KeepUncut(index);
      continue;
    }
    const int count = document->GetFigureCount(page);
    const int added = keep ? static_cast<int>(insidePieces.size())
                           : static_cast<int>(insidePieces.size() + outsidePieces.size()) - 1;
    if (count + added > kMaxPageFigures) ThrowDocumentError(kPageFullError);
    // The parts' member frames keep their texts across the figure's
    // deletion.
    for (std::vector<Record>* pieces : {&insidePieces, &outsidePieces}) {
      for (Record& piece : *pieces) {
        if (!command_records::HoldTexts(pageSet, &piece)) return 0;
      }
    }
    if (!keep) {
      if (!document->DeleteFigureFrom(&pageSet, page, index)) return 0;
      --shift;
    }
    if (!discard) {
      for (Record& piece : insidePieces) {
        if (!document->AppendFigureTo(&pageSet, page, piece.data())) return 0;
      }
    }
    if (!keep) {
      for (size_t i = 0; i < outsidePieces.size(); ++i) {
        const int at = index + static_cast<int>(i);
        if (!document->InsertFigureTo(&pageSet, page, at, outsidePieces[i].data())) return 0;
        target->AddFigure(at, kItemAtTail, 1);
        ++shift;
      }
    }
    taken_ += static_cast<int>(insidePieces.size());
  }
  // The undo group closes on this selection: it names every figure the cut
  // added, the inside pieces included.
  if (!discard) {
    const int count = document->GetFigureCount(page);
    for (int n = count - taken_; n < count; ++n) target->AddFigure(n, kItemAtTail, 1);
  }
  target->InvalidateRegions();
  return 1;
}

void CCutByRectangleCommand::KeepUncut(int index) {
  // The undo group closes on the selection: a figure that replaces itself
  // is in it, so that undo gives its copy back in its place; with keep no
  // figure is replaced and undo only deletes what the cut added.
  if (!(flags_ & kKeep)) GetTarget()->AddFigure(index, kItemAtTail, 1);
}

void CCutByRectangleCommand::AfterExecute() {
  CSelection* target = GetTarget();
  target->RemoveAll();
  if (!(flags_ & kDiscard)) {
    const int count = GetDocument()->GetFigureCount(target->GetPage());
    for (int n = count - taken_; n < count; ++n) target->AddFigure(n, kItemAtTail, 1);
  }
  target->InvalidateRegions();
}

void CCutByRectangleCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) {
    undo->AddRecord(std::make_unique<CCutByRectangleUndo>(first_, second_, flags_));
  }
}
