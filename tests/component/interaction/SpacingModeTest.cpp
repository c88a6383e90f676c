// The spacing mode (input mode 52) and its space editor, fed bands through
// the mode: which figures the band's edges take, the figures pushed out of
// the work area after the host agrees, the planes and locks that keep
// figures in place, and the undo and redo of both kinds of shift.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "ClickModeFixture.h"
#include "edit/SpaceUndo.h"
#include "edit/UndoList.h"
#include "figures/FigureRecord.h"
#include "interaction/SpaceEditor.h"
#include "interaction/SpacingMode.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"

namespace {

using seltest::Bytes;

// Drags bands through the spacing mode and compares where line figures start before and after. The
// fixture keeps the paper's corner as an origin: Line and At add it, FirstPoint takes it off
// again. A typical test appends lines, writes mode, direction and region into the setup, calls
// Drag, then reads the page back as start points or whole records. The sink plays the host, and
// its answer decides whether figures pushed out may be deleted. The last test skips the mode and
// calls the space editor directly.
constexpr uint16_t kReturnToSelectMode = 32781;

using Corner = std::pair<int32_t, int32_t>;

class SpacingModeTest : public clickmode::ClickModeTest {
 protected:
  void SetUp() override {
    ClickModeTest::SetUp();
    // Read before a test can narrow the planes, so that TearDown can put them back while the base
    // fixture is still up.
    savedPlanes = activePane->GetSelectPlanes();
    doc->GetWorkArea(&work);
    FDMRECT paper{};
    doc->GetPageRect(&paper, CDravDoc::kPaperRectMode);
    origin = {paper.left, paper.top};
  }
  void TearDown() override {
    activePane->SetSelectPlanes(savedPlanes);
    ClickModeTest::TearDown();
  }
  // Mode 0 inserts space and 1 removes it; direction 1 shifts across and 0 down; region 0 limits
  // the shift to figures within the band's extent.
  void Settings(int16_t mode, int16_t direction, int16_t region) {
    setup->m_spaceMode = mode;
    setup->m_spaceDirection = direction;
    setup->m_spaceRegion = region;
  }
  // Coordinates in the tests count from the paper's top-left corner.
  Bytes Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    return figtest::Line(origin.x + x1, origin.y + y1, origin.x + x2, origin.y + y2);
  }
  FDMPOINT At(FDMPOINT p) const { return {origin.x + p.x, origin.y + p.y}; }
  Corner FirstPoint(const Bytes& line) const {
    return {shared::ReadI32LE(line.data() + figures::kLineFirstAt) - origin.x,
            shared::ReadI32LE(line.data() + figures::kLineFirstAt + 4) - origin.y};
  }
  // Installs the mode and drags a band from a to b.
  CSpacingMode* Drag(FDMPOINT a, FDMPOINT b) {
    // From here on a and b are page coordinates, so callers must pass paper-relative points and
    // not apply At themselves.
    a = At(a);
    b = At(b);
    auto* mode = Start<CSpacingMode>(52);
    if (!mode) return nullptr;
    EXPECT_EQ(mode->OnLButtonDown(clickmode::kLeft, page, a.x, a.y), 1);
    EXPECT_EQ(mode->GetBandState(), CSpacingMode::kDragging);
    mode->OnMouseMove(clickmode::kLeft, page, b.x, b.y);
    EXPECT_EQ(mode->OnLButtonUp(0, page, b.x, b.y), 1);
    EXPECT_EQ(mode->GetBandState(), CSpacingMode::kIdle);
    return mode;
  }
  // Keeps the page's record order, so expected lists depend on the order of the figures as well as
  // on their places. Every record is read as a line, so the page must hold nothing else.
  std::vector<Corner> Starts() const {
    std::vector<Corner> starts;
    for (const Bytes& r : PageRecords(page)) starts.push_back(FirstPoint(r));
    return starts;
  }
  size_t Inquiries() const { return sink->CountOf(kEventXbwInquire); }

  uint16_t savedPlanes = 0;
  FDMRECT work{};
  FDMPOINT origin{};
};

// Each case pairs a figure on the deciding edge with one a unit away or partly outside the band.
// Inserting across 1000 to 1400 takes a left of 1000 to 1400 and leaves 999; inserting down 1000
// to 1300 leaves a top of 1000 and takes 1001 to 1301. In the region 0 case the line from 250 to
// 350 crosses the band's bottom at 300 and stays.
TEST_F(SpacingModeTest, TheBandsEdgesDecideWhichFiguresShift) {
  const struct {
    const char* what;
    int16_t mode, direction, region;
    FDMPOINT a, b;
    std::vector<Bytes> lines;
    std::vector<Corner> after;
  } cases[] = {
      {"insert across: a left on the band's left moves",
       0,
       1,
       1,
       {1000, 0},
       {1400, 300},
       {Line(1000, 50, 1200, 50), Line(999, 80, 1200, 80)},
       {{1400, 50}, {999, 80}}},
      {"insert down: a top on the band's top stays",
       0,
       0,
       1,
       {0, 1000},
       {300, 1300},
       {Line(50, 1000, 50, 1200), Line(80, 1001, 80, 1200)},
       {{50, 1000}, {80, 1301}}},
      {"remove across: from the band's right on",
       1,
       1,
       1,
       {1000, 0},
       {1400, 300},
       {Line(1400, 50, 1600, 50), Line(1399, 80, 1600, 80)},
       {{1000, 50}, {1399, 80}}},
      {"remove down: below the band's bottom only",
       1,
       0,
       1,
       {0, 1000},
       {300, 1300},
       {Line(50, 1300, 50, 1500), Line(80, 1301, 80, 1500)},
       {{50, 1300}, {80, 1001}}},
      {"region 0: only figures within the band's height",
       0,
       1,
       0,
       {1000, 0},
       {1400, 300},
       {Line(1100, 0, 1200, 300), Line(1100, 250, 1200, 350)},
       {{1500, 0}, {1100, 250}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClearPage();
    for (const Bytes& line : c.lines) Append(line);
    Settings(c.mode, c.direction, c.region);
    Drag(c.a, c.b);
    EXPECT_EQ(Starts(), c.after);
    EXPECT_EQ(Inquiries(), 0u);
    const std::vector<WPARAM> commands = TakeViewCommands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), kReturnToSelectMode), commands.end());
  }
}

TEST_F(SpacingModeTest, FiguresPushedOutOfTheWorkAreaAreDeletedOnlyWhenTheHostAgrees) {
  // The band is 400 wide, so this line would start 100 beyond the work area's right edge and the
  // next one 300 beyond it, while the third goes from 1000 to 1400 and survives.
  Append(Line(work.right - origin.x - 300, 50, work.right - origin.x - 200, 50));
  Append(Line(work.right - origin.x - 100, 80, work.right - origin.x - 50, 80));
  Append(Line(1000, 90, 1100, 90));
  Settings(0, 1, 1);
  const std::vector<Bytes> before = PageRecords(page);
  const int groups = Manager()->GetHistoryCount();
  Drag({500, 0}, {900, 300});
  EXPECT_EQ(Inquiries(), 1u);
  for (const RouteEvent& event : sink->events) {
    if (event.id == kEventXbwInquire) EXPECT_EQ(event.args.at(0).lVal, 0x2020D29);
  }
  EXPECT_EQ(PageRecords(page), before) << "the preset answer declines";
  EXPECT_EQ(Manager()->GetHistoryCount(), groups);

  // With answer 5 the same drag goes through: two figures are deleted and one is moved, all in a
  // single undo group.
  sink->answer = 5;
  Drag({500, 0}, {900, 300});
  EXPECT_EQ(Inquiries(), 2u) << "one question for both figures";
  EXPECT_EQ(Starts(), (std::vector<Corner>{{1400, 90}}));
  EXPECT_EQ(Manager()->GetHistoryCount(), groups + 1);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(),
            CSpaceInsertRecord::kCategory);

  // Undo moves the one back and puts the two back at their numbers.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(Starts(), (std::vector<Corner>{{1400, 90}}));
  EXPECT_EQ(Inquiries(), 2u) << "a redo asks nothing";
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(SpacingModeTest, FiguresOutsideTheSelectPlanesAndLockedFiguresNeverMove) {
  Append(seltest::OnPlane(Line(1000, 50, 1100, 50), 2));
  Append(seltest::Locked(Line(1000, 60, 1100, 60)));
  Append(Line(1000, 70, 1100, 70));
  // Mask 0x0001 leaves out the figure on plane 2; the locked figure is held by its lock instead.
  activePane->SetSelectPlanes(0x0001);
  Settings(0, 1, 1);
  Drag({500, 0}, {900, 300});
  EXPECT_EQ(Starts(), (std::vector<Corner>{{1000, 50}, {1000, 60}, {1400, 70}}));
}

TEST_F(SpacingModeTest, UndoOfARemoveMovesTheFiguresBackByTheBandsSize) {
  const struct {
    int16_t direction;
    // The band measures 400 by 500: across, 1500 becomes 1100; down, 1501 becomes 1001. The line's
    // top is 1501 because a top level with the band's bottom, 1500, would stay when removing down.
    Corner moved;
  } cases[] = {{1, {1100, 1501}}, {0, {1500, 1001}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    ClearPage();
    Append(Line(1500, 1501, 1600, 1600));
    const std::vector<Bytes> before = PageRecords(page);
    Settings(1, c.direction, 1);
    Drag({1000, 1000}, {1400, 1500});
    EXPECT_EQ(Starts(), std::vector<Corner>{c.moved});
    // The cast also proves that the newest undo entry is a remove record. Its offset is negative
    // along the shifted axis and zero on the other.
    auto* head = dynamic_cast<CSpaceRemoveRecord*>(Manager()->GetActiveList()->GetUndoHead());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetOffset().x, c.direction == 1 ? -400 : 0);
    EXPECT_EQ(head->GetOffset().y, c.direction == 1 ? 0 : -500);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    Manager()->Redo();
    EXPECT_EQ(Starts(), std::vector<Corner>{c.moved});
  }
}

TEST_F(SpacingModeTest, EscapeDropsTheBandAndAZeroWidthBandStillMakesAGroup) {
  Append(Line(1000, 50, 1100, 50));
  Settings(0, 1, 1);
  auto* mode = Start<CSpacingMode>(52);
  ASSERT_NE(mode, nullptr);
  const std::vector<Bytes> before = PageRecords(page);
  mode->OnLButtonDown(clickmode::kLeft, page, 500, 0);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(mode->AllowsPageChange(), 0);
  EXPECT_EQ(mode->OnEscapeKey(0, page, 900, 300), 1);
  EXPECT_EQ(mode->GetBandState(), CSpacingMode::kIdle);
  EXPECT_EQ(PageRecords(page), before);
  // Counted after the Escape, so the extra group comes from the zero-width drag alone, even though
  // that drag leaves the records unchanged.
  const int groups = Manager()->GetHistoryCount();
  Drag({500, 0}, {500, 300});
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), groups + 1);
}

TEST_F(SpacingModeTest, WithFlagZeroTheWorkingSelectionStaysWhereItIs) {
  Append(Line(1000, 50, 1100, 50));
  Append(Line(1000, 70, 1100, 70));
  SelectWorking({0});
  // The last argument is the flag. With 0 the selected first line stays at 1000 and the second
  // goes to 1400; the next call passes 1 and shifts both by another 400, selection included.
  ASSERT_EQ(CSpaceEditor(doc).ShiftSpace(page, At({500, 0}), At({900, 300}), 0, 1, 1, 0), 1);
  EXPECT_EQ(Starts(), (std::vector<Corner>{{1000, 50}, {1400, 70}}));
  ASSERT_EQ(CSpaceEditor(doc).ShiftSpace(page, At({500, 0}), At({900, 300}), 0, 1, 1, 1), 1);
  EXPECT_EQ(Starts(), (std::vector<Corner>{{1400, 50}, {1800, 70}}));
}

}  // namespace
