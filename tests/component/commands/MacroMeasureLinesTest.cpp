// Measure lines a macro makes, and what the commands read of the selected
// figure: its length and area, and a measure line's settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "figures/CompositeRecord.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "MacroPaneFixture.h"
#include "figures/MeasureLineFigure.h"
#include "edit/UndoManager.h"
#include "shared/ByteOrder.h"

namespace {

// Runs macro commands by number on a drawing document and checks the returned code, the figures on
// the page, the undo history and the two measure-line setups. A typical test calls Run, takes the
// new figure's record by its index and decodes it through a CMeasureLineFigure to compare labels,
// kinds and angles. Queries and changes work on the selection, so tests call SelectAllOnPage again
// after adding or replacing a figure. Lengths are in units of 1/40 mm: 400 units read as 10 mm.
// Setup values persist between commands, which makes the order of setting commands matter.
class MacroMeasureLinesTest : public MacroDrawingTest {
 protected:
  // Puts both setups back to the values of a newly built one, passing them through a temporary
  // figure, so that settings of one test do not reach the next. The base TearDown comes last
  // because the loop still needs Doc().
  void TearDown() override {
    CMLineSetup fresh;
    for (CMLineSetup* setup : {Doc()->GetMLineSetup(), Doc()->GetChangeMLineSetup()}) {
      CMeasureLineFigure figure;
      figure.ApplySetup(fresh, true);
      figure.CopySettingsTo(setup);
      setup->m_unsetFlags = fresh.m_unsetFlags;
    }
    MacroDrawingTest::TearDown();
  }
  // Gives a point by its offset from the fixture's middle: P(0, 0) and P(400, 0) lie 10 mm apart.
  // y grows down the page, so a negative dy is higher up.
  FDMPOINT P(int32_t dx, int32_t dy) const { return {middle.x + dx, middle.y + dy}; }
  // The settings of stored measure line index, as the figure reads them.
  figures::MeasureLineData Stored(int index) const {
    // The record is a local copy and the data is returned by value, so the result stays valid when
    // the page changes later.
    std::vector<uint8_t> record = Figure(index);
    CMeasureLineFigure figure;
    figure.LoadSettings(record.data());
    return figure.Data();
  }
  static std::string Label(const figures::MeasureLineData& d, int segment) {
    return d.labelText[segment].data();
  }
};

TEST_F(MacroMeasureLinesTest, DegenerateInputIsRefused) {
  FDMRECT area{};
  Doc()->GetWorkArea(&area);
  const FDMPOINT outside{area.right + 4000, middle.y};
  // The two diameters fail at opposite ends: 0.01 mm gives a radius of 0.005 * 40 = 0.2 units,
  // less than one, and 1700 mm gives 850 * 40 = 34000, more than a signed 16-bit 32767. Thirteen
  // double-byte characters take 26 bytes, so the label limit counts bytes and not characters.
  const struct {
    const char* what;
    int32_t number;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } cases[] = {
      {"a diameter of 0.01 mm",
       502,
       {At(P(0, 0)), 0.01, MacroArgValue(), MacroArgValue(), int32_t{1}},
       0x2020BE9u},
      {"a diameter past 16 bits", 502, {At(P(0, 0)), 1700.0}, 0x2020BE9u},
      {"a radius beyond any number", 510, {At(P(0, 0)), 1e12}, 0x2020BE9u},
      {"a half or full circle only",
       502,
       {At(P(0, 0)), 5.0, MacroArgValue(), MacroArgValue(), int32_t{2}},
       0x2020BE9u},
      {"an angle with a line of zero length",
       500,
       {At(P(0, 0)), At(P(400, 0)), At(P(0, 0)), At(P(0, 0))},
       0x2020BE9u},
      {"a distance between perpendicular lines",
       503,
       {At(P(0, 0)), At(P(400, 0)), At(P(0, 400)), At(P(0, 800))},
       0x2020BE9u},
      {"an angle needs four points", 500, {At(P(0, 0)), At(P(400, 0)), At(P(0, 0))}, 0x2020BECu},
      {"a chain needs two points", 504, {Points({P(0, 0)})}, 0x2020BE9u},
      {"a chain point that is no point",
       516,
       {MacroArgValue(MacroArgValue::Array{At(P(0, 0)), int32_t{3}})},
       0x2020BE9u},
      {"an arc end that is no point: no figure, no error", 511, {At(P(0, 0)), int32_t{3}}, 0u},
      {"a centre that is no point: no figure, no error", 510, {int32_t{3}, 10.0}, 0u},
      {"an arc beyond the work area",
       511,
       {At(outside), At({outside.x + 800, outside.y})},
       0x2020BAEu},
      {"a chain's option is 0 or 1",
       504,
       {Points({P(0, 0), P(400, 0)}), MacroArgValue(), MacroArgValue(), int32_t{3}},
       0x2020BE9u},
      {"a label of 25 bytes",
       511,
       {At(P(0, 0)), At(P(400, 0)), MacroArgValue(), u"1234567890123456789012345"},
       0x2020D41u},
      {"a label of 13 double-byte characters",
       506,
       {At(P(0, 0)), At(P(400, 400)), u"寸寸寸寸寸寸寸寸寸寸寸寸寸"},
       0x2020D41u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.number, c.args), c.code);
  }
  // This also covers the two rows that expect 0, where the missing figure is the only sign that
  // the command declined.
  EXPECT_EQ(FiguresOnPage(), 0);
}

TEST_F(MacroMeasureLinesTest, NearlyParallelLinesGiveADistance) {
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  // Line A along x, line B 30 degrees off it.
  ASSERT_EQ(Run(503, {At(P(0, 800)), At(P(693, 1200)), At(P(0, 0)), At(P(800, 0))}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> record = Figure(0);
  EXPECT_EQ(record[2] & 0x1F, 11);
  EXPECT_EQ(record[figures::kCompositeSubtypeAt], 10) << "a measure line";
  EXPECT_EQ(Stored(0).kind, figures::kMeasureDistance);
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history + 1) << "one undo group";
  Doc()->GetUndoManager()->Undo(0);
  EXPECT_EQ(FiguresOnPage(), 0);
}

// A label text too long for a label is refused however long it is: a
// length past 16 bits does not wrap round into a short one.
TEST_F(MacroMeasureLinesTest, AChainLabelPast16BitsIsTooLong) {
  const std::vector<FDMPOINT> three = {P(0, 0), P(400, 0), P(1200, 0)};
  // 65538 is 65536 + 2, so a length cut to 16 bits would read as 2 and let the text through.
  const std::u16string huge(65538, u'x');
  EXPECT_EQ(Run(504, {Points(three), MacroArgValue(),
                      MacroArgValue(MacroArgValue::Array{MacroArgValue(huge), u"B"}), int32_t{0}}),
            0x2020D41u);
  EXPECT_EQ(FiguresOnPage(), 0);
}

// The text list counts only if it has one entry per segment, one fewer than the points. With one
// text for two segments the list is dropped whole: even segment 0 loses its "A" and shows 400 / 40
// = 10.
TEST_F(MacroMeasureLinesTest, AChainTakesOneTextPerSegmentOrMeasuresEach) {
  const std::vector<FDMPOINT> three = {P(0, 0), P(400, 0), P(1200, 0)};
  ASSERT_EQ(Run(504, {Points(three), MacroArgValue(),
                      MacroArgValue(MacroArgValue::Array{u"A", u"B"}), int32_t{0}}),
            0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  figures::MeasureLineData d = Stored(0);
  EXPECT_EQ(d.kind, figures::kMeasureSerialHorizontal);
  EXPECT_EQ(d.pointCount, 3);
  EXPECT_EQ(Label(d, 0), "A");
  EXPECT_EQ(Label(d, 1), "B");
  // One text for two segments: both values are measured (10 and 20 mm).
  ASSERT_EQ(Run(504, {Points(three), MacroArgValue(), MacroArgValue(MacroArgValue::Array{u"A"}),
                      int32_t{0}}),
            0u);
  ASSERT_EQ(FiguresOnPage(), 2);
  d = Stored(1);
  EXPECT_EQ(Label(d, 0), "10");
  EXPECT_EQ(Label(d, 1), "20");
  // Ten points at most are used.
  std::vector<FDMPOINT> twelve;
  for (int32_t k = 0; k < 12; ++k) twelve.push_back(P(k * 80, 0));
  ASSERT_EQ(Run(504, {Points(twelve)}), 0u);
  ASSERT_EQ(FiguresOnPage(), 3);
  EXPECT_EQ(Stored(2).pointCount, 10);
}

TEST_F(MacroMeasureLinesTest, EveryKindIsStoredWithTheGivenText) {
  // The text's place differs by command: last for 500, 510 and 511, followed by an option for 502,
  // and third for 506. The same "ang" in each row shows that each command picks the right
  // argument.
  const struct {
    int32_t number;
    uint8_t kind;
    std::vector<MacroArgValue> args;
  } cases[] = {
      {500,
       figures::kMeasureAngle,
       {At(P(0, 0)), At(P(0, 800)), At(P(0, 0)), At(P(800, 0)), MacroArgValue(), u"ang"}},
      {502, figures::kMeasureDiameter, {At(P(0, 0)), 10.0, At(P(400, 0)), u"ang", int32_t{1}}},
      {510, figures::kMeasureRadius, {At(P(0, 0)), 10.0, MacroArgValue(), u"ang"}},
      {506, figures::kMeasureLeader, {At(P(0, 0)), At(P(400, -400)), u"ang", int32_t{1}}},
      {511, figures::kMeasureArc, {At(P(0, 0)), At(P(800, 0)), MacroArgValue(), u"ang"}},
  };
  int stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    ASSERT_EQ(Run(c.number, c.args), 0u);
    ASSERT_EQ(FiguresOnPage(), ++stored);
    const figures::MeasureLineData d = Stored(stored - 1);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(Label(d, 0), "ang");
  }
  // These six are checked for adding a figure, not for its kind. chains holds the trace name for
  // the number at the same index, so the two arrays must be kept in step.
  const char* chains[] = {"504", "516", "508", "505", "517", "509"};
  const int32_t numbers[] = {504, 516, 508, 505, 517, 509};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(chains[k]);
    ASSERT_EQ(Run(numbers[k], {Points({P(0, 0), P(400, 400), P(800, 1200)}),
                               Points({P(0, -800), P(400, -800)}), MacroArgValue(), int32_t{1}}),
              0u);
    EXPECT_EQ(FiguresOnPage(), ++stored);
  }
}

// Angles are stored in 1/64 degree: 360 * 64 = 23040 for the whole circle and 180 * 64 = 11520 for
// the half. With the label in direction 0, a quarter back is 270 degrees, or 270 * 64 = 17280.
TEST_F(MacroMeasureLinesTest, ADiameterMeasuresAHalfOrAWholeCircle) {
  for (int32_t whole : {0, 1}) {
    SCOPED_TRACE(whole);
    ASSERT_EQ(Run(502, {At(P(0, 0)), 20.0, At(P(800, 0)), MacroArgValue(), whole}), 0u);
    std::vector<uint8_t> record = Figure(FiguresOnPage() - 1);
    CMeasureLineFigure figure;
    figure.LoadSettings(record.data());
    // The centre, radius and segment angles are compared only after this call succeeds. x[1] holds
    // a length here, not a coordinate: 20 mm across is 10 mm, or 400 units, in radius.
    ASSERT_TRUE(figure.ReadDefinitionPoints(record.data()));
    EXPECT_EQ(figure.Data().x[0], P(0, 0).x) << "the centre";
    EXPECT_EQ(figure.Data().x[1], 400) << "the radius of a 20 mm circle";
    EXPECT_EQ(figure.Data().segmentAngle[7], 0);
    EXPECT_EQ(figure.Data().segmentAngle[8], whole ? 23040 : 11520);
    EXPECT_EQ(figure.Data().firstAngle, whole ? 0 : 17280)
        << "a half circle turned a quarter back from the label's direction (0)";
    EXPECT_EQ(std::string(figure.Data().labelText[0].data()), "20");
  }
}

// Command 700 starts a mode in which 511 still returns 0 but leaves neither a figure nor an undo
// step. The mode outlasts the command that set it and ends with FinishMacroExecution, after which
// the same call stores its figure.
TEST_F(MacroMeasureLinesTest, DrawOnlyModeStoresNoMeasureLine) {
  ASSERT_EQ(Run(700, {}), 0u);
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  ASSERT_EQ(Run(511, {At(P(0, 0)), At(P(800, 0))}), 0u);
  EXPECT_EQ(FiguresOnPage(), 0);
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history);
  Doc()->FinishMacroExecution();
  ASSERT_EQ(Run(511, {At(P(0, 0)), At(P(800, 0))}), 0u);
  EXPECT_EQ(FiguresOnPage(), 1);
}

// RunForReal returns the value and puts the result code into the variable passed. Separate codes
// tell the failures apart: nothing selected, a figure without an area, and more than one figure
// selected.
TEST_F(MacroMeasureLinesTest, LengthAndAreaNeedExactlyOneSelectedFigure) {
  uint32_t code = 0;
  RunForReal(494, &code);
  EXPECT_EQ(code, 0x2020E94u) << "nothing selected";
  // A 10 mm line in a millimetre document.
  ASSERT_EQ(Run(461, {At(P(0, 0)), At(P(400, 0))}), 0u);
  SelectAllOnPage();
  EXPECT_DOUBLE_EQ(RunForReal(494, &code), 10.0);
  EXPECT_EQ(code, 0u);
  RunForReal(492, &code);
  EXPECT_EQ(code, 0x2020BC2u) << "a line has no area";
  ASSERT_EQ(Run(461, {At(P(0, 400)), At(P(400, 400))}), 0u);
  SelectAllOnPage();
  RunForReal(494, &code);
  EXPECT_EQ(code, 0x2020B35u);
}

// The sides are 400 / 40 = 10 mm and 800 / 40 = 20 mm, giving 200. The raw product would be
// 320000, so the conversion has to be applied once per side.
TEST_F(MacroMeasureLinesTest, AreaIsInSquareUserUnitsAndRefusedForPointSets) {
  // A closed 10 x 20 mm rectangle.
  ASSERT_EQ(Run(38, {At(P(0, 0)), At(P(400, 800)), int32_t{0}, int32_t{0}}), 0u);
  SelectAllOnPage();
  uint32_t code = 0;
  EXPECT_NEAR(RunForReal(492, &code), 200.0, 1e-9);
  EXPECT_EQ(code, 0u);
  // The old figure must go before the next is drawn, or two would be selected and the code could
  // not be put down to the kind of figure.
  Doc()->DeleteFigure(pane->GetCurrentPage(), 0);
  ASSERT_EQ(Run(189, {Points({P(0, 0), P(400, 0)})}), 0u);
  SelectAllOnPage();
  RunForReal(492, &code);
  EXPECT_EQ(code, 0x2020BC2u);
  // A measure line is a composite: it has no area either.
  Doc()->DeleteFigure(pane->GetCurrentPage(), 0);
  ASSERT_EQ(Run(511, {At(P(0, 0)), At(P(800, 0))}), 0u);
  SelectAllOnPage();
  RunForReal(492, &code);
  EXPECT_EQ(code, 0x2020BC2u);
}

// Three stored line kinds keep the sources apart: the figure is drawn with 2, then the setup is
// moved to 0 and the change setup to 4. Command 302 must bring the 2 into the setup and leave the
// 4 alone; 297 then brings it into the change setup.
TEST_F(MacroMeasureLinesTest, ASelectedMeasureLinesSettingsGoIntoEitherSetup) {
  CMLineSetup* setup = Doc()->GetMLineSetup();
  CMLineSetup* change = Doc()->GetChangeMLineSetup();
  EXPECT_EQ(Run(302, {}), 0u) << "nothing selected: nothing happens";
  ASSERT_EQ(Run(507, {int32_t{3}, int32_t{2}}), 0u);
  ASSERT_EQ(Run(511, {At(P(0, 0)), At(P(800, 0))}), 0u);
  ASSERT_EQ(Run(507, {int32_t{1}, int32_t{1}}), 0u);
  ASSERT_EQ(Run(65, {int32_t{5}}), 0u);
  ASSERT_EQ(setup->m_lineKind, 0);
  SelectAllOnPage();
  ASSERT_EQ(Run(302, {}), 0u);
  EXPECT_EQ(setup->m_lineKind, 2);
  EXPECT_EQ(setup->m_lineSize, 1);
  EXPECT_EQ(setup->m_measureLineType, figures::kMeasureArc);
  ASSERT_EQ(change->m_lineKind, 4);
  ASSERT_EQ(Run(297, {}), 0u);
  EXPECT_EQ(change->m_lineKind, 2);

  // A measure line whose display flags keep its settings to itself gives
  // none.
  std::vector<uint8_t> record = Figure(0);
  // Figure(0) gave a copy, so the flag reaches the page only by deleting the figure and appending
  // this record.
  record[1] |= 0x02;
  Doc()->DeleteFigure(pane->GetCurrentPage(), 0);
  ASSERT_EQ(Doc()->AppendFigure(pane->GetCurrentPage(), record.data()), 1);
  SelectAllOnPage();
  // The earlier copy left the figure's own kind, 2, in the setup. Going back to 0 makes an
  // unwanted second copy visible.
  ASSERT_EQ(Run(507, {int32_t{1}}), 0u);
  ASSERT_EQ(Run(302, {}), 0u);
  EXPECT_EQ(setup->m_lineKind, 0) << "the setup's own stays";
}

// An empty selection ends command 62 before its arguments are looked at: 9 returns 0 here, while
// the next test shows 3 refused once a measure line is selected.
TEST_F(MacroMeasureLinesTest, ChangingWithoutASelectionDoesNothing) {
  CMLineSetup* change = Doc()->GetChangeMLineSetup();
  const uint8_t before = change->m_autoValue;
  EXPECT_EQ(Run(62, {int32_t{2}}), 0u);
  EXPECT_EQ(change->m_autoValue, before);
  EXPECT_EQ(Run(62, {int32_t{9}}), 0u) << "not even read";
}

TEST_F(MacroMeasureLinesTest, ChangingTheSelectedMeasureLinesTakesTheChangeSetup) {
  ASSERT_EQ(Run(511, {At(P(0, 0)), At(P(800, 0))}), 0u);
  ASSERT_EQ(Run(461, {At(P(0, 400)), At(P(400, 400))}), 0u);
  const std::vector<uint8_t> line = Figure(1);
  const figures::MeasureLineData before = Stored(0);
  ASSERT_EQ(before.lineKind, 0);
  // Without arguments 66 puts keep markers into the line group too, so it must run before 65. The
  // other way round it would overwrite the line kind just given.
  ASSERT_EQ(Run(66, {}), 0u) << "every member kept";
  ASSERT_EQ(Run(65, {int32_t{3}}), 0u) << "but the line kind";
  SelectAllOnPage();
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  ASSERT_EQ(Run(62, {MacroArgValue(), MacroArgValue(MacroArgValue::Array{u"R1"})}), 0u);
  const figures::MeasureLineData after = Stored(0);
  EXPECT_EQ(after.lineKind, 2);
  EXPECT_EQ(after.lineSize, before.lineSize) << "kept";
  EXPECT_EQ(after.arrowType, before.arrowType) << "kept";
  EXPECT_EQ(Label(after, 0), "R1");
  EXPECT_EQ(Figure(1), line) << "a plain line is no measure line";
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history + 1);
  // Both refusals depend on the figures still being selected, since 62 returns 0 for a bad value
  // when nothing is.
  EXPECT_EQ(Run(62, {int32_t{3}}), 0x2020BE9u);
  EXPECT_EQ(
      Run(62, {MacroArgValue(), MacroArgValue(MacroArgValue::Array{u"1234567890123456789012345"})}),
      0x2020D41u);
}

// IsMeasureLineRecord can write to the record it checks. With the record changed as below it
// answers false but sets block[4] to 253, so the next call on the same bytes answers true; two
// calls need not agree. The subtype outweighs that mark: once it is 0 the answer is false again.
TEST_F(MacroMeasureLinesTest, ARecordWithoutKnownSettingsIsMarkedAndRefused) {
  ASSERT_EQ(Run(511, {At(P(0, 0)), At(P(800, 0))}), 0u);
  std::vector<uint8_t> record = Figure(0);
  EXPECT_TRUE(CMeasureLineFigure::IsMeasureLineRecord(record.data()));
  shared::PutI32LE(record.data() + 10, -1);
  uint8_t* block = FindAttachedBlock(record.data(), 5);
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(shared::ReadU16LE(block), 5);
  block[4] = 0;
  EXPECT_FALSE(CMeasureLineFigure::IsMeasureLineRecord(record.data()));
  EXPECT_EQ(block[4], 253);
  EXPECT_TRUE(CMeasureLineFigure::IsMeasureLineRecord(record.data())) << "marked known now";
  record[figures::kCompositeSubtypeAt] = 0;
  EXPECT_FALSE(CMeasureLineFigure::IsMeasureLineRecord(record.data())) << "a plain group";
}

TEST_F(MacroMeasureLinesTest, AGivenTextIsKeptAndAnOmittedOneIsMeasured) {
  // The setup asks for labels written by hand: a measure line made without
  // a text shows its value all the same, and one made with a text keeps it
  // when it is measured again.
  ASSERT_EQ(Run(496, {MacroArgValue(), MacroArgValue(), int32_t{2}}), 0u);
  ASSERT_EQ(Doc()->GetMLineSetup()->m_autoValue, 1);
  // autoValue is expected to follow the arguments and not the setup: 0 where the value is
  // measured, 1 where a text was given. Measured labels are millimetres, such as 800 / 40 = 20.
  const struct {
    const char* what;
    int32_t number;
    std::vector<MacroArgValue> args;
    std::string label;
    uint8_t autoValue;
  } cases[] = {
      {"an arc without text", 511, {At(P(0, 0)), At(P(800, 0))}, "20", 0},
      {"an arc with text", 511, {At(P(0, 0)), At(P(800, 0)), MacroArgValue(), u"R"}, "R", 1},
      {"a radius without text", 510, {At(P(0, 0)), 10.0}, "10", 0},
      {"a radius with text", 510, {At(P(0, 0)), 10.0, MacroArgValue(), u"r"}, "r", 1},
      {"a chain without texts", 504, {Points({P(0, 0), P(400, 0)})}, "10", 0},
      {"a chain with one text per segment",
       504,
       {Points({P(0, 0), P(400, 0)}), MacroArgValue(), MacroArgValue(MacroArgValue::Array{u"L"})},
       "L",
       1},
  };
  int stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Run(c.number, c.args), 0u);
    ASSERT_EQ(FiguresOnPage(), ++stored);
    const figures::MeasureLineData d = Stored(stored - 1);
    EXPECT_EQ(Label(d, 0), c.label);
    EXPECT_EQ(d.autoValue, c.autoValue);
  }
}

TEST_F(MacroMeasureLinesTest, CrossingLinesMeasureTheAngleOnTheSideOfTheirMiddles) {
  // Line A runs along x and has its middle right of the crossing; line B
  // crosses at 60 degrees and has its middle up the page. The angle runs
  // from A's right end round to B's upper end: 240 degrees.
  const FDMPOINT aFrom = P(-400, 0), aTo = P(1200, 0);
  // The lines cross at about (0, 0), since B drops 346 in y while x changes by 200. B's middle is
  // near (-200, -346), and with y pointing down the page its direction from the crossing is 180 +
  // 60 = 240 degrees.
  const FDMPOINT bFrom = P(200, 346), bTo = P(-600, -1039);
  ASSERT_EQ(Run(500, {At(bFrom), At(bTo), At(aFrom), At(aTo)}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const figures::MeasureLineData d = Stored(0);
  EXPECT_EQ(d.kind, figures::kMeasureAngle);
  // The end points are rounded to whole units, so only the whole degrees are compared and what
  // follows them is left open.
  EXPECT_EQ(Label(d, 0).substr(0, 3), "240");
}

TEST_F(MacroMeasureLinesTest, TheOptionsGiveTheExtensionAndDragLinesAndALeaderHasNoValue) {
  // presence is a pointer to member, so one loop can check a different field per row. The
  // extension-line option is stored inverted, the leader's option as given.
  const struct {
    const char* what;
    int32_t number;
    std::vector<MacroArgValue> args;
    uint8_t figures::MeasureLineData::*presence;
    uint8_t value;
  } cases[] = {
      {"a chain without extension lines",
       505,
       {Points({P(0, 0), P(400, 0)}), MacroArgValue(), MacroArgValue(), int32_t{0}},
       &figures::MeasureLineData::additionalLinePresence,
       1},
      {"a chain with them",
       505,
       {Points({P(0, 0), P(400, 0)}), MacroArgValue(), MacroArgValue(), int32_t{1}},
       &figures::MeasureLineData::additionalLinePresence,
       0},
      {"a leader led out",
       506,
       {At(P(0, 0)), At(P(400, -400)), u"L", int32_t{1}},
       &figures::MeasureLineData::dragLinePresence,
       1},
      {"a leader ending at its label",
       506,
       {At(P(0, 0)), At(P(400, -400)), u"L", int32_t{0}},
       &figures::MeasureLineData::dragLinePresence,
       0},
  };
  int stored = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Run(c.number, c.args), 0u);
    ASSERT_EQ(FiguresOnPage(), ++stored);
    EXPECT_EQ(Stored(stored - 1).*c.presence, c.value);
  }
  // A leader made from one point measures no length: without a text its
  // label stays empty.
  ASSERT_EQ(Run(506, {At(P(0, 0)), At(P(400, -400))}), 0u);
  const figures::MeasureLineData leader = Stored(stored);
  EXPECT_EQ(leader.style, 2);
  EXPECT_EQ(Label(leader, 0), "");
}

// Command 62 uses the groups that 66, 69 and 67 put into the change setup beforehand, but only
// where its matching option is 1. A height of 5 mm arrives as 5 * 40 = 200. Run without arguments,
// 62 replaces those values by keep markers, so they must be given again before another change.
TEST_F(MacroMeasureLinesTest, TheChangeCommandMarksTheGroupsItLeavesAlone) {
  CMLineSetup* change = Doc()->GetChangeMLineSetup();
  ASSERT_EQ(Run(511, {At(P(0, 0)), At(P(800, 0))}), 0u);
  SelectAllOnPage();
  // Given geometry, tolerance and units, applied (arguments 4 to 6 at 1).
  ASSERT_EQ(Run(66, {MacroArgValue(), int32_t{5}}), 0u);
  ASSERT_EQ(Run(69, {int32_t{2}}), 0u);
  ASSERT_EQ(Run(67, {int32_t{1}}), 0u);
  ASSERT_EQ(Run(62, {int32_t{2}, MacroArgValue(), int32_t{1}, int32_t{0}, int32_t{1}, int32_t{1},
                     int32_t{1}}),
            0u);
  EXPECT_EQ(change->m_autoValue, 1);
  EXPECT_EQ(change->m_additionalLinePresence, 0) << "stored inverted";
  EXPECT_EQ(change->m_dragLinePresence, 0);
  EXPECT_EQ(change->m_measureLineHeight, 200);
  EXPECT_EQ(change->m_permissible, 2);
  EXPECT_EQ(change->m_unit, 1);
  // Omitted: every group is kept on the measure lines.
  ASSERT_EQ(Run(62, {}), 0u);
  // The markers 62 writes are plain -1, which is 255 in one byte. They differ from those 66 writes
  // for omitted members, such as -40 and 254.
  for (uint8_t kept :
       {change->m_autoValue, change->m_additionalLinePresence, change->m_dragLinePresence,
        change->m_charPosition, change->m_charDirection, change->m_valid, change->m_permissible,
        change->m_unit, change->m_angleUnit, change->m_symbolLength, change->m_symbolDiameter,
        change->m_symbolRadius, change->m_symbolChamfering}) {
    EXPECT_EQ(kept, 255);
  }
  for (int32_t kept :
       {change->m_additionalLineSpace, change->m_measureLineHeight, change->m_measureLineSpace,
        change->m_charSpace, change->m_extendAdditionalLine, change->m_outerLine,
        change->m_dragLine, change->m_charLinesSpace, change->m_permissibleCharSize}) {
    EXPECT_EQ(kept, -1);
  }
  for (auto text : {CMLineSetup::kUnsetPermissibleChar, CMLineSetup::kUnsetPermissibleChar2,
                    CMLineSetup::kUnsetUnitChar, CMLineSetup::kUnsetSymbolChamferingChar}) {
    EXPECT_TRUE(change->IsTextUnset(text));
  }
  EXPECT_EQ(
      Run(62, {MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(), int32_t{2}}),
      0x2020BE9u);
}

TEST_F(MacroMeasureLinesTest, AnObliqueChainKeepsTheOffsetDirectionOfItsFirstSegment) {
  // The chain's dimension lines are all offset the way the first segment's
  // is; a second segment turned 45 degrees does not turn them.
  for (int32_t number : {508, 509}) {
    SCOPED_TRACE(number);
    const int first = FiguresOnPage();
    ASSERT_EQ(Run(number, {Points({P(0, 0), P(800, 0)})}), 0u);
    ASSERT_EQ(Run(number, {Points({P(0, 0), P(800, 0), P(1200, 400)})}), 0u);
    const figures::MeasureLineData one = Stored(first);
    const figures::MeasureLineData two = Stored(first + 1);
    ASSERT_EQ(two.pointCount, 3);
    EXPECT_EQ(two.firstAngle, one.firstAngle);
  }
  // The serial chain's second label sits on its line, as far out from the
  // middle of the second segment as the first label is from the first.
  const figures::MeasureLineData serial = Stored(1);
  const FDMPOINT mid0 = P(400, 0), mid1 = P(1000, 200);
  EXPECT_NEAR(serial.labelX[1] - mid1.x, serial.labelX[0] - mid0.x, 1);
  EXPECT_NEAR(serial.labelY[1] - mid1.y, serial.labelY[0] - mid0.y, 1);
  // Labels lying right on the middles would also pass the two comparisons above; this rules them
  // out.
  EXPECT_NE(serial.labelY[0], mid0.y) << "offset from the measured points";
}

}  // namespace
