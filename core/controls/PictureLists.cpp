/*
 * Lays out, draws and drives scrolling lists of pictures and answers accessibility calls about
 * them. The grid maps item indexes to cells and rectangles. The view moves the grid's top item,
 * keeps the scroll bar in step with it and chooses between shifting pixels and repainting, while
 * the scroller turns bar commands into row moves. BWImageList10 sits on top of these: mouse, keys
 * and timers move its focus item, which fires events and redraws the cells concerned. Accessible
 * calls work on a short record of the list's window, grid and selection. Indexes count from 0
 * inside, but event numbers, selection numbers and child ids count from 1.
 */
#include "PictureLists.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../framework/BxVariantEnum.h"
#include "SharedGciContext.h"
#include "bwgci/GciDraw.h"
#include "bwgci/GciStyles.h"
#include "com/Accessible.h"
#include "com/Bstr.h"
#include "shared/WheelScrollLines.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Geometry.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/WinEvents.h"
#include "win/Window.h"
#include "zemalib/Zema.h"
#include "zidu/PropExchange.h"

// ---- the grid ----

void CBxPictureGrid::Layout() {
  // Without a window there is no area to divide, so the cells stay as they are.
  if (!view_->HostWindow()) return;
  view_->GetArea(&area_);
  const RECT& area = area_;
  const int width = area.right - area.left, height = area.bottom - area.top;
  // A stretched grid keeps its row and column counts and derives the cell size; otherwise the cell
  // size is kept and the counts follow. In an area 310 wide, 3 stretched columns are 103 wide with
  // 1 pixel left over, while fixed cells of 100 give 3 columns.
  if (stretch_) {
    cellWidth = width / std::max(1, Columns());
    cellHeight = height / std::max(1, Rows());
  } else {
    SetRows(std::max(1, height / std::max(1, cellHeight)));
    SetColumns(std::max(1, width / std::max(1, cellWidth)));
  }
  TileCells(POINT{area.left, area.top}, cellWidth, cellHeight);
  // The top item stays, at the start of its row.
  const int count = items_ ? items_->Count() : 0;
  if (count > 0) {
    SetTopIndex(Top());
  } else {
    ForgetTop();
    FillCells();
  }
}

// Decided by index alone: with the top at 6 and 6 cells, items 6 to 11 are visible as far as they
// exist. A negative top means that nothing is shown.
bool CBxPictureGrid::Visible(int index) const {
  const int count = items_ ? items_->Count() : 0;
  return index >= 0 && index < count && TopIndex() >= 0 && index >= TopIndex() &&
         index < TopIndex() + CellCount();
}

// The answer is -1 between or outside cells, on a cell without an item, and without an item
// source. Callers add 1, which turns that into their 0 for no item.
int CBxPictureGrid::IndexAt(POINT point) const {
  const CBxItemCell* cell = HitTest(point);
  return cell && cell->item && items_ ? items_->IndexOf(cell->item) : -1;
}

// Steps from the first cell by whole rows and columns, so items that are scrolled out also get a
// rectangle, lying above or below the area. Without cells the rectangle is empty.
RECT CBxPictureGrid::IndexRect(int index) const {
  const CBxItemCell* first = CellAt(0);
  if (!first) return RECT{};
  const int columns = std::max(1, Columns());
  const int cell = index - Top();
  // Rows above the first shown one lie above the area (floor division).
  const int row = cell >= 0 ? cell / columns : -((-cell + columns - 1) / columns);
  // With 3 columns and cell -1 the row is -1 and the column is 2, the last place in the row above.
  // Plain division would give row 0 and column -1.
  const int column = cell - row * columns;
  RECT rect = first->rect;
  OffsetRect(&rect, column * cellWidth, row * cellHeight);
  return rect;
}

// Held at 0 or above because MoveTop uses it as the upper end of a clamp that starts at 0.
int CBxPictureGrid::LastPageTopIndex() const {
  return items_ ? std::max(0, items_->IndexOf(LastPageTop())) : 0;
}

// Finds the top that shows an item with the least movement: an item above becomes the first row,
// one below the last row, and a visible one changes nothing. With 3 columns and 2 rows shown, an
// item in row 2 needs the top (2 - 2 + 1) * 3 = 3.
int CBxPictureGrid::TopShowing(int index) const {
  const int columns = std::max(1, Columns());
  if (index < Top()) return Row(index) * columns;
  if (index >= Top() + CellCount()) return std::max(0, (Row(index) - Rows() + 1) * columns);
  return Top();
}

void CBxPictureGrid::SetTopIndex(int index) {
  // An empty list must stop here, since the clamp below would get an upper end of -1.
  if (!items_ || items_->Count() == 0 || cells_.empty()) return;
  SetTopItem(items_->ItemAt(std::clamp(index, 0, items_->Count() - 1)));
}

// Brings the bar's thumb in line with the top item. Bar positions are item indexes, not rows, and
// the position is written only when it differs, which spares a needless redraw of the bar.
void CBxPictureGrid::CellsFilled() {
  CBxItemScroller* bars = view_->Scroller();
  HWND bar = bars && bars->VerticalShown() ? bars->Vertical() : nullptr;
  if (bar && ::IsWindow(bar) && TopIndex() >= 0 && ::GetScrollPos(bar, SB_CTL) != TopIndex()) {
    ::SetScrollPos(bar, SB_CTL, TopIndex(), TRUE);
  }
}

// ---- the view ----

namespace {

// The scroll steps both lists share, by rows of the grid: a line moves the
// pixels, a page repaints the items area, the thumb moves the pixels while
// the top stays within a page.
class CBxPictureListScroller : public CBxItemScroller {
 public:
  explicit CBxPictureListScroller(CBxPictureListView* view) : CBxItemScroller(view), list_(view) {}
  void LineUp() override { Step(-Columns(), true); }
  void LineDown() override { Step(Columns(), true); }
  void PageUp() override { Step(-Page(), false); }
  void PageDown() override { Step(Page(), false); }
  void ScrollTo(int position) override {
    if (list_->Items().Count() == 0 || Grid().CellCount() == 0) return;
    // The thumb position is rounded down to the start of a row: with 3 columns, position 8 becomes
    // 6.
    list_->MoveTop(Columns() * (std::max(0, position) / Columns()), true);
  }

 private:
  CBxPictureGrid& Grid() const { return list_->PictureGrid(); }
  int Columns() const { return std::max(1, Grid().Columns()); }
  // A page is one row less than the grid shows, so one row stays in sight as a bridge. Four rows
  // of 3 give a step of 9, and a grid of a single row still moves by one.
  int Page() const { return std::max(1, Grid().Rows() - 1) * Columns(); }
  void Step(int items, bool scroll) {
    // Without a top item there is no place to step from. Steps past either end need no test here,
    // because MoveTop limits them.
    if (Grid().CellCount() == 0 || !Grid().TopItem()) return;
    list_->MoveTop(Grid().Top() + items, scroll);
  }

  // Not owned: the view owns this scroller and so outlives it.
  CBxPictureListView* list_;
};

}  // namespace

CBxPictureListView::CBxPictureListView(CWnd* host, std::function<int()> count,
                                       std::function<CbxListItem*(int)> at, bool stretch)
    : items_(std::move(count), std::move(at)),
      scroller_(std::make_unique<CBxPictureListScroller>(this)) {
  SetOwner(host);
  SetStyle(std::make_unique<ItemViewStyle>());
  SetGrid(std::make_unique<CBxPictureGrid>(this, &items_, stretch));
  SetPainter(std::make_unique<CBxItemPainter>(this));
}

void CBxPictureListView::GetArea(RECT* area) {
  GetClientArea(area);
  if (scroller_->VerticalShown()) {
    // The width beside the bar never goes below 0: a window narrower than the bar gives an empty
    // area, not an inverted one.
    area->right = std::max(area->left, area->right - ::GetSystemMetrics(SM_CXVSCROLL));
  }
}

// For use after a change to the client area or the bar: the bar is placed first, then the grid
// divides what GetArea leaves beside it.
void CBxPictureListView::Relayout() {
  scroller_->Reposition();
  PictureGrid().Layout();
}

// Brings the bar's presence, range and enabled state in line with the list. It has to run after
// changes to the item count, the rows and columns or the window's enabled state, since nothing
// else here sets the range.
void CBxPictureListView::UpdateBar(bool wanted, bool enabled) {
  HWND hwnd = HostWindow();
  if (!hwnd) return;
  // Showing or hiding the bar changes the width left for cells, so the layout is redone before the
  // cell count is read below.
  if (wanted != scroller_->VerticalShown()) {
    scroller_->ShowBars(CBxItemScroller::kVertical, wanted ? 1 : 0);
    Relayout();
    InvalidateItemsArea();
  }
  HWND bar = scroller_->Vertical();
  if (!wanted || !bar) return;
  const CBxPictureGrid& grid = PictureGrid();
  const int count = items_.Count(), cells = grid.CellCount();
  const bool scrolls = cells > 0 && cells < count;
  // When all items fit, the zero range stays and the bar is shown disabled.
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  if (scrolls) {
    const int columns = std::max(1, grid.Columns());
    // The range is filled up to whole rows so that a short last row can be reached. Ten items in 3
    // columns give 3 * 4 - 1 = 11; with 6 cells a page the furthest position is 11 - 6 + 1 = 6,
    // the start of the last two rows.
    info.nMax = columns * ((count + columns - 1) / columns) - 1;
    info.nPage = static_cast<UINT>(cells);
    info.nPos = grid.Top();
  }
  ::SetScrollInfo(bar, SB_CTL, &info, TRUE);
  ::EnableScrollBar(bar, SB_CTL, scrolls && enabled ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void CBxPictureListView::ScrollRows(int rows) {
  const CBxPictureGrid& grid = PictureGrid();
  if (rows == 0) return;
  // After a move of a full page or more no old pixel is of use, so the area is repainted instead.
  if (std::abs(rows) >= grid.Rows()) {
    InvalidateItemsArea();
    return;
  }
  // Going down the list moves the pixels up: one row of 50 pixels is a shift of -50.
  if (Painter()) Painter()->ScrollPixels(0, -rows * grid.cellHeight, true);
}

// The way the scroller, the keys and the focus moves change the top. The scroll argument chooses
// between shifting the pixels and repainting the whole area.
void CBxPictureListView::MoveTop(int top, bool scroll) {
  CBxPictureGrid& grid = PictureGrid();
  if (grid.CellCount() == 0 || items_.Count() == 0) return;
  const int from = grid.Top();
  grid.SetTopIndex(std::clamp(top, 0, grid.LastPageTopIndex()));
  // The top is compared after the move because the clamp may have cancelled it, as for a line down
  // on the last page. Nothing is redrawn then.
  if (grid.Top() == from || !HostWindow()) return;
  if (scroll) {
    // The distance is counted in rows of the grid, the unit ScrollRows takes, not in items.
    ScrollRows(grid.Row(grid.Top()) - grid.Row(from));
  } else {
    InvalidateItemsArea();
  }
}

// Turns one wheel message into scroll bar commands. Only the sign of delta is used; the number of
// steps comes from the wheel setting, so 3 lines and a delta of -120 give three line-down
// commands.
void BxPictureListWheel(short delta, const std::function<void(int code)>& scroll) {
  const int lines = shared::WheelScrollLines();
  // A setting of -1 means a page for each message instead of lines.
  if (lines == -1) {
    scroll(delta < 0 ? SB_PAGEDOWN : SB_PAGEUP);
    return;
  }
  // The lowest 32-bit value has no positive counterpart, so it must not reach std::abs; it gives
  // no steps.
  const int steps = lines == INT32_MIN ? 0 : std::abs(lines);
  for (int i = 0; i < steps; ++i) scroll(delta < 0 ? SB_LINEDOWN : SB_LINEUP);
}

// ---- the accessible answers ----

namespace {

bool IsEnabledWindow(HWND hwnd) { return hwnd && ::IsWindowEnabled(hwnd); }
bool HasKeyboardFocus(HWND hwnd) { return hwnd && ::GetFocus() == hwnd; }

}  // namespace

// Answers for the list itself when child is 0, else for the item with that number. A disabled
// window keeps its items focusable and selectable unless gatedByEnabled is set, but is reported as
// unavailable in both cases.
LONG BxPictureListState(const BxPictureListAccess& access, LONG child) {
  const HWND hwnd = access.window;
  const bool enabled = IsEnabledWindow(hwnd);
  const bool visible = hwnd && ::IsWindowVisible(hwnd);
  // GetActiveWindow looks only at the calling thread's windows, so this is false while the active
  // window belongs to another thread.
  const bool active = ::GetActiveWindow() != nullptr;
  const bool focused = HasKeyboardFocus(hwnd);
  LONG state = 0;
  if (child == 0) {
    if (focused) state |= STATE_SYSTEM_FOCUSED;
    if (active && (enabled || !access.gatedByEnabled)) state |= STATE_SYSTEM_FOCUSABLE;
    if (!enabled) state |= STATE_SYSTEM_UNAVAILABLE;
    if (!visible) state |= STATE_SYSTEM_INVISIBLE;
    return state;
  }
  const int index = static_cast<int>(child) - 1;
  const bool offered = enabled || !access.gatedByEnabled;
  if (offered) state |= STATE_SYSTEM_SELECTABLE;
  if (offered && active) state |= STATE_SYSTEM_FOCUSABLE;
  const bool selected = access.selected && index == access.focus;
  if (selected) state |= STATE_SYSTEM_SELECTED;
  // The focus state needs both the selected item and the keyboard focus in the window; a selection
  // alone is not enough.
  if (selected && focused) state |= STATE_SYSTEM_FOCUSED;
  // An item scrolled off the page is invisible even while the window itself is shown.
  if (!visible || !access.grid->Visible(index)) state |= STATE_SYSTEM_INVISIBLE;
  if (!enabled) state |= STATE_SYSTEM_UNAVAILABLE;
  return state;
}

// Gives a rectangle in screen coordinates and writes it only on success. Items scrolled out are
// answered too, with a place outside the items area, because IndexRect extends the grid beyond the
// page.
bool BxPictureListLocation(const BxPictureListAccess& access, LONG child, RECT* screen) {
  const CBxPictureGrid& grid = *access.grid;
  if (!access.window || grid.CellCount() < 1 || access.count < 1 || child < 1 ||
      child > access.count) {
    return false;
  }
  const RECT cell = grid.IndexRect(static_cast<int>(child) - 1);
  POINT corner{cell.left, cell.top};
  ::ClientToScreen(access.window, &corner);
  *screen = RECT{corner.x, corner.y, corner.x + (cell.right - cell.left),
                 corner.y + (cell.bottom - cell.top)};
  return true;
}

// Takes and gives item numbers from 1, with 0 for the list itself as the start and for no target
// as the answer. First and last child are answered only from the list.
LONG BxPictureListNavigate(const BxPictureListAccess& access, LONG direction, LONG start) {
  const LONG count = access.count;
  if (start == 0) {
    if (count < 1) return 0;
    if (direction == NAVDIR_FIRSTCHILD) return 1;
    if (direction == NAVDIR_LASTCHILD) return count;
    return 0;
  }
  if (start < 1 || start > count) return 0;
  const LONG columns = std::max(access.grid->Columns(), 1);
  const LONG index = start - 1;
  LONG to = -1;
  switch (direction) {
    case NAVDIR_UP:
      to = index - columns;
      break;
    case NAVDIR_DOWN:
      to = index + columns;
      break;
    case NAVDIR_LEFT:
      // Left and right stop at the ends of a row, whereas next and previous run on into the
      // neighbouring row.
      to = index % columns > 0 ? index - 1 : -1;
      break;
    case NAVDIR_RIGHT:
      to = index % columns < columns - 1 ? index + 1 : -1;
      break;
    case NAVDIR_NEXT:
      to = index + 1;
      break;
    case NAVDIR_PREVIOUS:
      to = index - 1;
      break;
    default:
      break;
  }
  // Catches targets outside the items. With 5 items in 3 columns, down from item 3 leads to index
  // 5, which does not exist, so the answer is 0.
  return to >= 0 && to < count ? to + 1 : 0;
}

// There are three kinds of answer: -1 outside the client area, 0 inside it but on no item, else
// the item's number.
LONG BxPictureListHitTest(const BxPictureListAccess& access, POINT screen) {
  if (!access.window) return -1;
  POINT point = screen;
  ::ScreenToClient(access.window, &point);
  RECT client{};
  ::GetClientRect(access.window, &client);
  if (point.x < client.left || point.y < client.top || point.x >= client.right ||
      point.y >= client.bottom) {
    return -1;
  }
  return access.grid->IndexAt(point) + 1;
}

// Says whether a selection may go ahead without making it: S_OK lets the caller select, S_FALSE
// declines quietly, and an error marks flags that ask for neither focus nor selection.
HRESULT BxPictureListSelectCheck(const BxPictureListAccess& access, LONG flags, LONG child) {
  if (!(flags & (SELFLAG_TAKEFOCUS | SELFLAG_TAKESELECTION))) return E_INVALIDARG;
  if (child == 0 || !IsEnabledWindow(access.window)) return S_FALSE;
  // Keyboard focus is not moved on request: taking the focus is accepted only when the window has
  // it already.
  if ((flags & SELFLAG_TAKEFOCUS) && !HasKeyboardFocus(access.window)) return S_FALSE;
  if (child < 1 || child > access.count) return S_FALSE;
  return S_OK;
}

// ---- the accessible object ----

namespace {

// Reads lVal unchecked for an item, so IsValidChild must have accepted the variant first, as each
// caller below makes sure.
LONG PictureChildId(const VARIANT& child) {
  return IsSelfChildId(child) ? CHILDID_SELF : child.lVal;
}

}  // namespace

HRESULT CBxPictureListAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = Access().count;
  return S_OK;
}

// The answer is set to null before the child is checked, so a caller that frees the string after a
// failure has nothing wrong to free.
HRESULT CBxPictureListAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::get_accName(child, name);
  return BxAnswerText(ItemName(PictureChildId(child)), name);
}

HRESULT CBxPictureListAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  // Initialised, not cleared: an out argument may hold garbage on entry, which VariantClear would
  // try to release.
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *role = BxLongVariant(IsSelfChildId(child) ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM);
  return S_OK;
}

HRESULT CBxPictureListAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  *state = BxLongVariant(BxPictureListState(Access(), PictureChildId(child)));
  return S_OK;
}

HRESULT CBxPictureListAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  const LONG id = Focus();
  // Here 0 is a real answer, meaning that the list itself has the focus and no item is selected. A
  // negative id leaves the variant empty.
  if (id >= 0) *focus = BxLongVariant(id);
  return S_OK;
}

HRESULT CBxPictureListAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  VariantInit(selection);
  const LONG id = Selection();
  // Unlike the focus, a selection of 0 means none, and the variant stays empty.
  if (id > 0) *selection = BxLongVariant(id);
  return S_OK;
}

HRESULT CBxPictureListAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return S_FALSE;
  return BxAnswerText(DefaultAction(PictureChildId(child)), action);
}

HRESULT CBxPictureListAccessible::accSelect(LONG flags, VARIANT child) {
  // Only the range of the flags is tested here; which of them are supported is decided by Select.
  if (flags < 0 || flags > SELFLAG_VALID || !IsValidChild(child)) return E_INVALIDARG;
  return Select(flags, PictureChildId(child));
}

HRESULT CBxPictureListAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                              VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  *left = *top = *width = *height = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::accLocation(left, top, width, height, child);
  RECT cell{};
  if (!BxPictureListLocation(Access(), PictureChildId(child), &cell)) return S_FALSE;
  *left = cell.left;
  *top = cell.top;
  *width = cell.right - cell.left;
  *height = cell.bottom - cell.top;
  return S_OK;
}

HRESULT CBxPictureListAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end) return E_INVALIDARG;
  VariantInit(end);
  // One range test does for all directions because the NAVDIR values follow each other from up to
  // last child.
  if (direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG to = BxPictureListNavigate(Access(), direction, PictureChildId(start));
  if (to < 1) return S_FALSE;
  *end = BxLongVariant(to);
  return S_OK;
}

HRESULT CBxPictureListAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  const BxPictureListAccess access = Access();
  const POINT screen{x, y};
  RECT frame{};
  // Tested against the whole window, borders included; the finer split between frame, child
  // windows and items comes after.
  if (!access.window || !::GetWindowRect(access.window, &frame) || !::PtInRect(&frame, screen)) {
    return S_FALSE;
  }
  const LONG hit = BxPictureListHitTest(access, screen);
  POINT client = screen;
  ::ScreenToClient(access.window, &client);
  const HWND under = ::ChildWindowFromPoint(access.window, client);
  // The frame, where hit is -1, and points over a child window such as the scroll bar go to the
  // base class. In the client area between items hit is 0, the id of the list itself.
  if (hit < 0 || under != access.window) return CBxAccessible::accHitTest(x, y, child);
  *child = BxLongVariant(hit);
  return S_OK;
}

HRESULT CBxPictureListAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  return DoDefaultAction(PictureChildId(child));
}

// ---- the image list ----

namespace {

// Timers for scrolling while the mouse is dragged above or below the area. Each tick is handled
// like the Up or Down key, and starting one stops the other.
constexpr UINT kTimerUp = 1;
constexpr UINT kTimerDown = 2;
constexpr UINT kAutoScrollMs = 30;
// Event 1 reports a changed selection and event 2 a chosen item; both carry the item's number and
// its path.
constexpr int kEventSelection = 1;
constexpr int kEventChosen = 2;
constexpr WORD kNotifyDoubleClick = 2;
constexpr DWORD kImageListVersion = 0x10000;
// The most rows or columns the grid takes: its cell count stays an int.
constexpr LONG kMaxGridCount = 1024;
// The gap between a caption strip and the cell's bottom.
constexpr int kCaptionGap = 4;
// The frame looks of a cell.
enum class CellFrame { kPlain, kSelected, kFocused };

// The brushes from GetSysColorBrush belong to the system, so they are not deleted here.
void FillWith(HDC dc, const RECT& rect, int colour) {
  FillRect(dc, &rect, GetSysColorBrush(colour));
}

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ kept = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // The pen has to leave the device context before it is deleted, because a selected pen is not
  // freed.
  SelectObject(dc, kept);
  DeleteObject(pen);
}

// A one-pixel ring inside r: the top and left edges (and the bottom-left
// pixel) in the light system colour, the bottom and right ones in the dark.
void Ring(HDC dc, const RECT& r, int light, int dark) {
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
  HBRUSH lit = GetSysColorBrush(light), shade = GetSysColorBrush(dark);
  const RECT left{r.left, r.top, r.left + 1, r.bottom};
  const RECT top{r.left, r.top, r.right - 1, r.top + 1};
  const RECT right{r.right - 1, r.top, r.right, r.bottom - 1};
  const RECT bottom{r.left + 1, r.bottom - 1, r.right, r.bottom};
  FillRect(dc, &left, lit);
  FillRect(dc, &top, lit);
  FillRect(dc, &right, shade);
  FillRect(dc, &bottom, shade);
}

// Fills what of the area lies outside the hole with the system colour.
void FillAround(HDC dc, const RECT& area, const RECT& hole, int colour) {
  RECT inside{};
  // Without an overlap there is nothing to spare, and the band arithmetic below would not hold, so
  // the whole area is filled.
  if (!IntersectRect(&inside, &area, &hole)) {
    FillWith(dc, area, colour);
    return;
  }
  // The upper and lower bands take the full width and the side bands only the height between them,
  // so no pixel is filled twice. For an area of 100 x 100 and a hole from (20, 30) to (80, 70),
  // the bands are rows 0 to 30 and 70 to 100, then columns 0 to 20 and 80 to 100 between them.
  const RECT bands[] = {{area.left, area.top, area.right, inside.top},
                        {area.left, inside.bottom, area.right, area.bottom},
                        {area.left, inside.top, inside.left, inside.bottom},
                        {inside.right, inside.top, area.right, inside.bottom}};
  for (const RECT& band : bands) {
    // A hole that reaches an edge of the area leaves an empty band there, which is skipped.
    if (band.right > band.left && band.bottom > band.top) FillWith(dc, band, colour);
  }
}

}  // namespace

BWImageList10::BWImageList10() : view_(this, items_, true) {
  // Cells are one pixel high until a layout with a window divides the real area among the rows.
  view_.PictureGrid().cellHeight = 1;
  view_.SetPainter(std::make_unique<CBxPictureListPainter<BWImageList10>>(&view_, this));
  StockPart().SetBackColor(0x80000005);
  StockPart().SetForeColor(0x80000008);
  StockPart().SetEventMask(kEventAllStock);
}

BWImageList10::~BWImageList10() {
  if (gci_) GciDestroyContext(gci_);
}

// Made on first use and kept until the destructor. A failed creation leaves null, so callers must
// allow for that, and the next call tries again.
HGCI BWImageList10::Context() {
  if (!gci_) gci_ = BxCreateControlContext();
  return gci_;
}

// Draws a rectangle's outline in the given style and leaves the context as it was found: line
// style, width and colour, and the device context it was attached to. Without a context nothing is
// drawn.
void BxPictureListOutline(HGCI gci, HDC dc, const RECT& rect, COLORREF colour, int width,
                          bool dotted) {
  if (!gci) return;
  // A paint attached the context to its device context; another drawing
  // (a repaint through a client device context) attaches it for the call.
  HDC attached = nullptr;
  const bool own = !GciGetDC(gci, &attached) || attached != dc;
  if (own && !GciAttachDC(gci, dc)) return;
  const GciLineStyle style{dotted ? GCI_LINE_DOTTED : GCI_LINE_SOLID};
  const int keptStyle = GciSetLineStyle(gci, &style);
  const int keptWidth = GciSetLineWidth(gci, width);
  const COLORREF keptColour = GciSetLineColor(gci, colour);
  GciRectangle(gci, rect.left, rect.top, rect.right, rect.bottom);
  GciSetLineColor(gci, keptColour);
  GciSetLineWidth(gci, keptWidth);
  const GciLineStyle back{keptStyle};
  GciSetLineStyle(gci, &back);
  if (!own) return;
  // A context borrowed from another device context goes back to it, so that drawing in progress
  // there can continue; one that was free is detached again.
  if (attached) {
    GciAttachDC(gci, attached);
  } else {
    GciDetachDC(gci);
  }
}

std::span<const BWImageList10::Entry> BWImageList10::Numbers() {
  using C = BWImageList10;
  // Static, since the returned span only points at the table.
  static const Entry numbers[] = {
      {1, &C::GetLines, &C::PutLines},
      {2, &C::GetColumns, &C::PutColumns},
      {3, &C::GetVScrollBar, &C::PutVScrollBar},
  };
  return numbers;
}

// Adds an item at the end and returns its 0-based index. The path is stored as given and no file
// is opened here.
int BWImageList10::AddItem(LPCWSTR path, LPCWSTR caption, bool enabled) {
  auto item = std::make_unique<CBxImageListItem>();
  item->path = path ? path : u"";
  item->caption = caption ? caption : u"";
  if (!enabled) item->flags &= ~kBxImageItemEnabled;
  // Taken before the item is added, so it equals the place the item is about to get.
  item->index = GetItemCount();
  items_.push_back(std::move(item));
  // The first item added gets the focus silently: SetFocusIndex fires no event, unlike MoveFocus.
  if (FocusIndex() < 0) SetFocusIndex(0);
  CBxPictureGrid& grid = view_.PictureGrid();
  // With no top yet, the list starts at item 0. Otherwise the top stays and the cells are filled
  // again, so that the new item can take a free one.
  if (grid.TopIndex() < 0) {
    grid.SetTopIndex(0);
  } else {
    grid.FillCells();
  }
  UpdateScrollBar();
  if (GetSafeHwnd() && grid.Visible(GetItemCount() - 1)) InvalidateItems();
  return GetItemCount() - 1;
}

// Answers null outside the items, which Enabled relies on for its own range check. The list keeps
// ownership of the item.
CBxImageListItem* BWImageList10::Item(int index) const {
  return index >= 0 && index < GetItemCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

// The focus item stays known while nothing is selected, so noSelection_ has to be asked as well.
int BWImageList10::GetSelectedIndex() const {
  if (items_.empty() || FocusIndex() < 0 || noSelection_) return 0;
  return FocusIndex() + 1;
}

void BWImageList10::SetSelectedIndex(int number) {
  // Numbers out of range are ignored: with 5 items only 0 to 5 do anything.
  if (number < 0 || number - 1 >= GetItemCount()) return;
  if (number == 0) {
    // Selecting none keeps the focus item, which lets a later arrow key bring the selection back
    // to the same place.
    if (!noSelection_) SetNoSelection(true, FocusIndex());
    return;
  }
  if (noSelection_) {
    SetNoSelection(false, number - 1);
  } else {
    // The move redraws no cells itself, since the whole items area is invalidated next. The list
    // is not scrolled to the item.
    MoveFocus(number - 1, false);
    InvalidateItems();
  }
}

int BWImageList10::ItemFromPoint(int x, int y, bool screen) const {
  POINT point{x, y};
  if (screen && GetSafeHwnd()) ::ScreenToClient(GetSafeHwnd(), &point);
  return Grid().IndexAt(point) + 1;
}

bool BWImageList10::Enabled(int index) const {
  const CBxImageListItem* item = Item(index);
  return item && item->Enabled();
}

// Looks straight up the column first, then from item 0 through the rows above. With 3 columns,
// index 7 tries 4 and 1, then 0 to 5 in order. If no item is enabled the index itself comes back,
// which callers read as no move.
int BWImageList10::EnabledAbove(int index) const {
  const int columns = std::max(1, Grid().Columns());
  for (int j = index - columns; j >= 0; j -= columns) {
    if (Enabled(j)) return j;
  }
  for (int j = 0; j < Grid().Row(index) * columns; ++j) {
    if (Enabled(j)) return j;
  }
  return index;
}

// The mirror of EnabledAbove: down the column, then backwards from the last item. With 5 items in
// 3 columns, index 2 finds nothing at 5 and then tries 4 and 3, which reaches a short last row.
int BWImageList10::EnabledBelow(int index) const {
  const int columns = std::max(1, Grid().Columns());
  for (int j = index + columns; j < GetItemCount(); j += columns) {
    if (Enabled(j)) return j;
  }
  for (int j = GetItemCount() - 1; j >= (Grid().Row(index) + 1) * columns; --j) {
    if (Enabled(j)) return j;
  }
  return index;
}

// Goes item by item across row ends. The step must not be 0, or the loop would stay on one item.
int BWImageList10::EnabledStep(int index, int step) const {
  for (int j = index + step; j >= 0 && j < GetItemCount(); j += step) {
    if (Enabled(j)) return j;
  }
  return index;
}

bool BWImageList10::HasFocus() const { return GetSafeHwnd() && ::GetFocus() == GetSafeHwnd(); }

// Draws one cell at once through a client device context instead of waiting for a paint message.
// Items off the page are skipped.
void BWImageList10::RepaintItem(int index) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !Grid().Visible(index)) return;
  HDC dc = ::GetDC(hwnd);
  RECT area{};
  view_.GetArea(&area);
  // Cells must not draw over the scroll bar, so the drawing is clipped to the area beside it.
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  DrawItem(dc, index);
  ::ReleaseDC(hwnd, dc);
}

void BWImageList10::InvalidateItems() { view_.InvalidateItemsArea(); }

void BWImageList10::SetFocusIndex(int index) {
  view_.SetFocusItem(view_.FocusItem(), view_.Items().ItemAt(index), false);
}

// Moves the focus item and tells the dialog and accessibility clients. With redraw both cells are
// drawn at once; without it the caller has to see to the display.
void BWImageList10::MoveFocus(int to, bool redraw) {
  const int from = FocusIndex();
  // While nothing is selected the focus moves silently, because no selection changes for the
  // outside.
  if (noSelection_) {
    SetFocusIndex(to);
    return;
  }
  if (from == to || to < 0) return;
  SetFocusIndex(to);
  if (redraw) {
    RepaintItem(from);
    RepaintItem(to);
  }
  // A first focus, with no item before it, is not reported.
  if (from < 0) return;
  // The focus-changed notice: event 1 and the accessibility events.
  BSTR path = SysAllocString(Item(to)->path.c_str());
  StockPart().FireEvent(kEventSelection, PTS_I4 PTS_PBSTR, static_cast<LONG>(to + 1), &path);
  // Freed after the event because the handler is given the string's address, not a copy.
  SysFreeString(path);
  if (GetSafeHwnd()) {
    BxRaiseControlEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), to + 1);
    BxRaiseControlEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), to + 1);
  }
}

// Switches between no selection and a selected item, with a negative index standing for the
// present focus item. Calls that change nothing fire no event.
void BWImageList10::SetNoSelection(bool state, int index) {
  if (noSelection_ == state) return;
  noSelection_ = state;
  if (index < 0) index = FocusIndex();
  if (index < 0) return;
  // Dropping the selection reports the number 0, though the path is still that of the item.
  const LONG number = state ? 0 : index + 1;
  BSTR path = SysAllocString(Item(index)->path.c_str());
  StockPart().FireEvent(kEventSelection, PTS_I4 PTS_PBSTR, number, &path);
  SysFreeString(path);
  if (!state && GetSafeHwnd()) {
    BxRaiseControlEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), index + 1);
    BxRaiseControlEvent(EVENT_OBJECT_FOCUS, GetSafeHwnd(), index + 1);
  }
  const int old = FocusIndex();
  SetFocusIndex(index);
  RepaintItem(old);
  RepaintItem(index);
}

// Moves the focus to a target already chosen by the key and keeps it in view. A target equal to
// the focus means there was nowhere to go.
void BWImageList10::Arrow(int target) {
  if (FocusIndex() < 0 || Grid().CellCount() < 1) return;
  // The first key after no selection only brings the selection back on the focus item and scrolls
  // to it; the target is not used.
  if (noSelection_) {
    SetNoSelection(false, FocusIndex());
    view_.MoveTop(Grid().TopShowing(FocusIndex()), false);
    return;
  }
  // The focus item was scrolled out of sight, for instance with the bar. The list returns to it
  // even when the target is the focus itself.
  if (!Grid().Visible(FocusIndex())) {
    if (target != FocusIndex()) MoveFocus(target, Grid().Visible(target));
    view_.MoveTop(Grid().TopShowing(FocusIndex()), true);
    return;
  }
  if (target == FocusIndex()) return;
  if (Grid().Visible(target)) {
    MoveFocus(target, true);
    return;
  }
  // The old focus is drawn plain before its pixels move.
  const int from = FocusIndex();
  MoveFocus(target, false);
  RepaintItem(from);
  view_.MoveTop(Grid().TopShowing(target), true);
}

// Handles the navigation keys and also the ticks of the auto-scroll timers, which arrive here as
// Up and Down.
void BWImageList10::OnKey(UINT key) {
  const int count = GetItemCount();
  if (count == 0) return;
  switch (key) {
    case VK_RETURN:
      Choose();
      break;
    case VK_UP:
      if (FocusIndex() >= 0) Arrow(EnabledAbove(FocusIndex()));
      break;
    case VK_DOWN:
      if (FocusIndex() >= 0) Arrow(EnabledBelow(FocusIndex()));
      break;
    case VK_LEFT:
      if (FocusIndex() >= 0) Arrow(EnabledStep(FocusIndex(), -1));
      break;
    case VK_RIGHT:
      if (FocusIndex() >= 0) Arrow(EnabledStep(FocusIndex(), 1));
      break;
    case VK_HOME:
    case VK_END: {
      if (Grid().CellCount() < 1) break;
      const int to = key == VK_HOME ? 0 : count - 1;
      // Scrolled before the focus moves, since RepaintItem skips cells that are not visible and
      // the target would otherwise not be drawn by MoveFocus.
      view_.MoveTop(key == VK_HOME ? 0 : Grid().LastPageTopIndex(), false);
      if (noSelection_) {
        SetNoSelection(false, to);
      } else {
        MoveFocus(to, true);
      }
      break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
      // The engine's page steps: the focus moves a page less one row.
      if (FocusIndex() < 0) break;
      const int step = std::max(Grid().Rows() - 1, 1) * std::max(1, Grid().Columns());
      // Page steps are held within the items. With 4 rows of 3 the step is 9, so Next from index 5
      // among 12 items goes to 11, not 14.
      const int to = std::clamp(FocusIndex() + (key == VK_NEXT ? step : -step), 0, count - 1);
      Arrow(to);
      break;
    }
    default:
      break;
  }
}

void BWImageList10::Choose() {
  if (FocusIndex() < 0) return;
  BSTR path = SysAllocString(Item(FocusIndex())->path.c_str());
  StockPart().FireEvent(kEventChosen, PTS_I4 PTS_PBSTR, static_cast<LONG>(FocusIndex() + 1), &path);
  SysFreeString(path);
}

void BWImageList10::ChooseAndNotify() {
  Choose();
  // The window is asked for after the event, so if a handler destroyed it there is nothing left to
  // notify.
  HWND hwnd = GetSafeHwnd();
  if (HWND parent = hwnd ? ::GetParent(hwnd) : nullptr) {
    const int id = ::GetDlgCtrlID(hwnd);
    ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, kNotifyDoubleClick),
                   reinterpret_cast<LPARAM>(hwnd));
  }
}

// Gathers what the accessible functions need at this moment. The grid is only pointed to, so the
// record is meant for use within one call.
BxPictureListAccess BWImageList10::Access() const {
  BxPictureListAccess access;
  access.window = GetSafeHwnd();
  access.grid = &Grid();
  access.count = GetItemCount();
  access.focus = FocusIndex();
  access.selected = !noSelection_;
  return access;
}

// An item without a caption gets a made-up name with its number, so child 3 becomes 画像3. Digits
// are plain ASCII, which makes widening them one by one exact.
std::u16string BWImageList10::AccName(LONG child) const {
  const CBxImageListItem* item = Item(static_cast<int>(child) - 1);
  if (!item) return {};
  if (!item->caption.empty()) return item->caption;
  std::u16string name = u"\u753B\u50CF";  // "画像"
  for (char c : std::to_string(child)) name.push_back(static_cast<char16_t>(c));
  return name;
}

std::u16string BWImageList10::AccDefaultAction(LONG child) const {
  HWND hwnd = GetSafeHwnd();
  if (child < 1 || child > GetItemCount() || !hwnd || !::IsWindowEnabled(hwnd)) return {};
  return u"\u30C0\u30D6\u30EB\u30AF\u30EA\u30C3\u30AF";  // "ダブルクリック"
}

// Three cases: -1 when the window lacks the keyboard focus, 0 when it has the focus but no item is
// selected, else the item's number.
LONG BWImageList10::AccFocus() const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || ::GetFocus() != hwnd) return -1;
  return GetSelectedIndex();
}

HRESULT BWImageList10::AccSelect(LONG flags, LONG child) {
  const HRESULT check = BxPictureListSelectCheck(Access(), flags, child);
  // Only S_OK goes on; S_FALSE is returned as it is, so a declined request changes nothing.
  if (check != S_OK) return check;
  SetSelectedIndex(static_cast<int>(child));
  return S_OK;
}

HRESULT BWImageList10::AccDoDefaultAction(LONG child) {
  HWND hwnd = GetSafeHwnd();
  if (child == 0 || !hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
  if (child < 0 || child > GetItemCount()) return E_INVALIDARG;
  ChooseAndNotify();
  return S_OK;
}

BxPictureListAccess CBxImageListAccessible::Access() const { return list_.Access(); }
std::u16string CBxImageListAccessible::ItemName(LONG child) const { return list_.AccName(child); }
std::u16string CBxImageListAccessible::DefaultAction(LONG child) const {
  return list_.AccDefaultAction(child);
}
LONG CBxImageListAccessible::Focus() const { return list_.AccFocus(); }
LONG CBxImageListAccessible::Selection() const { return list_.AccSelection(); }
HRESULT CBxImageListAccessible::Select(LONG flags, LONG child) {
  return list_.AccSelect(flags, child);
}
HRESULT CBxImageListAccessible::DoDefaultAction(LONG child) {
  return list_.AccDoDefaultAction(child);
}

HRESULT BWImageList10::GetLines(VARIANT* value) {
  *value = BxLongVariant(Grid().Rows());
  return S_OK;
}

HRESULT BWImageList10::PutLines(const VARIANT& value) {
  const LONG given = BxVariantLong(value);
  // Values below 1 are ignored yet answered with success, so setting 0 leaves the old count. Large
  // ones are cut: 5000 becomes 1024.
  if (given < 1) return S_OK;
  const LONG lines = std::min<LONG>(given, kMaxGridCount);
  if (lines == Grid().Rows()) return S_OK;
  view_.PictureGrid().SetRows(lines);
  // The cells are stretched, so a new row count means a new cell height. The layout must come
  // before the bar, whose page size is the cell count.
  view_.Relayout();
  UpdateScrollBar();
  InvalidateItems();
  return S_OK;
}

HRESULT BWImageList10::GetColumns(VARIANT* value) {
  *value = BxLongVariant(Grid().Columns());
  return S_OK;
}

HRESULT BWImageList10::PutColumns(const VARIANT& value) {
  const LONG given = BxVariantLong(value);
  if (given < 1) return S_OK;
  const LONG columns = std::min<LONG>(given, kMaxGridCount);
  if (columns == Grid().Columns()) return S_OK;
  // The layout keeps the top beginning a row.
  view_.PictureGrid().SetColumns(columns);
  // The bar update relies on the new layout here as well, because both its range and its page
  // depend on the columns.
  view_.Relayout();
  UpdateScrollBar();
  InvalidateItems();
  return S_OK;
}

HRESULT BWImageList10::GetVScrollBar(VARIANT* value) {
  *value = BxBoolVariant(vScrollBar_);
  return S_OK;
}

HRESULT BWImageList10::PutVScrollBar(const VARIANT& value) {
  // Any value that converts to a nonzero number shows the bar.
  const bool wanted = BxVariantLong(value) != 0;
  if (wanted == vScrollBar_) return S_OK;
  vScrollBar_ = wanted;
  UpdateScrollBar();
  InvalidateItems();
  return S_OK;
}

void BWImageList10::DoPropExchange(CPropExchange* px) {
  DWORD version = kImageListVersion;
  // The version is exchanged before the properties, because it decides whether they can be read at
  // all.
  px->ExchangeVersion(version, kImageListVersion, TRUE);
  // Properties of another version are laid out otherwise: none are read.
  if (px->IsLoading() && version != kImageListVersion) return;
  CBxBuiltInCtrl::DoPropExchange(px);
  // The present values serve both as what is saved and as defaults, so a property missing while
  // loading keeps its value.
  LONG lines = Grid().Rows(), columns = Grid().Columns();
  BOOL scrollBar = vScrollBar_ ? TRUE : FALSE;
  PX_Long(px, u"Lines", lines, Grid().Rows());
  PX_Long(px, u"Columns", columns, Grid().Columns());
  PX_Bool(px, u"VScrollBar", scrollBar, vScrollBar_ ? TRUE : FALSE);
  // Saving ends here; what follows applies loaded values.
  if (!px->IsLoading()) return;
  // Counts below 1 are kept out as the properties keep them out.
  if (lines >= 1) view_.PictureGrid().SetRows(std::min<LONG>(lines, kMaxGridCount));
  if (columns >= 1) view_.PictureGrid().SetColumns(std::min<LONG>(columns, kMaxGridCount));
  vScrollBar_ = scrollBar != FALSE;
  view_.Relayout();
  UpdateScrollBar();
  InvalidateItems();
}

// Null without a window or when no font was set; the drawing then uses the font already in the
// device context.
HFONT BWImageList10::Font() const {
  HWND hwnd = GetSafeHwnd();
  return hwnd ? reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)) : nullptr;
}

void BWImageList10::MeasureText() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  HDC dc = ::GetDC(hwnd);
  HFONT font = Font();
  HGDIOBJ kept = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  // A failed measurement keeps the last known height.
  if (GetTextMetricsW(dc, &metrics)) textHeight_ = metrics.tmHeight;
  if (kept) SelectObject(dc, kept);
  ::ReleaseDC(hwnd, dc);
  // With captions off the strip height stays 0, and SetCaptions takes up the measured height
  // later.
  if (captions_) captionHeight_ = textHeight_;
}

void BWImageList10::SetCaptions(bool on) {
  if (on == captions_) return;
  captions_ = on;
  captionHeight_ = on ? textHeight_ : 0;
  InvalidateItems();
}

void BWImageList10::SetOpaqueFrame(bool on) {
  if (on == opaqueFrame_) return;
  opaqueFrame_ = on;
  InvalidateItems();
}

// Does nothing before there is a window; AddItem and the properties can therefore call it at any
// time, and the WM_SIZE handling makes up for it.
void BWImageList10::UpdateScrollBar() {
  HWND hwnd = GetSafeHwnd();
  if (hwnd) view_.UpdateBar(vScrollBar_, ::IsWindowEnabled(hwnd));
}

// Draws one cell completely: background and picture, then the caption, then the frame over both.
// Since it leaves no part of the cell unpainted, it works for a paint and for RepaintItem alike.
void BWImageList10::DrawItem(HDC dc, int index) {
  if (!Grid().Visible(index)) return;
  CBxImageListItem* item = Item(index);
  HWND hwnd = GetSafeHwnd();
  const bool enabled = !hwnd || ::IsWindowEnabled(hwnd);
  const RECT cell = Grid().IndexRect(index);
  // In a disabled window no cell is drawn as selected, even though the selection is kept.
  const bool selected = index == FocusIndex() && enabled && !noSelection_;
  // The cell's content: the picture fitted into the area inside the margin,
  // above the caption strip when captions are on.
  RECT inside{cell.left + 2, cell.top + 2, cell.right - 2, cell.bottom - 2};
  const int below = captions_ ? captionHeight_ + kCaptionGap : 0;
  // For a cell of 100 x 100, a margin of 3 and text 16 high, the inside is 96 x 96 and 20 go to
  // the caption, which leaves the picture 90 x 70.
  const int width = inside.right - inside.left - 2 * margin_;
  const int height = inside.bottom - inside.top - 2 * margin_ - below;
  const RECT pictureArea{inside.left, inside.top, inside.right, inside.bottom - below};
  // A cell too small for its margins is not asked for a picture; it takes the path for a missing
  // one.
  HBITMAP image = width >= 1 && height >= 1
                      ? item->GetPicture(width, height, GetSysColor(COLOR_WINDOW), true)
                      : nullptr;
  if (image) {
    const SIZE size = BxImageSize(image);
    // Centred by the bitmap's real size, which can be smaller than the space offered on one side.
    const int x = pictureArea.left + (pictureArea.right - pictureArea.left - size.cx) / 2;
    const int y = pictureArea.top + (pictureArea.bottom - pictureArea.top - size.cy) / 2;
    // The picture covers its own rectangle: the background goes around it.
    FillAround(dc, cell, RECT{x, y, x + size.cx, y + size.cy}, COLOR_WINDOW);
    if (opaqueFrame_ && item->Opaque()) {
      // One pixel larger on each side, so the frame surrounds the picture without covering it.
      const RECT frame{x - 1, y - 1, x + size.cx + 1, y + size.cy + 1};
      FrameRect(dc, &frame, GetSysColorBrush(COLOR_3DLIGHT));
    }
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ kept = SelectObject(source, image);
    BitBlt(dc, x, y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    // The bitmap is taken out of the memory context before that is deleted. The bitmap itself is
    // not deleted here.
    SelectObject(source, kept);
    DeleteDC(source);
  } else {
    FillWith(dc, cell, COLOR_WINDOW);
    // No picture: a black frame 2 pixels inside and a cross joining its
    // corners.
    const RECT frame{inside.left + 2, inside.top + 2, inside.right - 2, inside.bottom - 2};
    // Very small cells would turn the frame inside out, so they stay blank.
    if (frame.right - frame.left > 1 && frame.bottom - frame.top > 1) {
      FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      // Right and bottom lie outside a rectangle, so 1 is subtracted to aim at the corner pixels.
      Line(dc, frame.left, frame.top, frame.right - 1, frame.bottom - 1, RGB(0, 0, 0));
      Line(dc, frame.right - 1, frame.top, frame.left, frame.bottom - 1, RGB(0, 0, 0));
    }
  }
  if (captions_ && captionHeight_ > 0) {
    RECT strip{inside.left, inside.bottom - kCaptionGap - captionHeight_, inside.right,
               inside.bottom - kCaptionGap};
    HFONT font = Font();
    HGDIOBJ keptFont = font ? SelectObject(dc, font) : nullptr;
    const COLORREF keptText =
        SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const COLORREF keptBack = SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    const int keptMode = SetBkMode(dc, OPAQUE);
    // Vertical centring works only together with the single-line flag.
    DrawTextW(dc, item->caption.c_str(), -1, &strip, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(dc, keptMode);
    SetBkColor(dc, keptBack);
    SetTextColor(dc, keptText);
    if (keptFont) SelectObject(dc, keptFont);
  }
  // The frame: two rings inside the cell.
  const RECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  CellFrame look = CellFrame::kPlain;
  // The solid frame shows that keys arrive here; without the keyboard focus the selected cell gets
  // a dotted outline. This is why focus changes repaint the cell.
  if (selected) look = HasFocus() ? CellFrame::kFocused : CellFrame::kSelected;
  switch (look) {
    case CellFrame::kPlain:
      if (raisedCells_) {
        Ring(dc, cell, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
      } else {
        Ring(dc, cell, COLOR_WINDOW, COLOR_WINDOW);
      }
      Ring(dc, inner, COLOR_WINDOW, COLOR_WINDOW);
      break;
    case CellFrame::kSelected: {
      Ring(dc, cell, COLOR_WINDOW, COLOR_WINDOW);
      Ring(dc, inner, COLOR_WINDOW, COLOR_WINDOW);
      BxPictureListOutline(Context(), dc,
                           RECT{cell.left + 1, cell.top + 1, cell.right, cell.bottom},
                           GetSysColor(COLOR_HIGHLIGHT), 2, true);
      break;
    }
    case CellFrame::kFocused: {
      Ring(dc, cell, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
      Ring(dc, inner, COLOR_HIGHLIGHT, COLOR_HIGHLIGHT);
      break;
    }
  }
}

void BWImageList10::Draw(HDC dc, const RECT& clip) {
  // The converters stay loaded for the pictures of one paint, and the
  // graphics context stays attached to its device context.
  BxConverterSession converters;
  HGCI gci = Context();
  HDC attachedBefore = nullptr;
  // Attached only when no device context is attached yet, so that a drawing nested in another does
  // not detach the outer one at the end.
  const bool attach = gci && !GciGetDC(gci, &attachedBefore) && GciAttachDC(gci, dc);
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) {
    // No window (printing or design): no cells, only the background.
    FillWith(dc, clip, COLOR_WINDOW);
  } else {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    view_.Paint(dc, client, clip);
  }
  if (attach) GciDetachDC(gci);
}

BOOL BWImageList10::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || FocusIndex() < 0) return FALSE;
  const MSG before = *msg;
  Choose();
  // A handler that changed the message took the key.
  return std::memcmp(&before, msg, sizeof(MSG)) != 0;
}

LRESULT BWImageList10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // The base class refused the creation, so the window must not be set up further.
      if (result == -1) return -1;
      ::SetWindowLongW(hwnd, GWL_STYLE,
                       ::GetWindowLongW(hwnd, GWL_STYLE) | WS_VISIBLE | WS_TABSTOP);
      MeasureText();
      ZemaAssociate(hwnd, 0);
      return result;
    }
    case WM_SETFONT: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // Measured after the base class has handled the message, because the font is then asked back
      // from the window.
      MeasureText();
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // The bar may appear or vanish here and change the width, so the layout comes last.
      UpdateScrollBar();
      view_.Relayout();
      return result;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd, &paint);
      Draw(dc, paint.rcPaint);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased. Painting fills it anyway, and erasing first would cause
      // flicker.
      return 1;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE: {
      if (message == WM_LBUTTONDOWN) {
        // With the capture, moves outside the window keep arriving, which auto-scroll depends on.
        tracking_ = true;
        ::SetCapture(hwnd);
      }
      // Only a drag that began in this window counts; other moves go straight to the base class.
      if (message == WM_MOUSEMOVE && (!tracking_ || !(wParam & MK_LBUTTON))) {
        return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      }
      // The signed macros matter here: a captured mouse above or left of the window gives negative
      // coordinates.
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT area{};
      view_.GetArea(&area);
      if (message == WM_MOUSEMOVE && FocusIndex() >= 0 && Grid().Visible(FocusIndex()) &&
          point.x >= area.left && point.x < area.right) {
        // Vertical auto-scroll only: left and right of the area nothing.
        const bool above = point.y < area.top, below = point.y >= area.bottom;
        // The same item the arrow key would reach. If it equals the focus there is nothing further
        // that way, and no timer is needed.
        const int step = above   ? EnabledAbove(FocusIndex())
                         : below ? EnabledBelow(FocusIndex())
                                 : FocusIndex();
        ::KillTimer(hwnd, above ? kTimerDown : kTimerUp);
        // The timer runs only while the next item is off the page.
        if ((above || below) && step != FocusIndex() && !Grid().Visible(step)) {
          ::SetTimer(hwnd, above ? kTimerUp : kTimerDown, kAutoScrollMs, nullptr);
        } else {
          ::KillTimer(hwnd, kTimerUp);
          ::KillTimer(hwnd, kTimerDown);
        }
      } else if (message == WM_MOUSEMOVE) {
        ::KillTimer(hwnd, kTimerUp);
        ::KillTimer(hwnd, kTimerDown);
      }
      const int hit = Grid().IndexAt(point);
      // Applies to the press and to the drag, so the focus follows the mouse over enabled items.
      if (hit >= 0 && Enabled(hit)) {
        if (noSelection_) {
          SetNoSelection(false, hit);
        } else if (hit != FocusIndex()) {
          MoveFocus(hit, true);
        }
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    }
    case WM_LBUTTONUP:
    // A cancelled mode ends the drag just like a released button, or the capture and the timers
    // would live on.
    case WM_CANCELMODE:
      tracking_ = false;
      if (::GetCapture() == hwnd) ::ReleaseCapture();
      ::KillTimer(hwnd, kTimerUp);
      ::KillTimer(hwnd, kTimerDown);
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDBLCLK: {
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The double click counts only on the focus item. Its first click normally put the focus
      // there, so a disabled item that never got the focus is not chosen.
      if (FocusIndex() >= 0 && Grid().IndexAt(point) == FocusIndex()) ChooseAndNotify();
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    }
    case WM_TIMER:
      if (wParam == kTimerUp) OnKey(VK_UP);
      if (wParam == kTimerDown) OnKey(VK_DOWN);
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (message == WM_KILLFOCUS) {
        // A drag cannot go on without the keyboard focus, so tracking, capture and timers end
        // together.
        tracking_ = false;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
        ::KillTimer(hwnd, kTimerUp);
        ::KillTimer(hwnd, kTimerDown);
      }
      // Drawn after the base class has run, since the frame's look depends on which window has the
      // focus.
      RepaintItem(FocusIndex());
      return result;
    }
    case WM_KEYDOWN:
      OnKey(static_cast<UINT>(wParam));
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_VSCROLL:
      view_.Scroller()->VerticalCommand(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return 0;
    case WM_MOUSEWHEEL:
      BxPictureListWheel(static_cast<short>(HIWORD(wParam)),
                         [this](int code) { view_.Scroller()->VerticalCommand(code, 0); });
      return 1;
    case WM_ENABLE:
      // The bar's enabled state follows the window's; the cells are redrawn because captions and
      // frames differ when disabled.
      if (vScrollBar_) UpdateScrollBar();
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_SYSCOLORCHANGE:
      // Transparent pictures were composed over the old window colour.
      for (auto& item : items_) {
        // Dropped pictures are fetched again at the next draw, with the new colour behind them;
        // opaque ones show no background and are kept.
        if (!item->Opaque()) item->ResetPicture();
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_GETDLGCODE:
      // Asks the dialog to leave the arrow keys to this window instead of moving between controls.
      // Return is not asked for, which is why PreTranslateMessage looks for it.
      return DLGC_WANTARROWS;
    default:
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
  }
}
