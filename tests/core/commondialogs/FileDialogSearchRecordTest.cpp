// The search condition record a running plain-layout dialog hands its
// catalog before each listing, read back from the catalog stand-in: the
// name the user typed becomes the name pattern once (then the name
// history holds it), a name the dialog wrote or one that reads as a path
// is left out, and the date fields carry the range of the chosen date mode
// while the search rows are shown.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"
#include "FileDialogSearch.h"
#include "bwvda/VdaCatalogScript.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "zidu/Time.h"

namespace filedialogsearchrecord_test {

using filedialogcommandtest::Close;
using filedialogcommandtest::Control;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

// What one listing's filter call carried: its arguments (the reserved
// word, 1 for a record, the record's flags, with flag 0x20 the range's two
// times) and its text (the name pattern and "|" before the kind patterns).
struct Filter {
  std::vector<int64_t> args;
  std::u16string text;
};

// The filter calls from the call numbered from on.
std::vector<Filter> Filters(size_t from) {
  std::vector<Filter> filters;
  const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
  for (size_t i = from; i < calls.size(); ++i) {
    if (calls[i].slot == 8) filters.push_back({calls[i].args, calls[i].text});
  }
  return filters;
}

// The user types the text into the name field.
void TypeName(HWND window, const char16_t* text) {
  HWND name = Control(window, CBxFileBaseDialog::kNameFieldId);
  SetWindowTextW(name, text);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(CBxFileBaseDialog::kNameFieldId, CBN_EDITCHANGE),
               reinterpret_cast<LPARAM>(name));
}

int Rows(HWND window) {
  return static_cast<int>(
      SendMessageW(Control(window, CBxFileBaseDialog::kFileListId), LVM_GETITEMCOUNT, 0, 0));
}

// Lists the current folder again (60208) and waits for the listing; the
// filter calls it made.
std::vector<Filter> Relist(CBxFileBaseDialog& dialog, HWND window) {
  const size_t from = BwVdaCatalogCalls().size();
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(60208, 0), 0);
  filedialogcommandtest::WaitForListing(dialog);
  return Filters(from);
}

std::u16string NameText(HWND window) {
  char16_t text[64] = {};
  GetWindowTextW(Control(window, CBxFileBaseDialog::kNameFieldId), text, 64);
  return text;
}

class FileDialogSearchRecord : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

// Without the search only OK takes a name: the listing's record has no
// name flag (the kind flag stays as the stand-in lists every kind).
TEST_F(FileDialogSearchRecord, ATypedNameFiltersOneListingAndGoesIntoTheHistory) {
  struct Case {
    const char* what;
    bool typed;  // the user typed it (else the dialog wrote it)
    const char16_t* name;
    bool used;  // the listing's record carries it
  };
  const Case cases[] = {
      {"typed pattern", true, u"p*", true},
      {"written by the dialog", false, u"p*", false},
      // A plain name reads as a path: only a pattern searches.
      {"a name that reads as a path", true, u"plan.bdd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::SearchEnabled);
    std::vector<Filter> first, second;
    int rows = -1;
    std::u16string nameAfter, historyTop;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         if (c.typed) {
                           TypeName(window, c.name);
                         } else {
                           dialog.SetFileNameText(win::WideToAnsiLenient(c.name).c_str());
                         }
                         first = Relist(dialog, window);
                         rows = Rows(window);
                         HWND name = Control(window, CBxFileBaseDialog::kNameFieldId);
                         historyTop =
                             win::AnsiToWideLenient(core::filedialog::ComboEntryText(name, 0));
                         second = Relist(dialog, window);
                         nameAfter = NameText(window);
                         Close(window);
                       }}});
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    ASSERT_GE(first[0].args.size(), 3u);
    // The name takes part (flag 0x1) with the search enabled, whether a
    // name is left or not.
    EXPECT_TRUE(first[0].args[2] & 0x1);
    EXPECT_EQ(first[0].text.find(u'|') != std::u16string::npos, c.used)
        << win::WideToAnsiLenient(first[0].text);
    if (c.used) {
      EXPECT_EQ(first[0].text.substr(0, first[0].text.find(u'|')), c.name);
      // The folder and plan.bdd.
      EXPECT_EQ(rows, 2);
      EXPECT_EQ(historyTop, c.name);
    } else {
      // Every item: the folder and the three files.
      EXPECT_EQ(rows, 4);
      EXPECT_EQ(historyTop, u"");
    }
    // The next listing takes no name: the dialog wrote the field since
    // (the history put it there). The field keeps its text.
    EXPECT_EQ(second[0].text.find(u'|'), std::u16string::npos);
    EXPECT_EQ(nameAfter, c.name);
  }
}

uint64_t DayStart(std::chrono::year_month_day day) {
  using namespace std::chrono;
  const auto days = (sys_days{day} - sys_days{year{1601} / January / 1}).count();
  return static_cast<uint64_t>(days) * 864000000000ull;
}

uint64_t DayStart(core::paths::Date date) {
  using namespace std::chrono;
  return DayStart(year{date.year} / month{date.month} / day{date.day});
}

// The date fields take part (flag 0x20) in every listing; their range only
// while the rows are shown and a mode other than "しない" is chosen: the
// start of its first day and the last moment of its last.
TEST_F(FileDialogSearchRecord, TheShownDateModeGoesWithTheListingAsItsRange) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::SearchEnabled);
  core::paths::Date today{};
  std::vector<Filter> hidden, shownNone, shownLastMonth;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       const CTime now = CTime::GetCurrentTime();
                       today = {static_cast<uint16_t>(now.GetYear()),
                                static_cast<uint16_t>(now.GetMonth()),
                                static_cast<uint16_t>(now.GetDay())};
                       HWND list = Control(window, core::filedialog::kDateModeListId);
                       SendMessageW(list, CB_SETCURSEL, 4, 0);
                       hidden = Relist(dialog, window);
                       filedialogtest::ClickToolbarCommand(window, 60206);
                       SendMessageW(list, CB_SETCURSEL, 0, 0);
                       shownNone = Relist(dialog, window);
                       dialog.SetDateSearchMode(core::filedialog::kDateLastMonth, today);
                       shownLastMonth = Relist(dialog, window);
                       Close(window);
                     }}});
  for (const auto* filters : {&hidden, &shownNone, &shownLastMonth}) {
    ASSERT_FALSE(filters->empty());
    ASSERT_EQ(filters->front().args.size(), 5u);
    EXPECT_TRUE(filters->front().args[2] & 0x20);
  }
  EXPECT_EQ(hidden[0].args[3], 0);
  EXPECT_EQ(hidden[0].args[4], 0);
  EXPECT_EQ(shownNone[0].args[3], 0);
  const auto range = core::filedialog::DateSearchRange(core::filedialog::kDateLastMonth, today);
  ASSERT_TRUE(range);
  core::paths::Date after = range->to;
  after = core::paths::AddToDate(after, 0, 0, 1);
  EXPECT_EQ(static_cast<uint64_t>(shownLastMonth[0].args[3]), DayStart(range->from));
  EXPECT_EQ(static_cast<uint64_t>(shownLastMonth[0].args[4]), DayStart(after) - 1);
}

// Choosing a date mode, editing a date field and clearing the search each
// list the folder again, with the record as the fields then hold it.
TEST_F(FileDialogSearchRecord, ADateModeAnEditedDateAndClearingTheSearchListAgain) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::SearchEnabled);
  core::paths::Date today{};
  std::vector<Filter> chosen, edited, cleared, shown;
  RunModal(dialog,
           {{USER_TIMER_MINIMUM, [&](HWND window) {
               filedialogcommandtest::WaitForListing(dialog);
               const CTime now = CTime::GetCurrentTime();
               today = {static_cast<uint16_t>(now.GetYear()), static_cast<uint16_t>(now.GetMonth()),
                        static_cast<uint16_t>(now.GetDay())};
               const auto after = [&](const std::function<void()>& action) {
                 const size_t from = BwVdaCatalogCalls().size();
                 action();
                 filedialogtest::Pump();
                 filedialogcommandtest::WaitForListing(dialog);
                 return Filters(from);
               };
               shown = after([&] { filedialogtest::ClickToolbarCommand(window, 60206); });
               HWND list = Control(window, core::filedialog::kDateModeListId);
               chosen = after([&] {
                 SendMessageW(list, CB_SETCURSEL, core::filedialog::kDateLastMonth, 0);
                 SendMessageW(window, WM_COMMAND,
                              MAKEWPARAM(core::filedialog::kDateModeListId, CBN_SELCHANGE),
                              reinterpret_cast<LPARAM>(list));
               });
               edited = after([&] {
                 HWND year = Control(window, core::filedialog::kFromYearId);
                 SetWindowTextW(year, u"2001");
               });
               cleared = after([&] {
                 HWND button = Control(window, core::filedialog::kSearchClearButtonId);
                 SendMessageW(window, WM_COMMAND,
                              MAKEWPARAM(core::filedialog::kSearchClearButtonId, BN_CLICKED),
                              reinterpret_cast<LPARAM>(button));
               });
               Close(window);
             }}});
  // Showing the rows starts no search.
  EXPECT_TRUE(shown.empty());
  const auto range = core::filedialog::DateSearchRange(core::filedialog::kDateLastMonth, today);
  ASSERT_TRUE(range);
  const uint64_t end = DayStart(core::paths::AddToDate(range->to, 0, 0, 1)) - 1;
  ASSERT_EQ(chosen.size(), 1u);
  ASSERT_EQ(chosen[0].args.size(), 5u);
  EXPECT_EQ(static_cast<uint64_t>(chosen[0].args[3]), DayStart(range->from));
  EXPECT_EQ(static_cast<uint64_t>(chosen[0].args[4]), end);
  ASSERT_FALSE(edited.empty());
  ASSERT_EQ(edited.back().args.size(), 5u);
  EXPECT_EQ(static_cast<uint64_t>(edited.back().args[3]),
            DayStart({2001, range->from.month, range->from.day}));
  EXPECT_EQ(static_cast<uint64_t>(edited.back().args[4]), end);
  // Cleared: the mode is "しない" again, and no range goes.
  ASSERT_EQ(cleared.size(), 1u);
  ASSERT_EQ(cleared[0].args.size(), 5u);
  EXPECT_EQ(cleared[0].args[3], 0);
  EXPECT_EQ(cleared[0].args[4], 0);
}

}  // namespace filedialogsearchrecord_test

namespace filedialogsearchrecord_test {

// The search text goes into the search history when a record is built for
// a listing, before any OK; only a shown, non-empty text does.
TEST_F(FileDialogSearchRecord, TheShownSearchTextEntersTheHistoryWithTheListing) {
  const struct {
    const char* what;
    bool shown;
    const char16_t* text;
    std::vector<std::string> history;
  } cases[] = {
      {"shown text", true, u"budget", {"budget"}},
      {"empty text", true, u"", {}},
      {"hidden text", false, u"budget", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::SearchEnabled);
    std::vector<std::string> history;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         HWND text = GetDlgItem(window, 2087);
                         if (!text) {
                           text = CreateWindowExW(
                               0, u"COMBOBOX", u"", WS_CHILD | CBS_DROPDOWN, 0, 0, 80, 100, window,
                               reinterpret_cast<HMENU>(UINT_PTR{2087}), nullptr, nullptr);
                         }
                         ShowWindow(text, c.shown ? SW_SHOW : SW_HIDE);
                         SetWindowTextW(text, c.text);
                         Relist(dialog, window);
                         history = dialog.SearchHistory();
                         Close(window);
                       }}});
    EXPECT_EQ(history, c.history);
  }
}

}  // namespace filedialogsearchrecord_test
