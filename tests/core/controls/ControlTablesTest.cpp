// The dispatch tables of the built-in list box, text edit and icon display,
// driven through the stock part as the wrapper and dialogs drive them.
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "BuiltInControls.h"
#include "ControlRegistry.h"
#include "ControlTestSupport.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "zidu/ModuleState.h"

namespace {

constexpr HRESULT kInvalidArg = static_cast<HRESULT>(0x80070057);

class ControlTablesTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"dialog", WS_POPUP, 0, 0, 300, 200, nullptr, 0));
  }
  IBxCtrl* Make(LPCWSTR cls) {
    EXPECT_TRUE(RegisterControlClassByName(cls, AfxGetInstanceHandle()));
    HWND hwnd = CreateWindowExW(0, cls, u"", WS_CHILD, 0, 0, 100, 60, parent_.m_hWnd, nullptr,
                                AfxGetInstanceHandle(), nullptr);
    return FindNativeControl(hwnd);
  }
  static LONG GetLong(IBxCtrl* part, DISPID id) {
    LONG value = -999;
    part->GetProperty(id, VT_I4, &value);
    return value;
  }
  static HRESULT PutLong(IBxCtrl* part, DISPID id, LONG value) {
    return part->InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, value);
  }
  static std::u16string ItemText(IBxCtrl* part, LONG position) {
    CString text;
    part->InvokeHelper(25, DISPATCH_PROPERTYGET, VT_BSTR, &text, PTS_I4, position);
    return text.str();
  }

  testsupport::ProcessStateGuard guard_;
  controltest::CEventParent parent_;
};

TEST_F(ControlTablesTest, ListBoxSortsAndChecksItsLayoutSettings) {
  IBxCtrl* part = Make(u"BWListBox10");
  ASSERT_NE(part, nullptr);
  auto* list = dynamic_cast<BWListBox10*>(part->Control());
  ASSERT_NE(list, nullptr);
  for (LPCWSTR text : {u"c", u"a", u"b"}) list->AppendItem(text);
  // Item numbers follow the adding order; display places the sort order.
  auto shown = [&](int index) { return list->ItemText(index)->str(); };
  EXPECT_EQ(ItemText(part, 1), u"c");
  EXPECT_EQ(PutLong(part, 1, 1), S_OK);
  EXPECT_EQ(ItemText(part, 1), u"c");
  EXPECT_EQ(shown(0), u"a");
  EXPECT_EQ(shown(2), u"c");
  list->AppendItem(u"aa");  // a sorting list inserts in order
  EXPECT_EQ(shown(1), u"aa");
  EXPECT_EQ(ItemText(part, 4), u"aa");
  EXPECT_EQ(PutLong(part, 1, 2), S_OK);
  EXPECT_EQ(shown(0), u"c");
  EXPECT_EQ(PutLong(part, 1, 3), kInvalidArg);
  EXPECT_EQ(GetLong(part, 1), 2);

  struct Step {
    DISPID id;
    LONG value;
    HRESULT hr;
  };
  const Step steps[] = {
      {2, 0, kInvalidArg},                         // at least 1
      {2, 3, S_OK},          {7, 1, kInvalidArg},  // bit 7 only while 2 is at most 1
      {2, 1, S_OK},          {7, 1, S_OK},         {2, 4, kInvalidArg},  // not while bit 7 is set
      {13, -4, kInvalidArg},                       // only while the texts are wider than the area
      {13, 1, kInvalidArg},  {3, 5, kInvalidArg},  // only while 9 is non-zero
      {9, 2, S_OK},          {3, 0, kInvalidArg},  {3, 3, S_OK},
      {8, 4, kInvalidArg},                          // modes 0-3
      {8, 2, S_OK},          {15, 9, kInvalidArg},  // the count is read only
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.id << " <- " << s.value);
    EXPECT_EQ(PutLong(part, s.id, s.value), s.hr);
  }
  EXPECT_EQ(GetLong(part, 2), 1);
  EXPECT_EQ(GetLong(part, 3), 3);
  // The change from selection mode 0 put the horizontal offset back.
  EXPECT_EQ(GetLong(part, 13), 0);
  EXPECT_EQ(GetLong(part, 8), 2);
  EXPECT_EQ(PutLong(part, 13, -4), kInvalidArg);
  EXPECT_EQ(PutLong(part, 8, 3), S_OK);  // between other modes it stays
  EXPECT_EQ(GetLong(part, 13), 0);
  EXPECT_EQ(PutLong(part, 8, 2), S_OK);
  EXPECT_EQ(GetLong(part, 15), 4);
  BOOL bit7 = FALSE;
  part->GetProperty(7, VT_BOOL, &bit7);
  EXPECT_TRUE(bit7);
  // In selection mode 2 the current item is not cleared.
  EXPECT_EQ(PutLong(part, 14, 2), S_OK);
  EXPECT_EQ(PutLong(part, 14, 0), S_OK);
  EXPECT_EQ(GetLong(part, 14), 2);
  // Numbers the list box does not have.
  for (DISPID id : {10, 22, 26, 28, 31}) {
    SCOPED_TRACE(id);
    LONG value = 0;
    EXPECT_EQ(part->InvokeHelper(id, DISPATCH_PROPERTYGET, VT_I4, &value, PTS_NONE), kInvalidArg);
    EXPECT_EQ(part->InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE), kInvalidArg);
  }
}

// Sorting moves the items, not the marks: the current item (the focus
// item) stays so at its new place and keeps its number, the number of its
// adding.
TEST_F(ControlTablesTest, ListBoxSortingKeepsTheCurrentAndFocusItems) {
  IBxCtrl* part = Make(u"BWListBox10");
  ASSERT_NE(part, nullptr);
  auto* list = dynamic_cast<BWListBox10*>(part->Control());
  for (LPCWSTR text : {u"う", u"あ", u"え", u"い"}) list->AppendItem(text);
  ASSERT_EQ(PutLong(part, 14, 3), S_OK);  // "え"
  struct Case {
    LONG sort;
    int focus;       // 0-based place of "え"
    LONG topNumber;  // the number of the first item shown
  };
  const Case cases[] = {{1, 3, 2}, {2, 0, 3}, {0, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sort);
    ASSERT_EQ(PutLong(part, 1, c.sort), S_OK);
    EXPECT_EQ(GetLong(part, 14), 3);
    EXPECT_EQ(ItemText(part, GetLong(part, 14)), u"え");
    EXPECT_EQ(list->FocusItem(), c.focus);
    EXPECT_EQ(GetLong(part, 12), c.topNumber);  // the first item anchors the view
  }
  // An item inserted before them moves them on too.
  ASSERT_EQ(list->InsertItem(u"ア", 0), 0);
  EXPECT_EQ(GetLong(part, 14), 4);
  EXPECT_EQ(ItemText(part, GetLong(part, 14)), u"え");
  EXPECT_EQ(list->ItemText(list->FocusItem())->str(), u"え");
}

TEST_F(ControlTablesTest, ListBoxItemsTopColumnsAndSearch) {
  IBxCtrl* part = Make(u"BWListBox10");
  ASSERT_NE(part, nullptr);
  auto* list = dynamic_cast<BWListBox10*>(part->Control());
  EXPECT_EQ(GetLong(part, 12), -1);  // no items
  EXPECT_EQ(GetLong(part, 14), 0);
  for (LPCWSTR text : {u"一", u"二", u"三", u"四"}) list->AppendItem(text);
  // Two fixed lines: the third item can be the top one.
  ASSERT_EQ(PutLong(part, 9, 1), S_OK);
  ASSERT_EQ(PutLong(part, 3, 2), S_OK);
  EXPECT_EQ(PutLong(part, 12, 3), S_OK);
  EXPECT_EQ(GetLong(part, 12), 3);

  LONG answer = 0;
  part->InvokeHelper(19, DISPATCH_METHOD, VT_I4, &answer, PTS_I4, 2L);
  EXPECT_EQ(answer, 2);
  part->InvokeHelper(19, DISPATCH_METHOD, VT_I4, &answer, PTS_I4, 5L);
  EXPECT_EQ(answer, -1);
  part->InvokeHelper(20, DISPATCH_METHOD, VT_I4, &answer, PTS_TEXT, u"三");
  EXPECT_EQ(answer, 3);
  part->InvokeHelper(20, DISPATCH_METHOD, VT_I4, &answer, PTS_TEXT, u"五");
  EXPECT_EQ(answer, 0);

  // Column keys: added once each, read by 1-based column, removed together.
  part->InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 40L);
  part->InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 50L);
  part->InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 40L);
  auto key = [&](LONG column) {
    LONG k = 0;
    part->InvokeHelper(29, DISPATCH_PROPERTYGET, VT_I4, &k, PTS_I4, column);
    return k;
  };
  EXPECT_EQ(key(1), 40);
  EXPECT_EQ(key(2), 50);
  EXPECT_EQ(key(3), -1);
  // A put of a key already used changes nothing.
  part->InvokeHelper(29, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4, 1L, 50L);
  EXPECT_EQ(key(1), 40);
  part->InvokeHelper(29, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4, 1L, 60L);
  EXPECT_EQ(key(1), 60);
  // Cells up to the column count.
  EXPECT_EQ(part->InvokeHelper(24, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4 PTS_TEXT,
                               2L, 2L, u"セル"),
            S_OK);
  CString cell;
  part->InvokeHelper(24, DISPATCH_PROPERTYGET, VT_BSTR, &cell, PTS_I4 PTS_I4, 2L, 2L);
  EXPECT_EQ(cell.str(), u"セル");
  // Past the tab stops: the empty text.
  EXPECT_EQ(part->InvokeHelper(24, DISPATCH_PROPERTYGET, VT_BSTR, &cell, PTS_I4 PTS_I4, 2L, 4L),
            S_OK);
  EXPECT_EQ(cell.str(), u"");
  part->InvokeHelper(30, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_EQ(key(1), -1);
  // The second flag and the enabled flag of an item.
  part->InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 4L, TRUE);
  BOOL flag = FALSE;
  part->InvokeHelper(27, DISPATCH_PROPERTYGET, VT_BOOL, &flag, PTS_I4, 4L);
  EXPECT_TRUE(flag);
  part->InvokeHelper(23, DISPATCH_PROPERTYGET, VT_BOOL, &flag, PTS_I4, 4L);
  EXPECT_TRUE(flag);
  EXPECT_EQ(part->InvokeHelper(23, DISPATCH_PROPERTYGET, VT_BOOL, &flag, PTS_I4, 9L), kInvalidArg);
  // The item's text by number 25.
  part->InvokeHelper(25, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_TEXT, 1L, u"壱");
  EXPECT_EQ(ItemText(part, 1), u"壱");
  // Method 17 removes the item of that number (out of range: nothing);
  // method 16 empties the list.
  const LONG before = GetLong(part, 15);
  part->InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, before + 1);
  EXPECT_EQ(GetLong(part, 15), before);
  part->InvokeHelper(17, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 1L);
  EXPECT_EQ(GetLong(part, 15), before - 1);
  EXPECT_NE(ItemText(part, 1), u"壱");
  part->InvokeHelper(16, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_EQ(GetLong(part, 15), 0);
}

TEST_F(ControlTablesTest, TextEditLinesSelectionAndSettings) {
  IBxCtrl* part = Make(u"BWEditText10");
  ASSERT_NE(part, nullptr);
  PutLong(part, 1, TRUE);  // multi-line: the breaks stay
  part->SetProperty(9, VT_BSTR, u"ab\r\ncde\r\n");
  CString text;
  part->GetProperty(9, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"ab\r\ncde\r\n");

  auto call = [&](DISPID id, const char* types, auto... args) {
    LONG answer = -999;
    part->InvokeHelper(id, DISPATCH_METHOD, VT_I4, &answer, types, args...);
    return answer;
  };
  EXPECT_EQ(call(15, PTS_NONE), 3);      // three lines, the last empty
  EXPECT_EQ(call(17, PTS_I4, 1L), 4);    // line 1 starts after "ab\r\n"
  EXPECT_EQ(call(18, PTS_I4, 1L), 5);    // "cde" and its break
  EXPECT_EQ(call(18, PTS_I4, 3L), -1);   // no such line
  EXPECT_EQ(call(16, PTS_I4, 5L), 1);    // position 5 is in line 1
  EXPECT_EQ(call(16, PTS_I4, 99L), -1);  // outside the text

  // Selections name their first and last characters.
  struct Select {
    LONG first, last;
    BOOL ok;
  };
  for (const Select& s : {Select{0, -1, TRUE}, Select{2, 5, TRUE}, Select{-1, 0, TRUE},
                          Select{5, 2, FALSE}, Select{0, 9, FALSE}, Select{0, 8, TRUE}}) {
    SCOPED_TRACE(testing::Message() << s.first << ".." << s.last);
    BOOL ok = 2;
    part->InvokeHelper(19, DISPATCH_METHOD, VT_BOOL, &ok, PTS_I4 PTS_I4, s.first, s.last);
    EXPECT_EQ(ok, s.ok);
  }
  BOOL ok = FALSE;
  part->InvokeHelper(19, DISPATCH_METHOD, VT_BOOL, &ok, PTS_I4 PTS_I4, 2L, 5L);
  part->GetProperty(6, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"\r\ncd");
  part->InvokeHelper(25, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  part->GetProperty(9, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"abe\r\n");
  EXPECT_EQ(call(22, PTS_NONE), 0);
  EXPECT_EQ(call(23, PTS_NONE), 2);
  // The caret by line and column, the column kept within its line.
  part->InvokeHelper(13, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4 PTS_I4, 0L, 40L);
  EXPECT_EQ(call(23, PTS_NONE), 3);
  part->InvokeHelper(13, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4 PTS_I4, 1L, 0L);
  EXPECT_EQ(call(22, PTS_NONE), 1);
  CString line;
  part->InvokeHelper(24, DISPATCH_METHOD, VT_BSTR, &line, PTS_I4, 0L);
  EXPECT_EQ(line.str(), u"abe\r\n");
  part->InvokeHelper(24, DISPATCH_METHOD, VT_BSTR, &line, PTS_I4, 5L);
  EXPECT_EQ(line.str(), u"");
  // Underline attributes of single characters.
  part->InvokeHelper(27, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4 PTS_I4 PTS_I4, 0L, 1L, 7L);
  EXPECT_EQ(call(21, PTS_I4 PTS_I4, 0L, 1L), 1);
  EXPECT_EQ(call(21, PTS_I4 PTS_I4, 0L, 0L), 0);
  EXPECT_EQ(call(21, PTS_I4 PTS_I4, 7L, 0L), -1);

  // Settings: 3 takes 0-3 only; 2 takes limits from the text's length to
  // 0xFFFF.
  PutLong(part, 3, 4);
  EXPECT_EQ(GetLong(part, 3), 0);
  PutLong(part, 3, 3);
  EXPECT_EQ(GetLong(part, 3), 3);
  EXPECT_EQ(GetLong(part, 2), 1024);
  PutLong(part, 2, 0x10000);
  EXPECT_EQ(GetLong(part, 2), 1024);
  PutLong(part, 2, 0xFFFF);
  EXPECT_EQ(GetLong(part, 2), 0xFFFF);
  PutLong(part, 2, 4);  // below the 5 characters held
  EXPECT_EQ(GetLong(part, 2), 0xFFFF);
  // The permitted and forbidden characters, empty for none.
  part->SetProperty(4, VT_BSTR, u"前");
  part->GetProperty(4, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"前");
  part->GetProperty(5, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"");
  // 28 answers the caret's line and column.
  LONG lineOfCaret = -1, column = -1;
  part->InvokeHelper(28, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_PI4 PTS_PI4, &lineOfCaret,
                     &column);
  EXPECT_EQ(lineOfCaret, call(22, PTS_NONE));
  EXPECT_EQ(column, call(23, PTS_NONE));
  // Numbers beyond the table.
  EXPECT_EQ(part->InvokeHelper(32, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE), kInvalidArg);
  EXPECT_EQ(part->InvokeHelper(7, DISPATCH_PROPERTYGET, VT_I4, &lineOfCaret, PTS_NONE),
            kInvalidArg);
}

// Cut, copy and paste of the text edit go through the clipboard as Unicode
// text; a cut that cannot reach the clipboard deletes nothing.
class TextEditClipboardTest : public ControlTablesTest {
 protected:
  void SetUp() override {
    ControlTablesTest::SetUp();
    guard_.Reset(EmptyTheClipboard);
  }
  static void EmptyTheClipboard() {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
  static std::u16string ClipboardText() {
    std::u16string text;
    if (!OpenClipboard(nullptr)) return u"<closed>";
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
      text = static_cast<const char16_t*>(GlobalLock(block));
      GlobalUnlock(block);
    } else {
      text = u"<none>";
    }
    CloseClipboard();
    return text;
  }
  static std::u16string EditText(IBxCtrl* part) {
    CString text;
    part->GetProperty(9, VT_BSTR, &text);
    return text.str();
  }
  static void Select(IBxCtrl* part, LONG first, LONG last) {
    BOOL ok = FALSE;
    part->InvokeHelper(19, DISPATCH_METHOD, VT_BOOL, &ok, PTS_I4 PTS_I4, first, last);
    ASSERT_TRUE(ok);
  }
  static void Run(IBxCtrl* part, DISPID id) {
    EXPECT_EQ(part->InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE), S_OK);
  }
};

TEST_F(TextEditClipboardTest, CutCopyAndPasteMoveTextThroughTheClipboard) {
  IBxCtrl* part = Make(u"BWEditText10");
  ASSERT_NE(part, nullptr);
  part->SetProperty(9, VT_BSTR, u"前後abc");
  Select(part, 1, 2);
  Run(part, 30);  // copy
  EXPECT_EQ(ClipboardText(), u"後a");
  EXPECT_EQ(EditText(part), u"前後abc");
  Select(part, 3, 4);
  Run(part, 29);  // cut
  EXPECT_EQ(ClipboardText(), u"bc");
  EXPECT_EQ(EditText(part), u"前後a");
  Select(part, 0, 0);
  Run(part, 31);  // paste over the selection
  EXPECT_EQ(EditText(part), u"bc後a");
  Select(part, -1, 0);  // a collapsed selection: copy leaves the clipboard
  Run(part, 30);
  EXPECT_EQ(ClipboardText(), u"bc");

  // A read-only editor copies but neither cuts nor pastes.
  part->SetProperty(9, VT_BSTR, u"xyz");
  ASSERT_TRUE(part->Control() != nullptr);
  dynamic_cast<BWEditText10*>(part->Control())->SetReadOnly(TRUE);
  Select(part, 0, 1);
  Run(part, 29);
  Run(part, 31);
  EXPECT_EQ(EditText(part), u"xyz");
  EXPECT_EQ(ClipboardText(), u"bc");
  Run(part, 30);
  EXPECT_EQ(ClipboardText(), u"xy");
}

// A selection or caret left beyond a shorter new text never reaches past
// it: each way of giving the editor a new text, then delete, copy, cut and
// paste, works on what is there.
TEST_F(TextEditClipboardTest, ANewShorterTextLeavesNoSelectionBeyondIt) {
  IBxCtrl* part = Make(u"BWEditText10");
  ASSERT_NE(part, nullptr);
  struct Case {
    const char* how;
    std::function<void()> shorten;
    std::u16string left;
  };
  const Case cases[] = {
      {"text property", [&] { part->SetProperty(9, VT_BSTR, u"ab"); }, u"ab"},
      {"replace",
       [&] { part->InvokeHelper(20, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_TEXT, u"ab"); }, u"ab"},
      {"line text",
       [&] { dynamic_cast<BWEditText10*>(part->Control())->SetLineText(0, u"ab"); }, u"ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    for (DISPID run : {25, 30, 29, 31}) {
      SCOPED_TRACE(run);
      part->SetProperty(9, VT_BSTR, u"0123456789");
      Select(part, 0, -1);
      c.shorten();
      EmptyTheClipboard();
      Run(part, run);
      EXPECT_EQ(EditText(part), c.left);
    }
  }
  // A caret moved past its line stays within the text: a paste there
  // goes to the end.
  PutLong(part, 1, TRUE);
  part->SetProperty(9, VT_BSTR, u"ab\r\ncd");
  part->InvokeHelper(13, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4 PTS_I4, 1L, 40L);
  Select(part, -1, 0);
  Run(part, 30);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3 * sizeof(char16_t));
  auto* data = static_cast<char16_t*>(GlobalLock(block));
  data[0] = u'e';
  data[1] = u'f';
  data[2] = 0;
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  Run(part, 31);
  EXPECT_EQ(EditText(part), u"ab\r\ncdef");
}

TEST_F(TextEditClipboardTest, ACutThatCannotReachTheClipboardDeletesNothing) {
  IBxCtrl* part = Make(u"BWEditText10");
  ASSERT_NE(part, nullptr);
  part->SetProperty(9, VT_BSTR, u"keep me");
  Select(part, 0, 3);
  std::mutex m;
  std::condition_variable cv;
  bool held = false, release = false;
  std::thread holder([&] {
    const BOOL opened = OpenClipboard(nullptr);
    {
      std::lock_guard lock(m);
      held = true;
    }
    cv.notify_all();
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return release; });
    if (opened) CloseClipboard();
  });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return held; });
  }
  Run(part, 29);
  EXPECT_EQ(EditText(part), u"keep me");
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  holder.join();
  Run(part, 29);
  EXPECT_EQ(EditText(part), u" me");
  EXPECT_EQ(ClipboardText(), u"keep");
}

TEST_F(ControlTablesTest, IconDisplayAnswersItsValues) {
  IBxCtrl* part = Make(u"BWDispIcon10");
  ASSERT_NE(part, nullptr);
  // A new display adds its label and shows the standard object icon.
  EXPECT_EQ(GetLong(part, 1), 1);
  EXPECT_EQ(GetLong(part, 4), 0);
  EXPECT_EQ(GetLong(part, 6), 1);
  CString text;
  part->GetProperty(3, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"OLE2.DLL");
  part->SetProperty(1, VT_I4, 0L);
  part->SetProperty(2, VT_BSTR, u"ラベル");
  part->SetProperty(3, VT_BSTR, u"Z:\\icons\\a.ico");
  part->SetProperty(4, VT_I4, 3L);
  part->SetProperty(6, VT_I4, 8L);
  EXPECT_EQ(GetLong(part, 1), 0);
  EXPECT_EQ(GetLong(part, 4), 3);
  EXPECT_EQ(GetLong(part, 6), 8);
  part->GetProperty(2, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"ラベル");
  part->GetProperty(3, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"Z:\\icons\\a.ico");
  VARIANT picture;
  VariantInit(&picture);
  part->GetProperty(9, VT_VARIANT, &picture);
  EXPECT_EQ(picture.vt, VT_BYREF);
  EXPECT_EQ(picture.byref, nullptr);  // no icon to be had anywhere
  LONG value = 0;
  EXPECT_EQ(part->InvokeHelper(5, DISPATCH_PROPERTYGET, VT_I4, &value, PTS_NONE), kInvalidArg);
}

}  // namespace
