/*
 * Implements a tab strip as a window of its own class, together with the accessible object that
 * describes it. LayOutTabs turns the tabs, the style and the first shown index into one rectangle
 * per tab, and painting, hit testing, scrolling and accessibility work from those; an empty
 * rectangle means the tab is not shown. Mouse, keys, messages and accessibility clients all change
 * the current tab through SelectTab, which asks the parent first. Moving or resizing the strip
 * takes the dialog page behind it along, and layingOut_ keeps the strip's own resizing from
 * starting that again.
 */
#include "TabControl.h"

#include <algorithm>
#include <utility>

#include "../framework/BxAccessibleItems.h"
#include "../framework/BxTabbedDialog.h"
#include "AccessibilityEvents.h"
#include "ControlHelpers.h"
#include "com/Bstr.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/FrameControls.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"
#include "zidu/WinApp.h"

IMPLEMENT_DYNAMIC(CBxTabControl, CWnd)

namespace {

// Layout gives tabs that are scrolled away or lie under the arrows an all-zero rectangle, so this
// is also the test for a hidden tab.
bool TabRectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// DestroyWindow brings WM_NCDESTROY, which deletes the font and clears font_; the last line
// therefore only deals with a font that is still held.
CBxTabControl::~CBxTabControl() {
  RemoveAllTabs();
  if (m_hWnd) DestroyWindow();
  if (font_) DeleteObject(font_);
}

BOOL CBxTabControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  HINSTANCE instance = AfxGetInstanceHandle();
  WNDCLASSEXW wc{};
  // The class is registered once per module and found again by later strips. It has the default
  // procedure; OnCreated then connects the window to this object.
  if (!::GetClassInfoExW(instance, kTabControlClass, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = kTabControlClass;
    if (!::RegisterClassExW(&wc)) return FALSE;
  }
  if (!CreateEx(0, kTabControlClass, u"", style | WS_CHILD, rect, parent, id)) return FALSE;
  OnCreated();
  return TRUE;
}

void CBxTabControl::OnCreated() {
  // The class keeps the system's default procedure, so the window is taken
  // over only once it exists and its creation message never comes here:
  // the creation steps run now.
  ZemaAssociate(m_hWnd, nullptr);
  // A copy of the parent's font, owned by the strip.
  HWND parent = ::GetParent(m_hWnd);
  // A copy is taken so that the strip does not depend on how long the parent keeps its font.
  // Without a parent font font_ stays null and text is measured and drawn in the device context's
  // default font.
  auto parentFont =
      parent ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
  LOGFONTW logFont{};
  if (!font_ && parentFont && ::GetObjectW(parentFont, sizeof logFont, &logFont))
    font_ = ::CreateFontIndirectW(&logFont);
  // Tabs may be added before the window exists. They have no rectangles yet, so they are laid out
  // now.
  if (!tabs_.empty()) LayOutTabs(first_);
}

void CBxTabControl::RaiseEvent(DWORD event, LONG child) const {
  // Tabs made and removed are told as "EventFlags" allows; a changed state
  // and the focus always.
  if (event == EVENT_OBJECT_STATECHANGE || event == EVENT_OBJECT_FOCUS)
    RaiseWinEvent(event, m_hWnd, OBJID_CLIENT, child);
  else
    RaiseWinEventIfEnabled(event, m_hWnd, OBJID_CLIENT, child);
}

void CBxTabControl::Repaint() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Without a window or a parent the answer is 0, which SelectTab takes as consent to the change.
LRESULT CBxTabControl::SendToParent(NMHDR* header) {
  HWND parent = m_hWnd ? ::GetParent(m_hWnd) : nullptr;
  if (!parent) return 0;
  return ::SendMessageW(parent, WM_NOTIFY, kTabControlId, reinterpret_cast<LPARAM>(header));
}

// Accessible child ids count from 1 and indexes from 0: adding the third tab raises the event for
// child 3 and returns 2. The current tab is not changed, so a first tab is not selected by being
// added.
int CBxTabControl::AddTab(const std::u16string& text) {
  Tab tab;
  tab.text = text;
  tabs_.push_back(tab);
  if (m_hWnd) {
    LayOutTabs(first_);
    Repaint();
  }
  RaiseEvent(EVENT_OBJECT_CREATE, TabCount());
  return TabCount() - 1;
}

BOOL CBxTabControl::RemoveTab(int index) {
  if (index < 0 || index >= TabCount()) return FALSE;
  // Raised before the erase, while the child id still refers to the tab that goes.
  RaiseEvent(EVENT_OBJECT_DESTROY, index + 1);
  tabs_.erase(tabs_.begin() + index);
  // Keeps current_ on the same tab when an earlier one goes: current 3 becomes 2 after removing 1.
  // If the current tab itself goes, the one that moves into its place becomes current, or tab 0
  // when it was the last. The parent is not notified of this.
  if (current_ > index) --current_;
  if (current_ >= TabCount()) current_ = 0;
  if (tabs_.empty()) current_ = -1;
  if (first_ >= TabCount()) first_ = 0;
  if (m_hWnd) {
    LayOutTabs(first_);
    Repaint();
  }
  return TRUE;
}

// Resets only the data: there is no layout, repaint or event here, which lets the destructor call
// it whatever the state of the window.
void CBxTabControl::RemoveAllTabs() {
  tabs_.clear();
  first_ = 0;
  current_ = -1;
}

BOOL CBxTabControl::SetTabText(int index, const std::u16string& text) {
  if (index < 0 || index >= TabCount()) return FALSE;
  tabs_[static_cast<size_t>(index)].text = text;
  // A width of -1 means not measured; MeasuredWidth fills it in during the next layout.
  tabs_[static_cast<size_t>(index)].width = -1;
  if (m_hWnd) {
    LayOutTabs(first_);
    Repaint();
  }
  return TRUE;
}

std::u16string CBxTabControl::TabText(int index) const {
  if (index < 0 || index >= TabCount()) return {};
  return tabs_[static_cast<size_t>(index)].text;
}

RECT CBxTabControl::TabRect(int index) const {
  if (index < 0 || index >= TabCount()) return RECT{};
  return tabs_[static_cast<size_t>(index)].rect;
}

// Selecting the current tab again sends no notices and at most scrolls it into view. Otherwise the
// parent gets TCN_SELCHANGING, where a nonzero answer refuses the change, and TCN_SELCHANGE once
// current_ has moved. FALSE means that the index is outside, the tab is disabled or the parent
// refused.
BOOL CBxTabControl::SelectTab(int index) {
  if (index < 0 || index >= TabCount()) return FALSE;
  if (index != current_) {
    if (tabs_[static_cast<size_t>(index)].disabled) return FALSE;
    NMHDR header{m_hWnd, kTabControlId, TCN_SELCHANGING};
    if (SendToParent(&header)) return FALSE;
    // The parent may have taken the tab away or disabled it meanwhile.
    if (index >= TabCount() || tabs_[static_cast<size_t>(index)].disabled) return FALSE;
    current_ = index;
    header.code = TCN_SELCHANGE;
    SendToParent(&header);
    Repaint();
  } else if (IsTabFullyVisible(index)) {
    return TRUE;
  }
  // Uses current_ rather than index, since the parent may have selected another tab while handling
  // TCN_SELCHANGE.
  MakeVisible(current_);
  return TRUE;
}

BOOL CBxTabControl::SelectNeighbour(BOOL forward) {
  const int count = TabCount();
  if (count == 0) return TRUE;
  // With no current tab the walk starts so that its first step lands on tab 0 going forward and on
  // the last tab going back.
  const int start = current_ < 0 ? (forward ? count - 1 : 0) : current_;
  int at = start;
  for (int step = 0; step < count; ++step) {
    // Steps with wrap-around: of 4 tabs, forward from 3 gives 0. Going back adds count - 1 instead
    // of subtracting 1, which keeps the operand of % from turning negative.
    at = (at + (forward ? 1 : count - 1)) % count;
    // Coming round to the current tab means that all others are disabled, so the selection stays.
    if (at == current_) return TRUE;
    if (!tabs_[static_cast<size_t>(at)].disabled) return SelectTab(at);
  }
  return TRUE;
}

// Answers whether the tab was enabled before; an index outside also gives FALSE. Disabling the
// current tab does not move the selection away from it.
BOOL CBxTabControl::EnableTab(int index, BOOL enable) {
  if (index < 0 || index >= TabCount()) return FALSE;
  Tab& tab = tabs_[static_cast<size_t>(index)];
  const BOOL was = !tab.disabled;
  tab.disabled = !enable;
  Repaint();
  RaiseEvent(EVENT_OBJECT_STATECHANGE, index + 1);
  return was;
}

BOOL CBxTabControl::IsTabEnabled(int index) const {
  return index >= 0 && index < TabCount() && !tabs_[static_cast<size_t>(index)].disabled;
}

DWORD CBxTabControl::SetTabHelpId(int index, DWORD helpId) {
  if (index < 0 || index >= TabCount()) return 0;
  const DWORD old = tabs_[static_cast<size_t>(index)].helpId;
  tabs_[static_cast<size_t>(index)].helpId = helpId;
  return old;
}

DWORD CBxTabControl::TabHelpId(int index) const {
  if (index < 0 || index >= TabCount()) return 0;
  return tabs_[static_cast<size_t>(index)].helpId;
}

DWORD CBxTabControl::GetHelpId(BOOL underCursor) const {
  if (!underCursor) return TabHelpId(current_);
  if (!m_hWnd) return 0;
  POINT point{};
  ::GetCursorPos(&point);
  ::ScreenToClient(m_hWnd, &point);
  // TabAt gives -1 between or beside the tabs, and TabHelpId turns that into 0, no help.
  return TabHelpId(TabAt(point));
}

// Measures with the strip's font selected and puts the old one back before releasing the device
// context. The line height comes from the font, so the one letter M serves for every tab.
int CBxTabControl::TextHeight() const {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = font_ ? ::SelectObject(dc, font_) : nullptr;
  SIZE size{};
  ::GetTextExtentPoint32W(dc, u"M", 1, &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return size.cy;
}

int CBxTabControl::TextWidth(const std::u16string& text) const {
  HDC dc = ::GetDC(m_hWnd);
  HGDIOBJ old = font_ ? ::SelectObject(dc, font_) : nullptr;
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  return size.cx;
}

// The icon's room is added to every tab's width as soon as there is an image list, even to a tab
// that has no image itself.
int CBxTabControl::IconPart() const {
  int cx = 0, cy = 0;
  if (!imageList_ || !ImageList_GetIconSize(imageList_, &cx, &cy)) return 0;
  return cx + kTextPadding;
}

// The width is kept until something sets it to -1: new text, a new image, a new image list or a
// fresh layout.
int CBxTabControl::MeasuredWidth(Tab& tab) {
  if (tab.width < 0) tab.width = TextWidth(tab.text) + IconPart() + 2 * kTextPadding;
  return tab.width;
}

int CBxTabControl::TabImage(int index) const {
  if (index < 0 || index >= TabCount()) return -1;
  return tabs_[static_cast<size_t>(index)].image;
}

bool CBxTabControl::IsTabFullyVisible(int index) const {
  if (index < 0 || index >= TabCount()) return false;
  const Tab& tab = tabs_[static_cast<size_t>(index)];
  if (TabRectEmpty(tab.rect)) return false;
  // Only tabs of their own width can be cut by the arrows.
  if (!(GetStyle() & (TCS_FIXEDWIDTH | TCS_RAGGEDRIGHT)) || (GetStyle() & TCS_MULTILINE))
    return true;
  // Cutting shortens only the rectangle, while tab.width keeps the full width, so the two differ
  // exactly for a tab the arrows have cut.
  return tab.rect.right - tab.rect.left >= tab.width;
}

// Goes by the rectangles of the last layout. Once the strip has been scrolled the arrows stay,
// even if the last tab is whole, because the hidden first tabs could not be reached otherwise.
bool CBxTabControl::ArrowsShown() const {
  if (!m_hWnd || (GetStyle() & TCS_MULTILINE) || tabs_.empty()) return false;
  return first_ > 0 || !IsTabFullyVisible(TabCount() - 1);
}

void CBxTabControl::LayOutOneLine(int width, int height) {
  rows_ = 1;
  stripHeight_ = height + 2 * kGapY + 2 * kTextMargin;
  // Room for two arrow buttons side by side at the right end. For a width of 300 and a strip
  // height of 24 it runs from 254 to 300 and is 23 high, two squares of 23.
  arrowRect_ = RECT{width - 2 * stripHeight_ + 2, 0, width, stripHeight_ - 1};
  const int count = TabCount();
  if (count == 0) return;
  const DWORD style = GetStyle();
  const int top = kGapY, bottom = stripHeight_ - kGapY;
  if (!(style & (TCS_FIXEDWIDTH | TCS_RAGGEDRIGHT))) {
    // Every tab shares the width; the first (remainder) tabs are one pixel
    // wider. Nothing scrolls.
    first_ = 0;
    // Each tab is followed by one pixel of gap. For a width of 300 and 3 tabs, share is 299, each
    // is 97 and wider is 2, so the widths are 98, 98 and 97. A very narrow strip gives 0 rather
    // than a negative width.
    const int share = width + count - 4;
    const int each = share / count - 2;
    const int wider = share % count;
    int x = kGapX;
    for (int i = 0; i < count; ++i) {
      Tab& tab = tabs_[static_cast<size_t>(i)];
      tab.width = std::max(0, each + (i < wider ? 1 : 0));
      tab.rect = RECT{x, top, x + tab.width, bottom};
      x += tab.width + 1;
    }
    return;
  }
  int widest = 0;
  for (Tab& tab : tabs_) {
    // Stored widths must be measured afresh: after a fixed-width layout they hold the widest tab's
    // width, and without the reset they could never shrink again.
    tab.width = -1;
    widest = std::max(widest, MeasuredWidth(tab));
  }
  if (style & TCS_FIXEDWIDTH)
    for (Tab& tab : tabs_) tab.width = widest;
  int x = kGapX;
  for (int i = 0; i < count; ++i) {
    Tab& tab = tabs_[static_cast<size_t>(i)];
    // Tabs before first_ are scrolled off to the left and take up no room, so the first shown tab
    // starts at kGapX.
    if (i < first_) {
      tab.rect = RECT{};
      continue;
    }
    tab.rect = RECT{x, top, x + tab.width, bottom};
    x += tab.width + 1;
  }
  // An overflowing strip leaves the arrows' corner to them: tabs starting
  // there are hidden, the one they cut ends at their left edge.
  const int lastRight = tabs_.back().rect.right;
  // When scrolled, the arrows show in any case, so even a tab that fits the width must keep clear
  // of them. With a width of 300 and arrows from 254, a last tab ending at 280 is left alone at
  // first_ 0 but cut to 254 at first_ 1.
  const bool overflows = lastRight > width || (first_ > 0 && lastRight > arrowRect_.left);
  if (!overflows) return;
  for (int i = first_; i < count; ++i) {
    RECT& r = tabs_[static_cast<size_t>(i)].rect;
    if (r.left >= arrowRect_.left) {
      r = RECT{};
    } else if (r.right > arrowRect_.left) {
      r.right = arrowRect_.left;
    }
  }
}

void CBxTabControl::LayOutRows(int width, int height) {
  // Rows of as many tabs as fit the width: every tab as wide as the widest
  // one, or with TCS_RAGGEDRIGHT each as wide as its own text. The row
  // holding the current tab (else the first one) lies next to the page.
  const int count = TabCount();
  const int rowHeight = height + 2 * kTextMargin;
  const int pitch = rowHeight + kGapY;
  const bool ragged = (GetStyle() & (TCS_RAGGEDRIGHT | TCS_FIXEDWIDTH)) == TCS_RAGGEDRIGHT;
  int widest = 1;
  for (Tab& tab : tabs_) {
    tab.width = -1;
    widest = std::max(widest, MeasuredWidth(tab));
  }
  if (!ragged)
    for (Tab& tab : tabs_) tab.width = widest;
  const int room = width - 2 * kGapX;
  // The first tab of each row; a tab wider than the room has a row alone.
  std::vector<int> starts{0};
  int used = 0;
  for (int i = 0; i < count; ++i) {
    const int need = tabs_[static_cast<size_t>(i)].width + 1;
    // The test on used lets a row accept its first tab however wide it is. With a room of 200 and
    // tabs that need 81 each, two fit (162) and the third, at 243, opens a new row.
    if (used > 0 && used + need > room) {
      starts.push_back(i);
      used = 0;
    }
    used += need;
  }
  rows_ = static_cast<int>(starts.size());
  stripHeight_ = rows_ * pitch + 2;
  arrowRect_ = RECT{width - 2 * stripHeight_ + 2, 0, width, stripHeight_ - 1};
  const int keep = current_ >= 0 ? current_ : first_;
  int keepRow = 0;
  // The last row that starts at or before the kept tab is the one that contains it.
  for (int row = 0; row < rows_; ++row)
    if (starts[static_cast<size_t>(row)] <= keep) keepRow = row;
  for (int row = 0; row < rows_; ++row) {
    const int begin = starts[static_cast<size_t>(row)];
    const int end = row + 1 < rows_ ? starts[static_cast<size_t>(row) + 1] : count;
    // At least 1 for each row, since a new row is only opened by the tab that goes into it and
    // this layout is not run without tabs. The division below relies on that.
    const int inRow = end - begin;
    int natural = 0;
    for (int i = begin; i < end; ++i) natural += tabs_[static_cast<size_t>(i)].width + 1;
    // With several rows each one spans the room: the extra width is shared
    // equally and the row's last tab takes what is left.
    const int extra = rows_ > 1 ? std::max(0, room - natural) / inRow : 0;
    // Shown from the top: the kept row comes last, next to the page.
    const int shown = (row - keepRow - 1 + 2 * rows_) % rows_;
    // Rows are rotated, not reordered. With 3 rows and keepRow 0, row 0 gets place 2, at the
    // bottom, while rows 1 and 2 get places 0 and 1.
    const int top = kGapY + shown * pitch;
    int x = kGapX;
    for (int i = begin; i < end; ++i) {
      Tab& tab = tabs_[static_cast<size_t>(i)];
      // For a room of 200 and three tabs with a natural total of 150, extra is 50 / 3 = 16. The
      // last tab would then end at kGapX + 197 and is stretched to kGapX + 200 by the next line.
      int right = x + tab.width + extra;
      if (i == end - 1 && rows_ > 1) right = std::max(right, kGapX + room);
      tab.rect = RECT{x, top, right, top + rowHeight};
      x = right + 1;
    }
  }
}

// Recomputes all rectangles with firstTab as the first one shown; an index outside falls back to
// 0. Without a window only first_ is recorded. The value returned can differ from the argument,
// because a strip whose tabs share the width resets first_ to 0.
int CBxTabControl::LayOutTabs(int firstTab) {
  const int count = TabCount();
  first_ = (firstTab >= 0 && firstTab < count) ? firstTab : 0;
  if (!m_hWnd || layingOut_) return first_;
  // Setting the strip's height below sends size and position messages back to this window. While
  // the flag is set they start no second layout and do not move the page.
  layingOut_ = true;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const int width = client.right;
  int iconHeight = 0, iconWidth = 0;
  if (imageList_) ImageList_GetIconSize(imageList_, &iconWidth, &iconHeight);
  const int height = std::max(TextHeight(), iconHeight);
  if (!(GetStyle() & TCS_MULTILINE) || count == 0) {
    LayOutOneLine(width, height);
  } else {
    LayOutRows(width, height);
  }
  // The strip decides its own height from font, icons and rows, whatever height it was given.
  if (client.bottom != stripHeight_)
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, stripHeight_,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  layingOut_ = false;
  Repaint();
  return first_;
}

HWND CBxTabControl::PageAfterStrip() const {
  // Only a page of the strip's own tabbed dialog moves along: another
  // window after the strip (before a page is made) stays where it is.
  HWND next = ::GetWindow(m_hWnd, GW_HWNDNEXT);
  auto* dialog = dynamic_cast<CBxTabbedDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
  if (!next || !dialog) return nullptr;
  for (int i = 0; i < dialog->PageCount(); ++i)
    if (dialog->GetPage(i)->GetSafeHwnd() == next) return next;
  return nullptr;
}

void CBxTabControl::MovePage(HWND page, const WINDOWPOS& change) {
  if (!::IsWindow(page)) return;
  // The position and size in a WINDOWPOS are meaningful only without SWP_NOMOVE and SWP_NOSIZE, so
  // the window's real rectangle, turned into the parent's coordinates, stands in for them.
  RECT placed{};
  ::GetWindowRect(m_hWnd, &placed);
  HWND parent = ::GetParent(m_hWnd);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&placed), 2);
  const bool keepsPlace = (change.flags & SWP_NOMOVE) != 0;
  const bool keepsSize = (change.flags & SWP_NOSIZE) != 0;
  const int x = keepsPlace ? placed.left : change.x;
  const int y = keepsPlace ? placed.top : change.y;
  const int cx = keepsSize ? placed.right - placed.left : change.cx;
  const int cy = keepsSize ? placed.bottom - placed.top : change.cy;
  // A new width may change the rows, and with them the strip's height:
  // the tabs are laid out before the page goes under them.
  if (!keepsSize) {
    LayOutTabs(first_);
    MakeVisible(current_);
  }
  // If neither place nor size changed, the stacking order may have, so the no-order flag is
  // dropped and the page goes directly behind the strip again. The other flags are passed on. A
  // strip set to 300 by 200 at (10, 10) with stripHeight_ 24 puts the page at (11, 34), 297 by
  // 172.
  UINT flags = change.flags;
  if (keepsPlace && keepsSize) flags &= ~SWP_NOZORDER;
  ::SetWindowPos(page, m_hWnd, x + 1, y + stripHeight_, std::max(0, cx - 3),
                 std::max(0, cy - stripHeight_ - 4), flags);
  if (!(change.flags & SWP_NOREDRAW) && parent) {
    // The border around the page belongs to the parent, so the parent repaints the area a little
    // beyond strip and page.
    RECT around{x - 1, y - stripHeight_, x + cx + 2, y + cy + 4};
    ::InvalidateRect(parent, &around, TRUE);
  }
}

void CBxTabControl::MakeVisible(int index) {
  if (index < 0 || index >= TabCount() || !m_hWnd) return;
  // Rows do not scroll; laying out again is enough, because the row with the current tab is put
  // next to the page.
  if (GetStyle() & TCS_MULTILINE) {
    LayOutTabs(first_);
    return;
  }
  // One step at a time towards the tab, until it shows whole or is the
  // first visible one.
  for (int guard = TabCount(); guard > 0; --guard) {
    if (IsTabFullyVisible(index) || first_ == index) break;
    LayOutTabs(first_ + (index < first_ ? -1 : 1));
  }
}

// Moves the first shown tab by one and tells whether it moved. To the right it stops as soon as
// the last tab shows whole, so the strip is not scrolled into empty space.
bool CBxTabControl::Scroll(int direction) {
  if (direction < 0 && first_ > 0) {
    LayOutTabs(first_ - 1);
    return true;
  }
  if (direction > 0 && !IsTabFullyVisible(TabCount() - 1) && first_ + 1 < TabCount()) {
    LayOutTabs(first_ + 1);
    return true;
  }
  return false;
}

// Right and bottom edges are exclusive and the one-pixel gap between tabs belongs to none of them.
// A cut tab ends at the arrows, so a point on an arrow is not on a tab.
int CBxTabControl::TabAt(POINT point) const {
  for (int i = 0; i < TabCount(); ++i) {
    const RECT& r = tabs_[static_cast<size_t>(i)].rect;
    if (!TabRectEmpty(r) && point.x >= r.left && point.x < r.right && point.y >= r.top &&
        point.y < r.bottom)
      return i;
  }
  return -1;
}

int CBxTabControl::ArrowAt(POINT point) const {
  const RECT& r = arrowRect_;
  if (!ArrowsShown() || point.x < r.left || point.x >= r.right || point.y < r.top ||
      point.y >= r.bottom)
    return kNoArrow;
  // The area is split at its middle, the same point DrawArrows uses, so what is clicked is what is
  // seen.
  return point.x < (r.left + r.right) / 2 ? kLeftArrow : kRightArrow;
}

void CBxTabControl::ReleaseArrow() {
  // ReleaseCapture below sends WM_CAPTURECHANGED, which calls this method again. pressedArrow_ is
  // cleared before that, so the inner call ends here.
  if (pressedArrow_ == kNoArrow) return;
  pressedArrow_ = kNoArrow;
  leftPressedArrow_ = false;
  ::KillTimer(m_hWnd, kArrowTimer);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Repaint();
}

void CBxTabControl::OnLeftButtonDown(POINT point) {
  leftDown_ = true;
  // Remembered to tell below whether this click changed the tab.
  const int before = current_;
  const int arrow = ArrowAt(point);
  if (arrow != kNoArrow) {
    const bool canScroll = arrow == kRightArrow ? !IsTabFullyVisible(TabCount() - 1) : first_ > 0;
    if (canScroll) {
      // The first step comes at once and the timer supplies the following ones. The capture makes
      // sure that the button's release is seen even outside the strip.
      Scroll(arrow == kRightArrow ? 1 : -1);
      // Held down, the arrow goes on scrolling every 500 ms.
      pressedArrow_ = arrow;
      leftPressedArrow_ = false;
      ::SetCapture(m_hWnd);
      ::SetTimer(m_hWnd, kArrowTimer, kArrowPeriod, nullptr);
      Repaint();
    }
  } else {
    const int hit = TabAt(point);
    if (hit >= 0 && IsTabEnabled(hit)) SelectTab(hit);
  }
  const DWORD style = GetStyle();
  const bool focused = ::GetFocus() == m_hWnd;
  // By default a click that changes the tab leaves the focus where it was, and a click on the tab
  // already current, or on an arrow, takes it. TCS_FOCUSONBUTTONDOWN takes it always,
  // TCS_FOCUSNEVER alone never here.
  if ((style & TCS_FOCUSONBUTTONDOWN) ||
      (!(style & TCS_FOCUSNEVER) && (current_ == before || focused)))
    ::SetFocus(m_hWnd);
}

void CBxTabControl::OnMouseMove(POINT point) {
  if (pressedArrow_ == kNoArrow) return;
  const bool on = ArrowAt(point) == pressedArrow_;
  // Sliding off the held arrow stops the timer but keeps the press. Coming back restarts it and
  // scrolls one step immediately, as the first press did.
  if (!on && !leftPressedArrow_) {
    leftPressedArrow_ = true;
    ::KillTimer(m_hWnd, kArrowTimer);
    Repaint();
  } else if (on && leftPressedArrow_) {
    leftPressedArrow_ = false;
    ::SetTimer(m_hWnd, kArrowTimer, kArrowPeriod, nullptr);
    Scroll(pressedArrow_ == kRightArrow ? 1 : -1);
    Repaint();
  }
}

void CBxTabControl::DrawTab(HDC dc, int index, bool current) {
  const Tab& tab = tabs_[static_cast<size_t>(index)];
  RECT r = tab.rect;
  if (TabRectEmpty(r)) return;
  const bool whole = IsTabFullyVisible(index);
  // The current tab is drawn two pixels larger to the left and top, and to the right unless the
  // arrows cut it there. TabRect and hit testing keep the plain rectangle.
  if (current) {
    r.left -= 2;
    if (whole) r.right += 2;
    r.top -= 2;
  }
  ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  HPEN face = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNFACE));
  HGDIOBJ old = ::SelectObject(dc, light);
  // Left edge and top with cut corners.
  ::MoveToEx(dc, r.left, r.bottom, nullptr);
  ::LineTo(dc, r.left, r.top + 2);
  ::LineTo(dc, r.left + 2, r.top);
  ::LineTo(dc, r.right - 2, r.top);
  if (current) {
    // The raised tab's inner line.
    ::SelectObject(dc, face);
    ::MoveToEx(dc, r.left + 1, r.bottom, nullptr);
    ::LineTo(dc, r.left + 1, r.top + 2);
  }
  if (whole) {
    // Right edge: shadow inside, black outside; a tab the arrows cut has
    // none.
    ::SelectObject(dc, shadow);
    ::MoveToEx(dc, r.right - 2, r.top + 1, nullptr);
    ::LineTo(dc, r.right - 2, r.bottom);
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::MoveToEx(dc, r.right - 1, r.top + 2, nullptr);
    ::LineTo(dc, r.right - 1, r.bottom);
  }
  ::SelectObject(dc, old);
  ::DeleteObject(light);
  ::DeleteObject(shadow);
  ::DeleteObject(face);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(tab.disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  const DWORD style = GetStyle();
  int iconWidth = 0, iconHeight = 0;
  const bool icon = imageList_ && tab.image >= 0 &&
                    ImageList_GetIconSize(imageList_, &iconWidth, &iconHeight) != FALSE;
  const int textWidth = TextWidth(tab.text);
  const int middle = (r.top + r.bottom) / 2;
  // The icon at the left padding, or centred with the text in a fixed-width
  // tab that forces neither to the left.
  int iconX = r.left + kTextPadding;
  const bool fixed = (style & TCS_FIXEDWIDTH) != 0;
  if (fixed && !(style & (TCS_FORCEICONLEFT | TCS_FORCELABELLEFT))) {
    // Icon, padding and text are centred as one group: a group 40 wide in a tab from 0 to 100
    // starts at 30.
    const int both = (icon ? iconWidth + kTextPadding : 0) + textWidth;
    iconX = (r.left + r.right - both) / 2;
  }
  // Clipping keeps a long text or the icon of a cut tab from running over its neighbour or the
  // arrows; restoring the state lifts it for the next tab.
  const int save = ::SaveDC(dc);
  ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  if (icon)
    ImageList_Draw(imageList_, tab.image, dc, iconX, middle - iconHeight / 2, ILD_TRANSPARENT);
  RECT text = r;
  UINT format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // With an icon the text follows it directly, left-aligned. Only a fixed-width tab with
  // TCS_FORCEICONLEFT centres the text in what remains beside the icon; without an icon it is
  // centred in the tab.
  if (icon) {
    text.left = iconX + iconWidth + kTextPadding;
    if (fixed && (style & TCS_FORCEICONLEFT)) {
      text.right = r.right;
      format |= DT_CENTER;
    }
  } else {
    format |= DT_CENTER;
  }
  ::DrawTextW(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &text, format);
  ::RestoreDC(dc, save);
  if (current && ::GetFocus() == m_hWnd) {
    RECT focus{r.left + 3, r.top + 3, r.right - 3, r.bottom - 2};
    ::DrawFocusRect(dc, &focus);
  }
}

void CBxTabControl::DrawArrows(HDC dc) {
  if (!ArrowsShown()) return;
  RECT left = arrowRect_, right = arrowRect_;
  left.right = right.left = (arrowRect_.left + arrowRect_.right) / 2;
  UINT leftState = DFCS_SCROLLLEFT, rightState = DFCS_SCROLLRIGHT;
  // The pressed arrow looks pushed while the pointer stays on it; an arrow
  // that cannot scroll further is inactive.
  if (pressedArrow_ == kLeftArrow && !leftPressedArrow_) leftState |= DFCS_PUSHED;
  if (pressedArrow_ == kRightArrow && !leftPressedArrow_) rightState |= DFCS_PUSHED;
  // One of the two tests is enough: with first_ at 0 the arrows show only because the last tab is
  // not whole, so the right one can still scroll.
  if (first_ == 0) {
    leftState |= DFCS_INACTIVE;
  } else if (IsTabFullyVisible(TabCount() - 1)) {
    rightState |= DFCS_INACTIVE;
  }
  ::DrawFrameControl(dc, &left, DFC_SCROLL, leftState);
  ::DrawFrameControl(dc, &right, DFC_SCROLL, rightState);
}

void CBxTabControl::Paint(HDC dc) {
  HGDIOBJ oldFont = font_ ? ::SelectObject(dc, font_) : nullptr;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The order matters: the other tabs, then the base line, then the current tab, whose enlarged
  // edges overlap its neighbours, and the arrows on top.
  for (int i = 0; i < TabCount(); ++i)
    if (i != current_) DrawTab(dc, i, false);
  // The base line under the strip, open under the current tab.
  HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ oldPen = ::SelectObject(dc, light);
  const int y = stripHeight_ - kGapY;
  // If the current tab is scrolled out of view there is nothing to leave open, so the line runs
  // through.
  if (current_ >= 0 && current_ < TabCount() && !TabRectEmpty(TabRect(current_))) {
    const RECT r = TabRect(current_);
    ::MoveToEx(dc, 0, y, nullptr);
    ::LineTo(dc, r.left - 2, y);
    ::MoveToEx(dc, r.right + 2, y, nullptr);
    ::LineTo(dc, client.right - 1, y);
  } else {
    ::MoveToEx(dc, 0, y, nullptr);
    ::LineTo(dc, client.right - 1, y);
  }
  ::SelectObject(dc, oldPen);
  ::DeleteObject(light);
  ::SetPixel(dc, client.right - 1, y, RGB(0, 0, 0));
  if (current_ >= 0 && current_ < TabCount()) DrawTab(dc, current_, true);
  DrawArrows(dc);
  if (oldFont) ::SelectObject(dc, oldFont);
}

LRESULT CBxTabControl::GetItem(int index, TCITEMA* item) const {
  if (!item || index < 0 || index >= TabCount()) return 0;
  const Tab& tab = tabs_[static_cast<size_t>(index)];
  if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    // At most cchTextMax - 1 bytes, never half a double-byte character.
    const std::string bytes = win::WideToAnsiLenient(tab.text);
    const size_t room = static_cast<size_t>(item->cchTextMax - 1);
    // Whole characters are counted until one no longer fits. With cchTextMax 4 there is room for 3
    // bytes, so of two double-byte characters the first is copied, n is 2, and the zero follows
    // it.
    size_t n = 0;
    while (n < bytes.size()) {
      const size_t step = IsDBCSLeadByte(static_cast<BYTE>(bytes[n])) ? 2 : 1;
      if (n + step > room || n + step > bytes.size()) break;
      n += step;
    }
    bytes.copy(item->pszText, n);
    item->pszText[n] = 0;
  }
  if (item->mask & TCIF_IMAGE) item->iImage = tab.image;
  // Tabs store no application value; the field is set to 0 so that the caller does not read its
  // own leftover.
  if (item->mask & TCIF_PARAM) item->lParam = 0;
  return 1;
}

LRESULT CBxTabControl::SetItem(int index, const TCITEMA* item) {
  if (!item || index < 0 || index >= TabCount()) return 0;
  Tab& tab = tabs_[static_cast<size_t>(index)];
  if ((item->mask & TCIF_TEXT) && item->pszText) {
    tab.text = win::AnsiToWideLenient(item->pszText);
    // Text and image changes both drop the stored width; the single LayOutTabs at the end measures
    // anew and repaints.
    tab.width = -1;
  }
  if (item->mask & TCIF_IMAGE) {
    tab.image = item->iImage;
    tab.width = -1;
  }
  LayOutTabs(first_);
  return 1;
}

// Answers -1 if SelectTab refuses. Otherwise TCM_SETCURSEL gets the index that was current before,
// which is -1 if there was none, and TCM_SETCURFOCUS gets 0. The value event is for the strip
// itself, whose accessible value is the current tab's text.
LRESULT CBxTabControl::SetCurrent(int index, bool focusMessage) {
  const int previous = current_;
  if (!SelectTab(index)) return -1;
  RaiseWinEvent(EVENT_OBJECT_VALUECHANGE, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
  RaiseWinEvent(EVENT_OBJECT_SELECTION, m_hWnd, OBJID_CLIENT, current_ + 1);
  return focusMessage ? 0 : previous;
}

LRESULT CBxTabControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      if (!layingOut_) {
        LayOutTabs(first_);
        MakeVisible(current_);
      }
      return result;
    }
    case WM_WINDOWPOSCHANGING: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      // The page is looked up before the change takes effect, while it still follows the strip in
      // the stacking order; WM_WINDOWPOSCHANGED then moves it.
      if (!layingOut_) page_ = PageAfterStrip();
      return result;
    }
    case WM_WINDOWPOSCHANGED: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      if (layingOut_) return result;
      // page_ is emptied as it is taken, so that a later message cannot move a page found for an
      // earlier change.
      HWND page = std::exchange(page_, nullptr);
      if (page && lParam) MovePage(page, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return result;
    }
    case WM_ERASEBKGND: {
      // The dialog's own background, as the parent colours it.
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      HWND parent = ::GetParent(m_hWnd);
      auto brush = parent ? reinterpret_cast<HBRUSH>(::SendMessageW(
                                parent, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(parent)))
                          : nullptr;
      ::FillRect(reinterpret_cast<HDC>(wParam), &client,
                 brush ? brush : ::GetSysColorBrush(COLOR_BTNFACE));
      // Nonzero says that the background is done, so BeginPaint leaves fErase clear and WM_PAINT
      // does not erase a second time.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      if (ps.fErase) ::SendMessageW(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
      Paint(dc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this flag a dialog would use the arrow keys to move between its controls and the
      // strip would not see them.
      return CWnd::WindowProc(message, wParam, lParam) | DLGC_WANTARROWS;
    case WM_KEYDOWN: {
      // The parent hears of every key before the strip acts on it; its answer is not used.
      NMTCKEYDOWN key{{m_hWnd, kTabControlId, TCN_KEYDOWN},
                      static_cast<WORD>(wParam),
                      static_cast<UINT>(lParam)};
      SendToParent(&key.hdr);
      switch (wParam) {
        case VK_LEFT:
        case VK_UP:
          SelectNeighbour(FALSE);
          return 0;
        case VK_RIGHT:
        case VK_DOWN:
          SelectNeighbour(TRUE);
          return 0;
        default:
          break;
      }
      break;
    }
    case WM_LBUTTONDOWN:
      // The casts keep the sign. While the mouse is captured a point can lie left of the strip,
      // and -5 would read as 65531 without them.
      OnLeftButtonDown(
          POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      break;
    case WM_TIMER:
      if (wParam == kArrowTimer) {
        if (pressedArrow_ != kNoArrow) Scroll(pressedArrow_ == kRightArrow ? 1 : -1);
        return 0;
      }
      break;
    case WM_LBUTTONUP:
      // A click is told only if the button also went down on the strip. The notice goes out before
      // the held arrow is released.
      if (leftDown_) {
        leftDown_ = false;
        NMHDR header{m_hWnd, kTabControlId, NM_CLICK};
        SendToParent(&header);
      }
      ReleaseArrow();
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture to another window ends the scrolling as a release would; the strip
      // taking the capture itself does not.
      if (reinterpret_cast<HWND>(lParam) != m_hWnd) ReleaseArrow();
      break;
    case WM_RBUTTONDOWN:
      rightDown_ = true;
      break;
    case WM_RBUTTONUP:
      // Unlike the left button, the release goes on to the base class, since default handling
      // makes WM_CONTEXTMENU from it.
      if (rightDown_) {
        rightDown_ = false;
        NMHDR header{m_hWnd, kTabControlId, NM_RCLICK};
        SendToParent(&header);
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // With no current tab the child id is -1 + 1 = 0, CHILDID_SELF, so the focus is reported for
      // the strip itself.
      if (message == WM_SETFOCUS) RaiseEvent(EVENT_OBJECT_FOCUS, current_ + 1);
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      Repaint();
      NMHDR header{m_hWnd, kTabControlId, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS};
      SendToParent(&header);
      return result;
    }
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
      return current_;
    case TCM_SETCURSEL:
      return SetCurrent(static_cast<int>(wParam), false);
    case TCM_SETCURFOCUS:
      return SetCurrent(static_cast<int>(wParam), true);
    case TCM_GETITEMCOUNT:
      return TabCount();
    case TCM_GETROWCOUNT:
      return rows_;
    case TCM_GETITEMA:
      return GetItem(static_cast<int>(wParam), reinterpret_cast<TCITEMA*>(lParam));
    case TCM_SETITEMA:
      return SetItem(static_cast<int>(wParam), reinterpret_cast<const TCITEMA*>(lParam));
    case TCM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      const int index = static_cast<int>(wParam);
      if (!rect || index < 0 || index >= TabCount()) return 0;
      *rect = TabRect(index);
      // The answered rectangle takes in the one-pixel gap, so those of neighbouring whole tabs in
      // a row touch.
      ++rect->right;
      ++rect->bottom;
      return 1;
    }
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(imageList_);
    case TCM_SETIMAGELIST: {
      // The list is only referred to: the former one goes back to the sender and nothing here
      // destroys it. The stored widths are dropped because they include the icon's room.
      HIMAGELIST previous = imageList_;
      imageList_ = reinterpret_cast<HIMAGELIST>(lParam);
      for (Tab& tab : tabs_) tab.width = -1;
      LayOutTabs(first_);
      return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETOBJECT:
      return accessible_.AnswerGetObject(m_hWnd, wParam, lParam);
    case WM_NCDESTROY:
      // Clients learn that the strip goes (as "EventFlags" allows), and
      // the object answers them no more.
      ::KillTimer(m_hWnd, kArrowTimer);
      pressedArrow_ = kNoArrow;
      RaiseEvent(EVENT_OBJECT_DESTROY, CHILDID_SELF);
      if (accessible_.IsInitialised()) accessible_.Disconnect();
      if (font_) {
        ::DeleteObject(font_);
        font_ = nullptr;
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

// ---- what accessibility clients see ----

namespace {

// The tab of a valid child id; -1 for the strip itself.
int TabOf(const VARIANT& child) { return IsSelfChildId(child) ? -1 : child.lVal - 1; }

void SetLong(VARIANT* out, LONG value) {
  out->vt = VT_I4;
  out->lVal = value;
}

}  // namespace

// The count is read from the strip on each request, so the valid child ids follow tabs as they
// come and go. The strip is held by reference and must outlive its use here.
CBxTabStripAccessible::CBxTabStripAccessible(CBxTabControl& strip)
    : CBxCountedAccessible([&strip] { return static_cast<LONG>(strip.TabCount()); }),
      strip_(strip) {}

bool CBxTabStripAccessible::HasFocus() const {
  HWND hwnd = strip_.GetSafeHwnd();
  return hwnd && ::GetFocus() == hwnd;
}

HRESULT CBxTabStripAccessible::get_accChildCount(LONG* count) {
  if (!count) return E_INVALIDARG;
  *count = strip_.TabCount();
  return S_OK;
}

HRESULT CBxTabStripAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return S_FALSE;
  return BxAnswerText(strip_.TabText(TabOf(child)), name);
}

HRESULT CBxTabStripAccessible::get_accValue(VARIANT child, BSTR* value) {
  if (!value) return E_INVALIDARG;
  *value = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (!IsSelfChildId(child)) return S_FALSE;
  // With no current tab TabText(-1) gives an empty text.
  return BxAnswerText(strip_.TabText(strip_.CurrentTab()), value);
}

HRESULT CBxTabStripAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  if (!IsValidChild(child)) return E_INVALIDARG;
  SetLong(role, IsSelfChildId(child) ? ROLE_SYSTEM_PAGETABLIST : ROLE_SYSTEM_PAGETAB);
  return S_OK;
}

HRESULT CBxTabStripAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (!state) return E_INVALIDARG;
  VariantInit(state);
  if (!IsValidChild(child)) return E_INVALIDARG;
  HWND hwnd = strip_.GetSafeHwnd();
  HWND dialog = hwnd ? ::GetParent(hwnd) : nullptr;
  HWND focus = ::GetFocus();
  LONG bits = 0;
  // Nothing is told while the focus lies outside the strip's dialog.
  if (dialog && focus && (focus == dialog || ::IsChild(dialog, focus))) {
    const bool focused = HasFocus();
    const int tab = TabOf(child);
    // Three separate cases. A disabled tab is only reported unavailable, even if it is current.
    // The current tab of a focused strip is selectable, focusable, selected and focused; without
    // the strip's focus only selectable and selected remain.
    if (tab < 0) {
      bits = STATE_SYSTEM_FOCUSABLE | (focused ? STATE_SYSTEM_FOCUSED : 0);
      if (!::IsWindowEnabled(hwnd)) bits |= STATE_SYSTEM_UNAVAILABLE;
    } else if (!strip_.IsTabEnabled(tab)) {
      bits = STATE_SYSTEM_UNAVAILABLE;
    } else {
      bits = STATE_SYSTEM_SELECTABLE | (focused ? STATE_SYSTEM_FOCUSABLE : 0);
      if (tab == strip_.CurrentTab()) {
        bits |= STATE_SYSTEM_SELECTED | (focused ? STATE_SYSTEM_FOCUSED : 0);
      }
    }
  }
  SetLong(state, bits);
  return S_OK;
}

HRESULT CBxTabStripAccessible::get_accFocus(VARIANT* focus) {
  if (!focus) return E_INVALIDARG;
  VariantInit(focus);
  // Left VT_EMPTY while the strip lacks the focus. With the focus but no current tab the answer is
  // 0, the strip itself.
  if (HasFocus()) SetLong(focus, strip_.CurrentTab() + 1);
  return S_OK;
}

HRESULT CBxTabStripAccessible::get_accSelection(VARIANT* selection) {
  if (!selection) return E_INVALIDARG;
  VariantInit(selection);
  SetLong(selection, strip_.CurrentTab() + 1);
  return S_OK;
}

HRESULT CBxTabStripAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  if (!action) return E_INVALIDARG;
  *action = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return S_FALSE;
  return BxAnswerResourceText(kStringSwitch, action);
}

HRESULT CBxTabStripAccessible::accSelect(LONG flags, VARIANT child) {
  if (flags >= 32 || flags < 0) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The strip has one selected tab, so the flags for extending, adding or removing, from 4
  // upwards, have no effect. TAKEFOCUS together with TAKESELECTION, 3, still passes.
  if (flags >= SELFLAG_EXTENDSELECTION || IsSelfChildId(child)) return S_FALSE;
  // Taking the focus selects only while the strip has it; taking the
  // selection always does.
  const bool select =
      (flags & SELFLAG_TAKESELECTION) || ((flags & SELFLAG_TAKEFOCUS) && HasFocus());
  if (!select) return S_FALSE;
  return strip_.SelectTab(TabOf(child)) ? S_OK : S_FALSE;
}

HRESULT CBxTabStripAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                           VARIANT child) {
  if (!left || !top || !width || !height) return E_INVALIDARG;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child))
    return CBxCountedAccessible::accLocation(left, top, width, height, child);
  *left = *top = *width = *height = 0;
  const RECT rect = strip_.TabRect(TabOf(child));
  // A tab that is scrolled away has no place on the screen: the zeros set above stand and the
  // answer is S_FALSE.
  if (rect.right <= rect.left || rect.bottom <= rect.top || !strip_.GetSafeHwnd()) return S_FALSE;
  POINT corner{rect.left, rect.top};
  ::ClientToScreen(strip_.GetSafeHwnd(), &corner);
  *left = corner.x;
  *top = corner.y;
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
  return S_OK;
}

HRESULT CBxTabStripAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
  if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
  VariantInit(end);
  if (!IsValidChild(start)) return E_INVALIDARG;
  const LONG count = strip_.TabCount();
  // 0 stands for no target. Asking a tab for its first child, or the strip for its left or right,
  // leaves it so, and stepping past either end, to 0 or to count + 1, fails the same range check.
  LONG to = 0;
  if (IsSelfChildId(start)) {
    if (direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS)
      return NavigateFromStrip(direction, end);
    if (direction == NAVDIR_FIRSTCHILD && count > 0) to = 1;
    if (direction == NAVDIR_LASTCHILD && count > 0) to = count;
  } else {
    const LONG from = start.lVal;
    if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN || direction == NAVDIR_RIGHT) {
      to = from + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP || direction == NAVDIR_LEFT) {
      to = from - 1;
    }
  }
  if (to < 1 || to > count) return S_FALSE;
  SetLong(end, to);
  return S_OK;
}

HRESULT CBxTabStripAccessible::NavigateFromStrip(LONG direction, VARIANT* end) {
  // The strip's neighbours are its tabbed dialog's: the item of the first
  // page that has a window after it, the dialog itself before it.
  HWND hwnd = strip_.GetSafeHwnd();
  auto* dialog =
      hwnd ? dynamic_cast<CBxTabbedDialog*>(CWnd::FromHandlePermanent(::GetParent(hwnd))) : nullptr;
  if (!dialog) return S_FALSE;
  CBxDialogAccessible& outer = BxDialogAccessibleOf(*dialog);
  CBxAccessible* object = nullptr;
  if (direction == NAVDIR_PREVIOUS) {
    object = &outer;
  } else {
    // Pages whose window does not exist yet are skipped, so the first one with a window counts.
    for (int i = 0; i < dialog->PageCount() && !object; ++i)
      if (HWND page = dialog->GetPage(i)->GetSafeHwnd()) object = outer.ObjectOfWindow(page);
  }
  if (!object) return S_FALSE;
  // The caller gets a reference of its own in the VARIANT and releases it, hence the AddRef.
  object->AddRef();
  end->vt = VT_DISPATCH;
  end->pdispVal = static_cast<IAccessible*>(object);
  return S_OK;
}

HRESULT CBxTabStripAccessible::get_accHelpTopic(BSTR* helpFile, VARIANT child, LONG* topic) {
  if (!helpFile || !topic) return E_INVALIDARG;
  *helpFile = nullptr;
  *topic = 0;
  if (!IsValidChild(child)) return E_INVALIDARG;
  // The strip itself has no help topic, and a tab whose help id is 0 counts as having none.
  const DWORD id = IsSelfChildId(child) ? 0 : strip_.TabHelpId(TabOf(child));
  if (id == 0) return S_FALSE;
  CWinApp* app = AfxGetApp();
  const LPCWSTR path = app ? app->m_pszHelpFilePath : nullptr;
  *helpFile = SysAllocString(path ? path : u"");
  *topic = static_cast<LONG>(id);
  return S_OK;
}

HRESULT CBxTabStripAccessible::accHitTest(LONG x, LONG y, VARIANT* child) {
  if (!child) return E_INVALIDARG;
  VariantInit(child);
  HWND hwnd = strip_.GetSafeHwnd();
  if (!hwnd) return S_OK;
  POINT point{x, y};
  ::ScreenToClient(hwnd, &point);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  if (point.x < client.left || point.x >= client.right || point.y < client.top ||
      point.y >= client.bottom) {
    return S_OK;
  }
  // Inside the strip but on no tab, TabAt gives -1 and the answer becomes 0, the strip itself. A
  // point outside has already left with VT_EMPTY, also as S_OK.
  SetLong(child, strip_.TabAt(point) + 1);
  return S_OK;
}

HRESULT CBxTabStripAccessible::accDoDefaultAction(VARIANT child) {
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return S_FALSE;
  // Takes the same path as a click, so a disabled tab or a parent that refuses gives S_FALSE.
  return strip_.SelectTab(TabOf(child)) ? S_OK : S_FALSE;
}
