/*
 * Supplies what overlays need to draw over a pane: a document-to-client mapping, XOR drawing of
 * bitmaps and lines, and builders of temporary figure records. PixelTransform samples the pane
 * once, and its client points suit the drawing calls of BitmapDrawing, which holds a window's
 * device context for its lifetime. The record builders are independent of both and return byte
 * vectors that the caller owns.
 */
#include "interaction/OverlayDrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "view/EditPane.h"
#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "win/Image.h"
#include "win/Paint.h"
#include "win/Resources.h"
#include "zidu/ModuleState.h"

namespace overlay {

namespace {

// The two points whose client positions give the pane's linear map.
constexpr int32_t kMapReach = 8388608;   // 2^23
constexpr double kMapSpan = 16777216.0;  // 2^24
// Pixels are converted a hundredfold finer, then scaled back.
constexpr int kPixelFraction = 100;

// Rounded half away from zero and held within the client coordinates, so
// that a point far off the pane stays on its side instead of wrapping round.
LONG ToClientCoordinate(double value) {
  // The range is the same on both sides of zero, so 3e9 becomes 2147483647 and -3e9 becomes
  // -2147483647.
  const double limit = std::numeric_limits<LONG>::max();
  return static_cast<LONG>(std::clamp(std::round(value), -limit, limit));
}

}  // namespace

// Derives scale and offset from two far points, so the rounding of each to a whole pixel hardly
// affects the scale. Client positions of -8388508 and 8388708 give a scale of 1 and an offset of
// 100. The pane is not kept, so after a scroll or zoom a new transform is needed.
PixelTransform::PixelTransform(const CEditPane* pane) {
  const double left = pane->DocToClientX(-kMapReach);
  const double right = pane->DocToClientX(kMapReach);
  const double top = pane->DocToClientY(-kMapReach);
  const double bottom = pane->DocToClientY(kMapReach);
  scaleX_ = (right - left) / kMapSpan;
  scaleY_ = (bottom - top) / kMapSpan;
  offsetX_ = (left + right) / 2;
  offsetY_ = (top + bottom) / 2;
}

POINT PixelTransform::ToClient(FDMPOINT point) const {
  return POINT{ToClientCoordinate(scaleX_ * point.x + offsetX_),
               ToClientCoordinate(scaleY_ * point.y + offsetY_)};
}

int32_t PixelsToDocLength(const CEditPane* pane, int pixels) {
  const double fine = pane->ClientToDocLengthX(pixels * kPixelFraction);
  // Adding a half before the floor rounds to the nearest unit, halves upwards: a fine length of
  // 1249 gives 12, and 1250 gives 13.
  return static_cast<int32_t>(std::floor(fine / kPixelFraction + 0.5));
}

// Each step returns on failure and leaves the later members unset. memoryDc_ is set last, so a
// non-null value means everything is ready, and the drawing methods test only that.
BitmapDrawing::BitmapDrawing(CEditPane* pane, unsigned bitmapId) {
  if (!pane || !pane->m_hWnd) return;
  bitmap_ = LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)));
  if (!bitmap_) return;
  window_ = pane->m_hWnd;
  dc_ = ::GetDC(window_);
  if (!dc_) return;
  // With the XOR pen, drawing the same line again restores the pixels beneath it. CopyCell gets
  // the same effect for bitmaps from SRCINVERT.
  oldRop_ = SetROP2(dc_, R2_XORPEN);
  HDC memory = CreateCompatibleDC(dc_);
  if (!memory) return;
  oldBitmap_ = SelectObject(memory, bitmap_);
  memoryDc_ = memory;
}

BitmapDrawing::~BitmapDrawing() {
  if (memoryDc_) {
    // GDI does not delete a bitmap that is still selected into a device context, so the old one
    // goes back first and bitmap_ is deleted last.
    SelectObject(memoryDc_, oldBitmap_);
    DeleteDC(memoryDc_);
  }
  if (dc_) {
    SetROP2(dc_, oldRop_);
    ::ReleaseDC(window_, dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
}

void BitmapDrawing::CopyCell(int x, int y, int width, int height, POINT at) {
  if (memoryDc_) BitBlt(dc_, at.x, at.y, width, height, memoryDc_, x, y, SRCINVERT);
}

void BitmapDrawing::DrawLine(POINT from, POINT to, COLORREF colour) {
  if (!memoryDc_) return;
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc_, pen);
  MoveToEx(dc_, from.x, from.y, nullptr);
  // LineTo leaves out the end point, so the pixel at the given end is not drawn.
  LineTo(dc_, to.x, to.y);
  SelectObject(dc_, old);
  DeleteObject(pen);
}

void MarkWorkRecord(uint8_t* record) {
  record[figures::kPlaneAt] = kWorkPlane;
  uint16_t kind = shared::ReadU16LE(record + figures::kKindWordAt);
  kind = static_cast<uint16_t>((kind | kWorkRecordBit) & ~kStoredRecordBit);
  shared::PutU16LE(record + figures::kKindWordAt, kind);
}

// The length and count are stored as 16-bit words, so the list must be short enough for both to
// fit.
std::vector<uint8_t> MakeWorkPolyline(const std::vector<FDMPOINT>& points, uint16_t styleBits,
                                      uint32_t colour) {
  const auto count = static_cast<uint16_t>(points.size());
  const auto length =
      static_cast<uint16_t>(figures::kListPointsAt + figures::kRecordPointBytes * count);
  std::vector<uint8_t> record(length, 0);
  shared::PutU16LE(record.data() + figures::kKindWordAt,
                   static_cast<uint16_t>(shared::FigureKind::Polyline));
  // Must follow the write of the kind word, because it changes bits in that word and a later write
  // would erase them.
  MarkWorkRecord(record.data());
  shared::PutU16LE(record.data() + figures::kLengthAt, length);
  shared::PutU16LE(record.data() + figures::kStyleAt, styleBits);
  shared::PutU32LE(record.data() + figures::kColourAt, colour);
  shared::PutU16LE(record.data() + figures::kCountAt, count);
  for (uint16_t i = 0; i < count; ++i) {
    figures::PutRecordPoint(record.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
  return record;
}

std::vector<uint8_t> MakeRectanglePolyline(FDMPOINT first, FDMPOINT second, uint16_t styleBits,
                                           uint32_t colour) {
  // Corners (0, 0) and (4, 3) give (0, 0), (4, 0), (4, 3), (0, 3), (0, 0): the first point is
  // repeated to close the outline.
  return MakeWorkPolyline({first, {second.x, first.y}, second, {first.x, second.y}, first},
                          styleBits, colour);
}

std::vector<uint8_t> MakeWorkLine(FDMPOINT from, FDMPOINT to) {
  constexpr uint16_t kLineBytes = figures::kLineSecondAt + figures::kRecordPointBytes;
  // The record starts as zeros, and the style and colour are not written, so they stay 0.
  std::vector<uint8_t> record(kLineBytes, 0);
  shared::PutU16LE(record.data() + figures::kKindWordAt,
                   static_cast<uint16_t>(shared::FigureKind::Line));
  MarkWorkRecord(record.data());
  shared::PutU16LE(record.data() + figures::kLengthAt, kLineBytes);
  figures::PutRecordPoint(record.data() + figures::kLineFirstAt, from);
  figures::PutRecordPoint(record.data() + figures::kLineSecondAt, to);
  return record;
}

}  // namespace overlay
