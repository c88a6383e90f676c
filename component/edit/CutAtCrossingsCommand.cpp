#include "edit/CutAtCrossingsCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "edit/CommandRecords.h"
#include "edit/CutUndo.h"
#include "edit/UndoManager.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "geometry/IntersectionCutter.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

using Record = std::vector<uint8_t>;

// The children of a composite the cutter made, each as a figure of its own
// with the composite's plane; false when one cannot be taken out.
bool TakeChildrenOut(CDravDoc* document, const Record& composite, std::vector<Record>* out) {
  std::unique_ptr<CFigureObject> object = CreateFigureObjectFromRecord(document, composite.data());
  auto* rest = dynamic_cast<CCompositeFigure*>(object.get());
  if (!rest) return false;
  for (int16_t i = 0; i < rest->ChildCount(); ++i) {
    Record child(kCompositeRecordCapacity, 0);
    if (!rest->ExtractChild(i, child.data())) return false;
    child.resize(figures::RecordByteSize(document->FigureStore(), child.data()));
    out->push_back(std::move(child));
  }
  return true;
}

}  // namespace

bool CCutAtCrossingsCommand::WrapWithBlocks(const Record& composite, Record* part,
                                            std::vector<uint8_t>* blocks) {
  HFDM store = GetDocument()->GetStore();
  Record wrapped(kCompositeRecordCapacity, 0);
  // The figure's head (first word, kind word, subtype) without children
  // or an attached area; the bounds follow the child.
  std::copy_n(composite.begin(), figures::kNewCompositeBytes, wrapped.begin());
  shared::PutU16LE(wrapped.data() + figures::kLengthAt, figures::kNewCompositeBytes);
  shared::PutU16LE(wrapped.data() + figures::kCompositeCountAt, 0);
  shared::PutI32LE(wrapped.data() + figures::kCompositeSpareAt, -1);
  shared::PutU16LE(wrapped.data() + figures::kCompositeAttachedOffsetAt, 0);
  shared::PutU16LE(wrapped.data() + figures::kCompositeAttachedSizeAt, 0);
  shared::PutU16LE(wrapped.data() + figures::kCompositeAttachedKeysAt, 0);
  if (!figures::AppendCompositeChild(store, wrapped.data(), part->data())) return false;
  // Blocks that would take the composite past its size refuse the cut.
  if (!FigureRecordTool(store).WriteTextBlocks(wrapped.data(), blocks)) return false;
  wrapped.resize(figures::RecordByteSize(store, wrapped.data()));
  *part = std::move(wrapped);
  return true;
}

int CCutAtCrossingsCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) ThrowDocumentError(kNoDocumentError);
  if (target->GetCount() != 1) return 0;
  const int page = target->GetPage();
  const int index = target->GetItemAt(0)->GetNumber();
  Record record;
  if (!command_records::ReadWholeFigure(document, target->GetPageSet(), page, index, &record)) {
    return 0;
  }
  if (!command_records::DropSpecialParameters(document, &record)) return 0;
  const bool composite = figures::RecordKindOf(record.data()) == shared::FigureKind::Composite;
  // The composite child the selection names; a composite without one
  // offers nothing to cut.
  int child = -1;
  if (composite) {
    // A measure line is never cut.
    if (record[figures::kCompositeSubtypeAt] == figures::kMeasureLine) {
      ThrowDocumentError(kNothingToCutError);
    }
    const CSelectionItem* childItem = target->GetItemAt(0)->FirstChild();
    if (!childItem) return 0;
    child = childItem->GetNumber();
  }
  Record taken;
  Record restComposite;
  IntersectionCutter cutter(document, page, index);
  if (!cutter.Cut(record.data(), child, &taken, &restComposite, point_,
                  IntersectionCutter::kClickedPiece | IntersectionCutter::kRestPieces, 0)) {
    return 0;
  }
  if (composite) {
    // A child taken out whole, leaving nothing of itself behind, was not
    // crossed round the point.
    if (ContainerChildCount(restComposite.data()) < ContainerChildCount(record.data())) {
      ThrowDocumentError(kNothingToCutError);
    }
    // The composite's rest takes its place whole, with the blocks (name,
    // group information, macros) the figure carried; the part taken out
    // carries them too, wrapped into a composite with the figure's head.
    FigureRecordTool tool(document->GetStore());
    std::vector<uint8_t> blocks;
    tool.ReadTextBlocks(record.data(), &blocks);
    if (!blocks.empty()) {
      std::vector<uint8_t> takenBlocks = blocks;
      if (!WrapWithBlocks(record, &taken, &takenBlocks)) return 0;
    }
    restComposite.resize(kCompositeRecordCapacity, 0);
    if (!tool.WriteTextBlocks(restComposite.data(), &blocks)) return 0;
    restComposite.resize(figures::RecordByteSize(document->GetStore(), restComposite.data()));
    return Place(page, index, taken, {restComposite});
  }
  std::vector<Record> rest;
  if (!TakeChildrenOut(document, restComposite, &rest)) return 0;
  // Without a crossing round the point the figure comes back whole with no
  // rest: there is nothing to cut.
  if (rest.empty()) ThrowDocumentError(kNothingToCutError);
  return Place(page, index, taken, rest);
}

int CCutAtCrossingsCommand::Place(int page, int index, const Record& taken,
                                  const std::vector<Record>& rest) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const bool keep = flags_ & kKeep;
  const bool discard = flags_ & kDiscard;
  const int count = document->GetFigureCount(page);
  // What the page gains: the stretch unless it is thrown away, and the
  // parts that stay in place of the figure unless it is kept.
  const int added = (discard ? 0 : 1) + (keep ? 0 : static_cast<int>(rest.size()) - 1);
  if (count + added > kMaxPageFigures) ThrowDocumentError(kPageFullError);
  const shared::PageSetRecord& pageSet = target->GetPageSet();
  // The member frames of the pieces that go onto the page keep their texts
  // across the figure's deletion; a piece thrown away or not put in needs
  // none of them.
  Record stretch = taken;
  std::vector<Record> held;
  if (!discard && !command_records::HoldTexts(pageSet, &stretch)) return 0;
  if (!keep) {
    held = rest;
    for (Record& piece : held) {
      if (!command_records::HoldTexts(pageSet, &piece)) return 0;
    }
  }
  if (!keep && !document->DeleteFigureFrom(&pageSet, page, index)) return 0;
  target->RemoveAll();
  if (!discard && !document->AppendFigureTo(&pageSet, page, stretch.data())) return 0;
  if (!keep) {
    for (size_t i = 0; i < rest.size(); ++i) {
      const int at = index + static_cast<int>(i);
      if (!document->InsertFigureTo(&pageSet, page, at, held[i].data())) return 0;
      target->AddFigure(at, kItemAtTail, 1);
    }
  }
  // The undo group closes on this selection: it names every figure the cut
  // added, the stretch included.
  if (!discard) target->AddFigure(document->GetFigureCount(page) - 1, kItemAtTail, 1);
  target->InvalidateRegions();
  return 1;
}

void CCutAtCrossingsCommand::AfterExecute() {
  CSelection* target = GetTarget();
  target->RemoveAll();
  if (!(flags_ & kDiscard)) {
    target->AddFigure(GetDocument()->GetFigureCount(target->GetPage()) - 1, kItemAtTail, 1);
  }
  target->InvalidateRegions();
}

void CCutAtCrossingsCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) {
    undo->AddRecord(std::make_unique<CCutAtIntersectionsUndo>(point_, flags_));
  }
}
