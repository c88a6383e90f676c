#include "FileDialogSearchRecord.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../controls/CatalogBrowser.h"
#include "FileBaseDialog.h"
#include "FileDialogCommands.h"
#include "win/Dialog.h"
#include "win/Text.h"
#include "win/Window.h"

namespace core::filedialog {

namespace {

std::u16string WindowText(HWND window) {
  const int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// The patterns of a kind list's text: between "(" and the final ")",
// split at ";" (empty pieces left out).
std::vector<std::u16string> KindPatterns(const std::u16string& text) {
  const size_t open = text.find(u'(');
  const size_t close = text.rfind(u')');
  if (open == std::u16string::npos || close == std::u16string::npos || close <= open) return {};
  std::vector<std::u16string> patterns;
  const std::u16string inside = text.substr(open + 1, close - open - 1);
  size_t start = 0;
  while (start <= inside.size()) {
    const size_t end = std::min(inside.find(u';', start), inside.size());
    if (end > start) patterns.push_back(inside.substr(start, end - start));
    start = end + 1;
  }
  return patterns;
}

// A date field's number; 0 when it holds none (or a number no date has).
uint16_t FieldNumber(HWND dialog, unsigned id) {
  const std::u16string text = WindowText(::GetDlgItem(dialog, static_cast<int>(id)));
  unsigned value = 0;
  for (size_t i = 0; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - u'0');
    if (value > 0xFFFF) return 0;
  }
  return static_cast<uint16_t>(value);
}

// The range of the six date fields; nothing while a field holds no date
// part (an empty field, month 13), which the library would not convert:
// the other conditions still go.
std::optional<DateRange> FieldRange(HWND dialog) {
  const DateRange range{{FieldNumber(dialog, kFromYearId), FieldNumber(dialog, kFromMonthId),
                         FieldNumber(dialog, kFromDayId)},
                        {FieldNumber(dialog, kToYearId), FieldNumber(dialog, kToMonthId),
                         FieldNumber(dialog, kToDayId)}};
  for (const paths::Date& date : {range.from, range.to}) {
    if (date.year == 0 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31) {
      return std::nullopt;
    }
  }
  return range;
}

}  // namespace

std::unique_ptr<SearchConditionRecord> BuildSearchRecord(CBxFileBaseDialog& dialog, bool forOk) {
  SearchConditions conditions;
  conditions.name = dialog.Commands().SearchName(forOk);
  // The pattern the dialog applied last (its SetFilter) stands for the
  // kind list, whose text may not show it.
  if (CCatalogBrowser* browser = dialog.Browser()) conditions.kindPatterns = browser->PatternList();
  HWND kinds = ::GetDlgItem(dialog.m_hWnd, CBxFileBaseDialog::kEditableKindListId);
  if (!kinds) kinds = ::GetDlgItem(dialog.m_hWnd, CBxFileBaseDialog::kKindListId);
  if (conditions.kindPatterns.empty() && kinds) {
    conditions.kindPatterns = KindPatterns(WindowText(kinds));
  }
  constexpr uint32_t kDateFieldPanes = 0x3FF00;
  if ((dialog.paneMask2 & kDateFieldPanes) &&
      ::GetDlgItem(dialog.m_hWnd, static_cast<int>(kDateModeListId))) {
    conditions.dateFields = true;
    const LRESULT mode =
        ::SendDlgItemMessageW(dialog.m_hWnd, static_cast<int>(kDateModeListId), CB_GETCURSEL, 0, 0);
    if (dialog.SearchFieldsShown() && mode > kDateNone)
      conditions.dates = FieldRange(dialog.m_hWnd);
  }
  if (HWND text = ::GetDlgItem(dialog.m_hWnd, static_cast<int>(kSearchTextId))) {
    conditions.text = ::IsWindowVisible(text) ? WindowText(text) : std::u16string();
    // The text searched for goes into the search history as soon as it is
    // used, whether for OK or for the catalog's own search.
    if (!conditions.text->empty())
      dialog.AddSearchHistory(win::WideToAnsiLenient(*conditions.text));
  }
  auto box = [&dialog](unsigned id) -> std::optional<bool> {
    HWND check = ::GetDlgItem(dialog.m_hWnd, static_cast<int>(id));
    if (!check) return std::nullopt;
    return ::IsWindowVisible(check) && ::SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
  };
  if (!(dialog.flags & FileDialogFlags::NoBodyTextSearch))
    conditions.bodyText = box(kBodyTextCheckId);
  conditions.subfolders = box(kSubfolderCheckId);
  auto record = std::make_unique<SearchConditionRecord>(conditions);
  if (!record->Get()) return nullptr;
  return record;
}

VdaObject HandSearchRecord(const SearchConditionRecord& record) {
  VdaObject object = record.Get();
  if (object) VdaAddObjectReference(object);
  return object;
}

}  // namespace core::filedialog
