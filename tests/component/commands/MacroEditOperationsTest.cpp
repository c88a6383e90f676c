// The edit operations of the macros: document commands chosen by number,
// undo and redo, deletion, corners, alignment, the selection restriction,
// repeated copies and the rectangle moves, over an activated document.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "MacroPaneFixture.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "objectmodel/EditSetup.h"
#include "shared/FigureKind.h"
#include "text/TextFrameEditor.h"

namespace {

// Groups tests that run an edit command by number and compare the raised code, the page's figures
// and the settings it left. A code of 0 means the command ran. The tests read figures by an index
// from 0, while the commands take figure numbers from 1, so index 0 is number 1. SetUp records the
// chamfer, divide and tear values and the program settings, and TearDown writes them back; a test
// that changes other shared values has to restore them itself.
class MacroEditOperationsTest : public MacroEditTest {
 protected:
  // The base SetUp has to run first, because the edit setup is reached through the document it
  // prepares.
  void SetUp() override {
    MacroEditTest::SetUp();
    setup = Doc()->GetEditSetup();
    ASSERT_NE(setup, nullptr);
    // The edit setup and the restriction are the program's: each test
    // gives back what it found.
    savedWay = setup->m_chamferWay;
    // The size belongs to the way saved with it: command 618 writes both, so they are saved and
    // restored as a pair.
    savedSize = setup->m_chamferSize;
    savedDivideMode = setup->m_divideMode;
    savedDivideCount = setup->m_divideCount;
    savedTearRemain = setup->m_tearRemain;
    // This is a copy of the whole settings structure, so later changes through MutableSettings do
    // not reach it. Command 665 changes two of its fields.
    savedSettings = TheDravApp().Settings();
  }
  // The values go back before the base TearDown, while the document through which setup was
  // obtained is still in place.
  void TearDown() override {
    setup->m_chamferWay = savedWay;
    setup->m_chamferSize = savedSize;
    setup->m_divideMode = savedDivideMode;
    setup->m_divideCount = savedDivideCount;
    setup->m_tearRemain = savedTearRemain;
    TheDravApp().MutableSettings() = savedSettings;
    MacroEditTest::TearDown();
  }

  // Borrowed from the document in SetUp; the fixture does not delete it.
  CEditSetup* setup = nullptr;
  int16_t savedWay = 0;
  int32_t savedSize = 0;
  int16_t savedDivideMode = 0;
  int16_t savedDivideCount = 0;
  int32_t savedTearRemain = 0;
  ProgramSettings savedSettings{};
};

// A figure's index on the page is its place in the drawing order, with the last one in front. The
// start x of each line identifies it, so the order can be read back after the command without
// comparing whole records.
TEST_F(MacroEditOperationsTest, Command41ChoosesTheOrderCommandOfItsArgument) {
  // Three lines told apart by their start, each touching the next; the
  // first one is selected.
  struct Case {
    const char* name;
    std::vector<MacroArgValue> args;
    std::vector<int32_t> order;  // start offsets after the command
  };
  // Moving the line at 0 to the front gives 100, 200, 0, and one step forward gives 100, 0, 200.
  // Sending it to the back leaves 0, 100, 200, as it was already the rearmost.
  const Case cases[] = {
      {"omitted: to the front (6043)", {}, {100, 200, 0}},
      {"1: to the front (6043)", {int32_t{1}}, {100, 200, 0}},
      {"2: one forward (6041)", {int32_t{2}}, {100, 0, 200}},
      {"3: to the back (6044)", {int32_t{3}}, {0, 100, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (FiguresOnPage() > 0) Doc()->DeleteFigure(Page(), 0);
    // At a length of 150 the lines span 0 to 150, 100 to 250 and 200 to 350, so each overlaps its
    // neighbour by 50.
    for (int32_t start : {0, 100, 200}) DrawLine({middle.x + start, middle.y}, 150);
    Select(0);
    ASSERT_EQ(Run(41, c.args), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LineStartX(i), middle.x + c.order[i]) << i;
  }
  // An argument outside the command's choices raises 0x2020BE9, the code these tests expect for
  // most refused values.
  EXPECT_EQ(Run(41, {int32_t{5}}), 0x2020BE9u);
}

// Argument 1 undoes, 2 redoes, and an omitted argument undoes if it can and otherwise redoes. The
// line is the only step, so the figure count goes 1, 0, 1, 0, 1 and shows which way each run went.
TEST_F(MacroEditOperationsTest, Command713UndoesAndWithNothingToUndoRedoes) {
  CUndoManager* undo = Doc()->GetUndoManager();
  DrawLine(middle, 400);
  ASSERT_EQ(FiguresOnPage(), 1);
  ASSERT_EQ(Run(713, {int32_t{1}}), 0u);
  EXPECT_EQ(FiguresOnPage(), 0);
  // These two checks set the ground for the next run: with an empty undo list and one redo step,
  // the command without an argument can only redo.
  ASSERT_EQ(undo->CanUndo(), 0);
  ASSERT_EQ(undo->CanRedo(), 1);
  EXPECT_EQ(Run(713, {}), 0u);
  EXPECT_EQ(FiguresOnPage(), 1) << "nothing to undo: the redo runs";
  EXPECT_EQ(Run(713, {}), 0u);
  EXPECT_EQ(FiguresOnPage(), 0) << "something to undo: the undo runs first";
  EXPECT_EQ(Run(713, {int32_t{2}}), 0u);
  EXPECT_EQ(FiguresOnPage(), 1);
  EXPECT_EQ(Run(713, {int32_t{3}}), 0x2020BE9u);
}

TEST_F(MacroEditOperationsTest, Command146DeletesTheSelection) {
  DrawLine(middle, 400);
  DrawLine({middle.x, middle.y + 200}, 400);
  Select(0);
  // The refused argument comes first, with a figure selected, so that the count of 2 shows that
  // nothing was deleted before the check.
  EXPECT_EQ(Run(146, {int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(FiguresOnPage(), 2);
  ASSERT_EQ(Run(146, {}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  // Offset 20 of a line record is the y of its start. The value middle.y + 200 proves that the
  // unselected second line survived and moved down to index 0.
  EXPECT_EQ(shared::ReadI32LE(Figure(Page(), 0).data() + 20), middle.y + 200);
}

// The same command 146 takes a different path while a text frame is being edited: it removes one
// character and leaves the figure alone, although a figure deletion would also return 0.
TEST_F(MacroEditOperationsTest, Command146WhileATextFrameIsEditedDeletesAtTheCaret) {
  Doc()->SetTextEditor(std::make_unique<CTextFrameEditor>(Doc()));
  CTextFrameEditor* editor = Doc()->GetTextEditor();
  std::vector<uint8_t> frame =
      editor->CreateFrameRecord({middle.x, middle.y, middle.x + 4000, middle.y + 2000}, 0);
  ASSERT_NE(Doc()->AppendFigure(Page(), frame.data()), 0);
  const int figures = FiguresOnPage();
  // The frame was appended last, so the figure count is also its number, counted from 1. Editing
  // has to be open before 433 can enter text and 454 can place the caret.
  ASSERT_EQ(Run(550, {int32_t{figures}}), 0u);
  ASSERT_TRUE(editor->IsEditing());
  ASSERT_EQ(Run(433, {u"abc"}), 0u);
  // Puts the caret before the first character, so the deletion takes the "a" of "abc" and leaves
  // "bc".
  ASSERT_EQ(Run(454, {int32_t{1}, int32_t{1}}), 0u);
  ASSERT_EQ(Run(146, {}), 0u);
  // CharCount is one more than the characters typed: with "bc" left it is 3, so the string gets 2
  // places. ReadChars also counts its start from 1.
  std::u16string text(static_cast<size_t>(editor->CharCount() - 1), u'\0');
  editor->ReadChars(1, static_cast<int>(text.size()), text.data());
  EXPECT_EQ(text, u"bc");
  EXPECT_EQ(FiguresOnPage(), figures) << "the frame stays";
  // Editing is closed here so that the editor is not still open on the frame when the fixture is
  // taken down.
  Doc()->EndTextEditing(true);
}

// The third argument, the way, is omitted, so the command has to settle on one itself. The start
// value 1 is no fixed way, and the test expects the cut length instead. Argument 1 names the
// vertex: 2 is the middle point of the three, the only one with a corner.
TEST_F(MacroEditOperationsTest, Command618WithoutAWayAfterAFreshStartChamfersByCutLength) {
  setup->m_chamferWay = 1;  // as the program starts: chosen by the mouse
  const FDMPOINT a{middle.x, middle.y};
  const FDMPOINT corner{middle.x + 800, middle.y};
  const FDMPOINT c{middle.x + 800, middle.y + 800};
  ASSERT_EQ(Run(468, {MacroArgValue(MacroArgValue::Array{At(a), At(corner), At(c)})}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  Select(0);
  const double size = 5;
  ASSERT_EQ(Run(618, {int32_t{2}, int32_t{2}, MacroArgValue(), size}), 0u);
  EXPECT_EQ(setup->m_chamferWay, 2) << "way 1, stored as 2";
  // The size is given in user units but stored in document units, so the expected setback goes
  // through the same conversion and is rounded to a whole unit.
  const int32_t setback = static_cast<int32_t>(std::lround(Doc()->LengthFromUser(size)));
  EXPECT_EQ(setup->m_chamferSize, setback);
  const std::vector<uint8_t> r = Figure(Page(), 0);
  // A polyline record has its point count at offset 16, then 8 bytes a point: x at 18 + 8i and y
  // at 22 + 8i. Point 1 is the cut on the first side, setback before the corner in x; point 2 is
  // the cut on the second, setback below it in y.
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 4) << "the corner became two points";
  EXPECT_EQ(shared::ReadI32LE(r.data() + 18 + 8), corner.x - setback);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 22 + 16), corner.y + setback);

  // The radius way is stored as 3; the rounding it asks for is refused.
  EXPECT_EQ(Run(618, {int32_t{1}, int32_t{2}, int32_t{2}, size}), 0x2020BC2u);
  // The way is stored before the chamfer is tried, so it changes even though the run was refused.
  EXPECT_EQ(setup->m_chamferWay, 3);
  EXPECT_EQ(Run(618, {int32_t{1}, int32_t{0}}), 0x2020BE9u) << "vertices count from 1";
  EXPECT_EQ(Run(618, {int32_t{3}}), 0x2020BE9u);
  EXPECT_EQ(Run(618, {int32_t{1}, int32_t{2}, int32_t{1}, -1.0}), 0x2020BE9u);
}

// 618 with the radius way rounds every corner of a rectangle (argument 0
// of 1: the rectangle form); 688 takes the arcs back; each is one step.
TEST_F(MacroEditOperationsTest, Command618RoundsARectangleAnd688MakesItSharpAgain) {
  // The four corners are named so that the sharpened figure can be compared with them point by
  // point. Command 468 gets the first again at the end, which closes the outline and makes five
  // points.
  const FDMPOINT a{middle.x, middle.y};
  const FDMPOINT b{middle.x + 4000, middle.y};
  const FDMPOINT c{middle.x + 4000, middle.y + 3000};
  const FDMPOINT d{middle.x, middle.y + 3000};
  ASSERT_EQ(Run(468, {MacroArgValue(MacroArgValue::Array{At(a), At(b), At(c), At(d), At(a)})}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  // Records are kept after drawing and after rounding, so that each undo below can be compared
  // with the exact state before its command.
  const std::vector<uint8_t> drawn = Figure(Page(), 0);
  Select(0);
  ASSERT_EQ(Run(618, {int32_t{1}, MacroArgValue(), int32_t{2}, 5.0}), 0u);
  const std::vector<uint8_t> rounded = Figure(Page(), 0);
  // The low five bits of byte 2 hold the record's kind, so the other bits are masked off. For a
  // composite, the 16-bit value at offset 6 is the number of its parts.
  ASSERT_EQ(rounded[2] & 0x1F, 11) << "a composite";
  EXPECT_EQ(shared::ReadU16LE(rounded.data() + 6), 8) << "four lines and four arcs";
  Select(0);
  ASSERT_EQ(Run(688, {int32_t{1}}), 0u);
  const std::vector<uint8_t> sharp = Figure(Page(), 0);
  ASSERT_EQ(sharp[2] & 0x1F, 6) << "a polyline";
  ASSERT_EQ(shared::ReadU16LE(sharp.data() + 16), 5);
  const FDMPOINT corners[] = {a, b, c, d, a};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(shared::ReadI32LE(sharp.data() + 18 + 8 * i), corners[i].x) << i;
    EXPECT_EQ(shared::ReadI32LE(sharp.data() + 22 + 8 * i), corners[i].y) << i;
  }
  // The steps come off in reverse: the first undo brings the arcs back, the second the rectangle
  // as drawn. If either command recorded more than one step, these comparisons would fail.
  Doc()->GetUndoManager()->Undo(0);
  EXPECT_EQ(Figure(Page(), 0), rounded);
  Doc()->GetUndoManager()->Undo(0);
  EXPECT_EQ(Figure(Page(), 0), drawn);
}

// Nothing is selected in this test, so a valid combination still stops, but with 0x2020B21 instead
// of 0x2020BE9. The two codes thus tell whether the arguments passed, without moving a figure.
TEST_F(MacroEditOperationsTest, Command13ChecksTheAlignmentBeforeItRuns) {
  // Omitted arguments are expected to stand for these values. The case "both on at 1", for
  // example, passes only the mode and the region.
  setup->m_adjustHMode = 1;
  setup->m_adjustVMode = 1;
  setup->m_adjustHPos = 1;
  setup->m_adjustVPos = 1;
  const MacroArgValue none;
  struct Case {
    const char* name;
    std::vector<MacroArgValue> args;
    uint32_t code;  // 0x2020B21: valid, refused only for want of a selection
  };
  // The arguments are, in order: mode, horizontal mode and position, vertical mode and position,
  // region. A position counts only while its direction is on: in mode 3, horizontal position 4 is
  // refused with horizontal mode 1 but accepted with 0.
  const Case cases[] = {
      {"mode 2, region 3, hpos 4",
       {int32_t{2}, none, int32_t{4}, none, none, int32_t{3}},
       0x2020BE9u},
      {"mode 2, region 3", {int32_t{2}, none, none, none, none, int32_t{3}}, 0x2020B21u},
      {"mode 1 takes any positions", {int32_t{1}, none, int32_t{4}, none, int32_t{4}}, 0x2020B21u},
      {"mode 2, region 1, both on at 1",
       {int32_t{2}, none, none, none, none, int32_t{1}},
       0x2020BE9u},
      {"mode 2, region 1, vpos 4",
       {int32_t{2}, none, none, none, int32_t{4}, int32_t{1}},
       0x2020B21u},
      {"mode 2, region 2, both on", {int32_t{2}, none, none, none, none, int32_t{2}}, 0x2020BE9u},
      {"mode 2, region 2, vertical only",
       {int32_t{2}, int32_t{0}, none, int32_t{1}, int32_t{2}, int32_t{2}},
       0x2020B21u},
      {"mode 2, region 2, vertical at 4",
       {int32_t{2}, int32_t{0}, none, int32_t{1}, int32_t{4}, int32_t{2}},
       0x2020BE9u},
      {"mode 2, region 2, horizontal 2",
       {int32_t{2}, int32_t{2}, none, int32_t{0}, none, int32_t{2}},
       0x2020BE9u},
      {"mode 3, spread", {int32_t{3}, int32_t{2}}, 0x2020BE9u},
      {"mode 3, hpos 4", {int32_t{3}, int32_t{1}, int32_t{4}}, 0x2020BE9u},
      {"mode 3, horizontal off at 4", {int32_t{3}, int32_t{0}, int32_t{4}}, 0x2020B21u},
      {"mode 4", {int32_t{4}}, 0x2020BE9u},
      {"region 0", {int32_t{2}, none, none, none, none, int32_t{0}}, 0x2020BE9u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(13, c.args), c.code);
  }
}

// Works on extents rather than line ends, since the extents are what the command lines up. The
// vertical direction is off in the table's cases, so only left edges are compared.
TEST_F(MacroEditOperationsTest, Command13AlignsAndDistributesTheSelection) {
  using Array = MacroArgValue::Array;
  const MacroArgValue none;
  // The reference rectangle runs from x0 to x0 + 1000.
  const int32_t x0 = middle.x - 600;
  // These two corners go to every case, but only mode 2 measures against them. Mode 1 uses the
  // selection's own extent and mode 3 the pane's grid.
  const FDMPOINT p{x0, middle.y - 600};
  const FDMPOINT q{x0 + 1000, middle.y + 600};
  // The extent of a line reaches beyond its ends by the same margin.
  DrawLine(middle, 100);
  RECT probe{};
  ASSERT_EQ(Doc()->GetRecordBounds(Figure(Page(), 0).data(), &probe, 1), 1);
  // The probe line is 100 long, so what its extent has beyond 100 is the margin of both ends
  // together. A line meant to have an extent of a given width is drawn shorter by this amount and
  // starts half of it further right.
  const int32_t margin = probe.right - probe.left - 100;
  struct Case {
    const char* name;
    int32_t mode;
    int32_t hmode;
    int32_t hpos;
    int32_t lefts[3];   // extents' left edges from x0, in drawing order
    int32_t widths[3];  // extents' widths
    int32_t after[3];   // left edges from x0 after the command
  };
  // Spread evenly: the last left edge is 1000 - 100 = 900 and the middle one 450, dealt out by
  // position, so the figure at 600 gets 900. Side by side: 0, 0 + 20, 20 + 30. Right edges: the
  // selection ends at 200 + 40 = 240, giving 240 - 20 = 220. Grid centres: 230 + 20 = 250 lies
  // halfway, goes to 300, and the left edge becomes 280.
  const Case cases[] = {
      {"left edges on the rectangle's", 2, 1, 1, {100, 50, 300}, {40, 40, 40}, {0, 0, 0}},
      {"left edges spread evenly", 2, 2, 1, {600, 0, 200}, {100, 100, 100}, {900, 0, 450}},
      {"side by side from the left", 2, 1, 4, {0, 100, 200}, {20, 30, 40}, {0, 20, 50}},
      {"right edges on the selection's", 1, 1, 3, {0, 100, 200}, {20, 30, 40}, {220, 210, 200}},
      {"left edges on the nearest grid line", 3, 1, 1, {40, 160, 260}, {40, 40, 40}, {0, 200, 300}},
      {"centres on the nearest grid line", 3, 1, 2, {40, 160, 230}, {40, 40, 40}, {80, 180, 280}},
  };
  // The pane's grid: every 100 units from the reference's left edge.
  ASSERT_EQ(Doc()->GetActiveViewPane(), pane);
  // With the origin at x0, grid lines fall on round offsets in the table. A left edge at 160 is
  // nearest to 200, and one at 40 to 0.
  pane->SetGridOrigin(POINT{x0, middle.y});
  pane->SetGridInterval(SIZE{100, 100});
  pane->SetSnapDivide(1, 1);
  const auto leftEdge = [&](int index) {
    RECT box{};
    EXPECT_EQ(Doc()->GetRecordBounds(Figure(Page(), index).data(), &box, 1), 1);
    return box.left;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    while (FiguresOnPage() > 0) Doc()->DeleteFigure(Page(), 0);
    for (int i = 0; i < 3; ++i) {
      DrawLine({x0 + c.lefts[i] + margin / 2, middle.y + 50 * i}, c.widths[i] - margin);
      // Checks the drawn extent before the command runs, so a wrong margin shows up here and not
      // as a wrong alignment.
      ASSERT_EQ(leftEdge(i), x0 + c.lefts[i]);
    }
    // Selects the three figures by number, so the table's order is also the order of the indexes
    // read afterwards.
    ASSERT_EQ(Run(587, {none, MacroArgValue(Array{int32_t{1}, int32_t{2}, int32_t{3}})}), 0u);
    ASSERT_EQ(Run(13, {c.mode, c.hmode, c.hpos, int32_t{0}, none, int32_t{1}, At(p), At(q)}), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(leftEdge(i), x0 + c.after[i]) << i;
  }
  // A vertical reference line cannot take the top edges.
  const std::vector<uint8_t> first = Figure(Page(), 0);
  // Both points have the x of p, so region 2 gets an upright line. It has no single y for top
  // edges to meet, and the command is refused with a code of its own, leaving the figure as it
  // was.
  EXPECT_EQ(Run(13, {int32_t{2}, int32_t{0}, none, int32_t{1}, int32_t{1}, int32_t{2}, At(p),
                     At(FDMPOINT{p.x, q.y})}),
            0x2020DDDu);
  EXPECT_EQ(Figure(Page(), 0), first);
}

// The mask keeps the bits of the kinds that were not named. From 0x7FF, naming bits 1 and 10
// leaves 0x7FF - 0x402 = 0x3FD, bit 0 leaves 0x7FE, and bit 7 leaves 0x77F. Two names may share
// one bit, which is then cleared just once.
TEST_F(MacroEditOperationsTest, Command665RestrictsTheSelectionToTheNamedKinds) {
  using Array = MacroArgValue::Array;
  const struct {
    const char* name;
    Array kinds;
    int32_t mask;
  } cases[] = {
      {"line and paste frame", {u"直線", u"貼付枠"}, 0x3FD},
      {"the other text of bit 10", {u"直線", u"組込枠"}, 0x3FD},
      {"both texts of bit 0", {u"点・点集合", u"点･点集合"}, 0x7FE},
      {"image frame", {u"イメージ枠"}, 0x77F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(665, {int32_t{1}, MacroArgValue(c.kinds)}), 0u);
    EXPECT_EQ(TheDravApp().Settings().selectRestriction, 1);
    EXPECT_EQ(TheDravApp().Settings().restrictedFigureKind, c.mask);
  }
  // The first name is valid and the second is not. The mask must still be that of the last table
  // case, so all names are checked before any is applied.
  EXPECT_EQ(Run(665, {int32_t{1}, MacroArgValue(Array{u"直線", u"線"})}), 0x2020BE9u);
  EXPECT_EQ(TheDravApp().Settings().restrictedFigureKind, 0x77F)
      << "an unknown name changes nothing";
  ASSERT_EQ(Run(665, {int32_t{0}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().selectRestriction, 0);
  EXPECT_EQ(TheDravApp().Settings().restrictedFigureKind, 0x77F) << "no names keep the mask";
  // Here the first argument is required: leaving it out raises 0x2020BEC, while a bad value raises
  // 0x2020BE9.
  EXPECT_EQ(Run(665, {}), 0x2020BECu);
}

TEST_F(MacroEditOperationsTest, Command669WithAStepModeAndNoFlagDoesNothingAndReportsNothing) {
  DrawLine(middle, 400);
  Select(0);
  const MacroArgValue none;
  ASSERT_EQ(Run(669, {int32_t{1}, 5.0, none, none, int32_t{1}, int32_t{3}, int32_t{0}}), 0u);
  EXPECT_EQ(Requests(), std::vector<int32_t>{66}) << "the dialog values are read, none written";
  EXPECT_EQ(FiguresOnPage(), 1);
  // Clears the recorded requests, so the loop at the end judges the refused runs alone. It only
  // rules out request 67, the writing one.
  host.ForgetCalls();
  EXPECT_EQ(Run(669, {int32_t{3}, 5.0}), 0x2020BE9u) << "both offsets are needed for kind 3";
  EXPECT_EQ(Run(669, {int32_t{1}, 10001.0}), 0x2020BE9u);
  EXPECT_EQ(Run(669, {int32_t{1}, 5.0, none, none, int32_t{0}, int32_t{1000}}), 0x2020BE9u);
  for (int32_t code : Requests()) EXPECT_NE(code, 67);
}

// The rectangle spans -100 to 500 across and -100 to 100 down from the middle, so it holds the
// whole line.
TEST_F(MacroEditOperationsTest, Command693MovesTheFiguresOfTheRectangleAndUndoPutsThemBack) {
  DrawLine(middle, 400);
  const FDMPOINT a{middle.x - 100, middle.y - 100};
  const FDMPOINT b{middle.x + 500, middle.y + 100};
  const FDMPOINT c{middle.x + 100, middle.y + 300};
  const MacroArgValue none;
  const std::vector<uint8_t> line = Figure(Page(), 0);
  struct Case {
    const char* name;
    int32_t keep;
    int figures;  // after the move; the moved one is the last
  };
  for (const Case& k : {Case{"moved", 0, 1}, Case{"a moved copy", 1, 2}}) {
    SCOPED_TRACE(k.name);
    // The rectangle's corners come in either order; the offset is from the
    // first point to the third.
    ASSERT_EQ(Run(693, {none, At(b), At(a), At(c), k.keep}), 0u);
    ASSERT_EQ(FiguresOnPage(), k.figures);
    const std::vector<uint8_t> moved = Figure(Page(), k.figures - 1);
    EXPECT_EQ(LineStartX(k.figures - 1), middle.x + (c.x - b.x));
    EXPECT_EQ(shared::ReadI32LE(moved.data() + 20), middle.y + (c.y - b.y));
    if (k.keep) EXPECT_EQ(Figure(Page(), 0), line) << "the original stays";
    EXPECT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 0);
    // One undo has to take back the whole run, the copy included. It also gives the next case the
    // same single line to start from.
    ASSERT_EQ(Run(713, {int32_t{1}}), 0u);
    ASSERT_EQ(FiguresOnPage(), 1);
    EXPECT_EQ(Figure(Page(), 0), line);
  }
}

// Both commands switch the selection manager's feedback state while they work. It must be 0 again
// after an empty rectangle, a missing point and a refused flag alike, or later selections would
// run in the wrong state.
TEST_F(MacroEditOperationsTest, RectangleMovesRestoreTheSelectionStateAlsoWhenTheyFail) {
  DrawLine(middle, 400);
  const FDMPOINT a{middle.x - 100, middle.y - 100};
  const FDMPOINT b{middle.x + 500, middle.y + 100};
  const FDMPOINT c{middle.x + 100, middle.y + 300};
  // A rectangle away from the line: nothing to move.
  const FDMPOINT d{middle.x - 100, middle.y + 1000};
  const FDMPOINT e{middle.x + 500, middle.y + 1200};
  const MacroArgValue none;
  ASSERT_EQ(Manager()->GetFeedbackState(), 0);
  const struct {
    int32_t number;
    FDMPOINT first;
    FDMPOINT second;
    uint32_t code;
  } cases[] = {
      {693, d, e, 0x2020B21u},
      // Nothing in the rectangle to clip: the run ends after the state was
      // switched.
      {94, d, e, 0u},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.number);
    EXPECT_EQ(Run(k.number, {none, At(k.first), At(k.second), At(c)}), k.code);
    EXPECT_EQ(Manager()->GetFeedbackState(), 0);
    EXPECT_EQ(Manager()->GetSelectionCount(CSelectionManager::kWorkingSlot), 0)
        << "the working selection is emptied in any case";
    // This rectangle does hold the line, so these two runs are refused for their arguments alone:
    // first the missing third point, then a flag that is neither 0 nor 1.
    EXPECT_EQ(Run(k.number, {none, At(a), At(b)}), 0x2020BECu);
    EXPECT_EQ(Run(k.number, {none, At(a), At(b), At(c), int32_t{2}}), 0x2020BE9u);
    EXPECT_EQ(Manager()->GetFeedbackState(), 0);
  }
  EXPECT_EQ(FiguresOnPage(), 1);
}

// 94 runs the clipping transformation: the part of the line inside the
// rectangle moves by C - A. The figure stays, and the moved part is a new
// figure, when TearRemain was set before the run; argument 4 is the next
// run's TearRemain. Undo gives the line back.
TEST_F(MacroEditOperationsTest, Command94ClipsTheRectanglesPartsAndMovesThem) {
  DrawLine(middle, 400);
  const std::vector<uint8_t> line = Figure(Page(), 0);
  // The line runs from 0 to 400 and the rectangle from 200 to 600, so the part from 200 to 400 is
  // inside. C - A is (0, 200), which moves that part straight down.
  const FDMPOINT a{middle.x + 200, middle.y - 100};
  const FDMPOINT b{middle.x + 600, middle.y + 100};
  const FDMPOINT c{middle.x + 200, middle.y + 200};
  const MacroArgValue none;
  // Argument 4 decides this call, whatever TearRemain was before it.
  struct Case {
    int32_t tearRemain;
    int32_t flag;
    int figures;
  };
  // Each case starts with the opposite of its flag. A run that went by the older TearRemain would
  // leave 1 figure where 2 are expected, and 2 where 1 is.
  for (const Case& k : {Case{0, 1, 2}, Case{1, 0, 1}}) {
    SCOPED_TRACE(k.tearRemain);
    setup->m_tearRemain = k.tearRemain;
    ASSERT_EQ(Run(94, {none, At(a), At(b), At(c), k.flag}), 0u);
    ASSERT_EQ(FiguresOnPage(), k.figures);
    EXPECT_EQ(Figure(Page(), 0) == line, k.flag != 0);
    // The moved part lies below the rectangle's top, shifted by C - A.
    const std::vector<uint8_t> moved = Figure(Page(), k.figures - 1);
    RECT bounds{};
    Doc()->GetRecordBounds(moved.data(), &bounds, 0);
    EXPECT_EQ(bounds.bottom, middle.y + (c.y - a.y));
    EXPECT_EQ(setup->m_tearRemain, k.flag);
    ASSERT_EQ(Run(713, {int32_t{1}}), 0u);
    ASSERT_EQ(FiguresOnPage(), 1);
    EXPECT_EQ(Figure(Page(), 0), line);
  }
}

// The arguments are type, point, count, side marks, method, figure number, mark kind and mark
// size. Bad values are refused before the selection is looked at, and valid ones are stored even
// if the run then stops for want of a selection.
TEST_F(MacroEditOperationsTest, Command180StoresTheDivisionBeforeItDivides) {
  const MacroArgValue none;
  EXPECT_EQ(Run(180, {}), 0x2020BE9u) << "type 1 needs its point";
  EXPECT_EQ(Run(180, {int32_t{2}, none, int32_t{100}}), 0x2020BE9u);
  EXPECT_EQ(Run(180, {int32_t{2}, none, int32_t{5}}), 0x2020B21u) << "no selection to divide";
  // Type 2 is stored as divide mode 1. In the type 3 test, method 2 is stored as mode 2 and method
  // 1 as mode 3.
  EXPECT_EQ(setup->m_divideMode, 1);
  EXPECT_EQ(setup->m_divideCount, 5);
  EXPECT_EQ(Run(180, {int32_t{3}, none, int32_t{5}, int32_t{0}, int32_t{1}}), 0x2020BECu)
      << "copies need the figure to copy";
  DrawLine(middle, 400);
  EXPECT_EQ(Run(180, {int32_t{3}, none, int32_t{5}, int32_t{0}, int32_t{1}, int32_t{2}}),
            0x2020BE9u)
      << "the page holds one figure";
  // Marks are 1-based: a kind or size of 0 would give the mark the dot
  // style 0x7F or the size 0xFFFF.
  Select(0);
  const int16_t kind = setup->m_divideMarkKind;
  for (const auto& [markKind, markSize] : {std::pair{0, 2}, std::pair{3, 0}}) {
    EXPECT_EQ(Run(180, {int32_t{3}, none, int32_t{4}, int32_t{0}, int32_t{2}, none,
                        int32_t{markKind}, int32_t{markSize}}),
              0x2020BE9u)
        << markKind << " " << markSize;
  }
  EXPECT_EQ(setup->m_divideMarkKind, kind) << "a refused mark stores nothing";
  EXPECT_EQ(FiguresOnPage(), 1);
}

// Type 1 cuts the selected line at the point of argument 1: two lines meet
// there, both selected; at the line's end nothing is cut.
TEST_F(MacroEditOperationsTest, Command180Type1CutsTheSelectedLineAtThePoint) {
  DrawLine(middle, 400);
  Select(0);
  const std::vector<uint8_t> line = Figure(Page(), 0);
  // The start of the line would leave one part without length, so the cut is refused. The line is
  // selected again before the next run.
  EXPECT_EQ(Run(180, {int32_t{1}, At(middle)}), 0x2020BC2u) << "an end of the line";
  EXPECT_EQ(FiguresOnPage(), 1);
  Select(0);
  ASSERT_EQ(Run(180, {int32_t{1}, At({middle.x + 100, middle.y})}), 0u);
  ASSERT_EQ(FiguresOnPage(), 2);
  const std::vector<uint8_t> first = Figure(Page(), 0);
  const std::vector<uint8_t> second = Figure(Page(), 1);
  // In a line record the start x is at offset 16 and the end x at 24. The parts run 0 to 100 and
  // 100 to 400, so they share the cut point and keep the full length.
  EXPECT_EQ(shared::ReadI32LE(first.data() + 16), middle.x);
  EXPECT_EQ(shared::ReadI32LE(first.data() + 24), middle.x + 100);
  EXPECT_EQ(shared::ReadI32LE(second.data() + 16), middle.x + 100);
  EXPECT_EQ(shared::ReadI32LE(second.data() + 24), middle.x + 400);
  EXPECT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 2);
  Doc()->GetUndoManager()->Undo(0);
  ASSERT_EQ(FiguresOnPage(), 1);
  EXPECT_EQ(Figure(Page(), 0), line);
}

// Type 3 puts marks (method 2) or copies of a page figure (method 1) at the
// division points of the selected line and stores the values it was given.
TEST_F(MacroEditOperationsTest, Command180Type3PutsMarksOrCopiesAtTheDivisionPoints) {
  // The division values the command stores are the program's.
  struct Kept {
    // s has to stay the first member: the others are initialised from it in order of declaration.
    // The destructor also runs when an ASSERT leaves the test early, so the values go back in that
    // case too.
    CEditSetup* s;
    int32_t side = s->m_divideSideMark;
    int16_t kind = s->m_divideMarkKind;
    int16_t size = s->m_divideMarkSize;
    int16_t copies = s->m_pathCopyCount;
    int32_t copySide = s->m_pathCopySide;
    int32_t pickup = s->m_pathCopyPickup;
    ~Kept() {
      s->m_pathCopyPickup = pickup;
      s->m_divideSideMark = side;
      s->m_divideMarkKind = kind;
      s->m_divideMarkSize = size;
      s->m_pathCopyCount = copies;
      s->m_pathCopySide = copySide;
    }
  } kept{setup};
  const MacroArgValue none;
  DrawLine(middle, 400);
  Select(0);
  ASSERT_EQ(Run(180, {int32_t{3}, none, int32_t{4}, int32_t{1}, int32_t{2}, none, int32_t{3},
                      int32_t{2}}),
            0u);
  EXPECT_EQ(setup->m_divideMode, 2);
  EXPECT_EQ(setup->m_divideCount, 4);
  EXPECT_EQ(setup->m_divideSideMark, 1);
  EXPECT_EQ(setup->m_divideMarkKind, 3);
  EXPECT_EQ(setup->m_divideMarkSize, 2);
  // Four divisions have three inner points. With the side marks on, both ends get one as well, so
  // five marks stand at 0, 100, 200, 300 and 400.
  ASSERT_EQ(FiguresOnPage(), 6) << "the line and five marks";
  for (int i = 1; i < 6; ++i) {
    const std::vector<uint8_t> mark = Figure(Page(), i);
    EXPECT_EQ(figures::RecordKindOf(mark.data()), shared::FigureKind::Point) << i;
    EXPECT_EQ(shared::ReadI32LE(mark.data() + 16), LineStartX(0) + 100 * (i - 1)) << i;
  }
  // One copy of figure 6 (a line of 100 drawn below) centred on the middle.
  DrawLine({middle.x, middle.y + 1000}, 100);
  Select(0);
  // Set to 1 beforehand so that the 0 expected below can only come from the command.
  setup->m_pathCopyPickup = 1;
  ASSERT_EQ(Run(180, {int32_t{3}, none, int32_t{1}, int32_t{0}, int32_t{1}, int32_t{7}}), 0u);
  EXPECT_EQ(setup->m_divideMode, 3);
  EXPECT_EQ(setup->m_pathCopyCount, 1);
  EXPECT_EQ(setup->m_pathCopyPickup, 0) << "the command has no picked reference point";
  ASSERT_EQ(FiguresOnPage(), 8);
  // The single copy goes to the middle of the 400 line, at 200. The copied line is 100 long and
  // centred there, so it starts at 200 - 50 = 150.
  EXPECT_EQ(LineStartX(7), LineStartX(0) + 200 - 50);
}

TEST_F(MacroEditOperationsTest, SettingsCommandsStoreTheirArgumentsBeforeTheCommandRuns) {
  // The restore at the end reads these arrays by position, so the order here and there has to
  // match.
  const int16_t savedJoin[] = {setup->m_joinMode, setup->m_joinArea, setup->m_joinPrecise,
                               setup->m_joinSmooth, setup->m_joinLength};
  const int16_t savedSpace[] = {setup->m_spaceMode, setup->m_spaceDirection, setup->m_spaceRegion};
  const int16_t savedTransparent = setup->m_transparent;
  const MacroArgValue none;
  setup->m_joinArea = 3;
  setup->m_joinPrecise = 3;
  // Only the last argument, 6, is out of range. The valid 4 before it must not be stored either,
  // which shows that the whole list is checked first.
  EXPECT_EQ(Run(447, {int32_t{2}, int32_t{0}, none, int32_t{4}, int32_t{6}}), 0x2020BE9u);
  EXPECT_EQ(setup->m_joinSmooth, savedJoin[3]) << "a refused argument stores nothing";
  // Without a selection the join itself is refused once the settings are in.
  EXPECT_EQ(Run(447, {int32_t{2}, int32_t{0}, none, int32_t{4}, int32_t{5}}), 0x2020B21u);
  EXPECT_EQ(setup->m_joinMode, 2);
  EXPECT_EQ(setup->m_joinArea, 3) << "zero leaves the setting";
  EXPECT_EQ(setup->m_joinPrecise, 3);
  EXPECT_EQ(setup->m_joinSmooth, 4);
  EXPECT_EQ(setup->m_joinLength, 5);

  EXPECT_EQ(Run(711, {int32_t{3}}), 0x2020BE9u);
  EXPECT_EQ(Run(711, {int32_t{2}}), 0x2020B21u);
  EXPECT_EQ(setup->m_transparent, 2);

  EXPECT_EQ(Run(15, {none, At(middle)}), 0x2020BECu);
  // Command 15 stores each of its last three arguments less one: 2, 1, 2 become 1, 0, 1. It
  // returns 0 although the page has no figures.
  ASSERT_EQ(Run(15, {none, At(middle), At({middle.x + 400, middle.y}), int32_t{2}, int32_t{1},
                     int32_t{2}}),
            0u);
  EXPECT_EQ(setup->m_spaceMode, 1);
  EXPECT_EQ(setup->m_spaceDirection, 0);
  EXPECT_EQ(setup->m_spaceRegion, 1);
  EXPECT_EQ(Run(15, {none, At(middle), At(middle), int32_t{3}}), 0x2020BE9u);

  setup->m_joinMode = savedJoin[0];
  setup->m_joinArea = savedJoin[1];
  setup->m_joinPrecise = savedJoin[2];
  setup->m_joinSmooth = savedJoin[3];
  setup->m_joinLength = savedJoin[4];
  setup->m_spaceMode = savedSpace[0];
  setup->m_spaceDirection = savedSpace[1];
  setup->m_spaceRegion = savedSpace[2];
  setup->m_transparent = savedTransparent;
}

TEST_F(MacroEditOperationsTest, Command475LocksTheSelectionThroughItsDocumentCommand) {
  DrawLine(middle, 400);
  Select(0);
  // The flags are the first 16 bits of the record. Checking that the bit is clear beforehand shows
  // that the command set it.
  ASSERT_EQ(shared::ReadU16LE(Figure(Page(), 0).data()) & figures::kFlagLocked, 0);
  ASSERT_EQ(Run(475, {}), 0u);
  EXPECT_NE(shared::ReadU16LE(Figure(Page(), 0).data()) & figures::kFlagLocked, 0);
}

}  // namespace
