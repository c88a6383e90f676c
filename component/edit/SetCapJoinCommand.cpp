#include "edit/SetCapJoinCommand.h"

#include <vector>

#include "shell/services/DocumentError.h"
#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "win/Gdi.h"

namespace {

using shared::FigureKind;

// The only target figure takes no caps and joins.
constexpr shared::DocumentErrorCode kErrNoCapsAndJoins = 0x2020CEF;
constexpr uint16_t kTwoBits = 0x3;
constexpr uint16_t kWholeFigure = 0;
constexpr uint16_t kLineFirstPoint = 1;
constexpr uint16_t kLineLastPoint = 2;

bool TakesCapsAndJoins(FigureKind kind) {
  return kind == FigureKind::Line || kind == FigureKind::Polyline || kind == FigureKind::Bezier ||
         kind == FigureKind::Fill || kind == FigureKind::Composite;
}

uint16_t WithField(uint16_t word, int shift, int16_t value) {
  if (value == CSetCapJoinCommand::kKeep) return word;
  return static_cast<uint16_t>((word & ~(kTwoBits << shift)) | ((value & kTwoBits) << shift));
}

}  // namespace

bool CSetCapJoinCommand::Apply(uint8_t* record) const {
  const FigureKind kind = figures::RecordKindOf(record);
  uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  if (kind == FigureKind::Line) {
    // A line's point 1 carries the first cap, point 2 the last.
    if (point_ == kWholeFigure || point_ == kLineFirstPoint) {
      style = WithField(style, figures::kFirstTypeShift, cap_);
    }
    if (point_ == kWholeFigure || point_ == kLineLastPoint) {
      style = WithField(style, figures::kLastTypeShift, cap_);
    }
  } else if (kind == FigureKind::Bezier && point_ == kWholeFigure &&
             !(style & figures::kStyleVertexArray)) {
    style = WithField(style, figures::kFirstTypeShift, cap_);
    style = WithField(style, figures::kLastTypeShift, cap_);
    style = WithField(style, figures::kInteriorTypeShift, join_);
  } else {
    return false;
  }
  shared::PutU16LE(record + figures::kStyleAt, style);
  return true;
}

int CSetCapJoinCommand::Execute(void* argument) {
  if (argument) {
    const auto* params = static_cast<const CapJoinParams*>(argument);
    point_ = params->point;
    cap_ = params->cap;
    join_ = params->join;
  }
  if (cap_ == kKeep && join_ == kKeep) return 1;
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const bool single = target->GetCount() == 1;
  for (const auto& item : target->Items()) {
    std::vector<uint8_t> record;
    if (!target->ReadRecord(item->GetNumber(), &record)) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
    if (single && !TakesCapsAndJoins(figures::RecordKindOf(record.data()))) {
      ThrowDocumentError(kErrNoCapsAndJoins);
    }
    if (!Apply(record.data())) continue;
    if (!document->ReplaceFigureIn(&target->GetPageSet(), target->GetPage(), item->GetNumber(),
                                   record.data())) {
      ThrowDocumentError(edit_error::kCommandFailed);
    }
  }
  return 1;
}
