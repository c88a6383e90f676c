/*
 * Applies line, fill and dot attributes to the figures of a command's target, record by record.
 * Each Execute hands a change function to WalkTargets, which reads a figure's record, lets the
 * function alter it in memory, stores it when it changed and collects the attribute groups
 * touched. The constructors settle which attribute set is used and clear the document's attribute
 * change word; a run that gets through its walk adds the groups to it again. The three commands
 * for a single set hand that set to the document's current attributes when the walk changed no
 * figure.
 */
#include "edit/AttributeCommands.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "edit/AttributeRecordWalk.h"
#include "edit/AttributeUndo.h"
#include "edit/PendingWrites.h"
#include "edit/UndoManager.h"
#include "figures/SpecialFigure.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"

namespace {

using attribute_walk::kChanged;
using attribute_walk::kFailed;
using attribute_walk::kSkipped;

// The answer of a figure's change: the walk's result and the attribute
// groups it changed.
struct FigureChange {
  int result = kSkipped;
  uint16_t groups = 0;
};

// Changes every target figure in item order and writes the changed ones
// back. With readd each figure's item is taken out and the figure added
// again at the tail (its kind may have changed); a figure that cannot be
// added again stops the walk with 0. A figure that cannot be rebuilt or
// written raises 0x2020BC2. groups receives the groups changed.
int WalkTargets(CDravDoc* document, CSelection* target, bool readd,
                const std::function<FigureChange(uint8_t*)>& change, uint16_t* groups) {
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::vector<int> numbers;
  // The numbers are copied out first, because adding figures again removes and appends items of
  // the very list they come from.
  for (const auto& item : target->Items()) numbers.push_back(item->GetNumber());
  std::vector<uint8_t> record;
  // Changed records that keep their length wait to be written together,
  // the page chosen once; a figure added again to the target must be
  // written first, so then nothing waits.
  command_records::PendingWrites pending(document, pageSet, page);
  try {
    for (int number : numbers) {
      if (!attribute_walk::ReadWhole(document, pageSet, page, number, &record)) {
        ThrowDocumentError(edit_error::kCommandFailed);
      }
      // The stored size must be taken before the change, which works in this same buffer;
      // afterwards the old length could no longer be measured.
      const uint32_t storedSize = attribute_walk::RecordSize(document, record.data());
      const FigureChange answer = change(record.data());
      if (answer.result == kFailed) ThrowDocumentError(edit_error::kCommandFailed);
      if (answer.result == kChanged) {
        const uint32_t size = attribute_walk::RecordSize(document, record.data());
        // Without readd, a record of 120 bytes that still measures 120 is queued. One that grew to
        // 136, or whose size comes out as 0, goes through WriteBack with the old size, and the
        // queue is flushed ahead of it so that records reach the store in item order.
        if (!readd && size != 0 && size == storedSize) {
          pending.Add(number, record.data(), size);
        } else if (!pending.Flush() || !attribute_walk::WriteBack(document, pageSet, page, number,
                                                                  storedSize, record.data())) {
          ThrowDocumentError(edit_error::kCommandFailed);
        }
        *groups |= answer.groups;
      }
      // Skipped figures are added again too, which keeps the order of the target: items 4, 2, 9
      // each move to the tail in turn and end as 4, 2, 9 again.
      if (readd) {
        target->RemoveFigure(number);
        if (!target->AddFigure(number, 0, 0)) return 0;
      }
    }
    if (!pending.Flush()) ThrowDocumentError(edit_error::kCommandFailed);
  } catch (...) {
    // The figures changed before the failure are written as they were.
    pending.Flush();
    // The caller still gets the error that stopped the walk, whatever the flush above returned.
    throw;
  }
  // Skipped figures add no group, so a walk that changed nothing leaves the caches and the
  // document's modified state alone.
  if (*groups != 0) {
    target->InvalidateCaches();
    document->SetModified();
  }
  return 1;
}

FigureChange Single(int result, uint16_t group) {
  return FigureChange{result, result == kChanged ? group : uint16_t{0}};
}

}  // namespace

// A given border wins over the document's change border. With neither, border_ stays null and
// Execute returns 0. The change word is cleared on construction, before any run.
CApplyAttributesCommand::CApplyAttributesCommand(CDravDoc* document, const CBorder* border,
                                                 int32_t value)
    : CEditCommand(document),
      border_(border ? border : (document ? document->GetChangeBorder() : nullptr)),
      value_(value) {
  if (document) document->ClearAttributeChangeWord();
}

// A command that does not own the undo group adds no record of its own.
void CApplyAttributesCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) undo->AddRecord(std::make_unique<CBorderUndo>(border_, value_));
}

int CApplyAttributesCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target || !border_) return 0;
  // The line change is worked out once from the border and serves every figure of the walk.
  const attribute_walk::LineChange change = attribute_walk::BorderChange(*border_, value_);
  uint16_t groups = 0;
  if (!WalkTargets(
          document, target, false,
          [&](uint8_t* record) {
            return Single(attribute_walk::ApplyLineChange(document, record, change),
                          attribute_change::kLine);
          },
          &groups)) {
    return 0;
  }
  // groups is also 0 for an empty target, so with nothing selected the border goes to the
  // document's current set. The line notice below is added in either case.
  if (groups == 0) document->GetBorder(0)->AssignSetValues(*border_);
  document->AddAttributeChanges(attribute_change::kLine);
  SetResult(1);
  return 1;
}

CApplyDotAppearanceCommand::CApplyDotAppearanceCommand(CDravDoc* document,
                                                       const CDotAppearance* dot)
    : CEditCommand(document),
      dot_(dot ? dot : (document ? document->GetChangeDotAppearance() : nullptr)) {
  if (document) document->ClearAttributeChangeWord();
}

void CApplyDotAppearanceCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (OwnsUndoGroup() && undo) undo->AddRecord(std::make_unique<CDotAppearanceUndo>(dot_));
}

int CApplyDotAppearanceCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target || !dot_) return 0;
  uint16_t groups = 0;
  // readd is false, so the items keep their places in the target and records of unchanged length
  // can be written together.
  if (!WalkTargets(
          document, target, false,
          [&](uint8_t* record) {
            return Single(attribute_walk::ApplyDotChange(document, record, *dot_),
                          attribute_change::kDot);
          },
          &groups)) {
    return 0;
  }
  if (groups == 0) document->GetDotAppearance()->AssignSetValues(*dot_);
  document->AddAttributeChanges(attribute_change::kDot);
  SetResult(1);
  return 1;
}

CApplyInteriorCommand::CApplyInteriorCommand(CDravDoc* document, const CInterior* interior)
    : CEditCommand(document),
      interior_(interior ? interior : (document ? document->GetChangeInterior() : nullptr)) {
  if (document) document->ClearAttributeChangeWord();
}

// The record joins the group even when there is no interior, then with nothing captured in it.
void CApplyInteriorCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!OwnsUndoGroup() || !undo) return;
  auto record = std::make_unique<CInteriorUndo>();
  if (interior_) record->CaptureInterior(*interior_);
  undo->AddRecord(std::move(record));
}

int CApplyInteriorCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target || !interior_) return 0;
  uint16_t groups = 0;
  // The items are added again because an interior can turn an outline into a fill or back, and the
  // item has to match the figure's new kind.
  if (!WalkTargets(
          document, target, true,
          [&](uint8_t* record) {
            return Single(attribute_walk::ApplyInteriorChange(document, record, *interior_),
                          attribute_change::kFill);
          },
          &groups)) {
    return 0;
  }
  if (groups == 0) document->GetInterior()->AssignSetValues(*interior_);
  document->AddAttributeChanges(attribute_change::kFill);
  SetResult(1);
  return 1;
}

CApplyAllAttributesCommand::CApplyAllAttributesCommand(CDravDoc* document)
    : CEditCommand(document) {
  if (document) document->ClearAttributeChangeWord();
}

int CApplyAllAttributesCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) return 0;
  const CDotAppearance* dot = document->GetChangeDotAppearance();
  const CBorder* border = document->GetChangeBorder();
  const CInterior* interior = document->GetChangeInterior();
  // All three sets must be there; if one is missing, the other two are not applied either.
  if (!dot || !border || !interior) return 0;
  const attribute_walk::LineChange line =
      attribute_walk::BorderChange(*border, CApplyAttributesCommand::kDefaultValue);
  uint16_t groups = 0;
  const int walked = WalkTargets(
      document, target, true,
      [&](uint8_t* record) {
        FigureChange answer;
        // A braced list is evaluated left to right: dot, line, then the interior, which may change
        // the figure's kind and so comes last. All three run before any result is looked at; if
        // one failed, WalkTargets throws without writing this record.
        const int steps[] = {attribute_walk::ApplyDotChange(document, record, *dot),
                             attribute_walk::ApplyLineChange(document, record, line),
                             attribute_walk::ApplyInteriorChange(document, record, *interior)};
        const uint16_t bits[] = {attribute_change::kDot, attribute_change::kLine,
                                 attribute_change::kFill};
        // With dot skipped and line and interior changed, the answer is kChanged with kLine |
        // kFill.
        for (int i = 0; i < 3; ++i) {
          if (steps[i] == kFailed) return FigureChange{kFailed, 0};
          if (steps[i] == kChanged) {
            answer.result = kChanged;
            answer.groups |= bits[i];
          }
        }
        return answer;
      },
      &groups);
  if (!walked) return 0;
  // Only groups that changed on some figure are noted here, while the commands for a single set
  // add theirs after every completed walk.
  document->AddAttributeChanges(groups);
  SetResult(1);
  return 1;
}
