// The search fields: the date ranges of the date modes, the typed file
// type, the string search history, the search condition record "VRS" with
// its byte layout, and the dialog's side (the typed kind entry and OK
// re-captioned while the user types a search).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "../../core/controls/CatalogBrowser.h"
#include "FileCommonDialog.h"
#include "FileDialogCommands.h"
#include "FileDialogRun.h"
#include "FileDialogSearch.h"
#include "bwvda/VdaAttributes.h"
#include "win/ByteOrder.h"
#include "win/ListControls.h"
#include "win/PointerHandles.h"
#include "win/Text.h"

namespace filedialogsearch_test {

using core::filedialog::DateRange;
using core::paths::Date;
using filedialogtest::Close;

// The Japanese expectations are written as UTF-16 literals and converted while the test runs, so
// the narrow strings compared do not depend on the encoding the source is compiled with.
std::string Ansi(std::u16string_view text) { return win::WideToAnsiLenient(text); }

// This operator lives in the test's own namespace, so argument-dependent lookup from inside
// EXPECT_EQ does not find it for a Date. The tests therefore compare dates with == inside
// EXPECT_TRUE and print the parts themselves.
bool operator==(const Date& a, const Date& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The result runs from 0 for Sunday to 6 for Saturday: 10 March 2024 is a Sunday, 13 March a
// Wednesday (3), the leap day 29 February a Thursday (4) and 1 January 2000 a Saturday (6).
TEST(FileDialogSearch, DayOfWeekCountsFromSunday) {
  EXPECT_EQ(core::filedialog::DayOfWeek({2024, 3, 10}), 0);
  EXPECT_EQ(core::filedialog::DayOfWeek({2024, 3, 13}), 3);
  EXPECT_EQ(core::filedialog::DayOfWeek({2024, 2, 29}), 4);
  EXPECT_EQ(core::filedialog::DayOfWeek({2000, 1, 1}), 6);
  // A month outside 1-12 has no weekday and no range (read nothing past the
  // month table).
  EXPECT_EQ(core::filedialog::DayOfWeek({2026, 0, 1}), -1);
  EXPECT_EQ(core::filedialog::DayOfWeek({2026, 13, 1}), -1);
  // Mode 3 needs the weekday to find the start of the week, so a date without one has to give no
  // range rather than one counted from -1.
  EXPECT_FALSE(core::filedialog::DateSearchRange(3, {2026, 13, 1}).has_value());
}

// Both ends of a range are days that belong to it. Modes 2 to 7 give whole calendar units (last
// and this week, month and year), while modes 8 to 10 reach back seven days, a month or a year
// from today and end on today.
TEST(FileDialogSearch, DateModesSetTheirRangesEndingADayBeforeTheRulesEnd) {
  const struct {
    int mode;
    Date today;
    // The first day can fall in another month or year than today: mode 4 on 15 January 2024 starts
    // on 1 December 2023, and mode 2 on Wednesday 13 March 2024 goes back to Sunday 3 March.
    Date from;
    Date to;
  } cases[] = {
      // 13 March 2024 is a Wednesday.
      {2, {2024, 3, 13}, {2024, 3, 3}, {2024, 3, 9}},
      {3, {2024, 3, 13}, {2024, 3, 10}, {2024, 3, 16}},
      {3, {2024, 3, 10}, {2024, 3, 10}, {2024, 3, 16}},  // a Sunday starts its own week
      {4, {2024, 3, 15}, {2024, 2, 1}, {2024, 2, 29}},
      {4, {2024, 1, 15}, {2023, 12, 1}, {2023, 12, 31}},
      {5, {2024, 3, 15}, {2024, 3, 1}, {2024, 3, 31}},
      {6, {2024, 3, 15}, {2023, 1, 1}, {2023, 12, 31}},
      {7, {2024, 3, 15}, {2024, 1, 1}, {2024, 12, 31}},
      {8, {2024, 3, 15}, {2024, 3, 8}, {2024, 3, 15}},
      {9, {2024, 3, 15}, {2024, 2, 15}, {2024, 3, 15}},
      // A month back from 31 March lands on February's last day.
      {9, {2024, 3, 31}, {2024, 2, 29}, {2024, 3, 31}},
      {10, {2024, 3, 15}, {2023, 3, 15}, {2024, 3, 15}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " on " << c.today.year << "-"
                                    << c.today.month << "-" << c.today.day);
    const std::optional<DateRange> range = core::filedialog::DateSearchRange(c.mode, c.today);
    // The range is dereferenced below, so a missing one has to end the test here; an EXPECT would
    // carry on and read an empty optional.
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->from == c.from)
        << range->from.year << "-" << range->from.month << "-" << range->from.day;
    EXPECT_TRUE(range->to == c.to)
        << range->to.year << "-" << range->to.month << "-" << range->to.day;
  }
  // Modes 0 and 1 are valid choices that compute no range. 11 is the first number past the last
  // mode, and -1 is also what a combo box reports when nothing is selected.
  for (int mode : {0, 1, 11, -1}) {
    EXPECT_FALSE(core::filedialog::DateSearchRange(mode, {2024, 3, 15})) << mode;
  }
}

// Text before "(" is the description and the text after it the pattern. Without a "(" the whole
// text is the pattern under the stock description. An empty pattern becomes "*.*", ".doc" gains a
// leading "*", and the bare word "memo" becomes "memo*.*".
TEST(FileDialogSearch, ATypedFileTypeBecomesADescriptionAndAPattern) {
  const std::string specified = Ansi(u"指定のﾌｧｲﾙ");
  const struct {
    const char* typed;
    std::string description;
    std::string pattern;
  } cases[] = {
      {"Pics(*.png)", "Pics", "*.png"},
      {"*.txt", specified, "*.txt"},
      {"()", "", "*.*"},
      {"(*.a;*.b)", "", "*.a;*.b"},
      {"Docs(.doc", "Docs", "*.doc"},  // no ")": the pattern runs
                                       // to the end
      {"memo", specified, "memo*.*"},
      {"", specified, "*.*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const core::filedialog::TypedFileType type = core::filedialog::ParseTypedFileType(c.typed);
    EXPECT_EQ(type.description, c.description);
    EXPECT_EQ(type.pattern, c.pattern);
    // The entry is rebuilt from the parsed parts and not copied from the input, so "Docs(.doc"
    // comes out with its bracket closed as "Docs(*.doc)".
    EXPECT_EQ(type.Entry(), c.description + "(" + c.pattern + ")");
  }
}

TEST(FileDialogSearch, TheHistoryKeepsNineDistinctTextsNewestFirst) {
  std::vector<std::string> history;
  // Nine additions fill the history exactly, with t9 on top and t1 last, so the next new text has
  // to push t1 out.
  for (int i = 1; i <= 9; ++i) core::filedialog::AddSearchHistory(history, "t" + std::to_string(i));
  ASSERT_EQ(history.size(), 9u);
  core::filedialog::AddSearchHistory(history, "t10");
  EXPECT_EQ(history,
            (std::vector<std::string>{"t10", "t9", "t8", "t7", "t6", "t5", "t4", "t3", "t2"}));
  // An equal text moves to the top instead of standing twice.
  core::filedialog::AddSearchHistory(history, "t5");
  // Moving t5 up closes the gap it left: t10 to t6 each slide down one place, t4 to t2 keep
  // theirs, and the count stays at nine, so no other text is lost.
  EXPECT_EQ(history,
            (std::vector<std::string>{"t5", "t10", "t9", "t8", "t7", "t6", "t4", "t3", "t2"}));
  // An empty text is ignored altogether: it neither takes a place nor changes which text is on
  // top.
  core::filedialog::AddSearchHistory(history, "");
  EXPECT_EQ(history.size(), 9u);
  EXPECT_EQ(history.front(), "t5");
}

// Readers of the record's bytes.
uint32_t U32(const uint8_t* bytes, size_t at) { return win::ReadU32LE(bytes + at); }
// The high 32 bits stand at the lower offset, the reverse of a FILETIME or a little-endian 64-bit
// integer, so the eight bytes cannot be read in one go. Each half is itself little-endian.
uint64_t TimeHighFirst(const uint8_t* bytes, size_t at) {
  return static_cast<uint64_t>(U32(bytes, at)) << 32 | U32(bytes, at + 4);
}
std::u16string TextAt(const uint8_t* bytes, size_t at) {
  void* object = BwPointerFromHandle(U32(bytes, at));
  uint32_t tag = 0;
  if (!object || VdaGetObjectTag(object, &tag) < 0 || tag != kVdaTagText) return u"<none>";
  return static_cast<const char16_t*>(object);
}
// The start of a day in 100-nanosecond steps since 1 January 1601.
uint64_t DayStart(std::chrono::year_month_day day) {
  using namespace std::chrono;
  const auto days = (sys_days{day} - sys_days{year{1601} / January / 1}).count();
  // A day is 86,400 seconds of 10,000,000 steps each, which makes 864,000,000,000. 1 January 1601
  // gives 0 and 2 January exactly one such day.
  return static_cast<uint64_t>(days) * 864000000000ull;
}

TEST(FileDialogSearch, TheConditionRecordLaysOutEveryFieldAtItsOffset) {
  using namespace std::chrono;
  // Every condition used here is given a value, so that each flag the test knows and each slot
  // behind it can be checked in one record.
  core::filedialog::SearchConditions conditions;
  conditions.name = u"*.drv";
  conditions.kindPatterns = {u"*.bdd", u"*.txt"};
  conditions.dates = DateRange{{2024, 3, 10}, {2024, 3, 16}};
  conditions.text = u"会議";
  conditions.bodyText = true;
  conditions.subfolders = false;
  core::filedialog::SearchConditionRecord record(conditions);
  ASSERT_NE(record.Get(), nullptr);
  uint32_t tag = 0;
  uint32_t size = 0;
  ASSERT_GE(VdaGetObjectTagAndSize(record.Get(), &tag, &size), 0);
  EXPECT_EQ(tag, VdaTag("VRS"));
  // 48 bytes are twelve 32-bit slots, at offsets 0 to 44. Texts and lists take one slot each as
  // handles, and the two times take two slots each.
  EXPECT_EQ(size, 48u);
  const auto* bytes = static_cast<const uint8_t*>(record.Get());
  // The bits stand for the name (0x1), the kind patterns (0x10), the dates (0x20), the search text
  // (0x40), the body text choice (0x80) and the subfolder choice (0x100). The last is set although
  // subfolders is false: a flag says that the field takes part, and the slot holds its value.
  EXPECT_EQ(U32(bytes, 0), 0x1u | 0x10 | 0x20 | 0x40 | 0x80 | 0x100);
  EXPECT_EQ(TextAt(bytes, 4), u"*.drv");
  // The slots at 8 and 12 stay zero although every condition set above is present.
  EXPECT_EQ(U32(bytes, 8), 0u);
  EXPECT_EQ(U32(bytes, 12), 0u);
  // The patterns: a list of two texts.
  void* list = BwPointerFromHandle(U32(bytes, 16));
  ASSERT_NE(list, nullptr);
  ASSERT_GE(VdaGetObjectTag(list, &tag), 0);
  EXPECT_EQ(tag, kVdaTagList);
  const auto* listBytes = static_cast<const uint8_t*>(list);
  // The list begins with its element count. It must be exactly two before the copy below, which
  // reads two elements whatever the count says.
  ASSERT_EQ(U32(listBytes, 0), 2u);
  VdaObject patterns[2];
  // The elements are full-width object pointers, unlike the 32-bit handles in the record itself.
  // Copying them out avoids relying on the alignment of the bytes behind the list header.
  std::memcpy(patterns, listBytes + kVdaListHeaderBytes, sizeof patterns);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(patterns[0])), u"*.bdd");
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(patterns[1])), u"*.txt");
  // The range: its first day's start, and the last day's end (the next
  // day's start less one step).
  EXPECT_EQ(TimeHighFirst(bytes, 20), DayStart(year{2024} / March / 10));
  // The range names 16 March as its last day, so the end is the start of 17 March less one step.
  // An item stamped at any time on the 16th still falls inside.
  EXPECT_EQ(TimeHighFirst(bytes, 28), DayStart(year{2024} / March / 17) - 1);
  // This pins the high half of the start time to offset 20 directly, without the reader above.
  EXPECT_EQ(U32(bytes, 20), static_cast<uint32_t>(DayStart(year{2024} / March / 10) >> 32));
  EXPECT_EQ(TextAt(bytes, 36), u"会議");
  EXPECT_EQ(U32(bytes, 40), 1u);
  EXPECT_EQ(U32(bytes, 44), 0u);
}

// A condition left unset differs from one set to an empty or false value. Only text and subfolders
// are set here; the name, kinds, dates and body text choice keep their defaults.
TEST(FileDialogSearch, FieldsTheDialogLacksLeaveTheirFlagsAndSlotsEmpty) {
  core::filedialog::SearchConditions conditions;
  conditions.text = u"";  // the field exists, its text is empty
  conditions.subfolders = true;
  core::filedialog::SearchConditionRecord record(conditions);
  ASSERT_NE(record.Get(), nullptr);
  const auto* bytes = static_cast<const uint8_t*>(record.Get());
  // The empty text still sets 0x40, while its slot at 36 stays zero in the loop below. The flag
  // alone therefore does not mean that a text object is there to read.
  EXPECT_EQ(U32(bytes, 0), 0x40u | 0x100);
  for (size_t at : {4u, 16u, 20u, 24u, 28u, 32u, 36u, 40u}) EXPECT_EQ(U32(bytes, at), 0u) << at;
  EXPECT_EQ(U32(bytes, 44), 1u);
}

// The OK button reads "検索" exactly when one of the rules holds.
TEST(FileDialogSearch, TheOkCaptionRules) {
  using core::filedialog::OkCaptionContext;
  struct Case {
    const char* name;
    OkCaptionContext context;
    // The expected result of IsChoiceOk, where true stands for the "検索" caption.
    bool search;
  };
  // Sets only the three values that vary in most cases and leaves the other members at their
  // defaults. As the cases use them, kind 1 is an open dialog, 2 a save dialog and 11 a folder
  // dialog.
  auto make = [](uint16_t kind, uint32_t state, unsigned focus) {
    OkCaptionContext c;
    c.kind = kind;
    c.searchState = state;
    c.focusId = focus;
    return c;
  };
  // focusId names the file list (2051) while focusOnOk is set: this is the state after the user
  // goes from the list to the OK button, where the caption depends on what was focused in the
  // list.
  OkCaptionContext onOkFile = make(2, 0, 2051);
  onOkFile.focusOnOk = true;
  onOkFile.listItemFocused = true;
  onOkFile.focusedItemIsFile = true;
  // Each of these copies changes one member of the one before, so the three save cases differ only
  // in the focused item: a file gives true, a folder false, and no item at all true again.
  OkCaptionContext onOkFolder = onOkFile;
  onOkFolder.focusedItemIsFile = false;
  OkCaptionContext onOkNothing = onOkFolder;
  onOkNothing.listItemFocused = false;
  OkCaptionContext startName = make(1, 0, 2007);
  startName.nameFieldHoldsStartName = true;
  // The start name counts while the focus is on the name field (2007), and no longer once it is in
  // the list.
  OkCaptionContext startNameInList = startName;
  startNameInList.focusId = 2051;
  // In an open dialog state bit 0x1, a typed name, is enough even with the focus in the list. Bit
  // 0x80000000, another edited field, counts only while the focus is on the search text (2087) or
  // the kind (2110).
  const Case cases[] = {
      {"open, nothing typed", make(1, 0, 2007), false},
      {"open, a name typed", make(1, 0x1, 2051), true},
      {"open, another field edited, focus in the list", make(1, 0x80000000, 2051), false},
      {"open, another field edited, focus on the text", make(1, 0x80000000, 2087), true},
      {"open, another field edited, focus on the kind", make(1, 0x80000000, 2110), true},
      {"open, another field edited, focus on a button", make(1, 0x80000000, 1), false},
      {"open, the clear button", make(1, 0, 2090), true},
      {"open, the start name", startName, true},
      {"open, the start name, focus in the list", startNameInList, false},
      {"save, the name field", make(2, 0, 2007), true},
      {"save, the list", make(2, 0, 2051), false},
      {"save, OK after a file in the list", onOkFile, true},
      {"save, OK after a folder in the list", onOkFolder, false},
      {"save, OK after the list without a focused item", onOkNothing, true},
      {"folder, the list", make(11, 0, 2051), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(core::filedialog::IsChoiceOk(c.context), c.search);
  }
}

// The dialog's side, in an open dialog of the plain layout.
class FileDialogSearchFields : public filedialogtest::FileDialogRunTest {
 protected:
  // A button's caption (the buttons may be windowless items).
  static std::u16string Text(HWND window, UINT id) {
    // The item is looked up through the dialog object because GetDlgItem finds only items with a
    // window of their own.
    CBxDialog* dialog = CBxDialog::FromDialogWindow(window);
    CBxDlgItem* item = dialog ? dialog->FindItem(id) : nullptr;
    return item ? item->GetWindowText() : u"<none>";
  }
  static DWORD HelpId(HWND window, UINT id) {
    CBxDialog* dialog = CBxDialog::FromDialogWindow(window);
    CBxDlgItem* item = dialog ? dialog->FindItem(id) : nullptr;
    return item ? item->GetContextHelpId() : 0;
  }
};

TEST_F(FileDialogSearchFields, TypingANameWithSearchEnabledRecaptionsOk) {
  // The second pass, without the search flag, is the control: the same key press must leave the
  // caption as it was.
  for (bool search : {true, false}) {
    SCOPED_TRACE(search);
    CBxFileCommonDialog dialog;
    dialog.kind = 1;
    dialog.flags |= FileDialogFlags::PlainLayout;
    if (search) dialog.flags |= FileDialogFlags::SearchEnabled;
    std::u16string before;
    std::u16string after;
    // The step runs inside the dialog's modal loop and only stores values; the checks follow after
    // RunModal. A failing ASSERT in here would return from the lambda before Close and leave the
    // dialog open.
    filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                         before = Text(window, IDOK);
                                         HWND name = GetDlgItem(window, 2007);
                                         SetFocus(name);
                                         filedialogtest::Key('A');
                                         // The caption is read only after the pending messages
                                         // have been handled, so that the typed character has
                                         // reached the field and its change notification the
                                         // dialog.
                                         filedialogtest::Pump();
                                         after = Text(window, IDOK);
                                         Close(window);
                                       }}});
    EXPECT_NE(before, u"検索");
    EXPECT_EQ(after, search ? u"検索" : before);
  }
}

TEST_F(FileDialogSearchFields, ATypedKindBecomesTheTopEntryAndItsPatternTheFilter) {
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::EditableFileKind;
  dialog.filterNames = {Ansi(u"図面(*.drv)"), "Text(*.txt)"};
  std::vector<std::string> entries;
  std::string filters[3];
  int selected = -1;
  filedialogtest::RunModal(dialog,
                           {{USER_TIMER_MINIMUM, [&](HWND window) {
                               dialog.ApplyTypedFileType("Pics(*.png)");
                               // "*.bmp" comes without a description, so its entry is listed under
                               // the stock one, as in ParseTypedFileType.
                               filters[0] = dialog.Filter();
                               // A second typed text replaces the first.
                               dialog.ApplyTypedFileType("*.bmp");
                               filters[1] = dialog.Filter();
                               // An existing entry is only selected.
                               dialog.ApplyTypedFileType("Text(*.txt)");
                               filters[2] = dialog.Filter();
                               HWND list = GetDlgItem(window, 2110);
                               const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
                               for (int i = 0; i < count; ++i) {
                                 entries.push_back(core::filedialog::ComboEntryText(list, i));
                               }
                               selected = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
                               Close(window);
                             }}});
  EXPECT_EQ(filters[0], "*.png");
  EXPECT_EQ(filters[1], "*.bmp");
  EXPECT_EQ(filters[2], "*.txt");
  // Only one typed entry exists at a time: "Pics(*.png)" is gone, and the typed entry stands above
  // the two from filterNames.
  EXPECT_EQ(entries, (std::vector<std::string>{Ansi(u"指定のﾌｧｲﾙ(*.bmp)"), Ansi(u"図面(*.drv)"),
                                               "Text(*.txt)"}));
  // Choosing "Text(*.txt)" neither moves nor repeats it, and the typed entry stays on top, which
  // puts the selection at index 2.
  EXPECT_EQ(selected, 2);
}

}  // namespace filedialogsearch_test

namespace filedialogsearch_test {

// The search fields made in the open dialog with their numbers (the plain
// layout's template has none of its own).
void MakeSearchFields(HWND dialog) {
  // The six edits are year, month and day of the first date (2073 to 2075), then of the last date
  // (2076 to 2078).
  for (UINT id : {2073u, 2074u, 2075u, 2076u, 2077u, 2078u}) {
    CreateWindowExW(0, u"EDIT", u"", WS_CHILD, 0, 0, 40, 12, dialog,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }
  for (UINT id : {2072u, 2087u}) {
    // 2072 is the date mode list and 2087 the search text. Like the edits they are created without
    // WS_VISIBLE, so a test that needs a shown field has to show it itself.
    CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | CBS_DROPDOWN, 0, 0, 80, 100, dialog,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
  }
  HWND modes = GetDlgItem(dialog, 2072);
  // The list needs one entry for each mode, since a combo box refuses to select an index past its
  // end. Only the index matters, so all the entries read the same.
  for (int i = 0; i < core::filedialog::kDateModeCount; ++i) {
    SendMessageW(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"mode"));
  }
}

std::vector<std::u16string> FieldTexts(HWND dialog) {
  std::vector<std::u16string> texts;
  for (int id = 2073; id <= 2078; ++id) {
    char16_t text[16] = {};
    // The buffer starts zeroed, so a field that does not exist comes back as an empty text and the
    // result still has six entries.
    GetDlgItemTextW(dialog, id, text, 16);
    texts.push_back(text);
  }
  return texts;
}

// A typed name turns OK into "検索"; when the dialog itself writes the
// name field (a name the catalog chose), the typed state goes and OK reads
// "OK" again.
TEST_F(FileDialogSearchFields, OkReadsOkAgainWhenTheDialogWritesTheName) {
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::SearchEnabled;
  std::vector<std::u16string> captions;
  std::vector<DWORD> helpIds;
  // Starts at a value other than the expected 0, so the check passes only if the dialog's own
  // state was read.
  uint32_t stateAfter = 1;
  filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                       HWND name = GetDlgItem(window, 2007);
                                       SetFocus(name);
                                       filedialogtest::Key('A');
                                       filedialogtest::Pump();
                                       captions.push_back(Text(window, IDOK));
                                       helpIds.push_back(HelpId(window, IDOK));
                                       // The catalog hands a chosen name (kind 2).
                                       const char16_t* chosen = u"plan.bdd";
                                       CatalogNotify payload{};
                                       payload.hdr.hwndFrom = GetDlgItem(window, 2051);
                                       payload.hdr.idFrom = 2051;
                                       payload.hdr.code = static_cast<UINT>(CATN_MESSAGE);
                                       // values[2] carries the message kind and values[3] the
                                       // pointer to the name that goes with it.
                                       payload.values[2] = 2;
                                       payload.values[3] = reinterpret_cast<LONG_PTR>(chosen);
                                       // The notification is sent, not posted: the payload and the
                                       // name on this stack frame stay valid while it is handled,
                                       // and the caption can be read straight afterwards.
                                       SendMessageW(window, WM_NOTIFY, 2051,
                                                    reinterpret_cast<LPARAM>(&payload));
                                       captions.push_back(Text(window, IDOK));
                                       helpIds.push_back(HelpId(window, IDOK));
                                       stateAfter = dialog.Commands().SearchState();
                                       Close(window);
                                     }}});
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"検索", u"OK"}));
  // The context help changes together with the caption, so the button never offers the search help
  // while it reads "OK".
  EXPECT_EQ(helpIds, (std::vector<DWORD>{3100010320u, 3110000001u}));
  EXPECT_EQ(stateAfter, 0u);
}

// An open dialog whose OK reports what the name field's list and the
// search history hold as OK goes through.
class OkWatchingDialog : public CBxFileCommonDialog {
 public:
  std::vector<std::string> names;
  std::vector<std::string> searches;
  uint32_t state = 1;

 protected:
  void OnOK() override {
    // The base class runs first, so the lists read below already contain what OK added. They are
    // read here because the name combo belongs to the open dialog.
    CBxFileCommonDialog::OnOK();
    HWND combo = GetDlgItem(m_hWnd, 2007);
    for (int i = 0; i < static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0)); ++i) {
      names.push_back(core::filedialog::ComboEntryText(combo, i));
    }
    searches = SearchHistory();
    state = Commands().SearchState();
  }
};

// OK puts the typed name at the top of the name history and the search
// text into the search history, and clears the search state.
TEST_F(FileDialogSearchFields, OkKeepsTheNameAndTheSearchTextInTheirHistories) {
  OkWatchingDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::SearchEnabled |
                  FileDialogFlags::NoSavedLayout;
  const INT_PTR result =
      filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                           MakeSearchFields(window);
                                           HWND text = GetDlgItem(window, 2087);
                                           // MakeSearchFields leaves the field hidden, and only a
                                           // shown search text goes into the history.
                                           ShowWindow(text, SW_SHOW);
                                           SetWindowTextW(text, u"budget");
                                           HWND name = GetDlgItem(window, 2007);
                                           SetFocus(name);
                                           filedialogtest::Key('Q');
                                           // OK is posted, so the message loop handles it after
                                           // this step has returned. The second step closes the
                                           // dialog should OK not have ended it.
                                           PostMessageW(window, WM_COMMAND,
                                                        MAKEWPARAM(IDOK, BN_CLICKED), 0);
                                         }},
                                        {USER_TIMER_MINIMUM, [](HWND window) { Close(window); }}});
  EXPECT_EQ(result, IDOK);
  ASSERT_FALSE(dialog.names.empty());
  // The key is pressed without Shift, so 'Q' arrives in the field as "q".
  EXPECT_EQ(dialog.names.front(), "q");
  EXPECT_EQ(dialog.searches, (std::vector<std::string>{"budget"}));
  EXPECT_EQ(dialog.state, 0u);
}

TEST_F(FileDialogSearchFields, DateModesFillAndEnableTheFieldsOfAnOpenDialog) {
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::SearchEnabled;
  std::vector<std::u16string> lastMonth, kept;
  // Each flag starts as the opposite of what is expected, so a step that did not run shows up as a
  // failure.
  bool enabledAfterMode4 = false, enabledAfterMode0 = true, enabledAfterMode1 = false;
  int selected = -1;
  filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                  MakeSearchFields(window);
                  // Mode 4 on 15 March 2024 is last month, so the fields read 2024, 2, 1 and 2024,
                  // 2, 29, without leading zeros.
                  dialog.SetDateSearchMode(4, {2024, 3, 15});
                  lastMonth = FieldTexts(window);
                  enabledAfterMode4 = IsWindowEnabled(GetDlgItem(window, 2075));
                  // A different today is passed from here on, so any rewriting of the fields by
                  // modes 0 and 1 would show up as 2030 dates. Mode 0 disables the fields and mode
                  // 1 enables them for the user's own dates.
                  dialog.SetDateSearchMode(0, {2030, 1, 1});
                  enabledAfterMode0 = IsWindowEnabled(GetDlgItem(window, 2075));
                  dialog.SetDateSearchMode(1, {2030, 1, 1});
                  enabledAfterMode1 = IsWindowEnabled(GetDlgItem(window, 2075));
                  kept = FieldTexts(window);
                  selected =
                      static_cast<int>(SendMessageW(GetDlgItem(window, 2072), CB_GETCURSEL, 0, 0));
                  Close(window);
                }}});
  EXPECT_EQ(lastMonth, (std::vector<std::u16string>{u"2024", u"2", u"1", u"2024", u"2", u"29"}));
  EXPECT_TRUE(enabledAfterMode4);
  EXPECT_FALSE(enabledAfterMode0);
  EXPECT_TRUE(enabledAfterMode1);
  EXPECT_EQ(kept, lastMonth) << "modes 0 and 1 keep the values";
  EXPECT_EQ(selected, 1);
}

TEST_F(FileDialogSearchFields, TheHistoryComboKeepsNineTextsAndItsEditText) {
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::SearchEnabled;
  std::vector<std::string> entries;
  std::u16string edit;
  int longEdit = 0;
  filedialogtest::RunModal(dialog,
                           {{USER_TIMER_MINIMUM, [&](HWND window) {
                               // An addition must also work while there is no combo to fill. This
                               // text is the oldest, so the ten that follow push it out together
                               // with t1, leaving t10 down to t2.
                               dialog.AddSearchHistory("before the combo");
                               MakeSearchFields(window);
                               HWND combo = GetDlgItem(window, 2087);
                               for (int i = 1; i <= 10; ++i) {
                                 dialog.AddSearchHistory("t" + std::to_string(i));
                               }
                               SetWindowTextW(combo, u"typing");
                               // Moving t4 up changes the combo's list while the user is still
                               // typing. The text in the edit part has to survive that.
                               dialog.AddSearchHistory("t4");
                               const auto count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
                               for (int i = 0; i < count; ++i) {
                                 entries.push_back(core::filedialog::ComboEntryText(combo, i));
                               }
                               char16_t text[32] = {};
                               GetWindowTextW(combo, text, 32);
                               edit = text;
                               // A long typed text comes back whole.
                               SetWindowTextW(combo, std::u16string(600, u'x').c_str());
                               // Adding t4 once more leaves the order alone, as it is already on
                               // top, but the edit text must still be kept. At 600 characters it
                               // would come back cut short if it passed through a small fixed
                               // buffer.
                               dialog.AddSearchHistory("t4");
                               longEdit = GetWindowTextLengthW(combo);
                               Close(window);
                             }}});
  EXPECT_EQ(entries,
            (std::vector<std::string>{"t4", "t10", "t9", "t8", "t7", "t6", "t5", "t3", "t2"}));
  // The dialog's own list and the combo have to agree in content and order. The entries were read
  // before the last addition, which changed nothing, so they can still be compared after the
  // dialog has closed.
  EXPECT_EQ(dialog.SearchHistory(), entries);
  EXPECT_EQ(edit, u"typing");
  EXPECT_EQ(longEdit, 600);
}

}  // namespace filedialogsearch_test
