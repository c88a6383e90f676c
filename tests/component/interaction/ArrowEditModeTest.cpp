// The arrow edit mode: a click adds an arrowhead to the figure under it
// (type 56) or deletes the head clicked (type 57), each as one run of the
// arrow command.
#include <gtest/gtest.h>

#include <vector>

#include "ModeFixture.h"
#include "bwpre/Errors.h"
#include "edit/ArrowCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/CompositeWorkFigure.h"
#include "figures/FigureRecord.h"
#include "interaction/ArrowEditMode.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/attributes/ArrowStyle.h"
#include "shell/DravEvents.h"

namespace {

using modetest::ModeTest;

// Written into the test line so that a test can see the plane carried over to the composite that
// replaces the line.
constexpr uint8_t kPlane = 3;

// The arrow style belongs to the document and the tests change it in place, so the fixture keeps a
// copy and puts it back after each test.
class ArrowEditModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    kept_.CopyFrom(*doc->GetChangeArrowStyle());
  }
  void TearDown() override {
    doc->GetChangeArrowStyle()->CopyFrom(kept_);
    ModeTest::TearDown();
  }
  // This is the document's own style, not a copy: a value set through it is what the next click or
  // command works with.
  CArrowStyle* Style() { return doc->GetChangeArrowStyle(); }
  // A line from (-1000, 0) to (1000, 0) on plane 3.
  std::vector<uint8_t> MarkedLine() {
    std::vector<uint8_t> line = figtest::Line(-1000, 0, 1000, 0);
    line[figures::kPlaneAt] = kPlane;
    return line;
  }
  std::vector<uint8_t> Read(int index) {
    // The buffer has room for the largest composite and is then cut to the record's own size.
    // Without the cut, two reads could not be compared byte for byte with records of the right
    // length.
    std::vector<uint8_t> record(shared::kMaxCompositeBytes);
    EXPECT_GT(doc->ReadFigure(page, index, record.data(), static_cast<int>(record.size()),
                              FDM_PART_WHOLE),
              0);
    record.resize(figures::RecordByteSize(doc->GetStore(), record.data()));
    return record;
  }
  // Bit 0: a head at the line's second point; bit 1: at its first.
  uint16_t HeadEnds(const std::vector<uint8_t>& record) {
    CCompositeWorkFigure composite;
    composite.SetDocument(doc);
    EXPECT_TRUE(composite.SetRecord(record.data()));
    // For the line from (-1000, 0) to (1000, 0), a head at (1000, 0) gives 1, one at (-1000, 0)
    // gives 2, and heads at both give 3.
    return composite.FindHeadEnds();
  }
  CArrowStyle kept_;
};

TEST_F(ArrowEditModeTest, AClickNearALineEndAddsTheHeadThereAndShiftAtTheOtherEnd) {
  struct Case {
    int32_t x;
    UINT keys;
    uint16_t ends;
  };
  // A click at x = 900 is nearest the second point, so it gives bit 0, value 1. With Shift the
  // same click puts the head at the far end, x = -1000, and gives 2. The clicks at -900 mirror
  // this.
  const Case cases[] = {{900, 0, 1}, {-900, 0, 2}, {900, MK_SHIFT, 2}, {-900, MK_SHIFT, 1}};
  // Way 1 puts the head at an end of the line; ways 2 and 3, tested further down, put it at the
  // clicked point.
  Style()->m_arrowInsWay = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.keys);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(MarkedLine());
    CMouseMode* mode = Switch(CArrowEditMode::kAddType);
    const unsigned beeps = BwMessageBeepCount();
    EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft | c.keys, page, c.x, 0), 1);
    EXPECT_EQ(BwMessageBeepCount(), beeps);
    ASSERT_EQ(doc->GetFigureCount(page), 1);
    const std::vector<uint8_t> arrow = Read(0);
    ASSERT_EQ(figures::RecordKindOf(arrow.data()), shared::FigureKind::Composite);
    EXPECT_EQ(arrow[figures::kCompositeSubtypeAt], figures::kUnitGroup);
    // The line itself and one head. The composite takes the line's place at index 0, so the page
    // still holds one figure.
    EXPECT_EQ(ContainerChildCount(arrow.data()), 2);
    EXPECT_EQ(arrow[figures::kPlaneAt], kPlane);
    EXPECT_EQ(HeadEnds(arrow), c.ends);
  }
}

TEST_F(ArrowEditModeTest, DeletingTheOnlyHeadGivesThePlainLineBack) {
  Style()->m_arrowInsWay = 1;
  Append(MarkedLine());
  // Taken before the head is added, as the deletion must give back exactly these bytes, the plane
  // included.
  const std::vector<uint8_t> plain = Read(0);
  Click(Switch(CArrowEditMode::kAddType), 900, 0);
  ASSERT_EQ(figures::RecordKindOf(Read(0).data()), shared::FigureKind::Composite);
  CMouseMode* mode = Switch(CArrowEditMode::kDeleteType);
  const unsigned beeps = BwMessageBeepCount();
  // On the line, away from the head: no head is meant.
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, -500, 0), 0);
  // A click on the arrow's line is not enough in delete mode: 1500 units from the head it beeps,
  // returns 0 and leaves the composite whole.
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(figures::RecordKindOf(Read(0).data()), shared::FigureKind::Composite);
  // On the head at (1000, 0).
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, 995, 0), 1);
  // With its only head gone the composite is dissolved, so the record is a line again and not a
  // group of one.
  EXPECT_EQ(Read(0), plain);
}

// Two lines on top of each other: the pick takes one figure only, so the
// click gives exactly one of them the head.
TEST_F(ArrowEditModeTest, AClickOnTwoStackedLinesGivesOneOfThemTheHead) {
  Style()->m_arrowInsWay = 1;
  Append(MarkedLine());
  Append(MarkedLine());
  CMouseMode* mode = Switch(CArrowEditMode::kAddType);
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, 900, 0), 1);
  EXPECT_EQ(BwMessageBeepCount(), beeps);
  int arrows = 0;
  for (int i = 0; i < 2; ++i) {
    // Either line may be the one picked, so the test counts composites and does not ask which
    // index changed.
    arrows += figures::RecordKindOf(Read(i).data()) == shared::FigureKind::Composite ? 1 : 0;
  }
  EXPECT_EQ(arrows, 1);
}

TEST_F(ArrowEditModeTest, AClickOnNothingBeepsAndAddsNothing) {
  Append(MarkedLine());
  CMouseMode* mode = Switch(CArrowEditMode::kAddType);
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(mode->OnLButtonDown(modetest::kLeft, page, 0, 3000), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(figures::RecordKindOf(Read(0).data()), shared::FigureKind::Line);
}

TEST_F(ArrowEditModeTest, StyleModeGivesLinesHeadsSkipsPolylinesAndMarksTheArrowChange) {
  Append(MarkedLine());
  Append(figtest::Polyline({{-1000, 500}, {0, 800}, {1000, 500}}));
  const std::vector<uint8_t> polyline = Read(1);
  CSelectionManager* selection = doc->GetSelectionManager();
  ASSERT_EQ(selection->SelectAll(), 2);
  Style()->m_arrowSide = CCompositeWorkFigure::kHeadsAtBoth;
  CArrowCommand command(doc);
  // A pending change is planted first; otherwise the check for 0 below would hold even if setting
  // the mode cleared nothing.
  doc->AddPendingAttributeChanges(0x1);
  // Style mode works on the whole selection and needs no clicked point, hence the null placement
  // and the -1.
  command.SetArrowPoints(nullptr, -1, CArrowCommand::kStyleMode, 0);
  EXPECT_EQ(doc->GetPendingAttributeChanges(), 0u) << "cleared when the mode is set";
  selection->ExecuteCommand(command, nullptr);
  // Bits 0 and 1 together: a head at each end, as the style asks.
  EXPECT_EQ(HeadEnds(Read(0)), 3);
  EXPECT_EQ(Read(1), polyline);
  // The whole word is compared, so the arrow change must be the only one marked.
  EXPECT_EQ(doc->GetPendingAttributeChanges(), CArrowCommand::kArrowAttributeChange);
}

// The command number that applies the change arrow style runs the arrow
// command in style mode over the selection.
TEST_F(ArrowEditModeTest, Command6086GivesTheSelectedLinesTheHeadsOfTheChangeArrowStyle) {
  Append(MarkedLine());
  Append(figtest::Polyline({{-1000, 500}, {0, 800}, {1000, 500}}));
  const std::vector<uint8_t> line = Read(0);
  const std::vector<uint8_t> polyline = Read(1);
  ASSERT_EQ(doc->GetSelectionManager()->SelectAll(), 2);
  Style()->m_arrowSide = CCompositeWorkFigure::kHeadsAtBoth;
  // This planted bit must be gone at the end, when only the arrow change may be left.
  doc->AddPendingAttributeChanges(0x1);
  EXPECT_EQ(doc->RunCommandGroup6000(6086, nullptr), 1);
  const std::vector<uint8_t> arrow = Read(0);
  ASSERT_EQ(figures::RecordKindOf(arrow.data()), shared::FigureKind::Composite);
  EXPECT_EQ(HeadEnds(arrow), 3);
  EXPECT_EQ(arrow[figures::kPlaneAt], kPlane);
  EXPECT_EQ(Read(1), polyline);
  EXPECT_EQ(doc->GetPendingAttributeChanges(), CArrowCommand::kArrowAttributeChange);
}

// A group holding one line takes heads as that line would; a group of
// several figures never does.
TEST_F(ArrowEditModeTest, Command6086GivesAGroupOfOneLineHeadsAndLeavesAGroupOfTwo) {
  // A group of subtype 0 with a single line in it. The command turns it into a unit group of three
  // members, the line and its two heads.
  Append(seltest::Composite(doc->GetStore(), 0, {figtest::Line(-1000, 0, 1000, 0)}));
  Append(seltest::Composite(
      doc->GetStore(), 0,
      {figtest::Line(-1000, 500, 1000, 500), figtest::Line(-1000, 800, 1000, 800)}));
  const std::vector<uint8_t> pair = Read(1);
  ASSERT_EQ(doc->GetSelectionManager()->SelectAll(), 2);
  Style()->m_arrowSide = CCompositeWorkFigure::kHeadsAtBoth;
  EXPECT_EQ(doc->RunCommandGroup6000(6086, nullptr), 1);
  const std::vector<uint8_t> arrow = Read(0);
  EXPECT_EQ(arrow[figures::kCompositeSubtypeAt], figures::kUnitGroup);
  EXPECT_EQ(ContainerChildCount(arrow.data()), 3);
  EXPECT_EQ(HeadEnds(arrow), 3);
  // The group of two is passed over without an error and keeps every byte, although it was
  // selected along with the other.
  EXPECT_EQ(Read(1), pair);
}

// The right button, Backspace and Esc tell a host that asked for notices
// that the user gave up; only then do the right button and Backspace
// count as handled.
TEST_F(ArrowEditModeTest, TheRightButtonBackspaceAndEscTellAHostThatAsked) {
  CMouseMode* mode = Switch(CArrowEditMode::kAddType);
  auto notices = [&] {
    std::vector<LPARAM> out;
    MSG msg{};
    // Equal lower and upper bounds pick out the host notices alone. Each one is removed as it is
    // read, so a later call returns only what was posted since.
    while (PeekMessageW(&msg, view->m_hWnd, kHostNotifyMessage, kHostNotifyMessage, PM_REMOVE)) {
      out.push_back(msg.lParam);
    }
    return out;
  };
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked);
    SetHostNotifyMode(asked);
    notices();
    // The result follows the host's wish: 0 when no notices were asked for, 1 when they were. Esc
    // below returns 1 in both cases, and only its notice depends on the setting.
    EXPECT_EQ(mode->OnRButtonDown(0, page, 0, 0), asked ? 1 : 0);
    EXPECT_EQ(mode->OnBackspaceKey(0, page, 0, 0), asked ? 1 : 0);
    const std::vector<LPARAM> expected = asked ? std::vector<LPARAM>{1, 1} : std::vector<LPARAM>{};
    EXPECT_EQ(notices(), expected);
    EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
    EXPECT_EQ(notices().size(), asked ? 1u : 0u);
  }
  // The last round leaves the notices switched on, so they are switched off again for whatever
  // runs next.
  SetHostNotifyMode(false);
}

TEST_F(ArrowEditModeTest, TheContextMenuIs323InBothModes) {
  for (int type : {CArrowEditMode::kAddType, CArrowEditMode::kDeleteType}) {
    SCOPED_TRACE(type);
    CMouseMode* mode = Switch(type);
    EXPECT_EQ(mode->OnContextMenu(page, 40, 50), 1);
    ASSERT_EQ(sink->CountOf(kEventShortcutMenuRequired), 1u);
    const RouteEvent& event = sink->events.back();
    // Fatal on a wrong count, since the four arguments are read by index just below: the menu
    // number, the two coordinates as passed in, and 1.
    ASSERT_EQ(event.args.size(), 4u);
    EXPECT_EQ((std::vector<LONG>{event.args[0].lVal, event.args[1].lVal, event.args[2].lVal,
                                 event.args[3].lVal}),
              (std::vector<LONG>{323, 40, 50, 1}));
  }
}

TEST_F(ArrowEditModeTest, AddAndDeleteModeChangeNothingWithTwoTargetFigures) {
  Append(MarkedLine());
  Append(figtest::Line(-1000, 500, 1000, 500));
  const std::vector<uint8_t> first = Read(0);
  const std::vector<uint8_t> second = Read(1);
  for (int16_t mode : {CArrowCommand::kAddMode, CArrowCommand::kDeleteMode}) {
    SCOPED_TRACE(mode);
    CSelectionManager* selection = doc->GetSelectionManager();
    ASSERT_EQ(selection->SelectAll(), 2);
    CArrowCommand command(doc);
    // The point is the end of the first line, a place where a head could go, so having two target
    // figures is the only thing that stops the command.
    const CArrowCommand::Placement at{{1000, 0}, {}, {}};
    command.SetArrowPoints(&at, 1, mode, 0);
    // The command may refuse by raising or by simply returning; the test accepts both and insists
    // only that neither line changes.
    try {
      selection->ExecuteCommand(command, nullptr);
    } catch (const CSprException&) {
      // The error state outlives the exception, so it is cleared here before the next round runs.
      SprClearErrorState();
    }
    EXPECT_EQ(Read(0), first);
    EXPECT_EQ(Read(1), second);
  }
}

TEST_F(ArrowEditModeTest, AnArrowCompositeOf200MembersTakesNoFurtherHead) {
  Style()->m_arrowInsWay = 1;
  struct Case {
    int members;
    bool raises;
  };
  // The limit is checked against the result: 199 members and one head make 200, which still fits,
  // while 200 and one would make 201 and raise.
  const Case cases[] = {{199, false}, {200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    // The line first, then short strokes well away from its ends.
    std::vector<std::vector<uint8_t>> members{figtest::Line(-1000, 0, 1000, 0)};
    // Counting starts at 1 because the line is already member 0. The strokes near (0, 100) are far
    // from the click at (900, 0), so that click means the line's end.
    for (int i = 1; i < c.members; ++i) members.push_back(figtest::Line(0, 100, 10, 100));
    Append(seltest::Composite(doc->GetStore(), figures::kUnitGroup, members));
    const std::vector<uint8_t> before = Read(0);
    CMouseMode* mode = Switch(CArrowEditMode::kAddType);
    // Stays 0 when nothing is raised, which is how the case of 199 members is told apart.
    int32_t raised = 0;
    try {
      mode->OnLButtonDown(modetest::kLeft, page, 900, 0);
    } catch (const CSprException& e) {
      SprClearErrorState();
      raised = e.Number();
    }
    if (c.raises) {
      EXPECT_EQ(raised, CArrowEditMode::kErrTooManyMembers);
      EXPECT_EQ(Read(0), before);
    } else {
      EXPECT_EQ(raised, 0);
      EXPECT_EQ(ContainerChildCount(Read(0).data()), c.members + 1);
    }
  }
}

TEST_F(ArrowEditModeTest, WaysTwoAndThreePutHeadsAtTheClickedPointOfTheHitSegment) {
  struct Case {
    int16_t way;
    int children;
  };
  // The polyline is child 0 and the heads follow it, so way 2 gives one head and way 3 gives two.
  const Case cases[] = {{2, 2}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(figtest::Polyline({{-1000, 0}, {0, 0}, {0, 1000}}));
    Style()->m_arrowInsWay = c.way;
    Style()->m_headStyle = 1;
    // Beside the second segment: the head's tip is taken onto it.
    EXPECT_EQ(Switch(CArrowEditMode::kAddType)->OnLButtonDown(modetest::kLeft, page, 3, 500), 1);
    const std::vector<uint8_t> arrow = Read(0);
    ASSERT_EQ(figures::RecordKindOf(arrow.data()), shared::FigureKind::Composite);
    ASSERT_EQ(ContainerChildCount(arrow.data()), c.children);
    std::vector<int32_t> sides;
    for (int i = 1; i < c.children; ++i) {
      std::vector<uint8_t> head;
      ASSERT_TRUE(CopyContainerChild(doc->GetStore(), arrow.data(), i, &head));
      const std::vector<FDMPOINT> points = figtest::PointsOf(head.data());
      ASSERT_EQ(points.size(), 3u);
      // The middle of the head's three points is its tip. The click at (3, 500) is 3 units beside
      // the segment x = 0, and the tip lands on the segment at (0, 500).
      EXPECT_EQ(points[1].x, 0);
      EXPECT_EQ(points[1].y, 500);
      // Along the segment, away from the tip: one head each way with two.
      sides.push_back(points[0].y - 500);
      EXPECT_NE(sides.back(), 0);
    }
    // The product is negative only if the two offsets have opposite signs, so the heads lie on
    // either side of the tip: 60 and -60 would give -3600. It is formed in 64 bits so that it
    // cannot overflow.
    if (sides.size() == 2) EXPECT_LT(int64_t{sides[0]} * sides[1], 0);
  }
}

}  // namespace
