// The windowless text editor: the character filter and the limit, pasting
// into single- and multi-line texts, the password character, read-only
// texts, the one-step undo, the notices to the host and the line queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "TextEngine.h"
#include "win/Caret.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "zemalib/Zema.h"

namespace {

// A host window that keeps the notices the engine sends it, with the text
// the engine held when each arrived.
class NoticeHost : public CWnd {
 public:
  // One record per notice. The strings are copies, so later edits in the engine don't change what
  // a test reads back.
  struct Notice {
    UINT message;
    bool nullText;
    // Filled only for a character notice with a non-zero lParam; in the other cases it stays empty
    // and nullText tells the tests what came.
    std::u16string character;
    std::u16string textThen;
  };
  std::vector<Notice> notices;
  // Not owned. SetUp points it at the engine once that exists and TearDown clears it; while it is
  // null, textThen is recorded as empty.
  CBxTextEngine* engine = nullptr;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kTextEngineCharNotice || message == kTextEngineSelectionNotice) {
      // The text is read while the message is being handled, so it shows whether the engine sent
      // the notice before or after changing its text.
      Notice seen{message, lParam == 0, {}, engine ? engine->GetText() : u""};
      if (message == kTextEngineCharNotice && lParam != 0) {
        seen.character = reinterpret_cast<const char16_t*>(lParam);
      }
      if (message == kTextEngineSelectionNotice) seen.nullText = lParam == 0;
      notices.push_back(seen);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

void EmptyTheClipboard() {
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
}

// Puts raw bytes on the clipboard under a format.
void PutOnClipboard(UINT format, const void* bytes, SIZE_T size) {
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // The clipboard needs a moveable block, which is why the bytes are copied in between GlobalLock
  // and GlobalUnlock.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  // On success the system owns the block from here on, so it must not be freed here.
  SetClipboardData(format, block);
  CloseClipboard();
}

void PutTextOnClipboard(std::u16string_view text) {
  // A view need not end in a zero, so the text is copied into a string that does. The size passed
  // includes that zero: "xyz" makes 4 units, 8 bytes.
  const std::u16string held(text);
  PutOnClipboard(CF_UNICODETEXT, held.c_str(), (held.size() + 1) * sizeof(char16_t));
}

// Gives an empty string if the clipboard can't be opened or holds no Unicode text. It reads up to
// the ending zero, so the block must have one.
std::u16string ClipboardUnicode() {
  std::u16string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const char16_t*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

class TextEngineTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.Reset(EmptyTheClipboard);
    // The window comes before the engine, which is given its address. If creation fails, the
    // ASSERT ends SetUp and the test body is skipped, but TearDown still runs.
    ASSERT_TRUE(
        host_.CreateEx(0, nullptr, u"edit", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, 0));
    engine_ = std::make_unique<CBxTextEngine>(&host_);
    host_.engine = engine_.get();
    // The same size as the window. The tests on wrapping and scrolling depend on this width and
    // height.
    engine_->Resize(200, 100);
  }
  void TearDown() override {
    // The order matters: the host first forgets the engine, then the engine goes while its window
    // still exists, then the window, and the guard is released last.
    host_.engine = nullptr;
    engine_.reset();
    // The window is missing when SetUp failed to create it.
    if (host_.GetSafeHwnd()) host_.DestroyWindow();
    guard_.Release();
  }
  void Type(std::u16string_view text) {
    // The result of Char is dropped, so refused characters pass silently; tests that care about
    // refusal call Char themselves or look at the text.
    for (char16_t c : text) engine_->Char(c);
  }
  // Key state follows the messages taken from the queue.
  static void Hold(BYTE key, bool down) {
    BwFeedKey(key, down);
    // Without taking the message from the queue the engine would still see the key's former state.
    // A test that holds a key down must also let it go.
    controltest::Pump();
  }
  std::vector<UINT> Messages() const {
    std::vector<UINT> seen;
    for (const auto& n : host_.notices) seen.push_back(n.message);
    return seen;
  }

  // Declared first and so destroyed last, after the engine and the host window.
  testsupport::ProcessStateGuard guard_;
  NoticeHost host_;
  std::unique_ptr<CBxTextEngine> engine_;
};

TEST_F(TextEngineTest, ForbiddenCharactersComeFirstAndPermittedOnesAloneAreTyped) {
  engine_->SetForbidden(u"ab");
  engine_->SetPermitted(u"abc");
  EXPECT_TRUE(engine_->Char('c'));
  // 'a' and 'b' stand in both lists, so their refusal shows that the forbidden list wins over the
  // permitted one.
  EXPECT_FALSE(engine_->Char('a'));
  EXPECT_FALSE(engine_->Char('b'));
  EXPECT_FALSE(engine_->Char('d'));  // not permitted
  EXPECT_EQ(engine_->GetText(), u"c");
  EXPECT_EQ(engine_->CharacterCount(), 1);
}

TEST_F(TextEngineTest, APasteStopsAtTheLimitAndEnterNeedsRoomForTwo) {
  engine_->SetMultiLine(TRUE);
  ASSERT_TRUE(engine_->SetMaxLength(5));
  engine_->SetText(u"abcd", FALSE);
  PutTextOnClipboard(u"xyz");
  // Four of five places are taken, so only "x" fits. A shortened paste still counts as a success.
  EXPECT_TRUE(engine_->Paste());
  EXPECT_EQ(engine_->GetText(), u"abcdx");

  engine_->SetText(u"abcd", FALSE);
  // A line break takes two units, CR and LF: 4 + 2 = 6 is over the limit of 5, so it is refused
  // whole and no half break is left behind.
  EXPECT_FALSE(engine_->Char('\r'));
  EXPECT_EQ(engine_->GetText(), u"abcd");
  EXPECT_EQ(engine_->GetLineCount(), 1);
}

TEST_F(TextEngineTest, PastedLineBreaksBreakMultiLineTextsAndVanishFromSingleLineOnes) {
  struct Case {
    BOOL multiLine;
    std::u16string text;
    int lines;
  };
  // The pasted text also ends in a tab, which is dropped in both modes. That leaves 2 units on a
  // single line, and 4 with the break kept.
  const Case cases[] = {{FALSE, u"ab", 1}, {TRUE, u"a\r\nb", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiLine);
    // The text is emptied before the mode changes, so nothing from the previous case is carried
    // into the next.
    engine_->SetText(u"", FALSE);
    engine_->SetMultiLine(c.multiLine);
    PutTextOnClipboard(u"a\r\nb\t");
    EXPECT_TRUE(engine_->Paste());
    EXPECT_EQ(engine_->GetText(), c.text);
    EXPECT_EQ(engine_->GetLineCount(), c.lines);
    EXPECT_EQ(engine_->CharacterCount(), static_cast<LONG>(c.text.size()));
  }
}

TEST_F(TextEngineTest, APasswordCharacterKeepsTheSelectionOffTheClipboard) {
  engine_->SetText(u"secret", FALSE);
  engine_->SetPasswordChar(u'*');
  // Known text is put there first, so that a clipboard either overwritten or merely emptied by
  // Copy or Cut would be noticed below.
  PutTextOnClipboard(u"kept");
  ASSERT_TRUE(engine_->SelectAll());
  EXPECT_FALSE(engine_->Copy());
  EXPECT_FALSE(engine_->Cut());
  EXPECT_EQ(engine_->GetText(), u"secret");
  EXPECT_EQ(ClipboardUnicode(), u"kept");
  // Deleting the selection reveals nothing, so that bit alone of the three stays set.
  EXPECT_EQ(engine_->GetEditState() & (kEditCanCut | kEditCanCopy | kEditCanDelete),
            kEditCanDelete);
}

TEST_F(TextEngineTest, CopyPutsUnicodeAndMultibyteText) {
  engine_->SetText(u"abcd", FALSE);
  // Both ends are included: offsets 1 to 2 are the two characters "bc".
  ASSERT_TRUE(engine_->SetSel(1, 2));
  EXPECT_EQ(engine_->GetSelectedText(), u"bc");
  ASSERT_TRUE(engine_->Copy());
  // One entry for CF_UNICODETEXT and one for CF_TEXT; both are read back below.
  EXPECT_EQ(CountClipboardFormats(), 2);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE bytes = GetClipboardData(CF_TEXT);
  ASSERT_NE(bytes, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(bytes)), "bc");
  GlobalUnlock(bytes);
  // Must be closed here, because ClipboardUnicode opens the clipboard itself.
  CloseClipboard();
  EXPECT_EQ(ClipboardUnicode(), u"bc");
}

TEST_F(TextEngineTest, AReadOnlyTextKeepsOnlyCopyAndSelectAllHasNoCaretAndScrollsWithTheArrows) {
  engine_->SetMultiLine(TRUE);
  // Twelve lines are more than the 100 pixels of height can show, so there is something to scroll.
  engine_->SetText(u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12", FALSE);
  Type(u"x");  // an undo step
  PutTextOnClipboard(u"p");
  ASSERT_TRUE(engine_->SetSel(0, 3));
  // The undo step, the clipboard text and the selection made above let every bit of 0x3F be set.
  // Only then does the check after SetReadOnly show which bits the mask takes away.
  ASSERT_EQ(engine_->GetEditState(), 0x3Fu);
  ASSERT_TRUE(engine_->SetReadOnly(TRUE));
  // Selected again so that the state is read with a selection present, whatever SetReadOnly did to
  // the earlier one.
  ASSERT_TRUE(engine_->SetSel(0, 3));
  EXPECT_EQ(engine_->GetEditState(), 0x3Fu & kEditReadOnlyMask);

  engine_->FocusIn();
  EXPECT_EQ(BwGetCaretWindow(), nullptr);
  engine_->VScroll(SB_THUMBPOSITION, 4);
  ASSERT_EQ(engine_->GetTopLine(), 4);
  const LONG caret = engine_->CaretOffset();
  engine_->KeyDown(VK_UP);
  EXPECT_EQ(engine_->GetTopLine(), 3);
  EXPECT_EQ(engine_->CaretOffset(), caret);
  EXPECT_FALSE(engine_->Char('z'));
  // 8 is the backspace character, refused like typed text.
  EXPECT_FALSE(engine_->Char(8));
}

TEST_F(TextEngineTest, UndoRemovesTypedTextAndBringsBackWhatBackspaceRemoved) {
  Type(u"abc");
  // Characters typed in a row form one step, so a single Undo takes all three away.
  ASSERT_TRUE(engine_->Undo());
  EXPECT_EQ(engine_->GetText(), u"");

  engine_->SetText(u"", FALSE);
  Type(u"abc");
  ASSERT_TRUE(engine_->Char(8));
  ASSERT_EQ(engine_->GetText(), u"ab");
  // Only the backspace is undone, giving "abc" and not an empty text: its step has taken the place
  // of the typing step.
  ASSERT_TRUE(engine_->Undo());
  EXPECT_EQ(engine_->GetText(), u"abc");
}

TEST_F(TextEngineTest, BackspacesAndDeletesAtOnePlaceAreUndoneTogether) {
  engine_->SetText(u"abcdef", FALSE);
  // The caret stands after "c". Two backspaces remove "c" and "b" and leave it at offset 1, where
  // Delete then removes "d". All three touch the same place, so one Undo restores "bcd" and
  // selects it.
  engine_->SetCaret(0, 3);
  engine_->Char(8);
  engine_->Char(8);
  engine_->KeyDown(VK_DELETE);
  ASSERT_EQ(engine_->GetText(), u"aef");
  ASSERT_TRUE(engine_->Undo());
  EXPECT_EQ(engine_->GetText(), u"abcdef");
  EXPECT_EQ(engine_->GetSelectedText(), u"bcd");
}

TEST_F(TextEngineTest, EmptyingTheTextWithCharacterNoticesReportsNull) {
  engine_->SetCharNotices(TRUE);
  engine_->SetText(u"ab", FALSE);
  engine_->SelectAll();
  // Drops what SetText and SelectAll may have sent, leaving only the notices caused by the
  // backspace.
  host_.notices.clear();
  ASSERT_TRUE(engine_->Char(8));
  ASSERT_FALSE(host_.notices.empty());
  // Only the last notice is checked, since removing the selection may send others before it.
  const auto& last = host_.notices.back();
  EXPECT_EQ(last.message, kTextEngineCharNotice);
  EXPECT_TRUE(last.nullText);
  // This notice comes after the removal, unlike the one for a typed character, which comes before
  // the text changes.
  EXPECT_EQ(last.textThen, u"");
}

TEST_F(TextEngineTest, ATypedCharacterIsReportedBeforeItGoesIn) {
  engine_->SetCharNotices(TRUE);
  Type(u"xy");
  ASSERT_EQ(host_.notices.size(), 2u);
  EXPECT_EQ(host_.notices[0].character, u"x");
  // The text is still empty when "x" is reported, and holds only "x" when "y" is.
  EXPECT_EQ(host_.notices[0].textThen, u"");
  EXPECT_EQ(host_.notices[1].character, u"y");
  EXPECT_EQ(host_.notices[1].textThen, u"x");

  // Without notices, nothing is sent; refused characters are never
  // reported.
  host_.notices.clear();
  // Notices are still switched on here, so the empty list shows that the filter acts before
  // anything is sent.
  engine_->SetForbidden(u"q");
  Type(u"q");
  EXPECT_TRUE(host_.notices.empty());
}

TEST_F(TextEngineTest, SelectionsReportTheirBeginningAndEnd) {
  engine_->SetText(u"abc", FALSE);
  host_.notices.clear();
  engine_->SetSel(0, 1);
  engine_->SetSel(1, 2);  // still a selection: no notice
  engine_->ClearSelection();
  ASSERT_EQ(Messages(),
            (std::vector<UINT>{kTextEngineSelectionNotice, kTextEngineSelectionNotice}));
  // A non-zero lParam tells of a selection beginning, a zero one of its end. Moving from one
  // selection to another sends neither.
  EXPECT_FALSE(host_.notices[0].nullText);
  EXPECT_TRUE(host_.notices[1].nullText);
}

TEST_F(TextEngineTest, SetSelCountsBreaksAsTwoAndRefusesOffsetsPastTheText) {
  engine_->SetMultiLine(TRUE);
  engine_->SetText(u"ab\r\ncd", FALSE);
  // The offsets are a 0, b 1, CR 2, LF 3, c 4 and d 5, so 1 to 4 takes in both units of the break.
  EXPECT_TRUE(engine_->SetSel(1, 4));
  EXPECT_EQ(engine_->GetSelectedText(), u"b\r\nc");
  // The end is inclusive and the last unit is at 5, so 6 is already past the text. The next call
  // is refused because its end lies before its start.
  EXPECT_FALSE(engine_->SetSel(0, 6));
  EXPECT_FALSE(engine_->SetSel(3, 2));
  // An end of -1 means up to the end of the text, while a start of -1 takes the selection away.
  EXPECT_TRUE(engine_->SetSel(0, -1));
  EXPECT_EQ(engine_->GetSelectedText(), u"ab\r\ncd");
  EXPECT_TRUE(engine_->SetSel(-1, 0));
  EXPECT_FALSE(engine_->HasSelection());
}

TEST_F(TextEngineTest, LineQueriesCountHardBreaksAsTwo) {
  engine_->SetMultiLine(TRUE);
  engine_->SetText(u"ab\r\ncde\r\n", FALSE);
  EXPECT_EQ(engine_->GetLineCount(), 3);
  EXPECT_EQ(engine_->LineIndex(1), 4);
  EXPECT_EQ(engine_->LineIndex(2), 9);
  // The length includes the break: "ab" and its two units make 4. A line that doesn't exist gives
  // -1, which keeps it apart from an empty line's 0.
  EXPECT_EQ(engine_->LineLength(0), 4);
  EXPECT_EQ(engine_->LineLength(2), 0);
  EXPECT_EQ(engine_->LineLength(3), -1);
  EXPECT_EQ(engine_->LineFromChar(4), 1);
  // Offset 2 is the CR, which belongs to the line it ends.
  EXPECT_EQ(engine_->LineFromChar(2), 0);
  EXPECT_EQ(engine_->LineFromChar(10), -1);
  EXPECT_EQ(engine_->LineFromChar(-1), -1);
  EXPECT_EQ(engine_->GetLine(1), u"cde\r\n");
  // A line number past the end gives an empty string.
  EXPECT_EQ(engine_->GetLine(7), u"");
  EXPECT_EQ(engine_->CharacterCount(), 9);
}

TEST_F(TextEngineTest, BackspaceAndDeleteJoinLinesAcrossABreak) {
  engine_->SetMultiLine(TRUE);
  engine_->SetText(u"ab\r\ncd", FALSE);
  // SetCaret takes the line and then the column. At column 0 a backspace removes the break before
  // the line, both units at once.
  engine_->SetCaret(1, 0);
  ASSERT_TRUE(engine_->Char(8));
  EXPECT_EQ(engine_->GetText(), u"abcd");
  EXPECT_EQ(engine_->GetLineCount(), 1);
  EXPECT_EQ(engine_->CaretOffset(), 2);
  // The caret was left at the join, offset 2, so Enter puts the same break back.
  ASSERT_TRUE(engine_->Char('\r'));
  EXPECT_EQ(engine_->GetText(), u"ab\r\ncd");
  engine_->SetCaret(0, 2);
  ASSERT_TRUE(engine_->KeyDown(VK_DELETE));
  EXPECT_EQ(engine_->GetText(), u"abcd");
  EXPECT_EQ(engine_->CharacterCount(), 4);
}

TEST_F(TextEngineTest, WrappedLinesKeepTheTextAndItsCount) {
  engine_->SetMultiLine(TRUE);
  const std::u16string text(200, u'w');
  engine_->SetText(text, FALSE);
  const int lines = engine_->GetLineCount();
  EXPECT_GT(lines, 1);
  EXPECT_EQ(engine_->GetText(), text);
  EXPECT_EQ(engine_->LineLength(0) + engine_->LineIndex(0), engine_->LineIndex(1));
  // Deleting shrinks the paragraph back into fewer lines.
  engine_->SetSel(0, 189);
  // Offsets 0 to 189 are 190 characters, which leaves 10 of the 200.
  engine_->DeleteSelection();
  EXPECT_EQ(engine_->GetLineCount(), 1);
  EXPECT_EQ(engine_->GetText(), std::u16string(10, u'w'));
  // Scroll bars stop wrapping.
  engine_->SetText(text, FALSE);
  // The value 1 ends wrapping, so 200 characters stay on one line. The value 2, used in the next
  // test, goes on wrapping.
  engine_->SetScrollBars(1);
  EXPECT_EQ(engine_->GetLineCount(), 1);
}

TEST_F(TextEngineTest, AVerticalBarSetAfterSizingNarrowsTheWrapping) {
  const std::u16string text(300, u'x');
  // Sized first, then given the bar: the text wraps as in a field that had
  // the bar from the start, narrower than without it.
  engine_->SetMultiLine(TRUE);
  engine_->SetText(text, FALSE);
  const int without = engine_->GetLineCount();
  ASSERT_TRUE(engine_->SetScrollBars(2));
  // A second engine on the same window serves as the model; host_.engine still points to the
  // first.
  CBxTextEngine fromTheStart(&host_);
  fromTheStart.SetMultiLine(TRUE);
  fromTheStart.SetScrollBars(2);
  fromTheStart.Resize(200, 100);
  fromTheStart.SetText(text, FALSE);
  // Makes sure the bar really costs width. If the counts were equal with and without it, the
  // comparison below would prove nothing.
  ASSERT_GT(fromTheStart.GetLineCount(), without);
  EXPECT_EQ(engine_->GetLineCount(), fromTheStart.GetLineCount());
  EXPECT_EQ(engine_->TextRect().right, fromTheStart.TextRect().right);
  // A flat border narrows the bar's inset from two pixels to one.
  ASSERT_TRUE(engine_->SetBorderStyle(2));
  EXPECT_EQ(engine_->TextRect().right, fromTheStart.TextRect().right + 1);
}

TEST_F(TextEngineTest, TurningMultiLineOffDropsTheBreaksAndKeepsTheAttributes) {
  engine_->SetMultiLine(TRUE);
  engine_->SetText(u"ab\r\ncd", FALSE);
  // The arguments are line, column and value, so this marks the "d". Column 2 is past the end of
  // "cd" and reads as -1.
  ASSERT_TRUE(engine_->SetAttribute(1, 1, 1));
  EXPECT_EQ(engine_->GetAttribute(1, 1), 1);
  EXPECT_EQ(engine_->GetAttribute(1, 2), -1);
  ASSERT_TRUE(engine_->SetMultiLine(FALSE));
  EXPECT_EQ(engine_->GetText(), u"abcd");
  EXPECT_EQ(engine_->CharacterCount(), 4);
  EXPECT_EQ(engine_->GetAttribute(0, 3), 1);
  EXPECT_EQ(engine_->GetAttribute(0, 2), 0);
}

TEST_F(TextEngineTest, SettingsRefuseValuesOutOfTheirRange) {
  engine_->SetText(u"abc", FALSE);
  // The text has three characters: a limit of 2 would cut it and is refused, while exactly 3 is
  // accepted. The two large values show that there is an upper bound as well.
  EXPECT_FALSE(engine_->SetMaxLength(2));
  EXPECT_FALSE(engine_->SetMaxLength(0x10000));
  EXPECT_FALSE(engine_->SetMaxLength(1024));
  EXPECT_TRUE(engine_->SetMaxLength(3));
  EXPECT_FALSE(engine_->SetScrollBars(4));
  EXPECT_FALSE(engine_->SetBorderStyle(3));
  // 1 is refused although it lies between 0 and 2, which are both accepted, so the styles can't be
  // checked as a plain range.
  EXPECT_FALSE(engine_->SetBorderStyle(1));
  EXPECT_TRUE(engine_->SetBorderStyle(0));
  EXPECT_FALSE(engine_->Char('d'));  // full
}

TEST_F(TextEngineTest, ClipboardTextsArePastedNoFurtherThanTheirBlock) {
  // An odd number of bytes and no end mark: the three whole units only.
  const char bytes[7] = {'a', 0, 'b', 0, 'c', 0, 'd'};
  // Put there directly because PutTextOnClipboard would add an end mark. Seven bytes hold three
  // units and half of a fourth, so the "d" must not appear.
  PutOnClipboard(CF_UNICODETEXT, bytes, sizeof bytes);
  ASSERT_TRUE(engine_->Paste());
  EXPECT_EQ(engine_->GetText(), u"abc");
  // Beyond the limit: what fits.
  engine_->SetText(u"", FALSE);
  engine_->SetMaxLength(4);
  const std::u16string longText(5000, u'z');
  // This block has no end mark either; the limit of 4 is what ends the paste.
  PutOnClipboard(CF_UNICODETEXT, longText.data(), longText.size() * sizeof(char16_t));
  ASSERT_TRUE(engine_->Paste());
  EXPECT_EQ(engine_->GetText(), u"zzzz");
}

TEST_F(TextEngineTest, TheCaretFollowsTheTextWhileFocused) {
  HWND hwnd = host_.GetSafeHwnd();
  guard_.Reset(BwZemaReset);
  // Where the input method puts its composition window now.
  const auto compositionAt = [hwnd] {
    ZemaCompositionForm form{};
    // Each context taken is released again before the lambda returns, or the count of outstanding
    // contexts at the end of the test could not be 0.
    HZEMACTX context = ZemaGetContext(hwnd);
    EXPECT_TRUE(ZemaGetCompositionWindow(context, &form));
    ZemaReleaseContext(hwnd, context);
    return form;
  };
  engine_->FocusIn();
  ASSERT_EQ(BwGetCaretWindow(), hwnd);
  POINT start{};
  GetCaretPos(&start);
  EXPECT_EQ(start.x, 3);
  EXPECT_EQ(start.y, 3);
  Type(u"ab");
  POINT moved{};
  GetCaretPos(&moved);
  // Only the direction is checked, since the distance depends on the widths of the font.
  EXPECT_GT(moved.x, start.x);
  // The composition window stands at the caret, placed at a point.
  ZemaCompositionForm form = compositionAt();
  EXPECT_EQ(form.style, kZemaFormAtPoint);
  EXPECT_EQ(form.x, moved.x);
  EXPECT_EQ(form.y, moved.y);
  engine_->KeyDown(VK_HOME);
  GetCaretPos(&moved);
  // Home brings the caret back to the x it had in the empty text.
  EXPECT_EQ(moved.x, 3);
  EXPECT_EQ(compositionAt().x, 3);
  // Leaving ends a running composition once and gives the context back.
  engine_->FocusOut();
  EXPECT_EQ(BwGetCaretWindow(), nullptr);
  EXPECT_EQ(BwZemaStateOf(hwnd).endedCompositions, 1);
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
}

TEST_F(TextEngineTest, ShiftArrowsExtendTheSelection) {
  engine_->SetText(u"abcd", FALSE);
  // The caret stands between "a" and "b". Each arrow with Shift down takes in one more character,
  // so two of them select "bc" and leave the caret at 3.
  engine_->SetCaret(0, 1);
  Hold(VK_SHIFT, true);
  engine_->KeyDown(VK_RIGHT);
  engine_->KeyDown(VK_RIGHT);
  Hold(VK_SHIFT, false);
  EXPECT_EQ(engine_->GetSelectedText(), u"bc");
  // With Shift up, the arrow drops the selection and still moves one on from the caret, 3 to 4.
  engine_->KeyDown(VK_RIGHT);
  EXPECT_FALSE(engine_->HasSelection());
  EXPECT_EQ(engine_->CaretOffset(), 4);
}

TEST_F(TextEngineTest, ControlArrowsMoveByWords) {
  engine_->SetText(u"one two.three", FALSE);
  engine_->SetCaret(0, 0);
  Hold(VK_CONTROL, true);
  engine_->KeyDown(VK_RIGHT);
  // The stops are word beginnings: "two" starts at 4 and, after the full stop, "three" at 8.
  EXPECT_EQ(engine_->CaretOffset(), 4);
  engine_->KeyDown(VK_RIGHT);
  EXPECT_EQ(engine_->CaretOffset(), 8);
  engine_->KeyDown(VK_LEFT);
  EXPECT_EQ(engine_->CaretOffset(), 4);
  Hold(VK_CONTROL, false);
}

// Words are the utility library's word classes: symbols part them like
// spaces, kana and ideographs make words of their own.
TEST_F(TextEngineTest, WordsAreLettersDigitsKanaAndIdeographs) {
  engine_->SetText(u"ab-cd 漢字かな(x)", FALSE);
  engine_->SetCaret(0, 0);
  Hold(VK_CONTROL, true);
  // Words start at 3 (cd), 6 (the Japanese run) and 11 (x), with 13 the end of the text. The
  // repeated 13 checks that the caret stays there. There is no stop at 8, so kana following
  // ideographs belong to the same word.
  const std::vector<LONG> stops = {3, 6, 11, 13, 13};
  for (LONG stop : stops) {
    engine_->KeyDown(VK_RIGHT);
    EXPECT_EQ(engine_->CaretOffset(), stop);
  }
  engine_->KeyDown(VK_LEFT);
  EXPECT_EQ(engine_->CaretOffset(), 11);
  engine_->KeyDown(VK_LEFT);
  EXPECT_EQ(engine_->CaretOffset(), 6);
  Hold(VK_CONTROL, false);
  engine_->SetCaret(0, 8);
  // The caret set just before decides the word, not the point: the same point selects two
  // different words here.
  engine_->DoubleClick(POINT{0, 0});
  EXPECT_EQ(engine_->GetSelectedText(), u"漢字かな");
  engine_->SetCaret(0, 1);
  engine_->DoubleClick(POINT{0, 0});
  EXPECT_EQ(engine_->GetSelectedText(), u"ab");
}

TEST_F(TextEngineTest, TabAndEscapeLeaveTheSelectedTextAlone) {
  engine_->SetText(u"abc", FALSE);
  ASSERT_TRUE(engine_->SelectAll());
  for (UINT code : {9u, 27u}) {
    // The codes 9 and 27 are turned away before the selection is touched, so it is neither
    // replaced nor dropped.
    EXPECT_FALSE(engine_->Char(code));
    EXPECT_EQ(engine_->GetText(), u"abc");
    EXPECT_EQ(engine_->GetSelectedText(), u"abc");
  }
}

}  // namespace
