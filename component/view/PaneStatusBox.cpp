/*
 * Draws a row of labelled cells for a pane and turns clicks on them into document events. The
 * pane's type picks the cell set: page, zoom and plane, or the figure number, zoom, call and
 * register cells of figure stepping. Painting, clicks and hover tips all take their rectangles
 * from GetCellRect, which adds up the widths from CellWidth. The zoom cell's width depends on
 * zoomLabelLength_, so that length must be refreshed before cells are measured for painting. The
 * disabled flags are shared by drawing and mouse handling, and slide mode switches the whole box
 * off.
 */
#include "view/PaneStatusBox.h"

#include <bit>
#include <cstdio>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/PaneCellText.h"
#include "geometry/PlaneMasks.h"
#include "shell/resources/resource.h"
#include "win/Text.h"

namespace {

// The fit codes' labels (codes 2 to 9) and their lengths in characters.
struct FitLabel {
  const char16_t* text;
  // Counts half-width steps, since CellWidth multiplies it by half the font height; that is why a
  // label of four wide characters has 9 here.
  int length;
};
constexpr int kFirstFitCode = 2;
constexpr FitLabel kFitLabels[] = {
    {u"選択図形", 9}, {u"全図形 ", 7}, {u"用紙全面", 9}, {u"印字全面", 9},
    {u"用紙幅 ", 7},  {u"印字幅 ", 7}, {u"用紙長 ", 7},  {u"印字長 ", 7},
};
// With eight labels this is 2 + 8 - 1 = 9; adding a label to the table extends the accepted codes
// by itself.
constexpr int kLastFitCode = kFirstFitCode + static_cast<int>(std::size(kFitLabels)) - 1;
// The percent label is the digits and two more characters wide.
constexpr int kPercentLabelExtra = 2;

constexpr char16_t kIdeographicSpace = u'　';
// The page and figure numbers are right-aligned in three characters.
constexpr int kNumberWidth = 3;

// Where the label of a cell starts, and how it is clipped.
constexpr int kLabelInset = 1;
constexpr int kZoomLabelLeft = 31;
// The zoom icon: its size, its left inset, the box height from which it is
// centred vertically, and its transparent colour.
constexpr int kZoomIconSize = 14;
constexpr int kZoomIconLeft = 6;
constexpr int kZoomIconCentredFrom = 15;
constexpr COLORREF kZoomIconKey = 0xC0C0C0;
constexpr int kLabelClipWidthLess = 6;
constexpr int kLabelClipHeightLess = 5;
constexpr int kFontHeightLess = 4;

// The vertical alignment of the shortcut menus a click asks for.
constexpr int kMenuAlignment = 2;
constexpr WORD kBoxCursor = 228;

// Button numbers of the cells.
constexpr int kButtonPage = 1;
constexpr int kButtonZoom = 2;
constexpr int kButtonPlane = 3;
constexpr int kButtonFigureNumber = 5;
constexpr int kButtonCall = 6;
constexpr int kButtonRegister = 7;

}  // namespace

BEGIN_MESSAGE_MAP(CPaneStatusBox, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
END_MESSAGE_MAP()

CPaneStatusBox::CPaneStatusBox(CEditPane* pane) : pane_(pane) {}

// The window starts with no size and is placed later by whoever lays it out.
BOOL CPaneStatusBox::CreateBox(HWND parent, UINT id, DWORD style) {
  return CreateEx(0, nullptr, nullptr, WS_CHILD | style, 0, 0, 0, 0, parent, id);
}

// The document while the pane's view control still holds it.
CDravDoc* CPaneStatusBox::Document() const {
  return pane_->Store() ? pane_->GetDocument() : nullptr;
}

bool CPaneStatusBox::InSlideMode() const {
  const CDravDoc* document = Document();
  return document && document->IsSlideMode();
}

bool CPaneStatusBox::IsFigureStepping() const {
  return pane_->GetType() == CEditPane::kKindFigureStepping;
}

// The zoom cell disappears only when the document is an in-place server whose container flag is
// off. Without a document it counts as shown.
bool CPaneStatusBox::IsZoomShown() const {
  CDravDoc* document = Document();
  return !document || !document->IsInplaceServer() || document->GetContainerFlag26();
}

int CPaneStatusBox::Height() const {
  CDravControlApp* app = pane_->GetApp();
  return app ? app->GetScrollBarHeight() : GetSystemMetrics(SM_CYHSCROLL);
}

int CPaneStatusBox::CellWidth(int bit) const {
  const int h = Height();
  // Equals the character width PaintCell gives its text format, fontHeight / 2. For a height of 17
  // it is 6, which makes the page cell 82 wide, the plane cell 62, and the zoom cell 6 x 4 + 34 =
  // 58 for a label length of 4.
  const int half = (h - 4) / 2;
  switch (bit) {
    case kCellPage:
      return h * 6 - 20;
    case kCellZoom:
      return IsZoomShown() ? half * zoomLabelLength_ + 34 : 0;
    case kCellPlane:
      return half + h * 4 - 12;
    case kCellFigureNumber:
      return half + h * 6 - 20;
    case kCellCall:
    case kCellRegister:
      return h * 3 - 8;
  }
  return 0;
}

// The order is the drawing order from left to right, and GetCellRect derives positions from it.
// The tables are static, so the returned pointer stays valid.
const CPaneStatusBox::Cell* CPaneStatusBox::Cells(size_t* count) const {
  static constexpr Cell kNormal[] = {
      {kCellPage, kButtonPage}, {kCellZoom, kButtonZoom}, {kCellPlane, kButtonPlane}};
  static constexpr Cell kStepping[] = {{kCellFigureNumber, kButtonFigureNumber},
                                       {kCellZoom, kButtonZoom},
                                       {kCellCall, kButtonCall},
                                       {kCellRegister, kButtonRegister}};
  *count = IsFigureStepping() ? std::size(kStepping) : std::size(kNormal);
  return IsFigureStepping() ? kStepping : kNormal;
}

// The page cell before the plane cell before the zoom cell: at a shared
// edge the cell tested first wins.
const CPaneStatusBox::Cell* CPaneStatusBox::HitOrder(size_t* count) const {
  static constexpr Cell kNormal[] = {
      {kCellPage, kButtonPage}, {kCellPlane, kButtonPlane}, {kCellZoom, kButtonZoom}};
  // In figure stepping the drawing order is also the test order, so the left cell wins a shared
  // edge.
  if (IsFigureStepping()) return Cells(count);
  *count = std::size(kNormal);
  return kNormal;
}

BOOL CPaneStatusBox::GetCellRect(int bit, RECT* rect) const {
  if (!rect) return FALSE;
  // Zero, negative or combined bits and kCellNoCell name no single cell, so they stand for the
  // whole client area.
  if (bit <= 0 || std::popcount(static_cast<unsigned>(bit)) != 1 || bit == kCellNoCell) {
    ::GetClientRect(m_hWnd, rect);
    return TRUE;
  }
  size_t count = 0;
  const Cell* cells = Cells(&count);
  int left = 0;
  for (size_t i = 0; i < count; ++i) {
    const int width = CellWidth(cells[i].bit);
    if (cells[i].bit == bit) {
      *rect = RECT{left, 0, left + width, Height()};
      return TRUE;
    }
    left += width;
  }
  // A cell that the current pane type does not show leaves rect untouched although the answer is
  // TRUE; callers therefore start from an empty rectangle.
  return TRUE;
}

uint16_t CPaneStatusBox::GetTotalWidth() const {
  size_t count = 0;
  const Cell* cells = Cells(&count);
  int total = 0;
  for (size_t i = 0; i < count; ++i) total += CellWidth(cells[i].bit);
  return static_cast<uint16_t>(total);
}

// Zero and any value that is not exactly one known cell bit fall through to the flag of the whole
// box.
int* CPaneStatusBox::DisabledFlag(int bit) {
  switch (bit) {
    case kCellPage:
      return &pageDisabled_;
    case kCellZoom:
      return &zoomDisabled_;
    case kCellPlane:
      return &planeDisabled_;
    case kCellNoCell:
      return &noCellDisabled_;
    case kCellFigureNumber:
      return &figureNumberDisabled_;
    case kCellCall:
      return &callDisabled_;
    case kCellRegister:
      return &registerDisabled_;
  }
  return &wholeDisabled_;
}

bool CPaneStatusBox::IsCellDisabled(int bit) const {
  // The cast only allows sharing the lookup; the flag is read and not changed.
  return *const_cast<CPaneStatusBox*>(this)->DisabledFlag(bit) != 0;
}

void CPaneStatusBox::SetCellDisabled(int flags, int disabled) {
  // In slide mode both arguments are ignored: the whole box is disabled once, and repeated calls
  // cause no further repaint.
  if (InSlideMode()) {
    if (wholeDisabled_) return;
    wholeDisabled_ = 1;
    if (m_hWnd) Invalidate(TRUE);
    return;
  }
  bool changed = false;
  auto set = [&](int* flag) {
    changed = changed || *flag != disabled;
    *flag = disabled;
  };
  // Zero addresses the box as a whole; the cells keep their own flags, which count again when the
  // box is enabled.
  if (flags == 0) set(&wholeDisabled_);
  for (int bit : {kCellPage, kCellNoCell, kCellFigureNumber, kCellZoom, kCellPlane, kCellCall,
                  kCellRegister}) {
    if (flags & bit) set(DisabledFlag(bit));
  }
  if (!changed || !m_hWnd) return;
  RECT rect{};
  // A single cell repaints alone, while several at once repaint the whole client area. A cell not
  // shown yields the empty rectangle.
  GetCellRect(flags, &rect);
  InvalidateRect(&rect, TRUE);
}

// Labels.

CPaneStatusBox::ZoomLabel CPaneStatusBox::MakeZoomLabel(int specialZoom, int zoom, int zoomBase) {
  if (specialZoom >= kFirstFitCode && specialZoom <= kLastFitCode) {
    const FitLabel& fit = kFitLabels[specialZoom - kFirstFitCode];
    return {fit.text, fit.length};
  }
  const int base = zoomBase > 0 ? zoomBase : 1;
  // Adding half the base rounds to the nearest percent: zoom 1255 on base 1000 gives 126000 / 1000
  // = 126, with a label length of 3 + 2 = 5. The replacement base of 1 prevents a division by
  // zero.
  const std::u16string digits = win::Utf8ToWide(std::to_string((zoom * 100 + base / 2) / base));
  const std::u16string percent = LoadPaneString(IDS_PANE_PERCENT);
  return {digits + percent, static_cast<int>(digits.size()) + kPercentLabelExtra};
}

namespace {

// Pads with spaces on the left: 7 becomes two spaces and 7. A number longer than three digits is
// kept whole and makes the label wider.
std::u16string RightAligned(int number) {
  char text[16]{};
  std::snprintf(text, sizeof text, "%*d", kNumberWidth, number);
  return win::Utf8ToWide(text);
}

}  // namespace

std::u16string CPaneStatusBox::GetPageLabel() const {
  const CDravDoc* document = Document();
  const int slot = pane_->GetCurrentPage();
  std::u16string label;
  if (pane_->GetPageClass() != CEditPane::kPageClassNormal) {
    label = LoadPaneString(IDS_PANE_BACKGROUND_PAGE) + RightAligned(slot);
  } else {
    const int backPages = document ? document->GetBackPageCount() : 0;
    // Background pages occupy the first slots, so normal pages are counted after them: slot 3 with
    // 2 background pages shows 1. A background page shows its slot number as it is.
    label = std::u16string(1, kIdeographicSpace) + RightAligned(slot - backPages);
  }
  return label + u" " + LoadPaneString(IDS_PANE_PAGE_WORD);
}

std::u16string CPaneStatusBox::GetZoomLabel() const {
  const CDravDoc* document = Document();
  return MakeZoomLabel(pane_->GetZoomSpecial(), pane_->GetZoom(),
                       document ? document->GetZoomBase() : 1000)
      .text;
}

// The letter is a byte of the system's code page, drawn as its wide form.
std::u16string CPaneStatusBox::GetPlaneLabel() const {
  // Plane number 1 gives A and 3 gives C.
  const char letter = static_cast<char>('A' + PlaneNumberFromMask(pane_->GetInputPlaneMask()) - 1);
  WCHAR wide[2]{};
  MultiByteToWideChar(CP_SHIFT_JIS, 0, &letter, 1, wide, 2);
  return std::u16string(1, wide[0]) + u" " + LoadPaneString(IDS_PANE_PLANE_WORD);
}

std::u16string CPaneStatusBox::GetFigureNumberLabel() const {
  return LoadPaneString(IDS_PANE_FIGURE_NUMBER) + u" " +
         RightAligned(pane_->GetReferenceFigureNumber() + 1);
}

std::u16string CPaneStatusBox::LabelOf(int bit) const {
  switch (bit) {
    case kCellPage:
      return GetPageLabel();
    case kCellZoom:
      return GetZoomLabel();
    case kCellPlane:
      return GetPlaneLabel();
    case kCellFigureNumber:
      return GetFigureNumberLabel();
    case kCellCall:
      return LoadPaneString(IDS_PANE_CALL);
    case kCellRegister:
      return LoadPaneString(IDS_PANE_REGISTER);
  }
  return {};
}

void CPaneStatusBox::TakeZoomLabelLength() {
  const CDravDoc* document = Document();
  // Without a document the previous length stays, and the zoom cell keeps its width.
  if (!document) return;
  zoomLabelLength_ = static_cast<int16_t>(
      MakeZoomLabel(pane_->GetZoomSpecial(), pane_->GetZoom(), document->GetZoomBase()).length);
}

// Messages.

int CPaneStatusBox::OnCreate(CREATESTRUCTW*) {
  // Returning -1 makes the window's creation fail. The tip needs the window handle and starts
  // without text; OnMouseMove supplies the text for the cell under the pointer.
  if (Default() == -1) return -1;
  tip_.Create(m_hWnd, std::u16string());
  return 0;
}

namespace {

// Copies the bitmap's square of size to (x, y), leaving out its pixels of the
// key colour.
void DrawKeyedBitmap(HDC dc, HBITMAP bitmap, int x, int y, int size, COLORREF key) {
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const COLORREF colour = GetPixel(memory, px, py);
      // GetPixel answers CLR_INVALID outside the bitmap, so an icon smaller than the square leaves
      // the background there.
      if (colour != key && colour != CLR_INVALID) SetPixel(dc, x + px, y + py, colour);
    }
  }
  // The bitmap is taken out of the memory context before that is deleted, since it belongs to the
  // caller and can be selected into only one context at a time.
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace

// Uses the colours and the zoom label length that OnPaint has just stored, so it must not run
// ahead of them.
void CPaneStatusBox::PaintCell(HDC dc, int bit) {
  RECT cell{};
  GetCellRect(bit, &cell);
  HBRUSH face = CreateSolidBrush(face_);
  FillRect(dc, &cell, face);
  DeleteObject(face);
  auto line = [&](int x, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x, cell.top, nullptr);
    LineTo(dc, x, cell.bottom);
    // The old pen goes back first, because a pen still selected into a context must not be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  // Neighbouring cells are separated by a shadow line on the right of one and a highlight on the
  // left of the next. The plane cell ends its row and has no shadow; the page and figure number
  // cells begin theirs and have no highlight.
  if (bit != kCellPlane) line(cell.right - 1, shadow_);
  if (bit != kCellPage && bit != kCellFigureNumber) line(cell.left, highlight_);

  const int h = Height();
  const int fontHeight = h - kFontHeightLess;
  const PaneTextFormat format{fontHeight, fontHeight / 2, fontHeight};
  const int x = cell.left + (bit == kCellZoom ? kZoomLabelLeft : kLabelInset);
  const int y = cell.top + kLabelInset;
  const RECT clip{x, y, x + (cell.right - cell.left) - kLabelClipWidthLess,
                  y + (cell.bottom - cell.top) - kLabelClipHeightLess};
  const bool disabled = wholeDisabled_ || IsCellDisabled(bit);
  if (bit == kCellZoom) {
    if (HBITMAP icon = pane_->GetApp()->GetZoomBitmap()) {
      // A box 17 high puts the icon (17 - 15) / 2 = 1 pixel down; one lower than 15 puts it at the
      // top.
      const int iconTop =
          cell.top + (h >= kZoomIconCentredFrom ? (h - kZoomIconCentredFrom) / 2 : 0);
      DrawKeyedBitmap(dc, icon, cell.left + kZoomIconLeft, iconTop, kZoomIconSize, kZoomIconKey);
    }
  }
  DrawPaneText(dc, x, y, disabled ? disabledText_ : text_, LabelOf(bit), format, &clip);
}

void CPaneStatusBox::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  CDravDoc* document = Document();
  if (!document) {
    // BeginPaint and EndPaint run even with nothing to draw, as they validate the update region;
    // otherwise WM_PAINT would keep coming.
    EndPaint(m_hWnd, &paint);
    return;
  }
  const bool slide = document->IsSlideMode();
  // The mouse handlers test the same flag. Painting does not clear it again; SetCellDisabled with
  // flags 0 does, outside slide mode.
  if (slide) wholeDisabled_ = 1;
  CDravControlApp* app = pane_->GetApp();
  face_ = app->GetSystemColour(COLOR_BTNFACE);
  shadow_ = app->GetSystemColour(COLOR_BTNSHADOW);
  highlight_ = app->GetSystemColour(COLOR_BTNHIGHLIGHT);
  text_ = app->GetSystemColour(COLOR_BTNTEXT);
  disabledText_ = shadow_;
  // Must precede the loop, because the zoom cell's width, and with it the position of every cell
  // to its right, comes from this length.
  TakeZoomLabelLength();
  size_t count = 0;
  const Cell* cells = Cells(&count);
  for (size_t i = 0; i < count; ++i) {
    if (cells[i].bit == kCellZoom && !IsZoomShown()) continue;
    PaintCell(dc, cells[i].bit);
  }
  EndPaint(m_hWnd, &paint);
  // The label length may have changed just now, so the pane lays its children out again once
  // painting is finished.
  pane_->RelayoutChildren();
  if (!slide) tip_.RaiseOnce();
}

void CPaneStatusBox::OnLButtonDown(UINT, CPoint point) {
  CDravDoc* document = Document();
  if (!document || document->IsSlideMode() || wholeDisabled_) return;
  // A pane that is no longer in the view control's list sends no events.
  if (pane_->GetViewControl()->GetPaneIndex(pane_) < 0) return;
  size_t count = 0;
  const Cell* cells = HitOrder(&count);
  for (size_t i = 0; i < count; ++i) {
    const Cell& cell = cells[i];
    // A disabled or hidden cell is passed over without ending the search, so a click on a shared
    // edge can still reach the neighbour.
    if (IsCellDisabled(cell.bit) || (cell.bit == kCellZoom && !IsZoomShown())) continue;
    RECT r{};
    GetCellRect(cell.bit, &r);
    // Both edges count as inside. With the zoom cell at 82 to 140 and the plane cell from 140, a
    // click at 140 fits both and goes to the plane cell, which is tested first.
    if (point.x < r.left || point.x > r.right || point.y < r.top || point.y > r.bottom) continue;
    POINT corner{r.left, r.top};
    ::ClientToScreen(m_hWnd, &corner);
    if (cell.bit == kCellZoom || cell.bit == kCellPlane) {
      // The container's menu may close the view, and this box with it: only
      // the window handle is safe to look at afterwards.
      const HWND self = m_hWnd;
      document->FireShortcutMenuRequired(cell.bit == kCellZoom ? kZoomMenuKind : kPlaneMenuKind,
                                         corner.x, corner.y, kMenuAlignment);
      if (!::IsWindow(self)) return;
    }
    // The flag is tested again because the handler of the menu event may have disabled the box in
    // the meantime. The event carries the cell's top left corner in screen coordinates, not the
    // click position.
    if (!wholeDisabled_) document->FireScreenButtonClick(cell.button, corner.x, corner.y);
    return;
  }
}

void CPaneStatusBox::OnMouseMove(UINT, CPoint point) {
  const CDravDoc* document = Document();
  if (!document || document->IsSlideMode() || wholeDisabled_) return;
  static constexpr struct {
    int bit;
    UINT tip;
  } kTips[] = {{kCellPage, IDS_TIP_SWITCH_PAGE}, {kCellPlane, IDS_TIP_SWITCH_PLANE},
               {kCellZoom, IDS_TIP_SET_ZOOM},    {kCellFigureNumber, IDS_TIP_FIGURE_NUMBER},
               {kCellCall, IDS_TIP_CALL_FIGURE}, {kCellRegister, IDS_TIP_REGISTER_FIGURE}};
  size_t count = 0;
  const Cell* cells = HitOrder(&count);
  for (size_t i = 0; i < count; ++i) {
    const int bit = cells[i].bit;
    if (IsCellDisabled(bit) || (bit == kCellZoom && !IsZoomShown())) continue;
    RECT r{};
    GetCellRect(bit, &r);
    // Unlike a click, hovering leaves out the vertical edges: between cells meeting at 82, the
    // left one ends at 81 and the right one begins at 83, so 82 changes no tip.
    if (point.x < r.left + 1 || point.x > r.right - 1 || point.y < r.top || point.y > r.bottom) {
      continue;
    }
    for (const auto& entry : kTips) {
      if (entry.bit == bit) tip_.UpdateTextFromResource(entry.tip);
    }
    return;
  }
}

LRESULT CPaneStatusBox::OnSetCursor(WPARAM, LPARAM) {
  const CDravDoc* document = Document();
  if (!document || document->IsSlideMode()) return Default();
  SetCursor(pane_->GetApp()->GetCursorOfResource(kBoxCursor));
  // TRUE tells the system that the cursor is set and stops further handling, which could replace
  // it.
  return TRUE;
}
