/*
 * Implements two hatch pattern controls, one that shows a pattern and one that edits it cell by
 * cell, with the accessibility objects that present them. Mouse and key input in the edit control
 * changes pattern_, redraws the touched cells and then fires the events, in that order; the
 * numbered calls replace or change the whole pattern without cell events. Drawing goes through a
 * graphics context shared by the controls of one kind, so each step attaches it, draws, and
 * detaches it again. GridOf derives the cells from the client area for painting, hit testing and
 * accessibility alike, which keeps the three in agreement.
 */
#include "PatternEditControls.h"

#include <algorithm>

#include "../framework/WideString.h"
#include "ControlHelpers.h"
#include "SharedGciContext.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "com/Bstr.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"
#include "win/Window.h"

namespace {

// The sizes taken are 8, 16, 24 and 32, so size * size is at most 1024.
bool IsPatternSize(LONG size) { return size >= 8 && size <= 32 && size % 8 == 0; }

}  // namespace

// Bits lie row by row: cell (3, 2) of an 8 wide pattern is entry 19. A pattern without bits reads
// as clear everywhere, and so does any place outside it. Otherwise bits must hold size * size
// entries, which BitmapOf checks before it reads.
bool BxBitPattern::Bit(LONG x, LONG y) const {
  if (bits.empty() || x < 0 || y < 0 || x >= size || y >= size) return false;
  return bits[static_cast<size_t>(y * size + x)] != 0;
}

namespace {

// Made on the first call and shared by the views. The constructor enters it and the destructor
// leaves it, and the two calls have to stay paired.
CBxSharedGciContext& HatchViewContext() {
  static CBxSharedGciContext shared;
  return shared;
}

// A second holder, entered and left by the edit controls alone.
CBxSharedGciContext& HatchEditContext() {
  static CBxSharedGciContext shared;
  return shared;
}

constexpr COLORREF kHatchBlack = 0x000000;
constexpr COLORREF kHatchWhite = 0xFFFFFF;
constexpr int kFirstStockStyle = 1;
constexpr int kLastStockStyle = 90;
constexpr LONG kKeyRepeatCount = 1;
// In the lParam of a key message bit 31 marks a release and bit 30 a key that was down before; a
// WM_KEYUP carries both.
constexpr LPARAM kKeyUpFlags = 0xC0000000;
// Bit 30 alone: set in a WM_KEYDOWN that comes from auto-repeat, clear in the first one of a
// press.
constexpr LPARAM kKeyRepeatFlag = 0x40000000;
constexpr DISPID kHatchEventCellChanged = 1;
constexpr DISPID kHatchEventMouseOverCell = 2;

// An empty bitmap passes on its size but no bits, which BxBitPattern::Bit reads as all clear.
BxBitPattern BitPatternOf(const core::CxbwPatternBitmap& bitmap) {
  BxBitPattern pattern;
  pattern.size = bitmap.Size();
  if (bitmap.IsEmpty()) return pattern;
  pattern.bits.resize(static_cast<size_t>(pattern.size * pattern.size));
  for (LONG y = 0; y < pattern.size; ++y) {
    for (LONG x = 0; x < pattern.size; ++x) {
      pattern.bits[static_cast<size_t>(y * pattern.size + x)] = bitmap.GetPixel(x, y) ? 1 : 0;
    }
  }
  return pattern;
}

// The bitmap of a pattern given by reference; false for a pattern of
// another size or with bits of another count.
bool BitmapOf(const BxBitPattern& pattern, core::CxbwPatternBitmap& bitmap) {
  // The size test comes first, so the product is formed only for sizes up to 32. No bits at all is
  // allowed and sets no pixel; otherwise an 8 wide pattern needs exactly 64.
  if (!IsPatternSize(pattern.size) ||
      (!pattern.bits.empty() &&
       pattern.bits.size() != static_cast<size_t>(pattern.size * pattern.size))) {
    return false;
  }
  // Built aside and moved over whole; after a refusal above, the caller's bitmap is untouched.
  core::CxbwPatternBitmap made(pattern.size);
  for (LONG y = 0; y < pattern.size && !pattern.bits.empty(); ++y) {
    for (LONG x = 0; x < pattern.size; ++x) made.SetPixel(x, y, pattern.Bit(x, y));
  }
  bitmap = std::move(made);
  return true;
}

// Each of red, green and blue replaced by 255 minus it.
COLORREF Inverse(COLORREF color) {
  return RGB(255 - GetRValue(color), 255 - GetGValue(color), 255 - GetBValue(color));
}

// The graphics context drawing on a window's device context for one step.
class HatchWindowDrawing {
 public:
  // A missing context, a missing device context and a refused attach all leave dc_ null, so
  // operator bool is false and the destructor has nothing to undo.
  HatchWindowDrawing(HWND window, HGCI context) : window_(window), context_(context) {
    if (!context_) return;
    dc_ = GetDC(window);
    if (dc_ && !GciAttachDC(context_, dc_)) {
      ReleaseDC(window_, dc_);
      dc_ = nullptr;
    }
  }
  ~HatchWindowDrawing() {
    if (!dc_) return;
    // The clip box is cleared while the context is still attached, or the next control to use the
    // shared context would inherit it. The device context is released last, once the graphics
    // context has let go of it.
    GciSetClipBox(context_, nullptr, 0);
    GciDetachDC(context_);
    ReleaseDC(window_, dc_);
  }
  HatchWindowDrawing(const HatchWindowDrawing&) = delete;
  HatchWindowDrawing& operator=(const HatchWindowDrawing&) = delete;
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HGCI context_;
  HDC dc_ = nullptr;
};

// Fills the rectangle (right and bottom outside) in one colour with the
// hatch that shows its background colour alone.
void FillInColour(HGCI context, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour) {
  // The old hatch and background colour are put back afterwards, because other drawing uses the
  // same context.
  const int hatch = GciSetHatch(context, GCI_HATCH_BACKGROUND);
  const COLORREF before = GciSetHatchBkColor(context, colour);
  GciBeginFill(context);
  GciRectangle(context, left, top, right, bottom);
  GciEndFill(context);
  GciSetHatchBkColor(context, before);
  GciSetHatch(context, hatch);
}

// The frame along a rectangle's edges (right and bottom outside).
void Frame(HGCI context, const RECT& r, COLORREF colour) {
  // The edges lie on right - 1 and bottom - 1: a rectangle from 0 to 10 gets its lines at 0 and 9.
  // Each line starts where the one before ended, which closes the corners. The line colour stays
  // changed, so callers set their own before drawing further lines.
  GciSetLineColor(context, colour);
  GciLine(context, r.left, r.top, r.left, r.bottom - 1);
  GciLine(context, r.left, r.bottom - 1, r.right - 1, r.bottom - 1);
  GciLine(context, r.right - 1, r.bottom - 1, r.right - 1, r.top);
  GciLine(context, r.right - 1, r.top, r.left, r.top);
}

// The colours a control keeps after loading: black on white, or for the
// saved version the stock part's ForeColor and BackColor.
void LoadHatchColours(CPropExchange* px, IBxCtrl& stock, DWORD savedVersion, COLORREF& foreground,
                      COLORREF& background) {
  // When saving, the colours stay as they are and nothing is written here.
  if (!px->IsLoading()) return;
  foreground = kHatchBlack;
  background = kHatchWhite;
  DWORD version = savedVersion;
  px->ExchangeVersion(version, savedVersion, TRUE);
  // Data of another version keeps black on white, and no stock properties are read from it.
  if (version != savedVersion) return;
  stock.LoadStockProperties(px);
  foreground = stock.ForeColor();
  background = stock.BackColor();
}

}  // namespace

// ---- the hatching pattern view ----

BEGIN_MESSAGE_MAP(CBxHatchingPatternView, CBxBuiltInCtrl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInputOptional)
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_MESSAGE(WM_ERASEBKGND, OnEraseMessage)
ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
END_MESSAGE_MAP()

CBxHatchingPatternView::CBxHatchingPatternView() {
  StockPart().SetForeColor(kHatchBlack);
  StockPart().SetBackColor(kHatchWhite);
  HatchViewContext().Enter();
}

CBxHatchingPatternView::~CBxHatchingPatternView() { HatchViewContext().Leave(); }

HGCI CBxHatchingPatternView::SharedContext() { return HatchViewContext().Context(); }

std::span<const CBxHatchingPatternView::Entry> CBxHatchingPatternView::Numbers() {
  using C = CBxHatchingPatternView;
  // Number 2 is a call, so its places for reading and writing are null. The table is static
  // because the returned span only points at it.
  static const Entry numbers[] = {
      {2, nullptr, nullptr, &C::CallShowPattern},
  };
  return numbers;
}

BxBitPattern CBxHatchingPatternView::Pattern() const { return BitPatternOf(pattern_); }

// Painting takes its colours from foreground_ and background_, not from the stock part, so
// changing the member and repainting is enough.
void CBxHatchingPatternView::SetBackgroundColor(COLORREF color) {
  if (color == background_) return;
  background_ = color;
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void CBxHatchingPatternView::SetDisplayValue(LONG value) {
  if (value == displayValue_) return;
  displayValue_ = value;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CBxHatchingPatternView::DoPropExchange(CPropExchange* px) {
  LoadHatchColours(px, StockPart(), kSavedVersion, foreground_, background_);
}

// An existing window is already past its WM_CREATE, so the creation handler is called by hand. Its
// -1 means failure, as it does for WM_CREATE, and becomes FALSE here.
BOOL CBxHatchingPatternView::SubclassWindow(HWND hwnd) {
  if (!CBxBuiltInCtrl::SubclassWindow(hwnd)) return FALSE;
  // The creation handling without a create structure.
  return OnCreateWithoutInputOptional(0, 0) != -1;
}

// Takes a whole pattern or a stock style number from 1 to 90 as its first argument. The result
// starts as FALSE and becomes TRUE only when a pattern was taken, so a missing argument, an equal
// pattern or a refused style answers S_OK with FALSE. Only a malformed pattern gives an error
// code.
HRESULT CBxHatchingPatternView::CallShowPattern(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxLongVariant(FALSE);
  if (args.empty()) return S_OK;
  // The least form, kept for its callers: a whole pattern by reference.
  if (const auto* given = BxVariantObject<BxBitPattern>(args[0])) {
    core::CxbwPatternBitmap bitmap;
    if (!BitmapOf(*given, bitmap)) return E_INVALIDARG;
    if (bitmap == pattern_) return S_OK;
    pattern_ = std::move(bitmap);
    if (GetSafeHwnd()) Invalidate(FALSE);
    *result = BxLongVariant(TRUE);
    return S_OK;
  }
  const LONG style = BxVariantLong(args[0], 0);
  if (style < kFirstStockStyle || style > kLastStockStyle || !pattern_.FromHatchStyle(style)) {
    return S_OK;
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
  *result = BxLongVariant(TRUE);
  return S_OK;
}

LRESULT CBxHatchingPatternView::OnSetFocusMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_SETFOCUS, wParam, lParam);
  // The view takes no input: a Tab sends the focus on to the next control.
  PostMessageW(m_hWnd, WM_KEYDOWN, VK_TAB, kKeyRepeatCount);
  // Both messages are posted, so they are handled after this focus change has finished.
  PostMessageW(m_hWnd, WM_KEYUP, VK_TAB, kKeyRepeatCount | kKeyUpFlags);
  return result;
}

LRESULT CBxHatchingPatternView::OnPaintMessage(WPARAM, LPARAM) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  HGCI context = SharedContext();
  // If attaching fails nothing is drawn, but EndPaint below still runs and validates the window;
  // without it WM_PAINT would keep coming.
  if (dc && context && GciAttachDC(context, dc)) {
    RECT client{};
    GetClientRect(&client);
    BxClipContextTo(context, client);
    // The pattern stays one pixel inside the client area, which leaves the outermost rows and
    // columns to the frame.
    pattern_.Paint(context,
                   RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1},
                   foreground_, background_);
    Frame(context, client, GetSysColor(COLOR_WINDOWFRAME));
    GciSetClipBox(context, nullptr, 0);
    GciDetachDC(context);
  }
  EndPaint(m_hWnd, &paint);
  return 0;
}

// ---- the hatching pattern edit ----

BEGIN_MESSAGE_MAP(CBxHatchingPatternEdit, CBxBuiltInCtrl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInputOptional)
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_MESSAGE(WM_ERASEBKGND, OnEraseMessage)
ON_MESSAGE(WM_GETDLGCODE, OnDialogCode)
ON_MESSAGE(WM_LBUTTONDOWN, OnLeftDown)
ON_MESSAGE(WM_LBUTTONUP, OnLeftUp)
ON_MESSAGE(WM_RBUTTONDOWN, OnRightDown)
ON_MESSAGE(WM_RBUTTONUP, OnRightUp)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
ON_MESSAGE(WM_KEYDOWN, OnKeyDownMessage)
ON_MESSAGE(WM_KEYUP, OnKeyUpMessage)
ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMessage)
ON_MESSAGE(WM_CANCELMODE, OnCancelModeMessage)
END_MESSAGE_MAP()

CBxHatchingPatternEdit::CBxHatchingPatternEdit() {
  StockPart().SetForeColor(kHatchBlack);
  StockPart().SetBackColor(kHatchWhite);
  // The control takes the capture and the focus itself.
  StockPart().SetEventMask(kEventNoCaptureOrFocus);
  HatchEditContext().Enter();
}

CBxHatchingPatternEdit::~CBxHatchingPatternEdit() { HatchEditContext().Leave(); }

HGCI CBxHatchingPatternEdit::SharedContext() { return HatchEditContext().Context(); }

std::span<const CBxHatchingPatternEdit::Entry> CBxHatchingPatternEdit::Numbers() {
  using C = CBxHatchingPatternEdit;
  // Number 1 is a property with a reader and a writer; the others are calls.
  static const Entry numbers[] = {
      {1, &C::GetSize, &C::PutSize},
      {3, nullptr, nullptr, &C::CallClear},
      {4, nullptr, nullptr, &C::CallInvert},
      {5, nullptr, nullptr, &C::CallRotate},
      {6, nullptr, nullptr, &C::CallTakePattern},
  };
  return numbers;
}

BxBitPattern CBxHatchingPatternEdit::Pattern() const { return BitPatternOf(pattern_); }

// CxbwHatchingPattern keeps one bitmap per size. Only the one for the current size is filled; the
// others go into the block as a new object holds them.
void CBxHatchingPatternEdit::GetBlock(uint8_t block[core::kHatchPatternBlockBytes]) const {
  core::CxbwHatchingPattern pattern;
  core::HatchPatternSize size{};
  if (core::HatchPatternSizeOf(pattern_.Size(), &size)) pattern.Bitmap(size) = pattern_;
  pattern.GetBlock(block);
}

// Fills block_ anew at each call. The pointer leads into the control, so the next call overwrites
// the bytes and they end with the control.
const uint8_t* CBxHatchingPatternEdit::DataBlock() {
  GetBlock(block_);
  return block_;
}

void CBxHatchingPatternEdit::DoPropExchange(CPropExchange* px) {
  LoadHatchColours(px, StockPart(), kSavedVersion, foreground_, background_);
}

BOOL CBxHatchingPatternEdit::SubclassWindow(HWND hwnd) {
  if (!CBxBuiltInCtrl::SubclassWindow(hwnd)) return FALSE;
  // The creation handling without a create structure.
  return OnCreateWithoutInputOptional(0, 0) != -1;
}

// Asks a dialog to leave the arrow keys to this control. Tab is not asked for, so it still moves
// the focus on.
LRESULT CBxHatchingPatternEdit::OnDialogCode(WPARAM, LPARAM) { return DLGC_WANTARROWS; }

// Handles the arrow keys before a dialog can use them to move between its controls. TRUE stops
// further dispatch, so a key is not handled a second time through the message map. Other keys and
// messages for other windows take their usual way.
BOOL CBxHatchingPatternEdit::PreTranslateMessage(MSG* msg) {
  if (!msg || !m_hWnd || msg->hwnd != m_hWnd ||
      (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP)) {
    return FALSE;
  }
  switch (msg->wParam) {
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      break;
    default:
      return FALSE;
  }
  if (msg->message == WM_KEYDOWN) {
    OnKeyDownMessage(msg->wParam, msg->lParam);
  } else {
    OnKeyUpMessage(msg->wParam, msg->lParam);
  }
  return TRUE;
}

bool CBxHatchingPatternEdit::HasFocus() const { return m_hWnd && ::GetFocus() == m_hWnd; }

// Finds the largest grid of n equal cells that fits each way, about centred. Its width is a
// multiple of n plus 1 pixel for the closing line. With n = 8 and w = 200, fx is 8 and the grid
// runs from 4 to 197: 193 pixels, or 8 cells of 24 and one line. With w = 203, fx is 3 and it runs
// from 1 to 202 with cells of 25.
CBxHatchingPatternEdit::Grid CBxHatchingPatternEdit::GridOf(const RECT& client) const {
  Grid grid;
  const int n = pattern_.Size();
  const LONG w = client.right - client.left;
  const LONG h = client.bottom - client.top;
  // More than 2 * n pixels are needed each way, 17 for n = 8, which gives cells of at least 2
  // pixels: one for the inside and one for the line. An n of 0 leaves here too, before the
  // divisions below.
  if (n == 0 || 2 * n >= w || 2 * n >= h) return grid;
  const LONG fx = w % n == 0 ? n : w % n;
  const LONG fy = h % n == 0 ? n : h % n;
  grid.rect = RECT{client.left + fx / 2, client.top + fy / 2, client.right + fx / 2 - fx + 1,
                   client.bottom + fy / 2 - fy + 1};
  grid.cellWidth = (grid.rect.right - grid.rect.left) / n;
  grid.cellHeight = (grid.rect.bottom - grid.rect.top) / n;
  return grid;
}

// Answers (-1, -1) for a point outside the grid or when there is no grid; callers test cell.x < 0.
// A grid line belongs to the cell on its left or above it: with the grid starting at 4 and cells
// of 24, x = 28 is still column 0 and x = 29 is column 1.
POINT CBxHatchingPatternEdit::CellAt(POINT point) const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  const Grid grid = GridOf(client);
  const RECT& r = grid.rect;
  if (grid.Empty() || point.x < r.left || point.x >= r.right || point.y < r.top ||
      point.y >= r.bottom) {
    return POINT{-1, -1};
  }
  const int n = pattern_.Size();
  POINT cell{0, n - 1};
  for (int k = 1; k < n; ++k) {
    if (r.left + 1 + k * grid.cellWidth <= point.x) cell.x = k;
  }
  for (int j = 0; j < n; ++j) {
    if (point.y < r.top + (j + 1) * grid.cellHeight + 1) {
      cell.y = j;
      break;
    }
  }
  return cell;
}

void CBxHatchingPatternEdit::DrawCell(HGCI context, const Grid& grid, POINT cell) {
  // The cell's inside, between the grid lines.
  const LONG left = grid.rect.left + cell.x * grid.cellWidth + 1;
  const LONG top = grid.rect.top + cell.y * grid.cellHeight + 1;
  // Right and bottom lie on the next grid line and are outside the fill, so a cell can be redrawn
  // without harming the lines. A cell of 24 has an inside of 23 pixels.
  const LONG right = left + grid.cellWidth - 1;
  const LONG bottom = top + grid.cellHeight - 1;
  const COLORREF colour = pattern_.GetPixel(cell.x, cell.y) ? foreground_ : background_;
  FillInColour(context, left, top, right, bottom, colour);
  // The mark depends on the focus and on cursor_, so a change of either has to redraw the cell
  // concerned, both to add the mark and to take it away.
  if (!HasFocus() || cell.x != cursor_.x || cell.y != cursor_.y) return;
  // The cursor mark: a cross through the cell's middle row and column.
  GciSetLineColor(context, Inverse(colour));
  const LONG middleY = top + (grid.cellHeight - 1) / 2;
  const LONG middleX = left + (grid.cellWidth - 1) / 2;
  GciLine(context, left, middleY, right, middleY);
  GciLine(context, middleX, top, middleX, bottom);
}

// With lines false only the cells are drawn. DrawCell stays between the lines, so those of the
// last full painting are still there.
void CBxHatchingPatternEdit::DrawGrid(HGCI context, const Grid& grid, bool lines) {
  BxClipContextTo(context, grid.rect);
  GciSetBrushOrigin(context, grid.rect.left, grid.rect.top, 0);
  const int n = pattern_.Size();
  // The set cells first, then the clear ones.
  for (bool set : {true, false}) {
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        if (pattern_.GetPixel(x, y) == set) DrawCell(context, grid, POINT{x, y});
      }
    }
  }
  if (lines) {
    Frame(context, grid.rect, GetSysColor(COLOR_WINDOWFRAME));
    GciSetLineColor(context, GetSysColor(COLOR_BTNSHADOW));
    for (int k = 1; k < n; ++k) {
      // Line k lies just before the inside of cell k, and starts one pixel inside the frame.
      const LONG x = grid.rect.left + k * grid.cellWidth;
      const LONG y = grid.rect.top + k * grid.cellHeight;
      GciLine(context, x, grid.rect.top + 1, x, grid.rect.bottom - 1);
      GciLine(context, grid.rect.left + 1, y, grid.rect.right - 1, y);
    }
  }
  GciSetClipBox(context, nullptr, 0);
}

LRESULT CBxHatchingPatternEdit::OnPaintMessage(WPARAM, LPARAM) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  HGCI context = SharedContext();
  if (dc && context && GciAttachDC(context, dc)) {
    RECT client{};
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const Grid grid = GridOf(client);
    // A window too small for cells shows only a framed face.
    if (grid.Empty()) {
      FillInColour(context, client.left, client.top, client.right, client.bottom, face);
      Frame(context, client, GetSysColor(COLOR_WINDOWFRAME));
    } else {
      const RECT& g = grid.rect;
      // The margins are four strips that do not overlap: the upper and lower ones take the full
      // width, the side ones only the grid's height.
      FillInColour(context, client.left, client.top, client.right, g.top, face);
      FillInColour(context, client.left, g.bottom, client.right, client.bottom, face);
      FillInColour(context, client.left, g.top, g.left, g.bottom, face);
      FillInColour(context, g.right, g.top, client.right, g.bottom, face);
      DrawGrid(context, grid, true);
    }
    GciDetachDC(context);
  }
  EndPaint(m_hWnd, &paint);
  return 0;
}

// Draws straight on the window between paintings. When the window is hidden, has no grid or cannot
// be attached, the step is skipped; a later WM_PAINT draws from pattern_ anyway.
void CBxHatchingPatternEdit::RedrawCells(const std::vector<POINT>& cells) {
  if (!m_hWnd || !IsWindowVisible(m_hWnd)) return;
  RECT client{};
  GetClientRect(&client);
  const Grid grid = GridOf(client);
  if (grid.Empty()) return;
  HatchWindowDrawing drawing(m_hWnd, SharedContext());
  if (!drawing) return;
  BxClipContextTo(SharedContext(), grid.rect);
  for (POINT cell : cells) DrawCell(SharedContext(), grid, cell);
}

void CBxHatchingPatternEdit::RedrawAll() {
  if (!m_hWnd || !IsWindowVisible(m_hWnd)) return;
  RECT client{};
  GetClientRect(&client);
  const Grid grid = GridOf(client);
  if (grid.Empty()) return;
  HatchWindowDrawing drawing(m_hWnd, SharedContext());
  if (drawing) DrawGrid(SharedContext(), grid, false);
}

// cursor_ changes before the redraw because DrawCell compares with it: the old cell loses the mark
// and the new one gets it. A move to the same cell still redraws it, which shows a changed value,
// but raises no focus event.
void CBxHatchingPatternEdit::MoveCursor(POINT cell) {
  const POINT old = cursor_;
  cursor_ = cell;
  RedrawCells({old, cell});
  if (old.x != cell.x || old.y != cell.y)
    BxRaiseControlEvent(EVENT_OBJECT_FOCUS, m_hWnd, ChildOf(cell));
}

// Columns and rows are reported from 1, so the upper left cell is (1, 1).
bool CBxHatchingPatternEdit::FireCellChanged(POINT cell) {
  return StockPart().FireEvent(kHatchEventCellChanged, PTS_I4 PTS_I4, static_cast<LONG>(cell.x + 1),
                               static_cast<LONG>(cell.y + 1));
}

// After a false answer from FireEvent neither this method nor its callers touch the control again.
// Keep the report as the last step of a handler.
bool CBxHatchingPatternEdit::ReportChange(POINT cell) {
  if (!FireCellChanged(cell)) return false;
  BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd, ChildOf(cell));
  return true;
}

LRESULT CBxHatchingPatternEdit::OnButtonDown(bool left, LPARAM lParam) {
  // While a key is held, clicks are ignored; the key's release or the loss of the focus ends that.
  if (state_ == kKeyHeld) return 0;
  const POINT cell = CellAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (cell.x < 0) return 0;
  state_ = left ? kPainting : kErasing;
  SetCapture();
  // If the focus is new, OnSetFocusMessage runs within this call and marks the old cursor cell;
  // MoveCursor below takes that mark away.
  SetFocus();
  // Read before the pixel is overwritten. A click on a cell that already has the wanted value
  // moves the cursor but reports no change.
  const bool changed = pattern_.GetPixel(cell.x, cell.y) != left;
  pattern_.SetPixel(cell.x, cell.y, left);
  MoveCursor(cell);
  if (changed) ReportChange(cell);
  return 0;
}

// The drag ends only if the given state is still the current one. A second button pressed
// meanwhile switches state_ in OnButtonDown, and a release for the earlier state then changes
// nothing.
LRESULT CBxHatchingPatternEdit::OnButtonUp(int state) {
  if (::GetCapture() == m_hWnd && state_ == state) {
    state_ = kIdle;
    ReleaseCapture();
  }
  return 0;
}

// A fast drag skips cells between two mouse messages, and GDI's line drawing picks the ones to
// fill in. They come back row by row from the top, not in drawing order. The list is empty if the
// bitmap or device context cannot be made.
std::vector<POINT> CBxHatchingPatternEdit::LineCells(POINT from, POINT to) const {
  const int n = pattern_.Size();
  // Drawing from the right end to the left makes a drag and its way back cover the same cells.
  if (from.x < to.x) std::swap(from, to);
  // Drawn in black on a white one-bit bitmap of the pattern's size.
  std::vector<POINT> cells;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateBitmap(n, n, 1, 1, nullptr);
  if (!dc || !bitmap) {
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
    return cells;
  }
  HGDIOBJ bitmapBefore = SelectObject(dc, bitmap);
  const RECT whole{0, 0, n, n};
  FillRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HGDIOBJ penBefore = SelectObject(dc, GetStockObject(BLACK_PEN));
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
  // LineTo leaves out the end point and draws nothing when both ends are equal, so the ends are
  // set by hand.
  SetPixel(dc, from.x, from.y, kHatchBlack);
  SetPixel(dc, to.x, to.y, kHatchBlack);
  // A thin line crosses at most n cells, so the limit of 2 * n does not cut it short.
  for (int y = 0; y < n && cells.size() < static_cast<size_t>(2 * n); ++y) {
    for (int x = 0; x < n && cells.size() < static_cast<size_t>(2 * n); ++x) {
      if ((GetPixel(dc, x, y) & 0xFFFFFF) == kHatchBlack) cells.push_back(POINT{x, y});
    }
  }
  // A bitmap cannot be deleted while it is selected, so the earlier objects go back first.
  SelectObject(dc, penBefore);
  SelectObject(dc, bitmapBefore);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return cells;
}

// Event 2 fires for each move over a cell, even within the same cell and with no button down.
// Painting follows only in a drag that has reached another cell.
LRESULT CBxHatchingPatternEdit::OnMouseMoveMessage(WPARAM, LPARAM lParam) {
  const POINT cell = CellAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (cell.x < 0) return 0;
  if (!StockPart().FireEvent(kHatchEventMouseOverCell, PTS_I4 PTS_I4, static_cast<LONG>(cell.x + 1),
                             static_cast<LONG>(cell.y + 1))) {
    return 0;
  }
  if ((state_ != kPainting && state_ != kErasing) || (cell.x == cursor_.x && cell.y == cursor_.y)) {
    return 0;
  }
  const bool set = state_ == kPainting;
  const std::vector<POINT> line = LineCells(cursor_, cell);
  for (POINT c : line) pattern_.SetPixel(c.x, c.y, set);
  const POINT old = cursor_;
  cursor_ = cell;
  std::vector<POINT> redrawn = line;
  // A complete line already holds the old cursor cell. The extra entry matters when LineCells came
  // back empty, so that the mark still leaves that cell.
  redrawn.push_back(old);
  RedrawCells(redrawn);
  // Event 1 for the reached cell, then the focus, then one value change a
  // changed cell (the reached cell is among them).
  if (!FireCellChanged(cell)) return 0;
  BxRaiseControlEvent(EVENT_OBJECT_FOCUS, m_hWnd, ChildOf(cell));
  for (POINT c : line) BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd, ChildOf(c));
  return 0;
}

LRESULT CBxHatchingPatternEdit::OnKeyDownMessage(WPARAM wParam, LPARAM lParam) {
  RECT client{};
  GetClientRect(&client);
  // Keys do nothing during a mouse drag or without a grid. The grid test also keeps n from being 0
  // in the remainders below.
  if (state_ == kPainting || state_ == kErasing || GridOf(client).Empty()) return 0;
  const int n = pattern_.Size();
  bool changed = false;
  switch (wParam) {
    case VK_SHIFT:
    case VK_SPACE:
      state_ = kKeyHeld;
      // Only the first WM_KEYDOWN of a press toggles the cell; otherwise auto-repeat would switch
      // it back and forth.
      if (!(lParam & kKeyRepeatFlag)) {
        pattern_.SetPixel(cursor_.x, cursor_.y, !pattern_.GetPixel(cursor_.x, cursor_.y));
        RedrawCells({cursor_});
        changed = true;
      }
      break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      state_ = kKeyHeld;
      POINT target = cursor_;
      // The cursor wraps round: with n = 8, left from column 0 gives (0 + 7) % 8 = 7. Adding n - 1
      // avoids a negative operand, as -1 % 8 is -1 in C++.
      if (wParam == VK_LEFT) target.x = (target.x + n - 1) % n;
      if (wParam == VK_RIGHT) target.x = (target.x + 1) % n;
      if (wParam == VK_UP) target.y = (target.y + n - 1) % n;
      if (wParam == VK_DOWN) target.y = (target.y + 1) % n;
      // With Shift down the value of the cell being left is copied to the target, so moving on
      // draws a line. The first Shift press has already toggled the starting cell. The value has
      // to be read before MoveCursor changes cursor_.
      const bool value = pattern_.GetPixel(cursor_.x, cursor_.y);
      if (GetKeyState(VK_SHIFT) < 0 && pattern_.GetPixel(target.x, target.y) != value) {
        pattern_.SetPixel(target.x, target.y, value);
        changed = true;
      }
      MoveCursor(target);
      break;
    }
    default:
      return DefWindowProc(WM_KEYDOWN, wParam, lParam);
  }
  // After an arrow key cursor_ is already the target, which is the cell that changed.
  if (changed) ReportChange(cursor_);
  return 0;
}

LRESULT CBxHatchingPatternEdit::OnKeyUpMessage(WPARAM wParam, LPARAM lParam) {
  // The release of any key ends the held state, even if another key is still down.
  if (state_ == kKeyHeld) state_ = kIdle;
  return DefWindowProc(WM_KEYUP, wParam, lParam);
}

LRESULT CBxHatchingPatternEdit::OnSetFocusMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_SETFOCUS, wParam, lParam);
  RedrawCells({cursor_});
  return result;
}

LRESULT CBxHatchingPatternEdit::OnKillFocusMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_KILLFOCUS, wParam, lParam);
  // Without the focus, the release of a key goes to another window, so the state is dropped here
  // and cannot stay stuck.
  state_ = kIdle;
  RedrawCells({cursor_});
  return result;
}

// Used by the accessibility object. It leaves the cursor where it is and reports only a real
// change.
void CBxHatchingPatternEdit::ChangeCell(POINT cell, bool set) {
  if (pattern_.GetPixel(cell.x, cell.y) == set) return;
  pattern_.SetPixel(cell.x, cell.y, set);
  RedrawCells({cell});
  ReportChange(cell);
}

LRESULT CBxHatchingPatternEdit::OnCancelModeMessage(WPARAM wParam, LPARAM lParam) {
  // Stops an unfinished drag; cells painted so far stay as they are.
  if (::GetCapture() == m_hWnd) ReleaseCapture();
  state_ = kIdle;
  return DefWindowProc(WM_CANCELMODE, wParam, lParam);
}

HRESULT CBxHatchingPatternEdit::GetSize(VARIANT* value) {
  *value = BxLongVariant(pattern_.Size());
  return S_OK;
}

// A size other than 8, 16, 24 or 32 is passed over, still with S_OK. The cursor returns to the
// first cell, since (20, 20) of a 32 wide pattern has no place in one of 8. Everything is
// repainted because the cells and margins change with the size.
HRESULT CBxHatchingPatternEdit::PutSize(const VARIANT& value) {
  const LONG size = BxVariantLong(value);
  if (!IsPatternSize(size) || size == pattern_.Size()) return S_OK;
  pattern_.Rescale(size);
  cursor_ = POINT{0, 0};
  if (GetSafeHwnd() && IsWindowVisible(m_hWnd)) Invalidate(TRUE);
  return S_OK;
}

// Answers TRUE even when there was nothing to clear.
HRESULT CBxHatchingPatternEdit::CallClear(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(TRUE);
  if (pattern_.IsEmpty()) return S_OK;
  pattern_.Release();
  RedrawAll();
  return S_OK;
}

HRESULT CBxHatchingPatternEdit::CallInvert(const std::vector<VARIANT>&, VARIANT* result) {
  pattern_.Invert();
  RedrawAll();
  *result = BxLongVariant(TRUE);
  return S_OK;
}

// Turns the pattern a quarter clockwise. The new (x, y) comes from the old (y, n - 1 - x): with n
// = 8 the new (7, 0) takes the old (0, 0), so the upper left corner goes to the upper right.
HRESULT CBxHatchingPatternEdit::CallRotate(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(TRUE);
  const int n = pattern_.Size();
  int set = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) set += pattern_.GetPixel(x, y) ? 1 : 0;
  // A pattern that is all clear or all set looks the same after a turn, so the work is skipped.
  if (set == 0 || set == n * n) return S_OK;
  // A second bitmap is needed, because turning in place would read cells already overwritten.
  core::CxbwPatternBitmap turned(n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) turned.SetPixel(x, y, pattern_.GetPixel(y, n - 1 - x));
  }
  pattern_ = std::move(turned);
  RedrawAll();
  return S_OK;
}

// Takes the same arguments as the view's CallShowPattern. pattern_ is replaced only once the
// argument is accepted, so a refusal leaves pattern and cursor alone.
HRESULT CBxHatchingPatternEdit::CallTakePattern(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxLongVariant(FALSE);
  if (args.empty()) return S_OK;
  core::CxbwPatternBitmap made = pattern_;
  // The least form, kept for its callers: a whole pattern by reference.
  if (const auto* given = BxVariantObject<BxBitPattern>(args[0])) {
    if (!BitmapOf(*given, made)) return E_INVALIDARG;
  } else {
    const LONG style = BxVariantLong(args[0], 0);
    if (style < kFirstStockStyle || style > kLastStockStyle || !made.FromHatchStyle(style)) {
      return S_OK;
    }
  }
  // Compared before the move replaces the old size. Another size changes the grid and needs a full
  // repaint; with the same size the cells are enough.
  const bool resized = made.Size() != pattern_.Size();
  pattern_ = std::move(made);
  if (resized) {
    cursor_ = POINT{0, 0};
    if (GetSafeHwnd()) Invalidate(TRUE);
  } else {
    RedrawAll();
  }
  *result = BxLongVariant(TRUE);
  return S_OK;
}

// ---- what accessibility clients see ----

namespace {

// The text goes out as a new BSTR, which the receiver has to free.
HRESULT AnswerCopy(const std::u16string& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Also serves for roles and states. The old content is not cleared, so the variant must hold
// nothing that needs freeing.
void SetChild(VARIANT* out, LONG child) {
  out->vt = VT_I4;
  out->lVal = child;
}

// The bits every object of a control answers for its window: unavailable
// while disabled, invisible while hidden.
LONG WindowStateBits(HWND window) {
  // A null window counts as both disabled and hidden, since the two tests answer FALSE for it.
  LONG bits = 0;
  if (!IsWindowEnabled(window)) bits |= STATE_SYSTEM_UNAVAILABLE;
  if (!IsWindowVisible(window)) bits |= STATE_SYSTEM_INVISIBLE;
  return bits;
}

}  // namespace

HRESULT CBxHatchingPatternViewAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  SetChild(role, ROLE_SYSTEM_GRAPHIC);
  return S_OK;
}

HRESULT CBxHatchingPatternViewAccessible::get_accState(VARIANT child, VARIANT* state) {
  const HRESULT result = CBxAccessible::get_accState(child, state);
  if (FAILED(result)) return result;
  // Bits can be changed only in a number, so an answer of another type is dropped and replaced by
  // 0.
  if (state->vt != VT_I4) {
    VariantClear(state);
    SetChild(state, 0);
  }
  state->lVal &= ~(STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE);
  state->lVal |= WindowStateBits(view_.GetSafeHwnd());
  return S_OK;
}

LONG CBxHatchingPatternEditAccessible::Cells() const {
  const LONG n = edit_.pattern_.Size();
  return n * n;
}

// Children count from 1, row by row: in an 8 wide pattern child 11 has index 10 and is column 2,
// row 1. The child must have passed IsValidChild; with a size of 0 no cell number does, which
// keeps the divisions from dividing by 0.
POINT CBxHatchingPatternEditAccessible::CellOf(const VARIANT& child) const {
  if (IsSelfChildId(child) || child.vt != VT_I4) return POINT{-1, -1};
  const LONG n = edit_.pattern_.Size();
  const LONG index = child.lVal - 1;
  return POINT{index % n, index / n};
}

BOOL CBxHatchingPatternEditAccessible::IsValidChild(const VARIANT& child) {
  if (IsSelfChildId(child)) return TRUE;
  return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= Cells();
}

HRESULT CBxHatchingPatternEditAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = Cells();
  return S_OK;
}

HRESULT CBxHatchingPatternEditAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::get_accName(child, name);
  return BxAnswerResourceText(kStringCellName, name);
}

HRESULT CBxHatchingPatternEditAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::get_accValue(child, value);
  const POINT cell = CellOf(child);
  return BxAnswerResourceText(
      edit_.pattern_.GetPixel(cell.x, cell.y) ? kStringForeground : kStringBackground, value);
}

HRESULT CBxHatchingPatternEditAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The role is given as text, not as a system role number. Without a text the variant stays empty
  // and the answer is S_FALSE.
  const std::u16string text =
      BxResourceText(IsSelfChildId(child) ? kStringControlRole : kStringCellRole);
  if (text.empty()) return S_FALSE;
  role->vt = VT_BSTR;
  return AnswerCopy(text, &role->bstrVal);
}

HRESULT CBxHatchingPatternEditAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  const HWND window = edit_.GetSafeHwnd();
  LONG bits = WindowStateBits(window);
  const bool focused = edit_.HasFocus();
  // A disabled control gets no focus bits. A cell is focusable only while the control has the
  // focus, and only the cursor's cell is focused.
  if (window && IsWindowEnabled(window)) {
    if (IsSelfChildId(child)) {
      if (::GetActiveWindow()) bits |= STATE_SYSTEM_FOCUSABLE;
      if (focused) bits |= STATE_SYSTEM_FOCUSED;
    } else if (focused) {
      const POINT cell = CellOf(child);
      bits |= STATE_SYSTEM_FOCUSABLE;
      if (cell.x == edit_.cursor_.x && cell.y == edit_.cursor_.y) bits |= STATE_SYSTEM_FOCUSED;
    }
  }
  SetChild(state, bits);
  return S_OK;
}

HRESULT CBxHatchingPatternEditAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  if (!edit_.HasFocus()) return S_FALSE;
  // The focus is reported as the cursor's cell, not as the control itself.
  SetChild(focus, edit_.ChildOf(edit_.cursor_));
  return S_OK;
}

HRESULT CBxHatchingPatternEditAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::get_accDefaultAction(child, action);
  // The text names what the action would do, so a set cell offers the background.
  const POINT cell = CellOf(child);
  return BxAnswerResourceText(
      edit_.pattern_.GetPixel(cell.x, cell.y) ? kStringMakeBackground : kStringMakeForeground,
      action);
}

HRESULT CBxHatchingPatternEditAccessible::accSelect(LONG flags, VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
  const HWND window = edit_.GetSafeHwnd();
  // The cursor moves only in a control that already has the focus; this method does not fetch it.
  if (!window || !IsWindowEnabled(window) || !edit_.HasFocus()) return S_FALSE;
  if (IsSelfChildId(child)) return S_OK;
  edit_.MoveCursor(CellOf(child));
  return S_OK;
}

HRESULT CBxHatchingPatternEditAccessible::accLocation(LONG* left, LONG* top, LONG* width,
                                                      LONG* height, VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::accLocation(left, top, width, height, child);
  RECT client{};
  ::GetClientRect(edit_.GetSafeHwnd(), &client);
  const CBxHatchingPatternEdit::Grid grid = edit_.GridOf(client);
  if (grid.Empty()) return S_FALSE;
  const POINT cell = CellOf(child);
  POINT corner{grid.rect.left + cell.x * grid.cellWidth + 1,
               grid.rect.top + cell.y * grid.cellHeight + 1};
  ::ClientToScreen(edit_.GetSafeHwnd(), &corner);
  *left = corner.x;
  *top = corner.y;
  *width = grid.cellWidth;
  *height = grid.cellHeight;
  return S_OK;
}

HRESULT CBxHatchingPatternEditAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG cells = Cells();
  if (IsSelfChildId(start)) {
    if (direction == NAVDIR_FIRSTCHILD || direction == NAVDIR_LASTCHILD) {
      SetChild(end, direction == NAVDIR_FIRSTCHILD ? 1 : cells);
      return S_OK;
    }
    return CBxAccessible::accNavigate(direction, start, end);
  }
  const LONG n = edit_.pattern_.Size();
  const LONG from = start.lVal;
  const POINT cell = CellOf(start);
  LONG to = 0;
  switch (direction) {
    // Up and down may leave the range of children, which the test after the switch catches: up
    // from child 3 of an 8 wide pattern gives -5.
    case NAVDIR_UP:
      to = from - n;
      break;
    case NAVDIR_DOWN:
      to = from + n;
      break;
    case NAVDIR_LEFT:
      // The column is tested because a step sideways at the edge would land in another row: left
      // of child 9, in column 0, is 8, the end of the row above.
      to = cell.x > 0 ? from - 1 : 0;
      break;
    case NAVDIR_RIGHT:
      to = cell.x < n - 1 ? from + 1 : 0;
      break;
    case NAVDIR_NEXT:
      // Next and previous do run on across rows, so 9 follows 8.
      to = from + 1;
      break;
    case NAVDIR_PREVIOUS:
      to = from - 1;
      break;
    default:
      // A cell has no children of its own.
      return S_FALSE;
  }
  if (to < 1 || to > cells) return S_FALSE;
  SetChild(end, to);
  return S_OK;
}

HRESULT CBxHatchingPatternEditAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  const HWND window = edit_.GetSafeHwnd();
  POINT point{x, y};
  RECT client{};
  if (!window || !::ScreenToClient(window, &point) || !::GetClientRect(window, &client) ||
      point.x < client.left || point.x >= client.right || point.y < client.top ||
      point.y >= client.bottom) {
    return S_FALSE;
  }
  const POINT cell = edit_.CellAt(point);
  // A point in the margin around the grid belongs to the control itself.
  SetChild(child, cell.x < 0 ? CHILDID_SELF : edit_.ChildOf(cell));
  return S_OK;
}

HRESULT CBxHatchingPatternEditAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::accDoDefaultAction(child);
  const POINT cell = CellOf(child);
  edit_.ChangeCell(cell, !edit_.pattern_.GetPixel(cell.x, cell.y));
  return S_OK;
}

HRESULT CBxHatchingPatternEditAccessible::put_accValue(VARIANT child, BSTR value) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::put_accValue(child, value);
  const std::u16string given(com::BstrView(value));
  const std::u16string foreground = BxResourceText(kStringForeground);
  const std::u16string background = BxResourceText(kStringBackground);
  // Only the two texts that get_accValue answers are taken, compared exactly. An empty text is
  // refused by itself, as it would match a resource text that came back empty.
  if (given.empty() || (given != foreground && given != background)) return E_INVALIDARG;
  edit_.ChangeCell(CellOf(child), given == foreground);
  return S_OK;
}
