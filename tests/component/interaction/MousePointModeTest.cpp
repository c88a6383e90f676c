// The mouse point mode: the host asks for a point, line or rectangle and
// hears exactly one MousePoint (or none when it asked for no cancel
// notices).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CoordinateWindowShown.h"
#include "ModeFixture.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/MousePointMode.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "ProcessStateGuard.h"

namespace {

using modetest::ModeTest;

class MousePointModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    state_.Reset(ResetHostSwitches);
    setup = doc->GetEditSetup();
    ASSERT_NE(setup, nullptr);
    state_.Keep(setup->m_pointMode).Keep(setup->m_pointCommand);
    ASSERT_EQ(doc->SetInputMode(1), 1);
    before = doc->GetInputModeType();
  }
  void TearDown() override {
    state_.Release();
    ModeTest::TearDown();
  }

  CMousePointMode* Start(int16_t pointMode, int16_t pointCommand) {
    setup->m_pointMode = pointMode;
    setup->m_pointCommand = pointCommand;
    auto* mode = dynamic_cast<CMousePointMode*>(Switch(63));
    EXPECT_NE(mode, nullptr);
    return mode;
  }
  // Every MousePoint the host heard: command, type and the four values,
  // the points back in document units.
  std::vector<std::vector<double>> Heard() const {
    std::vector<std::vector<double>> heard;
    for (const RouteEvent& event : sink->events) {
      if (event.id != kEventMousePoint) continue;
      std::vector<double> values{double(event.args[0].lVal), double(event.args[1].lVal)};
      for (size_t i = 2; i < 6; ++i) values.push_back(event.args[i].dblVal);
      heard.push_back(values);
    }
    return heard;
  }
  std::vector<double> InUserUnits(LONG command, LONG type, FDMPOINT p1, FDMPOINT p2) const {
    return {double(command),     double(type),        doc->ToUserXReal(p1.x),
            doc->ToUserYReal(p1.y), doc->ToUserXReal(p2.x), doc->ToUserYReal(p2.y)};
  }
  // The view commands posted so far, in order (they stay posted).
  std::vector<WPARAM> PostedCommands() const {
    std::vector<WPARAM> commands;
    MSG msg;
    while (PeekMessageW(&msg, view->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      commands.push_back(msg.wParam);
      DispatchMessageW(&msg);
    }
    return commands;
  }

  CEditSetup* setup = nullptr;
  int before = 0;

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(MousePointModeTest, ARectangleDrawsItsBandAndReachesTheHostOnce) {
  CMousePointMode* mode = Start(3, 5);
  mode->OnLButtonDown(modetest::kLeft, page, 0, 0);
  mode->OnMouseMove(modetest::kLeft, page, 400, 300);
  const CFigureObject* band = mode->GetBandFigure();
  ASSERT_NE(band, nullptr);
  const uint8_t* record = band->GetRecord();
  EXPECT_EQ(shared::ReadU16LE(record + figures::kLengthAt), 58);
  ASSERT_EQ(shared::ReadU16LE(record + figures::kCountAt), 5);
  const FDMPOINT expected[] = {{0, 0}, {0, 300}, {400, 300}, {400, 0}, {0, 0}};
  for (int i = 0; i < 5; ++i) {
    const FDMPOINT p = figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * i);
    EXPECT_EQ(p.x, expected[i].x) << i;
    EXPECT_EQ(p.y, expected[i].y) << i;
  }
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(mode->AllowsPageChange(), 0);
  mode->OnLButtonUp(0, page, 400, 300);
  EXPECT_TRUE(Heard().empty());
  EXPECT_EQ(PostedCommands(), (std::vector<WPARAM>{32780, 32789}));
  ViewTest::PumpMessages();
  EXPECT_EQ(Heard(), (std::vector<std::vector<double>>{InUserUnits(5, 3, {0, 0}, {400, 300})}));
  ExpectReturnTo(before);
}

// PointMode 1 and any value outside 1-3 (a point, as the host hears it)
// report the press point alone and draw no band; a line reports both ends.
TEST_F(MousePointModeTest, APointReportsOnlyThePressPoint) {
  struct Case {
    int16_t pointMode;
    LONG type;
    bool band;
    FDMPOINT second;
  };
  for (const Case& c : {Case{1, 1, false, {0, 0}}, Case{7, 1, false, {0, 0}}, Case{0, 1, false, {0, 0}},
                        Case{2, 2, true, {300, 200}}}) {
    SCOPED_TRACE(c.pointMode);
    sink->Clear();
    CMousePointMode* mode = Start(c.pointMode, 4);
    mode->OnLButtonDown(modetest::kLeft, page, 100, 100);
    mode->OnMouseMove(modetest::kLeft, page, 300, 200);
    EXPECT_EQ(mode->GetBandFigure() != nullptr, c.band);
    mode->OnLButtonUp(0, page, 300, 200);
    ViewTest::PumpMessages();
    std::vector<double> expected = InUserUnits(4, c.type, {100, 100}, c.second);
    if (c.type != 2) expected[4] = expected[5] = 0.0;
    EXPECT_EQ(Heard(), (std::vector<std::vector<double>>{expected}));
    ExpectReturnTo(before);
  }
}

// Esc while held ends the drag only; the band goes only with PointCommand
// 2 and PointMode 3.
TEST_F(MousePointModeTest, EscapeWhileHeldKeepsTheBandUnlessAskedAndTheModeWaits) {
  struct Case {
    int16_t pointMode;
    int16_t pointCommand;
    bool bandKept;
  };
  for (const Case& c : {Case{3, 1, true}, Case{3, 2, false}, Case{2, 2, true}}) {
    SCOPED_TRACE(testing::Message() << c.pointMode << "," << c.pointCommand);
    CMousePointMode* mode = Start(c.pointMode, c.pointCommand);
    mode->OnLButtonDown(modetest::kLeft, page, 0, 0);
    mode->OnMouseMove(modetest::kLeft, page, 400, 300);
    EXPECT_EQ(mode->OnEscapeKey(0, page, 400, 300), 1);
    EXPECT_EQ(mode->GetBandFigure() != nullptr, c.bandKept);
    EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
    ViewTest::PumpMessages();
    EXPECT_EQ(doc->GetCurrentMode(), mode);
    EXPECT_TRUE(Heard().empty());
    ASSERT_EQ(doc->SetInputMode(before), 1);
  }
}

// Esc (or the right button) while waiting returns; the host hears the
// cancel only with host notify on and PointCommand 1, and once.
TEST_F(MousePointModeTest, ACancelWhileWaitingIsHeardOnlyWhenAskedFor) {
  struct Case {
    bool notify;
    int16_t pointCommand;
    bool right;
    size_t heard;
  };
  for (const Case& c : {Case{true, 1, false, 1}, Case{true, 1, true, 1}, Case{false, 1, false, 0},
                        Case{true, 3, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.notify << "," << c.pointCommand << "," << c.right);
    SetHostNotifyMode(c.notify);
    sink->Clear();
    CMousePointMode* mode = Start(1, c.pointCommand);
    doc->EventState().swallowShortcutMenu = 0;
    if (c.right) {
      EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 5, 5), 1);
      EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1) << "no context menu";
    } else {
      EXPECT_EQ(mode->OnEscapeKey(0, page, 5, 5), 1);
    }
    ViewTest::PumpMessages();
    ExpectReturnTo(before);
    EXPECT_EQ(Heard(), std::vector<std::vector<double>>(c.heard, {1, -1, 0, 0, 0, 0}));
  }
}

// Replaced before any press, with PointCommand 1 and host notify on: the
// end fires the cancel at once; after an answer it fires nothing more.
TEST_F(MousePointModeTest, ReplacedBeforeAnyPressTheEndFiresTheCancel) {
  SetHostNotifyMode(true);
  Start(3, 1);
  ASSERT_EQ(doc->SetInputMode(2), 1);
  EXPECT_EQ(Heard(), (std::vector<std::vector<double>>{{1, -1, 0, 0, 0, 0}}));
  sink->Clear();
  CMousePointMode* mode = Start(1, 1);
  mode->OnLButtonDown(modetest::kLeft, page, 100, 100);
  mode->OnLButtonUp(0, page, 100, 100);
  ViewTest::PumpMessages();
  ASSERT_EQ(doc->SetInputMode(2), 1);
  std::vector<double> answer = InUserUnits(1, 1, {100, 100}, {0, 0});
  answer[4] = answer[5] = 0.0;
  EXPECT_EQ(Heard(), (std::vector<std::vector<double>>{answer}));
}

// Ctrl at the press starts from the document's last input point.
TEST_F(MousePointModeTest, CtrlStartsFromTheLastInputPoint) {
  const POINT kept = doc->GetLastInputCompanion();
  doc->SetLastInputCompanion(POINT{-2000, -1000});
  CMousePointMode* mode = Start(3, 1);
  mode->OnLButtonDown(modetest::kLeft | MK_CONTROL, page, 500, 500);
  const uint8_t* record = mode->GetBandFigure()->GetRecord();
  const FDMPOINT first = figures::ReadRecordPoint(record + figures::kListPointsAt);
  EXPECT_EQ(first.x, -2000);
  EXPECT_EQ(first.y, -1000);
  doc->SetLastInputCompanion(kept);
}

// However the drag ends, the coordinate window stops measuring the record
// it was given while the button was held.
TEST_F(MousePointModeTest, EveryEndOfTheDragEndsTheCoordinateWindowsMeasuring) {
  CDravControlApp* app = doc->GetApp();
  const modetest::CoordinateWindowShown coordinates(*app);
  CCoordinateWindow* window = coordinates.Get();
  ASSERT_NE(window, nullptr);
  using End = std::function<void(CMousePointMode*)>;
  struct Case {
    const char* name;
    End end;
  };
  const Case cases[] = {
      {"release", [&](CMousePointMode* m) { m->OnLButtonUp(0, page, 400, 300); }},
      {"escape", [&](CMousePointMode* m) { m->OnEscapeKey(0, page, 400, 300); }},
      {"right button", [&](CMousePointMode* m) { m->OnRButtonDown(0, page, 400, 300); }},
      {"mode replaced", [&](CMousePointMode*) { doc->SetInputMode(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMousePointMode* mode = Start(3, 4);
    mode->OnLButtonDown(modetest::kLeft, page, 0, 0);
    mode->OnMouseMove(modetest::kLeft, page, 400, 300);
    ASSERT_NE(mode->GetBandFigure(), nullptr);
    app->ShowCoordinateValue(mode->GetBandFigure()->GetRecord(), 5, 0);
    ASSERT_TRUE(window->IsMeasuring());
    c.end(mode);
    EXPECT_FALSE(window->IsMeasuring());
    ViewTest::PumpMessages();
    doc->SetInputMode(1);
  }
}

}  // namespace
