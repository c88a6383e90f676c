// The search rows of the plain layout's window: shown and hidden by the
// search button (the buttons move, the window grows within the screen),
// the date modes chosen and edited, the fields following the catalog's
// state bits, the typed file kind taken when the list loses the focus,
// the search text kept in its history at OK, and clearing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"
#include "FileDialogSearch.h"
#include "win/ListControls.h"
#include "zidu/Time.h"

namespace filedialogsearchfields_test {

using filedialogtest::ClickToolbarCommand;
using filedialogtest::ItemRectOf;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

// Short names for control ids that the dialog's search code defines. The plain numbers below them
// are ids of the same window.
constexpr UINT kDateList = core::filedialog::kDateModeListId;
constexpr UINT kSearchText = core::filedialog::kSearchTextId;
constexpr UINT kBodyText = core::filedialog::kBodyTextCheckId;
constexpr UINT kSubfolders = core::filedialog::kSubfolderCheckId;
constexpr UINT kSearchLabel = 2086;
constexpr UINT kClearButton = 2090;
// From year, month and day, then to year, month and day. DateTexts and DateTextsOf compare entry
// by entry, so both must keep this order; entries 0 to 2 are the start date, and 2078, the last,
// is the end's day.
constexpr UINT kDateFields[] = {2073, 2074, 2075, 2076, 2077, 2078};

// Runs each test on the guarded state of GuardFileDialogState: a manual clock, a 1024 by 768
// screen and no saved product settings. A search history or a shown row therefore cannot come over
// from an earlier test.
class FileDialogSearchRows : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }

  // An open dialog of the plain layout with the search enabled.
  static void Prepare(CBxFileCommonDialog& dialog, uint32_t more = 0) {
    // The flags are added to those the dialog starts with, so its defaults stay; a test passes in
    // more what it needs on top.
    dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::SearchEnabled | more;
  }

  testsupport::ProcessStateGuard guard_;
};

HWND Control(HWND window, UINT id) { return GetDlgItem(window, static_cast<int>(id)); }

// The cancel is posted, not sent, so the step that calls this returns before the dialog handles it
// and ends its modal loop. TakeStep hands a step a null window once the dialog is gone; then there
// is nothing to post.
void Close(HWND window) {
  if (window) PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Reads the style of the framework's item rather than asking a window, so it goes by the dialog's
// own record of the control. An id the dialog does not have counts as disabled.
bool Enabled(CBxFileBaseDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item && !(item->Style() & WS_DISABLED);
}

// An id the dialog does not have gives an empty text, the same as an empty field.
std::u16string Text(CBxFileBaseDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item ? item->GetWindowText() : std::u16string();
}

// The entries come in list order, turned from the system code page into UTF-16 so that they
// compare with the tests' literals. A negative count, the combo box's error answer, gives an empty
// list.
std::vector<std::u16string> Entries(HWND combo) {
  std::vector<std::u16string> entries;
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    entries.push_back(win::AnsiToWideLenient(core::filedialog::ComboEntryText(combo, i)));
  }
  return entries;
}

// The date fields' texts, from year to to day.
std::vector<std::u16string> DateTexts(CBxFileBaseDialog& dialog) {
  std::vector<std::u16string> texts;
  for (UINT id : kDateFields) texts.push_back(Text(dialog, id));
  return texts;
}

// The texts the six date fields should show for a range, in the order of kDateFields. Numbers are
// not padded: March is "3", not "03".
std::vector<std::u16string> DateTextsOf(const core::filedialog::DateRange& range) {
  std::vector<std::u16string> texts;
  for (int value : {range.from.year, range.from.month, range.from.day, range.to.year,
                    range.to.month, range.to.day}) {
    texts.push_back(win::AnsiToWideLenient(std::to_string(value)));
  }
  return texts;
}

core::paths::Date Today() {
  const CTime now = CTime::GetCurrentTime();
  return {now.GetYear(), now.GetMonth(), now.GetDay()};
}

// The user picks a date mode from the list.
void ChooseDateMode(HWND window, int mode) {
  // The mode is the entry's index in the list: 4 picks 先月中, the fifth entry.
  HWND list = Control(window, kDateList);
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
  // CB_SETCURSEL does not notify the parent, so the notice a real choice would cause is sent by
  // hand. It is sent and not posted, so the dialog has handled it when this function returns and
  // the callers can read the fields at once.
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(kDateList, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list));
}

// The run has three steps: measure and click, measure the shown rows and click again, measure once
// more. Each click is the last act of its step and its effect is read in the next one.
TEST_F(FileDialogSearchRows, TheSearchButtonShowsTheRowsBelowTheNameAndHidesThemAgain) {
  struct Case {
    const char* name;
    int screenHeight;
  };
  // A tall screen, and one on which the grown window would not fit.
  const Case cases[] = {{"room", 768}, {"short screen", 420}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the dialog runs, since the fitting depends on it. The fixture's guard puts the
    // height back to 768 for other tests.
    BwSetSystemMetric(SM_CYSCREEN, c.screenHeight);
    CBxFileCommonDialog dialog;
    Prepare(dialog);
    RECT okBefore{}, okShown{}, okHidden{}, rowsShown{}, lastRowShown{};
    int heightBefore = 0, heightShown = 0, heightHidden = 0;
    // Both start at the value the checks reject, so a step that never ran fails the test.
    // rowsHiddenAgain receives the date list's visibility after the second click, hence the check
    // that it is false.
    bool rowsVisible = false, rowsHiddenAgain = true;
    std::vector<std::u16string> modes;
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         okBefore = ItemRectOf(window, IDOK);
                         RECT r{};
                         GetWindowRect(window, &r);
                         heightBefore = r.bottom - r.top;
                         ClickToolbarCommand(window, 60206);
                       }},
                      {USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         okShown = ItemRectOf(window, IDOK);
                         rowsShown = ItemRectOf(window, kDateList);
                         lastRowShown = ItemRectOf(window, kSubfolders);
                         RECT r{};
                         GetWindowRect(window, &r);
                         heightShown = r.bottom - r.top;
                         rowsVisible = IsWindowVisible(Control(window, kDateList)) &&
                                       IsWindowVisible(Control(window, kSearchText));
                         modes = Entries(Control(window, kDateList));
                         ClickToolbarCommand(window, 60206);
                       }},
                      {USER_TIMER_MINIMUM, [&](HWND window) {
                         okHidden = ItemRectOf(window, IDOK);
                         RECT r{};
                         GetWindowRect(window, &r);
                         heightHidden = r.bottom - r.top;
                         rowsHiddenAgain = IsWindowVisible(Control(window, kDateList));
                         Close(window);
                       }}});
    EXPECT_TRUE(rowsVisible);
    // The buttons went below the rows, which stand where the buttons stood
    // (higher by what the window first gave up to fit on the screen).
    const int rows = okShown.top - rowsShown.top;
    EXPECT_GE(okShown.top, lastRowShown.bottom);
    // What the window must give up so that it still fits once the rows are added. For example, a
    // window 400 high with rows of 80 on the 420 screen gives up 400 + 80 - 420 = 60: it goes to
    // 340, the rows start 60 higher than OK stood, and the shown window is 420 high. On the 768
    // screen the difference is negative and the shrink is 0.
    const int shrink = std::max(0, heightBefore + rows - c.screenHeight);
    EXPECT_EQ(rowsShown.top, okBefore.top - shrink);
    EXPECT_EQ(heightShown, heightBefore - shrink + rows);
    // Makes sure the two cases really differ: if the dialog's layout became lower, the short
    // screen might no longer force a shrink and would test nothing new.
    EXPECT_EQ(c.screenHeight == 420, shrink > 0);  // the short screen is too short
    // Hiding takes away the rows' height but does not give back the shrink. In the example above
    // the window ends at 420 - 80 = 340, not at its first 400, and OK stands where the rows began.
    EXPECT_EQ(okHidden.top, rowsShown.top);
    EXPECT_EQ(heightHidden, heightShown - rows);
    EXPECT_FALSE(rowsHiddenAgain);
    // The order matters as well as the texts, because ChooseDateMode and the mode checks use the
    // index as the mode.
    EXPECT_EQ(modes, (std::vector<std::u16string>{u"しない", u"日時指定", u"先週中", u"今週中",
                                                  u"先月中", u"今月中", u"昨年中", u"今年中",
                                                  u"一週間以内", u"一月以内", u"一年以内"}));
  }
}

// The counterpart of the test above: SearchEnabled is not set, and the command must change
// nothing.
TEST_F(FileDialogSearchRows, WithoutTheSearchTheRowsStayHidden) {
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  bool visible = true;
  RECT okBefore{}, okAfter{};
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       okBefore = ItemRectOf(window, IDOK);
                       // Without the search the toolbar has no button for this command, and
                       // ClickToolbarCommand would fail, so the command goes straight to the
                       // window. Being sent, it has been handled when the next line looks.
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60206, 0), 0);
                       visible = IsWindowVisible(Control(window, kDateList));
                       okAfter = ItemRectOf(window, IDOK);
                       Close(window);
                     }}});
  EXPECT_FALSE(visible);
  EXPECT_EQ(okAfter.top, okBefore.top);
}

TEST_F(FileDialogSearchRows, AChosenDateModeFillsTheFieldsAndAnEditTakesTheGivenDates) {
  CBxFileCommonDialog dialog;
  Prepare(dialog);
  core::paths::Date today{};
  std::vector<std::u16string> atStart, afterMode;
  bool enabledAtStart = true, enabledAfterMode = false;
  int modeAfterEdit = -1;
  std::u16string dayAfterEdit;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       // Taken in the same step that reads the fields, so that the expected dates
                       // belong to the same day.
                       today = Today();
                       ClickToolbarCommand(window, 60206);
                       atStart = DateTexts(dialog);
                       enabledAtStart = Enabled(dialog, 2073);
                       // Both the texts and the enabled state are read right after the choice. The
                       // first and the last field stand for the six.
                       ChooseDateMode(window, 4);  // last month
                       afterMode = DateTexts(dialog);
                       enabledAfterMode = Enabled(dialog, 2073) && Enabled(dialog, 2078);
                       // The user makes the end a 31st, then its month February.
                       SetWindowTextW(Control(window, 2078), u"31");
                       // The day must be typed before the month, since it is the month's change
                       // that has to pull the day down. With a today of 15 January 2024 the range
                       // ends in December 2023; the day 31 is valid there, and February 2023 then
                       // cuts it to 28. Where last month has 30 days, the day is still too high
                       // for February.
                       SetWindowTextW(Control(window, 2077), u"2");
                       dayAfterEdit = Text(dialog, 2078);
                       modeAfterEdit = static_cast<int>(
                           SendMessageW(Control(window, kDateList), CB_GETCURSEL, 0, 0));
                       Close(window);
                     }}});
  const std::u16string year = win::AnsiToWideLenient(std::to_string(today.year));
  const std::u16string month = win::AnsiToWideLenient(std::to_string(today.month));
  const std::u16string day = win::AnsiToWideLenient(std::to_string(today.day));
  EXPECT_EQ(atStart, (std::vector<std::u16string>{year, month, day, year, month, day}));
  EXPECT_FALSE(enabledAtStart);
  // The dialog must show the same range that DateSearchRange computes for the mode and this day.
  EXPECT_EQ(afterMode, DateTextsOf(*core::filedialog::DateSearchRange(4, today)));
  EXPECT_TRUE(enabledAfterMode);
  // Editing a field turns the chosen mode into the given dates, as the fields no longer match
  // "last month".
  EXPECT_EQ(modeAfterEdit, core::filedialog::kDateGiven);
  const int endYear = core::filedialog::DateSearchRange(4, today)->to.year;
  EXPECT_EQ(dayAfterEdit,
            win::AnsiToWideLenient(std::to_string(core::paths::DaysInMonth(endYear, 2))));
}

TEST_F(FileDialogSearchRows, TheFieldsFollowTheCatalogsStateBits) {
  struct Case {
    const char* name;
    uint32_t flags;
    bool bodyTextBack;  // the body-text box is enabled again when its bit clears
  };
  const Case cases[] = {{"plain", 0, true},
                        {"no body text", FileDialogFlags::NoBodyTextSearch, false}};
  // The order ties the two result lists together: the body-text box is third here, and so is
  // bodyTextBack in the expected list.
  const UINT fields[] = {kSearchText, kSearchLabel, kBodyText, kSubfolders, kClearButton,
                         kDateList};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1,
                                              FileDialogFlags::SearchEnabled | c.flags);
    std::vector<bool> whileSet, afterClear;
    int modeWhileSet = -1, modeAfterClear = -1;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         ClickToolbarCommand(window, 60206);
                         // A mode other than the first is chosen beforehand, so the test can tell
                         // a restored choice from a reset one.
                         ChooseDateMode(window, 5);  // this month
                         // The five bits are reported together and all six fields are expected to
                         // go disabled. The test does not tell which bit governs which field.
                         filedialogcommandtest::ReportEngineState(
                             dialog, 0x80 | 0x100 | 0x200 | 0x8000 | 0x1000);
                         for (UINT id : fields) whileSet.push_back(Enabled(dialog, id));
                         modeWhileSet = static_cast<int>(
                             SendMessageW(Control(window, kDateList), CB_GETCURSEL, 0, 0));
                         // A state of 0 clears the bits again. The fields come back, except a
                         // body-text box that the dialog's own flag keeps off.
                         filedialogcommandtest::ReportEngineState(dialog, 0);
                         for (UINT id : fields) afterClear.push_back(Enabled(dialog, id));
                         modeAfterClear = static_cast<int>(
                             SendMessageW(Control(window, kDateList), CB_GETCURSEL, 0, 0));
                         Close(window);
                       }}});
    EXPECT_EQ(whileSet, std::vector<bool>(std::size(fields), false));
    EXPECT_EQ(afterClear, (std::vector<bool>{true, true, c.bodyTextBack, true, true, true}));
    EXPECT_EQ(modeWhileSet, core::filedialog::kDateNone);
    // While the bits were set the list showed no date mode, yet the user's choice was remembered
    // and returns.
    EXPECT_EQ(modeAfterClear, core::filedialog::kDateThisMonth);
  }
}

TEST_F(FileDialogSearchRows, ATypedKindBecomesAnEntryWhenTheUserLeavesTheList) {
  CBxFileCommonDialog dialog;
  Prepare(dialog, FileDialogFlags::EditableFileKind);
  // The dialog takes its kind names in the system code page.
  dialog.filterNames = {win::WideToAnsiLenient(u"文書(*.bdd)"),
                        win::WideToAnsiLenient(u"すべて(*.*)")};
  std::vector<std::u16string> entries;
  std::string filter;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       HWND kinds = Control(window, CBxFileBaseDialog::kEditableKindListId);
                       // The list needs the focus first: the typed text is taken up when the focus
                       // leaves it, two lines below, and without this line there would be no focus
                       // to lose.
                       SetFocus(kinds);
                       SetWindowTextW(kinds, u"Pics(*.png)");
                       SetFocus(Control(window, CBxFileBaseDialog::kFileListId));
                       entries = Entries(kinds);
                       filter = dialog.Filter();
                       Close(window);
                     }}});
  // The typed kind goes in front of the given ones, and the filter becomes the pattern between its
  // parentheses.
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"Pics(*.png)", u"文書(*.bdd)", u"すべて(*.*)"}));
  EXPECT_EQ(filter, "*.png");
}

TEST_F(FileDialogSearchRows, TheSearchTextOfAnOkIsKeptAndComesBackNextTime) {
  // Both dialogs get the same record id and path, so the second looks where the first one saved.
  auto prepare = [](CBxFileCommonDialog& dialog) {
    Prepare(dialog);
    dialog.recordId = 2003;
    dialog.recordPath = "\\Dravik\\11.0\\USER\\Dialog2\\";
  };
  {
    // The first dialog is destroyed at the end of this block, so what the second one shows must
    // come from the saved settings and not from a living object.
    CBxFileCommonDialog first;
    prepare(first);
    first.fileName = "plan.bdd";
    const INT_PTR result = RunModal(first, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                               ClickToolbarCommand(window, 60206);
                                               SetWindowTextW(Control(window, kSearchText),
                                                              u"議事録");
                                               // Posted for the same reason as in Close: the step
                                               // returns before OK ends the run.
                                               PostMessageW(window, WM_COMMAND,
                                                            MAKEWPARAM(IDOK, BN_CLICKED), 0);
                                             }}});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(first.SearchHistory(), std::vector<std::string>{win::WideToAnsiLenient(u"議事録")});
  }
  CBxFileCommonDialog second;
  prepare(second);
  std::vector<std::u16string> history;
  bool shown = false;
  // The search button is not clicked here. That the rows are visible shows that their state was
  // kept along with the text.
  RunModal(second, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       history = Entries(Control(window, kSearchText));
                       shown = IsWindowVisible(Control(window, kSearchText));
                       Close(window);
                     }}});
  EXPECT_EQ(history, std::vector<std::u16string>{u"議事録"});
  EXPECT_TRUE(shown);
  EXPECT_TRUE(second.SearchFieldsShown());
}

TEST_F(FileDialogSearchRows, TheClearButtonEmptiesTheSearch) {
  CBxFileCommonDialog dialog;
  Prepare(dialog);
  std::vector<std::u16string> dates;
  int mode = -1;
  // Start values that no check accepts, as with "left" below, so that a clear that was never read
  // cannot pass as an empty search.
  LRESULT body = -1, subfolders = -1;
  std::u16string text = u"left", name = u"left";
  bool nameFocused = false;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       ClickToolbarCommand(window, 60206);
                       // Mode 7 is 今年中. This and the next lines give each part of the search a
                       // value other than its cleared one, so that each check shows a change.
                       ChooseDateMode(window, 7);
                       SendMessageW(Control(window, kBodyText), BM_SETCHECK, BST_CHECKED, 0);
                       SendMessageW(Control(window, kSubfolders), BM_SETCHECK, BST_CHECKED, 0);
                       SetWindowTextW(Control(window, kSearchText), u"議事録");
                       dialog.SetFileNameText("*.bdd");
                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(kClearButton, BN_CLICKED),
                                    reinterpret_cast<LPARAM>(Control(window, kClearButton)));
                       dates = DateTexts(dialog);
                       mode = static_cast<int>(
                           SendMessageW(Control(window, kDateList), CB_GETCURSEL, 0, 0));
                       body = SendMessageW(Control(window, kBodyText), BM_GETCHECK, 0, 0);
                       subfolders = SendMessageW(Control(window, kSubfolders), BM_GETCHECK, 0, 0);
                       text = Text(dialog, kSearchText);
                       name = Text(dialog, CBxFileBaseDialog::kNameFieldId);
                       // The name field may hold its edit control as a child window, which then
                       // has the focus, so a child counts as well.
                       HWND focus = GetFocus();
                       HWND field = Control(window, CBxFileBaseDialog::kNameFieldId);
                       nameFocused = focus == field || IsChild(field, focus);
                       Close(window);
                     }}});
  const core::paths::Date today = Today();
  // Cleared date fields are not empty: both ends show today, as in a dialog just opened.
  EXPECT_EQ(dates, DateTextsOf({today, today}));
  EXPECT_EQ(mode, core::filedialog::kDateNone);
  EXPECT_EQ(body, BST_UNCHECKED);
  EXPECT_EQ(subfolders, BST_UNCHECKED);
  EXPECT_EQ(text, u"");
  EXPECT_EQ(name, u"");
  EXPECT_TRUE(nameFocused);
}

}  // namespace filedialogsearchfields_test

namespace filedialogsearchfields_test {

// A date field the user edits is held within its range (the years 1980 to
// 2079, the months 1 to 12, the days of the date's month) once more typing
// cannot bring it back; a value on its way ("2" of "2024") stays.
TEST_F(FileDialogSearchRows, AnEditedDateFieldIsHeldWithinItsRange) {
  struct Case {
    const char* name;
    // From year, month, day as typed, in this order.
    const char16_t* typed[3];
    std::vector<std::u16string> held;
  };
  // A lone "2" may still become 2024, so it stays, though it is below 1980. "1900" has its four
  // digits and is raised to 1980; "00" becomes 1. The day's limit follows the month already held:
  // 13 is cut to 12, so 40 becomes December's 31, and 30 in February 2023 becomes 28.
  const Case cases[] = {
      {"in range", {u"2023", u"2", u"28"}, {u"2023", u"2", u"28"}},
      {"on the way", {u"2", u"1", u"3"}, {u"2", u"1", u"3"}},
      {"too early, month 13, day 40", {u"1900", u"13", u"40"}, {u"1980", u"12", u"31"}},
      {"too late, month 00, day 00", {u"2100", u"00", u"00"}, {u"2079", u"1", u"1"}},
      {"a day past February", {u"2023", u"2", u"30"}, {u"2023", u"2", u"28"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    Prepare(dialog);
    std::vector<std::u16string> held;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         ClickToolbarCommand(window, 60206);
                         // Mode 1, the given dates, is chosen before typing.
                         ChooseDateMode(window, 1);
                         // Typed in the order year, month, day, because the day is measured
                         // against the year and month that stand in the fields at that time.
                         for (int i = 0; i < 3; ++i) {
                           SetWindowTextW(Control(window, kDateFields[i]), c.typed[i]);
                         }
                         // Read after all three are typed, as a change of month can still alter
                         // the day.
                         for (int i = 0; i < 3; ++i) held.push_back(Text(dialog, kDateFields[i]));
                         Close(window);
                       }}});
    EXPECT_EQ(held, c.held);
  }
}

}  // namespace filedialogsearchfields_test
