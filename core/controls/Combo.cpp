/*
 * Runs an editable combo: window messages are shared out between a text engine for the field and
 * the drop-down base for list and button, while the field's text, the hot item and the committed
 * item are kept in step. Text the user enters ends in TextChanged, which reports it and moves the
 * hot item of an open list. A choice from the list ends in SelectItem, which writes the field,
 * reports, then commits. BeforeOpen matches the text ahead of the list's showing, and CloseList
 * settles which item stays. Event handlers may destroy the window, hence the window tests after
 * events.
 */
#include "Combo.h"

#include <algorithm>

#include "AccessibilityEvents.h"
#include "ControlHelpers.h"
#include "bwmisc32/MiscCharClass.h"
#include "win/Clipboard.h"
#include "win/Dialog.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Menu.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"

namespace {
// Input-method characters and compositions.
constexpr UINT kComboImeChar = 0x0286;
constexpr UINT kComboImeComposition = 0x010F;
constexpr UINT kComboAddUnicodeString = 0x500;
// The field's child id in the accessibility events, the same number that FocusChild answers and
// put_accValue accepts.
constexpr LONG kFieldChild = 1;

// The words are read as signed: a low word of 0xFFF6 is x = -10. Points left of or above the
// client area, and screens left of the primary one, depend on it.
POINT ComboPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// The item's number in the events: its insertion index + 1, 0 for none.
LONG ComboItemNumber(const CbxDropListTextItem* item) { return item ? item->index + 1 : 0; }

// Folds unit by unit, so the length stays the same. FindFolded folds both the wanted text and the
// item before it compares them.
std::u16string ComboFolded(std::u16string text) {
  for (char16_t& c : text) c = MiscCharToCode335(c);
  return text;
}
}  // namespace

namespace {
// The combo's object also takes a value for itself and its field.
class CBxComboAccessible : public CBxDropDownSelectAccessible {
 public:
  explicit CBxComboAccessible(BWCombo10* combo)
      : CBxDropDownSelectAccessible(combo), combo_(combo) {}
  // Only the combo itself and child 1, the field, take a value; another valid child answers
  // S_FALSE. A null value empties the field. SetText raises no event 5, so the change is not
  // reported as typing.
  HRESULT put_accValue(VARIANT child, BSTR value) override {
    if (!IsValidChild(child)) return E_INVALIDARG;
    if (!IsSelfChildId(child) && child.lVal != 1) return S_FALSE;
    // Through the 8-bit code page, as the field's text goes.
    const std::string bytes =
        BxComboTextToMultiByte(value ? std::u16string(value) : std::u16string());
    const auto text = BxComboTextFromMultiByte(bytes.c_str());
    combo_->SetText(text ? text->c_str() : u"");
    return S_OK;
  }

 private:
  // Not owned: the combo creates this object in its constructor and holds it in accessible_.
  BWCombo10* combo_;
};
}  // namespace

BWCombo10::BWCombo10() : field_(std::make_unique<CBxTextEngine>(this)) {
  field_->SetBorderStyle(0);
  accessible_ = std::make_unique<CBxComboAccessible>(this);
  // The field shows the focus: the open list marks its hot item by colour
  // alone.
  View().drawFocus = false;
}

BWCombo10::~BWCombo10() = default;

CString BWCombo10::Text() const { return CString(field_->GetText().c_str()); }

// The program's way in: it neither sets kTyped nor fires event 5, unlike TakeComboText. A null
// text empties the field.
void BWCombo10::SetText(LPCWSTR text) {
  field_->SetText(text ? text : u"", TRUE);
  field_->SelectAll();
  if (HWND hwnd = GetSafeHwnd()) ::InvalidateRect(hwnd, nullptr, FALSE);
}

// A view need not end in a zero, which SetText needs, so the text is copied into a string first.
void BWCombo10::PutComboText(std::u16string_view text) {
  const std::u16string copy(text);
  SetText(copy.c_str());
}

// Goes on to TextChanged, so the text counts as typed: event 5 fires and an open list looks for
// its match. Without a window nothing is changed.
BOOL BWCombo10::TakeComboText(std::u16string_view text) {
  if (!GetSafeHwnd()) return FALSE;
  PutComboText(text);
  TextChanged();
  return TRUE;
}

HFONT BWCombo10::ParentFont() const {
  HWND parent = GetSafeHwnd() ? ::GetParent(GetSafeHwnd()) : nullptr;
  return parent ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
}

// The button's strip is as wide as a vertical scroll bar: with a client width of 200 and a bar of
// 17 the field ends at 183. Under kNoButton it takes the full width.
RECT BWCombo10::FieldRect() const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  if (!(state_ & kNoButton)) client.right -= GetSystemMetrics(SM_CXVSCROLL);
  return client;
}

void BWCombo10::SizeField() {
  const RECT field = FieldRect();
  field_->Resize(field.right - field.left, field.bottom - field.top);
}

// The button is asked before the text, so a point that both would claim counts as the button. What
// remains, such as a margin around the text, is 3. Needs a live window.
int BWCombo10::Zone(POINT point) const {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  if (!PtInRect(&client, point)) return 0;
  if (Button() && Button()->HitTest(point)) return 2;
  const RECT text = field_->TextRect();
  if (PtInRect(&text, point)) return 1;
  return 3;
}

// ---- the base's operations ----

void BWCombo10::ShowList(int x, int y, int width, int height) {
  // Each opening starts as not typed; only a text change made from here on makes OnClosing report
  // typing.
  comboFlags_ &= ~kTyped;
  CBxDropDownCtrl::ShowList(x, y, width, height);
}

int BWCombo10::ListHeight() {
  const int line = View().LineHeight();
  if (line < 0) return 0;
  // An empty list still gets one line, and 20 items with 8 drop lines get 8. The inner max keeps
  // the upper bound from falling below 1, since std::clamp needs its bounds in order.
  const int n = std::clamp(View().Count(), 1, std::max(1, GetDropLines()));
  return ListMargin3() + ListMargin4() + n * line;
}

// The search starts at the hot item, so a hot item that still fits the text is kept. With 5 items
// and the hot one at 3 the order is 3, 4, 0, 1, 2. "ab" finds "abc" but not "Abc" or "a"; an empty
// text finds only an item with empty text.
CbxDropListTextItem* BWCombo10::FindItemForText(const std::u16string& text) const {
  const CBxDropListView& view = View();
  const int count = view.Count();
  const int first = std::max(0, view.IndexOf(view.Hot()));
  for (int k = 0; k < count; ++k) {
    CbxDropListTextItem* item = view.ItemAt((first + k) % count);
    const std::u16string& have = item->TextOrEmpty();
    if (text.empty() ? have.empty() : have.compare(0, text.size(), text) == 0) return item;
  }
  return nullptr;
}

void BWCombo10::BeforeOpen() {
  HWND hwnd = m_hWnd;
  // Fired before the search, so items that the handler adds now can still be matched.
  StockPart().FireEvent(8, PTS_NONE);
  if (!::IsWindow(hwnd)) return;
  CBxDropListView& view = View();
  CbxDropListTextItem* match = FindItemForText(field_->GetText());
  if (match) {
    // The match completes the field: with "ab" typed and an item "abc" the field now holds "abc",
    // all selected.
    field_->SetText(match->TextOrEmpty(), TRUE);
    field_->SelectAll();
    view.SetShowHot(true);
    CbxDropListTextItem* hot = view.Hot();
    // An item that is already hot needs no selecting, so opening again on the same text fires no
    // event 2.
    if (match != hot) {
      view.SetFocusItem(hot, match, true);
      comboFlags_ |= kMatched;
      SelectItem(hot, match);
    }
  } else {
    // Text that fits no item stays in the field as it is. The hot and committed items are dropped
    // without SelectItem, which would have emptied the field.
    view.SetShowHot(false);
    if (CbxDropListTextItem* hot = view.Hot()) {
      view.SetFocusItem(hot, nullptr, true);
      SetCommittedItem(nullptr);
      comboFlags_ |= kMatched;
    }
  }
  if (::IsWindow(hwnd)) StockPart().FireEvent(3, PTS_NONE);
}

// Writes the field before event 2 and commits after it, so a handler reads the new text while the
// committed item is still the old one. Callers pass null as the old item to have an item reported
// again although it is already committed: the event then carries 0 as the old number. A null new
// item empties the field.
void BWCombo10::SelectItem(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem) {
  field_->SetText(newItem ? newItem->TextOrEmpty() : std::u16string(), TRUE);
  field_->SelectAll();
  HWND hwnd = m_hWnd;
  if (oldItem != newItem) {
    StockPart().FireEvent(2, PTS_I4 PTS_I4, ComboItemNumber(oldItem), ComboItemNumber(newItem));
    // The handler has destroyed the window; nothing of the combo may be touched after that.
    if (!::IsWindow(hwnd)) return;
  }
  comboFlags_ &= ~kTyped;
  state_ |= kChanged;
  SetCommittedItem(newItem);
  comboFlags_ &= ~kMatched;
}

// Takes the hot item as the choice only when fromList is 1 and no Escape is under way; otherwise
// the hot item returns to the committed one. The list is hidden and kOpen cleared before the
// events go out, so handlers meet a combo that is already closed.
void BWCombo10::CloseList(int commit, int fromList) {
  HWND hwnd = m_hWnd;
  if (::GetCapture() == hwnd) ::ReleaseCapture();
  // As the base's closing: no scrolling outlives the open list.
  View().StopAutoScroll();
  if (HWND list = ListWindow().GetSafeHwnd()) ::ShowWindow(list, SW_HIDE);
  state_ &= ~(kOpen | kOpeningClick);
  CBxDropListView& view = View();
  CbxDropListTextItem* hot = view.Hot();
  const bool empty = view.Count() == 0;
  // Gives the button a release at a point just inside its rectangle, so that it does not stay
  // pressed after the list has gone.
  auto releaseButton = [this] {
    if (CBxDropButton* button = Button(); button && button->Window()) {
      const RECT& r = button->Rect();
      button->HandleMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.left + 1, r.top + 1), nullptr);
    }
  };
  if (!empty && !hot) {
    // No item to take or report; the closing's marks still end, so that
    // an Escape does not hold back the next choice.
    state_ &= ~(kAltClosed | kChanged | kEscaping);
    releaseButton();
    return;
  }
  CbxDropListTextItem* committed = GetCommittedItem();
  // Escape closes without a choice: the hot item goes back to the
  // committed one too, so that nothing reports the item it was left on.
  if (empty || fromList != 1 || (state_ & kEscaping)) {
    if (committed) view.SetFocusItem(hot, committed, true);
  } else {
    if (hot == committed) {
      // The hot item is committed already, but the field may have been edited since. Its full text
      // is put back, and the null old item makes event 2 fire.
      if (field_->GetText() != hot->TextOrEmpty()) SelectItem(nullptr, hot);
    } else {
      SelectItem(committed, hot);
    }
  }
  if (!::IsWindow(hwnd)) return;
  // Runs while kTyped is still set, because OnClosing reads it; the flag is cleared at the end. An
  // empty list has nothing to commit, so its flag goes out as 0.
  OnClosing(empty ? 0 : commit);
  if (!::IsWindow(hwnd)) return;
  state_ &= ~(kAltClosed | kChanged | kEscaping);
  releaseButton();
  if (!empty && view.Hot() && view.ShowHot() && commit && fromList) field_->SelectAll();
  comboFlags_ &= ~kTyped;
}

// With the highlighted hot item at position 2 and nothing typed, the index is 3. After typing over
// a list with items the event is (0, TRUE), even when commit is 0.
void BWCombo10::OnClosing(int commit) {
  const CBxDropListView& view = View();
  const bool typed = (comboFlags_ & kTyped) != 0;
  const bool items = view.Count() > 0;
  const LONG index =
      typed || !items || !view.Hot() || !view.ShowHot() ? 0 : view.IndexOf(view.Hot()) + 1;
  const BOOL flag = typed && items ? TRUE : (commit ? TRUE : FALSE);
  StockPart().FireEvent(4, PTS_I4 PTS_BOOL, index, flag);
}

LRESULT BWCombo10::OnMnemonic(MSG*) {
  if (!IsOpen()) OpenList();
  field_->SelectAll();
  return 0;
}

// Out of range nothing changes: an empty list or a position below -1 gives 0, and a position past
// the end gives the count. With 4 items, position 7 returns 4.
int BWCombo10::SelectIndex(int position) {
  CBxDropListView& view = View();
  const int count = view.Count();
  if (count == 0 || position < -1) return 0;
  if (position >= count) return count;
  // Read before the list moves to the new position, so that SelectItem is told the item that was
  // really committed until now.
  CbxDropListTextItem* current = GetCommittedItem();
  ListWindow().SetCurrentIndex(position);
  CbxDropListTextItem* item = view.ItemAt(position);
  if (item != current) {
    SelectItem(current, item);
  } else if (!view.ShowHot()) {
    // The item is committed but not highlighted, as after typing a text without a match. Choosing
    // it again restores its text and its highlight.
    SelectItem(nullptr, item);
    view.SetShowHot(true);
  }
  return position;
}

// Unlike BeforeOpen, this leaves the field's text alone: a match only moves the hot item, and
// nothing is committed until the list closes or a key selects. Without a match the hot item stays
// but loses its highlight, which OnClosing then reports as 0.
void BWCombo10::TextChanged() {
  HWND hwnd = m_hWnd;
  // Set before event 5, so a list closed from within the handler already counts as typed into.
  comboFlags_ |= kTyped;
  StockPart().FireEvent(5, PTS_NONE);
  if (!::IsWindow(hwnd)) return;
  RaiseWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, kFieldChild);
  if (!IsOpen()) return;
  CBxDropListView& view = View();
  CbxDropListTextItem* match = FindItemForText(field_->GetText());
  if (match && match != view.Hot()) {
    view.SetFocusItem(view.Hot(), match, true);
    comboFlags_ |= kMatched;
  }
  view.SetShowHot(match != nullptr);
  if (match) EnsureCurrentVisible();
}

// The start item itself is tried last: with 4 items and start 1 the order is 2, 3, 0, 1. A start
// of -1 or of the last item begins at 0. An empty text matches only an empty item, even when a
// prefix would do.
int BWCombo10::FindFolded(LPCSTR text, int start, bool exact) const {
  const CBxDropListView& view = View();
  const int count = view.Count();
  if (start < -1 || start >= count) return CB_ERR;
  const auto wanted = BxComboTextFromMultiByte(text);
  if (!wanted) return CB_ERR;
  const std::u16string key = ComboFolded(*wanted);
  const int first = start + 1 >= count ? 0 : start + 1;
  for (int k = 0; k < count; ++k) {
    const int i = (first + k) % count;
    const std::u16string have = ComboFolded(view.ItemAt(i)->TextOrEmpty());
    const bool match = exact || key.empty()
                           ? have == key
                           : have.size() >= key.size() && have.compare(0, key.size(), key) == 0;
    if (match) return i;
  }
  return CB_ERR;
}

// ---- messages ----

void BWCombo10::SetUpWindow() {
  // The base goes first; sizing the field and asking the parent for its font both need the window.
  CBxDropDownCtrl::SetUpWindow();
  StockPart().SetEventMask(kEventAllStock);
  SizeField();
  HFONT font = ParentFont();
  field_->SetFont(font);
  View().SetFont(font);
}

LRESULT BWCombo10::OnSize(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CBxDropDownCtrl::OnSize(wParam, lParam);
  SizeField();
  return result;
}

void BWCombo10::Paint(HDC dc, const RECT& rect, UINT flags) {
  field_->Paint(dc, FieldRect());
  CBxDropDownCtrl::Paint(dc, rect, flags);
}

LRESULT BWCombo10::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  // A press ends the protection of the text selected on focus, so the drag that follows may select
  // in the field.
  comboFlags_ &= ~kFocusSelected;
  const POINT point = ComboPoint(lParam);
  switch (Zone(point)) {
    case 1:
      field_->Click(static_cast<UINT>(wParam), point);
      // With the list open, a press in the text also goes to the base, which owns the list; with
      // it closed the field alone deals with it.
      return IsOpen() ? CBxDropDownCtrl::OnLButtonDown(wParam, lParam)
                      : DefaultProcessing(WM_LBUTTONDOWN, wParam, lParam);
    case 3:
      return DefaultProcessing(WM_LBUTTONDOWN, wParam, lParam);
    default:
      return CBxDropDownCtrl::OnLButtonDown(wParam, lParam);
  }
}

LRESULT BWCombo10::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  comboFlags_ &= ~kFocusSelected;
  if (IsOpen()) View().StopAutoScroll();
  const int zone = Zone(ComboPoint(lParam));
  const LRESULT result = zone == 1 || zone == 3 ? DefaultProcessing(WM_LBUTTONUP, wParam, lParam)
                                                : CBxDropDownCtrl::OnLButtonUp(wParam, lParam);
  // The combo keeps the mouse for as long as the list is open; CloseList gives the capture back.
  if (::IsWindow(m_hWnd) && IsOpen()) ::SetCapture(m_hWnd);
  return result;
}

LRESULT BWCombo10::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
  comboFlags_ &= ~kFocusSelected;
  switch (Zone(ComboPoint(lParam))) {
    case 1:
      // While the list is open a right press in the text is swallowed, so neither focus nor
      // selection changes under it.
      if (IsOpen()) return 0;
      if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
      return DefaultProcessing(WM_RBUTTONDOWN, wParam, lParam);
    case 3:
      return DefaultProcessing(WM_RBUTTONDOWN, wParam, lParam);
    default:
      return CBxDropDownCtrl::OnRButtonDown(wParam, lParam);
  }
}

LRESULT BWCombo10::OnRButtonUp(WPARAM wParam, LPARAM lParam) {
  HWND hwnd = m_hWnd;
  const POINT point = ComboPoint(lParam);
  // Noted before the base runs, since its handling may change whether the list is open.
  const bool open = IsOpen();
  const LRESULT result = CBxDropDownCtrl::OnRButtonUp(wParam, lParam);
  // The window layer asks for no context menu after a right click: the
  // combo asks for its own, as the release's default handling would.
  if (!open && ::IsWindow(hwnd) && Zone(point) == 1) {
    POINT screen = point;
    ::ClientToScreen(hwnd, &screen);
    OnContextMenu(reinterpret_cast<WPARAM>(hwnd),
                  MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
  }
  return result;
}

LRESULT BWCombo10::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const POINT point = ComboPoint(lParam);
  // The click that opened the list does not track until kOpeningClick is cleared, so a small
  // movement during it cannot change the hot item.
  if (IsOpen() && (wParam & MK_LBUTTON) && !(state_ & kOpeningClick)) {
    // A drag with the button held over the open list moves its hot item.
    if (HWND list = ListWindow().GetSafeHwnd()) {
      POINT onList = point;
      ::ClientToScreen(m_hWnd, &onList);
      ::ScreenToClient(list, &onList);
      View().Track(static_cast<UINT>(wParam), onList.x, onList.y);
    }
  }
  // The field selects by dragging only while it is what the press was in:
  // a drag from the drop button over the open list leaves its text alone.
  if (!(comboFlags_ & kFocusSelected) && !IsOpen() && (wParam & MK_LBUTTON)) {
    field_->Drag(static_cast<UINT>(wParam), point);
  }
  const int zone = Zone(point);
  if (zone == 1 || zone == 3) return DefaultProcessing(WM_MOUSEMOVE, wParam, lParam);
  return CBxDropDownCtrl::OnMouseMove(wParam, lParam);
}

LRESULT BWCombo10::OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {
  const POINT point = ComboPoint(lParam);
  switch (Zone(point)) {
    case 1:
      field_->DoubleClick(point);
      return DefaultProcessing(WM_LBUTTONDBLCLK, wParam, lParam);
    case 3:
      return DefaultProcessing(WM_LBUTTONDBLCLK, wParam, lParam);
    default:
      return CBxDropDownCtrl::OnLButtonDblClk(wParam, lParam);
  }
}

LRESULT BWCombo10::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  HWND hwnd = m_hWnd;
  CBxDropListView& view = View();
  const UINT key = static_cast<UINT>(wParam);
  const bool listKey =
      key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN || key == VK_F4;
  if (IsOpen() && view.Count() > 0 && listKey) {
    comboFlags_ &= ~kMatched;
    // With a highlighted item the base does the stepping and comes back through OnListKeyUp and
    // OnListKeyDown. Without one there is nothing to step from, so the first item is selected
    // instead.
    if (view.ShowHot()) return CBxDropDownCtrl::OnKeyDown(wParam, lParam);
    CbxDropListTextItem* first = view.ItemAt(0);
    CbxDropListTextItem* hot = view.Hot();
    SelectItem(nullptr, first);
    if (!::IsWindow(hwnd)) return 0;
    view.SetFocusItem(hot, first, true);
    view.SetShowHot(true);
    return DefaultProcessing(WM_KEYDOWN, wParam, lParam);
  }
  // A true answer is taken as changed text. Keys such as Delete are offered to the field before
  // the base or the default handling sees them.
  if (field_->KeyDown(key)) {
    TextChanged();
    if (!::IsWindow(hwnd)) return 0;
    comboFlags_ &= ~kFocusSelected;
  }
  if (key == VK_RETURN || key == VK_ESCAPE || listKey) {
    return CBxDropDownCtrl::OnKeyDown(wParam, lParam);
  }
  return DefaultProcessing(WM_KEYDOWN, wParam, lParam);
}

LRESULT BWCombo10::OnSetFocus(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefaultProcessing(WM_SETFOCUS, wParam, lParam);
  // The parent's font is fetched anew on each focus, so a font the parent changed since set-up
  // reaches the field.
  field_->SetFont(ParentFont());
  field_->FocusIn();
  field_->SelectAll();
  // Keeps the selection just made: until a button press or release here, or a key that changes the
  // text, OnMouseMove does not drag in the field.
  comboFlags_ |= kFocusSelected;
  RaiseWinEvent(EVENT_OBJECT_FOCUS, m_hWnd, OBJID_CLIENT, kFieldChild);
  return result;
}

LRESULT BWCombo10::OnKillFocus(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefaultProcessing(WM_KILLFOCUS, wParam, lParam);
  // fromList 0 means no choice: the hot item goes back to the committed one when there is one.
  if (IsOpen()) CloseList(CommitFlag(), 0);
  field_->FocusOut();
  return result;
}

LRESULT BWCombo10::OnContextMenu(WPARAM wParam, LPARAM lParam) {
  if (!contextMenuAllowed_) return DefaultProcessing(WM_CONTEXTMENU, wParam, lParam);
  POINT at{};
  // The keyboard's -1 can arrive sign-extended or, in a 64-bit build, as a zero-extended 32-bit
  // value; each comparison catches one form.
  if (lParam == -1 || static_cast<DWORD>(lParam) == 0xFFFFFFFF) {
    // From the keyboard: at the centre of the window.
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    at = POINT{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
  } else {
    at = ComboPoint(lParam);
    POINT client = at;
    ::ScreenToClient(m_hWnd, &client);
    if (Zone(client) != 1) return 0;
  }
  ::SetForegroundWindow(m_hWnd);
  TrackEditContextMenu(m_hWnd, at, field_->GetEditState());
  return 0;
}

LRESULT BWCombo10::OnComposition(WPARAM wParam, LPARAM lParam) {
  HWND hwnd = m_hWnd;
  if (lParam & GCS_RESULTSTR) {
    if (HZEMACTX context = ZemaGetContext(hwnd)) {
      const std::u16string result = BxCompositionString(context, GCS_RESULTSTR);
      // Released before the text goes in, because TextChanged runs event handlers that may destroy
      // the window.
      ZemaReleaseContext(hwnd, context);
      if (!result.empty() && field_->InsertComposition(result)) TextChanged();
      if (!::IsWindow(hwnd)) return 0;
    }
    // The result is taken: default processing does not insert it again.
    lParam &= ~kBxCompositionResultBits;
  }
  return DefaultProcessing(kComboImeComposition, wParam, lParam);
}

LRESULT BWCombo10::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Kept for comparison: Copy and Select All leave the text equal and so fire no event 5, and an
  // Undo or Paste counts only if it changed something.
  const std::u16string before = field_->GetText();
  switch (LOWORD(wParam)) {
    // The commands follow the order of the bits in GetEditState, which TrackEditContextMenu uses
    // to enable them; both must change together.
    case kEditMenuFirstCommand:
      field_->Undo();
      break;
    case kEditMenuFirstCommand + 1:
      field_->Cut();
      break;
    case kEditMenuFirstCommand + 2:
      field_->Copy();
      field_->ClearSelection();
      break;
    case kEditMenuFirstCommand + 3:
      field_->Paste();
      break;
    case kEditMenuFirstCommand + 4:
      field_->DeleteSelection();
      break;
    case kEditMenuFirstCommand + 5:
      field_->SelectAll();
      break;
    default:
      return DefaultProcessing(WM_COMMAND, wParam, lParam);
  }
  if (field_->GetText() != before) TextChanged();
  if (!::IsWindow(m_hWnd)) return 0;
  return DefaultProcessing(WM_COMMAND, wParam, lParam);
}

LRESULT BWCombo10::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  CBxDropListView& view = View();
  const int count = view.Count();
  // Narrowed to a signed int so that a wParam of -1 arrives as -1 and the range tests below can
  // tell it from a position.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case CB_GETEDITSEL: {
      auto* start = reinterpret_cast<DWORD*>(wParam);
      auto* end = reinterpret_cast<DWORD*>(lParam);
      if (start) *start = 0;
      if (end) *end = 0;
      // Without a selection both ends stay 0, whatever the caret's place.
      if (!field_->HasSelection()) return 0;
      LONG from = 0;
      LONG to = 0;
      field_->GetSel(&from, &to);
      // The end given through lParam is the one the answer carries: just
      // past the selection.
      if (start) *start = static_cast<DWORD>(from);
      if (end) *end = static_cast<DWORD>(to);
      return MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to));
    }
    case CB_LIMITTEXT:
      field_->SetMaxLength(static_cast<LONG>(wParam));
      return 1;
    case CB_SETEDITSEL: {
      const DWORD value = static_cast<DWORD>(lParam);
      // A word of 0xFFFF stands for -1. An lParam of 0xFFFF0000 gives 0 and -1, and 0x00050002
      // gives 2 and 5.
      const LONG start = LOWORD(value) == 0xFFFF ? -1 : LOWORD(value);
      const LONG end = value >= 0xFFFF0000 ? -1 : HIWORD(value);
      return field_->SetSel(start, end);
    }
    case CB_ADDSTRING: {
      const auto text = BxComboTextFromMultiByte(reinterpret_cast<LPCSTR>(lParam));
      return text ? AddListItem(text->c_str(), -1) : CB_ERR;
    }
    case kComboAddUnicodeString:
      return lParam ? AddListItem(reinterpret_cast<LPCWSTR>(lParam), -1) : CB_ERR;
    case CB_INSERTSTRING: {
      // The count itself is a valid place here, the end of the list, but not for deletion: with 3
      // items, 3 may be inserted at and not deleted.
      if (index < -1 || index > count) return CB_ERR;
      const auto text = BxComboTextFromMultiByte(reinterpret_cast<LPCSTR>(lParam));
      return text ? AddListItem(text->c_str(), index) : CB_ERR;
    }
    case CB_DELETESTRING:
      if (index < 0 || index >= count) return CB_ERR;
      RemoveListItem(index);
      // Asked again, because count was taken before the removal.
      return view.Count();
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return view.GetCurrentIndex();
    case CB_GETLBTEXT:
      return index >= 0 && index < count ? BxComboCopyItemText(view.ItemAt(index), lParam) : CB_ERR;
    case CB_GETLBTEXTLEN:
      return index >= 0 && index < count ? BxComboItemTextLength(view.ItemAt(index)) : CB_ERR;
    case CB_RESETCONTENT:
      // The committed item is let go before the items are cleared, so it cannot point at a removed
      // one. SelectItem is not used, so no event 2 fires.
      SetCommittedItem(nullptr);
      view.Clear();
      minListWidth_ = 0;
      return 0;
    case CB_FINDSTRING:
      return FindFolded(reinterpret_cast<LPCSTR>(lParam), index, false);
    case CB_FINDSTRINGEXACT:
      return FindFolded(reinterpret_cast<LPCSTR>(lParam), index, true);
    case CB_SELECTSTRING: {
      const int found = FindFolded(reinterpret_cast<LPCSTR>(lParam), index, false);
      if (found >= 0) SetText(view.ItemAt(found)->TextOrEmpty().c_str());
      return found;
    }
    case CB_SETCURSEL:
      // Checked here because SelectIndex answers a bad position with 0 or the count, not with an
      // error.
      if (index < -1 || index >= count) return CB_ERR;
      SelectIndex(index);
      return index;
    case CB_GETITEMHEIGHT: {
      // Index -1 asks for the edit part: a client height of 24 answers 20, and one under 4 gives
      // CB_ERR.
      if (index == -1) {
        RECT client{};
        ::GetClientRect(m_hWnd, &client);
        const int height = client.bottom - client.top - 4;
        return height < 0 ? CB_ERR : height;
      }
      if (index < 0 || index >= count) return CB_ERR;
      const int line = view.LineHeight();
      return line < 0 ? CB_ERR : line;
    }
    case CB_GETTOPINDEX:
      // The question also scrolls: a committed item is brought to the top first, and the index is
      // read afterwards.
      if (CbxDropListTextItem* committed = GetCommittedItem()) view.SetTopItem(committed);
      return view.TopItem() ? view.TopIndex() : CB_ERR;
    case CB_SETTOPINDEX:
      if (index < 0 || index >= count) return CB_ERR;
      view.SetTopIndex(index);
      return 0;
    case WM_CHAR:
      // Escape is kept from the field, as it would otherwise be offered as a character.
      if (wParam != VK_ESCAPE && field_->Char(static_cast<UINT>(wParam))) {
        TextChanged();
        if (!::IsWindow(m_hWnd)) return 0;
      }
      return DefaultProcessing(message, wParam, lParam);
    case kComboImeChar:
      if (field_->ImeChar(static_cast<UINT>(wParam))) TextChanged();
      // No default processing: for an input-method character it would produce a WM_CHAR, and the
      // text would go in twice.
      return 0;
    case kComboImeComposition:
      return OnComposition(wParam, lParam);
    case WM_INPUTLANGCHANGE:
      field_->InputLanguageChanged(wParam, lParam);
      return 0;
    case WM_ENABLE:
      field_->SetEnabled(wParam ? TRUE : FALSE);
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      return DefaultProcessing(message, wParam, lParam);
    case WM_CONTEXTMENU:
      return OnContextMenu(wParam, lParam);
    case WM_SETCURSOR: {
      // The I-beam over the text, the arrow elsewhere.
      POINT point{};
      ::GetCursorPos(&point);
      ::ScreenToClient(m_hWnd, &point);
      const bool text = LOWORD(lParam) == HTCLIENT && Zone(point) == 1;
      HCURSOR cursor = ::LoadCursorW(nullptr, text ? IDC_IBEAM : IDC_ARROW);
      if (!cursor) return DefaultProcessing(message, wParam, lParam);
      ::SetCursor(cursor);
      return TRUE;
    }
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    default:
      return CBxDropDownCtrl::Dispatch(message, wParam, lParam);
  }
}
