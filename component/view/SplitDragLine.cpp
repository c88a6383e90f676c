/*
 * Runs the feedback of a split drag and turns the release position into a percentage. StartDrag
 * makes the window and takes the capture, Follow moves the band with each mouse position, and
 * EndDrag undoes everything StartDrag set up. The members drawn_ and last_ together record what is
 * on the screen now, and erasing depends on both being right. The two percentage functions stand
 * apart from the window and work on plain numbers.
 */
#include "view/SplitDragLine.h"

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

namespace {

// Releases closer than this to a pane's start give no split.
constexpr int kSplitBoxStartMargin = 19;
// Splitter-bar releases this close to either end remove the split.
constexpr int kSplitBarEndMargin = 18;
constexpr int kSplitDragWhole = 100;
constexpr int kSplitDragLow = 10;
constexpr int kSplitDragHigh = 90;

int HeldToTheEnds(int percent) {
  if (percent < kSplitDragLow) return 0;
  return percent > kSplitDragHigh ? kSplitDragWhole : percent;
}

}  // namespace

int SplitBoxPercent(int position, int start, int length, int scrollBar) {
  if (length <= 0) return -1;
  const int diff = position - start;
  // A release before the start makes diff negative and ends here too.
  if (diff < kSplitBoxStartMargin) return 0;
  if (length - diff <= 2 * scrollBar) return kSplitDragWhole;
  // With start 100, length 400 and scroll bars of 17, position 300 gives diff 200 and 50 percent.
  // Position 130 gives diff 30, which passes the margins but comes to 7 percent and so becomes 0.
  return HeldToTheEnds(diff * kSplitDragWhole / length);
}

int SplitBarPercent(int position, int start, int length) {
  if (length <= 0) return -1;
  const int diff = position - start;
  if (diff <= kSplitBarEndMargin) return 0;
  if (length - diff <= kSplitBarEndMargin) return kSplitDragWhole;
  return HeldToTheEnds(diff * kSplitDragWhole / length);
}

std::unique_ptr<CSplitDragLine> CSplitDragLine::StartDrag(CDravView* view, HWND owner,
                                                          const RECT& area, int orientation) {
  CDravDoc* document = view->GetDocument();
  auto line = std::make_unique<CSplitDragLine>(document, view, area, orientation);
  // The capture and the update code follow only once the window exists, so a failure here leaves
  // nothing to undo.
  if (!line->CreateLine()) return nullptr;
  ::SetCapture(owner);
  document->PostUpdateCode(kDragUpdateCode);
  return line;
}

void CSplitDragLine::EndDrag(std::unique_ptr<CSplitDragLine>* line, POINT point) {
  // An empty pointer is accepted, so callers may end a drag that never began. Otherwise the band
  // is erased while the window still exists, because DrawBand does nothing without one.
  if (!*line) return;
  (*line)->Erase(point);
  // Copied out first, because the line is deleted before the update code is withdrawn.
  CDravDoc* document = (*line)->document_;
  (*line)->DestroyWindow();
  line->reset();
  ::ReleaseCapture();
  document->CancelUpdateCode(kDragUpdateCode);
}

BEGIN_MESSAGE_MAP(CSplitDragLine, CWnd)
ON_WM_PAINT()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitDragLine::CSplitDragLine(CDravDoc* document, CDravView* view, const RECT& area,
                               int orientation)
    : document_(document),
      view_(view),
      area_(area),
      orientation_(orientation),
      thickness_(GetSystemMetrics(SM_CXFRAME)) {}

BOOL CSplitDragLine::CreateLine() {
  return CreateEx(WS_EX_TRANSPARENT, nullptr, kWindowName, WS_CHILD | WS_VISIBLE, area_.left,
                  area_.top, area_.right - area_.left, area_.bottom - area_.top, view_->m_hWnd, 0);
}

// The window shows nothing of its own: the band is drawn over it.
void CSplitDragLine::OnPaint() {
  // The empty BeginPaint and EndPaint pair validates the update region; without it Windows would
  // keep sending WM_PAINT.
  PAINTSTRUCT paint{};
  BeginPaint(m_hWnd, &paint);
  EndPaint(m_hWnd, &paint);
}

RECT CSplitDragLine::BandAt(POINT point) const {
  if (orientation_ == kHorizontalLine) {
    return RECT{area_.left, point.y - thickness_ / 2, area_.right, point.y + thickness_ / 2};
  }
  return RECT{point.x - thickness_ / 2, area_.top, point.x + thickness_ / 2, area_.bottom};
}

void CSplitDragLine::DrawBand(POINT point) {
  if (!m_hWnd) return;
  RECT band = BandAt(point);
  // The band comes in view coordinates, while the device context starts at the area's top left
  // corner.
  OffsetRect(&band, -area_.left, -area_.top);
  HDC dc = ::GetDC(m_hWnd);
  // Exclusive-or with white flips every colour bit, so a second drawing at the same place restores
  // the pixels.
  const int oldRop = SetROP2(dc, R2_XORPEN);
  HBRUSH white = CreateSolidBrush(0xFFFFFF);
  HGDIOBJ oldBrush = SelectObject(dc, white);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  // With a null pen Rectangle fills one pixel less at the right and bottom, hence the added 1.
  Rectangle(dc, band.left, band.top, band.right + 1, band.bottom + 1);
  // The old objects go back first, since GDI does not delete a brush that is still selected.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(white);
  SetROP2(dc, oldRop);
  ::ReleaseDC(m_hWnd, dc);
  drawn_ = !drawn_;
}

void CSplitDragLine::Follow(POINT point) {
  if (drawn_) DrawBand(last_);
  const bool inside = orientation_ == kHorizontalLine
                          ? point.y >= area_.top && point.y <= area_.bottom
                          : point.x >= area_.left && point.x <= area_.right;
  if (inside) DrawBand(point);
  // Kept even for a point outside: drawn_ is false then, so the next call does not try to erase
  // there.
  last_ = point;
}

void CSplitDragLine::Erase(POINT) {
  if (drawn_) DrawBand(last_);
}

void CSplitDragLine::UseSplitCursor(int orientation) {
  ::SetCursor(TheDravApp().GetCursorOfResource(orientation == kVerticalLine ? kSplitCursorX
                                                                            : kSplitCursorY));
}

BOOL CSplitDragLine::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(TheDravApp().GetCursorOfResource(
      orientation_ == kVerticalLine ? kDragCursorVertical : kDragCursorHorizontal));
  return TRUE;
}
