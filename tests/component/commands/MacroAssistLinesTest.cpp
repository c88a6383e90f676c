// The assist line and view object commands of the macros.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "commands/MacroAssistLineRecords.h"
#include "MacroPaneFixture.h"
#include "bwpre/Record.h"

namespace {

using MacroAssistLinesTest = MacroPaneCommandTest;

// The tests below read records at bare numbers such as 36, 38 and 98. Pinning the named offsets
// here makes a moved field fail under its own name, and not as a puzzling value in a later test.
TEST(MacroAssistLineRecords, LayoutsFollowTheTables) {
  EXPECT_EQ(AssistLineRecord::kBytes, 112u);
  EXPECT_EQ(AssistLineRecord::kTargetAxisX, 36u);
  EXPECT_EQ(AssistLineRecord::kTargetAxisY, 38u);
  EXPECT_EQ(AssistLineRecord::kVisible, 98u);
  // kNameUnits leaves out the terminator, so the field takes one unit more: with the axes at 36
  // that is 17 characters and a zero, 2 * (17 + 1) = 36.
  EXPECT_EQ(2 * (AssistLineRecord::kNameUnits + 1), AssistLineRecord::kTargetAxisX)
      << "the name field ends where the axes begin";
  EXPECT_EQ(ViewObjectRecord::kBytes, 96u);
  EXPECT_EQ(ViewObjectRecord::kName, 52u);
  // The view object's name is the last field: 52 + 2 * (21 + 1) = 96, so it holds up to 21
  // characters and a zero.
  EXPECT_EQ(ViewObjectRecord::kName + 2 * (ViewObjectRecord::kNameUnits + 1),
            ViewObjectRecord::kBytes);
}

// Reads the record at a zero-based position. The buffer has to be a full kBytes long, and a failed
// read is reported without stopping the caller, since an ASSERT cannot leave a function that
// returns a value.
std::array<uint8_t, 112> AssistLineAt(CDravDoc* doc, uint32_t index) {
  std::array<uint8_t, 112> record{};
  EXPECT_TRUE(doc->ReadAssistLine(record.data(), index));
  return record;
}

// The axes argument of 18 acts as two bits that the record splits into two words: 1 sets X, 2 sets
// Y and 3 sets both.
TEST_F(MacroAssistLinesTest, TargetAxesSetTheirFields) {
  const struct {
    int16_t axes;
    uint16_t x, y;
  } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
  uint32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axes);
    // Names L1, L2 and L3 differ, so each run adds a record. A repeated name would ask about a
    // replacement instead.
    const std::u16string name = u"L" + std::u16string(1, u'0' + c.axes);
    ASSERT_EQ(Run(18, {name, c.axes}), 0u);
    // Counting index along with the runs works because a new assist line goes behind those already
    // there.
    const auto record = AssistLineAt(Doc(), index++);
    EXPECT_EQ(shared::ReadU16LE(record.data() + 36), c.x);
    EXPECT_EQ(shared::ReadU16LE(record.data() + 38), c.y);
    EXPECT_EQ(shared::ReadU16LE(record.data() + 98), 1) << "visible";
    EXPECT_EQ(shared::ReadU16LE(record.data()), u'L');
  }
  // 0 and 4 are the first values outside 1 to 3. Below them, an empty name counts as a bad
  // argument, while no name at all counts as a missing one.
  EXPECT_EQ(Run(18, {u"bad", int16_t{0}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(18, {u"bad", int16_t{4}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(18, {u""}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(18), kPaneCmdMissing);
  // Still the three lines of the loop: none of the refused runs added a record.
  EXPECT_EQ(Doc()->GetAssistLineCount(), 3u);
}

TEST_F(MacroAssistLinesTest, AnExistingNameIsReplacedInPlaceOnceAgreed) {
  ASSERT_EQ(Run(18, {u"first", int16_t{1}}), 0u);
  ASSERT_EQ(Run(18, {u"second", int16_t{1}}), 0u);
  // Answer 2 declines the replacement, and 18 then raises 0x2020CE9. Answer 5 further down agrees
  // to it.
  AnswerQuestions(2);
  EXPECT_EQ(Run(18, {u"first", int16_t{3}}), 0x2020CE9u);
  // One question in all: adding the two new names asked nothing, only the repeated name did.
  ASSERT_EQ(sink->questions, std::vector<LONG>{0x2020C16});
  // Offset 38 is the Y axis word. The line was made with axes 1, so a 0 here shows that the
  // declined run with axes 3 wrote nothing.
  EXPECT_EQ(shared::ReadU16LE(AssistLineAt(Doc(), 0).data() + 38), 0) << "unchanged";
  AnswerQuestions(5);
  ASSERT_EQ(Run(18, {u"first", int16_t{3}}), 0u);
  // Two records, with the one starting with f still at position 0, mean it was overwritten where
  // it stood, not deleted and added again behind the second.
  EXPECT_EQ(Doc()->GetAssistLineCount(), 2u);
  const auto record = AssistLineAt(Doc(), 0);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 38), 1);
  EXPECT_EQ(shared::ReadU16LE(record.data()), u'f');
}

// A name longer than its field is refused; nothing is written past it.
TEST_F(MacroAssistLinesTest, NamesLongerThanTheirFieldAreRefused) {
  // 18 characters are one more than the field holds beside its terminator; 17 just fit.
  EXPECT_EQ(Run(18, {std::u16string(18, u'a')}), kPaneCmdBadArgument);
  ASSERT_EQ(Run(18, {std::u16string(17, u'a')}), 0u);
  const auto record = AssistLineAt(Doc(), 0);
  // The 17th character sits in unit 16 at byte 32 and the zero in unit 17 at byte 34, the last two
  // bytes before the axis word at 36.
  EXPECT_EQ(shared::ReadU16LE(record.data() + 2 * 16), u'a');
  EXPECT_EQ(shared::ReadU16LE(record.data() + 2 * 17), 0);
  // View object names have their own limit, 21 characters, so 22 is the first length refused.
  EXPECT_EQ(Run(598, {std::u16string(22, u'v')}), kPaneCmdBadArgument);
  ASSERT_EQ(Run(598, {std::u16string(21, u'v')}), 0u);
  EXPECT_EQ(Doc()->GetViewObjectCount(), 1u);
  // 167 deletes a view object by name. Finding it by all 21 characters shows that the name was
  // stored uncut.
  EXPECT_EQ(Run(167, {std::u16string(21, u'v')}), 0u);
  EXPECT_EQ(Doc()->GetViewObjectCount(), 0u);
  // An unknown view object raises 0x2020E98; an unknown assist line raises 0x2020E9A from 152 and
  // 483.
  EXPECT_EQ(Run(167, {u"none"}), 0x2020E98u);
}

// 152 deletes one assist line when it gets a name and all of them when it gets none. Having
// nothing to delete is an error for the named form alone.
TEST_F(MacroAssistLinesTest, DeletingAllOnADocumentWithoutAssistLinesOnlyUpdates) {
  ASSERT_EQ(Doc()->GetAssistLineCount(), 0u);
  EXPECT_EQ(Run(152), 0u);
  EXPECT_EQ(Doc()->GetAssistLineCount(), 0u);
  EXPECT_EQ(Run(152, {u"none"}), 0x2020E9Au);
  ASSERT_EQ(Run(18, {u"a"}), 0u);
  ASSERT_EQ(Run(18, {u"b"}), 0u);
  ASSERT_EQ(Run(152, {u"a"}), 0u);
  ASSERT_EQ(Doc()->GetAssistLineCount(), 1u);
  // The second line has moved up to position 0: an index is a place in the list and changes when
  // an earlier line is deleted.
  EXPECT_EQ(shared::ReadU16LE(AssistLineAt(Doc(), 0).data()), u'b');
  ASSERT_EQ(Run(152), 0u);
  EXPECT_EQ(Doc()->GetAssistLineCount(), 0u);
}

TEST_F(MacroAssistLinesTest, AViewObjectWithoutInputRegionKeepsTheVisibleArea) {
  // The corners are left out and the last argument, IsInputRegion, is 0, so the area has to come
  // from the pane.
  ASSERT_EQ(Run(598, {u"view", int16_t{1}, int16_t{1}, int16_t{0}, MacroArgValue(), MacroArgValue(),
                      MacroArgValue(), int16_t{0}}),
            0u);
  std::array<uint8_t, 96> record{};
  ASSERT_TRUE(Doc()->ReadViewObject(record.data(), 0));
  // Read after the command has run, so the comparison relies on 598 leaving the view where it was.
  const RECT visible = pane->GetVisibleRect();
  EXPECT_EQ(shared::ReadI32LE(record.data() + 0), visible.left);
  EXPECT_EQ(shared::ReadI32LE(record.data() + 4), visible.top);
  EXPECT_EQ(shared::ReadI32LE(record.data() + 8), visible.right);
  EXPECT_EQ(shared::ReadI32LE(record.data() + 12), visible.bottom);
  // Bytes 16 to 31 are the four coordinates of the input region, which stay 0 when the view area
  // is the one kept.
  for (uint32_t at = 16; at < 32; at += 4) {
    EXPECT_EQ(shared::ReadI32LE(record.data() + at), 0) << at;
  }
  EXPECT_EQ(shared::ReadI16LE(record.data() + 32), pane->GetZoom());
  EXPECT_EQ(shared::ReadI16LE(record.data() + 34), pane->GetCurrentPage());
  EXPECT_EQ(shared::ReadU16LE(record.data() + 46), 1) << "RecallRegion";
  EXPECT_EQ(shared::ReadU16LE(record.data() + 52), u'v');
  // The switch takes 0 or 1, so 2 is refused even though the name exists.
  EXPECT_EQ(Run(598, {u"view", int16_t{2}}), kPaneCmdBadArgument);
  // 717 recalls a view object by name and raises the same code as 167 for a name it does not find.
  ASSERT_EQ(Run(717, {u"view"}), 0u);
  EXPECT_EQ(Run(717, {u"other"}), 0x2020E98u);
}

// Key key of a record of number keys the host's settings function sees.
shared::ScriptValue* KeyOf(SprValue* record, int32_t key) {
  // The slot lies inside record, so a value set through the returned pointer is what the command
  // gets back from the host.
  return static_cast<shared::ScriptValue*>(SprArraySlotAt(record, key));
}

// The line styles and colours of new assist lines are the core's: 768
// writes them back (code 49) over what it read (code 48), and 18 takes them
// from there, a style as its number minus 1.
TEST_F(MacroAssistLinesTest, LineStylesAndColoursComeFromTheCoresDefaults) {
  // Styles run from 1 to 5. The refusal comes after the core has been asked for its settings, so
  // each of these two runs leaves one entry with code 48.
  EXPECT_EQ(Run(768, {int16_t{6}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(768, {int16_t{0}}), kPaneCmdBadArgument);
  ASSERT_EQ(hostSettings.size(), 2u);
  EXPECT_EQ(hostSettings[1].code, 48) << "nothing written after a refused style";
  // Style 5 lands under key 3 and the two colours under keys 5 and 6; the third argument is left
  // out. The style is written to the core as given, without the minus 1 of the record.
  ASSERT_EQ(Run(768, {int16_t{5}, int32_t{0x123456}, MacroArgValue(), int32_t{0x654321}}), 0u);
  ASSERT_EQ(hostSettings.size(), 4u);
  EXPECT_EQ(hostSettings[2].code, 48);
  // Asserted, because the values below are read from this entry and mean nothing in any other
  // request.
  ASSERT_EQ(hostSettings[3].code, 49);
  SprValue* written = &hostSettings[3].value;
  EXPECT_EQ(KeyOf(written, 3)->ToLong(), 5);
  EXPECT_EQ(KeyOf(written, 5)->ToLong(), 0x123456);
  EXPECT_EQ(KeyOf(written, 6)->ToLong(), 0x654321);

  // The core keeps BorderY style 2 and colours 0x111111 and 0x222222.
  answerHost = [](int32_t code, SprValue* value) {
    // Answers reads alone. Without this test the handler would also overwrite the values a code 49
    // request carries.
    if (code != 48) return;
    KeyOf(value, 4)->SetLong(2);
    KeyOf(value, 5)->SetLong(0x111111);
    KeyOf(value, 6)->SetLong(0x222222);
  };
  ASSERT_EQ(Run(18, {u"styled"}), 0u);
  const auto record = AssistLineAt(Doc(), 0);
  // Key 4 held style 2, so the word at 50 holds 2 - 1 = 1. The colours at 40 and 44 are copied
  // unchanged.
  EXPECT_EQ(shared::ReadU16LE(record.data() + 50), 1) << "BorderY style 2 minus 1";
  EXPECT_EQ(shared::ReadI32LE(record.data() + 40), 0x111111);
  EXPECT_EQ(shared::ReadI32LE(record.data() + 44), 0x222222);
}

TEST_F(MacroAssistLinesTest, AnAssistLineBecomesLineFiguresOfAPageAndPlane) {
  const struct {
    const char* what;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } refused[] = {
      {"no name", {}, kPaneCmdMissing},
      {"empty name", {u""}, kPaneCmdBadArgument},
      {"unknown name", {u"none"}, 0x2020E9A},
      {"switch 2", {u"grid", int16_t{2}}, kPaneCmdBadArgument},
      {"no plane letter", {u"grid", int16_t{1}, MacroArgValue(), u"?"}, kPaneCmdBadArgument},
  };
  // Added before the refusals run, so that the rows naming the grid fail for their switch or plane
  // and not for an unknown name.
  ASSERT_EQ(Run(18, {u"grid"}), 0u);
  const int before = FiguresOnPage();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(483, c.args), c.code);
  }
  EXPECT_EQ(FiguresOnPage(), before);
  AnswerQuestions(5);
  ASSERT_EQ(Run(483, {u"grid", int16_t{1}}), 0u);
  const int made = FiguresOnPage() - before;
  ASSERT_GT(made, 0);
  EXPECT_EQ(Doc()->GetAssistLineCount(), 1u) << "switch 1 keeps the assist line";
  // Without plane letters the figures go to the pane's input plane. The loop covers the whole
  // page, so it also needs any figure drawn earlier to lie on that plane.
  for (int plane : PlanesOf(pane->GetCurrentPage())) {
    EXPECT_EQ(plane, pane->GetInputPlaneNumber());
  }
  // Switch 0 hands the assist line over to the figures of the lowest plane
  // given.
  ASSERT_EQ(Run(483, {u"grid", int16_t{0}, MacroArgValue(), u"EC"}), 0u);
  // Of the letters E and C the lower plane, C or 3, is taken, whatever their order in the text.
  EXPECT_EQ(Doc()->GetAssistLineCount(), 0u);
  const std::vector<int> planes = PlanesOf(pane->GetCurrentPage());
  // Both runs make the same number of figures and the first batch stays on the page. The exact
  // size also makes the start index of the next loop valid.
  ASSERT_EQ(planes.size(), static_cast<size_t>(before + 2 * made));
  // The second batch starts at before + made, since new figures are appended to the page.
  for (size_t i = static_cast<size_t>(before + made); i < planes.size(); ++i) {
    EXPECT_EQ(planes[i], 3);
  }
}

// A view object keeps the pane's visible area, or with IsInputRegion 1 the
// two corners as its input region; corners outside the document's area
// are refused either way.
TEST_F(MacroAssistLinesTest, AViewObjectKeepsTheVisibleAreaOrTheGivenRegion) {
  const RECT visible = pane->GetVisibleRect();
  // View objects keep corners in document coordinates, page origin included. Assist lines store
  // theirs relative to the page's corner.
  const FDMPOINT first{CDravDoc::kPageOrigin + 400, CDravDoc::kPageOrigin + 400};
  const FDMPOINT second{CDravDoc::kPageOrigin + 2000, CDravDoc::kPageOrigin + 4000};
  // Only x lies outside the area; y is taken from the visible rectangle, so the refusal is due to
  // x.
  const FDMPOINT outside{CDravDoc::kPageOrigin - 100000, visible.top};
  const std::vector<MacroArgValue> corners = {At(first), At(second), At(outside)};
  // Arguments two to five are left out; the corners are the sixth and seventh and IsInputRegion
  // the eighth.
  auto add = [&](const char16_t* name, int16_t isInputRegion) {
    return Run(598, {name, MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(),
                     corners[0], corners[1], isInputRegion});
  };
  ASSERT_EQ(add(u"view", 0), 0u);
  ASSERT_EQ(add(u"region", 1), 0u);
  // One of the two areas is filled and the other stays all 0, depending on IsInputRegion. The
  // corners given with 0 are checked but not stored.
  const struct {
    uint32_t index;
    std::array<int32_t, 4> viewArea, inputRegion;
  } expected[] = {
      {0, {visible.left, visible.top, visible.right, visible.bottom}, {0, 0, 0, 0}},
      {1, {0, 0, 0, 0}, {first.x, first.y, second.x, second.y}},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.index);
    std::array<uint8_t, 96> record{};
    ASSERT_TRUE(Doc()->ReadViewObject(record.data(), e.index));
    // The view area starts at byte 0 and the input region at byte 16, four bytes a coordinate: i =
    // 2 reads bytes 8 and 24.
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(shared::ReadI32LE(record.data() + 4 * i), e.viewArea[i]) << i;
      EXPECT_EQ(shared::ReadI32LE(record.data() + 16 + 4 * i), e.inputRegion[i]) << i;
    }
    // The position doubles as the expected flag, as record 0 was added with 0 and record 1 with 1.
    EXPECT_EQ(shared::ReadU16LE(record.data() + 44), e.index) << "IsInputRegion";
  }
  EXPECT_EQ(Run(598, {u"far", MacroArgValue(), MacroArgValue(), MacroArgValue(), MacroArgValue(),
                      corners[2]}),
            0x2020C04u);
  // A replacement the user declines ends quietly and changes nothing.
  AnswerQuestions(2);
  // Unlike 18, which raises a code when its question is declined, 598 returns 0, so the unchanged
  // record is what shows the refusal.
  EXPECT_EQ(add(u"view", 1), 0u);
  std::array<uint8_t, 96> record{};
  ASSERT_TRUE(Doc()->ReadViewObject(record.data(), 0));
  EXPECT_EQ(shared::ReadU16LE(record.data() + 44), 0);
  EXPECT_EQ(Doc()->GetViewObjectCount(), 2u);
  // The corner values are shared by several runs, so they are released once, after the last of
  // them.
  ReleaseMade(corners);
}

TEST_F(MacroAssistLinesTest, RecallingAViewChecksItsSwitchesAndName) {
  // Needed so that the rows giving this name fail for a switch and not for the name.
  ASSERT_EQ(Run(598, {u"view"}), 0u);
  const struct {
    const char* what;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } cases[] = {
      {"no name", {}, kPaneCmdMissing},
      {"empty name", {u""}, kPaneCmdBadArgument},
      {"unknown name", {u"other"}, 0x2020E98},
      {"RecallRegion 2", {u"view", int16_t{2}}, kPaneCmdBadArgument},
      {"IsInputRegion -1",
       {u"view", MacroArgValue(), MacroArgValue(), MacroArgValue(), int16_t{-1}},
       kPaneCmdBadArgument},
      {"every switch given", {u"view", int16_t{1}, int16_t{1}, int16_t{1}, int16_t{0}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(717, c.args), c.code);
  }
  // An empty name is no shorthand for leaving the name out: 152 without a name would delete
  // everything.
  EXPECT_EQ(Run(167, {u""}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(152, {u""}), kPaneCmdBadArgument);
}

// Each optional argument of 18 is checked against its range; the limits
// themselves are taken and stored as the record lays them out.
TEST_F(MacroAssistLinesTest, AssistLineArgumentsKeepToTheirRanges) {
  // 18 takes its intervals in user units, so the limits are the page's size converted to those
  // units.
  const double pageWidth = Doc()->LengthToUser(Doc()->GetPageWidth());
  const double pageHeight = Doc()->LengthToUser(Doc()->GetPageHeight());
  const FDMPOINT first{CDravDoc::kPageOrigin + 400, CDravDoc::kPageOrigin + 800};
  const FDMPOINT second{CDravDoc::kPageOrigin + 4000, CDravDoc::kPageOrigin + 6000};
  const FDMPOINT outside{CDravDoc::kPageOrigin - 100000, CDravDoc::kPageOrigin};
  const std::vector<MacroArgValue> corners = {At(first), At(second), At(outside)};
  const MacroArgValue none;
  // Each row breaks one rule and leaves the other arguments out. Together the rows fix the ranges:
  // 0 to 100 for the divisions, -45 to 45 for AngleX and 45 to 135 for AngleY.
  const struct {
    const char* what;
    std::vector<MacroArgValue> args;
    uint32_t code;
  } refused[] = {
      {"RegionValid 2", {u"a", none, int16_t{2}}, kPaneCmdBadArgument},
      {"Mode 0", {u"a", none, none, int16_t{0}}, kPaneCmdBadArgument},
      {"Mode 3", {u"a", none, none, int16_t{3}}, kPaneCmdBadArgument},
      {"corner outside", {u"a", none, none, none, corners[2]}, 0x2020C04},
      {"IntervalX below 0", {u"a", none, none, none, none, none, -1.0}, kPaneCmdBadArgument},
      {"IntervalX past the page",
       {u"a", none, none, none, none, none, pageWidth + 1},
       kPaneCmdBadArgument},
      {"IntervalY past the page",
       {u"a", none, none, none, none, none, 1.0, pageHeight + 1},
       kPaneCmdBadArgument},
      {"DivideNumberX 101",
       {u"a", none, none, none, none, none, none, none, int32_t{101}},
       kPaneCmdBadArgument},
      {"DivideNumberY -1",
       {u"a", none, none, none, none, none, none, none, none, int32_t{-1}},
       kPaneCmdBadArgument},
      {"AngleX 46",
       {u"a", none, none, none, none, none, none, none, none, none, int16_t{46}},
       kPaneCmdBadArgument},
      {"AngleX -46",
       {u"a", none, none, none, none, none, none, none, none, none, int16_t{-46}},
       kPaneCmdBadArgument},
      {"AngleY 44",
       {u"a", none, none, none, none, none, none, none, none, none, none, int16_t{44}},
       kPaneCmdBadArgument},
      {"AngleY 136",
       {u"a", none, none, none, none, none, none, none, none, none, none, int16_t{136}},
       kPaneCmdBadArgument},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(18, c.args), c.code);
  }
  EXPECT_EQ(Doc()->GetAssistLineCount(), 0u);

  // Each ranged argument gets a value at the end of its range, such as the full page size, 100 and
  // 0 divisions and angles -45 and 135, so a limit tightened by one step fails here.
  ASSERT_EQ(Run(18, {u"edge", int16_t{2}, int16_t{1}, int16_t{2}, corners[0], corners[1], pageWidth,
                     pageHeight, int32_t{100}, int32_t{0}, int16_t{-45}, int16_t{135}}),
            0u);
  const auto record = AssistLineAt(Doc(), 0);
  const uint8_t* r = record.data();
  EXPECT_EQ(shared::ReadU16LE(r + 36), 0) << "TargetAxis X";
  EXPECT_EQ(shared::ReadU16LE(r + 38), 1) << "TargetAxis Y";
  EXPECT_EQ(shared::ReadU16LE(r + 52), 1) << "RegionValid";
  EXPECT_EQ(shared::ReadU16LE(r + 92), 1) << "Mode 2 minus 1";
  // Corners in page coordinates: the page's top-left corner at 0, 0.
  EXPECT_EQ(shared::ReadI32LE(r + 56), 400);
  // The command takes the page origin off each coordinate: kPageOrigin + 800 becomes 800.
  EXPECT_EQ(shared::ReadI32LE(r + 60), 800);
  EXPECT_EQ(shared::ReadI32LE(r + 64), 4000);
  EXPECT_EQ(shared::ReadI32LE(r + 68), 6000);
  // Read as signed: the same two bytes read as unsigned would give 65491.
  EXPECT_EQ(shared::ReadI16LE(r + 72), -45);
  EXPECT_EQ(shared::ReadI16LE(r + 74), 135);
  // The interval went in as a user length and comes back in document units, equal to the page
  // width with no rounding loss.
  EXPECT_EQ(shared::ReadI32LE(r + 76), Doc()->GetPageWidth());
  EXPECT_EQ(shared::ReadI32LE(r + 80), Doc()->GetPageHeight());
  EXPECT_EQ(shared::ReadI32LE(r + 84), 100);
  EXPECT_EQ(shared::ReadI32LE(r + 88), 0);
  EXPECT_EQ(shared::ReadU16LE(r + 98), 1) << "Visible";
  ReleaseMade(corners);
}

// Without corners an assist line takes the core's; its second corner is
// the page's far corner unless both the core and the command keep a region.
TEST_F(MacroAssistLinesTest, DefaultCornersComeFromTheCoreOrThePage) {
  // The core's side of request 48: key 13 is the region flag, 14 and 16 the first corner's x and
  // y, 15 and 17 the second's. The keys pair the two x and then the two y, hence the order here.
  answerHost = [](int32_t code, SprValue* value) {
    if (code != 48) return;
    KeyOf(value, 13)->SetLong(1);
    KeyOf(value, 14)->SetDouble(100.7);
    KeyOf(value, 16)->SetDouble(200.2);
    KeyOf(value, 15)->SetDouble(1000.9);
    KeyOf(value, 17)->SetDouble(2000.5);
  };
  // Leaving RegionValid out or giving 1 keeps the core's second corner. Giving 0 replaces it by
  // the page's far corner.
  const struct {
    const char16_t* name;
    MacroArgValue regionValid;
    int32_t secondX, secondY;
  } cases[] = {
      {u"kept", MacroArgValue(), 1000, 2000},
      {u"region", int16_t{1}, 1000, 2000},
      {u"page", int16_t{0}, Doc()->GetPageWidth(), Doc()->GetPageHeight()},
  };
  uint32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << index);
    ASSERT_EQ(Run(18, {c.name, MacroArgValue(), c.regionValid}), 0u);
    const auto record = AssistLineAt(Doc(), index++);
    // The core's reals lose their fraction: 100.7 becomes 100, and 1000.9 becomes 1000, not 1001.
    EXPECT_EQ(shared::ReadI32LE(record.data() + 56), 100) << "truncated";
    EXPECT_EQ(shared::ReadI32LE(record.data() + 60), 200);
    // Only the second corner depends on the region flag; the first is the core's in all three
    // cases.
    EXPECT_EQ(shared::ReadI32LE(record.data() + 64), c.secondX);
    EXPECT_EQ(shared::ReadI32LE(record.data() + 68), c.secondY);
  }
}

// A view object keeps the page given (the pane's own without one) and the
// pane's zoom and plane and background-page masks.
TEST_F(MacroAssistLinesTest, AViewObjectKeepsItsPageAndThePanesPlanes) {
  const MacroArgValue none;
  // Four different masks, so that no field can stand for another.
  pane->ApplyPagePlaneSettings(0x0002, 0x0007, 0x0003, 0x0005);
  // The order follows the record, where these masks fill the words at 36, 38, 40 and 42.
  const std::array<uint16_t, 4> masks = {pane->GetInputPlaneMask(), pane->GetViewPlaneMask(),
                                         pane->GetSelectPlanes(), pane->GetViewBackPages()};
  // Compares the masks as the pane returns them, not as they were given, since two equal ones
  // would hide a swapped field.
  ASSERT_EQ(std::set<uint16_t>(masks.begin(), masks.end()).size(), masks.size());
  // The page is the fifth argument, a text such as P3. The record keeps the page's slot, as
  // PageSlot gives it.
  ASSERT_EQ(Run(598, {u"third", none, none, none, u"P3"}), 0u);
  ASSERT_EQ(Run(598, {u"own"}), 0u);
  EXPECT_EQ(Run(598, {u"bad", none, none, none, u"P100"}), kPaneCmdBadArgument);
  const struct {
    uint32_t index;
    int page;
  } expected[] = {{0, PageSlot(3)}, {1, pane->GetCurrentPage()}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.index);
    std::array<uint8_t, 96> record{};
    ASSERT_TRUE(Doc()->ReadViewObject(record.data(), e.index));
    EXPECT_EQ(shared::ReadI16LE(record.data() + 34), e.page);
    EXPECT_EQ(shared::ReadI16LE(record.data() + 32), pane->GetZoom());
    for (size_t i = 0; i < masks.size(); ++i) {
      EXPECT_EQ(shared::ReadU16LE(record.data() + 36 + 2 * i), masks[i]) << i;
    }
  }
  // The run with P100 was refused before it added a record.
  EXPECT_EQ(Doc()->GetViewObjectCount(), 2u);
}

}  // namespace
