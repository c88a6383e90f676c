// The transform, order and lock commands as a macro runs them: the edit
// setup's presets (SetMove, SetExpand, SetRotate, SetSkew, SetMirror) and
// the EC numbers 6001-6005, 6027, 6028 and 6039-6044 of a document in a
// view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "EditCommandFixture.h"
#include "OleItemFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/CopiedFrameItems.h"
#include "edit/DeleteFiguresCommand.h"
#include "edit/DivideFigureCommand.h"
#include "edit/DragTransformCommand.h"
#include "edit/MirrorCommand.h"
#include "edit/PageCopyCommands.h"
#include "edit/RotateCommand.h"
#include "edit/ScaleCommand.h"
#include "edit/TransformUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shell/DravEvents.h"
#include "shell/DravItemContainer.h"
#include "shell/ECRouter.h"
#include "shell/OleItems.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"

namespace {

using membercalls::B;
using membercalls::D;
using membercalls::S;
using membercalls::Value;
using undotest::Bytes;

constexpr int32_t kBadValue = 0x2020BE9;
constexpr int32_t kPageFull = 0x2020CAA;
constexpr int32_t kInvalidResult = 0x2020BAE;
constexpr int32_t kNoSelection = 0x2020B21;
constexpr int32_t kOneFigureOnly = 0x2020B35;
constexpr LONG kInvalidCopiesInquiry = 0x2021153;
constexpr UINT kEditMacroRequest = 0x500;
// The EC number that steps the text scaling mode 0, 1, 2, 0.
constexpr int16_t kCycleStep = 5063;

FDMPOINT Start(const Bytes& line) {
  return {shared::ReadI32LE(line.data() + 16), shared::ReadI32LE(line.data() + 20)};
}
FDMPOINT End(const Bytes& line) {
  return {shared::ReadI32LE(line.data() + 24), shared::ReadI32LE(line.data() + 28)};
}

class TransformCommandsTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    // The user's origin: the presets' coordinates count from it.
    origin = {doc->FromUserX(0), doc->FromUserY(0)};
    while (ec_router::GetCycleValue() != 0) ec_router::StepCycleValue();
  }
  void TearDown() override {
    while (ec_router::GetCycleValue() != 0) ec_router::StepCycleValue();
    EditCommandTest::TearDown();
  }

  // A member of the document's EditSetup called as a macro calls it.
  int32_t Setup(const char16_t* name, std::vector<Value> args) {
    shared::OwnedScriptValue held;
    EXPECT_EQ(membercalls::Call(doc, u"EditSetup", kSprInvokeGet, {}, &held), 0);
    IScriptObject* object = held.GetObject();
    shared::OwnedScriptValue ignored;
    const int32_t error = setupcalls::CallObject(object, name, kSprInvokeMethod, args, &ignored);
    if (object) object->Release();
    return error;
  }
  void Put(const char16_t* name, Value value) {
    shared::OwnedScriptValue held;
    ASSERT_EQ(membercalls::Call(doc, u"EditSetup", kSprInvokeGet, {}, &held), 0);
    IScriptObject* object = held.GetObject();
    shared::OwnedScriptValue ignored;
    EXPECT_EQ(setupcalls::CallObject(object, name, kSprInvokePut, {value}, &ignored), 0);
    if (object) object->Release();
  }
  // User millimetres of a document length.
  static double Mm(int32_t units) { return units / 40.0; }
  // The common preset arguments: remain, continue, count, centre by
  // mouse, by value, and the centre at the user's origin.
  static std::vector<Value> Preset(bool remain, int16_t mode, int16_t count) {
    return {B(remain), S(mode), S(count), B(false), B(true), D(0), D(0)};
  }
  int Append(const Bytes& record) { return EditCommandTest::Append(record); }
  // A line from origin + (x1, y1) to origin + (x2, y2).
  Bytes LineAt(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
    return figtest::Line(origin.x + x1, origin.y + y1, origin.x + x2, origin.y + y2);
  }
  // The store's mark on the first count figures of the page, as the
  // figure-edit mode leaves them.
  void MarkLeading(int count) {
    HFDM store = doc->GetStore();
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    for (int n = 0; n < count; ++n) {
      Bytes record = RecordAt(n);
      shared::PutU16LE(record.data(), shared::ReadU16LE(record.data()) | figures::kFlagStoreMark);
      ASSERT_TRUE(FdmSelectEditPage(store, &set, page) && FdmSelectPage(store, &set, page));
      ASSERT_TRUE(FdmReplaceFigure(store, n, record.data()));
      ASSERT_TRUE(FdmSetFigureMark(store, n, 1));
    }
    ASSERT_EQ(doc->CountLeadingMarkedFigures(doc->GetPageSet(), page), count);
  }
  // The wait-guidance values fired, in order.
  std::vector<LONG> WaitGuidance() const {
    std::vector<LONG> values;
    for (const RouteEvent& event : sink->events) {
      if (event.id == kEventWaitGuidance) values.push_back(event.args.at(0).lVal);
    }
    return values;
  }
  // The edit-macro requests waiting for the view; taken off its queue.
  int TakeEditMacroRequests() {
    int count = 0;
    MSG msg;
    while (PeekMessageW(&msg, view->m_hWnd, kEditMacroRequest, kEditMacroRequest, PM_REMOVE)) {
      ++count;
    }
    return count;
  }

  FDMPOINT origin{};
};

// Copies of a move: divided, copy k of n lies trunc(k/n x offset) away
// (toward zero: the negative y offset of -402.5... units), repeated k x the
// offset; the source stays and the selection holds the copies.
TEST_F(TransformCommandsTest, MoveCopiesTakeTheirShareOfTheOffset) {
  struct Case {
    int16_t mode;
    int16_t count;
  };
  for (const Case c : {Case{1, 4}, Case{2, 3}}) {
    SCOPED_TRACE(c.mode);
    ClearPage();
    const Bytes source = LineAt(0, 0, 100, 0);
    Select({Append(source)});
    std::vector<Value> args = Preset(true, c.mode, c.count);
    args.push_back(D(10.05));
    args.push_back(D(-10.05));
    ASSERT_EQ(Setup(u"SetMove", args), 0);
    const FDMPOINT offset{doc->FromUserX(10.05) - origin.x, doc->FromUserY(-10.05) - origin.y};
    ASSERT_NE(offset.x % 4, 0) << "the divided shares truncate";
    ASSERT_EQ(EC(6001), 0);
    ASSERT_EQ(Count(), 1 + c.count);
    EXPECT_EQ(RecordAt(0), source);
    for (int k = 1; k <= c.count; ++k) {
      SCOPED_TRACE(k);
      const int64_t x = c.mode == 1 ? int64_t{k} * offset.x / c.count : int64_t{k} * offset.x;
      const int64_t y = c.mode == 1 ? int64_t{k} * offset.y / c.count : int64_t{k} * offset.y;
      EXPECT_EQ(Start(RecordAt(k)).x, Start(source).x + x);
      EXPECT_EQ(Start(RecordAt(k)).y, Start(source).y + y);
    }
    std::vector<int> copies;
    for (int k = 1; k <= c.count; ++k) copies.push_back(k);
    EXPECT_EQ(Current(), copies);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), std::vector<Bytes>{source}) << "undo takes every copy";
  }
}

// A move within one plane: with the plane filter the targets on other
// planes are dropped before the run and stay where they were; without it
// every target moves and takes the plane byte.
TEST_F(TransformCommandsTest, ThePlaneFilterMovesOnlyTheFiguresOfThePlane) {
  struct Case {
    int32_t filter;
    std::vector<bool> moved;
  };
  const uint8_t planes[] = {1, 3, 2, 3};
  for (const Case& c : {Case{1, {false, true, false, true}}, Case{0, {true, true, true, true}}}) {
    SCOPED_TRACE(c.filter);
    ClearPage();
    std::vector<Bytes> lines;
    for (int i = 0; i < 4; ++i) {
      lines.push_back(LineAt(0, 100 * i, 100, 100 * i));
      lines.back()[figures::kPlaneAt] = planes[i];
      Append(lines.back());
    }
    Select({0, 1, 2, 3});
    DragTransformParams params;
    params.offset = {400, 0};
    params.planeOption = 3;
    params.planeFilter = c.filter;
    CDragTransformCommand command(doc, params);
    ASSERT_EQ(selection->ExecuteCommand(command, nullptr), 1);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Bytes record = RecordAt(i);
      const int32_t dx = c.moved[static_cast<size_t>(i)] ? 400 : 0;
      EXPECT_EQ(Start(record).x, Start(lines[static_cast<size_t>(i)]).x + dx);
      EXPECT_EQ(record[figures::kPlaneAt], c.moved[static_cast<size_t>(i)] ? 3 : planes[i]);
    }
  }
}

// A move with the region flag hands its figures' new extent to the region
// service, which is not built yet and refuses: the run fails with
// 0x2020BC2 and its group is rolled back, the figures where they were.
TEST_F(TransformCommandsTest, AMoveWithTheRegionFlagFailsWhileTheRegionServiceRefuses) {
  const Bytes line = LineAt(0, 0, 100, 0);
  Select({Append(line)});
  const int history = Manager()->GetHistoryCount();
  DragTransformParams params;
  params.offset = {400, 0};
  params.regionFlag = 1;
  CDragTransformCommand command(doc, params);
  int32_t raised = 0;
  try {
    selection->ExecuteCommand(command, nullptr);
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  EXPECT_EQ(raised, 0x2020BC2);
  EXPECT_EQ(PageRecords(page), std::vector<Bytes>{line});
  EXPECT_EQ(Manager()->GetHistoryCount(), history);
}

// Copies of marked figures go to the end of the leading marked block, so
// that it stays first; the ordinary copies follow the page's figures.
TEST_F(TransformCommandsTest, CopiesOfMarkedFiguresStayInTheLeadingBlock) {
  const Bytes m0 = LineAt(0, 0, 100, 0);
  const Bytes m1 = LineAt(0, 100, 100, 100);
  const Bytes o2 = LineAt(0, 200, 100, 200);
  Append(m0);
  Append(m1);
  Append(o2);
  MarkLeading(2);
  Select({0, 2});
  std::vector<Value> args = Preset(true, 0, 1);
  args.push_back(D(Mm(400)));
  args.push_back(D(0));
  ASSERT_EQ(Setup(u"SetMove", args), 0);
  ASSERT_EQ(EC(6001), 0);
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(doc->CountLeadingMarkedFigures(doc->GetPageSet(), page), 3);
  EXPECT_EQ(Start(RecordAt(2)).x, Start(m0).x + 400) << "the marked copy ends the block";
  EXPECT_EQ(Start(RecordAt(3)).y, Start(o2).y) << "the ordinary source moved up one";
  EXPECT_EQ(Start(RecordAt(3)).x, Start(o2).x);
  EXPECT_EQ(Start(RecordAt(4)).x, Start(o2).x + 400);
  EXPECT_EQ(Start(RecordAt(4)).y, Start(o2).y);
  EXPECT_EQ(Current(), (std::vector<int>{2, 4}));
}

// 29999 figures and two copies of one would pass 30000: refused before
// anything changes.
TEST_F(TransformCommandsTest, CopiesThatWouldOverfillThePageAreRefusedFirst) {
  const Bytes line = LineAt(0, 0, 100, 0);
  for (int n = 0; n < 29999; ++n) {
    ASSERT_EQ(doc->AppendFigure(page, const_cast<uint8_t*>(line.data())), 1);
  }
  Select({0});
  std::vector<Value> args = Preset(true, 2, 2);
  args.push_back(D(Mm(400)));
  args.push_back(D(0));
  ASSERT_EQ(Setup(u"SetMove", args), 0);
  const int history = Manager()->GetHistoryCount();
  EXPECT_EQ(EC(6001), kPageFull);
  EXPECT_EQ(Count(), 29999);
  EXPECT_EQ(Manager()->GetHistoryCount(), history);
}

// One invalid copy of three (its x would pass 32 bits) is asked about
// once: declining leaves the page and the history as they were, going on
// writes the valid copies only.
TEST_F(TransformCommandsTest, AnInvalidCopyOfSeveralIsAskedAboutOnce) {
  struct Case {
    LONG answer;
    int figures;
  };
  for (const Case c : {Case{2, 1}, Case{5, 3}}) {
    SCOPED_TRACE(c.answer);
    ClearPage();
    const Bytes source = LineAt(0, 0, 100, 0);
    Select({Append(source)});
    std::vector<Value> args = Preset(true, 2, 3);
    // 900,000,000 units: the third copy lies beyond 2^31.
    args.push_back(D(Mm(900000000)));
    args.push_back(D(0));
    ASSERT_EQ(Setup(u"SetMove", args), 0);
    ASSERT_EQ(doc->FromUserX(Mm(900000000)) - origin.x, 900000000);
    const int history = Manager()->GetHistoryCount();
    sink->Clear();
    sink->answer = c.answer;
    EXPECT_EQ(EC(6001), 0);
    sink->answer.reset();
    EXPECT_EQ(edittest::InquiryMessages(*sink), (std::vector<LONG>{kInvalidCopiesInquiry}));
    const RouteEvent& inquiry =
        *std::find_if(sink->events.begin(), sink->events.end(),
                      [](const RouteEvent& event) { return event.id == kEventXbwInquire; });
    EXPECT_EQ(inquiry.args.at(1).lVal, 1) << "button set";
    ASSERT_EQ(Count(), c.figures);
    EXPECT_EQ(RecordAt(0), source);
    EXPECT_EQ(Manager()->GetHistoryCount(), c.answer == 5 ? history + 1 : history);
    EXPECT_EQ(WaitGuidance(), (std::vector<LONG>{1, 0}));
  }
}

// A single result the store cannot hold raises 0x2020BAE; the wait guidance
// is closed all the same and the figure stays.
TEST_F(TransformCommandsTest, AnInvalidSingleResultRaisesAndTheGuidanceEnds) {
  const Bytes line = figtest::Line(2100000000, 0, 2100000100, 0);
  Select({Append(line)});
  std::vector<Value> args = Preset(false, 0, 1);
  args.push_back(D(Mm(100000000)));
  args.push_back(D(0));
  ASSERT_EQ(Setup(u"SetMove", args), 0);
  sink->Clear();
  EXPECT_EQ(EC(6001), kInvalidResult);
  EXPECT_EQ(RecordAt(0), line);
  EXPECT_EQ(WaitGuidance(), (std::vector<LONG>{1, 0}));
}

// A run asks the view to run the figures' edit macros; not while the input
// mode is one of 5-9.
TEST_F(TransformCommandsTest, ARunAsksTheViewForTheEditMacrosOutsideModes5To9) {
  Select({Append(LineAt(0, 0, 100, 0))});
  ASSERT_EQ(Setup(u"SetRotate", {B(false), S(0), S(1), B(false), B(true), D(0), D(0), D(90)}), 0);
  TakeEditMacroRequests();
  ASSERT_EQ(EC(6003), 0);
  EXPECT_EQ(TakeEditMacroRequests(), 1);
  ASSERT_EQ(EC(6006), 0);
  ASSERT_EQ(doc->GetInputModeType(), 5);
  Select({0});
  ASSERT_EQ(EC(6003), 0);
  EXPECT_EQ(TakeEditMacroRequests(), 0);
}

// SetRotate(d) stores 23040 - d x 64: 270 degrees give 5760, which takes
// (100, 0) about the centre to (0, 100); 90 degrees are kept as 17280.
TEST_F(TransformCommandsTest, RotationByTheAngleSetRotateKeeps) {
  Select({Append(LineAt(100, 0, 200, 0))});
  ASSERT_EQ(Setup(u"SetRotate", {B(false), S(0), S(1), B(false), B(true), D(0), D(0), D(270)}), 0);
  ASSERT_EQ(EC(6003), 0);
  EXPECT_EQ(Start(RecordAt(0)).x, origin.x);
  EXPECT_EQ(Start(RecordAt(0)).y, origin.y + 100);
  EXPECT_EQ(End(RecordAt(0)).y, origin.y + 200);
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  EXPECT_EQ(last.x, origin.x) << "the last input point is the result's top-left corner";
  EXPECT_EQ(last.y, origin.y + 100);
  auto* head = dynamic_cast<CRotateUndo*>(Manager()->GetActiveList()->GetUndoHead());
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetAngle(), 5760);
  EXPECT_EQ(head->GetCategory(), 25);

  ASSERT_EQ(Setup(u"SetRotate", {B(false), S(0), S(1), B(false), B(true), D(0), D(0), D(90)}), 0);
  ASSERT_EQ(EC(6003), 0);
  head = dynamic_cast<CRotateUndo*>(Manager()->GetActiveList()->GetUndoHead());
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetAngle(), 17280);
}

// Repeated copies of a rotation by 8000: 8000, 16000 and 24000 - 23040 =
// 960.
TEST_F(TransformCommandsTest, RepeatedRotationCopiesTurnByMultiplesOfTheAngle) {
  const Bytes source = LineAt(1000, 0, 2000, 0);
  Select({Append(source)});
  // 23040 - 235 x 64 = 8000.
  ASSERT_EQ(Setup(u"SetRotate", {B(true), S(2), S(3), B(false), B(true), D(0), D(0), D(235)}), 0);
  ASSERT_EQ(EC(6003), 0);
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(RecordAt(0), source);
  const int32_t angles[] = {8000, 16000, 960};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const double theta = angles[k - 1] * std::numbers::pi / 11520;
    const FDMPOINT start = Start(RecordAt(k));
    EXPECT_NEAR(start.x - origin.x, 1000 * std::cos(theta), 1);
    EXPECT_NEAR(start.y - origin.y, 1000 * std::sin(theta), 1);
  }
  const std::vector<Bytes> copied = PageRecords(page);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), std::vector<Bytes>{source}) << "undo takes every copy";
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), copied);
}

// The drags the trackers feed: a rotation with Shift from 0 to 3000 snaps
// to 2880 (45 degrees); a kind-1 scale follows the axis the pointer moved
// relatively further on.
TEST_F(TransformCommandsTest, DraggedRotationAndScaleFollowTheirConstraints) {
  CRotateCommand rotate(doc);
  rotate.SetReferencePoint({0, 0});
  rotate.SetStartPoint({1000, 0});
  const double theta = 3000 * std::numbers::pi / 11520;
  const auto x = static_cast<int32_t>(std::lround(1000 * std::cos(theta)));
  const auto y = static_cast<int32_t>(std::lround(1000 * std::sin(theta)));
  rotate.Track(0, x, y, 0);
  const int32_t free = rotate.GetAngle();
  ASSERT_NEAR(std::abs(free), 3000, 2);
  rotate.Track(CFigureTransformCommand::kShiftKey, x, y, 0);
  EXPECT_EQ(rotate.GetAngle(), free > 0 ? 2880 : -2880);

  struct Case {
    FDMPOINT pointer;
    double factor;
  };
  for (const Case c : {Case{{1500, 3000}, 3.0}, Case{{3000, 1500}, 3.0}, Case{{500, 1000}, 1.0}}) {
    CScaleCommand scale(doc, 0);
    scale.SetReferencePoint({0, 0});
    scale.SetStartPoint({1000, 1000});
    scale.Track(0, c.pointer.x, c.pointer.y, CScaleCommand::kProportionalCorner);
    EXPECT_EQ(scale.GetScaleX(), c.factor);
    EXPECT_EQ(scale.GetScaleY(), c.factor);
  }
}

// A slant of kind 1 by 100 % moves a point one unit below the centre one
// unit right, and leaves a special figure a plain composite.
TEST_F(TransformCommandsTest, SkewSlantsAndMakesASpecialFigurePlain) {
  Bytes special = seltest::Composite(doc->GetStore(), figures::kSpecialFigure,
                                     {LineAt(0, 100, 0, 200), LineAt(0, 300, 100, 300)});
  // Its parameters: the special kind 3.
  Bytes parameters(8, 0);
  shared::PutU16LE(parameters.data(), 3);
  ASSERT_EQ(FdmSetFigureData(doc->GetStore(), special.data(), 5, parameters.data(), 8), 1);
  // Between two figures the special figure does not lean: the record that
  // loses its parameters shrinks and is written back at its number.
  const Bytes before = LineAt(5000, 0, 5100, 0);
  const Bytes after = LineAt(6000, 0, 6100, 0);
  Append(before);
  const uint16_t size = shared::ReadU16LE(special.data() + figures::kLengthAt);
  Select({Append(special)});
  Append(after);
  ASSERT_EQ(
      Setup(u"SetSkew", {S(1), B(false), S(0), S(1), B(false), B(true), D(0), D(0), D(100), D(0)}),
      0);
  ASSERT_EQ(EC(6004), 0);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(RecordAt(0), before);
  EXPECT_EQ(RecordAt(2), after);
  const Bytes skewed = RecordAt(1);
  EXPECT_LT(shared::ReadU16LE(skewed.data() + figures::kLengthAt), size);
  EXPECT_EQ(skewed[figures::kCompositeSubtypeAt], figures::kPlainGroup);
  const uint8_t* child = CompositeChildAt(skewed.data(), 0);
  const Bytes first(child, child + 32);
  EXPECT_EQ(Start(first).x, origin.x + 100);
  EXPECT_EQ(End(first).x, origin.x + 200);
}

// Kinds that set no factors are refused before anything changes: a skew
// kind of 4 (left by SetExpand) and a scale kind of 0 (a fresh program's).
TEST_F(TransformCommandsTest, ScaleAndSkewKindsThatSetNoFactorsAreRefused) {
  const Bytes line = LineAt(0, 0, 100, 0);
  Select({Append(line)});
  ASSERT_EQ(Setup(u"SetExpand", {S(4), B(false), S(0), S(1), B(false), B(true), D(0), D(0)}), 0);
  const int history = Manager()->GetHistoryCount();
  EXPECT_EQ(EC(6004), kBadValue);
  doc->GetEditSetup()->m_transWay = 0;
  EXPECT_EQ(EC(6002), kBadValue);
  EXPECT_EQ(RecordAt(0), line);
  EXPECT_EQ(Manager()->GetHistoryCount(), history);
}

// Scale kind 2 by 50 % about the origin halves x only.
TEST_F(TransformCommandsTest, ScaleKind2HalvesXOnly) {
  Select({Append(LineAt(200, 100, 400, 300))});
  ASSERT_EQ(Setup(u"SetExpand", {S(2), B(false), S(0), S(1), B(false), B(true), D(0), D(0)}), 0);
  Put(u"AffineRatioX", D(50));
  ASSERT_EQ(EC(6002), 0);
  EXPECT_EQ(Start(RecordAt(0)).x, origin.x + 100);
  EXPECT_EQ(Start(RecordAt(0)).y, origin.y + 100);
  EXPECT_EQ(End(RecordAt(0)).x, origin.x + 200);
  EXPECT_EQ(End(RecordAt(0)).y, origin.y + 300);
}

// Doubling a text frame in text scaling mode 0 doubles its characters;
// mode 1 keeps them; the frame doubles in both.
TEST_F(TransformCommandsTest, ScalingATextFrameScalesItsCharactersInMode0Only) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    ClearPage();
    if (mode == 1) {
      ASSERT_EQ(EC(kCycleStep), 0);
    }
    ASSERT_EQ(ec_router::GetCycleValue(), mode);
    doc->GetCharStyle()->m_charSize = 100;
    CTextFrameEditor editor(doc);
    editor.ApplyTextSetup();
    const Bytes frame = editor.CreateFrameRecord(
        {origin.x + 400, origin.y + 400, origin.x + 800, origin.y + 600}, 0);
    const int32_t size = CTextFrameEditor::RecordCharSize(frame.data());
    Select({Append(frame)});
    ASSERT_EQ(Setup(u"SetExpand", {S(1), B(false), S(0), S(1), B(false), B(true), D(0), D(0)}), 0);
    Put(u"AffineRatioX", D(200));
    ASSERT_EQ(EC(6002), 0);
    std::vector<uint8_t> back(28000);
    ASSERT_GT(doc->ReadFigure(page, 0, back.data(), static_cast<int>(back.size()), FDM_PART_WHOLE),
              0);
    EXPECT_EQ(CTextFrameEditor::RecordCharSize(back.data()), mode == 0 ? 2 * size : size);
    EXPECT_EQ(shared::ReadI32LE(back.data() + figures::kTextFrameRectAt), origin.x + 800);
  }
}

// Mirror kind 1 about a vertical axis through x 1000 takes 1200 to 800;
// kind 3 about two equal points changes nothing.
TEST_F(TransformCommandsTest, MirrorAboutAnAxisAndAboutNoAxis) {
  const Bytes line = LineAt(1200, 0, 1300, 50);
  Select({Append(line)});
  ASSERT_EQ(Setup(u"SetMirror", {S(1), B(false), B(false), D(Mm(1000)), D(0)}), 0);
  ASSERT_EQ(EC(6005), 0);
  EXPECT_EQ(Start(RecordAt(0)).x, origin.x + 800);
  EXPECT_EQ(End(RecordAt(0)).x, origin.x + 700);
  EXPECT_EQ(End(RecordAt(0)).y, origin.y + 50);
  const Bytes mirrored = RecordAt(0);
  ASSERT_EQ(Setup(u"SetMirror",
                  {S(3), B(false), B(false), D(Mm(500)), D(Mm(500)), D(Mm(500)), D(Mm(500))}),
            0);
  ASSERT_EQ(EC(6005), 0);
  EXPECT_EQ(RecordAt(0), mirrored);
}

// A mirror axis kind other than 1-3 fails the run: 0x2020BC2, the group
// rolled back and the figure as it was.
TEST_F(TransformCommandsTest, AMirrorOfAnUnknownAxisKindFailsAndChangesNothing) {
  const Bytes line = LineAt(1200, 0, 1300, 50);
  Select({Append(line)});
  const int history = Manager()->GetHistoryCount();
  CMirrorCommand command(doc, 4, FDMPOINT{origin.x + 1000, origin.y},
                         FDMPOINT{origin.x + 1000, origin.y}, 0, 0);
  int32_t raised = 0;
  try {
    selection->ExecuteCommand(command, nullptr);
  } catch (const CSprException& e) {
    raised = e.Number();
    SprClearErrorState();
  }
  EXPECT_EQ(raised, 0x2020BC2);
  EXPECT_EQ(PageRecords(page), std::vector<Bytes>{line});
  EXPECT_EQ(Manager()->GetHistoryCount(), history);
}

// Order operations over a page whose figures 0-2 are marked.
TEST_F(TransformCommandsTest, OrderOperationsKeepTheMarkedBlock) {
  struct Case {
    const char* name;
    int16_t number;
    std::vector<int> selected;
    int32_t error;
    std::vector<int> order;  // the former numbers, in their new order
    int marked;
    // Of the undo group's head; forward one opens its group as 17, whose
    // head is kept as 16.
    int category;
  };
  const Case cases[] = {
      {"to front", 6043, {1, 5}, 0, {0, 2, 1, 3, 4, 6, 7, 5}, 3, 18},
      {"to back", 6044, {2, 6}, 0, {2, 0, 1, 6, 3, 4, 5, 7}, 3, 22},
      {"forward one past nothing it touches", 6041, {4}, 0, {0, 1, 2, 3, 4, 5, 6, 7}, 3, 16},
      {"forward one past the figure it touches", 6041, {6}, 0, {0, 1, 2, 3, 4, 5, 7, 6}, 3, 16},
      {"backward one past the figure it touches", 6042, {7}, 0, {0, 1, 2, 3, 4, 5, 7, 6}, 3, 21},
      {"backward one with two", 6042, {5, 6}, kOneFigureOnly, {0, 1, 2, 3, 4, 5, 6, 7}, 3, 0},
      {"into the block", 6040, {3}, 0, {0, 1, 2, 3, 4, 5, 6, 7}, 4, 23},
      {"out of the block", 6039, {0}, 0, {1, 2, 0, 3, 4, 5, 6, 7}, 2, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    // Lines far apart, but 6 and 7 cross.
    std::vector<Bytes> lines;
    for (int i = 0; i < 8; ++i) lines.push_back(LineAt(1000 * i, 0, 1000 * i + 100, 100));
    lines[7] = LineAt(6000, 100, 6100, 0);
    for (const Bytes& line : lines) Append(line);
    MarkLeading(3);
    const std::vector<Bytes> marked = PageRecords(page);
    Select({});
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n : c.selected) ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
    selection->CommitWorkingSelection(1, 1);
    const int history = Manager()->GetHistoryCount();
    EXPECT_EQ(EC(c.number), c.error);
    std::vector<Bytes> expected;
    for (int n : c.order) {
      Bytes record = lines[static_cast<size_t>(n)];
      expected.push_back(record);
    }
    std::vector<Bytes> after = PageRecords(page);
    for (Bytes& record : after) {
      shared::PutU16LE(record.data(), shared::ReadU16LE(record.data()) & ~figures::kFlagStoreMark);
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(doc->CountLeadingMarkedFigures(doc->GetPageSet(), page), c.marked);
    if (c.error == 0) {
      ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
      EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), c.category);
    }
    if (c.error == 0 && (c.order != std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7} || c.marked != 3)) {
      // The records read back carry each figure's mark in bit 14.
      Manager()->Undo(0);
      EXPECT_EQ(PageRecords(page), marked) << "undo gives the old order and marks back";
      EXPECT_EQ(doc->CountLeadingMarkedFigures(doc->GetPageSet(), page), 3);
    } else if (c.error != 0) {
      EXPECT_EQ(Manager()->GetHistoryCount(), history);
    }
  }
}

// While the document edits a figure for another program, to the back on
// its figure-edit page puts an ordinary figure behind the first ordinary
// one, which stays first.
TEST_F(TransformCommandsTest, ToTheBackInFigureEditKeepsTheFirstOrdinaryFigureFirst) {
  ASSERT_EQ(page, doc->GetFirstPageIndex()) << "the figure-edit page";
  struct Case {
    bool figureEdit;
    std::vector<int> order;  // the former numbers, in their new order
  };
  for (const Case& c :
       {Case{false, {0, 1, 2, 6, 3, 4, 5, 7}}, Case{true, {0, 1, 2, 3, 6, 4, 5, 7}}}) {
    SCOPED_TRACE(c.figureEdit);
    ClearPage();
    std::vector<Bytes> lines;
    for (int i = 0; i < 8; ++i) lines.push_back(LineAt(1000 * i, 0, 1000 * i + 100, 100));
    for (const Bytes& line : lines) Append(line);
    MarkLeading(3);
    shared::OwnedScriptValue ignored;
    ASSERT_EQ(
        membercalls::Call(doc, u"xdeVizarud9Exec", kSprInvokePut, {B(c.figureEdit)}, &ignored), 0);
    Select({6});
    EXPECT_EQ(EC(6044), 0);
    ASSERT_EQ(membercalls::Call(doc, u"xdeVizarud9Exec", kSprInvokePut, {B(false)}, &ignored), 0);
    std::vector<Bytes> after = PageRecords(page);
    for (Bytes& record : after) {
      shared::PutU16LE(record.data(), shared::ReadU16LE(record.data()) & ~figures::kFlagStoreMark);
    }
    std::vector<Bytes> expected;
    for (int n : c.order) expected.push_back(lines[static_cast<size_t>(n)]);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(doc->CountLeadingMarkedFigures(doc->GetPageSet(), page), 3);
  }
}

// EC 6017 moves the selection so that the centre of its data region lies
// on the centre of the page, wherever the work area around the page
// reaches.
TEST_F(TransformCommandsTest, CentringPutsTheSelectionOnThePagesCentre) {
  ASSERT_EQ(doc->SetWorkSpaceLengths(FDMRECT{4000, 8000, 0, 0}), 1);
  Append(LineAt(100, 200, 500, 300));
  Append(LineAt(900, 900, 1300, 1700));
  Select({0, 1});
  const FDMRECT before = selection->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  ASSERT_EQ(EC(6017), 0);
  FDMRECT pageRect{};
  doc->GetPageRect(&pageRect, 0);
  const FDMRECT data = selection->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  EXPECT_EQ((data.left + data.right) / 2, (pageRect.left + pageRect.right) / 2);
  EXPECT_EQ((data.top + data.bottom) / 2, (pageRect.top + pageRect.bottom) / 2);
  EXPECT_EQ(data.right - data.left, before.right - before.left);
  EXPECT_EQ(data.bottom - data.top, before.bottom - before.top);
}

// Locking sets 0x200, after which a move drops the locked figures; an
// unlock without a locked figure raises 0x2020B21.
TEST_F(TransformCommandsTest, LockedFiguresStayWhereTheyAre) {
  const Bytes a = LineAt(0, 0, 100, 0);
  const Bytes b = LineAt(0, 100, 100, 100);
  Append(a);
  Append(b);
  Select({0});
  EXPECT_EQ(EC(6028), kNoSelection) << "nothing locked";
  ASSERT_EQ(EC(6027), 0);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 13);
  EXPECT_NE(shared::ReadU16LE(RecordAt(0).data()) & figures::kFlagLocked, 0);
  Select({0, 1});
  std::vector<Value> args = Preset(false, 0, 1);
  args.push_back(D(Mm(400)));
  args.push_back(D(0));
  ASSERT_EQ(Setup(u"SetMove", args), 0);
  ASSERT_EQ(EC(6001), 0);
  EXPECT_EQ(Start(RecordAt(0)).x, Start(a).x) << "locked";
  EXPECT_EQ(Start(RecordAt(1)).x, Start(b).x + 400);
  Select({0, 1});
  ASSERT_EQ(EC(6028), 0);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 14);
  EXPECT_EQ(shared::ReadU16LE(RecordAt(0).data()) & figures::kFlagLocked, 0);
}

}  // namespace

namespace {

// A paste frame at origin + (100, 100)-(300, 200) naming the item.
Bytes FrameOf(COleUtlItem* item, FDMPOINT origin) {
  const paste_frame::Record r = ole_item_test::FrameRecord(
      item->GetItemNumber(), {origin.x + 100, origin.y + 100, origin.x + 300, origin.y + 200});
  return Bytes(r.begin(), r.end());
}

// A chart frame doubled in place: its item's extent follows the new frame
// rectangle; another item of a frame doubled the same way keeps its extent.
TEST_F(TransformCommandsTest, AScaledChartFrameGivesItsItemTheNewExtent) {
  struct Case {
    const char16_t* progId;
    bool chart;
  };
  for (const Case c : {Case{u"BW.Chart.1", true}, Case{u"BW.MovieCtrl.1", false}}) {
    SCOPED_TRACE(c.chart);
    ClearPage();
    COleUtlItem* item = doc->GetItemContainer()->NewControlItem();
    SetOleItemProgIDText(item, c.progId);
    SetOleItemExtent(item, 2000, 1000);
    OleItemSetUpdateFlags(item, ItemPresent);
    const int frame = Append(FrameOf(item, origin));
    SetOleItemFrameLocation(item, page, frame);
    Select({frame});
    ASSERT_EQ(Setup(u"SetExpand", {S(1), B(false), S(0), S(1), B(false), B(true), D(0), D(0)}), 0);
    Put(u"AffineRatioX", D(200));
    ASSERT_EQ(EC(6002), 0);
    const Bytes back = RecordAt(frame);
    const int32_t width = shared::ReadI32LE(back.data() + paste_frame::kBoundsAt + 8) -
                          shared::ReadI32LE(back.data() + paste_frame::kBoundsAt);
    const int32_t height = shared::ReadI32LE(back.data() + paste_frame::kBoundsAt + 12) -
                           shared::ReadI32LE(back.data() + paste_frame::kBoundsAt + 4);
    ASSERT_EQ(width, 400);
    ASSERT_EQ(height, 200);
    int32_t w = 0, h = 0;
    ASSERT_EQ(GetOleItemExtent(item, &w, &h), 1);
    EXPECT_EQ(w, c.chart ? DocToHimetric(400) : 2000);
    EXPECT_EQ(h, c.chart ? DocToHimetric(200) : 1000);
  }
}

// A chart frame's sides may lie further apart than 32 bits hold (a record
// read from a file): the item's extent is the width held at the largest
// one, never a wrapped or negative one.
TEST_F(TransformCommandsTest, AChartFrameWiderThan32BitsGivesItsItemTheLargestExtent) {
  COleUtlItem* item = doc->GetItemContainer()->NewControlItem();
  SetOleItemProgIDText(item, u"BW.Chart.1");
  SetOleItemExtent(item, 2000, 1000);
  OleItemSetUpdateFlags(item, ItemPresent);
  struct Case {
    int32_t left, top, right, bottom;
    int32_t width, height;
  };
  const Case cases[] = {
      {-2000000000, 0, 2000000000, 200, INT32_MAX, DocToHimetric(200)},
      {0, 2000000000, 400, -2000000000, DocToHimetric(400), INT32_MIN},
      {-100, -50, 300, 150, DocToHimetric(400), DocToHimetric(200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    const paste_frame::Record record =
        ole_item_test::FrameRecord(item->GetItemNumber(), {c.left, c.top, c.right, c.bottom});
    FitChartItemToFrame(doc, record.data());
    int32_t w = 0, h = 0;
    ASSERT_EQ(GetOleItemExtent(item, &w, &h), 1);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

// A copy of a paste frame beside its source gets an item of its own, which
// knows the copy's page and number; the source keeps its item. Before,
// every copy named its source's item.
TEST_F(TransformCommandsTest, CopiedPasteFramesGetItemsOfTheirOwn) {
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.NewStaticItem();
  SetOleItemExtent(item, 2000, 1000);
  OleItemSetUpdateFlags(item, ItemPresent);
  Append(LineAt(0, 0, 100, 0));
  const int frame = Append(FrameOf(item, origin));
  SetOleItemFrameLocation(item, page, frame);
  Select({frame});
  std::vector<Value> args = Preset(true, 2, 2);
  args.push_back(D(Mm(400)));
  args.push_back(D(0));
  ASSERT_EQ(Setup(u"SetMove", args), 0);
  ASSERT_EQ(EC(6001), 0);
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(FindFrameRecordItem(doc, RecordAt(frame).data()), item);
  std::vector<COleUtlItem*> seen{item};
  for (int n : {2, 3}) {
    SCOPED_TRACE(n);
    const Bytes copy = RecordAt(n);
    COleUtlItem* own = FindFrameRecordItem(doc, copy.data());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(std::find(seen.begin(), seen.end(), own), seen.end()) << "an item of its own";
    seen.push_back(own);
    int32_t at = -1, index = -1;
    GetOleItemFrameLocation(own, &at, &index);
    EXPECT_EQ(at, page);
    EXPECT_EQ(index, n);
  }
}

// Every command that copies an image frame gives each copy an image block
// of its own holding the same picture: deleting the source (which frees its
// block once the step is in) leaves the copies their pictures. Before, the
// copies named the source's block.
TEST_F(TransformCommandsTest, CopiedImageFramesGetImageBlocksOfTheirOwn) {
  while (doc->GetLastPageIndex() < page + 2) {
    ASSERT_EQ(doc->InsertPages(CDravDoc::kPageGroup, doc->GetPageCount() + 1, 1), 1);
  }
  const Bytes picture{1, 2, 3, 4, 5, 6, 7, 8};
  auto contentOf = [](MISCBLOCK b) {
    Bytes content(MiscBlockSize(b));
    MiscBlockRead(b, 0, static_cast<uint32_t>(content.size()), content.data());
    return content;
  };
  struct Case {
    const char* name;
    std::function<void()> copy;
  };
  const Case cases[] = {
      {"moved with Remain",
       [&] {
         Select({1});
         std::vector<Value> args = Preset(true, 2, 2);
         args.push_back(D(Mm(400)));
         args.push_back(D(0));
         ASSERT_EQ(Setup(u"SetMove", args), 0);
         ASSERT_EQ(EC(6001), 0);
       }},
      {"copied to pages",
       [&] {
         SelectCurrent({1});
         CCopyToPagesCommand command(doc, page, static_cast<int16_t>(page + 2), 1);
         ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
       }},
      {"copied along a path",
       [&] {
         SelectCurrent({0});
         CDivisionCopiesCommand command(doc, 2, 1, 0, 0, nullptr, 0, nullptr, 1);
         ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int p = page + 1; p <= page + 2; ++p) {
      for (int n = doc->GetFigureCount(p) - 1; n >= 0; --n) doc->DeleteFigure(p, n);
    }
    ClearPage();
    const MISCBLOCK block = MiscBlockCreate(static_cast<uint32_t>(picture.size()), 1);
    ASSERT_EQ(MiscBlockOverwrite(block, 0, static_cast<uint32_t>(picture.size()), picture.data()),
              picture.size());
    Bytes frame =
        seltest::ImageFrame(origin.x + 100, origin.y + 100, origin.x + 300, origin.y + 200);
    shared::PutU32LE(frame.data() + figures::kImageBlockAt, block);
    Append(LineAt(0, 0, 600, 0));
    Append(frame);
    c.copy();
    std::vector<MISCBLOCK> copies;
    for (int p = page; p <= page + 2; ++p) {
      const std::vector<Bytes> records = PageRecords(p);
      for (size_t n = 0; n < records.size(); ++n) {
        const Bytes& r = records[n];
        // The source, figure 1 of its page.
        if (p == page && n == 1) continue;
        if (figures::RecordKindOf(r.data()) != shared::FigureKind::ImageFrame) continue;
        const MISCBLOCK own = shared::ReadU32LE(r.data() + figures::kImageBlockAt);
        EXPECT_EQ(std::count(copies.begin(), copies.end(), own), 0) << "a block of its own";
        EXPECT_NE(own, block);
        copies.push_back(own);
      }
    }
    ASSERT_EQ(copies.size(), 2u);
    SelectCurrent({1});
    CDeleteFiguresCommand remove(doc, 0);
    ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(remove, nullptr); }), 0u);
    Manager()->ClearAll();
    for (const MISCBLOCK own : copies) EXPECT_EQ(contentOf(own), picture);
  }
}

}  // namespace

// The store keeps a linked paste frame (kind 14) from 46 bytes, ending with
// its bounding rectangle; a copy of one has no flag word to mark, and marking
// it must not write past the record.
TEST(CopiedPasteFrameMarkTest, AShortLinkedFrameIsLeftAsItIsAndALongOneIsMarked) {
  for (const uint16_t length : {uint16_t{46}, uint16_t{88}}) {
    SCOPED_TRACE(length);
    std::vector<uint8_t> record(length, 0);
    shared::PutU16LE(record.data() + figures::kKindWordAt,
                     static_cast<uint16_t>(shared::FigureKind::OleFrame));
    shared::PutU16LE(record.data() + figures::kLengthAt, length);
    const std::vector<uint8_t> before = record;
    MarkCopiedPasteFrame(record.data());
    if (length < paste_frame::kFlagsAt + 2) {
      EXPECT_EQ(record, before);
    } else {
      EXPECT_EQ(shared::ReadU16LE(record.data() + paste_frame::kFlagsAt), 0x0002);
    }
  }
}
