/*
 * Moves the selected points by the distance from the anchor to the tracked point. Track stores
 * that point, EditRecord applies the distance to a stored record, and PreviewFigureWith applies it
 * to the figure shown during the drag.
 */
#include "edit/MoveVertexCommand.h"

#include <cstring>
#include <memory>

#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"

int CMoveVertexCommand::Track(UINT, int32_t x, int32_t y, int) {
  const bool changed = x != point_.x || y != point_.y;
  point_ = FDMPOINT{x, y};
  return changed ? 1 : 0;
}

int CMoveVertexCommand::EditRecord(uint8_t* record, const PointRangeList& ranges) {
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(GetDocument(), record);
  if (!figure) return kStop;
  // Read before the move, so that the copy back is bounded by the length the record came in with.
  const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
  // An anchor at (5, 5) and a point at (8, 4) move the points by (3, -1).
  if (!figure->MovePointRanges(FDMPOINT{point_.x - anchor_.x, point_.y - anchor_.y}, &ranges)) {
    return kStop;
  }
  // A point move keeps the record's length.
  std::memcpy(record, figure->GetRecord(), length);
  return kEdited;
}

// Answers 1 even when Track reports no change.
int CMoveVertexCommand::SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) {
  Track(keys, x, y, option);
  return 1;
}

int CMoveVertexCommand::PreviewFigureWith(CFigureObject* figure, int) {
  const CSelection* target = GetTarget();
  const CSelectionItem* item = target ? target->GetItemAt(0) : nullptr;
  if (!figure || !item) return 0;
  const PointRangeList ranges = item->GetRanges();
  return figure->MovePointRanges(FDMPOINT{point_.x - anchor_.x, point_.y - anchor_.y}, &ranges) ? 1
                                                                                                : 0;
}
