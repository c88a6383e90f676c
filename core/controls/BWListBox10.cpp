#include "BWListBox10.h"

#include <algorithm>

namespace {
constexpr DWORD kFlagBit4 = 1u << 4;
constexpr DWORD kFlagBit5 = 1u << 5;
constexpr DWORD kFlagBit6 = 1u << 6;
constexpr DWORD kFlagBit7 = 1u << 7;
}  // namespace

BWListBox10::BWListBox10() { StockPart().SetEventMask(kEventAllStock); }

void BWListBox10::Repaint() {
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void BWListBox10::Relayout() { Repaint(); }

void BWListBox10::Sort() {
  if (sortMode_ == 0) return;
  const bool ascending = sortMode_ == 1;
  std::stable_sort(items_.begin(), items_.end(), [ascending](const Item& a, const Item& b) {
    return ascending ? a.columns[0].str() < b.columns[0].str()
                     : b.columns[0].str() < a.columns[0].str();
  });
}

int BWListBox10::AppendItem(LPCWSTR text) { return InsertItem(text, Count()); }

int BWListBox10::InsertItem(LPCWSTR text, int index) {
  if (index < 0 || index > Count()) return -1;
  Item item;
  item.columns.emplace_back(text ? text : u"");
  if (sortMode_ != 0) {
    const bool ascending = sortMode_ == 1;
    auto place = std::find_if(items_.begin(), items_.end(), [&](const Item& other) {
      return ascending ? item.columns[0].str() < other.columns[0].str()
                       : other.columns[0].str() < item.columns[0].str();
    });
    index = static_cast<int>(place - items_.begin());
  }
  items_.insert(items_.begin() + index, std::move(item));
  if (current_ >= index) ++current_;
  if (Count() == 1 && current_ < 0) current_ = 0;
  Repaint();
  return index;
}

BOOL BWListBox10::RemoveItem(int index) {
  if (index < 0 || index >= Count()) return FALSE;
  items_.erase(items_.begin() + index);
  auto follow = [index](int& position) {
    if (position > index)
      --position;
    else if (position == index)
      position = -1;
  };
  follow(current_);
  follow(focus_);
  top_ = std::clamp(top_ > index ? top_ - 1 : top_, 0, std::max(Count() - 1, 0));
  Repaint();
  return TRUE;
}

void BWListBox10::RemoveAllItems() {
  items_.clear();
  current_ = focus_ = -1;
  top_ = 0;
  Repaint();
}

void BWListBox10::SetCurrent(int index) {
  if (items_.empty()) return;
  if (index < 0) {
    if (selectionMode_ != 2) current_ = -1;
  } else if (index < Count() && items_[index].enabled) {
    current_ = index;
  } else {
    return;
  }
  Repaint();
}

const CString* BWListBox10::ItemText(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return &items_[index].columns[0];
}

BOOL BWListBox10::SetItemText(int index, LPCWSTR text) { return SetCellText(index, 1, text); }

BOOL BWListBox10::SetCellText(int index, int column, LPCWSTR text) {
  if (index < 0 || index >= Count() || column < 1 || column > ColumnCount()) return FALSE;
  auto& columns = items_[index].columns;
  if (static_cast<int>(columns.size()) < column) columns.resize(column);
  columns[column - 1] = CString(text ? text : u"");
  Repaint();
  return TRUE;
}

int BWListBox10::FindText(LPCWSTR text) const {
  const std::u16string_view wanted(text ? text : u"");
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].columns[0].str() == wanted) return i;
  }
  return -1;
}

void BWListBox10::SetFocusItem(int index) {
  if (index < 0 || index >= Count()) return;
  focus_ = index;
  SetTopIndex(index);
}

void BWListBox10::SetTopIndex(int index) {
  if (index < 0 || index >= Count()) return;
  top_ = index;
  Repaint();
}

HRESULT BWListBox10::GetOwnProperty(DISPID id, VARIANT* value) {
  switch (id) {
    case 1:
      *value = BxLongVariant(sortMode_);
      return S_OK;
    case 2:
      *value = BxLongVariant(layoutCount_);
      return S_OK;
    case 3:
      *value = BxLongVariant(layoutValue_);
      return S_OK;
    case 4:
      *value = BxBoolVariant((layoutFlags_ & kFlagBit6) != 0);
      return S_OK;
    case 5:
      *value = BxBoolVariant((layoutFlags_ & kFlagBit5) != 0);
      return S_OK;
    case 6:
      *value = BxTextVariant(emptyText_);
      return S_OK;
    case 7:
      *value = BxBoolVariant((layoutFlags_ & kFlagBit7) != 0);
      return S_OK;
    case 8:
      *value = BxLongVariant(selectionMode_);
      return S_OK;
    case 9:
      *value = BxLongVariant(viewValue_);
      return S_OK;
    case 11:
      *value = BxBoolVariant((layoutFlags_ & kFlagBit4) != 0);
      return S_OK;
    case 12:
      *value = BxLongVariant(items_.empty() ? -1 : top_ + 1);
      return S_OK;
    case 13:
      *value = BxLongVariant(horizontalOffset_);
      return S_OK;
    case 14:
      *value = BxLongVariant(current_ >= 0 && items_[current_].enabled ? current_ + 1 : 0);
      return S_OK;
    case 15:
      *value = BxLongVariant(Count());
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT BWListBox10::PutOwnProperty(DISPID id, const VARIANT& value) {
  const LONG n = BxVariantLong(value);
  auto setFlag = [this](DWORD bit, bool on) {
    layoutFlags_ = on ? (layoutFlags_ | bit) : (layoutFlags_ & ~bit);
  };
  switch (id) {
    case 1:
      if (n < 0 || n > 2) return E_INVALIDARG;
      if (n != sortMode_) {
        sortMode_ = n;
        Sort();
        top_ = 0;
        Repaint();
      }
      return S_OK;
    case 2:
      if (n < 1 || (layoutFlags_ & kFlagBit7)) return E_INVALIDARG;
      layoutCount_ = n;
      Relayout();
      return S_OK;
    case 3:
      if (viewValue_ == 0 || n == 0) return E_INVALIDARG;
      layoutValue_ = n;
      Relayout();
      return S_OK;
    case 4:
      setFlag(kFlagBit6, n != 0);
      Relayout();
      return S_OK;
    case 5:
      setFlag(kFlagBit5, n != 0);
      Relayout();
      return S_OK;
    case 6:
      emptyText_ = BxVariantText(value);
      if (items_.empty()) Repaint();
      return S_OK;
    case 7:
      if (layoutCount_ > 1) return E_INVALIDARG;
      setFlag(kFlagBit7, n != 0);
      Relayout();
      return S_OK;
    case 8:
      if (n < 0 || n > 3) return E_INVALIDARG;
      if (n != selectionMode_) {
        if (n == 0 || selectionMode_ == 0) horizontalOffset_ = 0;
        selectionMode_ = n;
        Repaint();
      }
      return S_OK;
    case 9:
      viewValue_ = n;
      Relayout();
      return S_OK;
    case 11:
      setFlag(kFlagBit4, n != 0);
      return S_OK;
    case 12:
      SetTopIndex(n - 1);
      return S_OK;
    case 13:
      if (!(layoutFlags_ & kFlagBit7) || n >= 1) return E_INVALIDARG;
      horizontalOffset_ = n;
      Repaint();
      return S_OK;
    case 14:
      SetCurrent(n - 1);
      return S_OK;
    case 15:
      return E_INVALIDARG;  // read only
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT BWListBox10::CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                                   VARIANT* result) {
  auto arg = [&](size_t i) { return i < args.size() ? BxVariantLong(args[i]) : 0; };
  auto index = [&](size_t i) { return static_cast<int>(arg(i)) - 1; };
  const bool get = flags & DISPATCH_PROPERTYGET;
  const bool put = flags & DISPATCH_PROPERTYPUT;
  const bool method = flags & DISPATCH_METHOD;
  switch (id) {
    case 16:
      if (!method) break;
      Relayout();
      return S_OK;
    case 17:
      if (!method || args.size() != 1) break;
      SetFocusItem(index(0));
      return S_OK;
    case 18:
      // Not built yet: the item view's own operation waits for the list
      // box's item view.
      if (!method) break;
      return S_OK;
    case 19:
      if (!method || args.size() != 1) break;
      *result = BxLongVariant(index(0) >= 0 && index(0) < Count() ? arg(0) : -1);
      return S_OK;
    case 20: {
      if (!method || args.size() != 1) break;
      const CString text = BxVariantText(args[0]);
      *result = BxLongVariant(FindText(text) + 1);
      return S_OK;
    }
    case 21:
      if (!method || args.size() != 1) break;
      if (std::find(columnKeys_.begin(), columnKeys_.end(), arg(0)) == columnKeys_.end()) {
        columnKeys_.push_back(arg(0));
      }
      Relayout();
      return S_OK;
    case 30:
      if (!method) break;
      columnKeys_.clear();
      Relayout();
      return S_OK;
    case 23:
    case 27: {
      if (args.size() != (put ? 2u : 1u) || !(get || put)) break;
      const int i = index(0);
      if (i < 0 || i >= Count()) return E_INVALIDARG;
      bool& flag = id == 23 ? items_[i].enabled : items_[i].secondFlag;
      if (get) {
        *result = BxBoolVariant(flag);
      } else {
        flag = arg(1) != 0;
        if (id == 23 && !flag && current_ == i) current_ = -1;
        Repaint();
      }
      return S_OK;
    }
    case 24: {
      if (args.size() != (put ? 3u : 2u) || !(get || put)) break;
      const int i = index(0);
      const int column = static_cast<int>(arg(1));
      if (i < 0 || i >= Count() || column < 1 || column > ColumnCount()) return E_INVALIDARG;
      if (get) {
        const auto& columns = items_[i].columns;
        *result = BxTextVariant(column <= static_cast<int>(columns.size())
                                    ? static_cast<LPCWSTR>(columns[column - 1])
                                    : u"");
      } else {
        SetCellText(i, column, BxVariantText(args[2]));
      }
      return S_OK;
    }
    case 25: {
      if (args.size() != (put ? 2u : 1u) || !(get || put)) break;
      const int i = index(0);
      if (i < 0 || i >= Count()) return E_INVALIDARG;
      if (get) {
        *result = BxTextVariant(items_[i].columns[0]);
      } else {
        SetItemText(i, BxVariantText(args[1]));
      }
      return S_OK;
    }
    case 29: {
      if (args.size() != (put ? 2u : 1u) || !(get || put)) break;
      const int column = static_cast<int>(arg(0));
      const bool inside = column >= 1 && column <= static_cast<int>(columnKeys_.size());
      if (get) {
        *result = BxLongVariant(inside ? columnKeys_[column - 1] : -1);
      } else if (inside &&
                 std::find(columnKeys_.begin(), columnKeys_.end(), arg(1)) == columnKeys_.end()) {
        columnKeys_[column - 1] = arg(1);
        Relayout();
      }
      return S_OK;
    }
    default:
      break;
  }
  return DISP_E_MEMBERNOTFOUND;
}
