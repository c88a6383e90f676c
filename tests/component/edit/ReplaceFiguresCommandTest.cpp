// Figures replaced one by one at their numbers and planes: by new shapes
// with their attributes and by reference figures of a master; and the
// selected figures turned into one picture (component method 4019).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "DocumentAccessFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/ReplaceFiguresCommand.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "figures/FrameRecord.h"
#include "figures/ReferenceFigure.h"
#include "figures/ReferenceRecord.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/Interior.h"

namespace {

using edittest::Box;
using edittest::Bytes;

// Puts figures on a page, selects some of them, runs a replacement and reads the stored records
// back. Replacements are started as a command object handed to the selection, as a request on the
// document access object, or by component method number. Most tests take the page's records
// beforehand, so that a refused or undone replacement can be checked byte for byte. Attributes and
// prepared answers to questions live in the document and the event sink, which the tests share
// with the code they run, so the fixture saves and restores the attributes around each test.
constexpr int16_t kConvertToPicture = 4019;

class ReplaceFiguresCommandTest : public edittest::DocumentAccessTest {
 protected:
  // The attribute sets a shape replacement reads and the summary of its
  // target writes are the application's: each test gets them back.
  void SetUp() override {
    edittest::DocumentAccessTest::SetUp();
    // These are copies, not kept pointers: the tests change the document's own objects in place,
    // so a pointer would only lead back to the changed values.
    savedBorder_.reset(CreateBorderObject(doc));
    savedBorder_->CopyFrom(*doc->GetBorder(0));
    savedChangeBorder_.reset(CreateBorderObject(doc));
    savedChangeBorder_->CopyFrom(*doc->GetChangeBorder());
    savedInterior_.reset(CreateInteriorObject(doc));
    savedInterior_->CopyFrom(*doc->GetInterior());
    savedChangeInterior_.reset(CreateInteriorObject(doc));
    savedChangeInterior_->CopyFrom(*doc->GetChangeInterior());
  }
  void TearDown() override {
    // The order matters: the saved values go back into the document's objects first, then the
    // copies created for the document are released, and only then does the base class tear down.
    sink->answer.reset();
    doc->GetBorder(0)->CopyFrom(*savedBorder_);
    doc->GetChangeBorder()->CopyFrom(*savedChangeBorder_);
    doc->GetInterior()->CopyFrom(*savedInterior_);
    doc->GetChangeInterior()->CopyFrom(*savedChangeInterior_);
    savedBorder_.reset();
    savedChangeBorder_.reset();
    savedInterior_.reset();
    savedChangeInterior_.reset();
    edittest::DocumentAccessTest::TearDown();
  }
  // The current interior: a pattern fill of colour.
  void SetCurrentFill(uint32_t colour) {
    CInterior* current = doc->GetInterior();
    // The type has to be the pattern kind for the pattern's colour to count as the fill; the
    // colour set here is the one a test later finds at kFillColourAt.
    current->m_interiorType = CInterior::kPatternInterior;
    current->m_fillStyle = 1;
    current->Pattern().m_color = colour;
  }
  // Runs the command on the current selection as the document access
  // object does; the error it raised, 0 for none.
  uint32_t Run(CEditCommand& command) {
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  HeldObject<CBorder> savedBorder_;
  HeldObject<CBorder> savedChangeBorder_;
  HeldObject<CInterior> savedInterior_;
  HeldObject<CInterior> savedChangeInterior_;
  // A master on page slot 0 twice as wide as high; its number.
  int AppendMaster() {
    // The single line from (0, 0) to (2000, 1000) gives the group its two to one extent. The group
    // is appended last on slot 0, so its number, counted from zero, is the figure count less one.
    const Bytes master = seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                                            {figtest::Line(0, 0, 2000, 1000)});
    // EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns an int.
    EXPECT_EQ(doc->AppendFigure(0, const_cast<uint8_t*>(master.data())), 1);
    return doc->GetFigureCount(0) - 1;
  }
};

TEST_F(ReplaceFiguresCommandTest, ReplacementsTakeTheNumbersAndPlanesOfTheFiguresTheyReplace) {
  for (int i = 0; i < 10; ++i) {
    // Planes run 1, 2, 3, 4 and round again, so the targets 4, 7 and 9 lie on planes 1, 4 and 2. A
    // replacement that put all of them on one plane would be noticed.
    const auto plane = static_cast<uint8_t>(1 + i % 4);
    Append(seltest::OnPlane(Box(100 * i, 0, 100 * i + 80, 60), plane));
  }
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({4, 7, 9});
  CReplaceWithEllipseCommand command(doc);
  ASSERT_EQ(Run(command), 0u);
  ASSERT_EQ(Count(), 10);
  for (int i = 0; i < 10; ++i) {
    const Bytes r = RecordAt(i);
    // Figures not selected must be identical under their old numbers, which also shows that no
    // replacement was added at the end or shifted its neighbours.
    if (i != 4 && i != 7 && i != 9) {
      EXPECT_EQ(r, before[i]) << i;
      continue;
    }
    EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Circle) << i;
    EXPECT_EQ(r[figures::kPlaneAt], before[i][figures::kPlaneAt]) << i;
    // The centre's x is read at byte 16 of the circle record. Figure 4, for example, spans 400 to
    // 480, so its circle is centred at 440.
    EXPECT_EQ(shared::ReadI32LE(r.data() + 16), 100 * i + 40) << "centred in the extent";
  }
  // Three figures replaced make one history entry, so the single undo below must bring all three
  // back.
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), 49);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// The host's requests answer without an error once the figures are
// replaced.
TEST_F(ReplaceFiguresCommandTest, TheHostsReplaceRequestsSucceedWhenTheFiguresAreReplaced) {
  const int master = AppendMaster();
  struct Case {
    const char* name;
    std::function<void()> request;
    shared::FigureKind kind;
  };
  // The reference request is given master + 1, while CReplaceWithReferenceCommand in the other
  // tests takes the number from AppendMaster as it is: the request counts masters from one, the
  // command from zero.
  const Case cases[] = {
      {"ellipse", [&] { access->ReplaceWithFigure(0, 4); }, shared::FigureKind::Circle},
      {"reference", [&] { access->ReplaceWithReference(master + 1, 0); },
       shared::FigureKind::Reference},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The page is not cleared between the cases. The second box gets the next number, and only
    // that one is selected.
    const int n = Append(Box(0, 0, 1000, 1000));
    SelectCurrent({n});
    EXPECT_EQ(Raised(c.request), 0u);
    EXPECT_EQ(figures::RecordKindOf(RecordAt(n).data()), c.kind);
  }
}

TEST_F(ReplaceFiguresCommandTest, AZeroWidthFigureIsLeftOutOnlyWhenTheUserAgrees) {
  const int master = AppendMaster();
  // 5 is the answer that agrees, 1 one that declines.
  for (const LONG answer : {5, 1}) {
    SCOPED_TRACE(answer);
    ClearPage();
    // Drops the question recorded in the pass before, so that the check below finds exactly the
    // one asked in this pass.
    sink->Clear();
    Append(Box(0, 0, 1000, 1000));
    Append(figtest::Line(0, 2000, 0, 3000));  // no width
    Append(Box(2000, 0, 3000, 1000));
    const std::vector<Bytes> before = PageRecords(page);
    SelectCurrent({0, 1, 2});
    sink->answer = answer;
    CReplaceWithReferenceCommand command(doc, master, 0);
    EXPECT_EQ(Run(command), 0u) << "a declined question raises nothing";
    sink->answer.reset();
    EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{0x2021219});
    // Declining stops the whole command: the two boxes that could have been replaced stay as well.
    if (answer != 5) {
      EXPECT_EQ(PageRecords(page), before);
      continue;
    }
    // After agreement the line keeps its record and its number 1, between the two new references.
    EXPECT_EQ(RecordAt(1), before[1]);
    for (int n : {0, 2}) {
      EXPECT_EQ(figures::RecordKindOf(RecordAt(n).data()), shared::FigureKind::Reference) << n;
    }
  }
}

TEST_F(ReplaceFiguresCommandTest, AFittedReferenceScalesByTheWidthAndIsCentredVertically) {
  const int master = AppendMaster();
  // The extents are read from the stored headers rather than taken from the coordinates above, and
  // the target's must be read before the command overwrites its record.
  const edittest::StoredExtent m = HeaderExtent(0, master);
  const int n = Append(Box(5000, 5000, 6000, 6000));
  const edittest::StoredExtent t = HeaderExtent(page, n);
  SelectCurrent({n});
  CReplaceWithReferenceCommand command(doc, master, 1);
  ASSERT_EQ(Run(command), 0u);
  const Bytes r = RecordAt(n);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Reference);
  // The scale is the ratio of the widths, stored for both axes in units of 1/1024 and cut off, not
  // rounded. With about 1000 over 2000 it is near 0.5, stored as about 512. The reference is then
  // some 500 high in a target of 1000, with about 250 left free above and below.
  const double scale = double(t.right - t.left) / (m.right - m.left);
  EXPECT_EQ(figtest::U16(r, figures::kReferenceScaleXAt), static_cast<uint16_t>(scale * 1024));
  EXPECT_EQ(figtest::U16(r, figures::kReferenceScaleYAt), static_cast<uint16_t>(scale * 1024));
  const edittest::StoredExtent placed = HeaderExtent(page, n);
  EXPECT_NEAR((placed.top + placed.bottom) / 2.0, (t.top + t.bottom) / 2.0, 1.0);
  EXPECT_NEAR((placed.left + placed.right) / 2.0, (t.left + t.right) / 2.0, 1.0);
  // Cutting the scale off loses less than 1/1024, which on a master 2000 wide is just under 2
  // units; hence the wider tolerance here.
  EXPECT_NEAR(placed.right - placed.left, t.right - t.left, 2.0) << "the full width";
}

TEST_F(ReplaceFiguresCommandTest, AMasterNumberBelowZeroFails) {
  const int n = Append(Box(0, 0, 1000, 1000));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({n});
  CReplaceWithReferenceCommand command(doc, -1, 0);
  EXPECT_EQ(Run(command), 0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
}

// Shape 7: five corners on the circle in the square on the larger side,
// drawn from the extent's left and top, the first at the square's top
// centre, each 23040 / 5 store units (72 degrees) on.
TEST_F(ReplaceFiguresCommandTest, APentagonStartsAtTheTopCentreOfTheSquareOnTheLargerSide) {
  // The box is 1000 wide and 400 high, so the square has side 1000 and reaches from (1000, 2000)
  // to (2000, 3000), well below the box. The circle's centre is (1500, 2500), its radius 500.
  const int n = Append(seltest::OnPlane(Box(1000, 2000, 2000, 2400), 3));
  SelectCurrent({n});
  std::unique_ptr<CReplaceWithShapeCommand> command = CreateShapeReplacement(doc, 7);
  ASSERT_EQ(Run(*command), 0u);
  const Bytes r = RecordAt(n);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Polyline);
  EXPECT_EQ(r[figures::kPlaneAt], 3);
  const std::vector<FDMPOINT> points = figtest::PointsOf(r.data());
  // Five corners and the first one again to close the outline; k % 5 below gives the sixth point
  // the angle of the first.
  ASSERT_EQ(points.size(), 6u);
  for (int k = 0; k <= 5; ++k) {
    // The angle starts at the top and runs clockwise, since y grows downwards. For k = 1 it is 72
    // degrees: x = 1500 + 475.5 gives 1976, and y = 2500 - 154.5 gives 2345.
    const double angle = 2 * std::numbers::pi * (k % 5) / 5;
    EXPECT_EQ(points[k].x, std::lround(1500 + 500 * std::sin(angle))) << k;
    EXPECT_EQ(points[k].y, std::lround(2500 - 500 * std::cos(angle))) << k;
  }
  EXPECT_EQ(points[0].x, 1500);
  EXPECT_EQ(points[0].y, 2000);
}

TEST_F(ReplaceFiguresCommandTest, ConvertingFiguresTwoToSixInsertsOnePictureAsNumberTwo) {
  Append(figtest::Line(0, 0, 100, 100));
  Append(figtest::Line(0, 0, 100, 100));
  // The boxes become numbers 2 to 6, after two lines and before a third, so there is a figure on
  // either side whose number can be checked.
  for (int i = 0; i < 5; ++i)
    Append(seltest::OnPlane(Box(1000 + 200 * i, 500, 1100 + 200 * i, 800), 2));
  Append(figtest::Line(0, 0, 100, 100));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({2, 3, 4, 5, 6});
  FDMRECT region{};
  // The region has to be fetched before the conversion, because afterwards the current selection
  // holds the picture instead of the five boxes.
  ASSERT_EQ(selection->GetSelection(CSelectionManager::kCurrentSlot)->GetRegion(&region), 1);
  ASSERT_EQ(EC(kConvertToPicture), 0);
  // Eight figures less the five converted plus one picture make four. The line that was number 7
  // moves up to 3.
  ASSERT_EQ(Count(), 4);
  const Bytes frame = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(frame.data()), shared::FigureKind::ImageFrame);
  EXPECT_EQ(frame[figures::kPlaneAt], 2);
  EXPECT_EQ(shared::ReadI32LE(frame.data() + figures::kFrameRectAt), region.left);
  EXPECT_EQ(shared::ReadI32LE(frame.data() + figures::kFrameRectAt + 4), region.top);
  EXPECT_EQ(RecordAt(3), before[7]);
  EXPECT_EQ(Current(), std::vector<int>{2});
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(ReplaceFiguresCommandTest, ConvertingNothingRaises) {
  Append(figtest::Line(0, 0, 100, 100));
  // The page still holds a figure, so the error comes from the empty selection and not from an
  // empty page.
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  EXPECT_EQ(EC(kConvertToPicture), 0x2020E94);
}

// The shape takes the target's attributes merged into the document's
// current ones: a line, which has no fill of its own, becomes a rectangle
// filled with the current interior and drawn in the line's own colour; a
// fill keeps its own interior.
TEST_F(ReplaceFiguresCommandTest, AShapeTakesTheTargetsAttributesOverTheCurrentOnes) {
  // The current fill and the line's colour differ, so each colour read back tells which of the two
  // it came from.
  SetCurrentFill(0x0000FF);
  const int line = Append(edittest::Coloured(figtest::Line(0, 0, 1000, 800), 0x00FF00));
  SelectCurrent({line});
  ASSERT_EQ(Raised([&] { access->ReplaceWithFigure(0, 1); }), 0u);
  const Bytes r = RecordAt(line);
  ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Fill);
  EXPECT_EQ(shared::ReadU32LE(r.data() + figures::kFillColourAt), 0x0000FFu);
  // A fill record contains its outline as a figure record of its own, with its own kind and
  // colour.
  const uint8_t* outline = r.data() + figures::kNewFillFirstOutlineAt;
  EXPECT_EQ(figures::RecordKindOf(outline), shared::FigureKind::Polyline);
  EXPECT_EQ(shared::ReadU32LE(outline + figures::kColourAt), 0x00FF00u);

  Bytes filled = figtest::FillOf(Box(2000, 0, 3000, 1000));
  shared::PutU32LE(filled.data() + figures::kFillColourAt, 0x00FF00);
  const int fill = Append(filled);
  SelectCurrent({fill});
  // Shape 4 gives a circle record for an unfilled box, but here a fill, since the target brings an
  // interior. The current fill is still 0x0000FF, so 0x00FF00 can only be the target's own.
  ASSERT_EQ(Raised([&] { access->ReplaceWithFigure(0, 4); }), 0u);
  const Bytes e = RecordAt(fill);
  ASSERT_EQ(figures::RecordKindOf(e.data()), shared::FigureKind::Fill);
  EXPECT_EQ(shared::ReadU32LE(e.data() + figures::kFillColourAt), 0x00FF00u);
}

// A group carrying a name, information or macros is replaced only when the
// user agrees: one question for all of them.
TEST_F(ReplaceFiguresCommandTest, AGroupWithAttachedDataIsReplacedOnlyWhenTheUserAgrees) {
  for (const LONG answer : {5, 1}) {
    SCOPED_TRACE(answer);
    ClearPage();
    sink->Clear();
    Bytes group = seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                                     {figtest::Line(0, 0, 1000, 1000)});
    const char16_t name[] = u"named";
    // sizeof counts bytes including the closing zero: six units of two bytes, 12 in all.
    ASSERT_NE(
        FdmSetFigureData(doc->GetStore(), group.data(), figures::kGroupNameKey, name, sizeof name),
        0);
    // Attaching the name changes the length stated in the record; the buffer is brought to that
    // length, because its size is not adjusted by the call.
    group.resize(shared::ReadU16LE(group.data() + figures::kLengthAt));
    Append(group);
    // Two groups with a name are selected, yet only one question may be asked; the plain box
    // beside them has nothing to ask about.
    Append(group);
    Append(Box(2000, 0, 3000, 1000));
    const std::vector<Bytes> before = PageRecords(page);
    SelectCurrent({0, 1, 2});
    sink->answer = answer;
    CReplaceWithEllipseCommand command(doc);
    EXPECT_EQ(Run(command), 0u) << "a declined question raises nothing";
    sink->answer.reset();
    EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{0x2021214});
    if (answer != 5) {
      EXPECT_EQ(PageRecords(page), before);
      // A declined question must not leave an empty undo entry behind either.
      EXPECT_EQ(Manager()->GetHistoryCount(), 0);
      continue;
    }
    for (int n : {0, 1, 2}) {
      EXPECT_EQ(figures::RecordKindOf(RecordAt(n).data()), shared::FigureKind::Circle) << n;
    }
  }
}

// A reference figure replaced by another keeps its turn, and the new one
// sits on the old one's centre.
TEST_F(ReplaceFiguresCommandTest, AReplacedReferenceKeepsItsTurn) {
  const int master = AppendMaster();
  // A full turn is 23040 units, so an eighth, 45 degrees, is 23040 / 8 = 2880.
  constexpr int32_t kEighthTurn = 2880;
  CReferenceFigure turned;
  turned.SetDocument(doc);
  turned.InitReferenceRecord();
  ASSERT_NE(turned.SetReference(master, FDMPOINT{5000, 5000}, 1, 100, 100, kEighthTurn), 0);
  const uint8_t* r = turned.GetRecord();
  // The record belongs to the figure object, so its bytes are copied into a buffer before they are
  // appended to the page.
  const int n = Append(Bytes(r, r + figures::kReferenceBytes));
  const edittest::StoredExtent t = HeaderExtent(page, n);
  SelectCurrent({n});
  CReplaceWithReferenceCommand command(doc, master, 0);
  ASSERT_EQ(Run(command), 0u);
  const Bytes after = RecordAt(n);
  ASSERT_EQ(figures::RecordKindOf(after.data()), shared::FigureKind::Reference);
  // The command is given no angle, only the master and the fit, so the turn can only come from the
  // replaced record.
  EXPECT_EQ(figtest::U16(after, figures::kReferenceAngleAt), kEighthTurn);
  const edittest::StoredExtent placed = HeaderExtent(page, n);
  EXPECT_NEAR((placed.left + placed.right) / 2.0, (t.left + t.right) / 2.0, 1.0);
  EXPECT_NEAR((placed.top + placed.bottom) / 2.0, (t.top + t.bottom) / 2.0, 1.0);
}

}  // namespace
