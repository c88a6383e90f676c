// The pane services figures reach through the document: forced point
// snapping in the active pane (and the pane's point snapping behind it),
// the scale of the pane that shows the selection, and the figure
// information's change-attribute objects.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "view/EditPane.h"
#include "figures/EllipseFigure.h"
#include "figures/FigureObjectFactory.h"
#include "objectmodel/attributes/Interior.h"
#include "interaction/MouseModeFactory.h"
#include "view/PaneSnapFinder.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "ViewFixture.h"
#include "shared/ByteOrder.h"

namespace {

// A mode that tells whether it wants point snapping, in a selection state.
class PaneSnapTestMode final : public CStandInMouseMode {
 public:
  // Both answers are fixed for the life of the mode; a test that needs other ones installs a new
  // mode.
  PaneSnapTestMode(CDravDoc* document, int wantsSnap, int state = kStateIdle)
      : CStandInMouseMode(document, MouseModeSpec{}), wantsSnap_(wantsSnap), state_(state) {}
  // Keeps the flags of each question, so a test can tell a mode that refused from one that was
  // never asked.
  int WantsPointSnap(UINT finderFlags) override {
    askedFlags.push_back(finderFlags);
    return wantsSnap_;
  }
  int GetState() override { return state_; }

  std::vector<UINT> askedFlags;

 private:
  int wantsSnap_;
  int state_;
};

// A figure search that moves the points it knows onto their targets and
// records every search.
class RecordingSnapFinder final : public IPaneSnapFinder {
 public:
  // The point is stored as it was before the search moved it.
  struct Search {
    int page;
    POINT point;
    uint32_t kinds;
    bool forced;
  };
  // The search is recorded before the lookup, so misses count too. Only an exact coordinate match
  // hits; on a miss the point stays as it was.
  bool FindSnapPoint(int page, POINT* point, uint32_t kinds, bool forced) override {
    searches.push_back({page, *point, kinds, forced});
    const auto target = targets.find({point->x, point->y});
    if (target == targets.end()) return false;
    *point = target->second;
    return true;
  }
  uint32_t GetDefaultSnapKinds() const override { return defaultKinds; }
  // Hands the pane's kinds on to the mode, which is how they arrive in askedFlags.
  bool ModeWantsPointSnap(CMouseMode* mode, uint32_t ownKindsOn) override {
    return mode->WantsPointSnap(ownKindsOn) != 0;
  }

  // Keyed by a pair because POINT has no ordering of its own.
  std::map<std::pair<LONG, LONG>, POINT> targets;
  std::vector<Search> searches;
  uint32_t defaultKinds = 0;
};

class DravDocPaneSnapTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc()->SetActiveView(view);
    pane = doc()->GetActiveViewPane();
    ASSERT_NE(pane, nullptr);
    // The pane gets a plain pointer to a member of this fixture, so TearDown takes it back before
    // the base fixture is torn down.
    pane->SetSnapFinder(&finder);
  }
  void TearDown() override {
    // The display lock and the Tab key are state outside this fixture. Resetting them here also
    // covers a test that an assertion ended early.
    TheDravApp().MutableSettings().displayLock = 0;
    FeedTab(false);
    // pane is still null if SetUp stopped at its assertion.
    if (pane) pane->SetSnapFinder(nullptr);
    ActiveViewTest::TearDown();
  }
  CDravDoc* doc() const { return doc_->get(); }
  // Each call installs a new mode (a switch to the same type keeps the mode).
  PaneSnapTestMode* InstallMode(int wantsSnap, int state = CMouseMode::kStateIdle) {
    // The type number rises before each switch, so the first mode is 7 and no two in one test
    // share a type. The document owns the mode; do not use the returned pointer after the next
    // InstallMode.
    EXPECT_EQ(doc()->SwitchInputMode(
                  ++modeType_,
                  [&](int) { return std::make_unique<PaneSnapTestMode>(doc(), wantsSnap, state); }),
              1);
    return dynamic_cast<PaneSnapTestMode*>(doc()->GetCurrentMode());
  }
  // The view sees the mouse at a point of the pane's client area.
  void MoveMouseOverPane(POINT paneClient) {
    POINT at = paneClient;
    // The message goes to the view's window, so the point must be in the view's client
    // coordinates, not the pane's.
    MapWindowPoints(pane->m_hWnd, view->m_hWnd, &at, 1);
    SendMessageW(view->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  }

  static void FeedTab(bool down) {
    // The key is fed and the messages pumped at once, so the new key state is in place when the
    // next snap is tried.
    BwFeedKey(VK_TAB, down);
    PumpMessages();
  }

  RecordingSnapFinder finder;
  CEditPane* pane = nullptr;

 private:
  int modeType_ = 6;
};

TEST_F(DravDocPaneSnapTest, ForcedSnappingSetsTheKindsForOneSearchAndShowsNoMark) {
  // This mode refuses snapping, so a hit can only come from the forcing.
  PaneSnapTestMode* mode = InstallMode(0);
  ASSERT_NE(mode, nullptr);
  finder.targets[{100, 200}] = POINT{110, 190};
  FDMPOINT point{100, 200};
  // The finder sees kinds 33, yet the pane's own kinds read 0 afterwards: they are set for this
  // one search and then put back. A mark position of -1 means no mark is shown.
  ASSERT_TRUE(doc()->SnapPointInActivePane(&point, 33));
  EXPECT_EQ(point.x, 110);
  EXPECT_EQ(point.y, 190);
  ASSERT_EQ(finder.searches.size(), 1u);
  EXPECT_EQ(finder.searches[0].kinds, 33u);
  EXPECT_TRUE(finder.searches[0].forced);
  EXPECT_EQ(finder.searches[0].page, pane->GetCurrentPage());
  EXPECT_TRUE(mode->askedFlags.empty());  // forced: the mode is not asked
  EXPECT_EQ(pane->GetSnapKinds(), 0u);
  EXPECT_EQ(pane->GetSnapMarkPosition().x, -1);

  // A miss leaves the point alone, and the kinds are put back on this path as well.
  FDMPOINT missed{1, 2};
  EXPECT_FALSE(doc()->SnapPointInActivePane(&missed, 33));
  EXPECT_EQ(missed.x, 1);
  EXPECT_EQ(missed.y, 2);
  EXPECT_EQ(pane->GetSnapKinds(), 0u);
}

TEST_F(DravDocPaneSnapTest, NothingSnapsWithoutModeWithTabHeldOrInASlideShowPane) {
  finder.targets[{100, 200}] = POINT{110, 190};
  FDMPOINT point{100, 200};
  ASSERT_NE(InstallMode(1), nullptr);
  FeedTab(true);
  EXPECT_FALSE(doc()->SnapPointInActivePane(&point, 33));
  FeedTab(false);
  // The real type is kept and set again, since the last call of the test needs the pane to snap
  // once more.
  const int16_t kind = pane->GetType();
  pane->SetType(CEditPane::kKindSlideShow);
  EXPECT_FALSE(doc()->SnapPointInActivePane(&point, 33));
  pane->SetType(kind);
  // The finder knows a target for this very point, so an empty list shows that the calls were
  // refused before any search and did not merely miss.
  EXPECT_TRUE(finder.searches.empty());
  EXPECT_EQ(point.x, 100);
  POINT plain{100, 200};
  // Even a forced snap, third argument 1, gives 0 when there is no mode.
  EXPECT_EQ(pane->SnapPoint(&plain, nullptr, 1, 0), 0);
  // The same point snaps once Tab is up and the type is restored, so the refusals above were due
  // to those two conditions.
  EXPECT_TRUE(doc()->SnapPointInActivePane(&point, 33));
}

// Without force the mode decides, the component-wide kinds apply while the
// pane's own lack bit 0, and the snap mark follows the result.
TEST_F(DravDocPaneSnapTest, UnforcedSnappingAsksTheModeAndMovesTheSnapMark) {
  // The finder compares exactly, so the key is built with the same conversions as the points
  // searched below.
  finder.targets[{pane->ClientToDocX(40), pane->ClientToDocY(30)}] =
      POINT{pane->ClientToDocX(50), pane->ClientToDocY(60)};
  struct Case {
    int wantsSnap;
    uint32_t defaultKinds;
    bool searched;
  };
  // 33 is 32 + 1 and has bit 0, 32 does not. The first case stops at the mode's refusal, the
  // second at the missing bit, and only the third reaches the finder.
  const Case cases[] = {{0, 33, false}, {1, 32, false}, {1, 33, true}};
  for (const Case& c : cases) {
    // Gives 33, 132 and 133, a different trace number for each case.
    SCOPED_TRACE(c.defaultKinds + 100 * c.wantsSnap);
    PaneSnapTestMode* mode = InstallMode(c.wantsSnap);
    ASSERT_NE(mode, nullptr);
    // The finder is shared by the cases, so earlier searches must go before they are counted.
    finder.searches.clear();
    finder.defaultKinds = c.defaultKinds;
    POINT point{pane->ClientToDocX(40), pane->ClientToDocY(30)};
    EXPECT_EQ(pane->SnapPoint(&point, mode, 0, 0), c.searched ? 1 : 0);
    // The mode is asked exactly once in each case, even where no search follows, and is given 0
    // because the pane has no kinds of its own.
    EXPECT_EQ(mode->askedFlags, std::vector<UINT>{0});
    ASSERT_EQ(finder.searches.size(), c.searched ? 1u : 0u);
    if (c.searched) {
      EXPECT_FALSE(finder.searches[0].forced);
      EXPECT_EQ(finder.searches[0].kinds, 33u);
      // The mark is kept in client coordinates, whereas the snapped point is in document units.
      EXPECT_EQ(pane->GetSnapMarkPosition().x, 50);
      EXPECT_EQ(pane->GetSnapMarkPosition().y, 60);
    }
  }
  // A forced search with the pane's own kinds forgets the mark.
  ASSERT_EQ(pane->GetSnapMarkPosition().x, 50);
  pane->SetSnapKinds(33);
  POINT forced{pane->ClientToDocX(40), pane->ClientToDocY(30)};
  EXPECT_EQ(pane->SnapPoint(&forced, doc()->GetCurrentMode(), 1, 0), 1);
  // Back to 0, so that the component-wide kinds apply again to the unforced searches below.
  pane->SetSnapKinds(0);
  EXPECT_EQ(pane->GetSnapMarkPosition().x, -1);
  EXPECT_EQ(pane->SnapPoint(&forced, doc()->GetCurrentMode(), 0, 0), 0);  // already snapped
  POINT nowhere{pane->ClientToDocX(5), pane->ClientToDocY(5)};
  EXPECT_EQ(pane->SnapPoint(&nowhere, doc()->GetCurrentMode(), 0, 0), 0);
  EXPECT_EQ(pane->GetSnapMarkPosition().x, -1);
  EXPECT_EQ(pane->GetSnapMarkPosition().y, -1);
}

// The view's mouse point in document units is corrected by the pane's
// snapping.
TEST_F(DravDocPaneSnapTest, TheMouseDocPointIsTheViewsLastPointSnapped) {
  ASSERT_NE(InstallMode(1), nullptr);
  finder.defaultKinds = 33;
  finder.targets[{pane->ClientToDocX(40), pane->ClientToDocY(30)}] =
      POINT{pane->ClientToDocX(50), pane->ClientToDocY(60)};
  MoveMouseOverPane(POINT{40, 30});
  POINT at{};
  view->GetMouseDocPoint(&at);
  EXPECT_EQ(at.x, pane->ClientToDocX(50));
  EXPECT_EQ(at.y, pane->ClientToDocY(60));
  // The mouse move and the query together make one search, and it is unforced, so the mode's
  // consent and the component-wide kinds decide here.
  ASSERT_EQ(finder.searches.size(), 1u);
  EXPECT_FALSE(finder.searches[0].forced);
  // Where nothing is near the plain point comes back.
  MoveMouseOverPane(POINT{12, 14});
  view->GetMouseDocPoint(&at);
  EXPECT_EQ(at.x, pane->ClientToDocX(12));
  EXPECT_EQ(at.y, pane->ClientToDocY(14));
}

// Under the display lock a tracking mode gets the cursor's own position;
// any other mode still the view's last point.
TEST_F(DravDocPaneSnapTest, UnderTheDisplayLockATrackingModeGetsTheCursor) {
  // Snapping is on but the finder has no targets, so each search misses and the plain positions
  // can be compared.
  finder.defaultKinds = 33;
  MoveMouseOverPane(POINT{40, 30});
  POINT cursor{70, 80};
  // A null target window maps to screen coordinates, which SetCursorPos expects. The cursor stands
  // at (70, 80) while the view last saw (40, 30), so the two sources can be told apart.
  MapWindowPoints(pane->m_hWnd, nullptr, &cursor, 1);
  ASSERT_TRUE(SetCursorPos(cursor.x, cursor.y));
  TheDravApp().MutableSettings().displayLock = 1;
  struct Case {
    int state;
    LONG clientX, clientY;
  };
  const Case cases[] = {{CMouseMode::kStateTracking, 70, 80}, {CMouseMode::kStateIdle, 40, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    ASSERT_NE(InstallMode(1, c.state), nullptr);
    POINT at{};
    view->GetMouseDocPoint(&at);
    EXPECT_EQ(at.x, pane->ClientToDocX(c.clientX));
    EXPECT_EQ(at.y, pane->ClientToDocY(c.clientY));
  }
  // Without the lock the tracking mode has the view's point too.
  TheDravApp().MutableSettings().displayLock = 0;
  // The cursor is still meant to be at (70, 80); getting 40 shows that the tracking state alone
  // does not switch to it.
  ASSERT_NE(InstallMode(1, CMouseMode::kStateTracking), nullptr);
  POINT at{};
  view->GetMouseDocPoint(&at);
  EXPECT_EQ(at.x, pane->ClientToDocX(40));
}

TEST_F(DravDocPaneSnapTest, EllipseReferencePointSnapsThroughTheActivePane) {
  // The mode does not want snapping, so the reference point must be found by a forced search.
  ASSERT_NE(InstallMode(0), nullptr);
  std::vector<uint8_t> record(34, 0);
  record[0] = 1;
  shared::PutU16LE(record.data() + 2, 0x6004);
  shared::PutU16LE(record.data() + 4, 34);
  // Centre (1000, 2000) with both radii 100, so the axis points tried are (1100, 2000) and then
  // (1000, 2100).
  shared::PutI32LE(record.data() + 16, 1000);
  shared::PutI32LE(record.data() + 20, 2000);
  shared::PutI16LE(record.data() + 24, 100);
  shared::PutI16LE(record.data() + 26, 100);
  shared::PutU16LE(record.data() + 30, 23040);
  std::unique_ptr<CFigureObject> ellipse = CreateFigureObjectFromRecord(doc(), record.data());
  ASSERT_NE(ellipse, nullptr);
  finder.targets[{1000, 2100}] = POINT{1003, 2104};  // the 90-degree axis point
  FDMPOINT out{};
  ASSERT_TRUE(ellipse->GetReferencePoint(&out));
  EXPECT_EQ(out.x, 1003);
  EXPECT_EQ(out.y, 2104);
  // The first axis point misses and the second hits, which makes two searches.
  ASSERT_EQ(finder.searches.size(), 2u);
  EXPECT_EQ(finder.searches[0].point.x, 1100);
  EXPECT_EQ(pane->GetSnapKinds(), 0u);
}

TEST_F(DravDocPaneSnapTest, SelectionPaneConvertsScreenLengthsAtItsZoom) {
  for (int16_t zoom : {1000, 500}) {
    pane->SetZoom(zoom);
    pane->ApplyViewTransform();
    // Both lengths go in as screen pixels and come out in document units through the same
    // variables, so they are set anew for each zoom.
    int32_t width = 96;
    int32_t height = 48;
    int16_t reported = 0;
    ASSERT_TRUE(doc()->SelectionPaneDocLengths(&width, &height, &reported));
    EXPECT_EQ(reported, zoom);
    // 96 pixels are an inch, or 25.4 mm at 40 units each: 1016 units at zoom 1000 and 2032 at zoom
    // 500, where the same screen length covers twice the document.
    EXPECT_EQ(width, 1016 * 1000 / zoom);  // an inch of screen
    EXPECT_EQ(height, 508 * 1000 / zoom);
  }
}

// The application's shared attribute objects, restored after the test.
class SharedAttributesSaver {
 public:
  // Copies the contents, not the pointers, because the tests change the shared objects in place.
  // The document must outlive this object, which writes back through it.
  explicit SharedAttributesSaver(CDravDoc* doc) : doc_(doc) {
    border_.CopyFrom(*doc->GetBorder(1));
    interior_.CopyFrom(*doc->GetInterior());
    changeBorder_.CopyFrom(*doc->GetChangeBorder());
    changeInterior_.CopyFrom(*doc->GetChangeInterior());
    changeDots_.CopyFrom(*doc->GetChangeDotAppearance());
  }
  // Being a destructor, this also runs when a failed assertion leaves the test early.
  ~SharedAttributesSaver() {
    doc_->GetBorder(1)->CopyFrom(border_);
    doc_->GetInterior()->CopyFrom(interior_);
    doc_->GetChangeBorder()->CopyFrom(changeBorder_);
    doc_->GetChangeInterior()->CopyFrom(changeInterior_);
    doc_->GetChangeDotAppearance()->CopyFrom(changeDots_);
  }

 private:
  CDravDoc* doc_;
  CBorder border_;
  CInterior interior_;
  CBorder changeBorder_;
  CInterior changeInterior_;
  CDotAppearance changeDots_;
};

TEST_F(DravDocPaneSnapTest, FigureInformationFillsTheDocumentsChangeObjects) {
  // Must come before the changes below, or the changed values would be saved and restored.
  SharedAttributesSaver saver(doc());
  // Values chosen to show the source of each result: a line style of 4 must give way to the
  // figure's own, while the interior type 2 must come through.
  doc()->GetBorder(1)->m_lineStyle = 4;
  doc()->GetInterior()->m_interiorType = 2;
  std::vector<uint8_t> line(32, 0);
  line[0] = 1;
  shared::PutU16LE(line.data() + 2, 0x6001);
  shared::PutU16LE(line.data() + 4, 32);
  shared::PutU16LE(line.data() + 8, 40);  // 1 mm
  shared::PutU32LE(line.data() + 10, 0x0000FF);
  // The other coordinates stay 0, so the line runs from (0, 0) to (100, 0).
  shared::PutI32LE(line.data() + 24, 100);
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(doc(), line.data());
  ASSERT_NE(figure, nullptr);
  CShapeInfo info;
  // The checks look at the document's change objects and not at info, since filling the
  // information writes to them as well.
  ASSERT_EQ(figure->FillInfo(&info, CFigureObject::kInfoAttributes), 1);
  EXPECT_EQ(doc()->GetChangeBorder()->m_color, 0x0000FFu);
  // The record's weight of 40 units arrives as 40 / 40 = 1.0 mm.
  EXPECT_DOUBLE_EQ(doc()->GetChangeBorder()->m_weight, 1.0);
  // 1 and not the 4 set on the document's border, so the style was taken from the figure.
  EXPECT_EQ(doc()->GetChangeBorder()->m_lineStyle, 1);
  EXPECT_EQ(doc()->GetChangeInterior()->m_interiorType, 2);  // copied, a line has none
}

}  // namespace
