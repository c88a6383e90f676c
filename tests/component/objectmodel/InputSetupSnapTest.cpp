// Snapping on request through the input setup, in an active pane.
#include <gtest/gtest.h>

#include "../shell/ViewFixture.h"
#include "view/EditPane.h"
#include "interaction/MouseModeFactory.h"
#include "view/PaneSnapFinder.h"
#include "SetupObjectCalls.h"
#include "win/Input.h"

namespace {

using namespace setupcalls;
using membercalls::L;

// A figure search that snaps every point onto one target and records the
// kinds it was asked with.
class OneTargetFinder final : public IPaneSnapFinder {
 public:
  // Overwrites the caller's point whatever it was and reports a find, so coordinates of 1000, 2000
  // in the mode show that the found point was passed on and not the cursor's.
  bool FindSnapPoint(int, POINT* point, uint32_t kinds, bool forced) override {
    kindsAsked.push_back(kinds);
    forcedAsked.push_back(forced);
    *point = target;
    return true;
  }
  uint32_t GetDefaultSnapKinds() const override { return 0; }
  bool ModeWantsPointSnap(CMouseMode* mode, uint32_t ownKindsOn) override {
    return mode->WantsPointSnap(ownKindsOn) != 0;
  }
  POINT target{1000, 2000};
  std::vector<uint32_t> kindsAsked;
  std::vector<bool> forcedAsked;
};

// A mode that records the points handed to it.
class PointRecordingMode final : public CStandInMouseMode {
 public:
  explicit PointRecordingMode(CDravDoc* document)
      : CStandInMouseMode(document, MouseModeSpec{10}) {}
  int OnPointInput(UINT flags, int page, int32_t x, int32_t y) override {
    points.push_back({flags, page, x, y});
    return 1;
  }
  struct Input {
    UINT flags;
    int page;
    int32_t x, y;
  };
  std::vector<Input> points;
};

// Puts a recording finder and a recording mode into the active pane, then fetches the input setup
// object, so that a test can follow one snap request from the call through the search to the mode.
class InputSetupSnapTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    CDravDoc* doc = doc_->get();
    doc->SetActiveView(view);
    pane = doc->GetActiveViewPane();
    ASSERT_NE(pane, nullptr);
    pane->SetSnapFinder(&finder);
    ASSERT_EQ(doc->SwitchInputMode(10,
                                   [&](int) {
                                     auto m = std::make_unique<PointRecordingMode>(doc);
                                     // The plain pointer is taken before ownership leaves with the
                                     // return; it is good only as long as the mode itself lives.
                                     mode = m.get();
                                     return m;
                                   }),
              1);
    ASSERT_EQ(membercalls::Call(doc, u"InputSetup", kSprInvokeGet, {}, &setup), 0);
  }
  void TearDown() override {
    setup.Clear();
    // The finder is a member of this fixture and the pane was given only its address, so it is
    // detached before the base teardown and before the finder is destroyed.
    pane->SetSnapFinder(nullptr);
    ActiveViewTest::TearDown();
  }
  // Puts the cursor on the middle of the pane's page area.
  void CursorOnPage() {
    const FDMRECT area = pane->GetPageArea();
    POINT p{pane->DocToClientX((area.left + area.right) / 2),
            pane->DocToClientY((area.top + area.bottom) / 2)};
    // The middle of the page area is in document units; it becomes client pixels above and screen
    // pixels here, because SetCursorPos takes screen coordinates.
    ClientToScreen(pane->GetSafeHwnd(), &p);
    SetCursorPos(p.x, p.y);
  }

  OneTargetFinder finder;
  CEditPane* pane = nullptr;
  PointRecordingMode* mode = nullptr;
  shared::OwnedScriptValue setup;
};

TEST_F(InputSetupSnapTest, EvenKindsGetTheSnapBitAndTheFoundPointGoesToTheMode) {
  CursorOnPage();
  struct Case {
    int32_t kind;
    uint32_t searched;
  };
  // The search gets the requested kinds with the lowest bit set: 2 (binary 10) becomes 3, while 5
  // (binary 101) has that bit already and stays 5.
  const Case cases[] = {{2, 3}, {5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    shared::OwnedScriptValue result;
    ASSERT_EQ(
        CallObject(HeldObject(setup), u"FuncMouseSnap", kSprInvokeMethod, {L(c.kind)}, &result), 0);
    // back() on an empty vector is undefined, so the test stops here if no search took place; the
    // check on points below does the same for the mode.
    ASSERT_FALSE(finder.kindsAsked.empty());
    EXPECT_EQ(finder.kindsAsked.back(), c.searched);
    EXPECT_TRUE(finder.forcedAsked.back());
    // The kinds serve this one request: the pane's own setting is still 0 after it.
    EXPECT_EQ(pane->GetSnapKinds(), 0u);
    ASSERT_FALSE(mode->points.empty());
    EXPECT_EQ(mode->points.back().flags, 0x80000000u);
    EXPECT_EQ(mode->points.back().x, 1000);
    EXPECT_EQ(mode->points.back().y, 2000);
    EXPECT_EQ(mode->points.back().page, pane->GetCurrentPage());
  }
  EXPECT_EQ(pane->GetSnapMarkPosition().x, -1);
}

TEST_F(InputSetupSnapTest, ACursorOutsideThePaneSnapsNothing) {
  RECT window{};
  GetWindowRect(pane->GetSafeHwnd(), &window);
  // GetWindowRect gives screen coordinates, so the corner can be used without conversion, 50
  // pixels beyond it both ways.
  SetCursorPos(window.right + 50, window.bottom + 50);
  shared::OwnedScriptValue result;
  // The call still returns 0: a cursor outside the pane is no error, and neither the finder nor
  // the mode is reached.
  ASSERT_EQ(CallObject(HeldObject(setup), u"FuncMouseSnap", kSprInvokeMethod, {L(2)}, &result), 0);
  EXPECT_TRUE(finder.kindsAsked.empty());
  EXPECT_TRUE(mode->points.empty());
}

}  // namespace
