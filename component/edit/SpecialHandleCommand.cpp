/*
 * Moves one handle of a single special figure to a given point. SetHandle chooses flags, point and
 * handle; SetDragPoint then updates flags and point during a drag. Execute loads the target's one
 * figure, has ApplyToFigure rebuild its record and writes the result back under the same number.
 * Until that write the stored figure is untouched, so an earlier failure changes nothing on the
 * page.
 */
#include "edit/SpecialHandleCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/SpecialFigureFactory.h"
#include "figures/SpecialFigureParameterBlock.h"
#include "interaction/Selection.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

constexpr uint16_t kGuidedSpecialKinds[] = {12, 15, 16};
// A selection item whose number has bit 15 set names no figure of the page.
constexpr int kNoFigureBit = 0x8000;

}  // namespace

void CSpecialHandleCommand::SetHandle(uint32_t flags, FDMPOINT point, int handle) {
  flags_ = flags;
  point_ = point;
  handle_ = handle;
}

// Answers 0 unless exactly one figure is targeted, its parameter block can be read and its kind is
// in the list above.
LONG CSpecialHandleCommand::GuidanceNumber() const {
  const CSelection* target = GetTarget();
  if (!target || target->GetCount() != 1) return 0;
  std::vector<uint8_t> record;
  if (!target->ReadRecord(target->GetItemAt(0)->GetNumber(), &record)) return 0;
  figures::SpecialFigureParameterBlock block;
  if (!block.Read(GetDocument()->GetStore(), record.data())) return 0;
  for (uint16_t kind : kGuidedSpecialKinds) {
    if (block.Kind() == kind) return kParameterGuidance;
  }
  return 0;
}

// Keeps the handle already chosen, so SetHandle has to name it before the drag starts.
int CSpecialHandleCommand::SetDragPoint(uint32_t keys, int32_t x, int32_t y, int) {
  SetHandle(keys, FDMPOINT{x, y}, handle_);
  return 1;
}

int CSpecialHandleCommand::ApplyToFigure(CFigureObject* figure) {
  if (!figure) return 0;
  // The rebuilt figure may be longer than the record the object holds: it
  // is built in a buffer of the longest composite and copied back whole.
  const uint8_t* record = figure->GetRecord();
  const uint32_t size = figures::RecordByteSize(GetDocument()->GetStore(), record);
  // A larger record would overrun the work buffer in the copy below.
  if (size == 0 || size > shared::kMaxCompositeBytes) return 0;
  std::vector<uint8_t> work(shared::kMaxCompositeBytes, 0);
  std::copy_n(record, size, work.begin());
  if (!CSpecialFigureFactory(GetDocument())
           .MoveSpecialFigureHandle(work.data(), point_, handle_, static_cast<int>(flags_))) {
    return 0;
  }
  return figure->SetRecord(work.data()) ? 1 : 0;
}

int CSpecialHandleCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) ThrowDocumentError(kNoDocumentError);
  if (target->GetCount() != 1) return 0;
  const int number = target->GetItemAt(0)->GetNumber();
  // Tested before loading, since such a number cannot be used to address the page.
  if (number & kNoFigureBit) return 0;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  std::unique_ptr<CFigureObject> figure =
      document->LoadFigureObject(&pageSet, page, number, FDM_PART_RECORD);
  if (!figure || !ApplyToFigure(figure.get())) return 0;
  if (!document->RewriteFigure(&pageSet, page, number, figure->GetRecord())) {
    return 0;
  }
  // Comes before the region is asked for, so that the last point is taken from the rewritten
  // figure and not from its former extent. If no region is available the last point stays as it
  // was, and the command still succeeds because the figure is already stored.
  target->InvalidateRegions();
  FDMRECT stored{};
  if (target->GetDataRegion(&stored)) document->SetLastPoint(FDMPOINT{stored.left, stored.top});
  return 1;
}
