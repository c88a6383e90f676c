// The file dialog's search fields: the ranges of the modification-date
// modes (list 2072), the typed file type of the kind list, the string
// search history (combo 2087) and the search condition record the dialog
// hands to the folder view engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PathUtilities.h"
#include "bwvda/VdaContainer.h"
#include "win/Window.h"

namespace core::filedialog {

// Controls of the search fields.
inline constexpr unsigned kDateModeListId = 2072;
inline constexpr unsigned kFromYearId = 2073;
inline constexpr unsigned kFromMonthId = 2074;
inline constexpr unsigned kFromDayId = 2075;
inline constexpr unsigned kToYearId = 2076;
inline constexpr unsigned kToMonthId = 2077;
inline constexpr unsigned kToDayId = 2078;
inline constexpr unsigned kSearchTextId = 2087;
inline constexpr unsigned kBodyTextCheckId = 2088;
inline constexpr unsigned kSubfolderCheckId = 2089;
inline constexpr unsigned kFirstSearchFieldId = 2071;
inline constexpr unsigned kSearchClearButtonId = 2090;

// The search state word: the user edited the name field (or the fields
// are cleared to list without conditions), and another search field was
// edited.
inline constexpr uint32_t kSearchNameTyped = 0x1;
inline constexpr uint32_t kSearchFieldEdited = 0x80000000;

// What decides the OK button's caption (IsChoiceOk): with it "検索",
// without it "OK".
struct OkCaptionContext {
  uint16_t kind = 1;
  uint32_t searchState = 0;
  // The focused control, or the control focused before when the focus is
  // on OK (0: none).
  unsigned focusId = 0;
  bool focusOnOk = false;
  bool hasEngine = true;
  // The file list has a focused item, and it is a plain file.
  bool listItemFocused = false;
  bool focusedItemIsFile = false;
  // The option block's name is not empty and the name field holds it.
  bool nameFieldHoldsStartName = false;
};
bool IsChoiceOk(const OkCaptionContext& context);

// Date modes, in the order of list 2072.
enum DateSearchMode {
  kDateNone = 0,
  kDateGiven = 1,
  kDateLastWeek = 2,
  kDateThisWeek = 3,
  kDateLastMonth = 4,
  kDateThisMonth = 5,
  kDateLastYear = 6,
  kDateThisYear = 7,
  kDateWithinWeek = 8,
  kDateWithinMonth = 9,
  kDateWithinYear = 10,
};
inline constexpr int kDateModeCount = 11;

// A date range as the fields show it: both ends belong to it.
struct DateRange {
  paths::Date from;
  paths::Date to;
};

// Sunday 0 to Saturday 6; -1 for a month outside 1-12.
int DayOfWeek(paths::Date date);

// The range a mode from 2 to 10 sets, from today; nothing for modes 0 and
// 1, which keep the fields' values, for unknown modes and for a today
// whose month is outside 1-12. The end the
// rules give is the first day after the range; the range ends a day
// before it.
std::optional<DateRange> DateSearchRange(int mode, paths::Date today);

// A text typed into the kind list, made an entry: "Pics(*.png)" keeps its
// description and pattern; a text without "(" is the pattern of an entry
// described as "指定のﾌｧｲﾙ"; an empty pattern is "*.*", a pattern starting
// with "." gets "*" before it, and one with neither "*" nor "?" gets "*.*"
// appended.
struct TypedFileType {
  std::string description;
  std::string pattern;
  // The entry as the list shows it: the description, then the pattern in
  // parentheses.
  std::string Entry() const { return description + "(" + pattern + ")"; }
};
TypedFileType ParseTypedFileType(const std::string& text);
// The description of a typed pattern without one, in the system code page.
std::string SpecifiedFilesText();

// The text of a combo box's entry in the system code page; empty for no
// entry.
std::string ComboEntryText(HWND combo, int index);

// The string search history keeps this many entries, newest first.
inline constexpr size_t kSearchHistoryLength = 9;
// Puts text at the top of the history, removing an equal entry and the
// oldest beyond nine; an empty text changes nothing.
void AddSearchHistory(std::vector<std::string>& history, const std::string& text);

// What the search fields hold when a search condition record is built.
// A field the dialog lacks leaves its flag clear.
struct SearchConditions {
  // The name pattern; with it the name takes part.
  std::optional<std::u16string> name;
  // The file kind patterns; none leaves the list out.
  std::vector<std::u16string> kindPatterns;
  // The dialog has date fields; with dates, their range (both ends
  // included) takes part.
  bool dateFields = false;
  std::optional<DateRange> dates;
  // The search text field and its text (an empty text leaves it null).
  std::optional<std::u16string> text;
  std::optional<bool> bodyText;
  std::optional<bool> subfolders;
};

// The search condition record "VRS" (48 bytes, little-endian): flags at 0
// (0x1 name, 0x10 kind patterns, 0x20 date fields, 0x40 search text field,
// 0x80 body-text check box, 0x100 subfolder check box), the name's text
// object at 4, bytes 8-15 left zero, the kind patterns' list ("LST" of
// "STR") at 16, the start of the range at 20 and its end at 28 (the
// library's time of the day after the last, less 1; each with its high 32
// bits first), the search text's object at 36, the body-text and
// subfolder boxes at 40 and 44 (1 when checked). The record's object
// fields hold 32-bit pointer handles (win/PointerHandles.h) of the
// objects. The record owns them and frees them with itself.
namespace record {
inline constexpr uint32_t kName = 0x1;
inline constexpr uint32_t kKindPatterns = 0x10;
inline constexpr uint32_t kDates = 0x20;
inline constexpr uint32_t kText = 0x40;
inline constexpr uint32_t kBodyText = 0x80;
inline constexpr uint32_t kSubfolders = 0x100;
inline constexpr uint32_t kBytes = 48;
inline constexpr size_t kFlagsAt = 0;
inline constexpr size_t kNameAt = 4;
inline constexpr size_t kPatternsAt = 16;
inline constexpr size_t kStartAt = 20;
inline constexpr size_t kEndAt = 28;
inline constexpr size_t kTextAt = 36;
inline constexpr size_t kBodyTextAt = 40;
inline constexpr size_t kSubfoldersAt = 44;
}  // namespace record

class SearchConditionRecord {
 public:
  // An empty record (Get() null) when the library refuses an object.
  explicit SearchConditionRecord(const SearchConditions& conditions);
  ~SearchConditionRecord();
  SearchConditionRecord(const SearchConditionRecord&) = delete;
  SearchConditionRecord& operator=(const SearchConditionRecord&) = delete;

  // The record object ("VRS"); null when it could not be made.
  VdaObject Get() const { return record_; }

 private:
  // Makes an object the record owns and puts its handle at the offset.
  bool PutObject(size_t at, VdaObject object);
  bool PutTime(size_t at, paths::Date date, int64_t adjust);
  void Release();

  VdaObject record_ = nullptr;
  std::vector<VdaObject> owned_;
  std::vector<uint32_t> handles_;
};

}  // namespace core::filedialog
