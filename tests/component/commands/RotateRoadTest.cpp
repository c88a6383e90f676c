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
#include "RoadPane.h"
#include "TestSupport.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"

namespace {

using membercalls::B;
using membercalls::D;
using membercalls::S;
using membercalls::Value;

constexpr int kTurnRoadCategory = 25;

class RotateRoadTest : public MacroEditTest {
 protected:
  void SetUp() override {
    MacroEditTest::SetUp();
    ASSERT_TRUE(roadtest::RoadPane::LayOut(container->Window(), view->m_hWnd, pane));
    road = roadtest::RoadPane(pane);
    // A horizontal line 2540 long whose middle is (2540, 1905) from the
    // page's corner.
    std::vector<uint8_t> line(32, 0);
    line[0] = 1;
    shared::PutU16LE(line.data() + figures::kKindWordAt, 0x6001);
    shared::PutU16LE(line.data() + figures::kLengthAt, 32);
    const int32_t v[] = {roadtest::kPageCorner + 1270, roadtest::kPageCorner + 1905,
                         roadtest::kPageCorner + 3810, roadtest::kPageCorner + 1905};
    for (int i = 0; i < 4; ++i) shared::PutI32LE(line.data() + 16 + 4 * i, v[i]);
    ASSERT_EQ(Doc()->AppendFigure(Page(), line.data()), 1);
    ASSERT_EQ(Doc()->SetInputMode(1), 1);
    road.Repaint();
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

  roadtest::RoadPane road;
};

TEST_F(RotateRoadTest, AClickedLineIsTurnedBy6003AndUndoAndRedoTakeItBackAndAgain) {
  const std::vector<uint8_t> straight = Figure(Page(), 0);
  road.Click(road.X(2540 + 400), road.Y(1905));
  ASSERT_EQ(Manager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  road.Repaint();
  const testsupport::Picture before = road.Written("rotate-road-before.png");
  // A quarter turn about the line's middle.
  const FDMPOINT middle{roadtest::kPageCorner + 2540, roadtest::kPageCorner + 1905};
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
  road.Repaint();
  const testsupport::Picture turnedPicture = road.Written("rotate-road-turned.png");
  ASSERT_EQ(turnedPicture.width, before.width);
  ASSERT_EQ(turnedPicture.height, before.height);
  // Away from the selection's handles: the line's left part is gone, its
  // new upper part drawn.
  EXPECT_TRUE(road.Differs(before, turnedPicture, road.X(1270 + 400), road.Y(1905)))
      << "the old line is gone";
  EXPECT_TRUE(road.Differs(before, turnedPicture, road.X(2540), road.Y(1905 - 800)))
      << "the turned line shows";

  undo->Undo(0);
  EXPECT_EQ(Figure(Page(), 0), straight);
  road.Repaint();
  const testsupport::Picture back = road.Written("rotate-road-back.png");
  EXPECT_FALSE(road.Differs(before, back, road.X(1270 + 400), road.Y(1905))) << "the line is back";
  EXPECT_FALSE(road.Differs(before, back, road.X(2540), road.Y(1905 - 800)));

  undo->Redo();
  EXPECT_EQ(Figure(Page(), 0), turned);
  road.Repaint();
  const testsupport::Picture again = road.Written("rotate-road-again.png");
  EXPECT_TRUE(road.Differs(before, again, road.X(2540), road.Y(1905 - 800))) << "turned again";
}

}  // namespace
