/*
 * Rebuilds a special figure's record around a dragged handle, for the preview and the final change
 * alike. SetHandle and SetDragPoint only store the keys, point and index; PreviewFigureWith reads
 * them and works on the figure object it is given. Execute loads the target afresh, runs the same
 * function on it and then replaces the stored figure.
 */
#include "edit/ParamHandleCommand.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "figures/SpecialFigureFactory.h"
#include "figures/SpecialFigureParameterBlock.h"
#include "bwfdm/FdmStore.h"
#include "shared/FigureKind.h"

namespace {

constexpr uint16_t kMessageKinds[] = {12, 15, 16};

}  // namespace

void CParamHandleCommand::SetHandle(UINT keys, FDMPOINT point, int index) {
  keys_ = keys;
  point_ = point;
  index_ = index;
}

LONG CParamHandleCommand::GetMessage() const {
  const CSelection* target = GetTarget();
  if (!target || target->GetCount() != 1) return 0;
  std::vector<uint8_t> record;
  if (!target->ReadRecord(target->GetItemAt(0)->GetNumber(), &record)) return 0;
  figures::SpecialFigureParameterBlock block;
  if (!block.Read(GetDocument()->GetStore(), record.data())) return 0;
  for (uint16_t kind : kMessageKinds) {
    if (block.Kind() == kind) return kParameterMessage;
  }
  return 0;
}

// A drag step changes keys and point only, so the handle index must have come from SetHandle
// before.
int CParamHandleCommand::SetDragPoint(uint32_t keys, int32_t x, int32_t y, int) {
  SetHandle(keys, FDMPOINT{x, y}, index_);
  return 1;
}

int CParamHandleCommand::PreviewFigureWith(CFigureObject* figure, int) {
  if (!figure) return 0;
  // The rebuilt figure may be longer than the record the object holds: it
  // is built in a buffer of the longest composite and copied back whole.
  const uint8_t* record = figure->GetRecord();
  // A size of 0 or above the buffer length is refused, which keeps the copy below inside the work
  // buffer.
  const uint32_t size = figures::RecordByteSize(GetDocument()->GetStore(), record);
  if (size == 0 || size > shared::kMaxCompositeBytes) return 0;
  std::vector<uint8_t> work(shared::kMaxCompositeBytes, 0);
  std::copy_n(record, size, work.begin());
  if (!CSpecialFigureFactory(GetDocument())
           .MoveSpecialFigureHandle(work.data(), point_, index_, static_cast<int>(keys_))) {
    return 0;
  }
  // The move ran on the work copy, so a refusal above leaves the figure's own record as it was.
  return figure->SetRecord(work.data()) ? 1 : 0;
}

// The document is written only after both loading and rebuilding succeeded; a selection of none or
// several figures gives 0.
int CParamHandleCommand::Execute(void*) {
  CSelection* target = GetTarget();
  if (!target || target->GetCount() != 1) return 0;
  const int number = target->GetItemAt(0)->GetNumber();
  std::unique_ptr<CFigureObject> figure = GetDocument()->LoadFigureObject(
      &target->GetPageSet(), target->GetPage(), number, FDM_PART_RECORD);
  if (!figure || !PreviewFigureWith(figure.get(), 0)) return 0;
  return GetDocument()->ReplaceFigureIn(&target->GetPageSet(), target->GetPage(), number,
                                        figure->GetRecord());
}
