/*
 * Rebuilds the shape and refits or replaces the text of a figure whose children lie in one
 * composite record, with the text frame last. Shape changes are made in front of that frame, while
 * text work is handed to a relayout object that the document starts. ReplaceTextFrame and
 * FitTextFrame are built so that a failure leaves the record as it was: one restores a saved copy,
 * the other changes a copy and writes it back at the end. The record pointer is fetched again
 * after children change instead of being kept.
 */
#include "figures/TextSpecialFigure.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureDocument.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/Interior.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

IMPLEMENT_DYNAMIC(CTextSpecialFigure, CSpecialFigure)

namespace {

constexpr int kPercent = 100;
constexpr int kAxesApartScaling = 2;

FDMRECT FrameRectOf(const uint8_t* frame) {
  const uint8_t* r = frame + figures::kTextFrameRectAt;
  return {shared::ReadI32LE(r), shared::ReadI32LE(r + 4), shared::ReadI32LE(r + 8),
          shared::ReadI32LE(r + 12)};
}

void PutFrameRect(uint8_t* frame, const FDMRECT& rect) {
  uint8_t* r = frame + figures::kTextFrameRectAt;
  shared::PutI32LE(r, rect.left);
  shared::PutI32LE(r + 4, rect.top);
  shared::PutI32LE(r + 8, rect.right);
  shared::PutI32LE(r + 12, rect.bottom);
}

bool IsTextFrameChild(const uint8_t* record) {
  return figures::RecordKindOf(record) == FigureKind::LargeTextFrame;
}

// The rectangle buffer freed on every way out.
struct RectBufferScope {
  explicit RectBufferScope(SpecialFigureTextRelayout& r) : relayout(r) {}
  ~RectBufferScope() { relayout.FreeRectBuffer(); }
  SpecialFigureTextRelayout& relayout;
};

}  // namespace

bool CTextSpecialFigure::LastChildIsTextFrame() {
  const int16_t count = ChildCount();
  // The count test comes first, as an empty figure would ask for child -1.
  return count > 0 && IsTextFrameChild(GetChild(static_cast<int16_t>(count - 1)));
}

int CTextSpecialFigure::ReplaceTextFrame(const uint8_t* record) {
  if (!record || !IsTextFrameChild(record) || !LastChildIsTextFrame()) return 0;
  // The record is kept aside first: it may be the figure's own last child.
  const uint32_t size = figures::RecordByteSize(Store(), record);
  if (size == 0) return 0;
  const std::vector<uint8_t> copy(record, record + size);
  // The whole record is saved because the old frame is already gone by the time AddChild can fail.
  const std::vector<uint8_t> before(GetRecord(), GetRecord() + GetRecordSize());
  if (!RemoveChild(static_cast<int16_t>(ChildCount() - 1)) || !AddChild(copy.data(), 0, 0, 1)) {
    std::memcpy(GetRecord(), before.data(), before.size());
    return 0;
  }
  return 1;
}

void CTextSpecialFigure::Activate() {
  if (IFigureDocument* document = Document()) document->EditSpecialFigureText(this);
}

CTextSpecialFigure::Percentages CTextSpecialFigure::TextFramePercentages(const FDMRECT& from,
                                                                         const FDMRECT& to,
                                                                         int mode) {
  const int64_t fromWidth = int64_t{from.right} - from.left;
  const int64_t fromHeight = int64_t{from.bottom} - from.top;
  if (fromWidth == 0 || fromHeight == 0) return {kPercent, kPercent};
  // Percentages beyond what an int holds are held there.
  auto percent = [](int64_t to, int64_t from) {
    return static_cast<int>(std::clamp<int64_t>(to * kPercent / from, INT32_MIN, INT32_MAX));
  };
  Percentages p{percent(int64_t{to.right} - to.left, fromWidth),
                percent(int64_t{to.bottom} - to.top, fromHeight)};
  // From 200 x 100 into 300 x 120 gives 150 and 120, and x drops to 120 unless mode is 2. Into 300
  // x 200 the values 150 and 200 stay, as only x is ever lowered.
  if (mode != kAxesApartScaling && p.y < p.x) p.x = p.y;
  return p;
}

int CTextSpecialFigure::FitTextFrame(int16_t childIndex, const FDMRECT& rect) {
  IFigureDocument* document = Document();
  if (!document || childIndex < 0 || childIndex >= ChildCount() ||
      !IsTextFrameChild(GetChild(childIndex))) {
    return 0;
  }
  std::unique_ptr<SpecialFigureTextRelayout> relayout = document->StartTextRelayout();
  if (!relayout || !relayout->AllocRectBuffer()) return 0;
  // Declared after relayout, so it is destroyed first and the buffer is freed while the relayout
  // object still exists.
  RectBufferScope freeBuffer(*relayout);
  FDMRECT old = FrameRectOf(GetChild(childIndex));
  // old is passed by address, so the percentages and the centre below are taken from it only after
  // this call.
  if (relayout->CollectTextFrameRects(GetRecord(), &old) < 0) return 0;
  const int mode = document->GetTextScalingMode();
  const Percentages p = TextFramePercentages(old, rect, mode);
  // The child is changed in a copy and put back whole, so that a refusal
  // leaves the figure as it was.
  const uint32_t recordSize = GetRecordSize();
  std::vector<uint8_t> record(CFigureObject::kMaxBoundsRecordBytes, 0);
  std::memcpy(record.data(), GetRecord(), recordSize);
  // The child is looked up inside the copy; a pointer from GetChild would lead into the live
  // record.
  uint8_t* child = CompositeChildAt(record.data(), childIndex);
  const auto middle = [](int32_t a, int32_t b) { return static_cast<int>((int64_t{a} + b) / 2); };
  if (!FdmScaleFigure(Store(), child, middle(old.left, old.right), middle(old.top, old.bottom), p.x,
                      p.y)) {
    return 0;
  }
  // The target rectangle is written after the scaling, because truncated percentages need not land
  // on it: a width of 300 going to 100 gives 33 percent, which is 99.
  PutFrameRect(child, rect);
  if (!relayout->RelayoutTextFrames(record.data(), record.size(), mode, p.x, p.y, old)) return 0;
  // The new layout can change the record's length, so it is measured again before the copy back.
  const uint32_t size = figures::RecordByteSize(Store(), record.data());
  if (size == 0 || size > CFigureObject::kMaxBoundsRecordBytes) return 0;
  std::memcpy(GetRecord(), record.data(), size);
  return 1;
}

void CTextSpecialFigure::CreateTextFrame(const FDMRECT& rect, shared::DocumentErrorCode error) {
  if (textFlag_ != kWithText || LastChildIsTextFrame()) return;
  std::vector<uint8_t> frame;
  if (IFigureDocument* document = Document()) {
    if (std::unique_ptr<SpecialFigureTextRelayout> editor = document->StartTextRelayout()) {
      frame = editor->CreateFrameRecord(rect);
    }
  }
  // An empty frame stands for a missing document, no relayout object, or a record that could not
  // be made.
  if (frame.empty()) ThrowDocumentError(error);
  if (!AddChild(frame.data(), 0, 0, 1)) ThrowDocumentError(error);
}

bool CTextSpecialFigure::ReadWholeBlock(figures::SpecialFigureParameterBlock* block,
                                        int bytes) const {
  return ReadBlock(block) && block->Length() >= bytes;
}

void CTextSpecialFigure::PlaceTextFrame(const FDMRECT& rect) {
  if (!LastChildIsTextFrame()) return;
  PutFrameRect(GetChild(static_cast<int16_t>(ChildCount() - 1)), rect);
}

void CTextSpecialFigure::PutShapeChildren(CCompositeFigure& rebuilt) {
  const int16_t keep = LastChildIsTextFrame() ? 1 : 0;
  while (ChildCount() > keep) RemoveChild(0);
  // Inserting at the count minus keep preserves the order: with a kept frame the first child goes
  // to 0, the second to 1, and the frame stays last.
  for (int16_t i = 0; i < rebuilt.ChildCount(); ++i) {
    InsertChild(static_cast<int16_t>(ChildCount() - keep), rebuilt.GetChild(i), 0);
  }
}

void CTextSpecialFigure::ReplaceShapeChildren(CCompositeFigure& rebuilt) {
  // Border and interior are read before PutShapeChildren, since the old children are gone
  // afterwards.
  CBorder border;
  int present = 0;
  const bool hasBorder = GetBorder(&border, &present);
  CInterior interior;
  const bool filled = ChildCount() > 0 && figures::RecordKindOf(GetChild(0)) == FigureKind::Fill &&
                      GetInterior(&interior, &present);
  PutShapeChildren(rebuilt);
  if (IFigureDocument* document = Document()) document->JoinCompositeChildren(this);
  // The attributes go on after the joining so that they reach the final children, and the bounds
  // are refreshed last, over the finished shape.
  if (hasBorder) ApplyLineAttributes(border);
  if (filled) CSpecialFigure::ApplyFillAttributes(interior);
  figures::RefreshCompositeBounds(Store(), GetRecord());
}
