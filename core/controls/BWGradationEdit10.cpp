/*
 * Shows a gradation as a framed preview and lets the user drag its centre or turn its angle with
 * the mouse. The shape lives in gradation_ and the colours in table_; each paint builds a fresh
 * description from both. Input arrives by three ways: the mouse, the numbered properties and an
 * accessibility client's text. The mouse and the text go through the UserSet methods, which tell
 * the container, while the property setters for the shape go through ChangeShape, which fires no
 * control event. During a drag, drag_ and last_ must match what is on screen, because marks and
 * lines are drawn by inversion and erased by drawing them again.
 */
#include "BWGradationEdit10.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ControlHelpers.h"
#include "GradationFill.h"
#include "SharedGciContext.h"
#include "bwgci/GciDraw.h"
#include "com/Bstr.h"
#include "win/Gdi.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/WinEvents.h"

namespace {

// These message numbers are looked up at run time, so they cannot be case labels in WindowProc's
// switch.
bool IsTableMessage(UINT message) {
  const BxTransitionMessages& m = TransitionMessages();
  return message == m.colorInfoChanged || message == m.addColor || message == m.removeColor ||
         message == m.copy || message == m.removeAll;
}

constexpr UINT kStringChildRole = 65482;
constexpr UINT kStringRole = 65483;
// Children 1 to 3 take their names from three consecutive strings, 65484 to 65486; get_accName
// adds the child number less 1.
constexpr UINT kStringCentre = 65484;
constexpr UINT kStringKindFirst = 65487;  // 線状 .. 長方形, kinds 1 to 5

constexpr COLORREF kFrameGrey = 0xC0C0C0;
constexpr COLORREF kFrameWhite = 0xFFFFFF;

HRESULT AnswerGradationText(const std::u16string& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Widens byte by byte, which is right for ASCII only; the callers pass digits and plain letters
// from snprintf.
std::u16string AsciiText(const char* text) { return std::u16string(text, text + std::strlen(text)); }

// One side of a frame ring: a one-pixel line between two points, the last
// pixel included.
void Side(HDC dc, COLORREF colour, LONG x1, LONG y1, LONG x2, LONG y2) {
  // FillRect leaves out the right and bottom edges, hence the + 1; min and max let the ends come
  // in either order.
  const RECT line{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &line, brush);
  DeleteObject(brush);
}

// A ring at an inset: light grey left and top, white right and bottom.
void SunkenRing(HDC dc, const RECT& client, LONG inset) {
  const LONG l = client.left + inset;
  const LONG t = client.top + inset;
  const LONG r = client.right - 1 - inset;
  const LONG b = client.bottom - 1 - inset;
  // The white sides come after the grey ones, so the top right and bottom left corners, which both
  // share, end up white.
  Side(dc, kFrameGrey, l, t, r, t);
  Side(dc, kFrameGrey, l, t, l, b);
  Side(dc, kFrameWhite, l, b, r, b);
  Side(dc, kFrameWhite, r, t, r, b);
}

}  // namespace

// What accessibility clients see of the gradation edit: three children, the
// centre, the kind and the angle, with their values; the centre and the
// angle can be set as text.
class CBxGradationEditAccessible : public CBxCountedAccessible {
 public:
  // The child count is fixed at 3, and get_accName, get_accValue and accNavigate rely on that
  // number. The control owns this object through accessible_, so edit_ is a plain pointer back.
  explicit CBxGradationEditAccessible(BWGradationEdit10* edit)
      : CBxCountedAccessible([] { return LONG{3}; }), edit_(edit) {}

  HRESULT get_accName(VARIANT child, BSTR* name) override {
    if (!name) return E_INVALIDARG;
    *name = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    if (IsSelfChildId(child)) return CBxCountedAccessible::get_accName(child, name);
    return BxAnswerResourceText(kStringCentre + static_cast<UINT>(child.lVal - 1), name);
  }

  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_INVALIDARG;
    *value = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    // The control as a whole has no value of its own; only the children do.
    if (IsSelfChildId(child)) return S_FALSE;
    const CxbwGradation& shape = edit_->Shape();
    char text[32];
    switch (child.lVal) {
      case 1:
        // Gives text such as "x=50,y=25", the form that PutCentre can read back.
        std::snprintf(text, sizeof(text), "x=%d,y=%d", static_cast<int>(shape.FirstPercentage()),
                      static_cast<int>(shape.SecondPercentage()));
        return AnswerGradationText(AsciiText(text), value);
      case 2:
        // Kinds 1 to 5 map to strings 65487 to 65491.
        return BxAnswerResourceText(kStringKindFirst + static_cast<UINT>(shape.Kind() - 1), value);
      default:
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(shape.Angle()));
        return AnswerGradationText(AsciiText(text), value);
    }
  }

  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_INVALIDARG;
    VariantInit(role);
    if (!IsValidChild(child)) return E_INVALIDARG;
    return BxAnswerResourceRole(IsSelfChildId(child) ? kStringRole : kStringChildRole, role);
  }

  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_INVALIDARG;
    VariantInit(state);
    if (!IsValidChild(child)) return E_INVALIDARG;
    LONG bits = 0;
    // Only the control itself reports disabled or hidden; a child's state is 0 whatever the
    // window's state.
    if (IsSelfChildId(child)) {
      HWND hwnd = edit_->GetSafeHwnd();
      if (!hwnd || !::IsWindowEnabled(hwnd)) bits |= STATE_SYSTEM_UNAVAILABLE;
      if (!hwnd || !::IsWindowVisible(hwnd)) bits |= STATE_SYSTEM_INVISIBLE;
    }
    *state = BxLongVariant(bits);
    return S_OK;
  }

  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_INVALIDARG;
    if (!IsValidChild(child)) return E_INVALIDARG;
    // The children are values, not areas of the window, so they answer an empty rectangle with
    // success.
    if (IsSelfChildId(child)) {
      return CBxCountedAccessible::accLocation(left, top, width, height, child);
    }
    *left = *top = *width = *height = 0;
    return S_OK;
  }

  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
    VariantInit(end);
    if (!IsValidChild(start)) return E_INVALIDARG;
    // Stays 0 for a direction that has no meaning here, such as up or left, and then answers
    // S_FALSE. Stepping past either end does the same: next from child 3 gives 4, previous from
    // child 1 gives 0.
    LONG to = 0;
    if (IsSelfChildId(start)) {
      if (direction == NAVDIR_FIRSTCHILD) to = 1;
      if (direction == NAVDIR_LASTCHILD) to = 3;
    } else if (direction == NAVDIR_NEXT) {
      to = start.lVal + 1;
    } else if (direction == NAVDIR_PREVIOUS) {
      to = start.lVal - 1;
    }
    if (to < 1 || to > 3) return S_FALSE;
    *end = BxLongVariant(to);
    return S_OK;
  }

  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_INVALIDARG;
    VariantInit(child);
    // A hit names the whole control, never a child, in keeping with the empty child rectangles of
    // accLocation.
    if (!BxWindowHolds(edit_->GetSafeHwnd(), x, y)) return S_FALSE;
    *child = BxLongVariant(CHILDID_SELF);
    return S_OK;
  }

  HRESULT put_accValue(VARIANT child, BSTR value) override {
    if (!IsValidChild(child) || IsSelfChildId(child)) return E_INVALIDARG;
    HWND hwnd = edit_->GetSafeHwnd();
    if (!hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
    // A null string counts as empty. For the centre that succeeds and changes nothing; for the
    // angle it is refused.
    std::u16string text = value ? std::u16string(com::BstrView(value)) : std::u16string();
    // Lower-cases A to Z so that "X=50" is read like "x=50"; DigitsAfter looks for the small
    // letters only.
    for (char16_t& c : text) {
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    if (child.lVal == 1) return PutCentre(text);
    if (child.lVal == 3) return PutAngle(text);
    // Child 2, the kind, can be read but not set as text.
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  // The digits that follow the first occurrence of the letter, past an
  // "=" and spaces (as the value reads, "x=50"); -1 when the letter is
  // missing, -2 when no digit follows or the number is too long.
  static long DigitsAfter(const std::u16string& text, char16_t letter) {
    const size_t at = text.find(letter);
    if (at == std::u16string::npos) return -1;
    size_t i = at + 1;
    while (i < text.size() && (text[i] == u'=' || text[i] == u' ')) ++i;
    const size_t first = i;
    long number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      // Tested before the next digit is added, so the number can reach 10009 at most and cannot
      // overflow; the callers' own limits reject what is still too large.
      if (number > 1000) return -2;
      number = number * 10 + (text[i] - u'0');
    }
    return i == first ? -2 : number;
  }

  HRESULT PutCentre(const std::u16string& text) {
    const long x = DigitsAfter(text, u'x');
    const long y = DigitsAfter(text, u'y');
    // Both parts are checked before either is set, so "x=30,y=200" changes nothing. A missing
    // letter (-1) passes and leaves that part alone: "x=30" moves the centre sideways only.
    if (x == -2 || y == -2 || x > 100 || y > 100) return E_INVALIDARG;
    if (x >= 0) edit_->UserSetCentreX(static_cast<int>(x));
    if (y >= 0) edit_->UserSetCentreY(static_cast<int>(y));
    return S_OK;
  }

  HRESULT PutAngle(const std::u16string& text) {
    const int kind = edit_->Shape().Kind();
    // Only kinds 1 and 3 take an angle here, the same two that OnButtonDown lets the user turn.
    if (kind != 1 && kind != 3) return DISP_E_MEMBERNOTFOUND;
    // Three characters at most keep the sum below 1000. "007" reads as 7, while a sign, a space or
    // 360 is refused.
    if (text.empty() || text.size() > 3) return E_INVALIDARG;
    int angle = 0;
    for (char16_t c : text) {
      if (c < u'0' || c > u'9') return E_INVALIDARG;
      angle = angle * 10 + (c - u'0');
    }
    if (angle > 359) return E_INVALIDARG;
    edit_->UserSetAngle(angle);
    return S_OK;
  }

  BWGradationEdit10* edit_;
};

// ---- the control ----

BWGradationEdit10::BWGradationEdit10()
    : accessible_(std::make_unique<CBxGradationEditAccessible>(this)) {}

BWGradationEdit10::~BWGradationEdit10() = default;

CBxAccessible& BWGradationEdit10::Accessible() { return *accessible_; }

std::span<const BWGradationEdit10::Entry> BWGradationEdit10::Numbers() {
  using C = BWGradationEdit10;
  // Number 7, the table, has no setter and is read-only. These property numbers are separate from
  // the event numbers in the UserSet methods, where 1, 2 and 3 mean centre x, centre y and angle.
  static const Entry numbers[] = {
      {1, &C::GetEndColor, &C::PutEndColor}, {2, &C::GetStartColor, &C::PutStartColor},
      {3, &C::GetCentreX, &C::PutCentreX},   {4, &C::GetCentreY, &C::PutCentreY},
      {5, &C::GetKind, &C::PutKind},         {6, &C::GetAngle, &C::PutAngle},
      {7, &C::GetTable},
  };
  return numbers;
}

RECT BWGradationEdit10::PreviewRect() const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  return RECT{client.left + kInset, client.top + kInset, client.right - kInset,
              client.bottom - kInset};
}

std::vector<uint8_t> BWGradationEdit10::Description() const {
  return BxGradationDescription(gradation_, BxTableStops(table_));
}

// Answers whole degrees from 0 to 359, counted anticlockwise from the right as seen on screen.
// With dy growing downwards, (0, -10) gives 90 and (10, 10) gives 315.
int BWGradationEdit10::AngleToward(int dx, int dy) {
  // Without a direction the division below would be 0 by 0.
  if (dx == 0 && dy == 0) return 0;
  // Slightly above 180 / pi, so that a right angle does not fall just short of 90 and truncate to
  // 89.
  constexpr double kDegrees = 57.29577951308239;
  int angle = static_cast<int>(std::acos(dx / std::hypot(dx, dy)) * kDegrees);
  // acos covers only 0 to 180 and cannot tell above from below, so a point below the centre takes
  // the mirrored angle.
  if (dy > 0) angle = 360 - angle;
  // Nearly level below the centre the turn truncates to 0 and makes 360,
  // which no angle setter takes: it is 0.
  return angle % 360;
}

LRESULT BWGradationEdit10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  // The colour table reports its changes to a window, which may not exist when the control is
  // built; the first message that finds one hooks it up.
  if (hwnd && !table_.GetNotifyWindow()) table_.SetNotifyWindow(hwnd);
  // No return here: the message still goes on to the base class through the default case.
  if (IsTableMessage(message)) Repaint();
  // The signed macros matter, since positions left of or above the client area are negative. For
  // messages other than mouse ones the point is meaningless and unused.
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(point);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(point);
      return 0;
    // The system calls the drag off: the shape stays as it was, the repaint removes the tracking
    // line, and the base class still sees the message.
    case WM_CANCELMODE:
      if (drag_ != kNoDrag) {
        EndDrag();
        Repaint();
      }
      break;
    default:
      break;
  }
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

// ---- painting ----

POINT BWGradationEdit10::MarkCentre() const {
  // The right and bottom edges lie outside the rectangle, so 100 percent takes the last pixel
  // inside. With left 3 and width 200, 50 percent gives 103 and 100 percent gives 202, not 203.
  const RECT p = PreviewRect();
  const LONG w = p.right - p.left;
  const LONG h = p.bottom - p.top;
  const int cx = gradation_.FirstPercentage();
  const int cy = gradation_.SecondPercentage();
  return POINT{cx == 100 ? p.right - 1 : p.left + w * cx / 100,
               cy == 100 ? p.bottom - 1 : p.top + h * cy / 100};
}

// Rounds to the nearest pixel where MarkCentre truncates: 33 percent of a width of 150 is 50
// pixels here and 49 there.
POINT BWGradationEdit10::LineCentre() const {
  const RECT p = PreviewRect();
  const LONG w = p.right - p.left;
  const LONG h = p.bottom - p.top;
  return POINT{p.left + (w * gradation_.FirstPercentage() + 50) / 100,
               p.top + (h * gradation_.SecondPercentage() + 50) / 100};
}

// Inverts the pixels, so a second call with the same centre and size removes the mark again;
// OnButtonDown depends on this.
void BWGradationEdit10::DrawCentreMark(HDC dc) const {
  const RECT p = PreviewRect();
  const POINT c = MarkCentre();
  const int saved = SaveDC(dc);
  // Keeps the strokes off the frame when the centre lies near an edge.
  IntersectClipRect(dc, p.left, p.top, p.right, p.bottom);
  // Four strokes, 2 to 8 pixels away from the centre.
  PatBlt(dc, c.x - 8, c.y, 6, 1, DSTINVERT);
  PatBlt(dc, c.x + 3, c.y, 6, 1, DSTINVERT);
  PatBlt(dc, c.x, c.y - 8, 1, 6, DSTINVERT);
  PatBlt(dc, c.x, c.y + 3, 1, 6, DSTINVERT);
  RestoreDC(dc, saved);
}

// Draws a full cross through the point while moving, or a ray from the centre through the point to
// the preview's edge while turning. Both invert, so a second call with the same point and the same
// drag_ erases the first.
void BWGradationEdit10::DrawTrackingLine(HDC dc, POINT point) const {
  const RECT p = PreviewRect();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, p.left, p.top, p.right, p.bottom);
  if (drag_ == kMoving) {
    PatBlt(dc, point.x, p.top, 1, p.bottom - p.top, DSTINVERT);
    PatBlt(dc, p.left, point.y, p.right - p.left, 1, DSTINVERT);
  } else {
    const POINT c = LineCentre();
    const LONG dx = point.x - c.x;
    const LONG dy = point.y - c.y;
    POINT end{};
    // The level and upright cases come first so that the divisions below never meet a zero; a
    // point exactly on the centre gives a line straight up.
    if (dx == 0) {
      end = POINT{c.x, dy > 0 ? p.bottom - 1 : p.top};
    } else if (dy == 0) {
      end = POINT{dx > 0 ? p.right - 1 : p.left, c.y};
    } else if (std::abs(dy) >= std::abs(dx)) {
      // Stretches the ray to the top or bottom edge by similar triangles. From centre (100, 100)
      // through (110, 80) with the top at 0, x becomes 100 + 10 * -100 / -20 = 150. The clip
      // region cuts a ray that leaves by the side first.
      const LONG y = dy > 0 ? p.bottom - 1 : p.top;
      end = POINT{c.x + dx * (y - c.y) / dy, y};
    } else {
      const LONG x = dx > 0 ? p.right - 1 : p.left;
      end = POINT{x, c.y + dy * (x - c.x) / dx};
    }
    // Inverts whatever lies beneath, regardless of the pen's colour; RestoreDC puts the old mode
    // back.
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, c.x, c.y, nullptr);
    LineTo(dc, end.x, end.y);
  }
  RestoreDC(dc, saved);
}

void BWGradationEdit10::Paint() {
  HWND hwnd = GetSafeHwnd();
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(hwnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // The shortfall of the client area is added to the window's size, which keeps the borders: a
  // client width of 6 in a window of 8 makes the window 12 wide.
  if (client.right < 10 || client.bottom < 10) {
    // Too small to show anything: grow to 10 x 10 and paint then.
    RECT window{};
    ::GetWindowRect(hwnd, &window);
    ::SetWindowPos(hwnd, nullptr, 0, 0,
                   window.right - window.left + std::max<LONG>(0, 10 - client.right),
                   window.bottom - window.top + std::max<LONG>(0, 10 - client.bottom),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::EndPaint(hwnd, &paint);
    return;
  }
  const RECT preview = PreviewRect();
  if (HGCI context = BxCreateControlContext()) {
    if (GciAttachDC(context, dc)) {
      // A renderer failure leaves the preview as it was.
      BxPaintGradation(context, preview, Description(), true);
      GciDetachDC(context);
    }
    GciDestroyContext(context);
  }
  // The two sunken rings at insets 0 and 2 enclose a black one at inset 1, a border three pixels
  // wide.
  SunkenRing(dc, client, 0);
  const RECT black{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  FrameRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SunkenRing(dc, client, 2);
  // The preview has just been redrawn, so the tracking line is put back at last_, where the next
  // mouse move expects to erase it. The centre mark stays away until the drag ends.
  if (drag_ != kNoDrag) {
    DrawTrackingLine(dc, last_);
  } else {
    DrawCentreMark(dc);
  }
  ::EndPaint(hwnd, &paint);
}

// ---- the mouse ----

void BWGradationEdit10::DrawTrackingOnWindow(POINT point) {
  HWND hwnd = GetSafeHwnd();
  if (HDC dc = ::GetDC(hwnd)) {
    DrawTrackingLine(dc, point);
    ::ReleaseDC(hwnd, dc);
  }
}

void BWGradationEdit10::OnButtonDown(POINT point) {
  const RECT p = PreviewRect();
  // A press during a drag, or on the frame, is ignored.
  if (drag_ != kNoDrag || !PtInRect(&p, point)) return;
  const LONG w = p.right - p.left;
  const LONG h = p.bottom - p.top;
  int mode = kTurning;
  const int kind = gradation_.Kind();
  if (kind == 1 || kind == 3) {
    // Half a percent is added to aim at the middle of the step. At 50 percent of a width of 200
    // the target is 101 pixels in, and a press from 93 to 108 takes hold of the centre; elsewhere
    // it turns the angle.
    const auto px = p.left + static_cast<LONG>(w * (gradation_.FirstPercentage() + 0.5) / 100);
    const auto py = p.top + static_cast<LONG>(h * (gradation_.SecondPercentage() + 0.5) / 100);
    if (point.x >= px - 8 && point.x < px + 8 && point.y >= py - 8 && point.y < py + 8) {
      mode = kMoving;
    }
  } else {
    // The other kinds have no angle to turn, so a press anywhere in the preview moves the centre.
    mode = kMoving;
  }
  HWND hwnd = GetSafeHwnd();
  if (HDC dc = ::GetDC(hwnd)) {
    DrawCentreMark(dc);  // takes the mark away
    ::ReleaseDC(hwnd, dc);
  }
  // Must be set before the line is drawn, because DrawTrackingLine chooses its shape by drag_.
  drag_ = mode;
  // ShowCursor keeps a count, so this call needs exactly one matching call, which EndDrag makes.
  if (mode == kMoving) ::ShowCursor(FALSE);
  DrawTrackingOnWindow(point);
  ::SetCapture(hwnd);
  last_ = point;
  // ClipCursor wants screen coordinates. Holding the pointer within the preview keeps the
  // percentages worked out on release between 0 and 100.
  RECT confine = p;
  ::ClientToScreen(hwnd, reinterpret_cast<POINT*>(&confine.left));
  ::ClientToScreen(hwnd, reinterpret_cast<POINT*>(&confine.right));
  ::ClipCursor(&confine);
}

void BWGradationEdit10::OnMouseMove(POINT point) {
  if (drag_ == kNoDrag) return;
  // Erases the old line by inverting it again, so last_ must be exactly the point drawn before.
  DrawTrackingOnWindow(last_);
  DrawTrackingOnWindow(point);
  last_ = point;
}

void BWGradationEdit10::EndDrag() {
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
  ::ClipCursor(nullptr);
  // Reads drag_ before it is cleared, since only a move has hidden the pointer.
  if (drag_ == kMoving) ::ShowCursor(TRUE);
  drag_ = kNoDrag;
}

void BWGradationEdit10::OnButtonUp(POINT point) {
  if (drag_ == kNoDrag) return;
  const int mode = drag_;
  // The line must be erased before EndDrag clears drag_, or the wrong shape would be inverted.
  // EndDrag in turn comes before the setters, so that a container changing a shape property from
  // within an event is not refused by ChangeShape.
  DrawTrackingOnWindow(last_);
  EndDrag();
  const RECT p = PreviewRect();
  const double w = p.right - p.left;
  const double h = p.bottom - p.top;
  // Takes the middle of the pixel and rounds. In a width of 200, pixel 0 gives 0, pixel 100 gives
  // 50 and pixel 199 gives 100.
  const auto cx = static_cast<int>(0.5 + 100 * (point.x - p.left + 0.5) / w);
  const auto cy = static_cast<int>(0.5 + 100 * (point.y - p.top + 0.5) / h);
  if (mode == kTurning) {
    // The angle is measured in percentages, not pixels, so it follows the preview's proportions:
    // 25 percent right and 50 percent up gives 63, though in a 200 by 100 preview both are 50
    // pixels.
    UserSetAngle(AngleToward(cx - gradation_.FirstPercentage(), cy - gradation_.SecondPercentage()));
  } else {
    UserSetCentreX(cx);
    UserSetCentreY(cy);
  }
  // Needed even when no value changed, to bring back the centre mark that OnButtonDown took away.
  Repaint();
}

// ---- the user's changes ----

bool BWGradationEdit10::UserSetCentreX(int x) {
  // An unchanged or rejected value raises no event. The new value is stored before the event
  // fires, so a container that reads the property in its handler gets the new one.
  if (x == gradation_.FirstPercentage() || !gradation_.SetFirstPercentage(x)) return false;
  StockPart().FireEvent(1, PTS_I2, static_cast<SHORT>(x));
  BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, GetSafeHwnd(), 1);
  Repaint();
  return true;
}

bool BWGradationEdit10::UserSetCentreY(int y) {
  if (y == gradation_.SecondPercentage() || !gradation_.SetSecondPercentage(y)) return false;
  StockPart().FireEvent(2, PTS_I2, static_cast<SHORT>(y));
  // Child 1 stands for the whole centre, so both x and y report a change of the same child.
  BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, GetSafeHwnd(), 1);
  Repaint();
  return true;
}

bool BWGradationEdit10::UserSetAngle(int angle) {
  if (angle == gradation_.Angle() || !gradation_.SetAngle(angle)) return false;
  StockPart().FireEvent(3, PTS_I2, static_cast<SHORT>(angle));
  BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, GetSafeHwnd(), 3);
  Repaint();
  return true;
}

// ---- properties ----

void BWGradationEdit10::Repaint() {
  // Properties may be set before there is a window; the first paint then shows them.
  if (GetSafeHwnd()) Invalidate(TRUE);
}

bool BWGradationEdit10::ChangeShape(bool (CxbwGradation::*set)(int32_t), int32_t now,
                                    int32_t value) {
  // Refuses any change during a drag, since the tracking line starts from the stored centre and
  // could no longer be erased if that moved. The answer is true only when the value really
  // changed.
  if (drag_ != kNoDrag || value == now || !(gradation_.*set)(value)) return false;
  Repaint();
  return true;
}

// The end colour is the table's first colour and the start colour its second; keep the pairs
// crossed this way in the getters and setters.
HRESULT BWGradationEdit10::GetEndColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(table_.FirstColor()));
  return S_OK;
}

// Unlike the shape, the colours can be set during a drag, as the tracking line does not depend on
// them.
HRESULT BWGradationEdit10::PutEndColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == table_.FirstColor()) return S_OK;
  table_.SetFirstColor(colour);
  Repaint();
  return S_OK;
}

HRESULT BWGradationEdit10::GetStartColor(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(table_.SecondColor()));
  return S_OK;
}

HRESULT BWGradationEdit10::PutStartColor(const VARIANT& value) {
  const auto colour = static_cast<COLORREF>(BxVariantLong(value));
  if (colour == table_.SecondColor()) return S_OK;
  table_.SetSecondColor(colour);
  Repaint();
  return S_OK;
}

HRESULT BWGradationEdit10::GetCentreX(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(gradation_.FirstPercentage()));
  return S_OK;
}

// Answers S_OK even when ChangeShape refuses the value, so a caller learns of a refusal only by
// reading the property back.
HRESULT BWGradationEdit10::PutCentreX(const VARIANT& value) {
  ChangeShape(&CxbwGradation::SetFirstPercentage, gradation_.FirstPercentage(),
              BxVariantLong(value));
  return S_OK;
}

HRESULT BWGradationEdit10::GetCentreY(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(gradation_.SecondPercentage()));
  return S_OK;
}

HRESULT BWGradationEdit10::PutCentreY(const VARIANT& value) {
  ChangeShape(&CxbwGradation::SetSecondPercentage, gradation_.SecondPercentage(),
              BxVariantLong(value));
  return S_OK;
}

HRESULT BWGradationEdit10::GetKind(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(gradation_.Kind()));
  return S_OK;
}

HRESULT BWGradationEdit10::PutKind(const VARIANT& value) {
  // Only the kind raises an accessibility event from a property setter; the centre and angle
  // setters change the shape without one.
  if (ChangeShape(&CxbwGradation::SetKind, gradation_.Kind(), BxVariantLong(value))) {
    BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, GetSafeHwnd(), 2);
  }
  return S_OK;
}

HRESULT BWGradationEdit10::GetAngle(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(gradation_.Angle()));
  return S_OK;
}

HRESULT BWGradationEdit10::PutAngle(const VARIANT& value) {
  ChangeShape(&CxbwGradation::SetAngle, gradation_.Angle(), BxVariantLong(value));
  return S_OK;
}

// Hands out the control's own table, not a copy of its colours; table messages that reach
// WindowProc repaint the preview.
HRESULT BWGradationEdit10::GetTable(VARIANT* value) {
  *value = BxObjectVariant(&table_);
  return S_OK;
}
