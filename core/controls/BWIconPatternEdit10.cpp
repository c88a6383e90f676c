/*
 * Shows an icon pattern as a grid of cells and turns mouse presses and drags into changes of those
 * cells, reported by events. The first paint makes the patterns and the graphics context, and
 * presses are left to default handling until both exist. The pencil, fill and replacement tools
 * act on the press, after an undo snapshot; shapes only draw an XOR band while dragged and reach
 * the pattern on release. Changes pass through SetCell and reach the screen by PaintCellNow for
 * the pencil or InvalidateCell for the rest. An event can destroy the window, so the mouse
 * handlers test for that before going on.
 */
#include "BWIconPatternEdit10.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Window.h"
#include "zemalib/Zema.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
// Drawn as it stands, not passed through ShownColor, so the mark keeps this grey even when the
// system greys are switched on.
constexpr COLORREF kTransparentMark = 0x808080;
// XOR with white flips all the colour bits under the stroke, so the band shows on light and dark
// cells and a second identical stroke takes it away.
constexpr COLORREF kBandColor = kWhite;
constexpr DWORD kDefaultVersion = 0x10000;
// The grey mapping is applied this many times over, so that a chain of
// system colours that are greys themselves ends where it ends.
constexpr int kGreyMappings = 16;
// The upper bound in SetTool: a tool numbered above it is refused until this constant moves too.
constexpr LONG kLastTool = kIconToolReplace;
constexpr LONG kAllStyleBits = kIconStyleGrid | kIconStyleSystemGreys;

struct GreyMapping {
  COLORREF grey;
  int systemColor;
};
constexpr GreyMapping kGreys[] = {
    {0x808080, COLOR_BTNSHADOW},
    {0xC0C0C0, COLOR_BTNFACE},
    {0xFFFFFF, COLOR_BTNHIGHLIGHT},
};

// Fills both vectors to the same length, so one index from IndexOf serves colour and state alike.
// The cells start opaque in the background colour, not transparent.
std::unique_ptr<IconPattern> NewPattern(size_t cells, COLORREF background) {
  auto pattern = std::make_unique<IconPattern>();
  pattern->colors.assign(cells, background);
  pattern->states.assign(cells, 1);
  return pattern;
}

// The device context of the window for one drawing step, with the
// graphics context attached to it.
class WindowDrawing {
 public:
  // Without a device context nothing is attached; callers test the object before drawing, and the
  // destructor then has nothing to undo.
  WindowDrawing(HWND window, HGCI context)
      : window_(window), dc_(GetDC(window)), context_(context) {
    if (dc_) GciAttachDC(context_, dc_);
  }
  ~WindowDrawing() {
    if (!dc_) return;
    // The context outlives this object and is shared with the paint handler, so the clip box and
    // XOR mode of one step must not leak into the next. PaintCellNow sets no drawing mode itself
    // and relies on the copy mode put back here.
    GciSetClipBox(context_, nullptr, 0);
    GciSetRop(context_, GCI_ROP_COPY);
    GciDetachDC(context_);
    ReleaseDC(window_, dc_);
  }
  WindowDrawing(const WindowDrawing&) = delete;
  WindowDrawing& operator=(const WindowDrawing&) = delete;
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
  HGCI context_;
};

}  // namespace

BEGIN_MESSAGE_MAP(CBxIconPatternEdit, CBxBuiltInCtrl)
ON_MESSAGE(WM_CREATE, OnCreateMessage)
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_MESSAGE(WM_LBUTTONDOWN, OnLeftDown)
ON_MESSAGE(WM_LBUTTONUP, OnLeftUp)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
ON_MESSAGE(WM_RBUTTONDOWN, OnRightDown)
ON_MESSAGE(WM_RBUTTONUP, OnRightUp)
END_MESSAGE_MAP()

CBxIconPatternEdit::CBxIconPatternEdit() {
  // DrawGrid strokes with the fore colour in XOR mode, so white inverts what lies under the lines.
  // The back colour is what shows through transparent cells.
  StockPart().SetForeColor(kWhite);
  StockPart().SetBackColor(GetSysColor(COLOR_BTNFACE));
  // The control takes the capture itself.
  StockPart().SetEventMask(kEventNoCaptureOrFocus);
}

CBxIconPatternEdit::~CBxIconPatternEdit() {
  pattern_.reset();
  undo_.reset();
  layer_.reset();
  layerUndo_.reset();
  // The context exists only once a paint has made it.
  if (context_) GciDestroyContext(context_);
}

BOOL CBxIconPatternEdit::SetTool(LONG tool) {
  if (tool < kIconToolPencil || tool > kLastTool) return FALSE;
  tool_ = tool;
  return TRUE;
}

BOOL CBxIconPatternEdit::SetStyleBits(LONG bits) {
  // One unknown bit refuses the whole value: 5 is 4 + 1, so it fails although the grid bit in it
  // is valid, and the style stays as it was.
  if (bits & ~kAllStyleBits) return FALSE;
  if (bits != style_) {
    style_ = bits;
    // No erase is needed, since the paint handler covers the whole client area. The grid bit also
    // changes Allowance, so that paint may resize the window: a client 242 pixels wide without
    // grid lines becomes 241 with them.
    if (GetSafeHwnd()) Invalidate(FALSE);
  }
  return TRUE;
}

void CBxIconPatternEdit::DoPropExchange(CPropExchange* px) {
  // Properties are only read here; a save writes nothing. The version is taken before the stock
  // properties, in the order they are exchanged.
  if (!px->IsLoading()) return;
  DWORD version = kDefaultVersion;
  px->ExchangeVersion(version, kDefaultVersion, TRUE);
  StockPart().LoadStockProperties(px);
}

BOOL CBxIconPatternEdit::SubclassWindow(HWND hwnd) {
  if (!CBxBuiltInCtrl::SubclassWindow(hwnd)) return FALSE;
  // A window that already exists had its WM_CREATE before this object was attached, so the call
  // made in OnCreateMessage is made here as well.
  ZemaAssociate(hwnd, nullptr);
  return TRUE;
}

HRESULT CBxIconPatternEdit::GetOwnProperty(DISPID id, VARIANT* value) {
  switch (id) {
    case kIconEditTool:
      *value = BxLongVariant(tool_);
      return S_OK;
    case kIconEditLeftColor:
      *value = BxLongVariant(static_cast<LONG>(leftColor_));
      return S_OK;
    case kIconEditRightColor:
      *value = BxLongVariant(static_cast<LONG>(rightColor_));
      return S_OK;
    // The erase switches are answered as 0 or 1, the same two values PutOwnProperty accepts, so a
    // value read can be put back.
    case kIconEditLeftErase:
      *value = BxLongVariant(leftErase_ ? 1 : 0);
      return S_OK;
    case kIconEditRightErase:
      *value = BxLongVariant(rightErase_ ? 1 : 0);
      return S_OK;
    case kIconEditStyle:
      *value = BxLongVariant(style_);
      return S_OK;
    case kIconEditBackground:
      *value = BxLongVariant(static_cast<LONG>(background_));
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT CBxIconPatternEdit::PutOwnProperty(DISPID id, const VARIANT& value) {
  // The fallback of -1 fails the checks for tool, erase switch and style, so those cases answer
  // E_INVALIDARG for it. The colour cases have no range check and store the number they get.
  const LONG given = BxVariantLong(value, -1);
  switch (id) {
    case kIconEditTool:
      return SetTool(given) ? S_OK : E_INVALIDARG;
    case kIconEditLeftColor:
    case kIconEditRightColor:
      SetButtonColor(id == kIconEditLeftColor, static_cast<COLORREF>(given));
      return S_OK;
    case kIconEditLeftErase:
    case kIconEditRightErase:
      if (given != 0 && given != 1) return E_INVALIDARG;
      SetButtonErase(id == kIconEditLeftErase, given == 1);
      return S_OK;
    case kIconEditStyle:
      return SetStyleBits(given) ? S_OK : E_INVALIDARG;
    case kIconEditBackground:
      SetBackgroundColor(static_cast<COLORREF>(given));
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// ---- geometry ----

CBxIconPatternEdit::Cell CBxIconPatternEdit::CellAt(int x, int y) const {
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  // The cell size stays fractional so that the last pixels still fall in the last cell. With 24
  // columns in 241 pixels a cell is about 10.04 wide, so x = 240 gives 23.9 and column 23; a whole
  // width of 10 would give column 24, outside the grid.
  const double cellWidth = static_cast<double>(window.right - window.left) / columns_;
  const double cellHeight = static_cast<double>(window.bottom - window.top) / rows_;
  // A window without extent would mean dividing by zero. The cell answered instead fails InGrid,
  // so no cell is touched.
  if (cellWidth <= 0 || cellHeight <= 0) return Cell{-1, -1};
  return Cell{static_cast<int>(std::trunc(x / cellWidth)),
              static_cast<int>(std::trunc(y / cellHeight))};
}

RECT CBxIconPatternEdit::CellArea(Cell cell, int width, int height) const {
  // The cell rectangle runs from the cell's corner to one pixel short of
  // the next cell's corner (right on it without grid lines); its colour
  // covers what lies inside the left and top edge.
  const int f = Allowance();
  // With a width of 10 and grid lines (f = 1), column 0 spans 1 to 10 with the right edge outside,
  // which leaves pixel 10 to the line; column 1 starts at 11. Without grid lines (f = 2) the right
  // edge is 11 and the two colours meet.
  return RECT{cell.column * width + 1, cell.row * height + 1, width * (cell.column + 1) + (f - 1),
              height * (cell.row + 1) + (f - 1)};
}

POINT CBxIconPatternEdit::BandPoint(Cell cell) const {
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const double cellWidth = static_cast<double>(window.right - window.left) / columns_;
  const double cellHeight = static_cast<double>(window.bottom - window.top) / rows_;
  // The middle of the cell, in the same fractional widths CellAt uses: at 241 pixels and 24
  // columns, column 3 gives 3.5 * 10.04, so x = 35.
  return POINT{static_cast<LONG>((cell.column + 0.5) * cellWidth),
               static_cast<LONG>((cell.row + 0.5) * cellHeight)};
}

COLORREF CBxIconPatternEdit::ShownColor(COLORREF color) const {
  if (!(style_ & kIconStyleSystemGreys)) return color;
  // Each round maps at most once, because the inner loop stops at its first match. If the button
  // shadow is itself 0xC0C0C0, the first round turns 0x808080 into that and the second goes on to
  // the button face. The fixed number of rounds also ends a chain that runs in a circle. Only the
  // shown colour changes; the pattern keeps its own.
  for (int i = 0; i < kGreyMappings; ++i) {
    for (const GreyMapping& m : kGreys) {
      if (color == m.grey) {
        color = GetSysColor(m.systemColor);
        break;
      }
    }
  }
  return color;
}

// ---- the pattern ----

void CBxIconPatternEdit::MakePatterns() {
  // 24 by 24 gives 576 cells, and 1728 for the layer. Both patterns are always made together,
  // which lets TakeUndoSnapshot copy the layer after testing only the pattern. A later change of
  // background_ does not touch them.
  const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  pattern_ = NewPattern(cells, background_);
  layer_ = NewPattern(cells * kLayerFactor, background_);
}

void CBxIconPatternEdit::TakeUndoSnapshot() {
  // Only one step is kept: the previous snapshot goes before the new one is made, so this must run
  // before the edit it is meant to undo.
  undo_.reset();
  layerUndo_.reset();
  const bool existed = pattern_ != nullptr;
  if (existed) {
    undo_ = std::make_unique<IconPattern>(*pattern_);
    layerUndo_ = std::make_unique<IconPattern>(*layer_);
  } else {
    MakePatterns();
  }
  // Fired once the copies are in place, so a handler already sees the new snapshot. The handler
  // may destroy the window, which is why both callers test it afterwards.
  StockPart().FireEvent(kIconEventUndoSnapshot, PTS_BOOL, existed ? TRUE : FALSE);
}

bool CBxIconPatternEdit::SetCell(Cell cell, bool opaque, const COLORREF* color) {
  if (!pattern_ || !InGrid(cell)) return false;
  const size_t at = IndexOf(cell);
  const LONG state = opaque ? 1 : 0;
  bool changed = pattern_->states[at] != state;
  pattern_->states[at] = state;
  // Without a colour the cell keeps the one it had, even when it turns transparent. The fill and
  // replacement tools erase this way, while the pencil and the shapes store black.
  if (color) {
    changed = changed || pattern_->colors[at] != *color;
    pattern_->colors[at] = *color;
  }
  // Setting a cell to what it already holds answers false, which spares callers a needless
  // repaint.
  return changed;
}

// ---- drawing ----

void CBxIconPatternEdit::PaintCells(HGCI context, int width, int height) {
  GciSetRop(context, GCI_ROP_COPY);
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const Cell cell{column, row};
      const RECT area = CellArea(cell, width, height);
      const size_t at = IndexOf(cell);
      if (pattern_->states[at]) {
        GciFillRectangle(context, area.left, area.top, area.right, area.bottom,
                         ShownColor(pattern_->colors[at]), nullptr);
      } else {
        // The back colour already lies under the cell from the paint handler's fill, so a
        // transparent cell needs only its mark, a small outline a third of the cell in from each
        // side. In a cell 10 wide that is 3 pixels.
        GciSetLineColor(context, kTransparentMark);
        GciRectangle(context, area.left + width / 3, area.top + height / 3, area.right - width / 3,
                     area.bottom - height / 3);
      }
    }
  }
}

void CBxIconPatternEdit::DrawGrid(HGCI context, int width, int height) {
  GciSetLineColor(context, StockPart().ForeColor());
  GciSetRop(context, GCI_ROP_XOR);
  for (int i = 1; i < rows_; ++i) {
    const auto y = static_cast<LONG>(static_cast<double>(height) / rows_ * i);
    GciLine(context, 0, y, width, y);
  }
  for (int i = 1; i < columns_; ++i) {
    const auto x = static_cast<LONG>(static_cast<double>(width) / columns_ * i);
    GciLine(context, x, 0, x, height);
  }
  GciSetRop(context, GCI_ROP_COPY);
}

LRESULT CBxIconPatternEdit::OnPaintMessage(WPARAM, LPARAM) {
  HWND window = m_hWnd;
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  // The undo copies are filled here too, so UndoPattern answers a pattern from the first paint on,
  // before any edit. No snapshot event is fired for them.
  if (!pattern_) {
    MakePatterns();
    undo_ = std::make_unique<IconPattern>(*pattern_);
    layerUndo_ = std::make_unique<IconPattern>(*layer_);
  }
  const int f = Allowance();
  RECT client{};
  ::GetClientRect(window, &client);
  // The cells must fill the client exactly, less the allowance. With grid lines, 250 by 270 gives
  // 249 / 24 = 10 and 269 / 24 = 11; the larger wins and the window becomes 11 * 24 + 1 = 265 on
  // both sides.
  if ((client.right - f) % columns_ != 0 || (client.bottom - f) % rows_ != 0) {
    const int size = std::max({(client.right - f) / columns_, (client.bottom - f) / rows_, 0});
    SetWindowPos(window, nullptr, 0, 0, size * columns_ + f, size * rows_ + f,
                 SWP_NOMOVE | SWP_NOZORDER);
    if (!StockPart().FireEvent(kIconEventResized, PTS_NONE)) return 0;
    ::GetClientRect(window, &client);
  }
  // Made once and kept for the control's life; drawing steps only attach it to another device
  // context.
  if (!context_) context_ = GciCreateContext(nullptr);
  // One memory bitmap per paint, copied to the window at once.
  HDC memory = context_ && client.right > 0 && client.bottom > 0 ? CreateCompatibleDC(dc) : nullptr;
  HBITMAP image = memory ? CreateCompatibleBitmap(dc, client.right, client.bottom) : nullptr;
  if (image) {
    HGDIOBJ before = SelectObject(memory, image);
    GciAttachDC(context_, memory);
    GciSetRop(context_, GCI_ROP_COPY);
    GciFillRectangle(context_, 0, 0, client.right, client.bottom, StockPart().BackColor(), nullptr);
    const int width = (client.right - f) / columns_;
    const int height = (client.bottom - f) / rows_;
    PaintCells(context_, width, height);
    if (style_ & kIconStyleGrid) DrawGrid(context_, client.right, client.bottom);
    // The frame comes last so that it covers the ends of the grid lines.
    GciSetLineColor(context_, kBlack);
    GciRectangle(context_, 0, 0, client.right, client.bottom);
    GciDetachDC(context_);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a device context, so the earlier one
    // goes back first.
    SelectObject(memory, before);
    DeleteObject(image);
  }
  if (memory) DeleteDC(memory);
  EndPaint(window, &paint);
  return 0;
}

// Draws straight to the window instead of waiting for a paint message, so the pencil follows the
// cursor. Cells outside the grid are skipped, since IndexOf would leave the vectors.
void CBxIconPatternEdit::PaintCellNow(Cell cell) {
  if (!context_ || !InGrid(cell)) return;
  WindowDrawing drawing(m_hWnd, context_);
  if (!drawing) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int f = Allowance();
  const int width = (client.right - f) / columns_;
  const int height = (client.bottom - f) / rows_;
  const RECT area = CellArea(cell, width, height);
  // Keeps the drawing off the neighbouring cells and the grid lines; WindowDrawing lifts the clip
  // again on every way out.
  GciSetClipBox(context_, &area, 0);
  const size_t at = IndexOf(cell);
  if (pattern_->states[at]) {
    GciFillRectangle(context_, area.left, area.top, area.right, area.bottom,
                     ShownColor(pattern_->colors[at]), nullptr);
    return;
  }
  // Unlike in a full paint, the cell's former colour is still on the screen, so it is covered
  // before the mark is drawn.
  GciFillRectangle(context_, area.left, area.top, area.right, area.bottom, StockPart().BackColor(),
                   nullptr);
  GciSetLineColor(context_, kTransparentMark);
  GciRectangle(context_, area.left + width / 3, area.top + height / 3, area.right - width / 3,
               area.bottom - height / 3);
}

void CBxIconPatternEdit::InvalidateCell(Cell cell) {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int f = Allowance();
  // The area leaves the grid lines out, so they survive the repaint. Shapes, fills and
  // replacements use this because they can change many cells, which one paint then redraws
  // together.
  const RECT area = CellArea(cell, (client.right - f) / columns_, (client.bottom - f) / rows_);
  ::InvalidateRect(m_hWnd, &area, FALSE);
}

// Drawing the same band twice removes it, so a caller must pass exactly the cells of the last call
// to clear it. The band is only an outline, for the filled tools as well, and never touches the
// pattern.
void CBxIconPatternEdit::DrawBand(Cell start, Cell end) {
  if (!context_) return;
  WindowDrawing drawing(m_hWnd, context_);
  if (!drawing) return;
  const POINT a = BandPoint(start);
  const POINT b = BandPoint(end);
  GciSetLineColor(context_, kBandColor);
  GciSetRop(context_, GCI_ROP_XOR);
  switch (tool_) {
    case kIconToolLine:
      GciLine(context_, a.x, a.y, b.x, b.y);
      break;
    case kIconToolEllipse:
    case kIconToolFilledEllipse: {
      // Three corners fix the parallelogram and the fourth follows from them; here it is upright.
      // The corners need no sorting, unlike the rectangle below.
      const POINT corners[3] = {{a.x, a.y}, {a.x, b.y}, {b.x, a.y}};
      GciEllipseInParallelogram(context_, corners);
      break;
    }
    default:
      GciRectangle(context_, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                   std::max(a.y, b.y));
      break;
  }
}

// ---- editing ----

void CBxIconPatternEdit::CancelDrag(bool left) {
  (left ? leftDrag_ : rightDrag_) = false;
  ReleaseCapture();
  // The second stroke over the last band takes it off the screen. The pattern and the undo
  // snapshot stay untouched, as a shape changes neither before its release.
  DrawBand(start_, current_);
}

void CBxIconPatternEdit::CommitShape(bool left, Cell end) {
  const bool erase = left ? leftErase_ : rightErase_;
  const COLORREF color = erase ? kBlack : (left ? leftColor_ : rightColor_);
  // A mask with one pixel for each cell: the shape is drawn in white and whatever is not black
  // counts as hit. The real colour is applied through SetCell, so a black shape works like any
  // other.
  GciBitmapDescription description{columns_, rows_, 24, kBlack, nullptr, 0};
  HGCI image = GciCreateBitmap(nullptr, &description);
  // Nothing is changed and no event is fired when the mask cannot be made, though the caller has
  // already taken the undo snapshot.
  if (!image) return;
  GciSetLineColor(image, kWhite);
  const bool filled = tool_ == kIconToolFilledEllipse || tool_ == kIconToolFilledRectangle;
  const int modeBefore = filled ? GciSetFillMode(image, GCI_FILL_ON) : GCI_FILL_OFF;
  if (filled) GciSetFillColor(image, kWhite);
  // Sorted so that a drag in any direction gives the same box, with the far edges one past the
  // last cell: from column 5 to column 2, left1 is 2 and right1 is 6.
  const LONG left1 = std::min(start_.column, end.column);
  const LONG top1 = std::min(start_.row, end.row);
  const LONG right1 = std::max(start_.column, end.column) + 1;
  const LONG bottom1 = std::max(start_.row, end.row) + 1;
  switch (tool_) {
    case kIconToolLine:
      // The line leaves its last pixel out: the end cell is set by itself.
      GciLine(image, start_.column, start_.row, end.column, end.row);
      GciPoint(image, end.column, end.row);
      break;
    case kIconToolEllipse:
    case kIconToolFilledEllipse: {
      const POINT corners[3] = {{left1, top1}, {left1, bottom1}, {right1, top1}};
      GciEllipseInParallelogram(image, corners);
      break;
    }
    default:
      GciRectangle(image, left1, top1, right1, bottom1);
      break;
  }
  if (filled) GciSetFillMode(image, modeBefore);
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      // The loop visits grid cells only, so a drag that ends outside the grid cannot write past
      // the pattern.
      if (GciGetPixel(image, column, row) == kBlack) continue;
      const Cell cell{column, row};
      if (SetCell(cell, !erase, &color)) InvalidateCell(cell);
    }
  }
  GciFreeBitmap(image);

  const BOOL opaque = erase ? FALSE : TRUE;
  switch (tool_) {
    case kIconToolLine:
      StockPart().FireEvent(kIconEventLine, PTS_I4 PTS_I4 PTS_I4 PTS_I4 PTS_I4 PTS_BOOL,
                            static_cast<LONG>(start_.column), static_cast<LONG>(start_.row),
                            static_cast<LONG>(end.column), static_cast<LONG>(end.row),
                            static_cast<LONG>(color), opaque);
      break;
    default:
      // The line has its own case, so only tools 2 to 5 come here: 2 and 3 are reported as
      // ellipses, 4 and 5 as rectangles. The cells reported are those of the drag itself, not the
      // sorted box.
      StockPart().FireEvent(
          tool_ <= kIconToolFilledEllipse ? kIconEventEllipse : kIconEventRectangle,
          PTS_I4 PTS_I4 PTS_I4 PTS_I4 PTS_I4 PTS_BOOL PTS_BOOL, static_cast<LONG>(start_.column),
          static_cast<LONG>(start_.row), static_cast<LONG>(end.column), static_cast<LONG>(end.row),
          static_cast<LONG>(color), opaque, filled ? TRUE : FALSE);
      break;
  }
}

void CBxIconPatternEdit::FloodFill(Cell from) {
  // Needed to end the loop when the new colour equals the old one, as a filled cell would then
  // still qualify and be taken again and again. It also drops a cell that two neighbours have both
  // pushed.
  std::vector<char> visited(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
  // The cells still to visit; pushed in reverse so that the right, left,
  // lower and upper neighbours are taken in that order.
  std::vector<Cell> pending{from};
  while (!pending.empty()) {
    const Cell cell = pending.back();
    pending.pop_back();
    if (!InGrid(cell) || visited[IndexOf(cell)]) continue;
    const size_t at = IndexOf(cell);
    // Among transparent cells the stored colour is ignored, so cells erased by different tools
    // form one area.
    const bool qualifies = oldOpaque_
                               ? pattern_->states[at] == 1 && pattern_->colors[at] == oldColor_
                               : pattern_->states[at] == 0;
    if (!qualifies) continue;
    visited[at] = 1;
    if (SetCell(cell, newOpaque_, newOpaque_ ? &newColor_ : nullptr)) InvalidateCell(cell);
    // Only the four direct neighbours count, so the fill does not slip through a diagonal gap.
    for (Cell next : {Cell{cell.column, cell.row - 1}, Cell{cell.column, cell.row + 1},
                      Cell{cell.column - 1, cell.row}, Cell{cell.column + 1, cell.row}}) {
      if (InGrid(next) && !visited[IndexOf(next)]) pending.push_back(next);
    }
  }
}

void CBxIconPatternEdit::ReplaceColors() {
  for (int row = 0; row < rows_; ++row) {
    for (int column = 0; column < columns_; ++column) {
      const Cell cell{column, row};
      const size_t at = IndexOf(cell);
      // Tests the same match as FloodFill but over the whole grid, connected or not. It compares
      // with the copies taken at the press, since the pressed cell itself changes on the way.
      if (pattern_->states[at] != (oldOpaque_ ? 1 : 0)) continue;
      if (oldOpaque_ && pattern_->colors[at] != oldColor_) continue;
      if (SetCell(cell, newOpaque_, newOpaque_ ? &newColor_ : nullptr)) InvalidateCell(cell);
    }
  }
}

// ---- messages ----

LRESULT CBxIconPatternEdit::OnCreateMessage(WPARAM wParam, LPARAM lParam) {
  if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
  ZemaAssociate(m_hWnd, nullptr);
  return 0;
}

LRESULT CBxIconPatternEdit::OnButtonDown(bool left, WPARAM wParam, LPARAM lParam) {
  const UINT message = left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
  // Before the first paint there is no pattern to change and no context to draw with, so the press
  // gets only default handling.
  if (!pattern_ || !context_) return Default(message, wParam, lParam);
  HWND window = m_hWnd;
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  IBxCtrl& stock = StockPart();
  if (left ? rightDrag_ : leftDrag_) {
    // A press of the other button cancels a shape being dragged and starts
    // nothing.
    if (IsShapeTool()) CancelDrag(!left);
  } else {
    (left ? leftDrag_ : rightDrag_) = true;
    ::SetCapture(window);
    const Cell cell = CellAt(x, y);
    current_ = cell;
    // This event counts from 1, so the top left cell is reported as 1, 1; the pencil and fill
    // events count from 0.
    if (!stock.FireEvent(kIconEventCell, PTS_I4 PTS_I4, static_cast<LONG>(cell.column + 1),
                         static_cast<LONG>(cell.row + 1))) {
      return 0;
    }
    const bool erase = left ? leftErase_ : rightErase_;
    const COLORREF color = left ? leftColor_ : rightColor_;
    if (IsShapeTool()) {
      // The start is kept without a grid test, and no snapshot is taken yet: a cancelled shape
      // then costs the user no undo step.
      start_ = cell;
    } else if (InGrid(cell)) {
      // One snapshot for the whole pencil stroke, since later moves take none; undoing goes back
      // to before the press.
      TakeUndoSnapshot();
      if (!IsWindow(window)) return 0;
      switch (tool_) {
        case kIconToolPencil: {
          const COLORREF painted = erase ? kBlack : color;
          SetCell(cell, !erase, &painted);
          PaintCellNow(cell);
          stock.FireEvent(kIconEventPencil, PTS_I4 PTS_I4 PTS_I4 PTS_BOOL,
                          static_cast<LONG>(cell.column), static_cast<LONG>(cell.row),
                          static_cast<LONG>(painted), erase ? FALSE : TRUE);
          break;
        }
        case kIconToolFloodFill:
        case kIconToolReplace: {
          const size_t at = IndexOf(cell);
          // Read before anything is changed, because the fill overwrites this very cell first.
          oldColor_ = pattern_->colors[at];
          oldOpaque_ = pattern_->states[at] == 1;
          newColor_ = color;
          newOpaque_ = !erase;
          if (tool_ == kIconToolFloodFill) {
            FloodFill(cell);
            stock.FireEvent(kIconEventFilled, PTS_I4 PTS_I4 PTS_I4 PTS_BOOL,
                            static_cast<LONG>(cell.column), static_cast<LONG>(cell.row),
                            static_cast<LONG>(newColor_), newOpaque_ ? TRUE : FALSE);
          } else {
            ReplaceColors();
            stock.FireEvent(kIconEventReplaced, PTS_I4 PTS_BOOL PTS_I4 PTS_BOOL,
                            static_cast<LONG>(oldColor_), oldOpaque_ ? TRUE : FALSE,
                            static_cast<LONG>(newColor_), newOpaque_ ? TRUE : FALSE);
          }
          break;
        }
        default:
          break;
      }
    }
  }
  if (!IsWindow(window)) return 0;
  // Only the left button reports the stock mouse-down event; the right one goes straight to
  // default handling.
  if (left &&
      !stock.FireEvent(DISPID_MOUSEDOWN, PTS_I2 PTS_I2 PTS_I4 PTS_I4, 1, static_cast<int>(wParam),
                       static_cast<LONG>(x), static_cast<LONG>(y))) {
    return 0;
  }
  return Default(message, wParam, lParam);
}

LRESULT CBxIconPatternEdit::OnButtonUp(bool left, WPARAM wParam, LPARAM lParam) {
  const UINT message = left ? WM_LBUTTONUP : WM_RBUTTONUP;
  HWND window = m_hWnd;
  // The other button still holds the drag, for instance when the right button is released during a
  // left pencil stroke. The capture is taken again after default handling so that the stroke keeps
  // its mouse moves.
  if (left ? rightDrag_ : leftDrag_) {
    Default(message, wParam, lParam);
    ::SetCapture(window);
    return 0;
  }
  bool& drag = left ? leftDrag_ : rightDrag_;
  if (drag) {
    // After a cancelled shape the flag is already clear, so releasing the first button commits
    // nothing.
    drag = false;
    ReleaseCapture();
    if (IsShapeTool()) {
      TakeUndoSnapshot();
      if (!IsWindow(window)) return 0;
      end_ = CellAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // The band on the screen ends at current_, the cell of the last move, which may differ from
      // the release cell; using end_ here would leave the old band and add another.
      DrawBand(start_, current_);
      // A release in the start cell commits no shape, although the snapshot has been taken.
      if (!(end_ == start_)) CommitShape(left, end_);
      if (!IsWindow(window)) return 0;
    }
  }
  return Default(message, wParam, lParam);
}

LRESULT CBxIconPatternEdit::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) {
  if (!leftDrag_ && !rightDrag_) return Default(WM_MOUSEMOVE, wParam, lParam);
  HWND window = m_hWnd;
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const Cell cell = CellAt(point.x, point.y);
  RECT client{};
  ::GetClientRect(window, &client);
  // Tested apart from the cell, because CellAt cuts toward zero: a point 5 pixels left of a window
  // with cells 10 wide would still give column 0.
  const bool inside = PtInRect(&client, point) != FALSE;
  if (inside &&
      !StockPart().FireEvent(kIconEventCell, PTS_I4 PTS_I4, static_cast<LONG>(cell.column + 1),
                             static_cast<LONG>(cell.row + 1))) {
    return 0;
  }
  if (tool_ == kIconToolPencil) {
    // current_ holds the last cell painted, so small moves within one cell neither repaint it nor
    // fire the event again.
    if (inside && InGrid(cell) && !(cell == current_)) {
      current_ = cell;
      // The two drag flags are never set together, as a press during the other button's drag does
      // not set its own; if it is not the left, it is the right.
      const bool left = leftDrag_;
      const bool erase = left ? leftErase_ : rightErase_;
      const COLORREF painted = erase ? kBlack : (left ? leftColor_ : rightColor_);
      SetCell(cell, !erase, &painted);
      PaintCellNow(cell);
      if (!StockPart().FireEvent(kIconEventPencil, PTS_I4 PTS_I4 PTS_I4 PTS_BOOL,
                                 static_cast<LONG>(cell.column), static_cast<LONG>(cell.row),
                                 static_cast<LONG>(painted), erase ? FALSE : TRUE)) {
        return 0;
      }
    }
  } else if (IsShapeTool() && !(cell == current_)) {
    // The old band must go before current_ changes, since that is the only record of where it was
    // drawn.
    DrawBand(start_, current_);
    DrawBand(start_, cell);
    current_ = cell;
  }
  return Default(WM_MOUSEMOVE, wParam, lParam);
}
