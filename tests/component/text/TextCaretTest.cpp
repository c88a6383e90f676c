// The caret of the open text frame: its cell, the system caret, moves by
// keys, hit testing, the word rule, the input-style report and the writing
// direction's mapping, on text put in through the storage and laid out.
#include <gtest/gtest.h>

#include "TextCaretFixture.h"

namespace {

using textcaret::Arrow;
using textcaret::TextCaret;

// With each ideograph 100 units wide, position 2 starts at x = 100. An overwrite cell's right is
// its last unit, 100 + 100 - 1 = 199, but its bottom lies one past the cell, so bottom - top gives
// the full size.
TEST_F(TextCaretTest, InsertModesGiveAThinCellAndOverwriteCoversTheCharacter) {
  Lay(u"一二三");
  editor->SetCaret(1, 2);
  EXPECT_EQ(Caret().left, 100);
  EXPECT_EQ(Caret().right, Caret().left);
  editor->SetInputMode(textcaret::kInputOverwrite);
  editor->SetCaret(1, 2);
  EXPECT_EQ(Caret().left, 100);
  EXPECT_EQ(Caret().right, 199);
  EXPECT_EQ(Caret().bottom - Caret().top, textengine::kSize);
}

TEST_F(TextCaretTest, InsideAnEvenSpacingGroupTheCellCoversItsMembers) {
  std::u16string text = u"一";
  // The group's lead-in takes eight units of the text, and each of them counts as a position of
  // its own.
  text += std::u16string{28, 8, 38, 0x8003, 20, 1 << 8 | 3, 8, 28};
  text += u"二三四";
  text += u"\x1D\x03\x1D";
  text += u"五";
  Lay(text);
  editor->SetInputMode(textcaret::kInputOverwrite);
  // Positions count from 1: 一 is 1, the eight units of the lead-in are 2 to 9, so the first member
  // is 10.
  const int first = 1 + 8 + 1;  // the first member
  editor->SetCaret(1, first);
  // Three members of 100 and their gaps of 21, 20 and 0.
  EXPECT_EQ(Caret().left, 100);
  // The whole group is 300 + 41 = 341 wide, so a cell starting at 100 has 440 as its last unit.
  EXPECT_EQ(Caret().right, 100 + 341 - 1);
  // A member further in is a cell of its own.
  editor->SetCaret(1, first + 1);
  // The second member starts after the first and its gap, at 100 + 121 = 221, and covers itself
  // and its own gap of 20, up to 340.
  EXPECT_EQ(Caret().left, 100 + 121);
  EXPECT_EQ(Caret().right, 100 + 121 + 120 - 1);
}

// On a superscript group the cell covers its stacked parts: the group's
// width, from the top of its highest part to the bottom of its lowest.
TEST_F(TextCaretTest, OnASuperscriptGroupTheCellCoversItsStackedParts) {
  std::u16string text = u"甲";
  // This lead-in is sixteen units long, which puts the first stacked character at position 1 + 16
  // + 1 = 18.
  text += std::u16string{28, 16, 39, 200, 100, 0, 0, 0, 0x0702, 50, 0x0401, 100, 0x0102, 5, 16, 28};
  text += u"一二三四五";
  text += u"\x1D\x05\x1D";
  text += u"乙";
  Lay(text);
  editor->SetInputMode(textcaret::kInputOverwrite);
  editor->SetCaret(1, 1 + 16 + 1);
  EXPECT_EQ(Caret().left, 100);
  EXPECT_EQ(Caret().right, 299);
  // The line's reference lies 100 down: type 7 stands on it, type 1 hangs
  // 100 to 200 below it.
  EXPECT_EQ(Caret().top, 0);
  EXPECT_EQ(Caret().bottom, 300);
  // The plain character before the group keeps its own 100 units, 50 to 150, centred on the
  // reference at 100; only a caret on the group gets the tall cell.
  editor->SetCaret(1, 1);
  EXPECT_EQ(Caret().top, 50);
  EXPECT_EQ(Caret().bottom, 150);
}

TEST_F(TextCaretTest, TheSystemCaretIsMadeInThePaneAtTheCell) {
  Lay(u"一二三");
  editor->RestoreCaret(window_);
  EXPECT_EQ(BwGetCaretWindow(), window_);
  EXPECT_TRUE(BwIsCaretShown());
  // Position 3 starts at 200 units, which the pane, with its origin at 0, turns into client pixel
  // 20.
  editor->SetCaret(1, 3);
  POINT at{};
  ASSERT_TRUE(GetCaretPos(&at));
  EXPECT_EQ(at.x, 200 / kPixel);
  EXPECT_EQ(at.y, Caret().top / kPixel);
  EXPECT_TRUE(BwIsCaretShown());  // the new caret keeps the shown state
  editor->RemoveCaret();
  EXPECT_EQ(BwGetCaretWindow(), nullptr);
}

TEST_F(TextCaretTest, WithScreenUpdatingOffTheSystemCaretIsLeftAloneButCounted) {
  Lay(u"一二三");
  editor->RestoreCaret(window_);
  ASSERT_TRUE(BwIsCaretShown());
  document_.updating = false;
  // The count drops from 1 to 0 although the system caret stays on screen, so count and caret
  // disagree until ShowCaret runs.
  EXPECT_EQ(editor->HideCaret(), 0);
  EXPECT_EQ(editor->CaretShownCount(), 0);
  EXPECT_TRUE(BwIsCaretShown());  // not hidden
  EXPECT_EQ(editor->ShowCaret(), 0);
  EXPECT_EQ(editor->CaretShownCount(), 1);
  EXPECT_EQ(editor->ShowCaret(), 0);  // already counted as shown
  // The count is back at 1 and the caret is still shown, so the two agree again before hiding and
  // showing reach the system caret.
  document_.updating = true;
  editor->HideCaret();
  EXPECT_FALSE(BwIsCaretShown());
  editor->ShowCaret();
  EXPECT_TRUE(BwIsCaretShown());
}

TEST_F(TextCaretTest, AClickRightOfALinesEndGivesItsLastPositionWithCode3) {
  Lay(u"一二三四\r一二\r一二三四");
  TextCaret caret;
  const int code = editor->HitTestPoint(900, editor->Line(2).offset + 50, &caret);
  EXPECT_EQ(code, textcaret::kHitLineEnd);
  EXPECT_EQ(caret.line, 2);
  EXPECT_EQ(caret.index, Start(3) - 1);  // the line's paragraph end
  EXPECT_EQ(editor->HitTestPoint(150, editor->Line(2).offset + 50, &caret),
            textcaret::kHitOnCharacter);
  EXPECT_EQ(caret.index, Start(2) + 1);  // the right half of a character is still before it
}

TEST_F(TextCaretTest, APointBetweenTwoLinesAtEqualDistancesChoosesTheUpperOne) {
  SetLineSpacing(41);
  Lay(u"一二三\r一二三");
  // The last unit inside the upper line, not the first one below it; that is why a spacing of 41
  // gives a distance of 42 to the next line's top.
  const int upperBottom = editor->Line(1).offset + editor->Line(1).height - 1;
  const int lowerTop = editor->Line(2).offset;
  ASSERT_EQ(lowerTop - upperBottom, 42);
  TextCaret caret;
  EXPECT_EQ(editor->HitTestPoint(50, upperBottom + 21, &caret), textcaret::kHitPastLine);
  EXPECT_EQ(caret.line, 1);
  EXPECT_EQ(caret.index, 1);
  editor->HitTestPoint(50, upperBottom + 22, &caret);
  EXPECT_EQ(caret.line, 2);
}

TEST_F(TextCaretTest, ArrowsGiveTheMoveTypesOfTheWritingMode) {
  struct Case {
    int mode;
    bool ctrl;
    int up, down, left, right;
  };
  // Modes 1 and 0 share the move numbers, turned by a quarter: 8 is Right in mode 1 and Down in
  // mode 0, 10 is Down in mode 1 and Left in mode 0. With Ctrl, only the arrows along the line
  // have a move; the others give 0, as does every arrow in mode 7.
  for (const Case& c :
       {Case{1, false, 9, 10, 7, 8}, Case{0, false, 7, 8, 10, 9}, Case{1, true, 0, 0, 13, 14},
        Case{0, true, 13, 14, 0, 0}, Case{3, false, 8, 7, 8, 7}, Case{7, false, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(CTextFrameEditor::ArrowMoveType(c.mode, Arrow::kUp, c.ctrl), c.up);
    EXPECT_EQ(CTextFrameEditor::ArrowMoveType(c.mode, Arrow::kDown, c.ctrl), c.down);
    EXPECT_EQ(CTextFrameEditor::ArrowMoveType(c.mode, Arrow::kLeft, c.ctrl), c.left);
    EXPECT_EQ(CTextFrameEditor::ArrowMoveType(c.mode, Arrow::kRight, c.ctrl), c.right);
  }
  // Right in horizontal writing moves forward, Down to the next line.
  Lay(u"一二三\r一二三");
  editor->MoveCaret(CTextFrameEditor::ArrowMoveType(1, Arrow::kRight, false));
  EXPECT_EQ(Caret().index, 2);
  editor->MoveCaret(CTextFrameEditor::ArrowMoveType(1, Arrow::kDown, false));
  EXPECT_EQ(Caret().line, 2);
  EXPECT_EQ(Caret().index, Start(2) + 1);
}

TEST_F(TextCaretTest, UpOnLine1StaysDownOnTheLastLineDoesNothingAndTheColumnIsKept) {
  Lay(u"一二三四五六\r一二\r一二三四五六");
  editor->SetCaret(1, 5);
  editor->MoveCaret(textcaret::kMoveUp);
  EXPECT_EQ(Caret().line, 1);
  EXPECT_EQ(Caret().index, 5);
  editor->SetCaret(3, Start(3) + 4);
  // Caret() returns a reference to the editor's live record, so the position must be copied to be
  // compared after the moves.
  const TextCaret before = Caret();
  editor->MoveCaret(textcaret::kMoveDown);
  EXPECT_EQ(Caret().index, before.index);
  EXPECT_EQ(Caret().line, 3);
  editor->MoveCaret(textcaret::kMoveUp);  // the short line: its end
  EXPECT_EQ(Caret().line, 2);
  EXPECT_EQ(Caret().index, Start(3) - 1);
  editor->MoveCaret(textcaret::kMoveDown);
  EXPECT_EQ(Caret().index, before.index);
  EXPECT_EQ(Caret().desiredX, before.desiredX);
}

TEST_F(TextCaretTest, LineAndTextEndsAndTheRepeatedLineEndWalkDown) {
  Lay(u"一二三\r一二\r一");
  editor->SetCaret(1, 2);
  editor->MoveCaret(textcaret::kMoveLineEnd);
  EXPECT_EQ(Caret().index, Start(2) - 1);
  editor->MoveCaret(textcaret::kMoveLineStart);
  EXPECT_EQ(Caret().index, 1);
  editor->MoveCaret(textcaret::kMoveTextEnd);
  EXPECT_EQ(Caret().index, editor->CharCount());
  editor->MoveCaret(textcaret::kMoveTextStart);
  EXPECT_EQ(Caret().index, 1);
  EXPECT_EQ(Caret().line, 1);
  // One line end per line; the last one stops at the text's end.
  EXPECT_EQ(editor->MoveCaretRepeat(textcaret::kMoveLineEnd, 5), 3);
  // The result counts the moves made, 3 of the 5 asked for: a line end reached already sends the
  // next move to the end of the line below.
  EXPECT_EQ(Caret().line, 3);
  EXPECT_EQ(Caret().index, editor->CharCount());
}

TEST_F(TextCaretTest, WordForwardPassesSpacesAndStopsOnTheNextWord) {
  Lay(u"abc  def");
  editor->MoveCaret(textcaret::kMoveWordForward);
  // The two spaces at 4 and 5 are passed, and the caret lands on "d" at 6.
  EXPECT_EQ(Caret().index, 6);
  editor->MoveCaret(textcaret::kMoveWordBack);
  EXPECT_EQ(Caret().index, 1);
}

TEST_F(TextCaretTest, AProlongedSoundMarkAfterKatakanaStaysInTheWord) {
  Lay(u"カーテ漢");
  editor->MoveCaret(textcaret::kMoveWordForward);
  EXPECT_EQ(Caret().index, 4);
  editor->MoveCaret(textcaret::kMoveWordBack);
  EXPECT_EQ(Caret().index, 1);
  // The mark has a class of its own, so a word rule that merely compared classes would stop at
  // position 2.
  EXPECT_EQ(editor->CharacterClass(2), textcaret::kClassLongVowel);
  EXPECT_EQ(editor->CharacterClass(4), textcaret::kClassKanji);
}

TEST_F(TextCaretTest, NoWordMoveCrossesAParagraphEnd) {
  Lay(u"abc\rdef");
  editor->MoveCaret(textcaret::kMoveWordForward);
  EXPECT_EQ(Caret().index, 4);  // on the paragraph end
  editor->SetCaret(2, 6);
  editor->MoveCaret(textcaret::kMoveWordBack);
  // From "e" at 6 the first move back reaches the word's start at 5; the next one goes no further
  // than the paragraph end at 4.
  EXPECT_EQ(Caret().index, 5);
  editor->MoveCaret(textcaret::kMoveWordBack);
  EXPECT_EQ(Caret().index, 4);  // not into "abc"
}

TEST_F(TextCaretTest, ACaretOnACharacterOfAnotherSizeReportsOnlyThePoint) {
  SetText(u"ab");
  auto big = textengine::Attributes(2 * textengine::kSize);
  auto small = textengine::Attributes(textengine::kSize);
  uint8_t fonts[8] = {};
  // Both inserted units get the same font, so size is the only difference between "c" and "d".
  // Each unit takes 4 font bytes and 20 attribute bytes, hence the offsets 4 and 20.
  shared::PutI16LE(fonts, static_cast<int16_t>(editor->DefaultFontForClass(u'c')));
  shared::PutI16LE(fonts + 4, static_cast<int16_t>(editor->DefaultFontForClass(u'c')));
  uint8_t attrs[40];
  std::copy(small.begin(), small.end(), attrs);
  std::copy(big.begin(), big.end(), attrs + 20);
  ASSERT_EQ(editor->InsertRange(3, 2, u"cd", attrs, fonts), 2);
  editor->Reflow(1, 0, editor->CharCount() + 1, 0);
  editor->SetInputMode(textcaret::kInputInsertAtCaret);
  editor->SetCaret(1, 3);
  // Clearing after the caret is on "c" leaves only the step from "c" to "d" to be counted.
  document_.reports.clear();
  editor->SetCaret(1, 4);
  ASSERT_EQ(document_.reports.size(), 1u);
  EXPECT_EQ(document_.reports[0], kPointOnly);
  editor->SetCaret(1, 4);  // the same style again: nothing
  EXPECT_EQ(document_.reports.size(), 1u);
  document_.textMode = false;
  // Going back to "c" changes the size again, so only the mode can account for the missing report.
  editor->SetCaret(1, 3);
  EXPECT_EQ(document_.reports.size(), 1u);  // only in the text editing mode
}

TEST_F(TextCaretTest, Direction0TurnsAQuarterAndDirection3ReflectsAboutTheCentre) {
  SetDirection(0);
  int32_t x = 130, y = 250;
  editor->DocToLayoutPoint(&x, &y);
  EXPECT_EQ(x, 250);
  EXPECT_EQ(y, -130);
  editor->LayoutToDocPoint(&x, &y);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 250);
  SetDirection(3);
  editor->SetRotationCentre({100, 200});
  // The point is (130, 250) again after the round trip, and reflecting it about (100, 200) gives
  // (200 - 130, 400 - 250) = (70, 150).
  editor->DocToLayoutPoint(&x, &y);
  EXPECT_EQ(x, 70);
  EXPECT_EQ(y, 150);
  editor->LayoutToDocPoint(&x, &y);
  EXPECT_EQ(x, 130);
  EXPECT_EQ(y, 250);
  FDMRECT r{100, 100, 140, 120};
  // Reflection swaps the sides, so the new left comes from the old right, 200 - 140 = 60, and the
  // new top from the old bottom, 400 - 120 = 280; the rectangle stays ordered.
  editor->DocToLayoutRect(&r);
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 280);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 300);
}

TEST_F(TextCaretTest, TheOneLineKindsTurnAboutTheCentreAndBack) {
  editor->SetRotationCentre({100, 200});
  struct Case {
    int direction;
    POINT layout;
  };
  // The point lies (30, 50) from the centre. Directions 1 and 2 leave it there, 4 and 6 turn the
  // offset to (50, -30), and 5 turns it the other way to (-50, 30).
  for (const Case& c : {Case{1, {130, 250}}, Case{2, {130, 250}}, Case{4, {150, 170}},
                        Case{6, {150, 170}}, Case{5, {50, 230}}}) {
    SCOPED_TRACE(c.direction);
    SetDirection(c.direction);
    int32_t x = 130, y = 250;
    editor->DocToLayoutPoint(&x, &y);
    EXPECT_EQ(x, c.layout.x);
    EXPECT_EQ(y, c.layout.y);
    editor->LayoutToDocPoint(&x, &y);
    EXPECT_EQ(x, 130);
    EXPECT_EQ(y, 250);
  }
}

}  // namespace

namespace {

TEST_F(TextCaretTest, AFrozenCaretIsHiddenAndNotMadeUntilItThaws) {
  Lay(u"一二三");
  editor->RestoreCaret(window_);
  ASSERT_TRUE(BwIsCaretShown());
  editor->FreezeCaret();
  EXPECT_FALSE(BwIsCaretShown());
  editor->RemoveCaret();
  // The request is not lost: the caret appears in this window when ThawCaret runs, without another
  // RestoreCaret.
  editor->RestoreCaret(window_);  // shows nothing while frozen
  EXPECT_EQ(BwGetCaretWindow(), nullptr);
  editor->SetCaret(1, 3);
  EXPECT_EQ(Caret().left, 200);  // the cell is still found
  editor->ThawCaret();
  EXPECT_EQ(BwGetCaretWindow(), window_);
  EXPECT_TRUE(BwIsCaretShown());
  TextCaret quiet;
  editor->RemoveCaret();
  editor->RestoreCaret(window_);
  // x = 150 falls on the second character. The answer goes only into the record passed in, while
  // the editor's own caret stays on 3.
  editor->HitTestPointQuiet(150, 50, &quiet);
  EXPECT_EQ(quiet.index, 2);
  EXPECT_EQ(editor->CaretRecord().index, 3);  // the caret stays
}

TEST_F(TextCaretTest, TheOverflowStateFollowsWhetherTheTextFits) {
  SetRect(0, 0, 300, 150);  // three ideographs a line, one line deep
  Lay(u"一二");
  EXPECT_EQ(editor->OverflowState(), -1);
  // Ten ideographs at three a line need four lines where one fits, so the state turns from -1 to 1
  // and the last reachable position falls short of the text's end.
  Lay(u"一二三四五六七八九十");
  EXPECT_EQ(editor->OverflowState(), 1);
  EXPECT_LT(editor->LastReachablePosition(), editor->CharCount());
}

}  // namespace
