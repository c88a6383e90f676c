/*
 * Keeps a list box and a combo box in step with a list of decoration patterns: the window holds
 * one empty-text item per entry, and the item's index fetches its name and its sample from list_.
 * A list put by the dialog is copied into list_ and the items are rebuilt. Selection changes, by
 * the user or by a put, are compared with remembered_ to decide whether event 1 is due. The select
 * also keeps committed_ and dropState_, from which its closing handler works out event 4. Indexes
 * are 0-based inside and 1-based towards the dialog.
 */
#include "DecorationPatterns.h"

#include "SharedGciContext.h"
#include "bwgci/GciContext.h"
#include "win/ListControls.h"
#include "zemalib/Zema.h"

namespace {

constexpr DWORD kDecorationListVersion = 0x10001;
constexpr DWORD kDecorationSelectVersion = 0x10002;
constexpr DWORD kSelectEventMask = 0x800000FD;
constexpr int kSelectLines = 7;
// What a selection change answers when the select went with its window.
constexpr int kSelectGone = -2;

// A pattern list handed in a property value; null for anything else.
const CBxDecorationPatternArray* GivenList(const VARIANT& value) {
  return BxVariantObject<CBxDecorationPatternArray>(value);
}

// Fills the window with one empty-text item per entry.
void AddItems(HWND hwnd, UINT addMessage, int count) {
  if (!hwnd) return;
  for (int i = 0; i < count; ++i) {
    ::SendMessageW(hwnd, addMessage, 0, reinterpret_cast<LPARAM>(u""));
  }
}

// The answer of a text message for the item at index.
LRESULT ItemText(const CBxDecorationPatternArray& list, WPARAM index, LPARAM buffer, bool copy) {
  // The index goes through LONG so that 0xFFFFFFFF becomes -1, which Find refuses. LB_ERR and
  // CB_ERR are both -1, so one answer serves both controls.
  const BxDecorationPattern* pattern = list.Find(static_cast<int>(static_cast<LONG>(index)));
  if (!pattern) return LB_ERR;
  const std::u16string name = BxDecorationItemName(*pattern);
  return copy ? BxCopyItemName(name, buffer) : static_cast<LRESULT>(name.size());
}

}  // namespace

// ---- the pattern list object ----

BxDecorationPattern CBxDecorationPatternArray::GetAt(int i) const {
  const BxDecorationPattern* entry = Find(i);
  return entry ? *entry : BxDecorationPattern{};
}

// The pointer leads into the vector and is good until the next Add, RemoveAll or Copy.
const BxDecorationPattern* CBxDecorationPatternArray::Find(int i) const {
  return i >= 0 && i < GetCount() ? &entries_[static_cast<size_t>(i)] : nullptr;
}

int CBxDecorationPatternArray::Add(const BxDecorationPattern& entry) {
  entries_.push_back(entry);
  return GetLastIndex();
}

void CBxDecorationPatternArray::Copy(const CBxDecorationPatternArray& other) {
  // Copying onto itself would empty the source in RemoveAll before the loop reads it.
  if (&other == this) return;
  RemoveAll();
  for (int i = 0; i < other.GetCount(); ++i) Add(other.GetAt(i));
}

// ---- the list ----

BWDecorationPatternList10::BWDecorationPatternList10() : context_(BxCreateControlContext()) {
  StockPart().SetEventMask(kEventAllStock);
}

BWDecorationPatternList10::~BWDecorationPatternList10() {
  if (context_) GciDestroyContext(context_);
}

std::span<const BWDecorationPatternList10::Entry> BWDecorationPatternList10::Numbers() {
  using C = BWDecorationPatternList10;
  static const Entry numbers[] = {
      {1, &C::GetList, &C::PutList},
      {2, &C::GetSelected, &C::PutSelected},
  };
  return numbers;
}

BOOL BWDecorationPatternList10::SubclassWindow(HWND hwnd) {
  if (!CBxNumberedCtrl::SubclassWindow(hwnd)) return FALSE;
  ZemaAssociate(hwnd, nullptr);
  // A height of 0 leaves the item height as the list box had it.
  if (const int height = BxWindowCharHeight(hwnd)) {
    ::SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, height);
  }
  return TRUE;
}

LRESULT BWDecorationPatternList10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The items were added with empty texts, so the names have to come from list_.
  if (message == LB_GETTEXT || message == LB_GETTEXTLEN) {
    return ItemText(list_, wParam, lParam, message == LB_GETTEXT);
  }
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

// Windows sends a list box's notices to its parent, and here they come back to the control. TRUE
// with a result ends the handling; FALSE leaves the message to others.
BOOL BWDecorationPatternList10::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                              LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
    OnSelectionChanged();
    *result = 0;
    return TRUE;
  }
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return TRUE;
  }
  return FALSE;
}

void BWDecorationPatternList10::OnSelectionChanged() {
  const auto selected = static_cast<int>(::SendMessageW(GetSafeHwnd(), LB_GETCURSEL, 0, 0));
  if (selected == remembered_) return;
  // Stored before the event, so a dialog that puts the same item from its handler finds nothing
  // changed. Index 2 goes out as item 3, and no selection (-1) as 0.
  remembered_ = selected;
  StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(selected + 1));
}

void BWDecorationPatternList10::DrawItem(const DRAWITEMSTRUCT& given) {
  DRAWITEMSTRUCT item = given;
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  // An item cut by the client's bottom is drawn only when at least half
  // of it shows, and then only down to the bottom.
  if (item.rcItem.bottom > client.bottom) {
    const LONG height = item.rcItem.bottom - item.rcItem.top;
    // An item from 90 to 110 in a client ending at 100 shows 10 of 20 and is drawn down to 100;
    // with a client ending at 99, 18 is less than 20 and it is left out.
    if ((client.bottom - item.rcItem.top) * 2 < height) return;
    item.rcItem.bottom = client.bottom;
  }
  const int saved = SaveDC(item.hDC);
  const bool drawn = BxDrawDecorationItem(context_, item, list_.Find(static_cast<int>(item.itemID)),
                                          BxListItemColours(GetSafeHwnd(), item.itemState));
  // Restored before the focus rectangle, which is thus drawn with the DC as it was given, around
  // the possibly shortened item.
  RestoreDC(item.hDC, saved);
  if (drawn && (item.itemState & ODS_FOCUS)) DrawFocusRect(item.hDC, &item.rcItem);
}

// Hands out list_ itself, not a copy: entries added through the pointer get their items when the
// list is put back.
HRESULT BWDecorationPatternList10::GetList(VARIANT* value) {
  *value = BxObjectVariant(&list_);
  return S_OK;
}

HRESULT BWDecorationPatternList10::PutList(const VARIANT& value) {
  const CBxDecorationPatternArray* given = GivenList(value);
  if (!given) return S_OK;
  HWND hwnd = GetSafeHwnd();
  if (hwnd) ::SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
  // The dialog may put back the pointer it got from GetList. Clearing list_ would then lose the
  // entries, so just the items are rebuilt.
  if (given != &list_) {
    list_.RemoveAll();
    if (given->GetCount() >= 1) list_.Copy(*given);
  }
  AddItems(hwnd, LB_ADDSTRING, list_.GetCount());
  if (hwnd) ::InvalidateRect(hwnd, nullptr, TRUE);
  return S_OK;
}

HRESULT BWDecorationPatternList10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(::SendMessageW(GetSafeHwnd(), LB_GETCURSEL, 0, 0)) + 1);
  return S_OK;
}

HRESULT BWDecorationPatternList10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  HWND hwnd = GetSafeHwnd();
  if (number < 0 || number > list_.GetCount() || !hwnd) return S_OK;
  const auto set = ::SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(number - 1), 0);
  // Number 0 sends -1, which clears the selection and answers LB_ERR even so; the error counts as
  // a failure for the other numbers.
  if (set == LB_ERR && number != 0) return S_OK;
  const bool changed = number != remembered_ + 1;
  remembered_ = static_cast<int>(number) - 1;
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the event is fired here. With remembered_ 0, putting 1
  // is silent and putting 3 fires event 1 with 3.
  if (changed) StockPart().FireEvent(1, PTS_I4, number);
  return S_OK;
}

// Loading touches neither list_ nor remembered_; the patterns come from the dialog's put.
void BWDecorationPatternList10::DoPropExchange(CPropExchange* px) {
  if (!px->IsLoading()) {
    CBxNumberedCtrl::DoPropExchange(px);
    return;
  }
  StockPart().ExchangeVersionAndStock(px, kDecorationListVersion);
}

// ---- the select ----

BWDecorationPatternSelect10::BWDecorationPatternSelect10() : context_(BxCreateControlContext()) {
  StockPart().SetEventMask(kSelectEventMask);
}

BWDecorationPatternSelect10::~BWDecorationPatternSelect10() {
  if (context_) GciDestroyContext(context_);
}

std::span<const BWDecorationPatternSelect10::Entry> BWDecorationPatternSelect10::Numbers() {
  using C = BWDecorationPatternSelect10;
  static const Entry numbers[] = {
      {1, &C::GetList, &C::PutList},
      {2, &C::GetSelected, &C::PutSelected},
  };
  return numbers;
}

BOOL BWDecorationPatternSelect10::SubclassWindow(HWND hwnd) {
  if (!CBxNumberedCtrl::SubclassWindow(hwnd)) return FALSE;
  ZemaAssociate(hwnd, nullptr);
  // Kept because the item colours and the focus mark in DrawItem depend on it.
  oldSystem_ = BxSetUpStyleSelect(hwnd, kSelectLines);
  return TRUE;
}

LRESULT BWDecorationPatternSelect10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CB_GETLBTEXT || message == CB_GETLBTEXTLEN) {
    return ItemText(list_, wParam, lParam, message == CB_GETLBTEXT);
  }
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

void BWDecorationPatternSelect10::OnDropDown() {
  // Arms event 4 for this opening; OnClose replaces the 2 with the way the list was closed.
  dropState_ = 2;
  StockPart().FireEvent(5, PTS_NONE);
}

// The fields are brought up to date before event 1, because the select may be gone when FireEvent
// returns; from there on no member is read.
int BWDecorationPatternSelect10::TakeSelection() {
  HWND hwnd = GetSafeHwnd();
  const auto selected = static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
  const bool changed = selected != -1 && selected != remembered_;
  if (changed) remembered_ = selected;
  // While the list is dropped, committed_ keeps the earlier choice, so that a cancel can tell
  // whether the selection moved.
  if (!Dropped()) committed_ = remembered_;
  // A dialog that destroys the select on hearing of it ends the change.
  if (changed && !StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(selected + 1))) {
    return kSelectGone;
  }
  return selected;
}

// One open list gives at most one event 4, whichever closing notice comes
// first.
void BWDecorationPatternSelect10::OnClose(bool ok) {
  // Picks up a selection that has not been reported yet, so that event 1 comes before event 4.
  // After kSelectGone no member may be touched.
  const int selected = TakeSelection();
  if (selected == kSelectGone) return;
  // An OK close leaves dropState_ at 0, which silences a cancel that follows it; a cancel leaves
  // 1, which silences a following OK.
  const bool tell = selected != -1 && Dropped() && dropState_ != (ok ? 1 : 0);
  // Worked out before committed_ is overwritten below. On a cancel, committed_ 1 and remembered_ 3
  // report item 4 with TRUE, while 1 and 1 report item 2 with FALSE.
  const BOOL taken = ok ? TRUE : remembered_ != committed_;
  const auto item = static_cast<LONG>(remembered_ + 1);
  dropState_ = ok ? 0 : 1;
  committed_ = remembered_;
  // Fired last and from local copies, since the dialog may destroy the select in its handler.
  if (tell) StockPart().FireEvent(4, PTS_I4 PTS_BOOL, item, taken);
}

void BWDecorationPatternSelect10::DrawItem(const DRAWITEMSTRUCT& item) {
  const int saved = SaveDC(item.hDC);
  const bool drawn =
      BxDrawDecorationItem(context_, item, list_.Find(static_cast<int>(item.itemID)),
                           BxSelectItemColours(GetSafeHwnd(), item.itemState, oldSystem_));
  RestoreDC(item.hDC, saved);
  if (drawn) DrawFocusMark(item, oldSystem_);
}

HRESULT BWDecorationPatternSelect10::GetList(VARIANT* value) {
  *value = BxObjectVariant(&list_);
  return S_OK;
}

HRESULT BWDecorationPatternSelect10::PutList(const VARIANT& value) {
  const CBxDecorationPatternArray* given = GivenList(value);
  if (!given) return S_OK;
  HWND hwnd = GetSafeHwnd();
  if (hwnd) ::SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
  // Copy clears the old entries itself; a list put back onto itself keeps its entries and gets new
  // items.
  if (given != &list_) list_.Copy(*given);
  AddItems(hwnd, CB_ADDSTRING, list_.GetCount());
  return S_OK;
}

HRESULT BWDecorationPatternSelect10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(::SendMessageW(GetSafeHwnd(), CB_GETCURSEL, 0, 0)) + 1);
  return S_OK;
}

HRESULT BWDecorationPatternSelect10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  HWND hwnd = GetSafeHwnd();
  if (number < 0 || number > list_.GetCount() || !hwnd) return S_OK;
  const auto set = ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(number - 1), 0);
  if (set == CB_ERR && number != 0) return S_OK;
  // The combo box is asked what it really selected. Number 0 clears it: selected is -1, both
  // fields become -1 and no event follows, whereas clearing the list box fires event 1 with 0.
  const auto selected = static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
  const bool changed = selected != -1 && selected != remembered_;
  remembered_ = committed_ = selected != -1 ? selected : static_cast<int>(number) - 1;
  if (changed) StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(selected + 1));
  return S_OK;
}

void BWDecorationPatternSelect10::DoPropExchange(CPropExchange* px) {
  if (!px->IsLoading()) {
    CBxNumberedCtrl::DoPropExchange(px);
    return;
  }
  StockPart().ExchangeVersionAndStock(px, kDecorationSelectVersion);
}
