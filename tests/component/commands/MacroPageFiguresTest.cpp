// The commands that move figure values between macros and pages: counting,
// reading and inserting a page's figures with undo and redraw, and the
// children and name of a composite value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravView.h"
#include "figures/FigureRecord.h"
#include "MacroPaneFixture.h"
#include "PaneProbe.h"
#include "edit/UndoManager.h"

namespace {

// The tests run numbered commands through Run and compare the returned code, the returned value,
// the records stored on the page and, where drawing matters, the pixels in the pane. Figures
// travel as raw record bytes: LineInRow and CompositeOf build them, Data wraps them as arguments
// and RecordOf turns a returned value back into bytes. The drawing tests paint once and then clear
// the pane, so pixels counted afterwards come from the command. A result taken through Run's last
// parameter is released by the test once it has been read.
constexpr COLORREF kOtherColour = 0x00FF00;

class MacroPageFiguresTest : public MacroPaneTest {
 protected:
  // A line of the colour, kLineGap below the middle of the pane times row.
  std::vector<uint8_t> LineInRow(int row, COLORREF colour) const {
    std::vector<uint8_t> line = panetest::VisibleLineRecord(pane, colour);
    // Bytes 20 and 28 hold the y coordinates of the two ends, so adding the same amount to both
    // shifts the line without tilting it. Row -3 moves it by -600 and row 2 by 400.
    for (int at : {20, 28}) {
      shared::PutI32LE(line.data() + at, shared::ReadI32LE(line.data() + at) + 200 * row);
    }
    return line;
  }
  // A composite on plane 3 of count point children on plane 1.
  std::vector<uint8_t> CompositeOf(int count) const {
    // AppendCompositeChild gets a bare pointer and cannot enlarge the vector, so the buffer must
    // hold the largest composite from the start. The 200 children used below take 200 * 24 = 4800
    // bytes on top of the composite's own header.
    std::vector<uint8_t> composite(28000);
    figures::InitCompositeRecord(composite.data());
    composite[0] = 3;
    std::vector<uint8_t> point(24, 0);
    // The child's plane differs from the composite's 3 on purpose, so a test can tell which of the
    // two a returned child carries.
    point[0] = 1;
    shared::PutU16LE(point.data() + 2, 0x6000);
    shared::PutU16LE(point.data() + 4, 24);
    for (int i = 0; i < count; ++i) {
      // x grows by one per child and so identifies it: child number n, counted from 1, lies at
      // middle.x + n - 1.
      shared::PutI32LE(point.data() + 16, middle.x + i);
      shared::PutI32LE(point.data() + 20, middle.y);
      EXPECT_TRUE(figures::AppendCompositeChild(Doc()->GetStore(), composite.data(), point.data()));
    }
    // The word at byte 4 is the record's length, which grows with the children. Cutting the buffer
    // to it leaves exactly one record without the unused rest.
    composite.resize(shared::ReadU16LE(composite.data() + 4));
    return composite;
  }
  // The page number becomes a single digit, so the page must lie 1 to 9 behind the last background
  // page; a distance of 10 would give ':' instead of a number.
  std::u16string PageText() const {
    return u"P" +
           std::u16string(1, static_cast<char16_t>(u'0' + page - Doc()->GetLastBackPageIndex()));
  }
};

TEST_F(MacroPageFiguresTest, InsertedBeforeTheLastOnlyItsRectangleIsRepaintedAppendedItIsDrawn) {
  const std::vector<uint8_t> far = LineInRow(-3, kOtherColour);
  Append(far);
  Append(LineInRow(-2, kOtherColour));
  Append(LineInRow(-1, kOtherColour));
  const std::vector<uint8_t> inserted = LineInRow(1, panetest::kProbeColour);
  panetest::FirstPaint(pane);
  panetest::ClearPane(pane);
  const int history = Doc()->GetUndoManager()->GetHistoryCount();

  // Position 1 puts the figure before the three stored ones, so it must turn up at index 0 and
  // move the others back by one.
  ASSERT_EQ(Run(428, {Data(inserted), MacroArgValue(PageText()), int32_t{1}}), 0u);
  ASSERT_EQ(FiguresOnPage(), 4);
  EXPECT_EQ(Figure(0), inserted) << "put first";
  EXPECT_GT(panetest::CountPanePixels(pane, panetest::kProbeColour, inserted), 0);
  // The pane was cleared and this line lies in another row, so a repaint of the whole pane would
  // have brought its pixels back.
  EXPECT_EQ(panetest::CountPanePixels(pane, kOtherColour, far), 0) << "only its rectangle";
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history + 1);
  Doc()->GetUndoManager()->Undo(0);
  ASSERT_EQ(FiguresOnPage(), 3);
  EXPECT_EQ(Figure(0), far) << "undo takes it out";

  const std::vector<uint8_t> appended = LineInRow(2, panetest::kProbeColour);
  // Cleared again so that nothing painted during the first insertion or its undo is counted for
  // the second.
  panetest::ClearPane(pane);
  ASSERT_EQ(Run(428, {Data(appended), MacroArgValue(PageText()), int32_t{10}}), 0u);
  ASSERT_EQ(FiguresOnPage(), 4);
  EXPECT_EQ(Figure(3), appended) << "position 10 appends";
  EXPECT_GT(panetest::CountPanePixels(pane, panetest::kProbeColour, appended), 0) << "drawn";
  EXPECT_EQ(panetest::CountPanePixels(pane, kOtherColour, far), 0);
  Doc()->GetUndoManager()->Undo(0);
  EXPECT_EQ(FiguresOnPage(), 3);
}

TEST_F(MacroPageFiguresTest, InsertionChecksItsArgumentsAndTheWorkArea) {
  const std::vector<uint8_t> line = LineInRow(0, panetest::kProbeColour);
  FDMRECT area{};
  Doc()->GetWorkArea(&area);
  std::vector<uint8_t> outside = line;
  for (int at : {16, 24}) shared::PutI32LE(outside.data() + at, area.right + 1000);
  // An absent or empty argument gives 0x2020BEC, an unfit value 0x2020BE9 and a figure beyond the
  // work area 0x2020BAE.
  const struct {
    std::vector<MacroArgValue> args;
    uint32_t code;
  } cases[] = {
      {{Data(line)}, 0x2020BECu},
      {{MacroArgValue(), MacroArgValue(PageText())}, 0x2020BECu},
      {{int32_t{3}, MacroArgValue(PageText())}, 0x2020BE9u},
      {{Data(line), MacroArgValue(PageText()), int32_t{0}}, 0x2020BE9u},
      {{Data(line), MacroArgValue(u"B9")}, 0x2020BE9u},
      {{Data(outside), MacroArgValue(PageText())}, 0x2020BAEu},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(428, c.args), c.code);
  }
  EXPECT_EQ(FiguresOnPage(), 0);
}

TEST_F(MacroPageFiguresTest, FigureNumbersRunFromOneToTheCount) {
  Append(LineInRow(0, panetest::kProbeColour));
  Append(LineInRow(1, kOtherColour));
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(124, {MacroArgValue(PageText())}, &result), 0u);
  EXPECT_EQ(std::get<int32_t>(result->ReturnValue().value), 2);
  result->Release();
  // With two figures stored, 0 and 3 are the nearest numbers on either side of the valid range 1
  // to 2.
  for (int32_t n : {0, 3}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(Run(348, {MacroArgValue(PageText()), n}), 0x2020BE9u);
  }
  EXPECT_EQ(Run(348, {MacroArgValue(PageText())}), 0x2020BECu);
  ASSERT_EQ(Run(348, {MacroArgValue(PageText()), int32_t{2}}, &result), 0u);
  EXPECT_EQ(RecordOf(result->ReturnValue()), Figure(1));
  result->Release();
}

TEST_F(MacroPageFiguresTest, TheSpecialPageNeedsItsLayoutInEveryCommand) {
  const std::vector<uint8_t> line = LineInRow(0, panetest::kProbeColour);
  const MacroArgValue special(u"R");
  const struct {
    int32_t number;
    std::vector<MacroArgValue> args;
  } cases[] = {
      {124, {special}},
      {348, {special, int32_t{1}}},
      {428, {Data(line), special}},
      {190, {special, Data(line)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(Run(c.number, c.args), 0x2020C11u);
  }
  // The same page name is accepted once the reference edit flag is set; it is cleared again at the
  // end.
  view->SetReferenceEditFlag(1);
  Append(line, Doc()->GetSpecialPageIndex());
  MacroCommandResult* result = nullptr;
  EXPECT_EQ(Run(124, {special}, &result), 0u);
  EXPECT_EQ(std::get<int32_t>(result->ReturnValue().value), 1);
  result->Release();
  view->SetReferenceEditFlag(0);
}

TEST_F(MacroPageFiguresTest, DrawingIntoTheViewsStoresNothing) {
  const std::vector<uint8_t> line = LineInRow(0, panetest::kProbeColour);
  panetest::FirstPaint(pane);
  panetest::ClearPane(pane);
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  ASSERT_EQ(Run(190, {MacroArgValue(PageText()), Data(line)}), 0u);
  EXPECT_GT(panetest::CountPanePixels(pane, panetest::kProbeColour, line), 0);
  EXPECT_EQ(FiguresOnPage(), 0);
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history);
  EXPECT_EQ(Run(190, {MacroArgValue(PageText())}), 0x2020BECu);
}

TEST_F(MacroPageFiguresTest, AChildTakesTheCompositesPlane) {
  const std::vector<uint8_t> composite = CompositeOf(2);
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(349, {Data(composite), int32_t{2}}, &result), 0u);
  const std::vector<uint8_t> child = RecordOf(result->ReturnValue());
  result->Release();
  ASSERT_EQ(child.size(), 24u);
  EXPECT_EQ(child[0], 3) << "the composite's plane, not the child's 1";
  EXPECT_EQ(shared::ReadI32LE(child.data() + 16), middle.x + 1);
  // The composite has two children, so 0 and 3 lie just outside the valid numbers.
  for (int32_t n : {0, 3}) EXPECT_EQ(Run(349, {Data(composite), n}), 0x2020BE9u);
  EXPECT_EQ(Run(349, {Data(LineInRow(0, kOtherColour)), int32_t{1}}), 0x2020CF9u);
}

TEST_F(MacroPageFiguresTest, InsertingIntoACompositeStopsAt200Children) {
  const std::vector<uint8_t> line = LineInRow(0, kOtherColour);
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(429, {Data(line), Data(CompositeOf(2)), int32_t{1}}, &result), 0u);
  const std::vector<uint8_t> grown = RecordOf(result->ReturnValue());
  result->Release();
  // The word at byte 6 counts the children: the two points plus the inserted line make 3.
  ASSERT_EQ(shared::ReadU16LE(grown.data() + 6), 3);
  ASSERT_EQ(Run(349, {Data(grown), int32_t{1}}, &result), 0u);
  EXPECT_EQ(figures::RecordKindOf(RecordOf(result->ReturnValue()).data()), shared::FigureKind::Line)
      << "inserted first";
  result->Release();

  // A composite that already holds 200 children takes no further one.
  EXPECT_EQ(Run(429, {Data(line), Data(CompositeOf(200))}), 0x2020BC2u);
  EXPECT_EQ(Run(429, {Data(line), Data(line)}), 0x2020CF9u);
  EXPECT_EQ(Run(429, {Data(line), Data(CompositeOf(1)), int32_t{0}}), 0x2020BE9u);
}

TEST_F(MacroPageFiguresTest, ACompositeNameTakesSixteenBytes) {
  MacroCommandResult* result = nullptr;
  const std::u16string sixteen = u"ABCDEFGHIJKLMNOP";
  ASSERT_EQ(Run(303, {Data(CompositeOf(1)), MacroArgValue(sixteen)}, &result), 0u);
  const std::vector<uint8_t> named = RecordOf(result->ReturnValue());
  result->Release();
  ASSERT_EQ(Run(350, {Data(named)}, &result), 0u);
  EXPECT_EQ(std::get<std::u16string>(result->ReturnValue().value), sixteen);
  result->Release();

  // The limit counts bytes, not characters: nine wide characters take 18 bytes and are refused,
  // while eight take exactly 16 and fit.
  const std::u16string nineWide = u"図形図形図形図形図";  // 18 bytes
  EXPECT_EQ(Run(303, {Data(CompositeOf(1)), MacroArgValue(nineWide)}), 0x2020BE9u);
  EXPECT_EQ(Run(303, {Data(CompositeOf(1)), MacroArgValue(u"図形図形図形図形")}), 0u);
  EXPECT_EQ(Run(303, {Data(CompositeOf(1))}), 0x2020BECu);
  EXPECT_EQ(Run(303, {Data(LineInRow(0, kOtherColour)), MacroArgValue(u"x")}), 0x2020CF9u);

  ASSERT_EQ(Run(350, {Data(CompositeOf(1))}, &result), 0u);
  EXPECT_EQ(std::get<std::u16string>(result->ReturnValue().value), u"") << "no name yet";
  result->Release();
}

}  // namespace
