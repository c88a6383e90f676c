/*
 * Shows line patterns and lets the user edit them: a display-only view, an editor strip of cells,
 * and a painter for owner-drawn list items. For the view and the painter a pattern word becomes
 * alternating run lengths, which SelectedDashPen turns into a pen; the edit draws its cells as
 * filled boxes instead. In the edit, mouse, keyboard and accessibility requests meet in SetCell
 * and MoveCursor, which update the state, draw at once through WindowDrawing and raise events.
 * Drawing needs a device context attached to the shared graphics context, and each successful
 * attach is paired with a detach.
 */
#include "LineStyleControls.h"

#include <algorithm>
#include <string>

#include "../framework/BxAccessible.h"
#include "ControlHelpers.h"
#include "PickerLists.h"
#include "SharedGciContext.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciFill.h"
#include "bwgci/GciStyles.h"
#include "com/Bstr.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr LONG kLineStyleKeyRepeatCount = 1;
// Bit 30 of a WM_KEYDOWN lParam: set when the key was already down, so it marks the repeats of a
// held key.
constexpr LPARAM kLineStyleKeyRepeatFlag = 0x40000000;
constexpr int kItemPenWidth = 2;
constexpr LONG kItemInset = 5;

// The accessible texts of the line-style edit: string resources.
constexpr UINT kStringCellName = 65493;   // "点"
constexpr UINT kStringDrawn = 65495;      // "前景色"
constexpr UINT kStringGap = 65496;        // "背景色"
constexpr UINT kStringMakeDrawn = 65497;  // "前景色にする"
constexpr UINT kStringMakeGap = 65498;    // "背景色にする"
constexpr UINT kStringEditRole = 65499;   // "線種編集"
constexpr UINT kStringCellRole = 65500;   // "線種情報"

CBxSharedGciContext& ViewContext() {
  static CBxSharedGciContext shared;
  return shared;
}

CBxSharedGciContext& EditContext() {
  static CBxSharedGciContext shared;
  return shared;
}

// The views and the edits each share one context, made by the first
// control of the class and freed with the last. Not built yet: pixel map
// mode and the controls' small font record on the new context wait for the
// graphics library's map mode and font calls; a context draws in pixels
// already, and these controls draw no text through it.

// Fills (left, top, right, bottom), right and bottom outside, in a colour
// through the filling bracket.
void Fill(HGCI context, LONG left, LONG top, LONG right, LONG bottom, COLORREF colour) {
  // The fill colour found here is put back at the end, because the context is shared by the
  // controls of a class and by successive drawing steps.
  const COLORREF before = GciSetFillColor(context, colour);
  GciBeginFill(context);
  GciRectangle(context, left, top, right, bottom);
  GciEndFill(context);
  GciSetFillColor(context, before);
}

// A dashed pen of the runs (user dashes) or of a stock style, selected
// while the object lives.
class SelectedDashPen {
 public:
  SelectedDashPen(HGCI context, COLORREF colour, int width, const std::vector<int32_t>* runs,
                  int32_t stockStyle)
      : context_(context) {
    // Runs, when given, win over stockStyle. The description points into the caller's vector
    // rather than holding its own copy, so the vector is to be declared before this object.
    const GciDashDescription dash =
        runs
            ? GciDashDescription{GCI_DASH_USER, 0, static_cast<int32_t>(runs->size()), runs->data()}
            : GciDashDescription{stockStyle, 0, 0, nullptr};
    const GciPenDescription pen{GCI_PEN_DASHED, colour, width, &dash};
    // When creation fails pen_ stays null: nothing is selected, the object tests false and the
    // destructor does nothing.
    if (GciCreatePen(context, &pen, &pen_)) before_ = GciSelectObject(context, pen_);
  }
  ~SelectedDashPen() {
    if (!pen_) return;
    // The earlier object goes back first, so the pen is no longer selected in the context when it
    // is released.
    GciSelectObject(context_, before_);
    GciReleaseObject(pen_);
  }
  // A copy would put back the old object and release the same pen a second time.
  SelectedDashPen(const SelectedDashPen&) = delete;
  SelectedDashPen& operator=(const SelectedDashPen&) = delete;
  explicit operator bool() const { return pen_ != nullptr; }

 private:
  HGCI context_;
  HGCIOBJ pen_ = nullptr;
  HGCIOBJ before_ = nullptr;
};

// The context on a window's device context for one drawing step.
class WindowDrawing {
 public:
  WindowDrawing(HWND window, HGCI context) : window_(window), context_(context) {
    // A hidden or missing window gives an object that tests false, and the caller skips its
    // drawing. The state is already in the members, so a later WM_PAINT shows it.
    if (!context_ || !window_ || !IsWindowVisible(window_)) return;
    dc_ = GetDC(window_);
    if (dc_ && !GciAttachDC(context_, dc_)) {
      ReleaseDC(window_, dc_);
      dc_ = nullptr;
    }
  }
  ~WindowDrawing() {
    if (!dc_) return;
    // The context lets go of the device context before that goes back to the window; releasing
    // first would leave the context attached to a DC it no longer owns.
    GciDetachDC(context_);
    ReleaseDC(window_, dc_);
  }
  WindowDrawing(const WindowDrawing&) = delete;
  WindowDrawing& operator=(const WindowDrawing&) = delete;
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HGCI context_;
  HDC dc_ = nullptr;
};

// The colours of a loaded property set: stored version 0x10000 only.
bool LoadStockColours(CPropExchange* px, IBxCtrl& stock, DWORD savedVersion) {
  // False here means "keep your colours": it comes when saving as well as when the stored version
  // is a different one, and in both cases the stock properties are not loaded.
  if (!px->IsLoading()) return false;
  DWORD version = savedVersion;
  px->ExchangeVersion(version, savedVersion, TRUE);
  if (version != savedVersion) return false;
  stock.LoadStockProperties(px);
  return true;
}

VARIANT LongVariant(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

}  // namespace

// ---- the pattern form ----

int LineStyleCell(const LineStylePattern& pattern, int cell) {
  // The limit is the word's capacity, not the pattern's length, so a cell past the length still
  // answers with its stored bit. -1 marks a number outside the word.
  if (cell < 0 || cell >= kLineStyleMaxCells) return -1;
  return core::LinePatternBit(pattern.word, cell) ? 1 : 0;
}

namespace {

// A negative value toggles, 0 clears and another value sets the cell. The result tells whether the
// cell number was valid, not whether the bit changed: setting a drawn cell again still answers 1.
int ChangeCell(LineStylePattern& pattern, int cell, int value) {
  if (cell < 0 || cell >= kLineStyleMaxCells) return 0;
  const DWORD bit = core::WithLinePatternBit(0, cell);
  const bool drawn = value < 0 ? !(pattern.word & bit) : value != 0;
  pattern.word = drawn ? (pattern.word | bit) : (pattern.word & ~bit);
  return 1;
}

}  // namespace

int SetLineStyleCell(LineStylePattern& pattern, int cell) { return ChangeCell(pattern, cell, 1); }
int ClearLineStyleCell(LineStylePattern& pattern, int cell) { return ChangeCell(pattern, cell, 0); }
int ToggleLineStyleCell(LineStylePattern& pattern, int cell) {
  return ChangeCell(pattern, cell, -1);
}

// The runs alternate drawn, gap, drawn and so on, always beginning with a drawn one. Cells 1 1 0 1
// 0 0 give 2, 1, 1, 2. A pattern that starts with a gap gets a first run of 0: cells 0 1 1 give 0,
// 1, 2. The runs add up to the cell count, and a length of 0 gives an empty list.
std::vector<int32_t> LineStyleDashRuns(const LineStylePattern& pattern) {
  std::vector<int32_t> runs;
  const int count = std::min<int>(pattern.length, kLineStyleMaxCells);
  if (count <= 0) return runs;
  bool drawn = true;
  int32_t run = 0;
  for (int cell = 0; cell < count; ++cell) {
    if (core::LinePatternBit(pattern.word, cell) != drawn) {
      runs.push_back(run);
      drawn = !drawn;
      run = 0;
    }
    ++run;
  }
  // The loop stores a run only when the value changes, so the last one is still open here.
  runs.push_back(run);
  return runs;
}

// ---- the item painter ----

void DrawLineStyleFocus(HGCI context, const RECT& rect) {
  // White combined by XOR inverts the pixels beneath, so the frame shows on light and dark
  // backgrounds, and drawing it a second time over the same rectangle takes it away. The raster
  // mode and line style are set back afterwards, since later drawing on the shared context expects
  // plain copying.
  GciSetBkMode(context, GCI_BK_TRANSPARENT);
  const COLORREF colour = GciSetLineColor(context, kWhite);
  const GciLineStyle dotted{GCI_LINE_DOTTED};
  GciSetLineStyle(context, &dotted);
  GciSetRop(context, GCI_ROP_XOR);
  GciRectangle(context, rect.left, rect.top, rect.right, rect.bottom);
  GciSetRop(context, GCI_ROP_COPY);
  GciSetLineStyle(context, nullptr);
  GciSetLineColor(context, colour);
}

void DrawLineStyleItem(HGCI context, const DRAWITEMSTRUCT& item,
                       const BxLineStyleItemPainting& painting) {
  // From here to the detach at the end there is no early return; one added in between would leave
  // the context attached to the caller's device context.
  if (!context || !item.hDC || !GciAttachDC(context, item.hDC)) return;
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF back = GetSysColor(COLOR_WINDOW);
  // Disabled is tested before selected, so an item that is both shows grey text and no highlight.
  if (item.itemState & ODS_DISABLED) {
    text = GetSysColor(COLOR_GRAYTEXT);
    if (painting.select && !painting.oldSystem) back = GetSysColor(COLOR_BTNFACE);
  } else if (item.itemState & ODS_SELECTED) {
    text = GetSysColor(COLOR_HIGHLIGHTTEXT);
    back = GetSysColor(COLOR_HIGHLIGHT);
  }
  const RECT& r = item.rcItem;
  // The item rectangle's right and bottom edges lie outside it.
  Fill(context, r.left, r.top, r.right, r.bottom, back);
  const auto* data = reinterpret_cast<const BxLineStyleItem*>(item.itemData);
  // Windows passes an item number of -1 for an empty list or combo box. Such a call gets the
  // background and, if asked for, the focus frame, but no content.
  if (item.itemID != static_cast<UINT>(-1) && data) {
    const LONG middle = (r.top + r.bottom) / 2;
    if (data->kind == kLineStyleSpecial) {
      // The name is written by plain GDI, not through the context. The font is the one the owning
      // window reports; a device context without a window, such as a memory one, keeps the font
      // already selected in it.
      HWND owner = WindowFromDC(item.hDC);
      HFONT font = owner ? reinterpret_cast<HFONT>(SendMessageW(owner, WM_GETFONT, 0, 0)) : nullptr;
      HGDIOBJ before = font ? SelectObject(item.hDC, font) : nullptr;
      const COLORREF textBefore = SetTextColor(item.hDC, text);
      const COLORREF backBefore = SetBkColor(item.hDC, back);
      TextOutW(item.hDC, r.left + kItemInset, r.top, data->name.c_str(),
               static_cast<int>(data->name.size()));
      SetBkColor(item.hDC, backBefore);
      SetTextColor(item.hDC, textBefore);
      if (before) SelectObject(item.hDC, before);
    } else {
      std::vector<int32_t> runs;
      if (data->kind == kLineStyleUser) {
        // A user item packs its pattern into two numbers: the low 16 bits of style are the length
        // and second is the pattern word.
        runs = LineStyleDashRuns(LineStylePattern{static_cast<uint16_t>(data->style & 0xFFFF),
                                                  static_cast<uint32_t>(data->second)});
      }
      const bool stock = data->kind == kLineStyleStock;
      // A user item of length 0 has no runs, and a pen is not made for it; the item then shows
      // just its background.
      if (stock || !runs.empty()) {
        SelectedDashPen pen(context, text, kItemPenWidth, stock ? nullptr : &runs, data->number);
        if (pen) GciLine(context, r.left + kItemInset, middle, r.right - kItemInset, middle);
      }
    }
  }
  if (item.itemState & ODS_FOCUS) {
    RECT frame = r;
    // This combination sets the frame one pixel outside the item on each side; otherwise it
    // follows the item rectangle exactly.
    if (painting.select && painting.oldSystem) InflateRect(&frame, 1, 1);
    DrawLineStyleFocus(context, frame);
  }
  GciDetachDC(context);
}

// ---- accessible objects ----

namespace {

// Reads lVal without looking at the type, so it is to be called after IsValidChild has accepted
// the variant.
LONG ChildNumber(const VARIANT& child) { return IsSelfChildId(child) ? CHILDID_SELF : child.lVal; }

// Answers role and state from the view's own members, the same for whichever valid child is asked.
// The view owns this object through its accessible_ member, which is why a plain pointer back is
// enough.
class CBxLineStyleViewAccessible : public CBxAccessible {
 public:
  explicit CBxLineStyleViewAccessible(CBxLineStyleView* view) : view_(view) {}
  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    if (!role || !IsValidChild(child)) return E_INVALIDARG;
    *role = LongVariant(view_->AccRole());
    return S_OK;
  }
  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    if (!state || !IsValidChild(child)) return E_INVALIDARG;
    *state = LongVariant(view_->AccState());
    return S_OK;
  }

 private:
  CBxLineStyleView* view_;
};

// The edit's object: each answer is the edit's own member; the control
// itself goes to the shared answer where the edit has none.
class CBxLineStyleEditAccessible : public CBxAccessible {
 public:
  explicit CBxLineStyleEditAccessible(CBxLineStyleEdit* edit) : edit_(edit) {}

  // A client that asks for IEnumVARIANT gets an enumerator of the cells
  // as they are now.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object && iid == IID_IEnumVARIANT) {
      *object = edit_->AccEnumChildren();
      return *object ? S_OK : E_OUTOFMEMORY;
    }
    return CBxAccessible::QueryInterface(iid, object);
  }
  // This is the gate for the child numbers: the methods below refuse whatever it rejects before
  // they call the edit, whose answers then use child - 1 as a cell index without a range test of
  // their own.
  BOOL IsValidChild(const VARIANT& child) override { return edit_->IsAccChild(child); }
  HRESULT get_accChildCount(LONG* count) override {
    if (!count) return E_INVALIDARG;
    *count = edit_->AccChildCount();
    return S_OK;
  }
  HRESULT get_accName(VARIANT child, BSTR* name) override {
    if (!name || !IsValidChild(child)) return E_INVALIDARG;
    if (IsSelfChildId(child)) return CBxAccessible::get_accName(child, name);
    return edit_->AccName(ChildNumber(child), name);
  }
  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    if (!role || !IsValidChild(child)) return E_INVALIDARG;
    return edit_->AccRole(ChildNumber(child), role);
  }
  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    if (!state || !IsValidChild(child)) return E_INVALIDARG;
    return edit_->AccState(ChildNumber(child), state);
  }
  HRESULT get_accFocus(VARIANT* focus) override {
    if (!focus) return E_INVALIDARG;
    return edit_->AccFocus(focus);
  }
  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    if (!value || !IsValidChild(child)) return E_INVALIDARG;
    return edit_->AccValue(ChildNumber(child), value);
  }
  HRESULT put_accValue(VARIANT child, BSTR value) override {
    if (!IsValidChild(child)) return E_INVALIDARG;
    return edit_->AccSetValue(ChildNumber(child), value);
  }
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (!action || !IsValidChild(child)) return E_INVALIDARG;
    return edit_->AccDefaultAction(ChildNumber(child), action);
  }
  HRESULT accDoDefaultAction(VARIANT child) override {
    if (!IsValidChild(child)) return E_INVALIDARG;
    return edit_->AccDoDefaultAction(ChildNumber(child));
  }
  HRESULT accSelect(LONG flags, VARIANT child) override {
    if (!IsValidChild(child)) return E_INVALIDARG;
    return edit_->AccSelect(flags, ChildNumber(child));
  }
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end) return E_INVALIDARG;
    // Cleared before the remaining checks, so the caller holds an empty variant even when the
    // direction or start is refused.
    VariantInit(end);
    // The NAVDIR values run without gaps from NAVDIR_UP to NAVDIR_LASTCHILD, so two comparisons
    // cover the valid directions.
    if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
    if (!IsValidChild(start)) return E_INVALIDARG;
    return edit_->AccNavigate(direction, ChildNumber(start), end);
  }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height || !IsValidChild(child)) return E_INVALIDARG;
    if (IsSelfChildId(child)) return CBxAccessible::accLocation(left, top, width, height, child);
    return edit_->AccLocation(ChildNumber(child), left, top, width, height);
  }
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_INVALIDARG;
    return edit_->AccHitTest(x, y, child);
  }

 private:
  CBxLineStyleEdit* edit_;
};

}  // namespace

// ---- the line-style view ----

BEGIN_MESSAGE_MAP(CBxLineStyleView, CBxBuiltInCtrl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInputOptional)
ON_MESSAGE(WM_SIZE, OnSizeMessage)
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_MESSAGE(WM_ERASEBKGND, OnEraseMessage)
ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateMessage)
ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
END_MESSAGE_MAP()

CBxLineStyleView::CBxLineStyleView()
    : lineColor_(StockPart().ForeColor()),
      backgroundColor_(StockPart().BackColor()),
      accessible_(std::make_unique<CBxLineStyleViewAccessible>(this)) {
  ViewContext().Enter();
}

CBxLineStyleView::~CBxLineStyleView() { ViewContext().Leave(); }

HGCI CBxLineStyleView::SharedContext() { return ViewContext().Context(); }

BOOL CBxLineStyleView::SetPattern(const LineStylePattern& pattern) {
  // Unlike the edit, the view takes a length of 0, which it shows as an empty frame.
  if (pattern.length > kLineStyleMaxCells) return FALSE;
  // An unchanged pattern succeeds without a repaint. The words are compared whole, so a difference
  // past the length still counts as a change.
  if (pattern.length == pattern_.length && pattern.word == pattern_.word) return TRUE;
  pattern_ = pattern;
  if (GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

CBxAccessible& CBxLineStyleView::Accessible() { return *accessible_; }

LONG CBxLineStyleView::AccState() const {
  LONG state = 0;
  if (m_hWnd && !IsWindowEnabled(m_hWnd)) state |= STATE_SYSTEM_UNAVAILABLE;
  if (m_hWnd && !IsWindowVisible(m_hWnd)) state |= STATE_SYSTEM_INVISIBLE;
  return state;
}

void CBxLineStyleView::DoPropExchange(CPropExchange* px) {
  if (!LoadStockColours(px, StockPart(), kSavedVersion)) return;
  lineColor_ = StockPart().ForeColor();
  backgroundColor_ = StockPart().BackColor();
}

void CBxLineStyleView::Layout(LONG width, LONG height) {
  // The line sits on the middle row and is a fifth of the height thick, at least one pixel. A
  // height of 21 gives row 10 and a thickness of 4; a height of 4 gives 1.
  client_ = RECT{0, 0, width, height};
  lineY_ = (height - 1) / 2;
  lineWidth_ = std::max<LONG>(1, height / 5);
}

BOOL CBxLineStyleView::SubclassWindow(HWND hwnd) {
  // The window already exists, so no WM_SIZE need arrive to set the layout; it is computed from
  // the present client area instead.
  RECT client{};
  ::GetClientRect(hwnd, &client);
  Layout(client.right - client.left, client.bottom - client.top);
  if (!CBxBuiltInCtrl::SubclassWindow(hwnd)) return FALSE;
  // The creation handling without a create structure.
  return OnCreateWithoutInputOptional(0, 0) != -1;
}

LRESULT CBxLineStyleView::OnSizeMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_SIZE, wParam, lParam);
  Layout(LOWORD(lParam), HIWORD(lParam));
  return result;
}

LRESULT CBxLineStyleView::OnSetFocusMessage(WPARAM wParam, LPARAM lParam) {
  // The Tab is posted, not sent: the focus change can finish first, and a dialog's message loop,
  // which handles Tab for messages taken from the queue, gets to see it.
  const LRESULT result = DefWindowProc(WM_SETFOCUS, wParam, lParam);
  // The view keeps no focus: a Tab moves it on to the next control.
  PostMessageW(m_hWnd, WM_KEYDOWN, VK_TAB, kLineStyleKeyRepeatCount);
  PostMessageW(m_hWnd, WM_KEYUP, VK_TAB, kLineStyleKeyRepeatCount);
  return result;
}

LRESULT CBxLineStyleView::OnPaintMessage(WPARAM, LPARAM) {
  // BeginPaint and EndPaint run even when the context cannot be used. Without them the window
  // would stay marked as needing paint, and WM_PAINT would keep coming.
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  HGCI context = SharedContext();
  if (dc && context && GciAttachDC(context, dc)) {
    const RECT& c = client_;
    GciSetLineColor(context, kBlack);
    GciRectangle(context, c.left, c.top, c.right, c.bottom);
    // The inside of the frame, which keeps its four edges.
    Fill(context, c.left + 1, c.top + 1, c.right - 1, c.bottom - 1, backgroundColor_);
    if (pattern_.length > 0) {
      const std::vector<int32_t> runs = LineStyleDashRuns(pattern_);
      // The pen is declared after the runs it points to and ends with this block, so it is
      // deselected while the device context is still attached.
      SelectedDashPen pen(context, lineColor_, lineWidth_, &runs, GCI_DASH_USER);
      if (pen) GciLine(context, 1, lineY_, c.right - 1, lineY_);
    }
    GciDetachDC(context);
  }
  EndPaint(m_hWnd, &paint);
  return 0;
}

// ---- the line-style edit ----

BEGIN_MESSAGE_MAP(CBxLineStyleEdit, CBxBuiltInCtrl)
ON_MESSAGE(WM_CREATE, OnCreateWithoutInputOptional)
ON_MESSAGE(WM_SIZE, OnSizeMessage)
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_MESSAGE(WM_ERASEBKGND, OnEraseMessage)
ON_MESSAGE(WM_SYSCOLORCHANGE, OnSysColorChangeMessage)
ON_MESSAGE(WM_GETDLGCODE, OnDialogCode)
ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocusMessage)
ON_MESSAGE(WM_LBUTTONDOWN, OnLeftDown)
ON_MESSAGE(WM_RBUTTONDOWN, OnRightDown)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
ON_MESSAGE(WM_KEYDOWN, OnKeyDownMessage)
END_MESSAGE_MAP()

CBxLineStyleEdit::CBxLineStyleEdit()
    : foreground_(GetSysColor(COLOR_WINDOWTEXT)),
      background_(GetSysColor(COLOR_WINDOW)),
      face_(GetSysColor(COLOR_BTNFACE)),
      accessible_(std::make_unique<CBxLineStyleEditAccessible>(this)) {
  EditContext().Enter();
}

CBxLineStyleEdit::~CBxLineStyleEdit() { EditContext().Leave(); }

HGCI CBxLineStyleEdit::SharedContext() { return EditContext().Context(); }

std::span<const CBxLineStyleEdit::Entry> CBxLineStyleEdit::Numbers() {
  using C = CBxLineStyleEdit;
  // Each entry pairs a number with a getter, a putter and a method, null where it has none. The
  // array is static because the returned span merely points at it.
  static const Entry numbers[] = {
      {1, &C::GetCount, &C::PutCount},
      {3, nullptr, nullptr, &C::CallClear},
      {4, nullptr, nullptr, &C::CallInvert},
  };
  return numbers;
}

HRESULT CBxLineStyleEdit::GetCount(VARIANT* value) {
  *value = BxShortVariant(count_);
  return S_OK;
}

HRESULT CBxLineStyleEdit::PutCount(const VARIANT& value) {
  // SetCellCount does the range check: a number outside 1 to kLineStyleMaxCells changes nothing,
  // and the answer is S_OK either way.
  SetCellCount(BxVariantLong(value));
  return S_OK;
}

HRESULT CBxLineStyleEdit::CallClear(const std::vector<VARIANT>&, VARIANT* result) {
  ClearPattern();
  *result = BxLongVariant(1);
  return S_OK;
}

HRESULT CBxLineStyleEdit::CallInvert(const std::vector<VARIANT>&, VARIANT* result) {
  InvertPattern();
  *result = BxLongVariant(1);
  return S_OK;
}

BOOL CBxLineStyleEdit::SetPattern(const LineStylePattern& pattern) {
  // At least one cell is required, because the cursor always stands on a cell and the arrow keys
  // wrap within count_.
  if (pattern.length < 1 || pattern.length > kLineStyleMaxCells) return FALSE;
  count_ = static_cast<SHORT>(pattern.length);
  word_ = pattern.word;
  // The cursor returns to the first cell when the new pattern no longer has the one it stood on.
  // No change event is fired on this path, unlike in SetCellCount.
  if (current_ >= count_) current_ = 0;
  if (GetSafeHwnd()) Invalidate(FALSE);
  return TRUE;
}

void CBxLineStyleEdit::DoPropExchange(CPropExchange* px) {
  if (!LoadStockColours(px, StockPart(), kSavedVersion)) return;
  foreground_ = StockPart().ForeColor();
  background_ = StockPart().BackColor();
  // The surround is not among the colours taken from the stock properties; it follows the system's
  // button face.
  face_ = GetSysColor(COLOR_BTNFACE);
}

// A size of 212 by 21 gives a margin of 10, an area from x 10 to 202 and from y 0 to 20, and a
// middle row of 10. The divisor 64 is twice 32 cells, so halfCell_ is 191 / 64 = 2, about half of
// a 6-pixel cell.
void CBxLineStyleEdit::Layout(LONG width, LONG height) {
  width_ = width;
  height_ = height;
  const LONG margin = width > 19 ? 10 : 5;
  area_ = RECT{margin, 0, width - margin, height - 1};
  halfCell_ = (width - 2 * margin - 1) / 64;
  middleY_ = (height - 1) / 2;
}

BOOL CBxLineStyleEdit::SubclassWindow(HWND hwnd) {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  Layout(client.right - client.left, client.bottom - client.top);
  if (!CBxBuiltInCtrl::SubclassWindow(hwnd)) return FALSE;
  // The creation handling without a create structure.
  return OnCreateWithoutInputOptional(0, 0) != -1;
}

// Gives an offset from the area's left edge, not a client coordinate. Multiplying before dividing
// spreads the rounding over the strip: with 32 cells on 100 pixels, cells 1, 2 and 3 start at 3, 6
// and 9, and cell 32 ends exactly at 100. The divisor is the maximum, not count_, so cells keep
// their places when the count changes.
LONG CBxLineStyleEdit::CellX(int cell) const {
  const LONG width = area_.right - area_.left;
  if (width <= 0) return 0;
  return static_cast<LONG>(int64_t(cell) * width / kLineStyleMaxCells);
}

bool CBxLineStyleEdit::InCellArea(POINT point) const {
  return point.x >= area_.left && point.x < area_.right && point.y >= area_.top &&
         point.y < area_.bottom;
}

// The reverse of CellX for a client coordinate. With 32 cells on an area from 10 to 202, x = 27
// gives 17 * 32 / 192 = 2. Positions on the strip beyond the last used cell give -1.
int CBxLineStyleEdit::CellAt(LONG x) const {
  const LONG width = area_.right - area_.left;
  if (width <= 0 || x < area_.left) return -1;
  const int cell = static_cast<int>(int64_t(x - area_.left) * kLineStyleMaxCells / width);
  return cell > count_ - 1 ? -1 : cell;
}

void CBxLineStyleEdit::DrawCells(HGCI context, int from, int to) {
  const RECT& a = area_;
  for (int cell = from; cell < to; ++cell) {
    // With cells 6 pixels wide and the area starting at 10, cell 0 has its separator at x 16,
    // background from 11 to 15 and, if drawn, foreground from 12 to 14. A ring of background thus
    // stays visible around a drawn cell.
    const LONG left = a.left + CellX(cell);
    const LONG next = a.left + CellX(cell + 1);
    // The separator on the next cell's edge, then the cell between it and
    // the previous separator.
    GciSetLineColor(context, kBlack);
    GciLine(context, next, 1, next, a.bottom);
    Fill(context, left + 1, a.top + 1, next, a.bottom, background_);
    if (Drawn(cell)) Fill(context, left + 2, a.top + 2, next - 1, a.bottom - 1, foreground_);
  }
}

void CBxLineStyleEdit::DrawCursor(HGCI context, bool show) {
  // Without the focus there is no cursor to show or hide, so callers may call this freely.
  if (!focused_ || current_ >= count_) return;
  const bool drawn = Drawn(current_);
  // Shown in the colour opposite to the cell, hidden in its own.
  const COLORREF colour = show == drawn ? background_ : foreground_;
  // The cursor is a cross. Hiding it paints the same strokes in the cell's own colour, so current_
  // and the cell's value have to be the ones it was shown with.
  const LONG left = area_.left + CellX(current_);
  const LONG next = area_.left + CellX(current_ + 1);
  GciSetLineColor(context, colour);
  GciLine(context, left + halfCell_, 2, left + halfCell_, area_.bottom - 1);
  GciLine(context, left + 2, middleY_, next - 2, middleY_);
}

// Draws at once, outside WM_PAINT, and covers a cursor standing in the range; callers show it
// again afterwards.
void CBxLineStyleEdit::RedrawCells(int from, int to) {
  WindowDrawing drawing(m_hWnd, SharedContext());
  if (!drawing) return;
  DrawCells(SharedContext(), from, to);
}

void CBxLineStyleEdit::ShowCursor(bool show) {
  WindowDrawing drawing(m_hWnd, SharedContext());
  if (drawing) DrawCursor(SharedContext(), show);
}

void CBxLineStyleEdit::MoveCursor(int cell) {
  if (cell == current_) {
    ShowCursor(true);
    return;
  }
  // Hiding has to come before current_ changes, since DrawCursor finds the cell through it;
  // otherwise the old cross would stay on the strip.
  ShowCursor(false);
  current_ = cell;
  ShowCursor(true);
  // Accessible children count from 1, as 0 stands for the control itself.
  BxRaiseControlEvent(EVENT_OBJECT_FOCUS, m_hWnd, cell + 1);
}

void CBxLineStyleEdit::Changed() { StockPart().FireEvent(kEventChanged, PTS_NONE); }

int CBxLineStyleEdit::SetCell(int cell, CellChange change) {
  if (cell < 0 || cell >= count_) return 0;
  const bool drawn = Drawn(cell);
  // Asking for the value a cell already has ends here, with no redraw and no event. What remains
  // is a real change, so a single XOR serves set, clear and toggle alike.
  if ((change == CellChange::kSet && drawn) || (change == CellChange::kClear && !drawn)) return 0;
  word_ ^= core::WithLinePatternBit(0, cell);
  // The word has already changed at this point, because the redraw reads the cell's new value from
  // it.
  RedrawCells(cell, cell + 1);
  if (cell == current_) ShowCursor(true);
  BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd, cell + 1);
  Changed();
  return 1;
}

void CBxLineStyleEdit::SetCellCount(int count) {
  if (count < 1 || count > kLineStyleMaxCells || count == count_) return;
  // The word is left alone, so cells cut off by a smaller count come back with their old values
  // when the count grows again.
  count_ = static_cast<SHORT>(count);
  {
    // The inner block detaches the context before ShowCursor below attaches it again for its own
    // step.
    WindowDrawing drawing(m_hWnd, SharedContext());
    if (drawing) {
      HGCI context = SharedContext();
      // drawnCount_ is the number of cells on the screen, so growing adds just the missing ones.
      // Shrinking from 8 to 5 cells of 6 pixels, with the area at 10, fills x 41 to 58: from just
      // past the separator of the fifth cell through that of the eighth. The limit at area_.right
      // spares the frame's right edge.
      if (count_ > drawnCount_) {
        DrawCells(context, drawnCount_, count_);
      } else {
        const LONG right = std::min(area_.right, area_.left + CellX(drawnCount_) + 1);
        Fill(context, area_.left + CellX(count_) + 1, area_.top + 1, right, area_.bottom, face_);
      }
    }
  }
  drawnCount_ = count_;
  // The old cross vanished along with the removed cells, so it is not hidden first.
  if (current_ >= count_) {
    current_ = 0;
    ShowCursor(true);
  }
  Changed();
}

void CBxLineStyleEdit::ClearPattern() {
  // Clears the cells past the count too, while the count itself stays. The whole strip is redrawn
  // in one pass and one change event follows, instead of one for each cell.
  word_ = 0;
  drawnCount_ = 0;
  RedrawCells(0, count_);
  ShowCursor(true);
  drawnCount_ = count_;
  Changed();
}

void CBxLineStyleEdit::InvertPattern() {
  // Flips the unused cells as well, so a later larger count shows them inverted; a second call
  // restores the word.
  word_ = ~word_;
  drawnCount_ = 0;
  RedrawCells(0, count_);
  ShowCursor(true);
  drawnCount_ = count_;
  Changed();
}

LRESULT CBxLineStyleEdit::OnSizeMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_SIZE, wParam, lParam);
  Layout(LOWORD(lParam), HIWORD(lParam));
  return result;
}

LRESULT CBxLineStyleEdit::OnPaintMessage(WPARAM, LPARAM) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(m_hWnd, &paint);
  HGCI context = SharedContext();
  if (dc && context && GciAttachDC(context, dc)) {
    Fill(context, 0, 0, width_ + 1, height_ + 1, face_);
    GciSetLineColor(context, kBlack);
    // A rectangle's right and bottom lie outside it, so the added 1 puts the frame on area_.right
    // and area_.bottom themselves. With the maximum count, the last separator falls on that same
    // right edge.
    GciRectangle(context, area_.left, area_.top, area_.right + 1, area_.bottom + 1);
    DrawCells(context, 0, count_);
    // The cursor comes after the cells, which would otherwise cover it. The count noted next is
    // the base from which SetCellCount adds or removes cells.
    DrawCursor(context, true);
    drawnCount_ = count_;
    GciDetachDC(context);
  }
  EndPaint(m_hWnd, &paint);
  return 0;
}

LRESULT CBxLineStyleEdit::OnSysColorChangeMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_SYSCOLORCHANGE, wParam, lParam);
  face_ = GetSysColor(COLOR_BTNFACE);
  return result;
}

LRESULT CBxLineStyleEdit::OnSetFocusMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_SETFOCUS, wParam, lParam);
  // Set before the cursor is shown, because DrawCursor does nothing without it.
  focused_ = 1;
  ShowCursor(true);
  return result;
}

LRESULT CBxLineStyleEdit::OnKillFocusMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_KILLFOCUS, wParam, lParam);
  // Hidden while focused_ is still set, for the same reason; the other way round the cross would
  // remain.
  ShowCursor(false);
  focused_ = 0;
  return result;
}

LRESULT CBxLineStyleEdit::OnLeftDown(WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // A click on the margin or past the last used cell gives -1 and goes on to the default handling
  // alone.
  const int cell = InCellArea(point) ? CellAt(point.x) : -1;
  if (cell >= 0) {
    SetCell(cell, CellChange::kSet);
    MoveCursor(cell);
  }
  return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CBxLineStyleEdit::OnRightDown(WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (InCellArea(point)) {
    // SetFocus delivers WM_SETFOCUS before it returns, so focused_ is set by the time MoveCursor
    // draws the cross.
    SetFocus();
    const int cell = CellAt(point.x);
    if (cell >= 0) {
      SetCell(cell, CellChange::kClear);
      MoveCursor(cell);
    }
  }
  return DefWindowProc(WM_RBUTTONDOWN, wParam, lParam);
}

LRESULT CBxLineStyleEdit::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // Dragging with a button held paints the cells passed over; the left button wins when both are
  // down. Moves within one cell raise nothing further, because SetCell ignores an unchanged value
  // and MoveCursor merely redraws the cross.
  if (focused_ && InCellArea(point) && (wParam & (MK_LBUTTON | MK_RBUTTON))) {
    const int cell = CellAt(point.x);
    if (cell >= 0) {
      SetCell(cell, (wParam & MK_LBUTTON) ? CellChange::kSet : CellChange::kClear);
      MoveCursor(cell);
    }
  }
  return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CBxLineStyleEdit::OnKeyDownMessage(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case VK_SHIFT:
    case VK_SPACE:
      // A held key toggles once, at its first press; without the test the repeats would make the
      // cell flicker between its two values.
      if (!(lParam & kLineStyleKeyRepeatFlag)) SetCell(current_, CellChange::kToggle);
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      // The old cell is kept for the comparison after the move. The cursor wraps at both ends:
      // with 8 cells, Left from cell 0 goes to 7 and Right from 7 to 0. Since pressing Shift
      // toggles the current cell first, Shift and two steps Right turn 0 0 0 into 1 1 1.
      const int old = current_;
      const int target =
          wParam == VK_LEFT ? (old == 0 ? count_ - 1 : old - 1) : (old + 1 >= count_ ? 0 : old + 1);
      MoveCursor(target);
      // Shift carries the old cell's value along the strip.
      if (GetKeyState(VK_SHIFT) < 0 && Drawn(target) != Drawn(old)) {
        SetCell(target, CellChange::kToggle);
      }
      break;
    }
    case VK_DELETE:
      SetCell(current_, CellChange::kClear);
      break;
    default:
      break;
  }
  return DefWindowProc(WM_KEYDOWN, wParam, lParam);
}

// ---- the edit's accessible answers ----

CBxAccessible& CBxLineStyleEdit::Accessible() { return *accessible_; }

// The range follows the count at the time of the call, so a child number kept by a client becomes
// invalid when the strip shrinks below it.
bool CBxLineStyleEdit::IsAccChild(const VARIANT& child) const {
  if (IsSelfChildId(child)) return true;
  return child.vt == VT_I4 && child.lVal >= 1 && child.lVal <= count_;
}

IEnumVARIANT* CBxLineStyleEdit::AccEnumChildren() const {
  std::vector<VARIANT> children;
  for (LONG n = 1; n <= count_; ++n) children.push_back(LongVariant(n));
  return CBxVariantEnum::Create(std::move(children));
}

HRESULT CBxLineStyleEdit::AccName(LONG child, BSTR* name) const {
  *name = nullptr;
  if (child == CHILDID_SELF) return S_FALSE;
  // The cells share one name; a client tells them apart by child number, value and location.
  return BxAnswerResourceText(kStringCellName, name);
}

HRESULT CBxLineStyleEdit::AccRole(LONG child, VARIANT* role) const {
  VariantInit(role);
  // The role is a text instead of one of the numeric ROLE_SYSTEM constants, which the
  // accessibility interface allows. The caller owns the string and frees it with the variant.
  role->vt = VT_BSTR;
  const std::u16string text =
      BxResourceText(child == CHILDID_SELF ? kStringEditRole : kStringCellRole);
  role->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!role->bstrVal) {
    role->vt = VT_EMPTY;
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT CBxLineStyleEdit::AccState(LONG child, VARIANT* state) const {
  LONG bits = 0;
  // A disabled control reports itself as unavailable, with no focus bits. When enabled, the
  // control is focusable if the application is active, and a cell if the edit has the focus.
  const bool enabled = m_hWnd && IsWindowEnabled(m_hWnd);
  if (!enabled) {
    bits = STATE_SYSTEM_UNAVAILABLE;
  } else if (child == CHILDID_SELF) {
    if (BxApplicationIsActive(m_hWnd)) bits |= STATE_SYSTEM_FOCUSABLE;
    if (focused_) bits |= STATE_SYSTEM_FOCUSED;
  } else if (focused_) {
    bits |= STATE_SYSTEM_FOCUSABLE;
    if (child == current_ + 1) bits |= STATE_SYSTEM_FOCUSED;
  }
  if (m_hWnd && !IsWindowVisible(m_hWnd)) bits |= STATE_SYSTEM_INVISIBLE;
  *state = LongVariant(bits);
  return S_OK;
}

HRESULT CBxLineStyleEdit::AccFocus(VARIANT* focus) const {
  VariantInit(focus);
  // The focus is reported as the cursor's cell, not the control. Without it the variant stays
  // empty, still with S_OK.
  if (focused_) *focus = LongVariant(current_ + 1);
  return S_OK;
}

HRESULT CBxLineStyleEdit::AccValue(LONG child, BSTR* value) const {
  *value = nullptr;
  if (child == CHILDID_SELF) return S_FALSE;
  return BxAnswerResourceText(Drawn(child - 1) ? kStringDrawn : kStringGap, value);
}

HRESULT CBxLineStyleEdit::AccSetValue(LONG child, const OLECHAR* text) {
  if (child == CHILDID_SELF || !m_hWnd || !IsWindowEnabled(m_hWnd)) return S_FALSE;
  const std::u16string given = text ? std::u16string(text) : std::u16string();
  const std::u16string drawn = BxResourceText(kStringDrawn);
  const std::u16string gap = BxResourceText(kStringGap);
  // Accepts just the two texts that AccValue can return, so a value read from one cell can be
  // written to another. A null text counts as empty and is refused.
  if (given.empty() || (given != drawn && given != gap)) return E_INVALIDARG;
  const int cell = child - 1;
  // Nothing happens when the cell already has the wanted value, so the toggle below always moves
  // it to that value.
  if ((given == drawn) == Drawn(cell)) return S_OK;
  SetCell(cell, CellChange::kToggle);
  return S_OK;
}

HRESULT CBxLineStyleEdit::AccDefaultAction(LONG child, BSTR* action) const {
  *action = nullptr;
  if (child == CHILDID_SELF) return S_FALSE;
  // The action names what it would do: a drawn cell offers to become a gap, and a gap to become
  // drawn.
  return BxAnswerResourceText(Drawn(child - 1) ? kStringMakeGap : kStringMakeDrawn, action);
}

HRESULT CBxLineStyleEdit::AccDoDefaultAction(LONG child) {
  if (child == CHILDID_SELF || !m_hWnd || !IsWindowEnabled(m_hWnd)) return S_FALSE;
  // Goes through SetCell like the keyboard and mouse, so the redraw and both events come with it.
  SetCell(child - 1, CellChange::kToggle);
  return S_OK;
}

HRESULT CBxLineStyleEdit::AccSelect(LONG flags, LONG child) {
  // The flags must be exactly this one; combined with another it is refused.
  if (flags != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
  // This moves the cursor between cells of an edit that already has the focus; it does not take
  // the focus itself.
  if (child == CHILDID_SELF || !m_hWnd || !IsWindowEnabled(m_hWnd) || !focused_) return S_FALSE;
  MoveCursor(child - 1);
  return S_OK;
}

HRESULT CBxLineStyleEdit::AccNavigate(LONG direction, LONG start, VARIANT* end) const {
  VariantInit(end);
  // A target of 0 means there is nowhere to go. From the control only the first and last child
  // lead on; from a cell, left and right do, without wrapping. With 8 cells, left from 1 gives 0
  // and right from 8 gives 0, both answered with S_FALSE.
  LONG target = 0;
  if (start == CHILDID_SELF) {
    if (direction == NAVDIR_FIRSTCHILD) target = 1;
    if (direction == NAVDIR_LASTCHILD) target = count_;
  } else if (direction == NAVDIR_LEFT || direction == NAVDIR_PREVIOUS) {
    target = start - 1;
  } else if (direction == NAVDIR_RIGHT || direction == NAVDIR_NEXT) {
    target = start + 1 <= count_ ? start + 1 : 0;
  }
  if (target < 1) return S_FALSE;
  *end = LongVariant(target);
  return S_OK;
}

HRESULT CBxLineStyleEdit::AccLocation(LONG child, LONG* left, LONG* top, LONG* width,
                                      LONG* height) const {
  *left = *top = *width = *height = 0;
  if (child == CHILDID_SELF || !m_hWnd) return S_FALSE;
  // A cell reaches from its own left edge to that of the next. Both corners are turned into screen
  // coordinates, and the size is their difference.
  POINT from{area_.left + CellX(child - 1), area_.top};
  POINT to{area_.left + CellX(child), area_.bottom};
  ClientToScreen(m_hWnd, &from);
  ClientToScreen(m_hWnd, &to);
  *left = from.x;
  *top = from.y;
  *width = to.x - from.x;
  *height = to.y - from.y;
  return S_OK;
}

HRESULT CBxLineStyleEdit::AccHitTest(LONG screenX, LONG screenY, VARIANT* child) const {
  VariantInit(child);
  if (!m_hWnd) return S_FALSE;
  POINT point{screenX, screenY};
  ScreenToClient(m_hWnd, &point);
  // A point outside the client area gives S_FALSE and an empty variant. Inside it, the margin and
  // the unused part of the strip both answer 0, the control itself.
  if (point.x < 0 || point.y < 0 || point.x >= width_ || point.y >= height_) return S_FALSE;
  if (InCellArea(point)) {
    const int cell = CellAt(point.x);
    *child = LongVariant(cell < 0 ? 0 : cell + 1);
  } else {
    *child = LongVariant(CHILDID_SELF);
  }
  return S_OK;
}
