#include "BWListBox10.h"

#include <algorithm>

#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Paint.h"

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
  // The current and focus items move with their items.
  std::vector<int> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const std::u16string_view x = items_[a].columns[0].str();
    const std::u16string_view y = items_[b].columns[0].str();
    return ascending ? x < y : y < x;
  });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  int current = -1, focus = -1;
  for (int from : order) {
    if (from == current_) current = static_cast<int>(sorted.size());
    if (from == focus_) focus = static_cast<int>(sorted.size());
    sorted.push_back(std::move(items_[from]));
  }
  items_ = std::move(sorted);
  current_ = current;
  focus_ = focus;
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
  if (focus_ >= index) ++focus_;
  if (Count() == 1 && current_ < 0) current_ = 0;
  Repaint();
  return index;
}

void BWListBox10::RemoveItem(int index) {
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  for (int* mark : {&current_, &focus_}) {
    if (*mark == index) {
      *mark = -1;
    } else if (*mark > index) {
      --*mark;
    }
  }
  if (top_ >= Count()) top_ = std::max(0, Count() - 1);
  Repaint();
}

void BWListBox10::ResetContent() {
  items_.clear();
  current_ = focus_ = -1;
  top_ = 0;
  Repaint();
}

void BWListBox10::SetCurrent(int index) {
  if (items_.empty() || index < -1) return;
  if (index == -1) {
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

int BWListBox10::ItemsPerPage() {
  int rows = 0;
  if (viewValue_ != 0 && layoutValue_ > 0) {
    rows = layoutValue_;
  } else if (HWND hwnd = GetSafeHwnd()) {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    auto font = reinterpret_cast<HGDIOBJ>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
    if (!font) font = GetStockObject(SYSTEM_FONT);
    TEXTMETRICW metrics{};
    if (HDC dc = ::GetDC(hwnd)) {
      HGDIOBJ previous = SelectObject(dc, font);
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, previous);
      ::ReleaseDC(hwnd, dc);
    }
    if (metrics.tmHeight > 0) rows = (client.bottom - client.top) / metrics.tmHeight;
  }
  return std::max(1, rows) * std::max<int>(1, layoutCount_);
}

void BWListBox10::ShowCurrent() {
  if (!GetSafeHwnd() || focus_ < 0 || focus_ >= Count()) return;
  if (focus_ < top_) {
    top_ = focus_;
  } else {
    const int page = ItemsPerPage();
    if (focus_ < top_ + page) return;
    top_ = focus_ - page + 1;
  }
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
    case 6: {
      // The same text again (no text on both sides included) changes nothing.
      const CString text = BxVariantText(value);
      if (text.str() == emptyText_.str()) return S_OK;
      emptyText_ = text;
      if (items_.empty()) Repaint();
      return S_OK;
    }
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
      SetTopIndex(IndexOf(n));
      return S_OK;
    case 13:
      if (!(layoutFlags_ & kFlagBit7) || n >= 1) return E_INVALIDARG;
      horizontalOffset_ = n;
      Repaint();
      return S_OK;
    case 14:
      SetCurrent(IndexOf(n));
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
  auto index = [&](size_t i) { return IndexOf(arg(i)); };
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
      if (!method) break;
      ShowCurrent();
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
