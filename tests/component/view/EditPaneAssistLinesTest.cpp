// Assist lines in the pane: converting them into line figures with undo,
// the page's group mask and snapping to crossings.
#include <array>
#include <set>
#include <vector>

#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "view/PagePlaneSettings.h"
#include "PaneChildFixture.h"
#include "PaneFixture.h"
#include "edit/UndoManager.h"
#include "shared/ByteOrder.h"

namespace {

using panetest::PaneTest;

// Page-relative coordinates are document coordinates plus this shift: 1000 in a work area or
// region is -15384 in a stored figure. Areas and regions are given page-relative, while figures
// and snap points use document coordinates.
constexpr int32_t kShift = 16384;

// The defaults give a square grid of 1000. The Y family, at 90 degrees, is the vertical one: it
// takes colourY and styleY but is spaced by intervalX or divideX, since its lines follow each
// other along x. The X family is horizontal and is spaced by intervalY or divideY.
struct AssistLineFields {
  bool xLines = true;
  bool yLines = true;
  int16_t angleX = 0;
  int16_t angleY = 90;
  int32_t intervalX = 1000;
  int32_t intervalY = 1000;
  int32_t divideX = 0;
  int32_t divideY = 0;
  // Chooses the spacing: when set, the reference rectangle is split into divideX and divideY parts
  // and the intervals are not used.
  bool divide = false;
  // The region counts only while this is set; it then becomes the reference rectangle whose corner
  // the steps start from.
  bool regionValid = false;
  FDMRECT region{};  // page-relative
  uint32_t colourX = 0x0000FF;
  uint32_t colourY = 0x00FF00;
  uint16_t styleX = 2;
  uint16_t styleY = 0x83;  // bits above 6 never reach a figure
};

// The 112-byte record an assist line is stored as.
std::array<uint8_t, 112> AssistLineRecord(const AssistLineFields& s) {
  std::array<uint8_t, 112> r{};
  shared::PutU16LE(r.data() + 0, u'g');
  shared::PutU16LE(r.data() + 36, s.xLines);
  shared::PutU16LE(r.data() + 38, s.yLines);
  shared::PutU32LE(r.data() + 40, s.colourX);
  shared::PutU32LE(r.data() + 44, s.colourY);
  shared::PutU16LE(r.data() + 48, s.styleX);
  shared::PutU16LE(r.data() + 50, s.styleY);
  shared::PutU16LE(r.data() + 52, s.regionValid);
  // The sides lie in the order left, top, right, bottom at offsets 56, 60, 64 and 68.
  const int32_t sides[] = {s.region.left, s.region.top, s.region.right, s.region.bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 56 + 4 * i, sides[i]);
  shared::PutI16LE(r.data() + 72, s.angleX);
  shared::PutI16LE(r.data() + 74, s.angleY);
  shared::PutI32LE(r.data() + 76, s.intervalX);
  shared::PutI32LE(r.data() + 80, s.intervalY);
  shared::PutI32LE(r.data() + 84, s.divideX);
  shared::PutI32LE(r.data() + 88, s.divideY);
  shared::PutU16LE(r.data() + 92, s.divide ? 1 : 0);
  return r;
}

// The ends are ordered: a line from a to b is not equal to the same line from b to a, so an
// expected segment has to name its ends in the order the pane stores them. The less-than operator
// is what lets a std::set hold segments.
struct Segment {
  int32_t x1, y1, x2, y2;
  bool operator<(const Segment& o) const {
    return std::tie(x1, y1, x2, y2) < std::tie(o.x1, o.y1, o.x2, o.y2);
  }
  bool operator==(const Segment& o) const = default;
};

class EditPaneAssistLinesTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    SizePane(pane, 400, 300);
    pane->RecalcScrolling();
    page = FirstPage();
  }
  void TearDown() override {
    TheDravApp().SetCoordinateDefaults(savedCoordinates_);
    PaneTest::TearDown();
  }
  // Starts the document anew with the axes reversed as given.
  void ReverseAxes(bool x, bool y) {
    savedCoordinates_ = TheDravApp().GetCoordinateDefaults();
    CoordinateDefaults reversed = savedCoordinates_;
    reversed.xDirection = x ? 2 : 1;
    reversed.yDirection = y ? 2 : 1;
    TheDravApp().SetCoordinateDefaults(reversed);
    ASSERT_TRUE(doc->InitNewDocumentState(true));
  }
  // Returns the index of the new line, which is appended last. The line also joins the page's
  // group mask, as the mask tests below rely on: after two calls the mask is 0b11.
  int Add(const AssistLineFields& fields) {
    const auto record = AssistLineRecord(fields);
    EXPECT_EQ(doc->AddAssistLine(record.data(), 0), 1);
    return static_cast<int>(doc->GetAssistLineCount()) - 1;
  }
  // Reads the first 32 bytes of each figure on the page, which hold everything these tests
  // compare, the end points at offsets 16 to 31 included.
  std::vector<std::array<uint8_t, 32>> Figures() {
    std::vector<std::array<uint8_t, 32>> out;
    for (int i = 0; i < doc->GetFigureCount(page); ++i) {
      std::array<uint8_t, 32> r{};
      EXPECT_NE(doc->ReadFigure(page, i, r.data(), 32, 15), 0);
      out.push_back(r);
    }
    return out;
  }
  // The end points in document coordinates, as a set, so the order in which the lines were made
  // does not matter to a comparison. A test that needs the number of figures asks Figures or the
  // document.
  std::set<Segment> Segments() {
    std::set<Segment> out;
    for (const auto& r : Figures()) {
      out.insert({shared::ReadI32LE(r.data() + 16), shared::ReadI32LE(r.data() + 20),
                  shared::ReadI32LE(r.data() + 24), shared::ReadI32LE(r.data() + 28)});
    }
    return out;
  }
  // The page-relative page area.
  FDMRECT PageArea() const {
    const FDMRECT a = pane->GetPageArea();
    return {a.left + kShift, a.top + kShift, a.right + kShift, a.bottom + kShift};
  }

  int page = 0;

 private:
  // Filled at construction, so that TearDown has defaults to write back even in a test that never
  // reverses an axis.
  CoordinateDefaults savedCoordinates_ = TheDravApp().GetCoordinateDefaults();
};

// Vertical lines from top to bottom at xs and horizontal ones from left to
// right at ys, in document coordinates.
std::set<Segment> Grid(const FDMRECT& area, std::initializer_list<int32_t> xs,
                       std::initializer_list<int32_t> ys) {
  // The arguments are page-relative and the shift is taken off here, so expectations can be
  // written in the same numbers as the work area.
  std::set<Segment> out;
  for (int32_t x : xs)
    out.insert({x - kShift, area.top - kShift, x - kShift, area.bottom - kShift});
  for (int32_t y : ys)
    out.insert({area.left - kShift, y - kShift, area.right - kShift, y - kShift});
  return out;
}

TEST_F(EditPaneAssistLinesTest, ConvertedLinesAreLineFiguresOfTheFamilysColourAndStyle) {
  const int index = Add({});
  const FDMRECT area{1000, 1000, 3000, 2000};
  // The arguments after the index are the mode (1 converts, 0 draws), the page, the value that
  // comes back as byte 0 of each figure, the keep flag and the work area. Keep 1 leaves the assist
  // line in the document.
  ASSERT_TRUE(pane->MakeAssistLineFigure(index, 1, page, 3, 1, &area));
  const auto figures = Figures();
  ASSERT_EQ(figures.size(), 5u);  // x 1000, 2000, 3000; y 1000, 2000
  for (const auto& r : figures) {
    EXPECT_EQ(r[0], 3);
    EXPECT_EQ(r[1] & 0xBF, 0);  // display flags 0 (the store keeps its mark in bit 6)
    EXPECT_EQ(shared::ReadU16LE(r.data() + 2), 0x6001);
    EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 32);
    EXPECT_EQ(shared::ReadU16LE(r.data() + 8), 8);
    EXPECT_EQ(shared::ReadU16LE(r.data() + 14), 0);
    // Equal x at both ends marks a line of the Y family. Its style 0x83 arrives as 0x03, because
    // bit 7 is dropped.
    const bool vertical = shared::ReadI32LE(r.data() + 16) == shared::ReadI32LE(r.data() + 24);
    EXPECT_EQ(shared::ReadU32LE(r.data() + 10), vertical ? 0x00FF00u : 0x0000FFu);
    EXPECT_EQ(shared::ReadU16LE(r.data() + 6), vertical ? 0x03 : 0x02);
  }
  EXPECT_EQ(doc->GetAssistLineCount(), 1u);  // keep 1
}

TEST_F(EditPaneAssistLinesTest, LinesRunAtEveryStepFromTheReferenceRectanglesOriginCorner) {
  // Width 3500 and height 2500 are no multiples of 1000, so the starting corner shows in the
  // result: from the left the lines fall on 1000, 2000, 3000 and 4000, from the right on 4500,
  // 3500, 2500 and 1500.
  const FDMRECT area{1000, 1000, 4500, 3500};
  struct Case {
    const char* name;
    bool reverseX, reverseY;
    AssistLineFields fields;
    std::set<Segment> expected;
  };
  AssistLineFields divided;
  divided.divide = true;
  divided.divideX = 0;  // one line at the origin edge
  divided.divideY = 5;  // 500 apart
  // With no interval to fall back on, the expected lines can only come from the division: 2500 / 5
  // = 500 apart gives six horizontal lines, both edges included.
  divided.intervalX = divided.intervalY = 0;
  const Case cases[] = {
      {"interval", false, false, {}, Grid(area, {1000, 2000, 3000, 4000}, {1000, 2000, 3000})},
      {"x reversed", true, false, {}, Grid(area, {4500, 3500, 2500, 1500}, {1000, 2000, 3000})},
      {"y reversed", false, true, {}, Grid(area, {1000, 2000, 3000, 4000}, {3500, 2500, 1500})},
      {"divided", false, false, divided, Grid(area, {1000}, {1000, 1500, 2000, 2500, 3000, 3500})},
      {"divided x reversed", true, false, divided,
       Grid(area, {4500}, {1000, 1500, 2000, 2500, 3000, 3500})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReverseAxes(c.reverseX, c.reverseY);
    const int index = Add(c.fields);
    ASSERT_TRUE(pane->MakeAssistLineFigure(index, 1, page, 1, 1, &area));
    EXPECT_EQ(Segments(), c.expected);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
  }
}

// The interval of a slanted family is measured along the x axis, not at right angles to the lines.
// At 45 degrees the lines are x + y = 2000, 3000, 4000 and 5000 in page-relative coordinates, and
// each is cut to the part inside the area.
TEST_F(EditPaneAssistLinesTest, SlantedLinesAreClippedToTheWorkArea) {
  AssistLineFields fields;
  fields.xLines = false;
  fields.angleY = 45;  // rising to the right
  fields.intervalX = 1000;
  const int index = Add(fields);
  const FDMRECT area{1000, 1000, 3000, 2000};
  ASSERT_TRUE(pane->MakeAssistLineFigure(index, 1, page, 1, 1, &area));
  const std::set<Segment> segments = Segments();
  ASSERT_FALSE(segments.empty());
  for (const Segment& s : segments) {
    SCOPED_TRACE(testing::Message() << s.x1 << "," << s.y1 << " " << s.x2 << "," << s.y2);
    for (auto [x, y] : {std::pair{s.x1, s.y1}, {s.x2, s.y2}}) {
      EXPECT_GE(x + kShift, area.left);
      EXPECT_LE(x + kShift, area.right);
      EXPECT_GE(y + kShift, area.top);
      EXPECT_LE(y + kShift, area.bottom);
    }
    // 45 degrees on the screen: x grows as y falls.
    EXPECT_NEAR((s.x2 - s.x1), -(s.y2 - s.y1), 2);
  }
  // The line through the origin corner (1000, 1000) leaves the area there;
  // the one a step on, through (2000, 1000), crosses to (1000, 2000).
  EXPECT_EQ(segments.count({2000 - kShift, 1000 - kShift, 1000 - kShift, 2000 - kShift}), 1u);
  // The one through (3000, 1000) crosses to (2000, 2000); the one through
  // (4000, 1000) only touches the far corner.
  EXPECT_EQ(segments.count({3000 - kShift, 1000 - kShift, 2000 - kShift, 2000 - kShift}), 1u);
  // Lines that meet the area in a single point, here at (1000, 1000) and (3000, 2000), make no
  // figure.
  EXPECT_EQ(segments.size(), 2u);
}

// Having nothing to draw is no failure: both modes answer true when the region and the page area
// share nothing. Only an index that names no assist line is refused here.
TEST_F(EditPaneAssistLinesTest, ARegionOutsideThePageAreaGeneratesNothingAndSucceeds) {
  const FDMRECT pageArea = PageArea();
  AssistLineFields fields;
  fields.regionValid = true;
  fields.region = {pageArea.right + 1000, pageArea.bottom + 1000, pageArea.right + 5000,
                   pageArea.bottom + 5000};
  const int index = Add(fields);
  EXPECT_TRUE(pane->MakeAssistLineFigure(index, 1, page, 1, 1, nullptr));
  EXPECT_EQ(doc->GetFigureCount(page), 0);
  EXPECT_TRUE(pane->MakeAssistLineFigure(index, 0, page, 1, 1, nullptr));
  EXPECT_FALSE(pane->MakeAssistLineFigure(index + 1, 1, page, 1, 1, nullptr));
}

TEST_F(EditPaneAssistLinesTest, ARegionLimitsTheLinesOfAConversionOffScreenToo) {
  const FDMRECT pageArea = PageArea();
  AssistLineFields fields;
  fields.regionValid = true;
  // The page's far corner: not in the pane's client area.
  fields.region = {pageArea.right - 2500, pageArea.bottom - 1500, pageArea.right - 500,
                   pageArea.bottom - 500};
  const int index = Add(fields);
  ASSERT_TRUE(pane->MakeAssistLineFigure(index, 1, page, 1, 1, nullptr));
  // The steps start at the region's own left and top edge, not at the page's. The region is 2000
  // by 1000, so it holds three vertical and two horizontal lines, and they end at its sides.
  EXPECT_EQ(Segments(),
            Grid(fields.region,
                 {fields.region.left, fields.region.left + 1000, fields.region.left + 2000},
                 {fields.region.top, fields.region.top + 1000}));
}

// Keep 0 turns the assist line into figures: the figures are appended, the line is deleted and its
// bit leaves the page's mask. Here index 1 of two goes, so 0b11 becomes 0b1.
TEST_F(EditPaneAssistLinesTest, ConvertingWithKeep0AppendsInOneUndoGroupAndDeletesTheAssistLine) {
  CUndoManager* undo = doc->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  Add({});
  const int index = Add({});
  PagePlaneSettings* settings = doc->GetPageObject(page);
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(settings->assistLineMask, 0b11u);
  const FDMRECT area{1000, 1000, 3000, 2000};
  ASSERT_TRUE(pane->MakeAssistLineFigure(index, 1, page, 1, 0, &area));
  EXPECT_EQ(doc->GetFigureCount(page), 5);
  EXPECT_EQ(doc->GetAssistLineCount(), 1u);
  EXPECT_EQ(settings->assistLineMask, 0b1u);
  // The group must be closed again once the call returns, or later edits would join it.
  EXPECT_EQ(undo->GetNesting(), 0);
  ASSERT_EQ(undo->CanUndo(), 1);
  undo->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
  EXPECT_EQ(undo->CanUndo(), 0);  // the five lines were one group
  undo->Redo();
  EXPECT_EQ(doc->GetFigureCount(page), 5);
}

TEST_F(EditPaneAssistLinesTest, DrawingAppendsNothing) {
  const int index = Add({});
  EXPECT_TRUE(pane->MakeAssistLineFigure(index, 0, page, 1, 1, nullptr));
  EXPECT_EQ(doc->GetFigureCount(page), 0);
  // A mode other than 0 and 1 is refused.
  EXPECT_FALSE(pane->MakeAssistLineFigure(index, 2, page, 1, 1, nullptr));
}

TEST_F(EditPaneAssistLinesTest, GroupOperationsReachTheCurrentPagesObject) {
  Add({});
  Add({});
  Add({});
  EXPECT_EQ(pane->GetAssistLineGroup(), 0b111u);
  EXPECT_EQ(pane->RemoveAssistLineGroup(1), 1);
  EXPECT_EQ(pane->GetAssistLineGroup(), 0b101u);
  EXPECT_EQ(pane->AddAssistLineGroup(1), 1);
  EXPECT_EQ(pane->SetAssistLineGroup(0xFF), 0);  // 7 again: unchanged
  EXPECT_EQ(pane->SetAssistLineGroup(0b100), 1);
  EXPECT_EQ(doc->GetPageObject(pane->GetCurrentPage())->assistLineMask, 0b100u);
}

// The lines of all grids in the page's mask compete, and the crossing nearest to the point wins.
// The point lies at (1080, 1040) from the page corner: the coarse crossing (1000, 1000) is 80 and
// 40 away, the best fine one, (1200, 900), is 120 and 140 away.
TEST_F(EditPaneAssistLinesTest, SnappingFindsTheNearestCrossingOfTheLinesThePageShows) {
  const FDMRECT pageArea = PageArea();
  AssistLineFields coarse;
  coarse.regionValid = true;
  coarse.region = {pageArea.left, pageArea.top, pageArea.left + 4000, pageArea.top + 4000};
  coarse.intervalX = coarse.intervalY = 1000;
  AssistLineFields fine = coarse;
  fine.intervalX = fine.intervalY = 300;
  Add(coarse);
  const int second = Add(fine);
  // Snapping takes and returns document coordinates, while regions are page-relative, hence the
  // shift.
  const FDMPOINT point{pageArea.left - kShift + 1080, pageArea.top - kShift + 1040};
  FDMPOINT snapped{};
  ASSERT_TRUE(pane->SnapToAssistLineCrossing(&snapped, point));
  EXPECT_EQ(snapped.x, point.x - 80);  // the coarse grid's (1000, 1000)
  EXPECT_EQ(snapped.y, point.y - 40);

  // Shown alone, the fine grid's nearest crossing (1200, 900) wins.
  ASSERT_EQ(pane->SetAssistLineGroup(1u << second), 1);
  ASSERT_TRUE(pane->SnapToAssistLineCrossing(&snapped, point));
  EXPECT_EQ(snapped.x, point.x + 120);
  EXPECT_EQ(snapped.y, point.y - 140);

  // A page without either: nothing.
  ASSERT_EQ(pane->SetAssistLineGroup(0), 1);
  EXPECT_FALSE(pane->SnapToAssistLineCrossing(&snapped, point));
  // Without a crossing the point itself is handed back; snapped.x still held point.x + 120 from
  // the call before.
  EXPECT_EQ(snapped.x, point.x);

  // Both grids are put back in the mask first, so that the display switch alone explains why
  // nothing is found.
  pane->SetAssistLineGroup(0b11);
  pane->SetDisplayAssistLine(0);
  EXPECT_FALSE(pane->SnapToAssistLineCrossing(&snapped, point));
  EXPECT_EQ(snapped.y, point.y);
}

}  // namespace

namespace {

// Drawn lines are figures of plane 255, which every view-plane mask lets
// through: they show while the pane hides the planes of the page.
TEST_F(EditPaneAssistLinesTest, DrawnLinesShowWhateverPlanesThePaneShows) {
  pane->SetZoom(4000);
  pane->ApplyViewTransform();
  pane->RecalcScrolling();
  const POINT centre = pane->GetVisibleCentre();
  AssistLineFields fields;
  fields.intervalX = fields.intervalY = 500;
  fields.colourX = fields.colourY = panetest::kProbeColour;
  const int index = Add(fields);
  // The area reaches 1000 to each side of the visible centre and the lines are 500 apart, so the
  // third line of each family runs through the centre, where the pixels are counted.
  const FDMRECT area{centre.x - 1000 + kShift, centre.y - 1000 + kShift, centre.x + 1000 + kShift,
                     centre.y + 1000 + kShift};
  pane->SetViewPlanes(0x0002);  // plane B only
  panetest::ClearPane(pane);
  // The probe colour must be absent beforehand, or the count after drawing would prove nothing.
  ASSERT_EQ(panetest::CountPanePixels(pane, panetest::kProbeColour, centre.x, centre.y), 0);
  ASSERT_TRUE(pane->MakeAssistLineFigure(index, 0, page, 1, 1, &area));
  EXPECT_GT(panetest::CountPanePixels(pane, panetest::kProbeColour, centre.x, centre.y), 0);
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

}  // namespace

namespace {

// The region is 3000 by 2000, so its vertical lines lie at 0, 750, 1500, 2250 and 3000 and its
// horizontal ones at 0, 1000 and 2000 from its corner. The point (1600, 900) therefore goes to
// (1500, 1000).
TEST_F(EditPaneAssistLinesTest, SnappingToADividedRegionTakesItsDivisionsAndStaysInside) {
  const FDMRECT pageArea = PageArea();
  AssistLineFields fields;
  fields.divide = true;
  fields.intervalX = fields.intervalY = 0;
  fields.divideX = 4;  // 750 apart
  fields.divideY = 2;  // 1000 apart
  fields.regionValid = true;
  fields.region = {pageArea.left + 1000, pageArea.top + 1000, pageArea.left + 4000,
                   pageArea.top + 3000};
  Add(fields);
  const int32_t left = fields.region.left - kShift, top = fields.region.top - kShift;
  FDMPOINT snapped{};
  ASSERT_TRUE(pane->SnapToAssistLineCrossing(&snapped, {left + 1600, top + 900}));
  EXPECT_EQ(snapped.x, left + 1500);
  EXPECT_EQ(snapped.y, top + 1000);
  // Outside the region nothing snaps, though the lines would cross there.
  EXPECT_FALSE(pane->SnapToAssistLineCrossing(&snapped, {left - 10, top + 900}));
}

}  // namespace

namespace {

// A painted pane shows the assist lines of its current page's group mask
// while both its assist-line and background switches are on.
TEST_F(EditPaneAssistLinesTest, APaintedPaneShowsTheLinesOfItsPagesGroupMask) {
  struct Case {
    const char* name;
    int32_t assistLines;
    int32_t background;
    uint32_t groupMask;  // of the page; the probed line is index 1
    bool shown;
  };
  const Case cases[] = {
      {"shown", 1, 1, 0b10, true},
      {"switch off", 0, 1, 0b10, false},
      {"background off", 1, 0, 0b10, false},
      {"not in the page's group", 1, 1, 0b01, false},
  };
  pane->SetZoom(4000);
  pane->ApplyViewTransform();
  pane->RecalcScrolling();
  AssistLineFields other;
  // This line has both families off and draws nothing. It takes index 0, so that mask 0b01 selects
  // an existing line while the probed one is left out.
  other.xLines = other.yLines = false;
  Add(other);
  AssistLineFields fields;
  fields.xLines = false;
  fields.intervalX = 500;
  fields.colourY = panetest::kProbeColour;
  const int index = Add(fields);
  ASSERT_EQ(index, 1);
  // A vertical line runs at every 500 from the page's left edge; the one
  // nearest the centre of what the pane shows is probed.
  const POINT centre = pane->GetVisibleCentre();
  const int32_t pageLeft = PageArea().left - kShift;
  // The integer division drops the remainder and gives the line at or left of the centre: a centre
  // 1730 from the page's left edge gives 1730 / 500 * 500 = 1500.
  const int32_t lineX = pageLeft + (centre.x - pageLeft) / 500 * 500;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pane->SetDisplayAssistLine(c.assistLines);
    pane->SetDisplayBackground(c.background);
    pane->SetAssistLineGroup(c.groupMask);
    // The mask is read back because the setter's answer tells only whether it changed, and several
    // rows set the same mask again.
    ASSERT_EQ(pane->GetAssistLineGroup(), c.groupMask);
    panetest::ClearPane(pane);
    InvalidateRect(pane->m_hWnd, nullptr, FALSE);
    // UpdateWindow has the pending paint handled before it returns, so the pixels counted next are
    // those of this case. FALSE above leaves the cleared background as it is.
    UpdateWindow(pane->m_hWnd);
    const int pixels = panetest::CountPanePixels(pane, panetest::kProbeColour, lineX, centre.y);
    EXPECT_EQ(pixels > 0, c.shown) << pixels;
  }
  EXPECT_EQ(doc->GetFigureCount(page), 0);
}

}  // namespace

namespace {

// The container hears of a conversion that chose its own work area.
class AssistLineInquiryTest : public panetest::PaneChildTest {};

// The inquiry needs all three: convert mode, success, and no area from the caller. Each other row
// takes away one of them.
TEST_F(AssistLineInquiryTest, OnlyASuccessfulConversionWithoutAreaAsksTheContainer) {
  struct Case {
    const char* name;
    int index;
    int mode;
    bool explicitArea;
    bool asks;
  };
  const Case cases[] = {
      {"converted over the page", 0, CEditPane::kAssistLinesConvert, false, true},
      {"converted within an area", 0, CEditPane::kAssistLinesConvert, true, false},
      {"unknown assist line", 5, CEditPane::kAssistLinesConvert, false, false},
      {"drawn", 0, CEditPane::kAssistLinesDraw, false, false},
  };
  const auto record = AssistLineRecord({});
  ASSERT_EQ(doc->AddAssistLine(record.data(), 0), 1);
  const int page = FirstPage();
  const FDMRECT area{1000, 1000, 3000, 2000};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Events of earlier rows must go, since the count below is for this call alone.
    sink->Clear();
    const bool done =
        pane->MakeAssistLineFigure(c.index, c.mode, page, 1, 1, c.explicitArea ? &area : nullptr);
    EXPECT_EQ(done, c.index == 0);
    ASSERT_EQ(sink->CountOf(kEventXbwInquire), c.asks ? 1u : 0u);
    if (!c.asks) continue;
    // The inquiry is expected to be the last event the conversion sends.
    const RouteEvent& inquiry = sink->events.back();
    ASSERT_EQ(inquiry.args.size(), 3u);
    EXPECT_EQ(inquiry.args[0].lVal, 0x2020DA1);
    EXPECT_EQ(inquiry.args[1].lVal, 1);
  }
}

}  // namespace

namespace {

// An area as wide as the coordinates go: its size does not fit 32 bits and
// almost all of its steps lie off the page; only those on it are made.
TEST_F(EditPaneAssistLinesTest, AnAreaOfTheWholeCoordinateRangeMakesTheLinesOnThePage) {
  AssistLineFields fields;
  fields.xLines = false;
  fields.intervalX = 1000;
  const int index = Add(fields);
  const FDMRECT area{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  ASSERT_TRUE(pane->MakeAssistLineFigure(index, 1, page, 1, 1, &area));
  const FDMRECT pageArea = PageArea();
  const std::set<Segment> segments = Segments();
  ASSERT_FALSE(segments.empty());
  for (const Segment& s : segments) {
    EXPECT_EQ(s.x1, s.x2);
    // Widened to 64 bits because the distance from INT32_MIN can pass the 32-bit range. A
    // remainder of 0 shows that the line lies on a whole step from the area's left edge.
    EXPECT_EQ((int64_t{s.x1} + kShift - INT32_MIN) % 1000, 0) << s.x1;
    EXPECT_GE(s.x1 + kShift, pageArea.left);
    EXPECT_LE(s.x1 + kShift, pageArea.right);
  }
  EXPECT_GE(segments.size(), static_cast<size_t>((pageArea.right - pageArea.left) / 1000));
}

}  // namespace

namespace {

// A region read from a file may reach the ends of the coordinate range.
TEST_F(EditPaneAssistLinesTest, SnappingWithinARegionOfTheWholeCoordinateRangeFindsACrossing) {
  AssistLineFields fields;
  fields.regionValid = true;
  fields.region = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  Add(fields);
  const FDMRECT pageArea = PageArea();
  // A place 1000 inside the page's corner leaves room for a crossing on every side of the point.
  const FDMPOINT point{pageArea.left - kShift + 1000, pageArea.top - kShift + 1000};
  FDMPOINT snapped{};
  ASSERT_TRUE(pane->SnapToAssistLineCrossing(&snapped, point));
  EXPECT_LE(std::abs(snapped.x - point.x), 500);
  EXPECT_LE(std::abs(snapped.y - point.y), 500);
}

}  // namespace
