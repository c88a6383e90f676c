/*
 * Tries the join on copies in a scratch page and touches the document's own page only once a
 * single joined figure has come out. Execute drives the steps: copy the targets and the drawn
 * record, join the copies, read the result back, lay it out again for a special kind, then swap it
 * in for the targets. Every step before the swap can fail without harm to the targets. The result
 * word, not the return value alone, tells whether the join took place.
 */
#include "edit/JoinWithFigureCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "figures/CompositeFigure.h"
#include "edit/DeleteFiguresCommand.h"
#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "edit/JoinCommand.h"
#include "figures/DrawnSpecialFigureBuilder.h"
#include "figures/FigureObjectFactory.h"
#include "shell/services/DocumentError.h"
#include "interaction/Selection.h"
#include "bwfdm/FdmStore.h"

namespace {

// The scratch page set holds one page, slot 1.
constexpr int kJoinScratchPage = 1;

// A one-page page set of the document's store, freed when it goes.
class ScratchPageSet {
 public:
  // An exception from the creation is turned into IsCreated() being false, so the caller has one
  // test for both ways of failing.
  explicit ScratchPageSet(CDravDoc* document) : document_(document) {
    try {
      created_ = document_->CreatePageSet(&pageSet_, 1, 0) == 1;
    } catch (...) {
      created_ = false;
    }
  }
  ~ScratchPageSet() {
    if (created_) document_->FreePageSet(&pageSet_);
  }
  // Two copies would free the same page set twice.
  ScratchPageSet(const ScratchPageSet&) = delete;
  ScratchPageSet& operator=(const ScratchPageSet&) = delete;

  bool IsCreated() const { return created_; }
  const shared::PageSetRecord& Get() const { return pageSet_; }

 private:
  CDravDoc* document_;
  shared::PageSetRecord pageSet_{};
  bool created_ = false;
};

// True when any key bit other than the parameters bit is set; a composite with that bit alone, or
// with none, answers false.
bool CarriesMoreThanParameters(const uint8_t* composite) {
  return (composite[CJoinCommand::kAttachedKeysByte] & ~CJoinCommand::kParametersKeyBit) != 0;
}

}  // namespace

CJoinWithFigureCommand::CJoinWithFigureCommand(CDravDoc* document, const JoinSettings& settings,
                                               int specialKind)
    : CEditCommand(document), settings_(settings), specialKind_(specialKind) {
  // The deletion and the insertion belong to the group the caller has opened, so this command
  // opens none.
  SetOwnsUndoGroup(false);
}

bool CJoinWithFigureCommand::CopyToScratch(const shared::PageSetRecord& scratch, uint8_t* record,
                                           CSelection* copies) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  std::vector<uint8_t> child(CDravDoc::kCompositeRecordBytes);
  bool asked = false;
  // Counts the copies made and is also the next free number on the scratch page: two targets take
  // 0 and 1, and the drawn record takes 2.
  int copied = 0;
  for (const auto& item : target->Items()) {
    std::unique_ptr<CFigureObject> figure = document->LoadFigureObject(
        &target->GetPageSet(), target->GetPage(), item->GetNumber(), FDM_PART_WHOLE);
    if (!figure) return false;
    uint8_t* copy = figure->GetRecord();
    if (auto* composite = dynamic_cast<CCompositeFigure*>(figure.get())) {
      // The first target never asks, and the question comes at most once: of three such composites
      // the second asks and the third is copied without asking.
      if (copied > 0 && !asked && CarriesMoreThanParameters(composite->GetRecord())) {
        asked = true;
        if (document->FireInquire(kComposedTargetInquiry, kInquiryButtons, kGoOn) != kGoOn) {
          return false;
        }
      }
      // Only child 0 of a composite takes part in the join, so a composite without children stops
      // the copying.
      if (composite->ChildCount() < 1 || !composite->CopyChild(0, child.data())) return false;
      // The child takes over the composite's plane byte, since the composite itself is left
      // behind.
      child[figures::kPlaneAt] = composite->GetRecord()[figures::kPlaneAt];
      copy = child.data();
    }
    if (!document->InsertFigureTo(&scratch, kJoinScratchPage, copied, copy) ||
        !copies->AddFigure(copied, kItemAtTail, 0)) {
      return false;
    }
    ++copied;
  }
  return document->InsertFigureTo(&scratch, kJoinScratchPage, copied, record) &&
         copies->AddFigure(copied, kItemAtTail, 0);
}

bool CJoinWithFigureCommand::ReplaceTargets(const std::vector<uint8_t>& joined) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  // The joined figure goes where the first target was once the targets are
  // gone: targets numbered below it move it down.
  const int first = target->Items().front()->GetNumber();
  // With first target 7 and the others 3 and 9, one target lies below, so the number is 6. It has
  // to be worked out before the deletion, while the target still lists its figures.
  const int number = first - target->CountBelow(first, 0);
  CDeleteFiguresCommand remove(document, 0);
  if (!remove.SetTarget(target) || remove.Run(nullptr, 0) != 1) return false;
  std::vector<uint8_t> record = joined;
  if (!document->InsertFigureTo(&target->GetPageSet(), target->GetPage(), number, record.data())) {
    return false;
  }
  target->InvalidateCaches();
  return target->AddFigure(number, kItemAtTail, 0) != nullptr;
}

std::vector<uint8_t> CJoinWithFigureCommand::RebuildAsSpecialFigure(
    const std::vector<uint8_t>& joined) {
  CDravDoc* document = GetDocument();
  // Either stage that yields no object raises the same error. The targets still stand at this
  // point, because Execute replaces them only afterwards.
  std::unique_ptr<CFigureObject> path = CreateFigureObjectFromRecord(document, joined.data());
  if (!path) ThrowDocumentError(DrawnSpecialFigureBuilder::kNotBuiltError);
  std::unique_ptr<CFigureObject> built =
      document->BuildDrawnSpecialFigure(path.get(), specialKind_);
  if (!built) ThrowDocumentError(DrawnSpecialFigureBuilder::kNotBuiltError);
  std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes);
  const uint8_t* bytes = built->GetRecord();
  // The record has a fixed size: a shorter figure leaves zeros behind it, and a longer one is cut
  // at the end of the record.
  std::copy(bytes, bytes + std::min<size_t>(record.size(), built->GetRecordSize()), record.begin());
  return record;
}

int CJoinWithFigureCommand::Execute(void* argument) {
  // Cleared first, so that every early return below counts as not joined and CancelsAfterExecute
  // answers 1.
  SetResult(0);
  auto* record = static_cast<uint8_t*>(argument);
  CSelection* target = GetTarget();
  if (!record || !target || target->IsEmpty()) return 1;
  // Declared before the selection of copies, so it is destroyed after it: the page set outlives
  // the selection that refers to it, also when an exception leaves the function.
  ScratchPageSet scratch(GetDocument());
  if (!scratch.IsCreated()) return 1;
  CSelection copies(GetDocument());
  SelectionContext context;
  context.pageSet = scratch.Get();
  context.page = kJoinScratchPage;
  copies.Init(context);
  if (!CopyToScratch(scratch.Get(), record, &copies)) return 1;
  CJoinCommand join(GetDocument(), settings_);
  join.RunWithoutUndo();
  join.SetTarget(&copies);
  // Success means exactly one figure is left selected; copies that stayed apart count as no join.
  if (join.Run(nullptr, 0) != 1 || copies.GetCount() != 1) return 1;
  std::vector<uint8_t> joined(CDravDoc::kCompositeRecordBytes);
  // The joined figure's number is taken from the selection and not assumed to be 0.
  if (!GetDocument()->ReadFigureFrom(&scratch.Get(), kJoinScratchPage,
                                     copies.Items().front()->GetNumber(), joined.data(),
                                     static_cast<int>(joined.size()), FDM_PART_WHOLE)) {
    return 1;
  }
  if (DrawnSpecialFigureBuilder::IsDrawnSpecialKind(specialKind_)) {
    joined = RebuildAsSpecialFigure(joined);
  }
  // Answers 0, unlike the exits above, because the targets may already be deleted when a later
  // step fails.
  if (!ReplaceTargets(joined)) return 0;
  SetResult(1);
  return 1;
}
