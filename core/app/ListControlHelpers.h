// Helpers that the framework's list, combo and list-view control classes
// share: item counts and item records, adding items, the drop-down height
// and the list-view's row-select and selection styles; and the searches of
// a container's children and of an index-addressed item list.
//
// Every helper answers its neutral value (0, -1, false or {0, 0}) at its
// edges; none reports to the user.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/Windows.h"

namespace core {

// The record an item's data word points to: the framework keeps one per
// item of its lists and combo boxes.
struct ListItemRecord {
  int32_t kind = 0;
  int16_t shortValue = 0;
  int32_t longValue = 0;
};

// An item record's 16-bit and 32-bit values.
struct ItemValuePair {
  int16_t shortValue = 0;
  int32_t longValue = 0;
  bool operator==(const ItemValuePair&) const = default;
};

class ComboBoxHelper {
 public:
  explicit ComboBoxHelper(HWND combo) : combo_(combo) {}

  // The item count plus 1.
  int ComboCountPlusOne() const;
  // The values of the record of item n (from 1); {0, 0} when the item has
  // no record.
  ItemValuePair ComboItemPair(int item) const;
  // A change of rows sizes the combo box, without moving it, to its client
  // width and its client height plus rows x its font's height plus 2.
  void SetDropDownRows(int rows);

 private:
  HWND combo_;
  int dropDownRows_ = 0;
};

class ListBoxHelper {
 public:
  explicit ListBoxHelper(HWND list) : list_(list) {}

  int ListCount() const;
  ItemValuePair ListItemPair(int item) const;
  // Appends each item of source whose text no item of this list begins
  // with (without regard to case), with the source item's data word; false
  // at once for an empty source and at the first item that cannot be
  // stored.
  bool ListAddMissing(const ListBoxHelper& source);
  // Appends the text with data word 0; false when it cannot be stored.
  bool ListAppendText(const char16_t* text);
  // Empties the list and the added-count.
  void ListReset();
  // The items added by ListAddMissing and ListAppendText since the last
  // reset.
  int AddedCount() const { return addedCount_; }

 private:
  bool Append(const char16_t* text, LPARAM data);

  HWND list_;
  int addedCount_ = 0;
};

// The list-view control's row-select and selection styles. Common controls
// older than 4.70 keep no extended styles; the control then stands in
// LVS_OWNERDRAWFIXED for full-row selection.
class ListViewHelper {
 public:
  // Probes the control for extended styles (as at its creation).
  explicit ListViewHelper(HWND view);

  // The header-drag option: 1 lets the user drag the column headers.
  void SetHeaderDragOption(int option) { headerDragOption_ = option; }
  // Mode 1 selects whole rows of a report view.
  void SetListViewRowSelect(int mode);
  // Mode 1 shows the selection while the control has no focus.
  void SetListViewSelectionAlways(int mode);
  // Gives up the extended styles (value not 0) or probes for them again
  // (value 0); only while the selection is always shown.
  void SetListViewExtendedStylesOff(int value);
  bool ExtendedStylesSupported() const { return extendedSupported_; }

 private:
  bool IsReport() const;
  void ChangeStyle(DWORD add, DWORD remove);
  DWORD ReadExtended() const;
  void WriteExtended(DWORD style);
  void Probe();

  HWND view_;
  int headerDragOption_ = 1;
  int rowSelect_ = 1;
  int selectionAlways_ = 1;
  int extendedOff_ = 0;
  bool extendedSupported_ = false;
  DWORD extendedStyle_ = 0;
};

// The items a control shows: their texts and rectangles, and the order it
// shows them in when it keeps one of its own.
class ItemView {
 public:
  // The style flag of a view that repaints the whole control on a change.
  static constexpr DWORD kRepaintAllStyle = 0x80;
  // The notification (WM_COMMAND to the owner) of a changed item text.
  static constexpr WORD kItemTextChanged = 32780;

  ItemView(HWND control, DWORD style) : control_(control), style_(style) {}

  void AddItem(std::u16string text, const RECT& rect) { items_.push_back({std::move(text), rect}); }
  // Item n is shown at position n of the order; an empty order shows the
  // items as they are.
  void SetDisplayOrder(std::vector<int> order) { displayOrder_ = std::move(order); }
  // Sets the text of item n (from 1, through the display order) and
  // repaints: the whole control when the view repaints all and the text
  // changed, else the item's rectangle; then tells the owner. Nothing for a
  // null text or an item out of range.
  void SetItemText(int item, const char16_t* text);
  const std::u16string& ItemText(size_t index) const { return items_[index].text; }

 private:
  struct Item {
    std::u16string text;
    RECT rect;
  };
  HWND control_;
  DWORD style_;
  std::vector<Item> items_;
  std::vector<int> displayOrder_;
};

// A child of a container: its id, its kind and three values the container
// searches by.
struct ContainerChild {
  int32_t id = 0;
  int32_t kind = 0;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
};

class ChildContainer {
 public:
  using Handler = std::function<void(int32_t, int32_t)>;
  // childHandler gets (child index, value), defaultHandler (id, value).
  ChildContainer(Handler childHandler, Handler defaultHandler)
      : childHandler_(std::move(childHandler)), defaultHandler_(std::move(defaultHandler)) {}

  // The child as the container keeps it, at the end of its children.
  const ContainerChild* AddChild(const ContainerChild& child);
  // The index of the child in the container's children, -1 when absent.
  int ListIndexOfChild(const ContainerChild* child) const;
  // The first child with the id gets (its index, value); without one the
  // default handler gets (id, value).
  void ListChildCommand(int32_t id, int32_t value) const;
  // The first child of the kind with equal a and b, and for kinds other
  // than 2, 4 and 5 also equal c; -1 when none.
  int FindChildByKind(int32_t kind, int32_t a, int32_t b, int32_t c) const;

 private:
  std::vector<std::unique_ptr<ContainerChild>> children_;
  Handler childHandler_;
  Handler defaultHandler_;
};

// An owning list addressed by index from 0.
template <typename Item>
class IndexedItemList {
 public:
  void Add(std::unique_ptr<Item> item) { items_.push_back(std::move(item)); }
  size_t Count() const { return items_.size(); }
  // Null for an index outside the list.
  Item* GetItemAt(size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
  }
  // Destroys the item; nothing for an index outside the list.
  void RemoveItemAt(size_t index) {
    if (index < items_.size()) items_.erase(items_.begin() + static_cast<ptrdiff_t>(index));
  }

 private:
  std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace core
