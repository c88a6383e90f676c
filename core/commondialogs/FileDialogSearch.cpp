/*
 * Turns what is entered in a file dialog's search and file type fields into values a search can
 * use, and puts the results back into the controls. Date modes become day ranges reckoned from a
 * given today, and typed file types become a description and a pattern. The condition record packs
 * the conditions into one VDA object that refers to its texts by registered pointer handles, and
 * it owns objects and handles until released. The dialog methods at the end apply these helpers to
 * the combo boxes and date fields, and keep the filter and history in step with them.
 */
#include "FileDialogSearch.h"

#include <algorithm>
#include <cstring>

#include "FileBaseDialog.h"
#include "bwvda/VdaAttributes.h"
#include "win/ByteOrder.h"
#include "win/ListControls.h"
#include "win/PointerHandles.h"
#include "win/Text.h"

namespace core::filedialog {

namespace {

// Japanese for "specified files": the description of a typed pattern that brings none of its own.
constexpr char16_t kSpecifiedFiles[] = u"指定のﾌｧｲﾙ";
constexpr char kAllFiles[] = "*.*";
constexpr uint32_t kSearchRecordTag = VdaTag("VRS");

paths::Date Shift(paths::Date date, int years, int months, int days) {
  return paths::AddToDate(date, years, months, days);
}

// Stepping by months from day 1 cannot land on a missing day: 31 March becomes 1 March, and a
// month less is 1 February.
paths::Date FirstOfMonth(paths::Date date) { return {date.year, date.month, 1}; }

paths::Date FirstOfYear(paths::Date date) { return {date.year, 1, 1}; }

}  // namespace

// Returns 0 for Sunday to 6 for Saturday, or -1 for a month outside 1-12, which would overrun the
// offset table. The day itself is not checked. 15 March 2024 gives 2024 + 506 - 20 + 5 + 2 + 15 =
// 2532, and 2532 % 7 = 5, a Friday.
int DayOfWeek(paths::Date date) {
  // Sakamoto's method over the Gregorian calendar.
  static constexpr int kMonthOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (date.month < 1 || date.month > 12) return -1;
  int year = date.year;
  // January and February count with the year before, so that a leap day affects only the dates
  // after it.
  if (date.month < 3) --year;
  return (year + year / 4 - year / 100 + year / 400 + kMonthOffsets[date.month - 1] + date.day) % 7;
}

// Each case sets end to the day after the range; the return steps it back, so the caller gets both
// days inclusive. No range comes back for a today with an invalid month or for a mode without a
// case, such as kDateNone.
std::optional<DateRange> DateSearchRange(int mode, paths::Date today) {
  const int weekday = DayOfWeek(today);
  if (weekday < 0) return std::nullopt;
  paths::Date from{};
  paths::Date end{};
  switch (mode) {
    // Weeks run from Sunday to Saturday. For Friday 15 March 2024 (weekday 5), from is 12 days
    // back, 3 March, and end is 10 March, so the range closes on Saturday 9 March.
    case kDateLastWeek:
      from = Shift(today, 0, 0, -weekday - 7);
      end = Shift(today, 0, 0, -weekday);
      break;
    case kDateThisWeek:
      from = Shift(today, 0, 0, -weekday);
      end = Shift(today, 0, 0, 7 - weekday);
      break;
    case kDateLastMonth:
      from = Shift(FirstOfMonth(today), 0, -1, 0);
      end = FirstOfMonth(today);
      break;
    case kDateThisMonth:
      from = FirstOfMonth(today);
      end = Shift(FirstOfMonth(today), 0, 1, 0);
      break;
    case kDateLastYear:
      from = Shift(FirstOfYear(today), -1, 0, 0);
      end = FirstOfYear(today);
      break;
    case kDateThisYear:
      from = FirstOfYear(today);
      end = Shift(FirstOfYear(today), 1, 0, 0);
      break;
    // The "within" modes end today and reach back a full step, so a week covers eight days: today
    // and the seven before it.
    case kDateWithinWeek:
      from = Shift(today, 0, 0, -7);
      end = Shift(today, 0, 0, 1);
      break;
    case kDateWithinMonth:
      from = Shift(today, 0, -1, 0);
      end = Shift(today, 0, 0, 1);
      break;
    case kDateWithinYear:
      from = Shift(today, -1, 0, 0);
      end = Shift(today, 0, 0, 1);
      break;
    default:
      return std::nullopt;
  }
  // A month or year step can land on a day its month lacks (31 March less
  // a month): such a day is the month's last.
  from.day =
      static_cast<uint16_t>(std::min<int>(from.day, paths::DaysInMonth(from.year, from.month)));
  return DateRange{from, Shift(end, 0, 0, -1)};
}

std::string SpecifiedFilesText() { return win::WideToAnsiLenient(kSpecifiedFiles); }

// Splits "Text (*.txt)" into the description "Text ", its trailing space kept, and the pattern
// "*.txt". Without a parenthesis the whole text is the pattern.
TypedFileType ParseTypedFileType(const std::string& text) {
  TypedFileType type;
  const size_t open = text.find('(');
  if (open == std::string::npos) {
    type.description = SpecifiedFilesText();
    type.pattern = text;
  } else {
    type.description = text.substr(0, open);
    const size_t close = text.find(')', open + 1);
    // With no closing parenthesis the pattern runs to the end of the text.
    type.pattern = text.substr(open + 1, close == std::string::npos ? close : close - open - 1);
  }
  if (type.pattern.empty()) {
    type.pattern = kAllFiles;
    return type;
  }
  // A bare extension gets a wildcard: ".txt" becomes "*.txt".
  if (type.pattern.size() > 1 && type.pattern[0] == '.' && type.pattern[1] != '.') {
    type.pattern.insert(0, "*");
  }
  // A pattern still without a wildcard is taken as the start of a name: "abc" becomes "abc*.*".
  if (type.pattern.find_first_of("*?") == std::string::npos) type.pattern += kAllFiles;
  return type;
}

// Keeps the history newest first and free of duplicates; the comparison is case-sensitive. A
// repeated text moves to the front, and the oldest entry goes when the list is full.
void AddSearchHistory(std::vector<std::string>& history, const std::string& text) {
  if (text.empty()) return;
  history.erase(std::remove(history.begin(), history.end(), text), history.end());
  // Makes room before the insert, so the length never exceeds kSearchHistoryLength.
  if (history.size() >= kSearchHistoryLength) history.resize(kSearchHistoryLength - 1);
  history.insert(history.begin(), text);
}

// Builds the record in one pass and gathers failures in made. If a part cannot be stored,
// everything is released and record_ is null, so a partly filled record is never left behind.
SearchConditionRecord::SearchConditionRecord(const SearchConditions& conditions) {
  if (VdaCreateObject(1, kSearchRecordTag, record::kBytes, &record_) < 0) {
    record_ = nullptr;
    return;
  }
  auto* bytes = static_cast<uint8_t*>(record_);
  uint32_t flags = 0;
  bool made = true;
  auto text = [](const std::u16string& value) {
    VdaObject object = nullptr;
    return VdaObjectFromText(value.c_str(), 1, 0, &object) < 0 ? nullptr : object;
  };
  // An empty name still raises its flag but stores no object; the text condition below does the
  // same.
  if (conditions.name) {
    flags |= record::kName;
    if (!conditions.name->empty()) made = made && PutObject(record::kNameAt, text(*conditions.name));
  }
  if (!conditions.kindPatterns.empty()) {
    flags |= record::kKindPatterns;
    std::vector<VdaObject> patterns;
    for (const std::u16string& pattern : conditions.kindPatterns) {
      VdaObject object = text(pattern);
      // A text that fails leaves fewer patterns than conditions, so no list is made and
      // PutObject's refusal of null fails the record.
      if (!object) break;
      patterns.push_back(object);
    }
    VdaObject list = nullptr;
    if (patterns.size() == conditions.kindPatterns.size() &&
        VdaCreateList(patterns.data(), static_cast<uint32_t>(patterns.size()), &list) < 0) {
      list = nullptr;
    }
    // The list holds its own reference on each text.
    for (VdaObject object : patterns) VdaFreeObject(object);
    made = made && PutObject(record::kPatternsAt, list);
  }
  // Date fields without a usable range raise the flag alone, with no times written.
  if (conditions.dateFields || conditions.dates) flags |= record::kDates;
  if (conditions.dates) {
    // The end is the time of the day after the last one, less one unit, so the whole last day
    // counts: a range to 9 March ends just before the time of 10 March.
    made = made && PutTime(record::kStartAt, conditions.dates->from, 0) &&
           PutTime(record::kEndAt, Shift(conditions.dates->to, 0, 0, 1), -1);
  }
  if (conditions.text) {
    flags |= record::kText;
    if (!conditions.text->empty())
      made = made && PutObject(record::kTextAt, text(*conditions.text));
  }
  // Three states: unset leaves the flag clear, while false raises the flag and stores 0. The
  // subfolder condition works alike.
  if (conditions.bodyText) {
    flags |= record::kBodyText;
    win::PutU32LE(bytes + record::kBodyTextAt, *conditions.bodyText ? 1 : 0);
  }
  if (conditions.subfolders) {
    flags |= record::kSubfolders;
    win::PutU32LE(bytes + record::kSubfoldersAt, *conditions.subfolders ? 1 : 0);
  }
  win::PutU32LE(bytes + record::kFlagsAt, flags);
  if (!made) Release();
}

SearchConditionRecord::~SearchConditionRecord() { Release(); }

// Takes ownership of object at once, so Release frees it even when registering fails. The record
// holds the 32-bit handle, not the pointer; null objects and handle 0 count as failure.
bool SearchConditionRecord::PutObject(size_t at, VdaObject object) {
  if (!object) return false;
  owned_.push_back(object);
  const uint32_t handle = BwRegisterPointer(object);
  if (handle == 0) return false;
  handles_.push_back(handle);
  win::PutU32LE(static_cast<uint8_t*>(record_) + at, handle);
  return true;
}

bool SearchConditionRecord::PutTime(size_t at, paths::Date date, int64_t adjust) {
  VdaObject object = nullptr;
  if (VdaCreateObject(1, kVdaTagDate, kVdaDateBytes, &object) < 0) return false;
  const uint16_t fields[3] = {date.year, date.month, date.day};
  std::memcpy(object, fields, sizeof fields);
  uint64_t time = 0;
  const bool converted = VdaTimeFromDate(object, &time) >= 0;
  VdaFreeObject(object);
  if (!converted) return false;
  // An adjust of -1 wraps to the largest unsigned value, and adding that subtracts one.
  time += static_cast<uint64_t>(adjust);
  auto* bytes = static_cast<uint8_t*>(record_);
  // The high half comes first, though each half is itself little-endian.
  win::PutU32LE(bytes + at, static_cast<uint32_t>(time >> 32));
  win::PutU32LE(bytes + at + 4, static_cast<uint32_t>(time));
  return true;
}

// Handles are unregistered before their objects are freed, so none refers to a freed object.
// Everything is emptied afterwards, which lets the destructor run again after a failed
// constructor.
void SearchConditionRecord::Release() {
  for (uint32_t handle : handles_) BwUnregisterPointer(handle);
  handles_.clear();
  for (VdaObject object : owned_) VdaFreeObject(object);
  owned_.clear();
  if (record_) VdaFreeObject(record_);
  record_ = nullptr;
}

}  // namespace core::filedialog

// The dialog's side of the search fields.

namespace core::filedialog {

// The first matching rule decides. While the file list has the focus, the naming kinds (2, 3 and
// 11) also need focusOnOk; then a focused item that is no file fails this rule when there is an
// engine, except for kind 11.
bool IsChoiceOk(const OkCaptionContext& c) {
  constexpr unsigned kFileList = 2051;
  const bool naming = c.kind == 2 || c.kind == 3 || c.kind == 11;
  if (c.kind == 1 && (c.searchState & kSearchNameTyped)) return true;
  if (naming && c.focusId != kFileList) return true;
  if (naming && c.focusId == kFileList && c.focusOnOk &&
      (!c.listItemFocused || !c.hasEngine || c.kind == 11 || c.focusedItemIsFile)) {
    return true;
  }
  if (c.nameFieldHoldsStartName && c.focusId != kFileList) return true;
  if (c.focusId == kSearchClearButtonId) return true;
  const bool searchField = c.focusId == 2007 || c.focusId == 2008 || c.focusId == 2010 ||
                           c.focusId == 2110 ||
                           (c.focusId >= kFirstSearchFieldId && c.focusId <= kSubfolderCheckId);
  return c.searchState != 0 && searchField;
}

std::string ComboEntryText(HWND combo, int index) {
  const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // Covers CB_ERR, which the combo returns for an index it does not have; cast to a size, it would
  // ask for a huge buffer.
  if (index < 0 || length < 0) return {};
  // CB_GETLBTEXT also writes a terminator, which the length leaves out; the resize below drops it
  // again.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return win::WideToAnsiLenient(text);
}

}  // namespace core::filedialog

// Selects the entry equal to the text, or puts the text at the top of the list as a new entry.
// CB_SETCURSEL sends no selection notification, so both paths set the filter themselves.
void CBxFileBaseDialog::ApplyTypedFileType(const std::string& text) {
  const UINT listId =
      (flags & FileDialogFlags::EditableFileKind) ? kEditableKindListId : kKindListId;
  HWND list = ::GetDlgItem(m_hWnd, static_cast<int>(listId));
  if (!list) return;
  const std::u16string wide = win::AnsiToWideLenient(text);
  // The search ignores case and, starting from -1, covers the whole list. The filter is then taken
  // from the entry found, not from the text as typed.
  const LRESULT equal = ::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wide.c_str()));
  if (equal >= 0) {
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(equal), 0);
    SetFilter(core::filedialog::ParseTypedFileType(
                  core::filedialog::ComboEntryText(list, static_cast<int>(equal)))
                  .pattern.c_str());
    return;
  }
  const core::filedialog::TypedFileType type = core::filedialog::ParseTypedFileType(text);
  // A list longer than the caller's kinds starts with the previous typed
  // entry, which the new one replaces.
  const LRESULT count = ::SendMessageW(list, CB_GETCOUNT, 0, 0);
  // Keeps at most one typed entry: with three caller's kinds the first makes four, and the next
  // finds 4 > 3, deletes entry 0 and inserts itself there.
  if (count > static_cast<LRESULT>(filterNames.size())) ::SendMessageW(list, CB_DELETESTRING, 0, 0);
  const std::u16string entry = win::AnsiToWideLenient(type.Entry());
  ::SendMessageW(list, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  ::SendMessageW(list, CB_SETCURSEL, 0, 0);
  SetFilter(type.pattern.c_str());
}

// Does nothing unless searching is enabled, the pane has one of the date fields and the mode is in
// range. kDateNone disables the fields but leaves their numbers standing, as it yields no range.
void CBxFileBaseDialog::SetDateSearchMode(int mode, core::paths::Date today) {
  using namespace core::filedialog;
  constexpr uint32_t kDateFields = 0x3FF00;
  if (!(flags & FileDialogFlags::SearchEnabled) || !(paneMask2 & kDateFields)) return;
  if (mode < 0 || mode >= kDateModeCount) return;
  const UINT fields[] = {kFromYearId, kFromMonthId, kFromDayId, kToYearId, kToMonthId, kToDayId};
  for (UINT id : fields) {
    if (HWND field = ::GetDlgItem(m_hWnd, static_cast<int>(id))) {
      ::EnableWindow(field, mode != kDateNone);
    }
  }
  if (const std::optional<DateRange> range = DateSearchRange(mode, today)) {
    // Must keep the order of fields, since the loop pairs the two by index.
    const int values[] = {range->from.year, range->from.month, range->from.day,
                          range->to.year,   range->to.month,   range->to.day};
    for (size_t i = 0; i < std::size(fields); ++i) {
      ::SetDlgItemTextW(m_hWnd, static_cast<int>(fields[i]),
                        win::AnsiToWideLenient(std::to_string(values[i])).c_str());
    }
  }
  // The mode doubles as the list index, so the entries must stand in the order of the mode values.
  if (HWND list = ::GetDlgItem(m_hWnd, static_cast<int>(kDateModeListId))) {
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
  }
}

// Without the combo or with an empty text the history stays unchanged. Otherwise the whole list is
// refilled, since a repeated text changes the order and a full history loses its last entry.
void CBxFileBaseDialog::AddSearchHistory(const std::string& text) {
  HWND combo = ::GetDlgItem(m_hWnd, static_cast<int>(core::filedialog::kSearchTextId));
  if (!combo || text.empty()) return;
  core::filedialog::AddSearchHistory(searchHistory_, text);
  // The combo's edit text survives the refill, whatever its length.
  std::u16string edit(static_cast<size_t>(std::max(::GetWindowTextLengthW(combo), 0)) + 1, u'\0');
  ::GetWindowTextW(combo, edit.data(), static_cast<int>(edit.size()));
  ::SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& entry : searchHistory_) {
    ::SendMessageW(combo, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(win::AnsiToWideLenient(entry).c_str()));
  }
  ::SetWindowTextW(combo, edit.c_str());
}
