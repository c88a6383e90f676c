// The two ways overlays draw over a pane, both reversible:
// - bitmap drawing: cells of one of the component's handle bitmaps are
//   copied onto the pane's device context with SRCINVERT (every pixel of a
//   cell that is not black inverts the screen under it in its colour), and
//   lines are drawn with a one-pixel pen under R2_XORPEN;
// - figure-store drawing: work records are drawn through the pane's
//   figure-store view in the store's feedback mode (PaneFigureView).
// And the work records the overlays draw with the store.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "win/Gdi.h"

class CEditPane;

namespace overlay {

// The component's handle bitmaps (16 colours; one group of cells for panes
// of background index 0, a second for index 1).
inline constexpr unsigned kSelectionHandleBitmap = 390;
inline constexpr unsigned kResizeHandleBitmap = 382;
inline constexpr unsigned kRotationHandleBitmap = 384;
inline constexpr unsigned kShearHandleBitmap = 386;
inline constexpr unsigned kCentreMarkBitmap = 387;
inline constexpr unsigned kParameterHandleBitmap = 388;

// The plane byte and kind-word bit of a work record drawn as feedback.
inline constexpr uint8_t kWorkPlane = 255;
inline constexpr uint16_t kWorkRecordBit = 0x0200;
inline constexpr uint16_t kStoredRecordBit = 0x0100;

// Document points to pane client pixels by the linear map that the pane's
// conversion of (-2^23, -2^23) and (2^23, 2^23) gives (scale = difference /
// 2^24, offset = midpoint), rounding half away from zero; computed once per
// draw.
class PixelTransform {
 public:
  explicit PixelTransform(const CEditPane* pane);
  POINT ToClient(FDMPOINT point) const;

 private:
  double scaleX_;
  double scaleY_;
  double offsetX_;
  double offsetY_;
};

// A document length of a number of screen pixels of the pane: the pane's
// conversion of pixels x 100, times 0.01, rounded half up.
int32_t PixelsToDocLength(const CEditPane* pane, int pixels);

// One bitmap drawing pass over a pane: the pane window's device context
// under R2_XORPEN and a memory device context holding the bitmap; all is
// released and the raster operation restored when the pass ends (also when
// drawing threw). Draws nothing when the bitmap cannot be loaded or the
// pane has no window.
class BitmapDrawing {
 public:
  BitmapDrawing(CEditPane* pane, unsigned bitmapId);
  ~BitmapDrawing();
  BitmapDrawing(const BitmapDrawing&) = delete;
  BitmapDrawing& operator=(const BitmapDrawing&) = delete;

  bool IsReady() const { return memoryDc_ != nullptr; }
  // Copies the cell (x, y, width, height of the bitmap) onto the pane with
  // its upper left corner at client point at.
  void CopyCell(int x, int y, int width, int height, POINT at);
  // A one-pixel line in the colour (combined by exclusive-or).
  void DrawLine(POINT from, POINT to, COLORREF colour);

 private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
  int oldRop_ = 0;
  HDC memoryDc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
};

// A polyline work record through the points (plane 255, kind-word bit 9),
// the line style bits and colour given, weight 0.
std::vector<uint8_t> MakeWorkPolyline(const std::vector<FDMPOINT>& points, uint16_t styleBits,
                                      uint32_t colour);
// A closed rectangle as a five-point polyline work record: (x1, y1),
// (x2, y1), (x2, y2), (x1, y2), (x1, y1), plane 255, kind-word bit 9, the
// line style bits and colour given, weight 0.
std::vector<uint8_t> MakeRectanglePolyline(FDMPOINT first, FDMPOINT second, uint16_t styleBits,
                                           uint32_t colour);
// A line work record from a to b (plane 255, kind-word bit 9).
std::vector<uint8_t> MakeWorkLine(FDMPOINT from, FDMPOINT to);
// Marks a record as a work record: plane 255, kind-word bit 9 set and bit 8
// clear.
void MarkWorkRecord(uint8_t* record);

}  // namespace overlay
