// The rotation road through fed input: in a view control of the host's
// container a click selects a line, the document's EC 6003 turns it by the
// edit setup's angle about its middle in one undo group of category 25,
// and undo and redo take it back and turn it again; the pane, written as a
// PNG and read back, shows the line turned, back and turned again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "MacroPaneFixture.h"
#include "PaneProbe.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/Timer.h"

namespace {

using membercalls::B;
using membercalls::D;
using membercalls::S;
using membercalls::Value;

constexpr int32_t kTurnRoadPageCorner = -16384;
// At zoom 1000 twelve pixels show 127 document units.
constexpr int kTurnRoadPixels = 12;
constexpr int kTurnRoadUnits = 127;
constexpr UINT kTurnRoadGesturePause = 1000;
constexpr int kTurnRoadCategory = 25;

class RotateRoadTest : public MacroEditTest {
 protected:
  void SetUp() override {
    MacroEditTest::SetUp();
    MoveWindow(container->Window(), 0, 0, 700, 600, TRUE);
    MoveWindow(view->m_hWnd, 0, 0, 640, 560, TRUE);
    pane->SetDisplayMargin(0);
    ASSERT_EQ(panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize), 1);
    pane->SetSnapKinds(0);
    pane->SetSnapMode(0);
    // A horizontal line 2540 long whose middle is (2540, 1905) from the
    // page's corner.
    std::vector<uint8_t> line(32, 0);
    line[0] = 1;
    shared::PutU16LE(line.data() + figures::kKindWordAt, 0x6001);
    shared::PutU16LE(line.data() + figures::kLengthAt, 32);
    const int32_t v[] = {kTurnRoadPageCorner + 1270, kTurnRoadPageCorner + 1905,
                         kTurnRoadPageCorner + 3810, kTurnRoadPageCorner + 1905};
    for (int i = 0; i < 4; ++i) shared::PutI32LE(line.data() + 16 + 4 * i, v[i]);
    ASSERT_EQ(Doc()->AppendFigure(Page(), line.data()), 1);
    ASSERT_EQ(Doc()->SetInputMode(1), 1);
    Repaint();
  }

  // A member of the document (EC) or of its EditSetup, as a macro calls it.
  int32_t EC(int16_t number) {
    shared::OwnedScriptValue ignored;
    return membercalls::Call(Doc(), u"EC", kSprInvokeMethod, {S(number)}, &ignored);
  }
  int32_t Setup(const char16_t* name, std::vector<Value> args) {
    shared::OwnedScriptValue held;
    EXPECT_EQ(membercalls::Call(Doc(), u"EditSetup", kSprInvokeGet, {}, &held), 0);
    IScriptObject* object = held.GetObject();
    shared::OwnedScriptValue ignored;
    const int32_t error = setupcalls::CallObject(object, name, kSprInvokeMethod, args, &ignored);
    if (object) object->Release();
    return error;
  }

  void Repaint() {
    InvalidateRect(pane->m_hWnd, nullptr, TRUE);
    UpdateWindow(pane->m_hWnd);
    PumpMessages();
  }
  void Click(int x, int y) {
    POINT p{x, y};
    ClientToScreen(pane->m_hWnd, &p);
    BwFeedMouseMove(p.x, p.y);
    PumpMessages();
    BwFeedMouseButton(VK_LBUTTON, true);
    PumpMessages();
    BwFeedMouseButton(VK_LBUTTON, false);
    PumpMessages();
    BwAdvanceClock(kTurnRoadGesturePause);
    PumpMessages();
  }
  int X(int32_t units) const {
    return pane->DocToClientX(kTurnRoadPageCorner) + units * kTurnRoadPixels / kTurnRoadUnits;
  }
  int Y(int32_t units) const {
    return pane->DocToClientY(kTurnRoadPageCorner) + units * kTurnRoadPixels / kTurnRoadUnits;
  }
  // The pane's window written as a PNG and decoded again.
  testsupport::Picture Written(const std::string& name) {
    return testsupport::WrittenWindowPicture(pane->m_hWnd, name);
  }
  // Whether the 3 x 3 pixels around a pane pixel differ between two
  // pictures of its top-level window.
  bool Differs(const testsupport::Picture& a, const testsupport::Picture& b, int x, int y) {
    return testsupport::WindowPicturesDiffer(pane->m_hWnd, a, b, x, y);
  }
};

TEST_F(RotateRoadTest, AClickedLineIsTurnedBy6003AndUndoAndRedoTakeItBackAndAgain) {
  const std::vector<uint8_t> straight = Figure(Page(), 0);
  Click(X(2540 + 400), Y(1905));
  ASSERT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  Repaint();
  const testsupport::Picture before = Written("rotate-road-before.png");
  // A quarter turn about the line's middle.
  const FDMPOINT middle{kTurnRoadPageCorner + 2540, kTurnRoadPageCorner + 1905};
  ASSERT_EQ(
      Setup(u"SetRotate", {B(false), S(0), S(1), B(false), B(true), D(Doc()->ToUserXReal(middle.x)),
                           D(Doc()->ToUserYReal(middle.y)), D(90)}),
      0);
  CUndoManager* undo = Doc()->GetUndoManager();
  const int history = undo->GetHistoryCount();
  ASSERT_EQ(EC(6003), 0);
  EXPECT_EQ(undo->GetHistoryCount(), history + 1) << "one group";
  ASSERT_NE(undo->GetActiveList()->GetUndoHead(), nullptr);
  EXPECT_EQ(undo->GetActiveList()->GetUndoHead()->GetCategory(), kTurnRoadCategory);
  const std::vector<uint8_t> turned = Figure(Page(), 0);
  EXPECT_EQ(shared::ReadI32LE(turned.data() + 16), middle.x);
  EXPECT_EQ(shared::ReadI32LE(turned.data() + 24), middle.x);
  Repaint();
  const testsupport::Picture turnedPicture = Written("rotate-road-turned.png");
  ASSERT_EQ(turnedPicture.width, before.width);
  ASSERT_EQ(turnedPicture.height, before.height);
  // Away from the selection's handles: the line's left part is gone, its
  // new upper part drawn.
  EXPECT_TRUE(Differs(before, turnedPicture, X(1270 + 400), Y(1905))) << "the old line is gone";
  EXPECT_TRUE(Differs(before, turnedPicture, X(2540), Y(1905 - 800))) << "the turned line shows";

  undo->Undo(0);
  EXPECT_EQ(Figure(Page(), 0), straight);
  Repaint();
  const testsupport::Picture back = Written("rotate-road-back.png");
  EXPECT_FALSE(Differs(before, back, X(1270 + 400), Y(1905))) << "the line is back";
  EXPECT_FALSE(Differs(before, back, X(2540), Y(1905 - 800)));

  undo->Redo();
  EXPECT_EQ(Figure(Page(), 0), turned);
  Repaint();
  const testsupport::Picture again = Written("rotate-road-again.png");
  EXPECT_TRUE(Differs(before, again, X(2540), Y(1905 - 800))) << "turned again";
}

}  // namespace
