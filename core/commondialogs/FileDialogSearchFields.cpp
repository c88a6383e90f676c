// The search rows of the file dialog's window (template 31036, with
// SearchEnabled): the date mode list 2072 with its date fields, the search
// text 2087 with its history, the scope check boxes 2088 and 2089 and the
// clear button 2090. They start hidden where the buttons are; shown
// (60206), they push the buttons down and the window grows by their
// height. Their contents (the date ranges, the typed file type, the
// history) are the search services' (FileDialogSearch.cpp); this file
// places the rows, follows the engine's state bits and passes the user's
// input on.
#include <algorithm>
#include <array>
#include <climits>
#include <string>

#include "FileBaseDialog.h"
#include "FileDialogSearch.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "zidu/Time.h"

namespace {

using core::filedialog::kBodyTextCheckId;
using core::filedialog::kDateModeListId;
using core::filedialog::kSearchTextId;
using core::filedialog::kSubfolderCheckId;

// The search rows: the labels, the date list and fields, the text, the
// check boxes and the clear button.
constexpr UINT kFirstSearchId = 2071;
constexpr UINT kLastSearchId = 2090;
constexpr UINT kSearchTextLabelId = 2086;
constexpr UINT kClearButtonId = 2090;
constexpr UINT kShowSearchCommand = 60206;
constexpr UINT kClearSearchCommand = 60240;
// The space left between the search rows and the buttons below them.
constexpr int kRowsGap = 4;

// The date modes in the order of list 2072.
constexpr std::array<const char16_t*, core::filedialog::kDateModeCount> kDateModeTexts{
    u"しない",   u"日時指定", u"先週中",     u"今週中",   u"先月中",   u"今月中",
    u"昨年中",   u"今年中",   u"一週間以内", u"一月以内", u"一年以内",
};

// The date fields: from year, month, day; to year, month, day.
constexpr std::array<UINT, 6> kDateFields{2073, 2074, 2075, 2076, 2077, 2078};

bool IsSearchField(UINT id) { return id >= kFirstSearchId && id <= kLastSearchId; }

core::paths::Date Today() {
  const CTime now = CTime::GetCurrentTime();
  return {now.GetYear(), now.GetMonth(), now.GetDay()};
}

// A date field's number; 0 when it holds none.
int FieldNumber(HWND dialog, UINT id) {
  char16_t text[16] = {};
  ::GetDlgItemTextW(dialog, static_cast<int>(id), text, static_cast<int>(std::size(text)));
  int value = 0;
  for (const char16_t* c = text; *c >= u'0' && *c <= u'9' && value < 100000; ++c) {
    value = value * 10 + (*c - u'0');
  }
  return value;
}

void SetFieldNumber(HWND dialog, UINT id, int value) {
  ::SetDlgItemTextW(dialog, static_cast<int>(id),
                    win::AnsiToWideLenient(std::to_string(value)).c_str());
}

}  // namespace

void CBxFileBaseDialog::EnableSearchItem(UINT id, bool enable) {
  if (CBxDlgItem* item = FindItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

void CBxFileBaseDialog::SetDateFields(int mode) {
  // The fields' own notifications are not the user's edits.
  fillingDates_ = true;
  SetDateSearchMode(mode, Today());
  fillingDates_ = false;
}

void CBxFileBaseDialog::ResetDateFields() {
  const core::paths::Date today = Today();
  const int values[] = {today.year, today.month, today.day, today.year, today.month, today.day};
  fillingDates_ = true;
  for (size_t i = 0; i < kDateFields.size(); ++i) {
    SetFieldNumber(m_hWnd, kDateFields[i], values[i]);
  }
  fillingDates_ = false;
  dateMode_ = core::filedialog::kDateNone;
  SetDateFields(dateMode_);
}

void CBxFileBaseDialog::ArrangeSearchFields() {
  searchRows_ = {};
  for (CBxDlgItem* item : Items()) {
    if (!IsSearchField(item->Id())) continue;
    RECT r{};
    item->GetItemRect(&r);
    if (::IsRectEmpty(&searchRows_)) {
      searchRows_ = r;
    } else {
      ::UnionRect(&searchRows_, &searchRows_, &r);
    }
  }
  if (::IsRectEmpty(&searchRows_)) return;
  if (HWND list = ::GetDlgItem(m_hWnd, static_cast<int>(kDateModeListId))) {
    for (const char16_t* text : kDateModeTexts) {
      ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  // The stored history, up to its first empty entry.
  if (HWND combo = ::GetDlgItem(m_hWnd, static_cast<int>(kSearchTextId))) {
    for (const std::string& entry : searchHistory_) {
      if (entry.empty()) break;
      ::SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(win::AnsiToWideLenient(entry).c_str()));
    }
  }
  if (flags & FileDialogFlags::NoBodyTextSearch) EnableSearchItem(kBodyTextCheckId, false);
  ResetDateFields();
  if (savedSearchShown_ == 1) ShowSearchFields(true);
}

void CBxFileBaseDialog::ShowSearchFields(bool show) {
  if (show == searchShown_ || ::IsRectEmpty(&searchRows_)) return;
  if (show && !(flags & FileDialogFlags::SearchEnabled)) return;
  const int height = searchRows_.bottom - searchRows_.top + kRowsGap;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int width = window.right - window.left;
  int windowHeight = window.bottom - window.top;
  // The rows' own sizing may go below the least size; the least size then
  // takes or gives back their height.
  menuBarSizing_ = true;
  holdLayout_ = true;
  // A window that would grow past the screen is first made as tall as the
  // screen less the rows.
  const int screen = ::GetSystemMetrics(SM_CYSCREEN);
  if (show && windowHeight + height > screen) {
    const int shrink = windowHeight - std::max(0, screen - height);
    windowHeight -= shrink;
    holdLayout_ = false;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, windowHeight, SWP_NOMOVE | SWP_NOZORDER);
    holdLayout_ = true;
  }
  // The rows stand where the buttons stood; the buttons move below them.
  int rowsTop = INT_MAX;
  for (CBxDlgItem* item : Items()) {
    if (!IsSearchField(item->Id())) continue;
    RECT r{};
    item->GetItemRect(&r);
    rowsTop = std::min<int>(rowsTop, r.top);
  }
  for (CBxDlgItem* item : Items()) {
    if (IsSearchField(item->Id())) {
      item->ShowWindow(show ? SW_SHOW : SW_HIDE);
      continue;
    }
    RECT r{};
    item->GetItemRect(&r);
    if (r.top < rowsTop) continue;
    ::OffsetRect(&r, 0, show ? height : -height);
    item->MoveItem(r);
  }
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, windowHeight + (show ? height : -height),
                 SWP_NOMOVE | SWP_NOZORDER);
  holdLayout_ = false;
  menuBarSizing_ = false;
  initialWindowSize_.cy += show ? height : -height;
  if (statusBar_) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::SendMessageW(statusBar_, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
  }
  searchShown_ = show;
  if (toolbar_) toolbar_->SendMessage(BFXTB_CHECKCOMMAND, kShowSearchCommand, show);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBxFileBaseDialog::UpdateSearchFieldStates(uint32_t state, uint32_t changed) {
  // Each field is disabled while its bit is set.
  const std::pair<uint32_t, UINT> fields[] = {
      {0x200, kSubfolderCheckId}, {0x100, kBodyTextCheckId},    {0x80, kSearchTextId},
      {0x80, kSearchTextLabelId}, {0x8000, kClearButtonId},
  };
  for (const auto& [bit, id] : fields) {
    if (!(changed & bit)) continue;
    if (id == kBodyTextCheckId && (flags & FileDialogFlags::NoBodyTextSearch)) continue;
    EnableSearchItem(id, !(state & bit));
  }
  // While the engine cannot search by date the mode is "しない"; the mode
  // chosen comes back when it can again.
  constexpr uint32_t kNoDateSearch = 0x1000;
  if (!(changed & kNoDateSearch) || !FindItem(kDateModeListId)) return;
  if (state & kNoDateSearch) {
    SetDateFields(core::filedialog::kDateNone);
    EnableSearchItem(kDateModeListId, false);
  } else {
    EnableSearchItem(kDateModeListId, true);
    SetDateFields(dateMode_);
  }
}

void CBxFileBaseDialog::ClearSearch() {
  if (::IsRectEmpty(&searchRows_)) return;
  ResetDateFields();
  for (UINT box : {kSubfolderCheckId, kBodyTextCheckId}) {
    if (HWND check = ::GetDlgItem(m_hWnd, static_cast<int>(box))) {
      ::SendMessageW(check, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
  ::SetDlgItemTextW(m_hWnd, static_cast<int>(kSearchTextId), u"");
  SetFileNameText("");
  if (CBxDlgItem* name = FindItem(kNameFieldId)) name->SetFocus();
  // The commands list the folder anew without conditions
  // (CFileDialogCommands::StartSearchAfter).
}

BOOL CBxFileBaseDialog::OnSearchFieldCommand(UINT id, UINT code, HWND control) {
  if (id == kShowSearchCommand && (code == 0 || code == BN_CLICKED)) {
    ShowSearchFields(!searchShown_);
    return TRUE;
  }
  if ((id == kClearSearchCommand || id == kClearButtonId) && (code == 0 || code == BN_CLICKED)) {
    ClearSearch();
    return TRUE;
  }
  if (id == kDateModeListId && code == CBN_SELCHANGE) {
    const auto mode = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    if (mode < 0) return TRUE;
    dateMode_ = mode;
    SetDateFields(mode);
    return TRUE;
  }
  if (id == kEditableKindListId && code == CBN_KILLFOCUS && control) {
    // A typed kind becomes an entry of its own when the user leaves the list.
    CBxDlgItem* list = FindItem(id);
    const std::string typed = list ? win::WideToAnsiLenient(list->GetWindowText()) : std::string();
    const auto selected = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
    if (!typed.empty() && typed != core::filedialog::ComboEntryText(control, selected)) {
      ApplyTypedFileType(typed);
    }
    return TRUE;
  }
  const auto field = std::find(kDateFields.begin(), kDateFields.end(), id);
  if (field != kDateFields.end() && code == EN_CHANGE && !fillingDates_) {
    const size_t at = static_cast<size_t>(field - kDateFields.begin());
    const size_t first = at < 3 ? 0 : 3;
    // The edited field is held within its range (years 1980 to 2079,
    // months 1 to 12, days 1 to 31) once more typing cannot bring it back:
    // a value past the top at once, one below the bottom when the field
    // holds all its digits ("2" of "2024" stays).
    struct Range {
      int low, high;
      size_t digits;
    };
    constexpr Range kRanges[] = {{1980, 2079, 4}, {1, 12, 2}, {1, 31, 2}};
    const Range& range = kRanges[at % 3];
    const std::u16string typed = FindItem(id) ? FindItem(id)->GetWindowText() : std::u16string();
    const int value = FieldNumber(m_hWnd, id);
    const int held = value > range.high                                  ? range.high
                     : typed.size() >= range.digits && value < range.low ? range.low
                                                                         : value;
    fillingDates_ = true;
    if (held != value) SetFieldNumber(m_hWnd, id, held);
    // A year or month keeps its day within the month.
    const int year = FieldNumber(m_hWnd, kDateFields[first]);
    const int month = FieldNumber(m_hWnd, kDateFields[first + 1]);
    const int day = FieldNumber(m_hWnd, kDateFields[first + 2]);
    if (month >= 1 && month <= 12 && year > 0) {
      const int last = core::paths::DaysInMonth(year, month);
      if (day > last) SetFieldNumber(m_hWnd, kDateFields[first + 2], last);
    }
    fillingDates_ = false;
    // An edited date is a date of the user's.
    if (dateMode_ != core::filedialog::kDateGiven) {
      dateMode_ = core::filedialog::kDateGiven;
      SetDateFields(dateMode_);
    }
    return TRUE;
  }
  return FALSE;
}

