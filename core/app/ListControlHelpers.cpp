/*
 * Wraps window messages to combo boxes, list boxes and list views, and adds searches over child
 * records that need no window. The item numbers given to the pair readers and to SetItemText start
 * at 1, while the messages and vectors beneath count from 0. The list-view helper remembers its
 * options and skips a repeated one, so its state matches the control only while style changes go
 * through it. A probe of the control decides whether row selection uses extended styles or owner
 * drawing.
 */
#include "ListControlHelpers.h"

#include <algorithm>
#include <string>

namespace core {

namespace {

// LB_ERR and LB_ERRSPACE, CB_ERR and CB_ERRSPACE.
bool IsListError(LRESULT result) { return result == LB_ERR || result == LB_ERRSPACE; }

// The values of the record an item's data word points to; an item without
// a record answers -1 (or holds 0).
ItemValuePair PairOfItemData(LRESULT data) {
  // CB_ERR has the same value as LB_ERR, so this one test serves combo boxes too.
  if (data == LB_ERR || data == 0) return {};
  const auto* record = reinterpret_cast<const ListItemRecord*>(data);
  return {record->shortValue, record->longValue};
}

std::u16string ListItemText(HWND list, int index) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length <= 0) return {};
  // The length excludes the terminator; LB_GETTEXT writes that onto the string's own closing null.
  std::u16string text(static_cast<size_t>(length), u'\0');
  SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

constexpr int kDropDownExtra = 2;
constexpr int32_t kKindsWithoutC[] = {2, 4, 5};

}  // namespace

int ComboBoxHelper::ComboCountPlusOne() const {
  return static_cast<int>(SendMessageW(combo_, CB_GETCOUNT, 0, 0)) + 1;
}

ItemValuePair ComboBoxHelper::ComboItemPair(int item) const {
  return PairOfItemData(SendMessageW(combo_, CB_GETITEMDATA, static_cast<WPARAM>(item - 1), 0));
}

void ComboBoxHelper::SetDropDownRows(int rows) {
  // The remembered count avoids a needless resize. With a client height of 20, a font height of 16
  // and 8 rows, the new height is 20 + 8 * 16 + 2 = 150.
  if (rows == dropDownRows_) return;
  dropDownRows_ = rows;
  HDC dc = GetDC(combo_);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(combo_, WM_GETFONT, 0, 0));
  // A fresh device context holds the system font, so the control's own font must be selected
  // before measuring, and the earlier one put back before the release.
  HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  if (previous) SelectObject(dc, previous);
  ReleaseDC(combo_, dc);
  RECT client{};
  GetClientRect(combo_, &client);
  SetWindowPos(combo_, nullptr, 0, 0, client.right - client.left,
               client.bottom - client.top + rows * metrics.tmHeight + kDropDownExtra,
               SWP_NOMOVE | SWP_NOZORDER);
}

int ListBoxHelper::ListCount() const {
  return static_cast<int>(SendMessageW(list_, LB_GETCOUNT, 0, 0));
}

ItemValuePair ListBoxHelper::ListItemPair(int item) const {
  return PairOfItemData(SendMessageW(list_, LB_GETITEMDATA, static_cast<WPARAM>(item - 1), 0));
}

bool ListBoxHelper::Append(const char16_t* text, LPARAM data) {
  // Index -1 inserts at the end, and LB_INSERTSTRING does not sort even in a sorted list.
  const LRESULT index =
      SendMessageW(list_, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  if (IsListError(index)) return false;
  // Counted once the text is in, even if storing the data word then fails.
  ++addedCount_;
  return !IsListError(SendMessageW(list_, LB_SETITEMDATA, static_cast<WPARAM>(index), data));
}

bool ListBoxHelper::ListAddMissing(const ListBoxHelper& source) {
  const int count = source.ListCount();
  if (count <= 0) return false;
  for (int i = 0; i < count; ++i) {
    const std::u16string text = ListItemText(source.list_, i);
    // This is a prefix search over the whole list: "Open" is skipped when "Open file" is present.
    // Items appended earlier in this loop count as well, so a text repeated in the source is added
    // once.
    const LRESULT found = SendMessageW(list_, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(text.c_str()));
    if (found != LB_ERR) continue;
    // The data word is copied as it stands, so both items then refer to the same record.
    const LRESULT data = SendMessageW(source.list_, LB_GETITEMDATA, i, 0);
    if (!Append(text.c_str(), data)) return false;
  }
  return true;
}

bool ListBoxHelper::ListAppendText(const char16_t* text) { return Append(text, 0); }

void ListBoxHelper::ListReset() {
  SendMessageW(list_, LB_RESETCONTENT, 0, 0);
  addedCount_ = 0;
}

ListViewHelper::ListViewHelper(HWND view) : view_(view) { Probe(); }

bool ListViewHelper::IsReport() const {
  return (static_cast<DWORD>(GetWindowLongW(view_, GWL_STYLE)) & LVS_TYPEMASK) == LVS_REPORT;
}

void ListViewHelper::ChangeStyle(DWORD add, DWORD remove) {
  const auto style = static_cast<DWORD>(GetWindowLongW(view_, GWL_STYLE));
  // Removal comes first, so a bit given in both masks ends up set.
  SetWindowLongW(view_, GWL_STYLE, static_cast<LONG>((style & ~remove) | add));
}

DWORD ListViewHelper::ReadExtended() const {
  return static_cast<DWORD>(SendMessageW(view_, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

void ListViewHelper::WriteExtended(DWORD style) {
  extendedStyle_ = style;
  // A mask of 0 replaces all extended styles, so callers pass the full set they want kept.
  SendMessageW(view_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style));
}

// The control keeps extended styles when it shows header dragging after
// being given it.
void ListViewHelper::Probe() {
  if (ReadExtended() & LVS_EX_HEADERDRAGDROP) {
    extendedSupported_ = true;
    return;
  }
  WriteExtended(ReadExtended() | LVS_EX_HEADERDRAGDROP);
  extendedSupported_ = (ReadExtended() & LVS_EX_HEADERDRAGDROP) != 0;
}

void ListViewHelper::SetListViewRowSelect(int mode) {
  if (mode == rowSelect_) return;
  rowSelect_ = mode;
  if (extendedSupported_) {
    DWORD style = ReadExtended();
    // SetHeaderDragOption only stores its value; it reaches the control here, at the next change
    // of the row-select mode.
    style = headerDragOption_ == 1 ? style | LVS_EX_HEADERDRAGDROP : style & ~LVS_EX_HEADERDRAGDROP;
    style = IsReport() && mode == 1 ? style | LVS_EX_FULLROWSELECT : style & ~LVS_EX_FULLROWSELECT;
    WriteExtended(style);
  } else if (mode == 1) {
    ChangeStyle(LVS_OWNERDRAWFIXED, 0);
  } else {
    ChangeStyle(0, LVS_OWNERDRAWFIXED);
  }
  InvalidateRect(view_, nullptr, TRUE);
}

void ListViewHelper::SetListViewSelectionAlways(int mode) {
  if (mode == selectionAlways_) return;
  selectionAlways_ = mode;
  if (mode == 1)
    ChangeStyle(LVS_SHOWSELALWAYS, 0);
  else
    ChangeStyle(0, LVS_SHOWSELALWAYS);
  InvalidateRect(view_, nullptr, TRUE);
}

void ListViewHelper::SetListViewExtendedStylesOff(int value) {
  if (selectionAlways_ == 0 || value == extendedOff_) return;
  extendedOff_ = value;
  ChangeStyle(0, LVS_OWNERDRAWFIXED);
  extendedSupported_ = false;
  // Header dragging is cleared before a new probe, which would otherwise find the bit already set
  // and skip its write-and-read-back test.
  WriteExtended(ReadExtended() & ~LVS_EX_HEADERDRAGDROP);
  if (value == 0) Probe();
  // The probe leaves header dragging on, so it is masked out again. Without support the set starts
  // from 0 and row selection falls back to owner drawing.
  DWORD style = (extendedSupported_ ? ReadExtended() : 0) & ~LVS_EX_HEADERDRAGDROP;
  if (IsReport() && rowSelect_ == 1) {
    if (extendedSupported_)
      style |= LVS_EX_FULLROWSELECT;
    else
      ChangeStyle(LVS_OWNERDRAWFIXED, 0);
  }
  WriteExtended(style);
  ChangeStyle(LVS_SHOWSELALWAYS, 0);
  InvalidateRect(view_, nullptr, TRUE);
}

void ItemView::SetItemText(int item, const char16_t* text) {
  if (!text || item < 1) return;
  size_t index = static_cast<size_t>(item - 1);
  // With the order {2, 0, 1}, item 1 becomes index 0 and then items_[2]. A negative entry marks a
  // position without an item.
  if (!displayOrder_.empty()) {
    if (index >= displayOrder_.size() || displayOrder_[index] < 0) return;
    index = static_cast<size_t>(displayOrder_[index]);
  }
  if (index >= items_.size()) return;
  Item& target = items_[index];
  // Compared before the assignment, which would make the texts equal. The owner is notified below
  // even when nothing changed.
  const bool changed = target.text != text;
  target.text = text;
  if ((style_ & kRepaintAllStyle) && changed)
    InvalidateRect(control_, nullptr, TRUE);
  else
    InvalidateRect(control_, &target.rect, TRUE);
  const auto id = static_cast<WORD>(GetDlgCtrlID(control_));
  SendMessageW(GetParent(control_), WM_COMMAND, MAKEWPARAM(id, kItemTextChanged),
               reinterpret_cast<LPARAM>(control_));
}

const ContainerChild* ChildContainer::AddChild(const ContainerChild& child) {
  // Each child has its own allocation, so the pointer returned stays valid when the vector grows.
  children_.push_back(std::make_unique<ContainerChild>(child));
  return children_.back().get();
}

int ChildContainer::ListIndexOfChild(const ContainerChild* child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

void ChildContainer::ListChildCommand(int32_t id, int32_t value) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i]->id != id) continue;
    // A matching child ends the search even when no child handler is set; the default handler is
    // for unknown ids.
    if (childHandler_) childHandler_(static_cast<int32_t>(i), value);
    return;
  }
  if (defaultHandler_) defaultHandler_(id, value);
}

int ChildContainer::FindChildByKind(int32_t kind, int32_t a, int32_t b, int32_t c) const {
  const bool compareC = std::find(std::begin(kKindsWithoutC), std::end(kKindsWithoutC), kind) ==
                        std::end(kKindsWithoutC);
  for (size_t i = 0; i < children_.size(); ++i) {
    const ContainerChild& child = *children_[i];
    if (child.kind == kind && child.a == a && child.b == b && (!compareC || child.c == c))
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace core
