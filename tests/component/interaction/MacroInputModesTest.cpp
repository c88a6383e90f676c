// The modes a macro waits on: each answers once through the view, as a
// 24-byte block the view turns into the host's event, and returns the
// document to the input mode it had before.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "DocumentMemberCalls.h"
#include "ModeFixture.h"
#include "interaction/MacroInputModes.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "win/GlobalMemory.h"
#include "win/Window.h"

namespace {

using modetest::ModeTest;

// One block as the view received it.
struct Block {
  uint32_t type = 0;
  uint32_t result = 0;
  std::array<int32_t, 4> coords{};
  bool operator==(const Block&) const = default;
};

class MacroInputModesTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    ASSERT_EQ(doc->SetInputMode(1), 1);
    before = doc->GetInputModeType();
  }
  void TearDown() override {
    BwFailGlobalAllocations(0);
    BwFailPostedMessages(0, 0);
    ModeTest::TearDown();
  }

  // Reads every posted result block before the view handles it, then lets
  // the view run its commands and messages.
  std::vector<Block> Deliver() {
    std::vector<Block> blocks;
    const UINT message = TheDravApp().GetReturnInputMacroMessage();
    MSG msg;
    while (PeekMessageW(&msg, view->m_hWnd, message, message, PM_REMOVE)) {
      auto handle = reinterpret_cast<HGLOBAL>(msg.lParam);
      EXPECT_EQ(GlobalSize(handle), 24u);
      const auto* bytes = static_cast<const uint8_t*>(GlobalLock(handle));
      Block block{shared::ReadU32LE(bytes), shared::ReadU32LE(bytes + 4)};
      for (size_t i = 0; i < 4; ++i) {
        block.coords[i] = static_cast<int32_t>(shared::ReadU32LE(bytes + 8 + 4 * i));
      }
      GlobalUnlock(handle);
      blocks.push_back(block);
      DispatchMessageW(&msg);
      EXPECT_EQ(GlobalSize(handle), 0u) << "the view frees the block";
    }
    ViewTest::PumpMessages();
    return blocks;
  }
  // The arguments of each event with the id: booleans as 0/1, the points
  // in document units.
  std::vector<std::vector<double>> Heard(DISPID id) const {
    std::vector<std::vector<double>> heard;
    for (const RouteEvent& event : sink->events) {
      if (event.id != id) continue;
      std::vector<double> args{event.args[0].boolVal == VARIANT_TRUE ? 1.0 : 0.0};
      for (size_t i = 1; i < event.args.size(); ++i) {
        args.push_back(i % 2 == 1 ? doc->FromUserX(event.args[i].dblVal)
                                  : doc->FromUserY(event.args[i].dblVal));
      }
      heard.push_back(args);
    }
    return heard;
  }
  void Drag(CMouseMode* mode, UINT keys, FDMPOINT from, FDMPOINT to) {
    mode->OnLButtonDown(modetest::kLeft | keys, page, from.x, from.y);
    mode->OnMouseMove(modetest::kLeft | keys, page, to.x, to.y);
    mode->OnLButtonUp(keys, page, to.x, to.y);
  }

  int before = 0;
};

TEST_F(MacroInputModesTest, ARectangleArrivesNormalisedOnceAndTheModeReturns) {
  struct Case {
    const char* name;
    UINT keys;
    FDMPOINT from;
    FDMPOINT to;
    std::array<int32_t, 4> expected;
  };
  const Case cases[] = {
      {"up and left", 0, {2000, 3000}, {500, 1000}, {500, 1000, 2000, 3000}},
      {"ends coincide", 0, {700, 800}, {700, 800}, {700, 800, 700, 800}},
      // Shift: 100 right and 30 up ends 100 right and 100 down.
      {"square", MK_SHIFT, {1000, 1000}, {1100, 970}, {1000, 1000, 1100, 1100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMouseMode* mode = Switch(91);
    ASSERT_NE(dynamic_cast<CInputRegionMode*>(mode), nullptr);
    Drag(mode, c.keys, c.from, c.to);
    EXPECT_TRUE(Heard(kEventInputRegion).empty()) << "heard only once the view runs";
    EXPECT_EQ(Deliver(), (std::vector<Block>{Block{91, 1, c.expected}}));
    const auto& e = c.expected;
    EXPECT_EQ(Heard(kEventInputRegion),
              (std::vector<std::vector<double>>{{1, double(e[0]), double(e[1]), double(e[2]),
                                                 double(e[3])}}));
    ExpectReturnTo(before);
  }
}

TEST_F(MacroInputModesTest, TheRubberBandRunsRoundTheRectangleFromTheStart) {
  auto* mode = dynamic_cast<CInputRegionMode*>(Switch(91));
  ASSERT_NE(mode, nullptr);
  mode->OnLButtonDown(modetest::kLeft, page, 100, 200);
  mode->OnMouseMove(modetest::kLeft, page, 400, 500);
  ASSERT_NE(mode->GetBand(), nullptr);
  const uint8_t* record = mode->GetBand()->GetRecord();
  ASSERT_EQ(shared::ReadU16LE(record + figures::kCountAt), 5);
  const FDMPOINT expected[] = {{100, 200}, {400, 200}, {400, 500}, {100, 500}, {100, 200}};
  for (int i = 0; i < 5; ++i) {
    const FDMPOINT p = figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * i);
    EXPECT_EQ(p.x, expected[i].x) << i;
    EXPECT_EQ(p.y, expected[i].y) << i;
  }
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
}

// Mode 93 keeps the page and the rectangle in the edit setup; the host
// hears only the result.
TEST_F(MacroInputModesTest, TheRegionModeStoresThePageAndRectangleInTheEditSetup) {
  CEditSetup* setup = doc->GetEditSetup();
  ASSERT_NE(setup, nullptr);
  const int16_t keptPage = setup->m_editPage;
  const RECT keptRegion = setup->m_editRegion;
  CMouseMode* mode = Switch(93);
  Drag(mode, 0, {3000, 900}, {1000, 2900});
  EXPECT_EQ(setup->m_editPage, page);
  EXPECT_EQ(setup->m_editRegion.left, 1000);
  EXPECT_EQ(setup->m_editRegion.top, 900);
  EXPECT_EQ(setup->m_editRegion.right, 3000);
  EXPECT_EQ(setup->m_editRegion.bottom, 2900);
  EXPECT_EQ(Deliver(), (std::vector<Block>{Block{93, 1, {1000, 900, 3000, 2900}}}));
  EXPECT_EQ(Heard(kEventRegion), (std::vector<std::vector<double>>{{1}}));
  setup->m_editPage = keptPage;
  setup->m_editRegion = keptRegion;
}

// A box of width 101 at x = 1000 reports left 950 (the half truncates).
TEST_F(MacroInputModesTest, TheBoxReportsItsTopLeftCorner) {
  auto* mode = dynamic_cast<CInputBoxPointMode*>(Switch(92));
  ASSERT_NE(mode, nullptr);
  mode->SetBoxSize(101, 61);
  mode->OnMouseMove(0, page, 500, 500);
  EXPECT_EQ(mode->GetBox().right - mode->GetBox().left, 101);
  mode->OnLButtonUp(0, page, 1000, 2000);
  EXPECT_EQ(Deliver(), (std::vector<Block>{Block{92, 1, {950, 1970, 0, 0}}}));
  EXPECT_EQ(Heard(kEventInputBoxPoint), (std::vector<std::vector<double>>{{1, 950, 1970}}));
}

TEST_F(MacroInputModesTest, CancelsAnswerResultZeroWithoutPoints) {
  struct Case {
    int type;
    bool rightButton;
  };
  for (const Case& c : {Case{90, false}, Case{91, true}, Case{92, false}, Case{94, false},
                        Case{90, true}, Case{92, true}}) {
    SCOPED_TRACE(testing::Message() << c.type << (c.rightButton ? " right" : " Esc"));
    CMouseMode* mode = Switch(c.type);
    doc->EventState().swallowShortcutMenu = 0;
    if (c.rightButton) {
      EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 300, 300), 1);
      EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
    } else {
      EXPECT_EQ(mode->OnEscapeKey(0, page, 300, 300), 1);
    }
    EXPECT_EQ(Deliver(), (std::vector<Block>{Block{uint32_t(c.type), 0, {}}}));
    ExpectReturnTo(before);
  }
}

// The button wait answers only the transition it waits for; a double
// click, Enter and space do nothing.
TEST_F(MacroInputModesTest, TheButtonWaitAnswersOnlyItsTransition) {
  struct Case {
    int32_t button;
    int32_t down;
    int answering;  // 0 left down, 1 left up, 2 right down, 3 right up
  };
  for (const Case& c : {Case{1, 1, 0}, Case{1, 0, 1}, Case{2, 1, 2}, Case{2, 0, 3}, Case{0, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << c.button << "," << c.down);
    auto* mode = dynamic_cast<CWaitMouseButtonMode*>(Switch(94));
    ASSERT_NE(mode, nullptr);
    mode->TakeValuePair(c.button, c.down);
    EXPECT_EQ(mode->OnLButtonDblClk(0, page, 0, 0), 0);
    EXPECT_EQ(mode->OnEnterKey(0, page, 0, 0), 0);
    EXPECT_EQ(mode->OnSpaceKey(0, page, 0, 0), 0);
    auto press = [&](int transition) {
      switch (transition) {
        case 0:
          return mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
        case 1:
          return mode->OnLButtonUp(0, page, 0, 0);
        case 2:
          return mode->OnRButtonDown(MK_RBUTTON, page, 0, 0);
        default:
          return mode->OnRButtonUp(0, page, 0, 0);
      }
    };
    for (int transition = 0; transition < 4; ++transition) {
      if (transition != c.answering) EXPECT_EQ(press(transition), 0) << transition;
    }
    EXPECT_TRUE(Deliver().empty());
    EXPECT_EQ(doc->GetCurrentMode(), mode);
    EXPECT_EQ(press(c.answering), 1);
    EXPECT_EQ(Deliver(), (std::vector<Block>{Block{94, 1, {}}}));
    EXPECT_EQ(Heard(kEventWaitMouseButton), (std::vector<std::vector<double>>{{1}}));
    ExpectReturnTo(before);
  }
}

// The macro waits for one answer: a mode replaced before the user answered
// answers cancelled, once.
TEST_F(MacroInputModesTest, AModeReplacedBeforeAnAnswerAnswersCancelledOnce) {
  for (int type : {90, 91, 92, 93, 94}) {
    SCOPED_TRACE(type);
    Switch(type);
    ASSERT_EQ(doc->SetInputMode(2), 1);
    EXPECT_EQ(Deliver(), (std::vector<Block>{Block{uint32_t(type), 0, {}}}));
    ASSERT_EQ(doc->SetInputMode(1), 1);
    EXPECT_TRUE(Deliver().empty());
  }
}

// Without memory for the block the cancelled answer is fired at once.
TEST_F(MacroInputModesTest, WithoutABlockTheCancelledAnswerIsFiredAtOnce) {
  CMouseMode* mode = Switch(91);
  BwFailGlobalAllocations(1);
  Drag(mode, 0, {100, 100}, {900, 900});
  EXPECT_EQ(Heard(kEventInputRegion), (std::vector<std::vector<double>>{{0, 0, 0, 0, 0}}));
  EXPECT_TRUE(Deliver().empty());
  EXPECT_EQ(Heard(kEventInputRegion).size(), 1u);
  ExpectReturnTo(before);
}

// A block the view's queue refuses is freed, and the cancelled answer is
// fired at once in its place.
TEST_F(MacroInputModesTest, WhenThePostFailsTheBlockIsFreedAndTheCancelledAnswerFired) {
  CMouseMode* mode = Switch(91);
  const SIZE_T blocks = BwCountGlobalBlocks();
  BwFailPostedMessages(TheDravApp().GetReturnInputMacroMessage(), 1);
  Drag(mode, 0, {100, 100}, {900, 900});
  EXPECT_EQ(BwCountGlobalBlocks(), blocks);
  EXPECT_EQ(Heard(kEventInputRegion), (std::vector<std::vector<double>>{{0, 0, 0, 0, 0}}));
  EXPECT_TRUE(Deliver().empty());
  EXPECT_EQ(Heard(kEventInputRegion).size(), 1u);
  ExpectReturnTo(before);
}

TEST_F(MacroInputModesTest, APointIsAnsweredByClickEnterOrSpace) {
  using Handler = int (CMouseMode::*)(UINT, int, int32_t, int32_t);
  for (Handler handler : {&CMouseMode::OnLButtonDown, &CMouseMode::OnEnterKey,
                          &CMouseMode::OnSpaceKey}) {
    CMouseMode* mode = Switch(90);
    EXPECT_EQ((mode->*handler)(0, page, 1234, 2345), 1);
    EXPECT_EQ(Deliver(), (std::vector<Block>{Block{90, 1, {1234, 2345, 0, 0}}}));
    EXPECT_EQ(Heard(kEventInputPoint), (std::vector<std::vector<double>>{{1, 1234, 2345}}));
    ExpectReturnTo(before);
  }
}

// A box whose corners would pass 32 bits once converted is refused before
// any mode starts.
TEST_F(MacroInputModesTest, AnOverlongBoxIsRefusedBeforeTheModeStarts) {
  using membercalls::D;
  using membercalls::L;
  SprValue ignored{};
  CMouseMode* mode = doc->GetCurrentMode();
  EXPECT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {L(10007), D(2.0e8), D(10.0)},
                              &ignored),
            0x2020BE9);
  EXPECT_EQ(doc->GetCurrentMode(), mode);
  EXPECT_EQ(doc->GetInputModeType(), before);
  EXPECT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {L(10007), D(20.0), D(10.0)},
                              &ignored),
            0);
  auto* box = dynamic_cast<CInputBoxPointMode*>(doc->GetCurrentMode());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetBox().right - box->GetBox().left, doc->LengthToInternalX(20.0));
  EXPECT_EQ(box->GetBox().bottom - box->GetBox().top, doc->LengthToInternalY(10.0));
}

// Each macro input locks the window while it waits and lets it go when it
// ends, here by another mode.
TEST_F(MacroInputModesTest, TheWindowIsLockedWhileTheInputWaitsAndFreedAtItsEnd) {
  // Each lock or unlock the host heard, as true or false.
  auto locks = [&] {
    std::vector<bool> heard;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventXbwCurrentWindowLock) heard.push_back(event.args[0].boolVal != 0);
    }
    return heard;
  };
  for (int type : {90, 91, 92, 93, 94}) {
    SCOPED_TRACE(type);
    sink->Clear();
    ASSERT_EQ(doc->SetInputMode(type), 1);
    EXPECT_EQ(locks(), (std::vector<bool>{true}));
    ASSERT_EQ(doc->SetInputMode(2), 1);
    EXPECT_EQ(locks(), (std::vector<bool>{true, false}));
    Deliver();
    ASSERT_EQ(doc->SetInputMode(1), 1);
  }
}

}  // namespace
