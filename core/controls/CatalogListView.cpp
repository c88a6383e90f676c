/*
 * Runs a subclassed system list control as the browser's file list. The controller supplies the
 * items; the view answers the control's requests for text and icons from them and asks for parts
 * that have not arrived. Mouse handlers note a click before the control acts on it, and the
 * notification that comes back through OnChildNotify then decides whether the preview runs at once
 * or after a delay. Timers drive the delayed preview, the scrolling and the status text, and
 * losing the focus stops them. Where the control lacks extended styles, report rows are drawn here
 * instead.
 */
#include "CatalogListView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CatalogBrowser.h"
#include "CatalogDragDrop.h"
#include "CatalogObjects.h"
#include "../commondialogs/FileBaseDialog.h"
#include "ReportListView.h"
#include "shared/WheelScrollLines.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/ImageList.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"

namespace {

// The view's timers: the keyboard preview delay, the automatic scrolling
// and the status text after a selection change.
constexpr UINT_PTR kPreviewTimer = 1;
constexpr UINT_PTR kScrollTimer = 2;
constexpr UINT_PTR kStatusTimer = 3;
// In milliseconds. Each move of the focus by keyboard starts the wait again, so running through
// the rows with an arrow key previews just the row where it stops.
constexpr UINT kPreviewDelay = 500;
constexpr UINT kScrollInterval = 80;
constexpr UINT kStatusDelay = 80;

// Presence bits of an item: the parts the source has delivered.
constexpr uint32_t kHasDetails = 1u << 27;
constexpr uint32_t kHasIcon = 1u << 26;
constexpr uint32_t kHasColumns = 1u << 25;
// Not a presence bit: it is tested in what the controller's ItemFlags answers for a row, and it
// allows the label to be edited.
constexpr uint32_t kRenameFlag = 1u << 4;

// flags_ packs two things: bit 0 says that the control keeps extended styles, and bits 1 to 3
// (0x0E) hold the kind of the pending click. A click kind with bits outside that mask would be
// cut.
constexpr uint8_t kExtendedFlag = 1;
constexpr uint8_t kClickMask = 0x0E;

// The row height in pixels for a view without a controller to ask.
constexpr int kNoRowHeight = 17;
// The longest row text read for drawing.
constexpr int kRowText = 260;

COLORREF Sys(int index) { return ::GetSysColor(index); }

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

// Turned-round rectangles count as empty too, not just those of zero size.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The owner file dialog's side of the list's preview timer: the mark
// follows the timer; a started timer ends a pending preview and refreshes
// a showing pane, each wanted again once the timer runs out.
void TellOwnerDialog(CWnd* list, bool on) {
  // The cast gives null when the list sits in some other kind of parent, and then there is no
  // dialog to tell.
  auto* dialog = dynamic_cast<CBxFileBaseDialog*>(list->GetParent());
  if (!dialog) return;
  dialog->PreviewState().listTimerMark = on ? 1 : 0;
  if (on) CatalogHandPreviewToDialog(*dialog);
}

}  // namespace

BEGIN_MESSAGE_MAP(CCatalogListView, CWnd)
ON_MESSAGE(WM_LBUTTONDOWN, OnLeftDown)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnLeftDoubleClick)
ON_MESSAGE(WM_RBUTTONDOWN, OnRightDown)
ON_MESSAGE(WM_RBUTTONUP, OnRightUp)
ON_MESSAGE(WM_CONTEXTMENU, OnContextMenuMessage)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
ON_MESSAGE(WM_MOUSEWHEEL, OnWheel)
ON_MESSAGE(WM_TIMER, OnTimerMessage)
ON_MESSAGE(WM_SETFOCUS, OnFocusGained)
ON_MESSAGE(WM_KILLFOCUS, OnFocusLost)
ON_MESSAGE(WM_KEYDOWN, OnKeyDownMessage)
ON_MESSAGE(WM_CHAR, OnCharMessage)
ON_MESSAGE(WM_GETDLGCODE, OnGetDlgCode)
ON_MESSAGE(WM_DESTROY, OnDestroyMessage)
ON_MESSAGE(CATM_DRAGENTER, OnDragEnterMessage)
ON_MESSAGE(CATM_DRAGOVER, OnDragOverMessage)
ON_MESSAGE(CATM_DROP, OnDropMessage)
ON_MESSAGE(CATM_DRAGLEAVE, OnDragLeaveMessage)
END_MESSAGE_MAP()

CCatalogListView::CCatalogListView() = default;

// The member is cleared before AttachView, so anything that calls back into the view finds no
// controller, and Release comes last because the controller is still used until then. The drop
// target goes while its window still exists. A window that is still there is destroyed at the end,
// when the handlers that test the controller skip their work.
CCatalogListView::~CCatalogListView() {
  editWindow_.Detach();
  if (CCatalogBrowser* controller = controller_) {
    controller_ = nullptr;
    controller->AttachView(CCatalogBrowser::kListView, nullptr);
    controller->Release();
  }
  delete dropTarget_;
  dropTarget_ = nullptr;
  if (m_hWnd) DestroyWindow();
}

// ---- attaching ----

DWORD CCatalogListView::Extended(HWND hwnd) const {
  return static_cast<DWORD>(::SendMessageW(hwnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

// The zero mask makes the control replace its whole set of extended styles, so a caller that wants
// to keep the present ones must add them in. False tells the caller to fall back to owner drawing.
bool CCatalogListView::SetExtended(HWND hwnd, DWORD style) {
  if (!(flags_ & kExtendedFlag)) return false;
  ::SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style);
  return true;
}

// Finds out whether the control really stores extended styles by clearing one bit, setting it and
// reading it back each time. The first set is restored once the answer is yes. This has to run
// before SetExtended is used, as that method does nothing without the flag.
void CCatalogListView::ProbeExtendedStyles(HWND hwnd) {
  const DWORD first = Extended(hwnd);
  ::SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, first & ~LVS_EX_HEADERDRAGDROP);
  // A control that cannot clear the bit answers the probe with nothing.
  if (Extended(hwnd) & LVS_EX_HEADERDRAGDROP) return;
  ::SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, first | LVS_EX_HEADERDRAGDROP);
  if (Extended(hwnd) & LVS_EX_HEADERDRAGDROP) {
    ::SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, first);
    flags_ |= kExtendedFlag;
  } else {
    flags_ &= static_cast<uint8_t>(~kExtendedFlag);
  }
}

// The probe comes first because the style choice below depends on it. The styles are changed
// before the base class takes over the window, so the messages these changes cause still go
// straight to the control.
BOOL CCatalogListView::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd)) return FALSE;
  ProbeExtendedStyles(hwnd);
  DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE));
  style &= ~(LVS_AUTOARRANGE | LVS_OWNERDRAWFIXED);
  // The condition does work as well as test: in report view SetExtended turns on full-row
  // selection, and only if it cannot does the list become owner drawn.
  if ((style & LVS_TYPEMASK) == LVS_REPORT &&
      !SetExtended(hwnd, Extended(hwnd) | LVS_EX_FULLROWSELECT))
    style |= LVS_OWNERDRAWFIXED;
  ::SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
  ::SetWindowLongW(hwnd, GWL_EXSTYLE,
                   ::GetWindowLongW(hwnd, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_ACCEPTFILES));
  SetExtended(hwnd, Extended(hwnd) | LVS_EX_HEADERDRAGDROP);
  return CWnd::SubclassWindow(hwnd);
}

// ---- options and view types ----

void CCatalogListView::SetDragOption(uint32_t value) {
  // This test also ends the round trip with EnableDrop. If registering fails, EnableDrop calls
  // back with 0; that is stored, and EnableDrop(FALSE) then finds the target already gone.
  if (value == dragOption_) return;
  dragOption_ = value;
  EnableDrop(value != 0);
}

// TRUE comes back just for a target newly registered; taking one away answers FALSE.
BOOL CCatalogListView::EnableDrop(BOOL on) {
  if (!on || dropTarget_) {
    delete dropTarget_;
    dropTarget_ = nullptr;
    return FALSE;
  }
  // A view not attached yet gets its target when it is (the controller's
  // attaching makes it for a view with the option on).
  if (!m_hWnd) return FALSE;
  dropTarget_ = new CCatalogDropTarget;
  const BOOL registered = dropTarget_->Register(this);
  if (!registered) {
    delete dropTarget_;
    dropTarget_ = nullptr;
    SetDragOption(0);
  }
  return registered;
}

void CCatalogListView::Refresh() {
  // A hidden window is left alone, since it is painted anyway when it is shown.
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) Invalidate(TRUE);
}

int CCatalogListView::ViewType() const {
  switch (GetStyle() & LVS_TYPEMASK) {
    case LVS_LIST:
      return kListType;
    case LVS_REPORT:
      return kReportType;
    case LVS_SMALLICON:
      return kSmallIconType;
    // LVS_ICON is zero, so plain icon view has no bit of its own to match and lands here.
    default:
      return kIconView;
  }
}

// Handles list, report and small icon view. Any other type, plain icon view included, returns
// before a style is touched.
void CCatalogListView::SetViewType(int type) {
  DWORD style = GetStyle() & ~LVS_TYPEMASK;
  if (type == kListType) {
    style |= LVS_LIST;
  } else if (type == kReportType) {
    style |= LVS_REPORT;
  } else if (type == kSmallIconType) {
    // No-scroll is taken off because the rows are stacked below one another and may run past the
    // window's bottom.
    style = (style | LVS_SMALLICON) & ~LVS_NOSCROLL;
  } else {
    return;
  }
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
  if (type == kSmallIconType) {
    // Small icons would otherwise flow across the window. Each is put at x 0 and one row height
    // further down: with a height of 17, row 3 sits at y 51.
    const int height = controller_ ? controller_->RowHeight() : kNoRowHeight;
    const int count = static_cast<int>(SendMessage(LVM_GETITEMCOUNT));
    for (int row = 0; row < count; ++row)
      SendMessage(LVM_SETITEMPOSITION, static_cast<WPARAM>(row), MAKELPARAM(0, row * height));
  }
  if (type == kReportType) {
    // Same choice as in SubclassWindow: full-row selection where the control offers it, owner
    // drawing where it does not.
    if (!SetExtended(m_hWnd, Extended(m_hWnd) | LVS_EX_FULLROWSELECT))
      ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() | LVS_OWNERDRAWFIXED));
    SetExtended(m_hWnd, Extended(m_hWnd) | LVS_EX_HEADERDRAGDROP);
  } else if (!SetExtended(m_hWnd, LVS_EX_FULLROWSELECT)) {
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(GetStyle() & ~LVS_OWNERDRAWFIXED));
  }
}

BOOL CCatalogListView::RenameAllowed(int row) const {
  return controller_ && (controller_->ItemFlags(row) & kRenameFlag) ? TRUE : FALSE;
}

// ---- cut marks ----

void CCatalogListView::ClearCutMarks() {
  // With a controller the clearing is left to it; otherwise the marks are taken off the control
  // directly, where row -1 stands for all rows.
  if (controller_) {
    controller_->ClearCutMarks();
    return;
  }
  LVITEMW clear{};
  clear.stateMask = LVIS_CUT;
  SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&clear));
}

// Earlier marks go first, so that a second cut does not leave the rows of the first one dimmed.
// The search begins after the row it is given, so -1 starts at the top, and it ends when the
// control answers -1.
void CCatalogListView::MarkSelectionCut() {
  ClearCutMarks();
  LVITEMW cut{};
  cut.state = LVIS_CUT;
  cut.stateMask = LVIS_CUT;
  for (int row = static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                              LVNI_SELECTED));
       row >= 0;
       row = static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED)))
    SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cut));
}

// ---- label editing ----

CWnd* CCatalogListView::EditControl() {
  HWND edit = reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL));
  if (!edit) return nullptr;
  // An edit that already has a permanent object is returned as it is, so one window never gets two
  // objects.
  if (CWnd* known = CWnd::FromHandlePermanent(edit)) return known;
  // The edit lives only while the label is edited; its object goes with it.
  editWindow_.Detach();
  editWindow_.Attach(edit);
  return &editWindow_;
}

// The control answers with the edit's window handle, so nonzero means that editing has begun.
BOOL CCatalogListView::BeginEditFocused() {
  const int row = FocusedRow();
  if (row < 0) return FALSE;
  return SendMessage(LVM_EDITLABELW, static_cast<WPARAM>(row)) != 0;
}

// Answers -1 when no row has the focus.
int CCatalogListView::FocusedRow() const {
  return static_cast<int>(
      ::SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// ---- cells ----

void CCatalogListView::DisplayOrder(std::vector<int>* order) const {
  const int columns = controller_->ColumnCount();
  order->resize(static_cast<size_t>(std::max(0, columns)));
  // Starting with 0, 1, 2 and so on gives a usable order even if the control is not asked or does
  // not answer; without extended styles the columns cannot be dragged about.
  for (int i = 0; i < columns; ++i) (*order)[static_cast<size_t>(i)] = i;
  if ((flags_ & kExtendedFlag) && columns > 0)
    ::SendMessageW(m_hWnd, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(columns),
                   reinterpret_cast<LPARAM>(order->data()));
}

// Returns the column's DT_ alignment, or -1 with no usable cell. DT_LEFT is 0, so callers must
// test for >= 0 rather than for nonzero.
int CCatalogListView::CellRect(int row, int column, RECT* cell, RECT* text) const {
  *cell = RECT{};
  *text = RECT{};
  if (!controller_ || row < 0 || column < 0 || column >= controller_->ColumnCount() ||
      row >= static_cast<int>(::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0)))
    return -1;
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  if (!::SendMessageW(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&bounds)))
    return -1;
  std::vector<int> order;
  DisplayOrder(&order);
  // Adds up the widths of the columns shown before the wanted one. With widths 100, 50 and 80 and
  // the order 2, 0, 1, column 0 starts 80 to the right of the row's left edge and ends at 180.
  int left = bounds.left;
  for (int at : order) {
    LVCOLUMNW info{};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_SUBITEM;
    if (!::SendMessageW(m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(at),
                        reinterpret_cast<LPARAM>(&info)))
      return -1;
    if (at != column) {
      left += info.cx;
      continue;
    }
    *cell = RECT{left, bounds.top, left + info.cx, bounds.bottom};
    *text = *cell;
    // The first column's text is inset by 2, the others by 6, and all lose 2 on the right: a
    // second column 100 wide leaves 92 for text. One only 5 wide would turn round, so the next
    // test makes it empty.
    text->left += column == 0 ? 2 : 6;
    text->right -= 2;
    if (text->right <= text->left) text->left = text->right = cell->left;
    // The low two bits hold the alignment; the rest of the format concerns images and the like.
    switch (info.fmt & 3) {
      case LVCFMT_RIGHT:
        return DT_RIGHT;
      case LVCFMT_CENTER:
        return DT_CENTER;
      default:
        return DT_LEFT;
    }
  }
  return -1;
}

// The rectangle stays empty on any failure, and DrawRow then draws no focus frame.
void CCatalogListView::FocusRect(int row, RECT* rect) const {
  *rect = RECT{};
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  if (!controller_ || row < 0 ||
      !::SendMessageW(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                      reinterpret_cast<LPARAM>(&bounds)))
    return;
  std::vector<int> order;
  DisplayOrder(&order);
  int width = 0;
  int firstWidth = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    if (!::SendMessageW(m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(order[i]),
                        reinterpret_cast<LPARAM>(&column)))
      return;
    if (i == 0) firstWidth = column.cx;
    width += column.cx;
  }
  RECT r = bounds;
  r.right = bounds.left + width;
  // With the label column in front, the frame starts at the icon and leaves out the space before
  // it. The minimum keeps the start inside that column when it is narrower than the icon's offset.
  if (!order.empty() && order[0] == 0) {
    RECT icon{LVIR_ICON, 0, 0, 0};
    ::SendMessageW(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&icon));
    r.left = std::min(icon.left, bounds.left + firstWidth);
  }
  *rect = r;
}

// ---- drawing ----

std::u16string CCatalogListView::ReadText(int row, int subItem) const {
  std::u16string buffer(static_cast<size_t>(kRowText), u'\0');
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = subItem;
  item.pszText = buffer.data();
  item.cchTextMax = kRowText;
  if (!::SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return u"";
  // The control may point the text elsewhere.
  const char16_t* text = item.pszText ? item.pszText : u"";
  return std::u16string(text, std::char_traits<char16_t>::length(text));
}

// Draws the whole row into a bitmap and copies it over in one go, so the background is not seen
// flashing before the text. The order matters: background, icon and label, the other columns, then
// the focus frame on top.
void CCatalogListView::DrawRow(const DRAWITEMSTRUCT* draw) {
  if (!draw || !m_hWnd) return;
  const int row = static_cast<int>(draw->itemID);
  std::u16string label(static_cast<size_t>(kRowText), u'\0');
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
  item.iItem = row;
  // Asks for all the state bits used below: selection, focus, cut, drop highlight and the overlay
  // number.
  item.stateMask = 0xFFFF;
  item.pszText = label.data();
  item.cchTextMax = kRowText;
  if (!SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return;
  // The text pointer may still point into label itself, so a new string is made from it first and
  // then moved in. This also cuts the buffer at its null.
  label = item.pszText ? std::u16string(item.pszText) : std::u16string();

  RECT client{};
  GetClientRect(&client);
  const RECT& place = draw->rcItem;
  // At least as wide as the window, so the area right of the last column is cleared as well.
  const int width = std::max(place.right - place.left, client.right - client.left);
  const int height = place.bottom - place.top;
  if (width <= 0 || height <= 0) return;
  HDC dc = ::CreateCompatibleDC(draw->hDC);
  HBITMAP bitmap = ::CreateCompatibleBitmap(draw->hDC, width, height);
  HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  // The row is drawn at its own place moved to the bitmap's origin.
  ::SetViewportOrgEx(dc, -place.left, -place.top, nullptr);
  const RECT all{place.left, place.top, place.left + width, place.bottom};
  Fill(dc, all, Sys(COLOR_WINDOW));

  const bool focused = ::GetFocus() == m_hWnd;
  // A selected row is highlighted while the list has the focus, or without it if the style asks
  // for that. A drop target is highlighted in either case.
  const bool lit = ((focused || (GetStyle() & LVS_SHOWSELALWAYS)) && (item.state & LVIS_SELECTED)) ||
                   (item.state & LVIS_DROPHILITED);
  const COLORREF textColour = lit ? Sys(COLOR_HIGHLIGHTTEXT) : Sys(COLOR_WINDOWTEXT);
  const COLORREF fill = lit ? Sys(COLOR_HIGHLIGHT) : Sys(COLOR_WINDOW);
  UINT iconStyle = ILD_TRANSPARENT;
  COLORREF blend = CLR_NONE;
  // Cut is tested first, so a row both cut and selected has its icon faded toward the list's
  // background and not toward the highlight colour.
  if (item.state & LVIS_CUT) {
    iconStyle |= ILD_BLEND50;
    blend = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
  } else if (lit) {
    iconStyle |= ILD_BLEND50;
    blend = Sys(COLOR_HIGHLIGHT);
  }
  // The overlay number sits in the same bits of the item state and of the drawing style, so it
  // needs no shift.
  iconStyle |= item.state & LVIS_OVERLAYMASK;
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, textColour);

  RECT cell{};
  RECT text{};
  const int align = CellRect(row, 0, &cell, &text);
  if (align >= 0) {
    RECT icon{LVIR_ICON, 0, 0, 0};
    SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&icon));
    // The strip left of the icon keeps the window colour and the highlight starts right of the
    // icon. The limits hold both fills inside the cell when the column is narrower than the icon.
    Fill(dc, RECT{cell.left, cell.top, std::min(icon.left, cell.right), cell.bottom},
         Sys(COLOR_WINDOW));
    Fill(dc, RECT{std::max(icon.right, cell.left), cell.top, cell.right, cell.bottom}, fill);
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
    // The icon is cut at the column's edge: with 10 pixels left it is drawn 10 wide, and with none
    // it is skipped.
    const int room = std::min(16, cell.right - icon.left);
    if (images && room > 0)
      ::ImageList_DrawEx(images, item.iImage, dc, icon.left, icon.top, room, 16, CLR_NONE, blend,
                         iconStyle);
    RECT labelRect = text;
    // The label begins 2 pixels after the icon, unless the cell's own text edge is already further
    // right.
    labelRect.left = std::max(text.left, icon.right + 2);
    const std::u16string shown = CBxReportListView::ShortenedText(
        dc, label, labelRect.right - labelRect.left, 0);
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &labelRect,
                static_cast<UINT>(align) | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  }
  // Counts columns by their own number, not by their place on screen; CellRect finds the place. It
  // answers -1 past the last column, which ends the loop.
  for (int column = 1; CellRect(row, column, &cell, &text) >= 0; ++column) {
    const int columnAlign = CellRect(row, column, &cell, &text);
    Fill(dc, cell, fill);
    const std::u16string sub = ReadText(row, column);
    const std::u16string shown =
        CBxReportListView::ShortenedText(dc, sub, text.right - text.left, 0);
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                static_cast<UINT>(columnAlign) | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  }
  // The frame is drawn by inverting pixels, so it has to come after the fills and texts that it
  // lies over.
  if (focused && (item.state & LVIS_FOCUSED)) {
    RECT focus{};
    FocusRect(row, &focus);
    if (!Empty(focus)) ::DrawFocusRect(dc, &focus);
  }
  ::SetViewportOrgEx(dc, 0, 0, nullptr);
  ::BitBlt(draw->hDC, place.left, place.top, width, height, dc, 0, 0, SRCCOPY);
  // The old objects go back in before the deletes, since GDI does not delete a bitmap that is
  // still selected into a device context.
  if (oldFont) ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
}

// ---- notifications ----

LRESULT CCatalogListView::NotifyParent(int code, LONG_PTR v0, LONG_PTR v1, LONG_PTR v2) {
  HWND parent = GetParentHwnd();
  if (!parent) return 0;
  CatalogNotify notify{};
  notify.hdr = NMHDR{m_hWnd, static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd)), static_cast<UINT>(code)};
  notify.values[0] = v0;
  notify.values[1] = v1;
  notify.values[2] = v2;
  return ::SendMessageW(parent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// Replaces the kind bits and leaves the extended-style bit alone. Kind 0 with row -1 means that no
// click is pending.
void CCatalogListView::SetPendingClick(int kind, int row) {
  flags_ = static_cast<uint8_t>((flags_ & ~kClickMask) | (kind & kClickMask));
  pendingRow_ = row;
}

int CCatalogListView::PendingClickKind() const { return flags_ & kClickMask; }

// Answers from what the item has now and asks for missing parts afterwards, so the control does
// not wait for the source.
void CCatalogListView::AnswerDisplayInfo(NMLVDISPINFOW* info) {
  if (!controller_ || !m_hWnd) return;
  LVITEMW& item = info->item;
  const VdaCatalogItem* data = controller_->Item(item.iItem);
  if (!data) return;
  const char16_t* text = nullptr;
  if (item.iSubItem > 0) {
    if (controller_->ColumnCount() <= 0) return;
    const int kind = controller_->ColumnKind(item.iSubItem);
    // The kind is used as an index into the item's texts, so it must be within their number.
    if (kind < 0 || kind >= kCatalogColumnKinds) return;
    text = data->columns[kind];
    item.mask = LVIF_TEXT;
  } else {
    // Text 1 is the row's label. The icon and the overlay belong to the row as a whole and are
    // answered with it.
    text = data->columns[1];
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iImage = data->icon;
    item.state = data->overlay & LVIS_OVERLAYMASK;
    item.stateMask = LVIS_OVERLAYMASK;
  }
  // The text is cut to the caller's buffer; the item keeps its own. It is
  // read only inside the row's object: the source's pointers are not
  // trusted to end where they should.
  if (item.pszText && item.pszText != LPSTR_TEXTCALLBACKW && item.cchTextMax > 0) {
    const std::u16string shown = CatalogRecordText(controller_->ItemObject(item.iItem), text);
    // One place is kept for the null: a buffer of 10 takes at most 9 characters.
    const size_t n = std::min(shown.size(), static_cast<size_t>(item.cchTextMax - 1));
    shown.copy(item.pszText, n);
    item.pszText[n] = 0;
  }
  // Missing parts are asked for with the label only, so a row with five columns does not ask five
  // times.
  if (item.iSubItem != 0) return;
  const bool report = ViewType() == kReportType;
  // 1 stands for details, 2 for the icon and 4 for the columns. A report row that has just its
  // icon asks for 1 + 4 = 5; the other views ask for the icon alone.
  int parts = 0;
  if (report && !(data->presence & kHasDetails)) parts |= 1;
  if (!(data->presence & kHasIcon)) parts |= 2;
  if (report && !(data->presence & kHasColumns)) parts |= 4;
  if (parts) controller_->RequestItemData(parts, item.iItem);
}

// Chooses between a preview now and a delayed one. If the row gaining the focus is the one noted
// by SetPendingClick, it was clicked or chosen by the controller and is previewed at once; a row
// reached by keyboard waits for the timer.
void CCatalogListView::FocusChanged(const NMLISTVIEW* change) {
  const bool gained = (change->uNewState & LVIS_FOCUSED) && !(change->uOldState & LVIS_FOCUSED);
  if (gained) {
    // A wait begun for the row before is dropped first, or its timer could fire for this one as
    // well.
    KillTimer(kPreviewTimer);
    TellOwnerDialog(this, false);
    const int kind = PendingClickKind();
    if (change->iItem == pendingRow_ &&
        (kind == kClickLeft || kind == kClickRight || kind == kClickByController)) {
      if (controller_) controller_->Preview();
    } else {
      SetTimer(kPreviewTimer, kPreviewDelay);
      TellOwnerDialog(this, true);
    }
    // The note serves one focus change. Left in place, it could make a later keyboard move to the
    // same row look like a click.
    SetPendingClick(0, -1);
  }
  // The exclusive or catches rows both gained and lost. Setting a running timer starts it anew, so
  // selecting 50 rows in a burst brings one status update, 80 ms after the last.
  if (((change->uNewState ^ change->uOldState) & LVIS_SELECTED) && ::GetFocus() == m_hWnd)
    SetTimer(kStatusTimer, kStatusDelay);
}

// Takes the control's own messages as its parent passes them back. TRUE means that the answer is
// in result; FALSE leaves the message to the usual handling.
BOOL CCatalogListView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                     LRESULT* result) {
  if (message == WM_DRAWITEM) {
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!draw || draw->hwndItem != m_hWnd || !(GetStyle() & LVS_OWNERDRAWFIXED)) return FALSE;
    DrawRow(draw);
    *result = TRUE;
    return TRUE;
  }
  (void)wParam;
  if (message != WM_NOTIFY || !lParam) return FALSE;
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->hwndFrom != m_hWnd) return FALSE;
  switch (header->code) {
    case LVN_GETDISPINFOW:
      AnswerDisplayInfo(reinterpret_cast<NMLVDISPINFOW*>(lParam));
      *result = 0;
      return TRUE;
    case LVN_ITEMCHANGED: {
      const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
      // Changes of text or image come through the same notification and have no bearing on focus
      // or selection.
      if (change->uChanged & LVIF_STATE) FocusChanged(change);
      *result = 0;
      return TRUE;
    }
    case NM_CLICK:
      KillTimer(kScrollTimer);
      *result = 0;
      return TRUE;
    case LVN_BEGINLABELEDITW: {
      // The control reads TRUE as a refusal to edit, so the permission is turned round.
      const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
      *result = RenameAllowed(info->item.iItem) ? FALSE : TRUE;
      return TRUE;
    }
    case LVN_ENDLABELEDITW: {
      const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
      // A null text means that the editing was cancelled, and then nothing is renamed.
      if (info->item.iItem != -1 && info->item.pszText && controller_)
        controller_->RenameItem(info->item.iItem);
      *result = 1;
      return TRUE;
    }
    case LVN_COLUMNCLICK:
      if (controller_)
        controller_->SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
      *result = 0;
      return TRUE;
    case LVN_BEGINDRAG: {
      SetTimer(kScrollTimer, kScrollInterval);
      // The row number is checked against the present count before a drag starts, and with the
      // drag option off no OLE drag begins at all.
      const int row = reinterpret_cast<const NMLISTVIEW*>(lParam)->iItem;
      if (row >= 0 && row < static_cast<int>(SendMessage(LVM_GETITEMCOUNT)) && dragOption_)
        CatalogStartDrag();
      *result = 0;
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// ---- mouse ----

int CCatalogListView::HitRow(POINT point) const {
  LVHITTESTINFO hit{};
  hit.pt = point;
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

bool CCatalogListView::RowFocused(int row) const {
  return (::SendMessageW(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(row),
                         LVIS_FOCUSED | LVIS_SELECTED) &
          LVIS_FOCUSED) != 0;
}

// Row -1 reaches all rows at once. State bits outside the mask stay as they are.
void CCatalogListView::SetRowState(int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

LRESULT CCatalogListView::OnLeftDown(WPARAM wParam, LPARAM lParam) {
  if (dragOption_) SetFocus();
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const int row = HitRow(point);
  // Noted before Default, because the control moves the focus inside that call and FocusChanged
  // reads the note there. A row that already has the focus is not noted: no focus change would
  // follow to use the note up.
  if (row >= 0 && !RowFocused(row)) SetPendingClick(kClickLeft, row);
  (void)wParam;
  return Default();
}

LRESULT CCatalogListView::OnLeftDoubleClick(WPARAM wParam, LPARAM lParam) {
  const int row = HitRow(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (row >= 0 && controller_) controller_->OpenItem(row);
  (void)wParam;
  return Default();
}

// Does the selecting itself and does not pass the message on. With rows 2 and 4 selected, a click
// on 4 keeps both, a plain click on 7 leaves 7 alone selected, and a click on 7 with Shift or Ctrl
// held adds it.
LRESULT CCatalogListView::OnRightDown(WPARAM wParam, LPARAM lParam) {
  const int row = HitRow(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (row < 0) return 0;
  // Has to precede SetRowState, which brings on the focus notification that looks for this note.
  if (!RowFocused(row)) SetPendingClick(kClickRight, row);
  const bool keys = (wParam & (MK_SHIFT | MK_CONTROL)) != 0;
  if (!keys && !(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
                 LVIS_SELECTED))
    SetRowState(-1, 0, LVIS_SELECTED);
  SetRowState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  return 0;
}

LRESULT CCatalogListView::OnRightUp(WPARAM wParam, LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // A plain click on empty space drops the selection before the menu is asked for. The hit test
  // needs client coordinates, so it comes before the conversion to screen ones.
  if (!(wParam & (MK_SHIFT | MK_CONTROL)) && HitRow(point) < 0) SetRowState(-1, 0, LVIS_SELECTED);
  ::ClientToScreen(m_hWnd, &point);
  NotifyParent(CATN_LISTMENU, point.x, point.y);
  return 0;
}

// Serves the menu key. Such a request carries -1 for both coordinates, so a place has to be worked
// out here.
LRESULT CCatalogListView::OnContextMenuMessage(WPARAM wParam, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam);
  const int y = GET_Y_LPARAM(lParam);
  // A menu asked for by the mouse was sent when the button came up.
  if (x >= 0 || y >= 0) return 0;
  RECT client{};
  GetClientRect(&client);
  POINT point{client.left, client.top};
  const int row = FocusedRow();
  if (row >= 0) {
    RECT icon{LVIR_ICON, 0, 0, 0};
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&icon));
    SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds));
    const POINT iconCentre{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
    const POINT rowLeft{client.left, (bounds.top + bounds.bottom) / 2};
    // The icon's centre is preferred. If it is scrolled out sideways, the window's left edge at
    // the row's height is used, and if the row is out of view altogether, the window's top left
    // corner.
    if (::PtInRect(&client, iconCentre)) {
      point = iconCentre;
    } else if (::PtInRect(&client, rowLeft)) {
      point = rowLeft;
    }
  }
  ::ClientToScreen(m_hWnd, &point);
  NotifyParent(CATN_LISTMENU, point.x, point.y);
  (void)wParam;
  return 0;
}

bool CCatalogListView::HeaderVisible() const {
  return ViewType() == kReportType && !(GetStyle() & LVS_NOCOLUMNHEADER);
}

// Scrolls one row or one column when the cursor is near an edge. The first visible row is compared
// before and after, so true means that the list really moved and false that it is at its end or
// the cursor is elsewhere.
bool CCatalogListView::AutoScrollStep() {
  POINT point{};
  ::GetCursorPos(&point);
  ::ScreenToClient(m_hWnd, &point);
  RECT client{};
  GetClientRect(&client);
  const int type = ViewType();
  if (type == kReportType) {
    const int top = static_cast<int>(SendMessage(LVM_GETTOPINDEX));
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    if (!SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(top), reinterpret_cast<LPARAM>(&bounds)))
      return false;
    const int rowHeight = bounds.bottom - bounds.top;
    // One row deep, but at most half the window, so that the two zones cannot overlap. With rows
    // of 17 in a window 300 high, the bottom zone covers y 283 to 299.
    const int zone = std::min(rowHeight, (client.bottom - client.top) / 2);
    // The top zone starts below the header, where the top row starts.
    const int first = HeaderVisible() ? bounds.top : client.top;
    int dy = 0;
    if (point.y >= first && point.y < first + zone) dy = -rowHeight;
    if (point.y >= client.bottom - zone && point.y < client.bottom) dy = rowHeight;
    if (!dy) return false;
    const int before = static_cast<int>(SendMessage(LVM_GETTOPINDEX));
    SendMessage(LVM_SCROLL, 0, dy);
    return SendMessage(LVM_GETTOPINDEX) != before;
  }
  if (type == kListType) {
    const int width = client.right - client.left;
    // 32 pixels, or half the width in a window too narrow for two such zones: 40 wide gives 20 on
    // each side.
    const int zone = width < 65 ? width / 2 : 32;
    const int columnWidth = static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, 0));
    int dx = 0;
    if (point.x >= client.left && point.x < client.left + zone) dx = -columnWidth;
    if (point.x >= client.right - zone && point.x < client.right) dx = columnWidth;
    if (!dx) return false;
    const int before = static_cast<int>(SendMessage(LVM_GETTOPINDEX));
    SendMessage(LVM_SCROLL, static_cast<WPARAM>(dx), 0);
    return SendMessage(LVM_GETTOPINDEX) != before;
  }
  return false;
}

LRESULT CCatalogListView::OnMouseMoveMessage(WPARAM wParam, LPARAM lParam) {
  // As long as a step moves the list, the timer stays on and goes on scrolling while the mouse is
  // held still. The first move that scrolls nothing stops it.
  if (!dragOption_ && (wParam & MK_LBUTTON) && AutoScrollStep()) {
    SetTimer(kScrollTimer, kScrollInterval);
  } else {
    KillTimer(kScrollTimer);
  }
  (void)lParam;
  return Default();
}

// Vertical scrolling is preferred where there is a bar for it. The message is not passed on, so
// the control does not scroll a second time.
LRESULT CCatalogListView::OnWheel(WPARAM wParam, LPARAM lParam) {
  const int lines = shared::WheelScrollLines();
  const DWORD style = GetStyle();
  const int type = ViewType();
  UINT message = 0;
  if ((style & WS_VSCROLL) && (type == kReportType || type == kListType)) {
    message = WM_VSCROLL;
  } else if ((style & WS_HSCROLL) && type != kIconView) {
    message = WM_HSCROLL;
  }
  if (!message) return 0;
  const bool down = GET_WHEEL_DELTA_WPARAM(wParam) < 0;
  // -1 is the system's setting for a page at a time.
  if (lines == -1) {
    SendMessage(message, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
  } else if (message == WM_VSCROLL) {
    for (int i = 0; i < lines; ++i) SendMessage(message, down ? SB_LINEDOWN : SB_LINEUP, 0);
  } else {
    // Sideways, one message makes one step, whatever the number of lines set.
    SendMessage(message, down ? SB_LINEDOWN : SB_LINEUP, 0);
  }
  (void)lParam;
  return 0;
}

// ---- timers and focus ----

LRESULT CCatalogListView::OnTimerMessage(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case kPreviewTimer:
      // Windows timers repeat, so the preview and status ones are stopped at their first tick. The
      // scroll timer is left to repeat until a mouse, drag or focus event ends it.
      KillTimer(kPreviewTimer);
      TellOwnerDialog(this, false);
      if (controller_) controller_->Preview();
      return 0;
    case kScrollTimer:
      AutoScrollStep();
      return 0;
    case kStatusTimer:
      KillTimer(kStatusTimer);
      if (controller_) controller_->SetStatusTexts(controller_->SelectionText().c_str(), nullptr, nullptr);
      return 0;
    default:
      (void)lParam;
      return Default();
  }
}

void CCatalogListView::InvalidateFocusedRow() {
  // A control that draws its own rows also repaints its focus frame, so this concerns owner-drawn
  // lists alone.
  if (!(GetStyle() & LVS_OWNERDRAWFIXED)) return;
  const int row = FocusedRow();
  RECT bounds{LVIR_BOUNDS, 0, 0, 0};
  if (row >= 0 &&
      SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&bounds)))
    InvalidateRect(&bounds, TRUE);
}

LRESULT CCatalogListView::OnFocusGained(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Default();
  if (controller_) controller_->SetStatusTexts(controller_->SelectionText().c_str(), nullptr, nullptr);
  InvalidateFocusedRow();
  (void)wParam;
  (void)lParam;
  return result;
}

LRESULT CCatalogListView::OnFocusLost(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Default();
  // A timer left running could preview a row or write the selection text after the user has moved
  // on to another control.
  KillTimer(kPreviewTimer);
  KillTimer(kScrollTimer);
  KillTimer(kStatusTimer);
  TellOwnerDialog(this, false);
  InvalidateFocusedRow();
  if (controller_) controller_->SetStatusTexts("", nullptr, nullptr);
  // Forgets a click whose focus change has not come, so that it cannot affect the next visit to
  // the list.
  SetPendingClick(0, -1);
  (void)wParam;
  (void)lParam;
  return result;
}

// ---- keyboard ----

LRESULT CCatalogListView::OnKeyDownMessage(WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_RETURN && controller_) controller_->OpenSelection();
  (void)lParam;
  return Default();
}

LRESULT CCatalogListView::OnCharMessage(WPARAM wParam, LPARAM lParam) {
  // The parent is offered the character first, with the repeat count and the key flags. Nonzero
  // means that it took the key, and the control's search by typing is then skipped.
  if (NotifyParent(CATN_CHAR, static_cast<LONG_PTR>(wParam), LOWORD(lParam), HIWORD(lParam)))
    return 0;
  return Default();
}

// Claims Enter and Escape, which a dialog would otherwise take for its default and cancel buttons.
// Tab and the other keys keep the control's own answer. The message pointer is null for a general
// question.
LRESULT CCatalogListView::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
  LRESULT code = Default();
  const MSG* asked = reinterpret_cast<const MSG*>(lParam);
  if (asked && asked->message == WM_KEYDOWN &&
      (asked->wParam == VK_RETURN || asked->wParam == VK_ESCAPE))
    code |= DLGC_WANTALLKEYS;
  (void)wParam;
  return code;
}

LRESULT CCatalogListView::OnDestroyMessage(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Default();
  // A view already detached from its controller has nowhere to save to; the destructor detaches
  // before it destroys the window.
  if (controller_) controller_->SaveColumns();
  (void)wParam;
  (void)lParam;
  return result;
}

// ---- drops ----

DROPEFFECT CCatalogListView::KeyEffect(WPARAM keyState) {
  return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

// OnDragOverMessage keeps at most one row lit, so finding the first is enough.
void CCatalogListView::ClearDropHighlight() {
  const int lit = static_cast<int>(
      SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_DROPHILITED));
  if (lit >= 0) SetRowState(lit, 0, LVIS_DROPHILITED);
}

LRESULT CCatalogListView::OnDragEnterMessage(WPARAM wParam, LPARAM lParam) {
  // Mouse moves do not reach the window during an OLE drag, so the timer has to drive the edge
  // scrolling.
  SetTimer(kScrollTimer, kScrollInterval);
  (void)lParam;
  return static_cast<LRESULT>(KeyEffect(wParam));
}

LRESULT CCatalogListView::OnDragOverMessage(WPARAM wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const CatalogDropRecord*>(lParam);
  if (record) {
    const int row = HitRow(POINT{record->x, record->y});
    const int lit = static_cast<int>(
        SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_DROPHILITED));
    // Acts just when the row under the cursor changes, which avoids repainting at each call. Going
    // from row 3 to 4 lights 4 and clears 3; off the rows, -1 lights nothing and the old one is
    // still cleared.
    if (row != lit) {
      if (row >= 0) SetRowState(row, LVIS_DROPHILITED, LVIS_DROPHILITED);
      if (lit >= 0) SetRowState(lit, 0, LVIS_DROPHILITED);
    }
  }
  return static_cast<LRESULT>(KeyEffect(wParam));
}

LRESULT CCatalogListView::OnDropMessage(WPARAM wParam, LPARAM lParam) {
  // No drag-leave follows a drop: the drag's marks go here, whatever the
  // data.
  KillTimer(kScrollTimer);
  ClearDropHighlight();
  const auto* record = reinterpret_cast<const CatalogDropRecord*>(lParam);
  HGLOBAL text = record && record->data ? record->data->GetGlobalData(CF_TEXT) : nullptr;
  if (!text) return DROPEFFECT_NONE;
  // Dropped text is not taken in anywhere yet: the drop is refused so that
  // a moving source keeps what it offered.
  ::GlobalFree(text);
  (void)wParam;
  return DROPEFFECT_NONE;
}

// The drag left without dropping, so the scrolling and the lit row it brought end here.
LRESULT CCatalogListView::OnDragLeaveMessage(WPARAM wParam, LPARAM lParam) {
  KillTimer(kScrollTimer);
  ClearDropHighlight();
  (void)wParam;
  (void)lParam;
  return 0;
}
