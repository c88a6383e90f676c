// The attribute commands (EC 6021-6023, 6025), the attribute steps (6026,
// 6060-6066), their undo records, and the records read back from the page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "edit/AttributeCommands.h"
#include "edit/AttributeStepCommands.h"
#include "edit/AttributeUndo.h"
#include "edit/BorderValueCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillRecord.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/Pattern.h"
#include "shared/ByteOrder.h"

namespace {

using edittest::Bytes;
using edittest::Coloured;

// The numbers are int16_t because the tests hand them to the EC member of the document as its
// first argument. Only kPercent is called with a second argument, through EC2.
constexpr int16_t kApplyAll = 6021;
constexpr int16_t kApplyLine = 6022;
constexpr int16_t kApplyDot = 6023;
constexpr int16_t kApplyFill = 6025;
constexpr int16_t kTransparent = 6026;
constexpr int16_t kWeightUp = 6060;
constexpr int16_t kWeightDown = 6061;
constexpr int16_t kStyleUp = 6062;
constexpr int16_t kStyleDown = 6063;
constexpr int16_t kLighter = 6064;
constexpr int16_t kDarker = 6065;
constexpr int16_t kPercent = 6066;
// As a colour in a change set this means that no colour is given, so the figures keep the colour
// they have.
constexpr uint32_t kNotSet = 0xFFFFFFFF;
// The six bytes that a style step attaches to a line when it passes through the user pattern
// position; the style step test compares against them.
constexpr uint8_t kSolid[6] = {1, 0, 0, 0, 0, 0};

// These three read fields of a simple figure's record. On a fill or a composite the same offsets
// do not lead to an outline's or a child's fields, so such tests first move to the outline or
// child.
uint16_t Style(const Bytes& r) { return figtest::U16(r, figures::kStyleAt); }
uint16_t Weight(const Bytes& r) { return figtest::U16(r, figures::kWeightAt); }
uint32_t Colour(const Bytes& r) { return shared::ReadU32LE(r.data() + figures::kColourAt); }

// A line record carrying the user pattern given.
Bytes WithUserPattern(const Bytes& line, const uint8_t pattern[6]) {
  // The block is added in place and makes the record longer, so the work is done in a zeroed
  // buffer of the largest simple figure size. Afterwards the buffer is cut to the length the
  // record itself states.
  Bytes room(shared::kMaxSimpleFigureBytes, 0);
  std::copy(line.begin(), line.end(), room.begin());
  EXPECT_TRUE(PutUserLineStyleBlock(room.data(), pattern));
  room.resize(shared::ReadU16LE(room.data() + figures::kLengthAt));
  return room;
}

// Equal red, green and blue let the lightness tests compare one number instead of three.
Bytes Grey(int level) { return Coloured(figtest::Line(0, 0, 100, 0), RGB(level, level, level)); }

// The last point repeats the first, so the outline has five points. The fill tests rely on this
// shape being one that can take an interior.
Bytes ClosedBox() { return seltest::Polyline({{0, 0}, {400, 0}, {400, 300}, {0, 300}, {0, 0}}, 1); }

// The commands read their values from the document's change sets and may write the current ones.
// The fixture therefore copies both before each test and puts them back after it, so a test may
// alter them freely.
class AttributeCommandsTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    // The base must run first because it provides doc, which every copy below is made from.
    edittest::EditCommandTest::SetUp();
    changeBorder_.reset(CreateBorderObject(doc));
    changeBorder_->CopyFrom(*doc->GetChangeBorder());
    border_.reset(CreateBorderObject(doc));
    border_->CopyFrom(*doc->GetBorder(0));
    changeInterior_.reset(CreateInteriorObject(doc));
    changeInterior_->CopyFrom(*doc->GetChangeInterior());
    interior_.reset(CreateInteriorObject(doc));
    interior_->CopyFrom(*doc->GetInterior());
    changeDot_.reset(CreateDotAppearanceObject(doc));
    changeDot_->CopyFrom(*doc->GetChangeDotAppearance());
    dot_.reset(CreateDotAppearanceObject(doc));
    dot_->CopyFrom(*doc->GetDotAppearance());
    transparent_ = doc->GetEditSetup()->m_transparent;
  }
  void TearDown() override {
    // The values go back while doc is still usable. The copies were created with doc, so they are
    // released before the base class tears down.
    doc->GetChangeBorder()->CopyFrom(*changeBorder_);
    doc->GetBorder(0)->CopyFrom(*border_);
    doc->GetChangeInterior()->CopyFrom(*changeInterior_);
    doc->GetInterior()->CopyFrom(*interior_);
    doc->GetChangeDotAppearance()->CopyFrom(*changeDot_);
    doc->GetDotAppearance()->CopyFrom(*dot_);
    doc->GetEditSetup()->m_transparent = transparent_;
    changeBorder_.reset();
    border_.reset();
    changeInterior_.reset();
    interior_.reset();
    changeDot_.reset();
    dot_.reset();
    edittest::EditCommandTest::TearDown();
  }
  // Passing kNotSet, CBorder::kMixedLineStyle or CBorder::kMixedWeight leaves that one attribute
  // of the figures alone, which is how a test changes a single attribute.
  void SetChangeBorder(uint32_t colour, int16_t style, double weight) {
    CBorder* border = doc->GetChangeBorder();
    border->m_color = colour;
    border->m_lineStyle = style;
    border->m_weight = weight;
  }
  CInterior& ChangeInterior() { return *doc->GetChangeInterior(); }
  // EC(number) with a second argument.
  int32_t EC2(int16_t number, int32_t argument) {
    shared::OwnedScriptValue ignored;
    return membercalls::Call(doc, u"EC", kSprInvokeMethod,
                             {membercalls::S(number), membercalls::L(argument)}, &ignored);
  }
  // EC(number) with the events of earlier steps forgotten.
  int32_t EC(int16_t number) {
    // Without this, AttributeChangeFlags could also pick up events of an earlier step, and
    // ReportedGroups would credit them to this command. This version hides the one in the base
    // class.
    sink->Clear();
    return edittest::EditCommandTest::EC(number);
  }
  // The attribute groups (attribute_change bits) that the selection summary
  // after the last command reported changed, the word of notices being
  // consumed by then. A group also shows when the summary found its own
  // difference against the change set the test put.
  uint16_t ReportedGroups() const {
    // This has to be an EXPECT: the ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(doc->GetAttributeNotices(), 0);
    const uint32_t flags = AttributeChangeFlags();
    uint16_t groups = 0;
    // Several event bits belong to one group, and any one of them is enough. Flags of 0x017, for
    // example, give kLine from 0x007 and kFill from 0x010, and no kDot.
    if (flags & 0x007) groups |= attribute_change::kLine;
    if (flags & 0x010) groups |= attribute_change::kFill;
    if (flags & 0x0E0) groups |= attribute_change::kDot;
    return groups;
  }
  void SelectAll() {
    // The working slot is emptied first so that figures from an earlier selection do not stay in
    // it. The figures are gathered there and become the selection only with the commit. A failed
    // ASSERT leaves this helper, not the test that called it.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n = 0; n < Count(); ++n) ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
    selection->CommitWorkingSelection(1, 1);
  }

 private:
  HeldObject<CBorder> changeBorder_;
  HeldObject<CBorder> border_;
  HeldObject<CInterior> changeInterior_;
  HeldObject<CInterior> interior_;
  HeldObject<CDotAppearance> changeDot_;
  HeldObject<CDotAppearance> dot_;
  int16_t transparent_ = 1;
};

// A border with only the weight set changes every line's weight (also the
// outlines of a fill and the lines of a group) and no other byte.
TEST_F(AttributeCommandsTest, AWeightAloneChangesOnlyTheWeights) {
  // Five figures that hold their line attributes in different places: three simple records, the
  // second with a user pattern, then a fill with its outline inside, and a group with two
  // children.
  Append(Coloured(figtest::Line(0, 0, 100, 0), 0x123456));
  Append(WithUserPattern(figtest::Polyline({{0, 0}, {50, 50}, {100, 0}}), kSolid));
  Append(figtest::Ellipse(200, 200, 50, 30));
  Append(figtest::FillOf(ClosedBox()));
  Append(seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                            {figtest::Line(0, 0, 10, 10), figtest::Ellipse(50, 50, 5, 5)}));
  const std::vector<Bytes> before = PageRecords(page);
  SelectAll();
  // Colour and style are not set. Records store forty units to the millimetre, so 0.5 becomes 0.5
  // * 40 = 20, the value expected below.
  SetChangeBorder(kNotSet, CBorder::kMixedLineStyle, 0.5);
  ASSERT_EQ(EC(kApplyLine), 0);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), before.size());
  // The expected record is the old one with only the weight word replaced, so a change to any
  // other byte fails, including one in the user pattern of the second figure.
  for (int n = 0; n < 3; ++n) {
    Bytes expected = before[n];
    shared::PutU16LE(expected.data() + figures::kWeightAt, 20);
    EXPECT_EQ(after[n], expected) << n;
  }
  // A fill has its line weight in the outline, so the offset is that of the first outline plus the
  // weight's place within it.
  Bytes fill = before[3];
  shared::PutU16LE(fill.data() + figures::kNewFillFirstOutlineAt + figures::kWeightAt, 20);
  EXPECT_EQ(after[3], fill);
  // Each child states its own length, and the old child's length is used for both copies because a
  // new weight does not alter a record's size.
  for (int i = 0; i < 2; ++i) {
    const uint8_t* was = CompositeChildAt(before[4].data(), i);
    const uint8_t* now = CompositeChildAt(after[4].data(), i);
    Bytes expected(was, was + shared::ReadU16LE(was + figures::kLengthAt));
    shared::PutU16LE(expected.data() + figures::kWeightAt, 20);
    EXPECT_EQ(Bytes(now, now + expected.size()), expected) << "child " << i;
  }
  EXPECT_EQ(ReportedGroups(), attribute_change::kLine);
}

// Lines that end up exactly as the change set says give the summary no
// difference of its own: the line group is reported changed because the
// command left its notice, so the host's palettes show the new width.
TEST_F(AttributeCommandsTest, AppliedLinesMatchingTheChangeSetAreStillReportedChanged) {
  Append(Coloured(figtest::Line(0, 0, 100, 0), 0x123456));
  Append(Coloured(figtest::Line(0, 50, 100, 50), 0x123456));
  SelectAll();
  // The style comes from the change set itself and must not be the mixed value. Otherwise the
  // lines would keep their own style and might differ from the set, and the summary would have a
  // difference to report.
  const int16_t style = doc->GetChangeBorder()->m_lineStyle;
  ASSERT_NE(style, CBorder::kMixedLineStyle);
  SetChangeBorder(0x123456, style, 2.0);
  ASSERT_EQ(EC(kApplyLine), 0);
  EXPECT_EQ(Weight(RecordAt(0)), Weight(RecordAt(1)));
  EXPECT_EQ(doc->GetChangeBorder()->m_weight, 2.0);
  // The comparison is exact: all three line bits are reported, and no fill or dot bit.
  EXPECT_EQ(AttributeChangeFlags(), 0x007u);
  EXPECT_EQ(doc->GetAttributeNotices(), 0);
}

TEST_F(AttributeCommandsTest, AUserPatternLineSwitchedToStyleThreeIsShorterBySixBytes) {
  const uint8_t dashes[6] = {3, 0, 0xF0, 0xF0, 0, 0};
  Append(WithUserPattern(figtest::Line(0, 0, 100, 0), dashes));
  Append(figtest::Line(0, 50, 100, 50));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  // Only the style is given. Style 3 is stored as 2, since the record counts line styles from 0.
  SetChangeBorder(kNotSet, 3, CBorder::kMixedWeight);
  ASSERT_EQ(EC(kApplyLine), 0);
  ASSERT_EQ(Count(), 2);
  const Bytes line = RecordAt(0);
  // Switching to a numbered style clears the user line flag and drops the six pattern bytes, so
  // the record shrinks and the figure behind it moves in the store.
  EXPECT_EQ(line.size() + 6, before[0].size());
  EXPECT_EQ(Style(line) & figures::kStyleUserLine, 0);
  EXPECT_EQ(Style(line) & figures::kStyleLineMask, 2);
  EXPECT_EQ(RecordAt(1), before[1]) << "the figure after it keeps its place";
  // The undo has to make the record longer again and still leave the second figure untouched,
  // which is why the whole page is compared.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// Figures that cannot take line attributes are left alone; when nothing
// took them, the set that is set becomes the current line attributes.
TEST_F(AttributeCommandsTest, FiguresWithoutLinesKeepTheirRecordsAndTheSetBecomesCurrent) {
  struct Case {
    std::string name;
    Bytes record;
  };
  // Each record is refused for a different reason: the measure line although it is built from
  // lines, the group because its only child is an image frame, and the text frame by its own kind.
  const std::vector<Case> cases{
      {"MeasureLine", seltest::Composite(doc->GetStore(), figures::kMeasureLine,
                                         {figtest::Line(0, 0, 100, 0), figtest::Line(0, 5, 0, 0)})},
      {"GroupOfOneImageFrame", seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                                                  {seltest::ImageFrame(0, 0, 40, 30)})},
      {"TextFrame", seltest::TextFrame(0, 0, 400, 300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    // Read before the command, because the set below leaves the style mixed and the current border
    // must then keep the style it had.
    const int16_t style = doc->GetBorder(0)->m_lineStyle;
    Append(c.record);
    const std::vector<Bytes> before = PageRecords(page);
    SelectCurrent({0});
    SetChangeBorder(0x0000FF, CBorder::kMixedLineStyle, 2.0);
    EXPECT_EQ(EC(kApplyLine), 0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(doc->GetBorder(0)->m_color, 0x0000FFu);
    EXPECT_EQ(doc->GetBorder(0)->m_weight, 2.0);
    EXPECT_EQ(doc->GetBorder(0)->m_lineStyle, style);
  }
}

TEST_F(AttributeCommandsTest, AFillMakesAPolylineItsOutlineAndNoFillGivesItBack) {
  Bytes box = ClosedBox();
  // A plane other than the default shows that the fill takes the plane over from the polyline it
  // replaces.
  box[figures::kPlaneAt] = 3;
  Append(box);
  const Bytes polyline = RecordAt(0);
  SelectCurrent({0});
  ChangeInterior().m_interiorType = CInterior::kPatternInterior;
  ChangeInterior().Pattern().m_color = 0x00FF00;
  ASSERT_EQ(EC(kApplyFill), 0);
  const Bytes fill = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(fill.data()), shared::FigureKind::Fill);
  EXPECT_EQ(fill[figures::kPlaneAt], 3);
  EXPECT_EQ(figtest::U16(fill, figures::kFillOutlineCountAt), 1);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + figures::kFillColourAt), 0x00FF00u);
  // The outline is cut out with the polyline's length, on the ground that becoming an outline does
  // not change a record's size.
  const Bytes outline(fill.begin() + figures::kNewFillFirstOutlineAt,
                      fill.begin() + figures::kNewFillFirstOutlineAt + polyline.size());
  EXPECT_EQ(figtest::PointsOf(outline.data()).size(), 5u);
  // The fill takes the polyline's place at index 0 and stays selected, so the second command below
  // works on it without a new selection.
  EXPECT_EQ(Current(), std::vector<int>{0});
  // Only the fill bit is tested, since the summary may report other groups for differences it
  // finds itself.
  EXPECT_EQ(ReportedGroups() & attribute_change::kFill, attribute_change::kFill);

  // Type 0 means no interior. The fill is dissolved and its outline comes back byte for byte, with
  // plane 3 as before.
  ChangeInterior().m_interiorType = 0;
  ASSERT_EQ(EC(kApplyFill), 0);
  EXPECT_EQ(RecordAt(0), polyline);
}

TEST_F(AttributeCommandsTest, NoFillSkipsAFillOfTwoOutlines) {
  // With two outlines there is no single figure to put in the fill's place, so the command leaves
  // the record alone.
  Append(seltest::FillOfOutlines({ClosedBox(), figtest::Ellipse(200, 150, 50, 50)}));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  // The current interior starts with a pattern, so that a type of 0 at the end can only have come
  // from the change set.
  doc->GetInterior()->m_interiorType = CInterior::kPatternInterior;
  ChangeInterior().m_interiorType = 0;
  ASSERT_EQ(EC(kApplyFill), 0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(doc->GetInterior()->m_interiorType, 0) << "the set became the current interior";
}

TEST_F(AttributeCommandsTest, DisplayFrameSetsEveryOutlinePlaneTo255) {
  Bytes first = ClosedBox();
  Bytes second = figtest::Ellipse(200, 150, 50, 50);
  // Both planes start at 2, so a 255 afterwards must have been written by the command.
  first[figures::kPlaneAt] = 2;
  second[figures::kPlaneAt] = 2;
  Append(seltest::FillOfOutlines({first, second}));
  SelectCurrent({0});
  ChangeInterior().m_interiorType = CInterior::kPatternInterior;
  ChangeInterior().m_displayFrame = 1;
  ASSERT_EQ(EC(kApplyFill), 0);
  const Bytes fill = RecordAt(0);
  ASSERT_EQ(figtest::U16(fill, figures::kFillOutlineCountAt), 2);
  // The plane is the first byte of each outline. The loop covers both, so setting only the first
  // outline would fail.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(FillOutlineAt(fill.data(), i)[0], 255) << i;
}

// The all-attributes command sets the bits of the steps that changed a
// figure (dot 2, line 0, fill 1) and never merges into the current sets.
TEST_F(AttributeCommandsTest, AllAttributesSetTheBitsOfTheStepsThatChanged) {
  struct Case {
    std::string name;
    Bytes record;
    uint16_t word;
  };
  // The word lists the groups that must be reported. The closed box takes a line and a fill, the
  // open line only a line, and the group passes dots and lines on to its children. The text frame
  // takes nothing.
  const std::vector<Case> cases{
      {"Point", figtest::Point(10, 10), attribute_change::kDot},
      {"Line", figtest::Line(0, 0, 10, 10), attribute_change::kLine},
      {"Polyline", ClosedBox(), attribute_change::kLine | attribute_change::kFill},
      {"PointsAndLinesInAGroup",
       seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                          {figtest::Point(0, 0), figtest::Line(0, 0, 10, 10)}),
       attribute_change::kDot | attribute_change::kLine},
      {"TextFrame", seltest::TextFrame(0, 0, 400, 300), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Append(c.record);
    const std::vector<Bytes> before = PageRecords(page);
    const uint32_t colour = doc->GetBorder(0)->m_color;
    SelectCurrent({0});
    SetChangeBorder(0x0000FF, 2, 1.0);
    ChangeInterior().m_interiorType = CInterior::kPatternInterior;
    doc->GetChangeDotAppearance()->m_dotStyle = 3;
    ASSERT_EQ(EC(kApplyAll), 0);
    // Masked with the expected word, because the summary may add groups from its own comparison
    // with the change set.
    EXPECT_EQ(ReportedGroups() & c.word, c.word);
    // An empty word demands an unchanged page and any other word a changed one.
    EXPECT_EQ(PageRecords(page) == before, c.word == 0);
    // The text frame case matters here: the line command alone would make the set current when no
    // figure took it, but this command does not.
    EXPECT_EQ(doc->GetBorder(0)->m_color, colour);
  }
}

TEST_F(AttributeCommandsTest, DotsTakeStyleAndSizeOnlyWhereSet) {
  Append(figtest::Point(10, 10));
  SelectCurrent({0});
  CDotAppearance* dot = doc->GetChangeDotAppearance();
  // The colour is not set, so the point keeps its colour 0. Style 3 is stored as 2 and size 5 as
  // 4.
  dot->m_color = kNotSet;
  dot->m_dotStyle = 3;
  dot->m_weight = 5;
  ASSERT_EQ(EC(kApplyDot), 0);
  const Bytes point = RecordAt(0);
  EXPECT_EQ(Style(point) & figures::kStyleLineMask, 2);
  EXPECT_EQ(Weight(point), 4);
  EXPECT_EQ(Colour(point), 0u);
  EXPECT_EQ(ReportedGroups(), attribute_change::kDot);
}

// Undo gives the records back byte for byte; redo applies the values the
// record kept, not the set as it is now.
TEST_F(AttributeCommandsTest, UndoRestoresTheRecordsAndRedoAppliesTheStoredValues) {
  Append(Coloured(figtest::Line(0, 0, 100, 0), 0x010203));
  Append(seltest::Weighted(figtest::Ellipse(200, 200, 50, 50), 13));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 1});
  SetChangeBorder(0x0000FF, 2, 1.0);
  ASSERT_EQ(EC(kApplyLine), 0);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_NE(after, before);
  EXPECT_EQ(Colour(after[0]), 0x0000FFu);
  // A weight of 1.0 is stored as 40 and replaces the 13 the ellipse had; style 2 is stored as 1.
  EXPECT_EQ(Weight(after[1]), 40);
  EXPECT_EQ(Style(after[1]) & figures::kStyleLineMask, 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  // The change set is altered between undo and redo. A redo that read it would give colour
  // 0x00FF00 and a weight of 3.0 * 40 = 120 instead of the earlier result.
  SetChangeBorder(0x00FF00, 4, 3.0);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(AttributeCommandsTest, AGradationWithoutTransitionsIsKeptWithoutThem) {
  Append(ClosedBox());
  SelectCurrent({0});
  ChangeInterior().m_interiorType = CInterior::kGradationInterior;
  // An empty transition list is a valid gradation of two colours. The undo record must keep the
  // list empty, or the redo below would produce a different fill.
  ChangeInterior().Gradation().m_colorList.clear();
  ChangeInterior().Gradation().m_centerColor = 0x0000FF;
  ChangeInterior().Gradation().m_borderColor = 0xFF0000;
  const Bytes polyline = RecordAt(0);
  ASSERT_EQ(EC(kApplyFill), 0);
  const Bytes fill = RecordAt(0);
  ASSERT_NE(figtest::U16(fill, figures::kFillFlagsAt) & figures::kFillGradation, 0);
  Manager()->Undo(0);
  EXPECT_EQ(RecordAt(0), polyline);
  // Type 0 would mean no fill if the redo looked at the change set, so getting the same fill shows
  // that it uses the kept values.
  ChangeInterior().m_interiorType = 0;
  Manager()->Redo();
  EXPECT_EQ(RecordAt(0), fill);
}

// What the fill record keeps of an interior, by its type.
TEST(InteriorValuesTest, OnlyThePatternOrTheGradationOfTheTypeIsKept) {
  // No document is needed, because capturing and applying only copy values between an interior and
  // the saved form.
  HeldObject<CInterior> interior(CreateInteriorObject(nullptr));
  interior->Pattern().m_patternStyle = CPattern::kUserPatternStyle;
  interior->Pattern().UserPattern().m_pattern8[3] = 0x5A;
  interior->Gradation().m_colorList = {{30, 0x112233}, {60, 0x445566}};
  struct Case {
    int16_t type;
    bool pattern;
    bool gradation;
  };
  // Types 0 and 3 keep neither part, 1 keeps the pattern and 2 the gradation, although the
  // interior holds both throughout.
  for (const Case c :
       {Case{0, false, false}, Case{3, false, false}, Case{1, true, false}, Case{2, false, true}}) {
    SCOPED_TRACE(c.type);
    interior->m_interiorType = c.type;
    SavedInterior saved;
    CaptureInteriorValues(*interior, &saved);
    EXPECT_EQ(saved.interiorType, c.type);
    EXPECT_EQ(saved.pattern != nullptr, c.pattern);
    EXPECT_EQ(saved.gradation != nullptr, c.gradation);
    if (c.pattern) {
      ASSERT_NE(saved.pattern->userPattern, nullptr);
      EXPECT_EQ(saved.pattern->userPattern->pattern8[3], 0x5A);
    }
    if (c.gradation) {
      EXPECT_EQ(saved.gradation->transitions.size(), 2u);
    }
    HeldObject<CInterior> fresh(CreateInteriorObject(nullptr));
    // The starting values of a new interior are noted first, since applying leaves the part that
    // was not kept at those values.
    const TransitionColorList freshList = fresh->Gradation().m_colorList;
    const int16_t freshStyle = fresh->Pattern().m_patternStyle;
    ApplyInteriorValues(fresh.get(), saved);
    EXPECT_EQ(fresh->m_interiorType, c.type);
    EXPECT_EQ(fresh->Pattern().m_patternStyle, c.pattern ? 0 : freshStyle);
    // Applying adds the kept transitions to those the interior already has and does not replace
    // them: two kept transitions make the list two longer.
    EXPECT_EQ(fresh->Gradation().m_colorList.size(), freshList.size() + (c.gradation ? 2 : 0));
  }
  // A gradation without transitions is still kept as a gradation, with an empty list, and applying
  // it adds nothing.
  interior->m_interiorType = CInterior::kGradationInterior;
  interior->Gradation().m_colorList.clear();
  SavedInterior empty;
  CaptureInteriorValues(*interior, &empty);
  ASSERT_NE(empty.gradation, nullptr);
  EXPECT_TRUE(empty.gradation->transitions.empty());
  HeldObject<CInterior> fresh(CreateInteriorObject(nullptr));
  const size_t freshCount = fresh->Gradation().m_colorList.size();
  ApplyInteriorValues(fresh.get(), empty);
  EXPECT_EQ(fresh->Gradation().m_colorList.size(), freshCount);
}

TEST_F(AttributeCommandsTest, WeightStepsStayBetweenNothingAndOneHundredMillimetres) {
  struct Case {
    uint16_t weight;
    int16_t number;
    uint16_t expected;
  };
  // One step is 4 units, a tenth of a millimetre: 40 goes to 44 or 36. From 2 a step down stops at
  // 0 and does not wrap the unsigned word, and 4000, which is 100 mm, stays where it is.
  for (const Case c :
       {Case{2, kWeightDown, 0}, Case{4000, kWeightUp, 4000}, Case{40, kWeightUp, 44},
        Case{40, kWeightDown, 36}, Case{0, kWeightDown, 0}}) {
    SCOPED_TRACE(c.weight);
    ClearPage();
    Append(seltest::Weighted(figtest::Line(0, 0, 100, 0), c.weight));
    // A figure without a line weight is selected as well and must come through unchanged without
    // making the command fail.
    Append(seltest::TextFrame(0, 0, 400, 300));
    const Bytes frame = RecordAt(1);
    SelectCurrent({0, 1});
    ASSERT_EQ(EC(c.number), 0);
    EXPECT_EQ(Weight(RecordAt(0)), c.expected);
    EXPECT_EQ(RecordAt(1), frame);
  }
}

TEST_F(AttributeCommandsTest, SixStyleStepsUpGoRoundAndOneDownFromTheFirstGivesTheSolidPattern) {
  Append(figtest::Line(0, 0, 100, 0));
  const Bytes first = RecordAt(0);
  SelectCurrent({0});
  struct Step {
    uint16_t stored;
    bool user;
  };
  // The cycle has six positions: stored styles 0 to 4, then the user pattern, which has 0 in the
  // style bits plus the user flag. The sixth step removes the flag and is back at the start.
  const Step steps[] = {{1, false}, {2, false}, {3, false}, {4, false}, {0, true}, {0, false}};
  // Holds the start and the result of each step, seven records in all, so seen[5] is the line with
  // the solid pattern and seen[6] equals the start.
  std::vector<Bytes> seen{first};
  for (const Step& s : steps) {
    ASSERT_EQ(EC(kStyleUp), 0);
    const Bytes line = RecordAt(0);
    EXPECT_EQ(Style(line) & figures::kStyleLineMask, s.stored);
    EXPECT_EQ((Style(line) & figures::kStyleUserLine) != 0, s.user);
    EXPECT_EQ(line.size(), first.size() + (s.user ? 6 : 0));
    if (s.user) {
      Bytes copy = line;
      const uint8_t* pattern = FigureRecordTool::GetLineStyleData(copy.data());
      EXPECT_TRUE(std::equal(pattern, pattern + 6, kSolid));
    }
    seen.push_back(line);
  }
  EXPECT_EQ(RecordAt(0), first);
  EXPECT_EQ(ReportedGroups(), attribute_change::kLine);
  // Each step has an undo of its own, so six undos walk back through the records one by one, from
  // seen[5] to seen[0].
  for (int i = 5; i >= 0; --i) {
    Manager()->Undo(0);
    EXPECT_EQ(RecordAt(0), seen[static_cast<size_t>(i)]) << "undo to step " << i;
  }
  ASSERT_EQ(EC(kStyleDown), 0);
  EXPECT_EQ(RecordAt(0), seen[5]) << "one step down from the first style";
  Manager()->Undo(0);
  EXPECT_EQ(RecordAt(0), first) << "the undo of a step down steps up";
  Manager()->Redo();
  EXPECT_EQ(RecordAt(0), seen[5]);
}

// A user pattern that is not the solid one does not come back by stepping
// the other way: the undo keeps the figure's copy instead.
TEST_F(AttributeCommandsTest, StepUndoGivesBackAUserPatternStepping) {
  const uint8_t dashes[6] = {3, 0, 0xF0, 0xF0, 0, 0};
  Append(WithUserPattern(figtest::Line(0, 0, 100, 0), dashes));
  const Bytes dashed = RecordAt(0);
  SelectCurrent({0});
  // Both directions are tried on the same line; the undo at the end of each round gives the next
  // one the dashed line again.
  for (int16_t number : {kStyleUp, kStyleDown}) {
    ASSERT_EQ(EC(number), 0);
    EXPECT_NE(RecordAt(0), dashed);
    Manager()->Undo(0);
    EXPECT_EQ(RecordAt(0), dashed) << number;
  }
}

TEST_F(AttributeCommandsTest, LightnessStepsHoldAtTheEnds) {
  struct Case {
    int level;
    int16_t number;
    int expected;
  };
  // A full step is 5 levels. One that would pass the end stops just short of it, so 3 goes to 1
  // and 252 to 254, while 0 and 255 stay as they are.
  for (const Case c :
       {Case{3, kDarker, 1}, Case{0, kDarker, 0}, Case{252, kLighter, 254},
        Case{255, kLighter, 255}, Case{100, kLighter, 105}, Case{100, kDarker, 95}}) {
    SCOPED_TRACE(c.level);
    ClearPage();
    Append(Grey(c.level));
    SelectCurrent({0});
    ASSERT_EQ(EC(c.number), 0);
    EXPECT_EQ(Colour(RecordAt(0)), static_cast<uint32_t>(RGB(c.expected, c.expected, c.expected)));
    // The opposite step could not restore the shortened cases: 1 plus 5 is 6, not 3. The undo must
    // give back the exact old colour.
    Manager()->Undo(0);
    EXPECT_EQ(Colour(RecordAt(0)), static_cast<uint32_t>(RGB(c.level, c.level, c.level)));
  }
}

TEST_F(AttributeCommandsTest, APercentageStepsFillColoursTooAndNoPercentageDoesNothing) {
  Bytes fill = figtest::FillOf(Coloured(ClosedBox(), RGB(100, 100, 100)));
  // Three different greys, 10 and 200 in the fill and 100 in its outline, show that each colour is
  // stepped from its own value.
  shared::PutU32LE(fill.data() + figures::kFillColourAt, RGB(10, 10, 10));
  shared::PutU32LE(fill.data() + figures::kFillSecondColourAt, RGB(200, 200, 200));
  Append(fill);
  const Bytes before = RecordAt(0);
  SelectCurrent({0});
  EXPECT_EQ(EC2(kPercent, 0), 0);
  EXPECT_EQ(RecordAt(0), before);
  // A percentage of 0 must not leave an undo entry that would take nothing back.
  EXPECT_EQ(Manager()->CanUndo(), 0);
  // Fifty percent adds 64 levels here: 10 becomes 74 and the outline's 100 becomes 164. For the
  // second colour 200 + 64 = 264 is past the end, so it stops at 254.
  ASSERT_EQ(EC2(kPercent, 50), 0);
  const Bytes after = RecordAt(0);
  EXPECT_EQ(shared::ReadU32LE(after.data() + figures::kFillColourAt),
            static_cast<uint32_t>(RGB(74, 74, 74)));
  EXPECT_EQ(shared::ReadU32LE(after.data() + figures::kFillSecondColourAt),
            static_cast<uint32_t>(RGB(254, 254, 254)));
  // The copy starts at the first outline, so that Colour finds the outline's colour at its usual
  // offset.
  EXPECT_EQ(Colour(Bytes(after.begin() + figures::kNewFillFirstOutlineAt, after.end())),
            static_cast<uint32_t>(RGB(164, 164, 164)));
  Manager()->Undo(0);
  EXPECT_EQ(RecordAt(0), before);
  Manager()->Redo();
  EXPECT_EQ(RecordAt(0), after);
}

TEST_F(AttributeCommandsTest, TransparencyFollowsTheEditSetup) {
  Append(figtest::FillOf(ClosedBox()));
  const Bytes before = RecordAt(0);
  SelectCurrent({0});
  struct Case {
    int16_t setting;
    uint16_t bit;
  };
  // With -1 the setting is undecided, and the command succeeds without touching the figure.
  doc->GetEditSetup()->m_transparent = -1;
  EXPECT_EQ(EC(kTransparent), 0);
  EXPECT_EQ(RecordAt(0), before);
  // Setting 2 turns the flag on and 1 turns it off. The order matters, as 1 needs a flag that is
  // already set to show that it clears it.
  for (const Case c : {Case{2, 1}, Case{1, 0}}) {
    doc->GetEditSetup()->m_transparent = c.setting;
    ASSERT_EQ(EC(kTransparent), 0);
    EXPECT_EQ(figtest::U16(RecordAt(0), figures::kFillFlagsAt) & figures::kFillTransparent, c.bit)
        << c.setting;
  }
  doc->GetEditSetup()->m_transparent = 2;
  ASSERT_EQ(EC(kTransparent), 0);
  // This takes back only the last command. The setting 1 before it had left the flag clear, as in
  // the first record, so the two compare equal.
  Manager()->Undo(0);
  EXPECT_EQ(RecordAt(0), before);
}

TEST(TransparencyTest, EachKindTakesItsOwnFlag) {
  struct Case {
    std::string name;
    Bytes record;
    int at;
    uint16_t set;
    uint16_t mask;
  };
  Bytes large = seltest::FrameOf(21, 72, 8, FDMRECT{0, 0, 10, 10});
  Bytes text = seltest::TextFrame(0, 0, 10, 10);
  // The text frame starts with other bits in the top four, so the result 0xB000 shows that setting
  // transparency adds 0x8000 and keeps 0x3000.
  shared::PutU16LE(text.data() + 24, 0x3000);
  const std::vector<Case> cases{
      {"Fill", figtest::FillOf(ClosedBox()), figures::kFillFlagsAt, 1, 1},
      {"PasteFrame", seltest::FrameOf(13, 92, 8, FDMRECT{0, 0, 10, 10}), 50, 1, 0xFF},
      {"ImageFrame", seltest::ImageFrame(0, 0, 10, 10), 22, 1, 1},
      {"LargeImageFrame", large, 26, 0x1000, 0xF000},
      {"TextFrame", text, 24, 0xB000, 0xF000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes r = c.record;
    ASSERT_TRUE(attribute_step::SetTransparency(r.data(), 1));
    // The paste frame has its flag in a single byte, so only that byte is read; the other kinds
    // use a 16-bit word.
    const uint16_t word = c.name == "PasteFrame" ? r[c.at] : figtest::U16(r, c.at);
    EXPECT_EQ(word & c.mask, c.set);
    ASSERT_TRUE(attribute_step::SetTransparency(r.data(), 0));
    const uint16_t cleared = c.name == "PasteFrame" ? r[c.at] : figtest::U16(r, c.at);
    // For the text frame all four top bits must be gone, including the 0x3000 it started with. For
    // the other kinds only the bit that was set is checked.
    EXPECT_EQ(cleared & c.mask & (c.name == "TextFrame" ? 0xF000 : c.set), 0);
  }
  Bytes kept = large;
  // A large image frame that already holds another value in these top bits is refused: the call
  // returns false and the word stays 0x2000.
  shared::PutU16LE(kept.data() + 26, 0x2000);
  EXPECT_FALSE(attribute_step::SetTransparency(kept.data(), 1));
  EXPECT_EQ(figtest::U16(kept, 26), 0x2000);
  // A line has no transparency flag, so the call reports that nothing was set.
  EXPECT_FALSE(attribute_step::SetTransparency(figtest::Line(0, 0, 1, 1).data(), 1));
}

}  // namespace
