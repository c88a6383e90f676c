/*
 * Joins a text engine and a child list box into one control and keeps the two in step. WindowProc
 * hands mouse, keyboard and input method messages to the engine, and when the engine reports a
 * change, TextChanged fires the event and scrolls the list. The list reports back to this window
 * as its parent: a new selection goes through SelectionChanged into the engine, and keys typed in
 * the list are passed on to the engine too. remembered_ holds the last known selection, counted
 * from 1, and both directions keep it up to date. A nested accessible object presents the edit
 * part and the list to assistive tools.
 */
#include "StandardCombo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ControlHelpers.h"
#include "ControlNumbers.h"
#include "bwmisc32/MiscString.h"
#include "com/Accessible.h"
#include "win/Dialog.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/Text.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace {

constexpr UINT kImeComposition = 0x010F;
constexpr UINT kImeChar = 0x0286;
constexpr LPARAM kResultString = 0x800;
// The result bits of a composition message.
constexpr LPARAM kResultBits = 0x200 | 0x400 | 0x800 | 0x1000;

// Owner drawing without LBS_HASSTRINGS makes the list store the added pointer as item data and ask
// for comparisons while sorting. LBS_WANTKEYBOARDINPUT makes it send its keys to the parent as
// WM_VKEYTOITEM and WM_CHARTOITEM, which is how typing in the list reaches the edit.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT |
                             LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;

// The casts to SHORT keep the sign: a low word of 0xFFF6 is -10, as happens on a monitor left of
// the primary one.
POINT PointOf(LPARAM lParam) {
  return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

}  // namespace

// Children: 1 the edit part, 2 the list window's own object (reached as an
// object, not by child id).
class BWStandardCombo10::ComboAccessible : public CBxCountedAccessible {
 public:
  // The base is told of one child, the edit part, although get_accChildCount answers 2: the list
  // has no child id here and is handed out as an object.
  explicit ComboAccessible(BWStandardCombo10& combo)
      : CBxCountedAccessible([] { return LONG{1}; }), combo_(combo) {}

  // Enumerates child id 1 and then the list's object. If that object cannot be had, the enumerator
  // holds the edit part alone rather than failing.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object && iid == IID_IEnumVARIANT) {
      std::vector<VARIANT> children{BxLongVariant(1)};
      VARIANT list;
      VariantInit(&list);
      if (SUCCEEDED(ListObject(&list))) children.push_back(list);
      *object = CBxVariantEnum::Create(std::move(children));
      return *object ? S_OK : E_OUTOFMEMORY;
    }
    return CBxCountedAccessible::QueryInterface(iid, object);
  }
  HRESULT get_accChildCount(LONG* count) override {
    if (!count) return E_INVALIDARG;
    *count = 2;
    return S_OK;
  }
  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_INVALIDARG;
    VariantInit(role);
    if (!IsValidChild(child)) return E_INVALIDARG;
    *role = BxLongVariant(IsSelfChildId(child) ? ROLE_SYSTEM_COMBOBOX : ROLE_SYSTEM_TEXT);
    return S_OK;
  }
  // The combo and its edit part share one window, so both get the same bits. A disabled or missing
  // window reports neither focus bit.
  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_INVALIDARG;
    VariantInit(state);
    if (!IsValidChild(child)) return E_INVALIDARG;
    HWND hwnd = combo_.GetSafeHwnd();
    LONG bits = 0;
    if (!hwnd || !::IsWindowEnabled(hwnd)) {
      bits = STATE_SYSTEM_UNAVAILABLE;
    } else {
      if (::GetFocus() == hwnd) bits |= STATE_SYSTEM_FOCUSED;
      if (BxApplicationIsActive(hwnd)) bits |= STATE_SYSTEM_FOCUSABLE;
    }
    if (!hwnd || !::IsWindowVisible(hwnd)) bits |= STATE_SYSTEM_INVISIBLE;
    *state = BxLongVariant(bits);
    return S_OK;
  }
  // The focus is reported as the edit part. While the list window has the focus the answer stays
  // VT_EMPTY, because the comparison is with the combo's own window.
  HRESULT get_accFocus(VARIANT* focus) override {
    if (!focus) return E_INVALIDARG;
    VariantInit(focus);
    HWND hwnd = combo_.GetSafeHwnd();
    if (hwnd && ::GetFocus() == hwnd) *focus = BxLongVariant(1);
    return S_OK;
  }
  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_INVALIDARG;
    *value = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    const std::u16string text = BxCodePageText(combo_.Text());
    *value = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  // Goes through SetText, so it fires no event and does not scroll the list. A null string empties
  // the text.
  HRESULT put_accValue(VARIANT child, BSTR value) override {
    if (!IsValidChild(child)) return E_INVALIDARG;
    const std::u16string wide = value ? std::u16string(value) : std::u16string();
    combo_.SetText(BxCodePageText(wide));
    return S_OK;
  }
  // The order is edit part, then list: from the combo the first child is 1 and the last is the
  // list object, and from the edit part next or down leads to the list. Other valid moves answer
  // S_FALSE with an empty variant.
  HRESULT accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    if (!end || direction < NAVDIR_UP || direction > NAVDIR_LASTCHILD) return E_INVALIDARG;
    VariantInit(end);
    if (!IsValidChild(start)) return E_INVALIDARG;
    if (IsSelfChildId(start)) {
      if (direction == NAVDIR_FIRSTCHILD) {
        *end = BxLongVariant(1);
        return S_OK;
      }
      if (direction == NAVDIR_LASTCHILD) return ListObject(end);
      return S_FALSE;
    }
    if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) return ListObject(end);
    return S_FALSE;
  }
  HRESULT accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    if (!left || !top || !width || !height) return E_INVALIDARG;
    if (!IsValidChild(child)) return E_INVALIDARG;
    if (IsSelfChildId(child)) {
      return CBxCountedAccessible::accLocation(left, top, width, height, child);
    }
    *left = *top = *width = *height = 0;
    HWND hwnd = combo_.GetSafeHwnd();
    if (!hwnd) return S_OK;
    // EditRect is in client coordinates, so its corner is converted and the size taken as it is.
    // An edit part of 120 by 24 in a window whose client area starts at (300, 400) gives 300, 400,
    // 120, 24.
    const RECT edit = combo_.EditRect();
    POINT corner{edit.left, edit.top};
    ::ClientToScreen(hwnd, &corner);
    *left = corner.x;
    *top = corner.y;
    *width = edit.right - edit.left;
    *height = edit.bottom - edit.top;
    return S_OK;
  }
  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_INVALIDARG;
    VariantInit(child);
    HWND hwnd = combo_.GetSafeHwnd();
    RECT window{};
    if (!hwnd || !::GetWindowRect(hwnd, &window)) return S_FALSE;
    const POINT screen{x, y};
    if (!PtInRect(&window, screen)) return S_FALSE;
    RECT list{};
    // The list is tested first, since it lies inside the combo's window rectangle; a point on it
    // is left to the base class.
    if (HWND listWindow = combo_.ListWindow();
        listWindow && ::GetWindowRect(listWindow, &list) && PtInRect(&list, screen)) {
      return CBxCountedAccessible::accHitTest(x, y, child);
    }
    POINT point = screen;
    ::ScreenToClient(hwnd, &point);
    const RECT edit = combo_.EditRect();
    *child = BxLongVariant(PtInRect(&edit, point) ? 1 : CHILDID_SELF);
    return S_OK;
  }

 private:
  // The list window's client object as a VT_DISPATCH.
  HRESULT ListObject(VARIANT* end) const {
    // The function is looked up at run time, so it can be absent; that is answered with E_FAIL, as
    // is a missing list window.
    auto fromWindow = reinterpret_cast<AccessibleObjectFromWindowProc>(
        AccessibilityLibraryEntry("AccessibleObjectFromWindow"));
    HWND list = combo_.ListWindow();
    if (!fromWindow || !list) return E_FAIL;
    IDispatch* object = nullptr;
    const HRESULT answer = fromWindow(list, static_cast<DWORD>(OBJID_CLIENT), IID_IDispatch,
                                      reinterpret_cast<void**>(&object));
    // Success with a null object is turned into E_FAIL, so callers never receive a VT_DISPATCH
    // without an object. On success the reference passes to the caller.
    if (FAILED(answer) || !object) return FAILED(answer) ? answer : E_FAIL;
    end->vt = VT_DISPATCH;
    end->pdispVal = object;
    return S_OK;
  }

  BWStandardCombo10& combo_;
};

BWStandardCombo10::BWStandardCombo10()
    : engine_(std::make_unique<CBxTextEngine>(this)),
      list_(std::make_unique<CBxStandardComboList>()),
      accessible_(std::make_unique<ComboAccessible>(*this)) {}

BWStandardCombo10::~BWStandardCombo10() {
  // The engine first: messages the list window's end still sends the
  // combo then take the bare window's way.
  engine_.reset();
  list_.reset();
  if (accessible_->IsInitialised()) accessible_->Disconnect();
}

CBxAccessible& BWStandardCombo10::Accessible() { return *accessible_; }

HWND BWStandardCombo10::ListWindow() const { return list_ ? list_->GetSafeHwnd() : nullptr; }

std::u16string BWStandardCombo10::Text() const { return engine_ ? engine_->GetText() : u""; }

void BWStandardCombo10::SetText(std::u16string_view text) {
  if (engine_) engine_->SetText(text, TRUE);
}

BOOL BWStandardCombo10::TakeComboText(std::u16string_view text) {
  if (!GetSafeHwnd() || !engine_) return FALSE;
  SetText(text);
  TextChanged();
  return TRUE;
}

LRESULT BWStandardCombo10::OnMnemonic(MSG*) {
  if (engine_) engine_->SelectAll();
  return 0;
}

HFONT BWStandardCombo10::ParentFont() const {
  HWND parent = GetSafeHwnd() ? ::GetParent(GetSafeHwnd()) : nullptr;
  return parent ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
}

bool BWStandardCombo10::InEditRect(LPARAM lParam) const {
  const POINT point = PointOf(lParam);
  return PtInRect(&editRect_, point) != FALSE;
}

// The text height has to be known before the list is created, because the list box sends
// WM_MEASUREITEM during its creation and WindowProc answers with textHeight_. Returning -1 makes
// the window creation fail.
LRESULT BWStandardCombo10::OnCreate(WPARAM wParam, LPARAM lParam) {
  const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  HWND hwnd = GetSafeHwnd();
  if (!create || !engine_ || !list_) return -1;
  HFONT font = ParentFont();
  if (HDC dc = ::GetDC(hwnd)) {
    HGDIOBJ before = font ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics{};
    if (::GetTextMetricsW(dc, &metrics)) textHeight_ = metrics.tmHeight;
    if (before) ::SelectObject(dc, before);
    ::ReleaseDC(hwnd, dc);
  }
  // A font without height would make lines of nothing.
  textHeight_ = std::max(textHeight_, 1);
  // Cuts the height down to whole lines. With cy 150 and a text height of 16 there are 8 lines and
  // the height is 140; the list then runs from 24 to 140. A cy below 12 gives no lines and a
  // height of 12.
  const int lines = std::max(0, (create->cy - 12) / textHeight_);
  const int height = textHeight_ * lines + 12;
  engine_->SetFont(font);
  list_->SetFont(font);
  list_->SetEngine(engine_.get());
  const RECT listRect{0, textHeight_ + 8, create->cx, height};
  if (!list_->CreateEx(WS_EX_CLIENTEDGE, WC_LISTBOXW, u"", kListStyle, listRect, this, kListId)) {
    return -1;
  }
  if (CBxBuiltInCtrl::WindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
  StockPart().SetEventMask(kEventAllStock);
  ::SetWindowPos(hwnd, nullptr, 0, 0, create->cx, height, SWP_NOMOVE | SWP_NOZORDER);
  return 0;
}

void BWStandardCombo10::TextChanged() {
  HWND hwnd = GetSafeHwnd();
  // The event runs the dialog's code, which may destroy this window, so the handle is checked
  // before anything else is touched.
  if (!StockPart().FireEvent(1, PTS_NONE) || !::IsWindow(hwnd)) return;
  BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, hwnd, 1);
  HWND list = ListWindow();
  if (!list) return;
  ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the memory is cleared by hand. Left as it was,
  // choosing the same entry again would look like no change in SelectionChanged, and the text
  // would not be filled in.
  remembered_ = 0;
  const std::u16string text = Text();
  // Empty text skips the search, and like text without a match it scrolls the list back to the
  // top.
  const int found = text.empty() ? -1 : FindListString(list, text.c_str(), 0, FALSE, TRUE);
  ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(found < 0 ? 0 : found), 0);
}

void BWStandardCombo10::SelectionChanged() {
  HWND list = ListWindow();
  if (!list || !engine_) return;
  const int selection = static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
  // The list can notify again for the entry that is already selected; without this test the user's
  // edit would be overwritten and event 2 repeated.
  if (selection + 1 == remembered_) return;
  const int previous = remembered_;
  // Stored before the event fires, so code run by the event already meets the new state. Choosing
  // index 2 when nothing was selected stores 3 and fires event 2 with 0 and 3.
  remembered_ = selection + 1;
  if (selection < 0) {
    engine_->SetText(u"", TRUE);
  } else {
    const char16_t* text = list_->ItemText(selection);
    // SetText does not lead to TextChanged, so choosing an entry fires no event 1 and does not
    // clear the selection just made.
    engine_->SetText(text ? text : u"", TRUE);
    engine_->SelectAll();
  }
  StockPart().FireEvent(2, PTS_I4 PTS_I4, static_cast<LONG>(previous),
                        static_cast<LONG>(remembered_));
}

// Answers WM_VKEYTOITEM: -1 lets the list box act on the key itself, -2 tells it to do nothing
// more. The keys that move through the list stay with it, the others go to the engine.
LRESULT BWStandardCombo10::OnListKey(WPARAM wParam) {
  const UINT key = LOWORD(wParam);
  if (!engine_) return -1;
  BOOL changed = FALSE;
  switch (key) {
    case VK_BACK:
      changed = engine_->Char(8);
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
      return -1;
    default:
      changed = engine_->KeyDown(key);
      break;
  }
  if (changed) TextChanged();
  return -2;
}

LRESULT BWStandardCombo10::OnListChar(WPARAM wParam) {
  // Backspace reached the engine as its key already (OnListKey); its
  // character would remove a second one.
  const UINT code = LOWORD(wParam);
  if (code != 8 && engine_ && engine_->Char(code)) TextChanged();
  return -2;
}

// Inserts the finished text of a composition itself. lParam is a reference because WindowProc
// passes it on to the base class afterwards, and the result bits must be gone by then or the same
// text could be handled a second time.
void BWStandardCombo10::OnComposition(LPARAM& lParam) {
  HWND hwnd = GetSafeHwnd();
  HZEMACTX context = ZemaGetContext(hwnd);
  if (!context) return;
  if (lParam & kResultString) {
    std::vector<uint8_t> record(kZemaResultRecordBytes);
    const LONG bytes =
        ZemaGetCompositionString(context, record.data(), static_cast<DWORD>(record.size()));
    // The record starts with a 32-bit unit count and has its text at kZemaResultUnitsAt. An error
    // or a record without text fails this test. If 6 bytes of text follow and the count claims 10,
    // only 3 units are taken.
    if (bytes > kZemaResultUnitsAt) {
      uint32_t claimed = 0;
      std::memcpy(&claimed, record.data(), sizeof claimed);
      // Never more units than the record holds, whatever it claims.
      const size_t units = std::min<size_t>(
          claimed, static_cast<size_t>(bytes - kZemaResultUnitsAt) / sizeof(char16_t));
      std::u16string result(units, u'\0');
      std::memcpy(result.data(), record.data() + kZemaResultUnitsAt, units * sizeof(char16_t));
      if (engine_ && engine_->InsertComposition(result)) TextChanged();
    }
  }
  ZemaReleaseContext(hwnd, context);
  lParam &= ~kResultBits;
}

void BWStandardCombo10::OpenEditMenu(POINT client) {
  HWND hwnd = GetSafeHwnd();
  POINT screen = client;
  ::ClientToScreen(hwnd, &screen);
  TrackEditContextMenu(hwnd, screen, engine_->GetEditState());
}

// Ids count up from the first command, so 32001 is undo, 32004 is paste and 32006 selects
// everything. An id in the range is answered with TRUE even if nothing changed.
BOOL BWStandardCombo10::OnEditCommand(UINT id) {
  if (id < kEditMenuFirstCommand || id >= kEditMenuFirstCommand + kEditMenuCommands) return FALSE;
  if (!engine_) return TRUE;
  BOOL changed = FALSE;
  switch (id - kEditMenuFirstCommand) {
    case 0:
      changed = engine_->Undo();
      break;
    case 1:
      changed = engine_->Cut();
      break;
    case 2:
      engine_->Copy();
      break;
    case 3:
      changed = engine_->Paste();
      break;
    case 4:
      changed = engine_->DeleteSelection();
      break;
    default:
      engine_->SelectAll();
      break;
  }
  // Copying and selecting leave changed at FALSE and so fire no event.
  if (changed) {
    Invalidate(FALSE);
    engine_->SetModified(TRUE);
    TextChanged();
  }
  return TRUE;
}

LRESULT BWStandardCombo10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  // Without an engine the control is a bare window.
  if (!engine_ && message != WM_CREATE) return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      return OnCreate(wParam, lParam);
    case WM_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (measure && wParam == kListId && measure->CtlType == ODT_LISTBOX) {
        measure->itemHeight = static_cast<UINT>(textHeight_);
        return TRUE;
      }
      break;
    }
    case WM_SIZE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // The edit part spans the whole width and is not as high as the window; hit tests, painting
      // and the menu position all rely on this rectangle.
      editRect_ = RECT{0, 0, LOWORD(lParam), textHeight_ + 8};
      engine_->Resize(editRect_.right, editRect_.bottom);
      return result;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      if (HDC dc = ::BeginPaint(hwnd, &paint)) {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        // Saving the DC lets the clip region, and whatever the engine selects while painting, be
        // undone in one step.
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
        engine_->Paint(dc, editRect_);
        ::RestoreDC(dc, saved);
        ::EndPaint(hwnd, &paint);
      }
      return 0;
    }
    case WM_SETCURSOR:
      // A child window's WM_SETCURSOR also passes through its parent, so wParam is compared to
      // keep the list from getting the text cursor.
      if (reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(lParam) == HTCLIENT) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ::ScreenToClient(hwnd, &cursor);
        if (PtInRect(&editRect_, cursor)) {
          ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
          return TRUE;
        }
      }
      break;
    case WM_LBUTTONDOWN:
      if (InEditRect(lParam)) engine_->Click(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_LBUTTONDBLCLK:
      if (InEditRect(lParam)) engine_->DoubleClick(PointOf(lParam));
      break;
    case WM_MOUSEMOVE:
      if (InEditRect(lParam)) engine_->Drag(static_cast<UINT>(wParam), PointOf(lParam));
      break;
    case WM_RBUTTONDOWN:
      // Takes the focus at the press, before the context menu that follows the button's release.
      if (InEditRect(lParam) && ::GetFocus() != hwnd) ::SetFocus(hwnd);
      break;
    case WM_KEYDOWN:
      if (engine_->KeyDown(static_cast<UINT>(wParam))) TextChanged();
      break;
    case WM_CHAR:
      if (engine_->Char(static_cast<UINT>(wParam))) TextChanged();
      break;
    case kImeChar: {
      // The base class still sees the message, but its answer is dropped in favour of whether the
      // text changed.
      const BOOL changed = engine_->ImeChar(static_cast<UINT>(wParam));
      if (changed) TextChanged();
      CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      return changed;
    }
    case kImeComposition:
      OnComposition(lParam);
      break;
    case WM_MOUSEWHEEL:
      return 1;
    case WM_SETFOCUS: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      engine_->SetFont(reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)));
      engine_->FocusIn();
      // wParam is the window losing the focus. Coming back from the list leaves the selection
      // alone; coming from elsewhere selects the whole text.
      if (reinterpret_cast<HWND>(wParam) != ListWindow()) engine_->SelectAll();
      BxRaiseControlEvent(EVENT_OBJECT_FOCUS, hwnd, 1);
      return result;
    }
    case WM_KILLFOCUS: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // Moving to the list does not end the engine's focus, since typing there still edits the
      // text. When the list loses the focus in turn, LBN_KILLFOCUS below tells the engine.
      if (reinterpret_cast<HWND>(wParam) != ListWindow()) engine_->FocusOut();
      return result;
    }
    case WM_ENABLE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      engine_->SetEnabled(wParam != 0);
      Invalidate(TRUE);
      return result;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_COMMAND:
      if (lParam && reinterpret_cast<HWND>(lParam) == ListWindow() && LOWORD(wParam) == kListId) {
        switch (HIWORD(wParam)) {
          case LBN_SELCHANGE:
            SelectionChanged();
            break;
          case LBN_SETFOCUS:
            engine_->FocusIn();
            engine_->SelectAll();
            break;
          case LBN_KILLFOCUS:
            engine_->FocusOut();
            break;
          default:
            break;
        }
        return 0;
      }
      // Zero in lParam and in the high word marks a menu command. The result is ignored, so the
      // base class gets the message as well.
      if (lParam == 0 && HIWORD(wParam) == 0) OnEditCommand(LOWORD(wParam));
      break;
    case WM_CHARTOITEM:
      return OnListChar(wParam);
    case WM_VKEYTOITEM:
      return OnListKey(wParam);
    case WM_CONTEXTMENU:
      if (!engine_->IsReadOnly()) {
        // A position of -1 means that the menu was asked for from the keyboard; it then opens in
        // the middle of the edit part.
        if (lParam == -1) {
          OpenEditMenu(POINT{(editRect_.left + editRect_.right) / 2,
                             (editRect_.top + editRect_.bottom) / 2});
          return 0;
        }
        POINT point = PointOf(lParam);
        ::ScreenToClient(hwnd, &point);
        if (PtInRect(&editRect_, point)) {
          OpenEditMenu(point);
          return 0;
        }
      }
      break;
    case WM_INPUTLANGCHANGE:
      engine_->InputLanguageChanged(wParam, lParam);
      return 0;
    case WM_GETTEXT: {
      // The stock Text property reads the edit text.
      if (wParam == 0) return 0;
      const std::u16string text = Text();
      // wParam counts the terminator too: with room for 5 units and the text "abcdef", 4 units and
      // a zero are written and 4 is returned.
      const size_t copied = std::min<size_t>(text.size(), static_cast<size_t>(wParam) - 1);
      if (auto* out = reinterpret_cast<char16_t*>(lParam)) {
        text.copy(out, copied);
        out[copied] = 0;
      }
      return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Text().size());
    case WM_SETTEXT:
      SetText(lParam ? std::u16string_view(reinterpret_cast<const char16_t*>(lParam)) : u"");
      return TRUE;
    case WM_NCDESTROY:
      if (HWND list = ListWindow(); list && ::IsWindow(list)) ::DestroyWindow(list);
      break;
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}
