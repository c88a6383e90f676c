/*
 * Holds one scale factor per axis and applies the pair to figures as a matrix about the reference
 * point. The factors come either from percentages in the constructor or from Track, which
 * recomputes them from each pointer position. The transform, the parameter drop and the text
 * percentages all use the factors of the current copy, so they agree with each other. Text
 * relayout works from the record bytes taken before the change.
 */
#include "edit/ScaleCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "figures/SpecialFigureTextRelayout.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"
#include "text/TextFrameEditor.h"
#include "edit/TransformUndo.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmGeometry.h"

namespace {

// Unequal factors drop a special figure's parameters.
constexpr int16_t kDropUnequal = 1;
// Text scaling mode 2 lays each axis out at its own percentage.
constexpr int32_t kAxesApart = 2;
// A text percentage beyond any the sizes can take.
constexpr double kLargestPercent = 1e6;

// A text frame's rectangle before rotation.
FDMRECT TextFrameRectOf(const uint8_t* record) {
  const uint8_t* at = record + figures::kTextFrameRectAt;
  return FDMRECT{shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
                 shared::ReadI32LE(at + 12)};
}

// The distance between two coordinates, which may exceed any 32-bit value.
double Span(int32_t a, int32_t b) { return std::abs(static_cast<double>(int64_t{a} - b)); }

// The factor that takes the handle's distance from the fixed point to the
// pointer's along one axis; 1 when the handle lies on the fixed point's
// axis.
double FreeFactor(int32_t pointer, int32_t handle, int32_t fixed) {
  // Equal coordinates would divide by zero. Otherwise, with the fixed point at 100 and the handle
  // at 300, a pointer at 400 gives 1.5 and one at 0 gives -0.5, which mirrors the figure.
  if (handle == fixed) return 1.0;
  return static_cast<double>(int64_t{pointer} - fixed) /
         static_cast<double>(int64_t{handle} - fixed);
}

}  // namespace

CScaleCommand::CScaleCommand(CDravDoc* document, int32_t value, int mode, double xPercent,
                             double yPercent, FDMPOINT reference, int32_t copy,
                             int16_t multipleMode, int16_t copyCount, int32_t flag)
    : CFigureTransformCommand(document, copy, kTargetPage, multipleMode, copyCount),
      value_(value),
      flag_(flag) {
  const double x = xPercent / kPercent;
  const double y = yPercent / kPercent;
  switch (mode) {
    case kBothByFirst:
      scaleX_ = scaleY_ = x;
      break;
    case kFirstOnly:
      scaleX_ = x;
      break;
    case kSecondOnly:
      scaleY_ = y;
      break;
    case kBothSeparately:
      scaleX_ = x;
      scaleY_ = y;
      break;
    default:
      // No kind leaves the factors unset.
      ThrowDocumentError(kBadKindError);
  }
  SetReferencePoint(reference);
  // Start and reference point coincide in this form, so Track would find a factor of 1 on both
  // axes wherever the pointer is.
  SetStartPoint(reference);
}

int CScaleCommand::Track(uint32_t keys, int32_t x, int32_t y, int constraint) {
  const FDMPOINT handle = GetStartPoint();
  const FDMPOINT fixed = GetReferencePoint();
  double sx = FreeFactor(x, handle.x, fixed.x);
  double sy = FreeFactor(y, handle.y, fixed.y);
  const bool shift = (keys & kShiftKey) != 0;
  const bool proportional =
      (constraint == kProportionalCorner && !shift) || (constraint == kFreeCorner && shift);
  switch (constraint) {
    case kProportionalCorner:
    case kFreeCorner:
      if (proportional) {
        // The axis in which the pointer moved relatively further decides; a
        // selection without extent along one axis scales by the other's.
        const double across = Span(x, fixed.x) * Span(handle.y, fixed.y);
        const double down = Span(handle.x, fixed.x) * Span(y, fixed.y);
        // The products compare the two ratios without dividing. With the fixed point at 0,0, the
        // handle at 100,50 and the pointer at 150,100, across is 7500 and down 10000, so y decides
        // and both factors become 2. A tie goes to x. The test on handle.y is needed because a
        // flat selection makes across 0, which would otherwise hand the choice to y and its factor
        // of 1.
        const bool byY = handle.x == fixed.x || (handle.y != fixed.y && across < down);
        sx = sy = byY ? sy : sx;
      }
      break;
    case kHorizontalEdge:
      sy = 1.0;
      break;
    case kVerticalEdge:
      sx = 1.0;
      break;
    default:
      return 0;
  }
  // A pointer move along an axis that the constraint ignores leaves both factors as they were and
  // reports 0.
  const bool changed = sx != scaleX_ || sy != scaleY_;
  scaleX_ = sx;
  scaleY_ = sy;
  return changed ? 1 : 0;
}

bool CScaleCommand::TransformFigure(CFigureObject* figure) {
  if (!figure) return false;
  const FDMPOINT r = GetReferencePoint();
  const double sx = CopyScaleX();
  const double sy = CopyScaleY();
  FDMMATRIX matrix;
  FdmMatrixIdentity(&matrix);
  matrix.m00 = sx;
  // The offset keeps the reference point in place: with r.x 100 and a factor of 1.5 it is -50, so
  // 100 stays at 100 and 200 moves to 250.
  matrix.m02 = r.x - sx * r.x;
  matrix.m11 = sy;
  matrix.m12 = r.y - sy * r.y;
  matrix.scaleX = sx;
  matrix.scaleY = sy;
  return figure->Transform(&matrix);
}

int CScaleCommand::AfterFigure(CFigureObject* figure) {
  if (CopyScaleX() == CopyScaleY()) return 1;
  return figure->DropSpecialFigureParameters(kDropUnequal, 1) ? 1 : 0;
}

std::pair<int, int> CScaleCommand::TextPercentages() const {
  auto percent = [](double factor) {
    // Mirroring does not count for text: a factor of -0.5 gives 50. The cap is applied before the
    // conversion because a double beyond the range of int has no defined result.
    return static_cast<int>(std::min(std::fabs(std::trunc(factor * kPercent)), kLargestPercent));
  };
  int px = percent(CopyScaleX());
  int py = percent(CopyScaleY());
  if (value_ != kAxesApart) px = py = std::min(px, py);
  return {px, py};
}

int CScaleCommand::RelayoutTextFrame(int page, int index, const std::vector<uint8_t>& before) {
  const shared::FigureKind kind = figures::RecordKindOf(before.data());
  if (kind != shared::FigureKind::TextFrame && kind != shared::FigureKind::LargeTextFrame) return 1;
  const auto [px, py] = TextPercentages();
  CTextFrameEditor editor(GetDocument());
  return editor.ScaleTextFrame(page, index, value_, px, py, TextFrameRectOf(before.data()));
}

int CScaleCommand::RelayoutCompositeText(const std::vector<uint8_t>& before,
                                         CFigureObject* figure) {
  if (figures::RecordKindOf(before.data()) != shared::FigureKind::Composite) return 1;
  std::unique_ptr<SpecialFigureTextRelayout> relayout = GetDocument()->StartTextRelayout();
  if (!relayout || !relayout->AllocRectBuffer()) return 0;
  FDMRECT last{};
  const int16_t found = relayout->CollectTextFrameRects(before.data(), &last);
  int done = 1;
  if (found == CTextFrameEditor::kCompositeTextFrames) {
    const auto [px, py] = TextPercentages();
    // The relayout works on a zero-filled buffer of the full composite size, not on the figure's
    // own record. SetRecord runs only after it succeeds, so a failed relayout does not write a
    // half-changed record back.
    std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes, 0);
    const uint32_t size = figures::RecordByteSize(GetDocument()->GetStore(), figure->GetRecord());
    std::copy_n(figure->GetRecord(), size, record.begin());
    const bool laidOut = relayout->RelayoutTextFrames(record.data(), record.size(), value_, px, py,
                                                      last) != CTextFrameEditor::kRelayoutFailed;
    done = laidOut && figure->SetRecord(record.data()) ? 1 : 0;
  } else if (found < 0) {
    // A negative result is a failure; any other result than kCompositeTextFrames leaves the record
    // alone and counts as success.
    done = 0;
  }
  relayout->FreeRectBuffer();
  return done;
}

void CScaleCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) {
    // Takes the whole factors, not those of the current copy, together with the copy settings from
    // which each copy's share follows.
    undo->AddRecord(std::make_unique<CScaleUndo>(value_, scaleX_, scaleY_, GetReferencePoint(),
                                                 GetCopyFlag(), GetMultipleMode(), GetCopyCount()));
  }
}
