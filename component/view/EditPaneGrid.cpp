// The grid of a page, the scale guides and the figure-edit frame, drawn by
// the pane over its page. The grid is lines, crosses or dots at every grid
// interval from the grid origin, with the cells' division lines or points
// where they lie far enough apart to be told from each other.
#include <cstdlib>
#include <vector>

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "files/FigureEditRecord.h"

namespace {

constexpr int16_t kGridPatternLines = 1;
constexpr int16_t kGridPatternCrosses = 2;
constexpr int16_t kGridPatternDots = 3;
// Grid colour kinds (GetGridColour).
constexpr int kColourLines = 1;
constexpr int kColourCrosses = 2;
constexpr int kColourPoints = 3;
constexpr int kColourDivideLines = 65;
constexpr int kColourDividePoints = 67;
// Grid lines closer than this many pixels are not drawn.
constexpr int32_t kMinGridPixels = 6;
// The grid's division lines: three pixels on, three off.
constexpr DWORD kGridDash[] = {3, 3};
// A cross reaches this far up and left of its point, one more down and right.
constexpr int kCrossArm = 3;
// Axis modes: nothing, main lines only, main and division lines.
constexpr int kAxisNothing = 0;
constexpr int kAxisMain = 1;
constexpr int kAxisDivided = 2;
// The figure-edit frame.
constexpr COLORREF kFigureEditFrameColour = 0x000000FF;
constexpr uint16_t kFigureEditFrameWeight = 8;
constexpr uint8_t kFigureEditFramePlane = 255;
constexpr int kScaleGuideHorizontal = 1;
constexpr int kScaleGuideVertical = 2;

int PenStyleOf(int lineStyle) {
  switch (lineStyle) {
    case 1:
      return PS_DASH;
    case 2:
      return PS_DOT;
    case 3:
      return PS_DASHDOT;
    case 4:
      return PS_DASHDOTDOT;
    default:
      return PS_SOLID;
  }
}

// One grid position along an axis: its client pixel and whether it is a
// main position (else a division of a cell).
struct GridPosition {
  int32_t client;
  bool main;
};

struct GridAxis {
  int mode = kAxisNothing;
  int64_t interval = 0;
  int divisions = 0;
  int64_t first = 0;  // document coordinate at or before the visible start
};

}  // namespace

bool CEditPane::DrawLine(HDC dc, POINT from, POINT to, COLORREF colour, int lineStyle) {
  HPEN pen = nullptr;
  if (lineStyle == kGridDashStyle) {
    const LOGBRUSH brush{BS_SOLID, colour, 0};
    pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &brush, 2, kGridDash);
  } else {
    pen = CreatePen(PenStyleOf(lineStyle), 1, colour);
  }
  if (!pen) return false;
  HGDIOBJ old = SelectObject(dc, pen);
  const int background = SetBkMode(dc, TRANSPARENT);
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
  SetBkMode(dc, background);
  SelectObject(dc, old);
  DeleteObject(pen);
  return true;
}

bool CEditPane::DrawScaleGuide(HDC dc, int orientation, int32_t position) {
  const RECT client = ClientRect();
  const COLORREF colour = static_cast<COLORREF>(GetScaleGuideBorder(1));
  const int style = GetScaleGuideBorder(0);
  if (orientation == kScaleGuideHorizontal) {
    const int32_t y = DocToClientY(position);
    if (y < client.top || y >= client.bottom) return false;
    return DrawLine(dc, POINT{client.left, y}, POINT{client.right, y}, colour, style);
  }
  if (orientation == kScaleGuideVertical) {
    const int32_t x = DocToClientX(position);
    if (x < client.left || x >= client.right) return false;
    return DrawLine(dc, POINT{x, client.top}, POINT{x, client.bottom}, colour, style);
  }
  return false;
}

void CEditPane::PaintGrid(HDC dc) {
  if (!state_.grid || IsSlideMode() || !HasStoreView() || !document_) return;
  const FDMRECT area = GetPageArea();
  RECT page{area.left, area.top, area.right, area.bottom};
  DocRectToClient(&page);
  const RECT client = ClientRect();
  RECT clip{};
  if (!IntersectRect(&clip, &page, &client)) return;
  // The visible part of the page in document coordinates.
  const int32_t visibleLeft = ClientToDocX(clip.left), visibleRight = ClientToDocX(clip.right);
  const int32_t visibleTop = ClientToDocY(clip.top), visibleBottom = ClientToDocY(clip.bottom);

  // An interval or a division count of 0 (a macro's tiny interval, an old
  // view-state record) leaves its axis empty rather than dividing by 0.
  auto makeAxis = [&](int64_t interval, int divisions, int32_t origin, bool vertical,
                      int32_t visibleStart) {
    GridAxis axis;
    if (interval <= 0 || divisions <= 0) return axis;
    auto pixels = [&](int64_t length) {
      return vertical ? DocToClientLengthY(static_cast<int32_t>(length))
                      : DocToClientLengthX(static_cast<int32_t>(length));
    };
    const int32_t main = std::abs(pixels(interval));
    const int32_t division = std::abs(pixels(interval / divisions));
    axis.mode = division >= kMinGridPixels ? kAxisDivided
                : main >= kMinGridPixels   ? kAxisMain
                                           : kAxisNothing;
    axis.interval = interval;
    axis.divisions = divisions;
    const int32_t scale = vertical ? document_->GetUnitScaleY() : document_->GetUnitScaleX();
    const double user = scale != 0 ? static_cast<double>(origin) / std::abs(scale) : 0.0;
    const auto g = static_cast<int64_t>(vertical ? document_->FromUserYReal(user)
                                                 : document_->FromUserXReal(user));
    axis.first = g - interval * ((g - visibleStart) / interval + 1);
    return axis;
  };
  const GridAxis x = makeAxis(state_.gridInterval.cx, state_.snapDivide[0], state_.gridOrigin.x,
                              false, visibleLeft);
  const GridAxis y =
      makeAxis(state_.gridInterval.cy, state_.snapDivide[1], state_.gridOrigin.y, true, visibleTop);
  if (x.mode == kAxisNothing || y.mode == kAxisNothing) return;

  const int saved = SaveDC(dc);
  IntersectClipRect(dc, page.left, page.top, page.right + 1, page.bottom + 1);
  // The positions of one axis within the visible range, main positions
  // every interval and, for a divided axis, its cells' divisions.
  auto positions = [&](const GridAxis& axis, int32_t visibleEnd, bool vertical) {
    std::vector<GridPosition> out;
    const bool divided = axis.mode == kAxisDivided && axis.divisions > 1;
    for (int64_t cell = axis.first; cell <= visibleEnd; cell += axis.interval) {
      for (int k = 0; k < (divided ? axis.divisions : 1); ++k) {
        const auto at = static_cast<int32_t>(cell + axis.interval * k / axis.divisions);
        out.push_back({vertical ? DocToClientY(at) : DocToClientX(at), k == 0});
      }
    }
    return out;
  };
  const std::vector<GridPosition> xs = positions(x, visibleRight, false);
  const std::vector<GridPosition> ys = positions(y, visibleBottom, true);
  const int16_t pattern = state_.gridPattern;
  if (pattern == kGridPatternLines) {
    const COLORREF main = GetGridColour(kColourLines);
    const COLORREF divide = GetGridColour(kColourDivideLines);
    for (bool mainPass : {true, false}) {
      for (const GridPosition& p : xs) {
        if (p.main != mainPass || p.client < clip.left || p.client > clip.right) continue;
        DrawLine(dc, POINT{p.client, clip.top}, POINT{p.client, clip.bottom + 1},
                 mainPass ? main : divide, mainPass ? 0 : kGridDashStyle);
      }
      for (const GridPosition& p : ys) {
        if (p.main != mainPass || p.client < clip.top || p.client > clip.bottom) continue;
        DrawLine(dc, POINT{clip.left, p.client}, POINT{clip.right + 1, p.client},
                 mainPass ? main : divide, mainPass ? 0 : kGridDashStyle);
      }
    }
  } else if (pattern == kGridPatternDots || pattern == kGridPatternCrosses) {
    const COLORREF point = GetGridColour(kColourPoints);
    const COLORREF dividePoint = GetGridColour(kColourDividePoints);
    const COLORREF cross = GetGridColour(kColourCrosses);
    for (const GridPosition& row : ys) {
      for (const GridPosition& column : xs) {
        const int cx = column.client, cy = row.client;
        if (pattern == kGridPatternDots) {
          SetPixel(dc, cx, cy, row.main && column.main ? point : dividePoint);
        } else if (row.main && column.main) {
          DrawLine(dc, POINT{cx, cy - kCrossArm}, POINT{cx, cy + kCrossArm + 1}, cross, 0);
          DrawLine(dc, POINT{cx - kCrossArm, cy}, POINT{cx + kCrossArm + 1, cy}, cross, 0);
        } else {
          SetPixel(dc, cx, cy, dividePoint);
        }
      }
    }
  }
  RestoreDC(dc, saved);
}

void CEditPane::DrawFigureEditFrame() {
  const FigureEditRecord* edit = document_ ? document_->GetFigureEditRecord() : nullptr;
  if (!edit) return;
  const auto& [left, top, right, bottom] = edit->figureRect;
  const FDMPOINT points[] = {
      {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  DrawPolylineRecord(points, 5, true, kFigureEditFrameColour, kFigureEditFrameWeight,
                     kFigureEditFramePlane);
}
