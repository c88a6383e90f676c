/*
 * Draws, sorts and describes a list box whose items are pointers to UTF-16 texts. Owner-draw and
 * comparison requests go to the parent window first and come back through OnChildNotify. Input
 * method messages are turned towards the parent, whose edit part holds the text being typed. The
 * nested accessible object reads the same item texts through ItemText, so the pointers must stay
 * valid as long as the items are in the list.
 */
#include "StandardComboList.h"

#include <string>
#include <string_view>

#include "bwmisc32/MiscString.h"
#include "com/Accessible.h"
#include "win/Caret.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/Text.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace {

constexpr UINT kImeStartComposition = 0x010D;
constexpr UINT kImeComposition = 0x010F;

std::u16string_view TextAt(ULONG_PTR data) {
  const auto* text = reinterpret_cast<const char16_t*>(data);
  return text ? std::u16string_view(text) : std::u16string_view();
}

}  // namespace

// Converts the text to multibyte and back, so the result shows what survives that conversion. Text
// after an embedded zero is lost, because the conversions run up to the terminator.
std::u16string BxCodePageText(std::u16string_view text) {
  if (text.empty()) return {};
  // The view need not end in a zero, but the length -1 below requires one.
  const std::u16string whole(text);
  const int bytes = MiscWideToMultiByte(whole.c_str(), -1, nullptr, 0);
  if (bytes <= 0) return {};
  std::string narrow(static_cast<size_t>(bytes), '\0');
  MiscWideToMultiByte(whole.c_str(), -1, narrow.data(), bytes);
  const int units = MiscMultiByteToWide(narrow.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MiscMultiByteToWide(narrow.c_str(), -1, wide.data(), units);
  // The counts include the terminator: "abc" gives 4 units, cut back to 3 here.
  wide.resize(wide.size() - 1);
  return wide;
}

CBxStandardComboList::CBxStandardComboList() = default;

CBxStandardComboList::~CBxStandardComboList() {
  if (accessible_.IsInitialised()) accessible_.Disconnect();
}

const char16_t* CBxStandardComboList::ItemText(int index) const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || index < 0) return nullptr;
  const LRESULT data = ::SendMessageW(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  // A stored pointer is returned as it is and still belongs to whoever filled the list; only the
  // list's error answer becomes null.
  if (data == LB_ERR) return nullptr;
  return reinterpret_cast<const char16_t*>(data);
}

void CBxStandardComboList::DrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  int textColour = COLOR_WINDOWTEXT;
  int backColour = COLOR_WINDOW;
  if (item.itemState & ODS_DISABLED) {
    textColour = COLOR_GRAYTEXT;
  } else if (item.itemState & ODS_SELECTED) {
    textColour = COLOR_HIGHLIGHTTEXT;
    backColour = COLOR_HIGHLIGHT;
  }
  ::FillRect(dc, &item.rcItem, ::GetSysColorBrush(backColour));
  // A list box without items still asks for its focus to be drawn, with item -1; there is a
  // background but no text.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const std::u16string_view text = TextAt(item.itemData);
  HGDIOBJ oldFont = font_ ? ::SelectObject(dc, font_) : nullptr;
  const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(textColour));
  const COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(backColour));
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP);
  ::TextOutW(dc, item.rcItem.left + 2, item.rcItem.top, text.data(), static_cast<int>(text.size()));
  ::SetTextAlign(dc, oldAlign);
  ::SetBkMode(dc, oldMode);
  ::SetBkColor(dc, oldBack);
  ::SetTextColor(dc, oldText);
  if (oldFont) ::SelectObject(dc, oldFont);
}

int CBxStandardComboList::CompareItem(const COMPAREITEMSTRUCT& item) const {
  // In any other order the texts are not looked at: the item with the lower itemID comes first.
  if (sortOrder_ != kAscending && sortOrder_ != kDescending) {
    return item.itemID2 < item.itemID1 ? 1 : -1;
  }
  // Compares unit by unit without regard to language, so "Z" sorts before "a". A null text counts
  // as empty and comes first when ascending.
  const int order = TextAt(item.itemData1).compare(TextAt(item.itemData2));
  if (order == 0) return 0;
  const int ascending = order < 0 ? -1 : 1;
  return sortOrder_ == kAscending ? ascending : -ascending;
}

BOOL CBxStandardComboList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                         LRESULT* result) {
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return TRUE;
  }
  if (message == WM_COMPAREITEM && lParam) {
    *result = CompareItem(*reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

// Positions the composition window by the caret, which belongs to the parent because the edit part
// is drawn there; the input context is the parent's too.
void CBxStandardComboList::PlaceComposition() {
  HWND hwnd = GetSafeHwnd();
  HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
  if (!parent) return;
  if (BwGetCaretWindow() == parent) ::HideCaret(parent);
  POINT caret{};
  ::GetCaretPos(&caret);
  RECT parentRect{};
  RECT listRect{};
  ::GetWindowRect(parent, &parentRect);
  ::GetWindowRect(hwnd, &listRect);
  HZEMACTX context = ZemaGetContext(parent);
  if (!context) return;
  ZemaCompositionForm form;
  form.style = kZemaFormAtPoint;
  form.x = caret.x - 2;
  // Shifts the caret by the distance between the two windows: with the parent's top at 100, the
  // list's at 124 and the caret at 4, y is -22.
  form.y = caret.y + (parentRect.top - listRect.top) - 2;
  ZemaSetCompositionWindow(context, &form);
  ZemaReleaseContext(parent, context);
}

LRESULT CBxStandardComboList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case kImeStartComposition:
      PlaceComposition();
      break;
    case kImeComposition:
      // The combo puts the finished text into its edit part, so the list does not process it.
      return ::SendMessageW(::GetParent(hwnd), message, wParam, lParam);
    case WM_GETOBJECT:
      return accessible_.AnswerGetObject(hwnd, wParam, lParam);
    case WM_NCDESTROY:
      if (accessible_.IsInitialised()) accessible_.Disconnect();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CBxStandardComboList::ListAccessible::ListAccessible(CBxStandardComboList& list) : list_(list) {
  SetForwardChildren(true);
}

HRESULT CBxStandardComboList::ListAccessible::get_accParent(IDispatch** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = nullptr;
  auto fromWindow = reinterpret_cast<AccessibleObjectFromWindowProc>(
      AccessibilityLibraryEntry("AccessibleObjectFromWindow"));
  HWND hwnd = list_.GetSafeHwnd();
  if (!fromWindow || !hwnd) return E_FAIL;
  IAccessible* object = nullptr;
  const HRESULT answer = fromWindow(::GetParent(hwnd), static_cast<DWORD>(OBJID_CLIENT),
                                    IID_IAccessible, reinterpret_cast<void**>(&object));
  if (FAILED(answer)) return answer;
  *parent = object;
  return answer;
}

HRESULT CBxStandardComboList::ListAccessible::get_accName(VARIANT child, BSTR* name) {
  if (!name) return E_INVALIDARG;
  *name = nullptr;
  if (!IsValidChild(child)) return E_INVALIDARG;
  if (IsSelfChildId(child)) return CBxAccessible::get_accName(child, name);
  // Child ids count from 1 and list indexes from 0, so child 3 is index 2. An item without text
  // gets an empty name.
  const char16_t* text = list_.ItemText(child.lVal - 1);
  const std::u16string converted = BxCodePageText(text ? std::u16string_view(text) : u"");
  *name = ::SysAllocStringLen(converted.data(), static_cast<UINT>(converted.size()));
  return *name ? S_OK : E_OUTOFMEMORY;
}

// An empty variant or an omitted argument stands for the list itself, like id 0. With 3 items the
// ids 0 to 3 are valid; without a window only 0 is.
BOOL CBxStandardComboList::ListAccessible::IsValidChild(const VARIANT& child) {
  if (child.vt == VT_EMPTY) return TRUE;
  if (child.vt == VT_ERROR && child.scode == DISP_E_PARAMNOTFOUND) return TRUE;
  if (child.vt != VT_I4) return FALSE;
  HWND hwnd = list_.GetSafeHwnd();
  const LRESULT count = hwnd ? ::SendMessageW(hwnd, LB_GETCOUNT, 0, 0) : 0;
  return child.lVal >= 0 && child.lVal <= count;
}
