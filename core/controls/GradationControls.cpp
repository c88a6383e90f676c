/*
 * Runs a bar on which a colour gradation is edited by markers, and shows it to accessibility
 * clients. Marker 0 is the start, markers 1 to Count() are the table's transition colours and
 * Count() + 1 is the end; an accessible child id is the marker number plus 1. Mouse, numbered
 * calls and accessible object change the table, and its messages come back through WindowProc to
 * OnTableMessage, which updates the selected stop, fires events and repaints. During a drag the
 * bar draws its strip straight into the window from a prepared bitmap, and the button's release
 * settles the result.
 */
#include "GradationControls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "AccessibilityEvents.h"
#include "ControlHelpers.h"
#include "GradationFill.h"
#include "SharedGciContext.h"
#include "bwgci/GciDraw.h"
#include "com/Bstr.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"

namespace {

constexpr UINT kBarStringRed = 65466;
constexpr UINT kBarStringGreen = 65467;
constexpr UINT kBarStringBlue = 65468;
constexpr UINT kBarStringRole = 65481;
constexpr UINT kBarStringChildRole = 65482;

constexpr COLORREF kBarWhite = 0xFFFFFF;
constexpr COLORREF kBarBlack = 0;
constexpr COLORREF kBarGrey = 0x808080;

std::u16string BarDecimal(long n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// A position written as the accessible object takes it: one to three
// digits; -1 for anything else.
int BarThreeDigits(BSTR value) {
  const std::u16string text = value ? std::u16string(com::BstrView(value)) : std::u16string();
  // A null string counts as empty and gives -1. The limit of three characters keeps the number at
  // 999 or less; "007" gives 7.
  if (text.empty() || text.size() > 3) return -1;
  int number = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return -1;
    number = number * 10 + (c - u'0');
  }
  return number;
}

// Fills a rectangle, so it draws horizontal and vertical lines; a slanted pair of points would
// fill the whole block between them. FillRect leaves out the right and bottom edge, hence the + 1:
// (2,5) to (9,5) fills {2,5,10,6}, eight pixels in one row.
void BarLine(HDC dc, COLORREF colour, LONG x1, LONG y1, LONG x2, LONG y2) {
  const RECT line{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &line, brush);
  DeleteObject(brush);
}

// One ring of the preview's frame: mid grey left and top, white right and
// bottom.
void BarSunkenRing(HDC dc, const RECT& r, LONG inset) {
  const LONG l = r.left + inset, t = r.top + inset, rr = r.right - 1 - inset,
             b = r.bottom - 1 - inset;
  BarLine(dc, kBarGrey, l, t, rr, t);
  BarLine(dc, kBarGrey, l, t, l, b);
  // The white sides come after the grey ones and so take the two corners they share, bottom left
  // and top right.
  BarLine(dc, kBarWhite, l, b, rr, b);
  BarLine(dc, kBarWhite, rr, t, rr, b);
}

void BarStrokeLine(HDC dc, COLORREF colour, POINT from, POINT to) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, from.x, from.y, nullptr);
  LineTo(dc, to.x, to.y);
  // LineTo stops one pixel short of its end point, so that pixel is set by itself; without it the
  // triangle's corners would show gaps.
  SetPixel(dc, to.x, to.y, colour);
  // The old pen goes back first, because a pen still selected into a device context cannot be
  // deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

// What accessibility clients see of the gradation bar: one child per
// marker, named by its position, valued by its colour; the control's value
// is the selected marker's and can be written as a position.
class CBxGradationBarAccessible : public CBxCountedAccessible {
 public:
  // Holds a plain pointer to the bar, so the bar must be alive whenever this object is called. The
  // count is passed as a function because markers come and go.
  explicit CBxGradationBarAccessible(BWGradationBar10* bar)
      : CBxCountedAccessible([bar] { return static_cast<LONG>(bar->MarkerCount()); }), bar_(bar) {
    SetEnumeratesChildren(true);
  }

  HRESULT get_accChildCount(LONG* count) override {
    if (!count) return E_INVALIDARG;
    *count = bar_->MarkerCount();
    return S_OK;
  }

  HRESULT get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_INVALIDARG;
    *name = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    if (IsSelfChildId(child)) return CBxCountedAccessible::get_accName(child, name);
    // Child ids start at 1 and markers at 0, so child 1 is the start marker, named "0", and the
    // last child is the end marker, named "100".
    return BxAnswerText(BarDecimal(bar_->MarkerPosition(child.lVal - 1)), name);
  }

  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_INVALIDARG;
    *value = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    // The control itself answers for the selected marker, a child for its own. The text is three
    // resource strings, each followed by "=" and a decimal from 0 to 255, joined by commas.
    const int marker = IsSelfChildId(child) ? bar_->CurrentStop() : child.lVal - 1;
    const COLORREF c = bar_->MarkerColor(marker);
    const std::u16string text = BxResourceText(kBarStringRed) + u"=" + BarDecimal(GetRValue(c)) +
                                u"," + BxResourceText(kBarStringGreen) + u"=" +
                                BarDecimal(GetGValue(c)) + u"," + BxResourceText(kBarStringBlue) +
                                u"=" + BarDecimal(GetBValue(c));
    return BxAnswerText(text, value);
  }

  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_INVALIDARG;
    VariantInit(role);
    if (!IsValidChild(child)) return E_INVALIDARG;
    return BxAnswerResourceRole(IsSelfChildId(child) ? kBarStringRole : kBarStringChildRole, role);
  }

  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_INVALIDARG;
    VariantInit(state);
    if (!IsValidChild(child)) return E_INVALIDARG;
    HWND hwnd = bar_->GetSafeHwnd();
    const bool enabled = hwnd && ::IsWindowEnabled(hwnd);
    // Without a window the control reports itself both unavailable and invisible. A child reports
    // whether it can be selected and whether it is the selected stop.
    LONG bits = 0;
    if (IsSelfChildId(child)) {
      if (!enabled) bits |= STATE_SYSTEM_UNAVAILABLE;
      if (!hwnd || !::IsWindowVisible(hwnd)) bits |= STATE_SYSTEM_INVISIBLE;
    } else {
      if (enabled) bits |= STATE_SYSTEM_SELECTABLE;
      if (child.lVal == bar_->CurrentStop() + 1) bits |= STATE_SYSTEM_SELECTED;
    }
    *state = BxLongVariant(bits);
    return S_OK;
  }

  HRESULT get_accSelection(VARIANT* selection) override {
    if (!selection) return E_INVALIDARG;
    *selection = BxLongVariant(bar_->CurrentStop() + 1);
    return S_OK;
  }

  HRESULT accSelect(LONG flags, VARIANT child) override {
    if (!IsValidChild(child)) return E_INVALIDARG;
    // Taking the selection is the one action supported, and it needs a child; other flags given
    // along with it are ignored.
    if (!(flags & SELFLAG_TAKESELECTION) || IsSelfChildId(child)) return E_INVALIDARG;
    HWND hwnd = bar_->GetSafeHwnd();
    // On a disabled bar the selection stays as it is, yet the call still answers S_OK.
    if (hwnd && ::IsWindowEnabled(hwnd)) bar_->SelectMarker(child.lVal - 1);
    return S_OK;
  }

  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_INVALIDARG;
    if (!IsValidChild(child)) return E_INVALIDARG;
    if (IsSelfChildId(child)) {
      return CBxCountedAccessible::accLocation(left, top, width, height, child);
    }
    // MarkerRect answers in client coordinates, so the corner is moved to the screen; width and
    // height need no change.
    const RECT r = MarkerRect(child.lVal - 1);
    POINT corner{r.left, r.top};
    ::ClientToScreen(bar_->GetSafeHwnd(), &corner);
    *left = corner.x;
    *top = corner.y;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }

  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
    VariantInit(end);
    if (!IsValidChild(start)) return E_INVALIDARG;
    const LONG count = bar_->MarkerCount();
    // 0 stands for "nowhere": a direction without a rule, such as up or down, leaves it and falls
    // out at the range test below with S_FALSE. So does next from the last child.
    LONG to = 0;
    if (IsSelfChildId(start)) {
      if (direction == NAVDIR_FIRSTCHILD) to = 1;
      if (direction == NAVDIR_LASTCHILD) to = count;
    } else if (direction == NAVDIR_NEXT) {
      // Next and previous follow the child ids, that is the table's order, while right and left
      // follow the positions on the bar. The two differ when a colour was added to the left of an
      // older one.
      to = start.lVal + 1;
    } else if (direction == NAVDIR_PREVIOUS) {
      to = start.lVal - 1;
    } else if (direction == NAVDIR_RIGHT || direction == NAVDIR_LEFT) {
      to = Beside(start.lVal - 1, direction == NAVDIR_RIGHT) + 1;
    }
    if (to < 1 || to > count) return S_FALSE;
    *end = BxLongVariant(to);
    return S_OK;
  }

  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_INVALIDARG;
    VariantInit(child);
    HWND hwnd = bar_->GetSafeHwnd();
    if (!BxWindowHolds(hwnd, x, y)) return S_FALSE;
    POINT p{x, y};
    ::ScreenToClient(hwnd, &p);
    const int count = bar_->MarkerCount();
    auto under = [&](int marker) {
      const RECT r = MarkerRect(marker);
      return ::PtInRect(&r, p) != FALSE;
    };
    LONG found = CHILDID_SELF;
    // Markers can overlap, so they are tested from the topmost down, the reverse of the order in
    // PaintMarkers: the selected one, the end marker, then the transition colours from the last to
    // the first, and the start marker. A change to the painting order must be made here too. A
    // point on no marker belongs to the control itself.
    if (under(bar_->CurrentStop())) {
      found = bar_->CurrentStop() + 1;
    } else if (under(count - 1)) {
      found = count;
    } else {
      for (int marker = count - 1; marker >= 0; --marker) {
        if (under(marker)) {
          found = marker + 1;
          break;
        }
      }
    }
    *child = BxLongVariant(found);
    return S_OK;
  }

  // Positions beyond 100 are refused as well: no stop stands there.
  HRESULT put_accName(VARIANT child, BSTR name) override {
    if (!IsValidChild(child) || IsSelfChildId(child)) return E_INVALIDARG;
    const int marker = child.lVal - 1;
    // The start and end markers stay at 0 and 100, so only the transition colours between them can
    // be renamed.
    if (marker < 1 || marker > bar_->MarkerCount() - 2) return E_INVALIDARG;
    const int position = BarThreeDigits(name);
    if (position < 0 || position > 100) return E_INVALIDARG;
    // The name is the position, so renaming moves the marker. Position 0 or 100 merges it into the
    // start or end marker, and there is then one child fewer.
    bar_->MoveMarkerTo(marker, position);
    return S_OK;
  }

  HRESULT put_accValue(VARIANT child, BSTR value) override {
    // Writing takes a position although reading gives a colour text: the marker standing there is
    // selected, or a new one is added.
    if (!IsValidChild(child) || !IsSelfChildId(child)) return E_INVALIDARG;
    const int position = BarThreeDigits(value);
    if (position < 0 || position > 100) return E_INVALIDARG;
    HWND hwnd = bar_->GetSafeHwnd();
    if (!hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
    bar_->SelectOrAddAt(position);
    return S_OK;
  }

 private:
  RECT MarkerRect(int marker) const {
    // Eight pixels wide around the marker's centre and as high as the marker band. In a client 216
    // wide, position 50 has its centre at 108 and its rectangle from 104 to 112.
    const LONG x = bar_->MarkerX(bar_->MarkerPosition(marker));
    return RECT{x - 4, 0, x + 4, BWGradationBar10::kMarkerBandHeight};
  }
  // The nearest marker to the right (smallest position above) or left
  // (largest below); the end or start marker when none.
  int Beside(int marker, bool right) const {
    const LONG from = bar_->MarkerPosition(marker);
    const int count = bar_->MarkerCount();
    int best = right ? count - 1 : 0;
    // 101 and -1 lie just outside the range of positions, so the first marker on the wanted side
    // beats them. With markers 1, 2 and 3 at 20, 70 and 40, going right from marker 1 takes 2
    // first, then 3, since 40 is nearer. A marker at the same position is passed over.
    LONG bestPosition = right ? 101 : -1;
    for (int m = 1; m <= count - 2; ++m) {
      const LONG p = bar_->MarkerPosition(m);
      if (right ? (p > from && p < bestPosition) : (p < from && p > bestPosition)) {
        best = m;
        bestPosition = p;
      }
    }
    return best;
  }

  BWGradationBar10* bar_;
};

// ---- the control ----

BWGradationBar10::BWGradationBar10()
    : accessible_(std::make_unique<CBxGradationBarAccessible>(this)) {
  StockPart().SetEventMask(kEventNoCaptureOrFocus);
}

BWGradationBar10::~BWGradationBar10() {
  // A drag frees its bitmap when it ends, so one is left here only if the bar goes away in the
  // middle of a drag.
  if (background_) DeleteObject(background_);
}

CBxAccessible& BWGradationBar10::Accessible() { return *accessible_; }

void BWGradationBar10::DoPropExchange(CPropExchange* px) {
  // Only loading exchanges anything here, and that is the version and the stock properties, not
  // the colours of the table.
  if (px->IsLoading()) StockPart().ExchangeVersionAndStock(px, kBxPropertyVersion);
}

std::span<const BWGradationBar10::Entry> BWGradationBar10::Numbers() {
  using C = BWGradationBar10;
  // Each entry is a number with its getter, setter and call; number 3 has no setter and can only
  // be read. The array is static because the span returned points into it.
  static const Entry numbers[] = {
      {1, &C::GetStartColor, &C::PutStartColor},
      {2, &C::GetEndColor, &C::PutEndColor},
      {3, &C::GetTable},
      {9, &C::GetShowSelection, &C::PutShowSelection},
      {4, nullptr, nullptr, &C::CallSelectedMarker},
      {5, nullptr, nullptr, &C::CallSetMarkerColor},
      {6, nullptr, nullptr, &C::CallSelectMarker},
      {7, nullptr, nullptr, &C::CallRepaint},
      {8, nullptr, nullptr, &C::CallMarkerColor},
  };
  return numbers;
}

LRESULT BWGradationBar10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The table reports its changes to a window, and the bar has none when it is constructed, so the
  // two are joined at the first message that finds a window.
  if (HWND hwnd = GetSafeHwnd(); hwnd && !table_.GetNotifyWindow()) table_.SetNotifyWindow(hwnd);
  // The table's messages are compared before the switch because their numbers are values read at
  // run time and cannot be case labels.
  if (OnTableMessage(message, wParam, lParam)) {
    return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
  }
  // These macros keep the sign: while the mouse is captured, a point left of or above the window
  // has negative coordinates.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      Paint();
      // Paint has already begun and ended the painting, so the message is not passed on.
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(point);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      break;
    case WM_LBUTTONUP:
      OnButtonUp();
      break;
    case WM_RBUTTONUP:
      OnRightButtonUp(point);
      break;
    case WM_CANCELMODE:
      // Windows sends this message when something such as a dialog box takes over. The marker
      // stays where it was last dragged.
      EndDrag();
      break;
    case WM_CONTEXTMENU:
      // The right button removes a marker, so the context menu that would follow its release is
      // held back.
      return 0;
    default:
      break;
  }
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

// ---- markers and layout ----

LONG BWGradationBar10::MarkerX(LONG position) const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  // Eight pixels are kept free on either side, room for the half triangle of the outermost
  // markers. In a client 216 wide, 200 pixels carry the positions, and position 25 stands at 8 +
  // 200 * 25 / 100 = 58.
  const LONG w = client.right - client.left - 16;
  return client.left + 8 + w * position / 100;
}

int BWGradationBar10::PositionAt(POINT point) const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  if (!::PtInRect(&client, point)) return -1;
  const LONG w = client.right - client.left - 16;
  // A client of 16 pixels or less has no room for positions, and the division below would fail at
  // 0.
  if (w <= 0) return 0;
  // The reverse of MarkerX, rounded to the nearest position: in a client 216 wide, x = 58 gives 25
  // and x = 59 gives 26. A point in the side margins is clamped to 0 or 100; -1 is kept for a
  // point outside the client area.
  const auto p = static_cast<int>(0.5 + 100.0 * (point.x - client.left - 8) / w);
  return std::clamp(p, 0, 100);
}

RECT BWGradationBar10::PreviewArea() const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  client.top += kMarkerBandHeight;
  return client;
}

RECT BWGradationBar10::GradationRect() const {
  const RECT area = PreviewArea();
  // The frame stands 8 and 4 pixels inside the preview and is three one-pixel rings thick, which
  // gives 11 and 7. PaintPreview draws that frame, so both must change together.
  return RECT{area.left + 11, area.top + 7, area.right - 11, area.bottom - 7};
}

int BWGradationBar10::MarkerAtPosition(int position) const {
  // An exact match is looked for first, so that of two neighbours at 40 and 41 a click on 41 takes
  // the second. Only then does a marker one position away count. 0 means none: the start and end
  // markers are not looked for here.
  for (int i = 1; i <= table_.Count(); ++i) {
    if (table_.GetAt(i)->Position() == position) return i;
  }
  for (int i = 1; i <= table_.Count(); ++i) {
    if (std::abs(table_.GetAt(i)->Position() - position) <= 1) return i;
  }
  return 0;
}

LONG BWGradationBar10::MarkerPosition(int marker) const {
  if (marker <= 0) return 0;
  if (marker > table_.Count()) return 100;
  return table_.GetAt(marker)->Position();
}

COLORREF BWGradationBar10::MarkerColor(int marker) const {
  // The table's second colour is the start of the bar and its first colour the end. Every place
  // that reads or writes an end colour relies on this crossing.
  if (marker <= 0) return table_.SecondColor();
  if (marker > table_.Count()) return table_.FirstColor();
  return table_.GetAt(marker)->Color();
}

bool BWGradationBar10::SelectMarker(int marker) {
  if (marker < 0 || marker > table_.Count() + 1) return false;
  // Selecting the current stop again succeeds without an event or a repaint.
  if (marker == stop_) return true;
  // Set before the report, so that a handler asking for the selected marker gets the new one.
  stop_ = marker;
  ReportStop();
  RepaintMarkerBand();
  return true;
}

void BWGradationBar10::MergeIntoEnd(int marker, bool atEnd, bool takeColour) {
  // The colour is read while the marker still has its place in the table. Without takeColour the
  // end marker keeps its own colour and the transition colour is simply dropped.
  const COLORREF colour = table_.GetAt(marker)->Color();
  if (takeColour) {
    if (atEnd) {
      table_.SetFirstColor(colour);
    } else {
      table_.SetSecondColor(colour);
    }
  }
  table_.RemoveColor(marker);
}

bool BWGradationBar10::MoveMarkerTo(int marker, int position) {
  if (marker < 1 || marker > table_.Count() || position < 0 || position > 100) return false;
  if (position == 0 || position == 100) {
    // Noted before the merge, because the removal can change stop_. The end marker's number is
    // worked out after it: with three transition colours, moving marker 2 to 100 leaves two, and
    // the end marker is then 3.
    const bool wasSelected = marker == stop_;
    MergeIntoEnd(marker, position == 100, true);
    if (wasSelected) SelectMarker(position == 100 ? table_.Count() + 1 : 0);
  } else {
    table_.GetAt(marker)->SetPosition(position);
  }
  return true;
}

bool BWGradationBar10::SelectOrAddAt(int position) {
  if (position == 0) return SelectMarker(0);
  if (position == 100) return SelectMarker(table_.Count() + 1);
  // Needs an exact position, unlike a mouse click, which also takes a marker one position away.
  for (int i = 1; i <= table_.Count(); ++i) {
    if (table_.GetAt(i)->Position() == position) return SelectMarker(i);
  }
  // A full bar adds nothing. Otherwise the new stop starts with the colour of the stop selected
  // until now.
  if (table_.Count() >= kMaxTransitionColors) return false;
  // The table tells the bar, which selects the new stop.
  table_.AddColor(MarkerColor(stop_), position);
  return true;
}

// ---- the table's messages ----

bool BWGradationBar10::OnTableMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const BxTransitionMessages& m = TransitionMessages();
  // The count is the one after the change: an added colour is already in it and a removed one no
  // longer.
  const int count = table_.Count();
  HWND hwnd = GetSafeHwnd();
  if (message == m.copy || message == m.addColor) {
    if (message == m.addColor) {
      // The table appended the colour after its last transition colour:
      // its child id is the new count + 1, the stop the bar moves to next.
      // Announced only as the user's event flags allow.
      if (hwnd) RaiseWinEventIfEnabled(EVENT_OBJECT_CREATE, hwnd, OBJID_CLIENT, count + 1);
    }
    // An added colour is last among the transition colours, so its number is the count. After a
    // copy the last transition colour is selected, or the start marker when there is none.
    stop_ = count;
    ReportStop();
    Changed();
    Repaint(true);
    return true;
  }
  if (message == m.removeColor) {
    // The end marker was selected and its number has dropped by one. With two transition colours
    // the end is stop 3; after a removal the count is 1, 3 equals 1 + 2, and the stop becomes 2.
    if (stop_ == count + 2) --stop_;
    // A stop at or after the removed place is reported again, since either its number or the
    // colour behind that number has changed.
    if (stop_ >= static_cast<int>(wParam)) ReportStop();
    Changed();
    Repaint(true);
    return true;
  }
  if (message == m.removeAll) {
    if (stop_ != 0) {
      stop_ = 0;
      ReportStop();
    }
    Changed();
    Repaint(true);
    return true;
  }
  if (message == m.colorInfoChanged) {
    // Kind 0 is the start colour, child 1, and kind 1 the end colour, child count + 2. Kind 2 is a
    // transition colour's new colour and so its value; kind 3 is its new position and so its name.
    const auto kind = static_cast<int>(wParam);
    if (kind == 0) {
      BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, hwnd, 1);
    } else if (kind == 1) {
      BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, hwnd, count + 2);
    } else if (kind == 2 || kind == 3) {
      // lParam names the colour object that changed.
      int position = count + 1;
      for (int i = 1; i <= count; ++i) {
        if (reinterpret_cast<LPARAM>(table_.GetAt(i)) == lParam) {
          position = i;
          break;
        }
      }
      BxRaiseControlEvent(kind == 2 ? EVENT_OBJECT_VALUECHANGE : EVENT_OBJECT_NAMECHANGE, hwnd,
                          position + 1);
    }
    Changed();
    // Only a new position changes the marker band. Markers are drawn in system colours, so a new
    // colour shows in the preview alone.
    Repaint(kind == 3);
    return true;
  }
  return false;
}

void BWGradationBar10::ReportStop() {
  StockPart().FireEvent(2, PTS_I2, static_cast<SHORT>(stop_));
  // The event carries the marker number, the accessibility notice the child id, one higher.
  BxRaiseControlEvent(EVENT_OBJECT_SELECTION, GetSafeHwnd(), stop_ + 1);
}

void BWGradationBar10::Changed() {
  // While suspended, changes are counted instead of fired.
  if (suspended_) {
    ++suspendedChanges_;
    return;
  }
  StockPart().FireEvent(1, PTS_NONE);
}

void BWGradationBar10::Repaint(bool whole) {
  HWND hwnd = GetSafeHwnd();
  if (Quiet() || !hwnd) return;
  if (whole) {
    ::InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  const RECT area = PreviewArea();
  ::InvalidateRect(hwnd, &area, TRUE);
}

void BWGradationBar10::RepaintMarkerBand() {
  HWND hwnd = GetSafeHwnd();
  if (suspended_ || !hwnd) return;
  RECT band{};
  ::GetClientRect(hwnd, &band);
  band.bottom = kMarkerBandHeight;
  ::InvalidateRect(hwnd, &band, TRUE);
}

// ---- painting ----

void BWGradationBar10::Paint() {
  HWND hwnd = GetSafeHwnd();
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(hwnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  if (client.right - client.left < kMinWidth || client.bottom - client.top < kMinHeight) {
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    // The shortfall is measured on the client area but added to the window's size, so the borders
    // keep their width. A side that is large enough grows by 0.
    const LONG growX = std::max<LONG>(0, kMinWidth - (client.right - client.left));
    const LONG growY = std::max<LONG>(0, kMinHeight - (client.bottom - client.top));
    ::SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + growX,
                   window.bottom - window.top + growY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::EndPaint(hwnd, &paint);
    // Nothing is drawn at the old size; the enlarged window is painted by a later message.
    return;
  }
  // The background comes first, since the markers and the frame cover only part of it. Then each
  // half is drawn only if it meets the area to be painted.
  FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
  RECT meet{};
  const RECT preview = PreviewArea();
  if (::IntersectRect(&meet, &preview, &paint.rcPaint)) PaintPreview(dc);
  const RECT strip{client.left, client.top, client.right, client.top + kMarkerBandHeight};
  if (::IntersectRect(&meet, &strip, &paint.rcPaint)) PaintMarkers(dc);
  ::EndPaint(hwnd, &paint);
}

void BWGradationBar10::PaintPreview(HDC dc) {
  const RECT area = PreviewArea();
  const RECT frame{area.left + 8, area.top + 4, area.right - 8, area.bottom - 4};
  const RECT gradation = GradationRect();
  // In a very small window the frame leaves no room inside, and no drawing context is made.
  if (gradation.right > gradation.left && gradation.bottom > gradation.top) {
    if (HGCI context = BxCreateControlContext()) {
      if (GciAttachDC(context, dc)) {
        // Left to right from the start colour to the end colour; nothing
        // is drawn when the images cannot be made.
        BxPaintGradation(context, gradation,
                         BxGradationDescription(CxbwGradation{}, BxTableStops(table_)), true);
        // Detached before the context is destroyed, and only if attaching worked; the context
        // itself is destroyed either way.
        GciDetachDC(context);
      }
      GciDestroyContext(context);
    }
  }
  BarSunkenRing(dc, frame, 0);
  const RECT black{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  FrameRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  BarSunkenRing(dc, frame, 2);
}

void BWGradationBar10::PaintMarkers(HDC dc) {
  const int count = table_.Count();
  // The order decides which marker covers which: start, transition colours, end, and the selected
  // one last, so that a neighbour never hides it. A selected start or end marker is drawn twice,
  // the second time over the first.
  DrawMarker(dc, 0, false);
  for (int i = 1; i <= count; ++i) {
    if (i != stop_) DrawMarker(dc, table_.GetAt(i)->Position(), false);
  }
  DrawMarker(dc, 100, false);
  // During a drag the marker is highlighted even when the selection is not to be shown.
  DrawMarker(dc, MarkerPosition(stop_), ShowsSelection() || dragging_);
}

void BWGradationBar10::DrawMarker(HDC dc, LONG position, bool selected) const {
  const LONG x = MarkerX(position);
  const LONG bottom = kMarkerBandHeight;
  // The triangle points down: its top edge is eight pixels wide and its tip stands on the band's
  // last row.
  const POINT left{x - 4, bottom - 9};
  const POINT right{x + 4, bottom - 9};
  const POINT tip{x, bottom - 1};
  const POINT corners[3] = {left, right, tip};
  HBRUSH fill = GetSysColorBrush(selected ? COLOR_BTNSHADOW : COLOR_BTNFACE);
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  // The fill has no outline because the three edges are stroked below in light and dark, swapped
  // for the selected marker.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, corners, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  BarStrokeLine(dc, selected ? kBarWhite : kBarBlack, tip, right);
  BarStrokeLine(dc, selected ? kBarBlack : kBarWhite, left, right);
  BarStrokeLine(dc, selected ? kBarBlack : kBarWhite, left, tip);
  // The position right above the triangle (12 pixels of the strip), in
  // the window's font, standing on the row above the triangle's top.
  const std::u16string digits = BarDecimal(position);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageW(GetSafeHwnd(), WM_GETFONT, 0, 0));
  // A window that answers no font leaves the device context's own font in place, and then there is
  // none to put back.
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BASELINE);
  const COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  TextOutW(dc, x, bottom - 10, digits.c_str(), static_cast<int>(digits.size()));
  SetTextColor(dc, oldColour);
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
}

// ---- the mouse ----

bool BWGradationBar10::PrepareBackground() {
  // Draws the strip with every marker but the selected one into background_. ShowDrag copies it
  // for each step and adds the dragged marker, so the others need not be drawn again.
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  HDC window = ::GetDC(hwnd);
  if (!window) return false;
  // Made from the window's device context: a new memory context holds a monochrome bitmap, and a
  // bitmap compatible with that would lose the colours.
  background_ = CreateCompatibleBitmap(window, client.right, kMarkerBandHeight);
  if (background_) {
    HDC memory = CreateCompatibleDC(window);
    HGDIOBJ old = SelectObject(memory, background_);
    const RECT strip{0, 0, client.right, kMarkerBandHeight};
    FillRect(memory, &strip, GetSysColorBrush(COLOR_BTNFACE));
    DrawMarker(memory, 0, false);
    for (int i = 1; i <= table_.Count(); ++i) {
      if (i != stop_) DrawMarker(memory, table_.GetAt(i)->Position(), false);
    }
    DrawMarker(memory, 100, false);
    // Taken out of the context before it goes, because ShowDrag selects the same bitmap into
    // another one.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  ::ReleaseDC(hwnd, window);
  return background_ != nullptr;
}

void BWGradationBar10::ShowDrag(LONG position) {
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  HDC window = ::GetDC(hwnd);
  if (!window) return;
  HDC source = CreateCompatibleDC(window);
  HGDIOBJ oldSource = SelectObject(source, background_);
  HDC target = CreateCompatibleDC(window);
  HBITMAP frame = CreateCompatibleBitmap(window, client.right, kMarkerBandHeight);
  if (frame) {
    HGDIOBJ oldTarget = SelectObject(target, frame);
    // Strip and marker are put together off screen and copied to the window in one step, so that
    // the marker does not flicker while it moves.
    BitBlt(target, 0, 0, client.right, kMarkerBandHeight, source, 0, 0, SRCCOPY);
    DrawMarker(target, position, true);
    BitBlt(window, 0, 0, client.right, kMarkerBandHeight, target, 0, 0, SRCCOPY);
    SelectObject(target, oldTarget);
    DeleteObject(frame);
  }
  DeleteDC(target);
  SelectObject(source, oldSource);
  DeleteDC(source);
  RECT meet{};
  const RECT preview = PreviewArea();
  // The preview is drawn straight into the window, so the gradation follows the marker at once
  // instead of waiting for a paint message.
  if (::IntersectRect(&meet, &preview, &client)) PaintPreview(window);
  ::ReleaseDC(hwnd, window);
}

void BWGradationBar10::OnButtonDown(POINT point) {
  const int p = PositionAt(point);
  if (dragging_ || p < 0) return;
  // Set before the table is touched, so that whatever the change sets off finds the bar in a drag.
  dragging_ = true;
  if (const int marker = MarkerAtPosition(p)) {
    // The marker jumps to the click: one at 40 hit at 41 moves to 41. moved_ stays false, since
    // only OnMouseMove sets it.
    table_.GetAt(marker)->SetPosition(p);
    SelectMarker(marker);
  } else if (table_.Count() >= kMaxTransitionColors) {
    dragging_ = false;
    return;
  } else {
    // The table tells the bar, which selects the new stop.
    table_.AddColor(MarkerColor(stop_), p);
  }
  // The drag needs a transition colour selected and its bitmap ready. If the added colour did not
  // become the stop, or no bitmap could be made, the drag is given up.
  if (stop_ < 1 || stop_ > table_.Count() || !PrepareBackground()) {
    dragging_ = false;
    return;
  }
  ShowDrag(p);
  ::SetCapture(GetSafeHwnd());
}

void BWGradationBar10::OnMouseMove(POINT point) {
  if (!dragging_ || !background_) return;
  const int p = PositionAt(point);
  CBxTransitionColor* stop = table_.GetAt(stop_);
  // Outside the client area the marker waits at its last position, and a mouse move within the
  // same position draws nothing.
  if (p < 0 || !stop || p == stop->Position()) return;
  moved_ = true;
  stop->SetPosition(p);
  ShowDrag(p);
}

void BWGradationBar10::EndDrag() {
  if (background_) {
    DeleteObject(background_);
    background_ = nullptr;
  }
  // Released only if the bar holds the capture, so that another window's capture is left alone.
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  moved_ = false;
  dragging_ = false;
}

void BWGradationBar10::OnButtonUp() {
  if (!dragging_) return;
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  if (background_) {
    DeleteObject(background_);
    background_ = nullptr;
  }
  // Kept in a local, because the merge below still needs it after the field is cleared.
  const bool moved = moved_;
  // Cleared first, so that the removal repaints the bar.
  moved_ = false;
  dragging_ = false;
  const int marker = stop_;
  const LONG position = MarkerPosition(marker);
  // A marker let go at 0 or 100 becomes part of the start or end marker, which takes its colour
  // only if it was really dragged. That is also how a click selects the ends: a click at 0 with no
  // transition colour near adds one there, and the release removes it, keeps the start colour and
  // selects marker 0.
  if (marker >= 1 && marker <= table_.Count() && (position == 100 || position == 0)) {
    MergeIntoEnd(marker, position == 100, moved);
    SelectMarker(position == 100 ? table_.Count() + 1 : 0);
    if (HWND hwnd = GetSafeHwnd(); hwnd && !suspended_) ::UpdateWindow(hwnd);
  } else if (HWND hwnd = GetSafeHwnd(); hwnd && !suspended_) {
    // The drag drew the strip itself; the window paints it as it now is.
    ::InvalidateRect(hwnd, nullptr, TRUE);
  }
}

void BWGradationBar10::OnRightButtonUp(POINT point) {
  if (dragging_) return;
  const int p = PositionAt(point);
  if (p < 0) return;
  // Only transition colours can be hit here, so the start and end markers cannot be removed.
  if (const int marker = MarkerAtPosition(p)) table_.RemoveColor(marker);
}

// ---- numbers ----

HRESULT BWGradationBar10::GetStartColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(table_.SecondColor()));
  return S_OK;
}

// The table tells the bar, which fires the change and repaints the
// preview.
HRESULT BWGradationBar10::PutStartColor(const VARIANT& value) {
  table_.SetSecondColor(static_cast<COLORREF>(BxVariantLong(value)));
  return S_OK;
}

HRESULT BWGradationBar10::GetEndColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(table_.FirstColor()));
  return S_OK;
}

HRESULT BWGradationBar10::PutEndColor(const VARIANT& value) {
  table_.SetFirstColor(static_cast<COLORREF>(BxVariantLong(value)));
  return S_OK;
}

// Hands out the bar's own table. Changes made through it send the same messages as the bar's own
// and reach OnTableMessage.
HRESULT BWGradationBar10::GetTable(VARIANT* value) {
  *value = BxObjectVariant(&table_);
  return S_OK;
}

HRESULT BWGradationBar10::GetShowSelection(VARIANT* value) {
  *value = BxLongVariant(showSelection_);
  return S_OK;
}

HRESULT BWGradationBar10::PutShowSelection(const VARIANT& value) {
  // Any value but 0 becomes TRUE, so the getter answers 0 or 1.
  showSelection_ = BxVariantLong(value) != 0 ? TRUE : FALSE;
  RepaintMarkerBand();
  return S_OK;
}

HRESULT BWGradationBar10::CallSelectedMarker(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxShortVariant(static_cast<SHORT>(stop_));
  return S_OK;
}

HRESULT BWGradationBar10::CallSetMarkerColor(const std::vector<VARIANT>& args, VARIANT* result) {
  const auto colour = static_cast<COLORREF>(BxArgLong(args, 0));
  // Writes by the same numbering MarkerColor reads: 0 is the table's second colour, a stop past
  // the count its first. The table's message then brings the event and the repaint.
  if (stop_ == 0) {
    table_.SetSecondColor(colour);
  } else if (stop_ > table_.Count()) {
    table_.SetFirstColor(colour);
  } else {
    table_.GetAt(stop_)->SetColor(colour);
  }
  *result = BxLongVariant(TRUE);
  return S_OK;
}

// A missing argument is read as -1, which SelectMarker refuses, so the result is FALSE.
HRESULT BWGradationBar10::CallSelectMarker(const std::vector<VARIANT>& args, VARIANT* result) {
  *result = BxLongVariant(SelectMarker(static_cast<int>(BxArgLong(args, 0, -1))) ? TRUE : FALSE);
  return S_OK;
}

HRESULT BWGradationBar10::CallRepaint(const std::vector<VARIANT>&, VARIANT*) {
  // Invalidates the whole window even while the bar is suspended, unlike Repaint and
  // RepaintMarkerBand.
  if (HWND hwnd = GetSafeHwnd()) ::InvalidateRect(hwnd, nullptr, TRUE);
  return S_OK;
}

HRESULT BWGradationBar10::CallMarkerColor(const std::vector<VARIANT>&, VARIANT* result) {
  *result = BxLongVariant(static_cast<LONG>(MarkerColor(stop_)));
  return S_OK;
}
