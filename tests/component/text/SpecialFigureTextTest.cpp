// The text frames of the text-capable special figures against the real
// document: the frame a stored callout gets, its replacement, its fit into
// a new rectangle, and the editing of its text through the application as
// one undo step.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "figures/CompositeRecord.h"
#include "DocumentEventSink.h"
#include "shell/DravEvents.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "RecordBuilders.h"
#include "figures/RectCalloutFigure.h"
#include "interaction/SelectionManager.h"
#include "figures/SpecialFigureFactory.h"
#include "TextDocumentFixture.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "edit/UndoRecord.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

using textest::RectOf;
using textest::SameRect;

using shared::ReadI32LE;

// Gives 0 when nothing is raised, so a test that expects a code also fails when the error does not
// come. Clearing the error state keeps one raised error out of the calls that follow.
uint32_t RaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// The container: its handler of the replace-text event edits the loose
// frame (the last figure of the page) before it returns.
class ReplaceTextSink final : public DocumentEventSink {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id == kEventXbwReplaceText) {
      // Counted even when no edit is set, so that a test can also prove that the event was not
      // sent.
      ++replaceTextEvents;
      if (edit) edit();
    }
    return S_OK;
  }

  int replaceTextEvents = 0;
  std::function<void()> edit;
};

// Connects a sink to the document's events for each test. Three things have to be given back at
// the end: the connection, the IOleObject reference and the reference the sink was created with.
class SpecialFigureTextTest : public TextDocumentTest {
 protected:
  void SetUp() override {
    TextDocumentTest::SetUp();
    sink_ = new ReplaceTextSink;
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink_, &cookie_), S_OK);
    setup = doc->GetInputSetup();
  }
  void TearDown() override {
    // Disconnecting needs object_, so it comes before the release, and all of it comes before the
    // base class tears down.
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink_->Release();
    TextDocumentTest::TearDown();
  }

  // A rectangle callout over (0, 0)-(1000, 600) with its tip below, drawn
  // in its two stages and stored.
  // Kinds 24 and 25 are drawn the same way.
  std::unique_ptr<CSpecialFigure> Callout(int16_t withText, int kind = 23) {
    // The text flag is set before the figures are created and stored. Two figures share the
    // drawing: first only settles the rectangle, and figure takes that over through
    // GetStageOneRecord and adds the tip. The second stage begins and ends at (500, 2000), so the
    // tip lands there. first is dropped on return, and the caller owns the finished figure.
    setup->m_spFigIsText = withText;
    CSpecialFigureFactory factory(doc.get());
    std::unique_ptr<CSpecialFigure> first = factory.CreateSpecialFigure(kind);
    std::unique_ptr<CSpecialFigure> figure = factory.CreateSpecialFigure(kind);
    first->ResetRecord();
    first->BeginShape({0, 0});
    EXPECT_EQ(first->FitToRect({0, 0}, {1000, 600}), 1);
    figure->ResetRecord();
    figure->BeginSecondStage({500, 2000});
    EXPECT_EQ(figure->FitSecondStage({500, 2000}, {500, 2000}, first->GetStageOneRecord()), 1);
    // Storing is the step that writes the parameter block and, with the text flag on, adds the
    // text frame as the last child.
    EXPECT_EQ(figure->StoreParameters(), 1);
    FdmRefreshFigure(doc->FigureStore(), figure->GetRecord(), 0);
    return figure;
  }
  // The callout stored as figure c of the first normal page and selected.
  int StoreAndSelect(CSpecialFigure& figure) {
    const int page = FirstNormalPage();
    std::vector<uint8_t> record(figure.GetRecord(), figure.GetRecord() + figure.GetRecordSize());
    // Figures are numbered from 0 and appended at the end, so the count before the append is the
    // number of the new one.
    const int c = doc->GetFigureCount(page);
    EXPECT_TRUE(doc->AppendFigure(page, record.data()));
    doc->GetSelectionManager()->ToggleFigureAndCommit(1, static_cast<int16_t>(page), c, 0);
    return c;
  }

  CInputSetup* setup = nullptr;
  ReplaceTextSink* sink_ = nullptr;
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

TEST_F(SpecialFigureTextTest, AStoredCalloutWithTextGetsAFrameInItsTextArea) {
  // The margin comes off each side of (0, 0)-(1000, 600), which leaves (100, 100)-(900, 500).
  setup->m_spFigTextMargin = 100;
  std::unique_ptr<CSpecialFigure> callout = Callout(1);
  ASSERT_EQ(callout->ChildCount(), 2);
  const uint8_t* frame = callout->GetChild(1);
  EXPECT_EQ(figures::RecordKindOf(frame), shared::FigureKind::LargeTextFrame);
  EXPECT_TRUE(figures::IsSimpleTextFrame(frame));
  EXPECT_TRUE(SameRect(RectOf(frame), {100, 100, 900, 500}));
  // Stored again, it keeps its one frame.
  callout->StoreParameters();
  EXPECT_EQ(callout->ChildCount(), 2);
}

TEST_F(SpecialFigureTextTest, AMarginOverHalfTheRectangleGivesA160SquareFrame) {
  // Taking 600 off each side would turn the rectangle inside out, with left at 600 and right at
  // 400. The frame becomes a square of 160 about the centre (500, 300) instead: 500 - 80 = 420 and
  // 300 - 80 = 220.
  setup->m_spFigTextMargin = 600;
  std::unique_ptr<CSpecialFigure> callout = Callout(1);
  ASSERT_EQ(callout->ChildCount(), 2);
  EXPECT_TRUE(SameRect(RectOf(callout->GetChild(1)), {420, 220, 580, 380}));
}

TEST_F(SpecialFigureTextTest, StoredCurvedCalloutsAreOneClosedCurveWithTheFrameLast) {
  setup->m_spFigIsText = 1;
  for (int kind : {24, 25}) {
    SCOPED_TRACE(kind);
    // Drawn here and not through Callout, for a larger body of 2000 x 1200 that the frame is
    // checked against below.
    CSpecialFigureFactory factory(doc.get());
    std::unique_ptr<CSpecialFigure> first = factory.CreateSpecialFigure(kind);
    std::unique_ptr<CSpecialFigure> figure = factory.CreateSpecialFigure(kind);
    first->ResetRecord();
    first->BeginShape({0, 0});
    ASSERT_EQ(first->FitToRect({0, 0}, {2000, 1200}), 1);
    figure->ResetRecord();
    figure->BeginSecondStage({1000, 4000});
    ASSERT_EQ(figure->FitSecondStage({1000, 4000}, {1000, 4000}, first->GetStageOneRecord()), 1);
    ASSERT_EQ(figure->StoreParameters(), 1);
    // Body and tip make up one curve, so the frame is the only other child.
    ASSERT_EQ(figure->ChildCount(), 2);
    const uint8_t* curve = figure->GetChild(0);
    EXPECT_EQ(figures::RecordKindOf(curve), shared::FigureKind::Bezier);
    EXPECT_NE(shared::ReadU16LE(curve + figures::kStyleAt) & figures::kBezierClosed, 0);
    const uint8_t* frame = figure->GetChild(1);
    EXPECT_EQ(figures::RecordKindOf(frame), shared::FigureKind::LargeTextFrame);
    // The frame lies inside the body.
    const FDMRECT r = RectOf(frame);
    EXPECT_GT(r.left, 0);
    EXPECT_GT(r.top, 0);
    EXPECT_LT(r.right, 2000);
    EXPECT_LT(r.bottom, 1200);
  }
}

TEST_F(SpecialFigureTextTest, MovingTheRadiusHandleRefitsTheTextFrame) {
  setup->m_spFigIsText = 1;
  setup->m_spFigTextMargin = 100;
  CSpecialFigureFactory factory(doc.get());
  std::unique_ptr<CSpecialFigure> first = factory.CreateSpecialFigure(24);
  std::unique_ptr<CSpecialFigure> figure = factory.CreateSpecialFigure(24);
  first->ResetRecord();
  first->BeginShape({0, 0});
  ASSERT_EQ(first->FitToRect({0, 0}, {4000, 4000}), 1);
  figure->ResetRecord();
  figure->BeginSecondStage({2000, 8000});
  ASSERT_EQ(figure->FitSecondStage({2000, 8000}, {2000, 8000}, first->GetStageOneRecord()), 1);
  ASSERT_EQ(figure->StoreParameters(), 1);
  // The frame for the radius the callout was created with; the refit has to give a different one.
  const FDMRECT before = RectOf(figure->GetChild(1));
  // A radius of 400 insets the frame by trunc(400 x 0.2929) = 117 and the
  // margin of 100 from the body's sides.
  figure->MoveShapeHandle({400, 0}, 1);
  ASSERT_EQ(figure->ChildCount(), 2);
  const FDMRECT after = RectOf(figure->GetChild(1));
  EXPECT_FALSE(SameRect(before, after));
  // 0.2929 is 1 - 1/sqrt(2), the share of the radius that a round corner takes off along each axis
  // at 45 degrees. The body starts at (0, 0), so left and top are both 117 + 100 = 217, with 1
  // unit allowed for rounding.
  EXPECT_NEAR(after.left, 217, 1);
  EXPECT_NEAR(after.top, 217, 1);
}

// A matrix scaling about the origin.
FDMMATRIX Scaling(double sx, double sy) {
  // Each scale goes into the matrix element and its scale field alike; the shift stays 0 from the
  // identity.
  FDMMATRIX m;
  FdmMatrixIdentity(&m);
  m.m00 = m.scaleX = sx;
  m.m11 = m.scaleY = sy;
  return m;
}

TEST_F(SpecialFigureTextTest, AScaledCalloutPlacesItsFrameInTheNewTextArea) {
  setup->m_spFigTextMargin = 100;
  std::unique_ptr<CSpecialFigure> callout = Callout(1);
  // Read before the transform to show that the characters do not grow with the box. The margin
  // does not grow either: 2000 - 100 = 1900 and 1200 - 100 = 1100.
  const int32_t size = CTextFrameEditor::RecordCharSize(callout->GetChild(1));
  const FDMMATRIX twice = Scaling(2, 2);
  ASSERT_TRUE(callout->Transform(&twice));
  // The rectangle (0, 0)-(2000, 1200) less the margin; the text keeps its
  // size.
  EXPECT_TRUE(SameRect(RectOf(callout->GetChild(1)), {100, 100, 1900, 1100}));
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(callout->GetChild(1)), size);
}

// A callout from a damaged document whose parameter block is shorter than
// the 80 bytes it is rebuilt from: a scaling is refused and leaves the
// figure as it was.
TEST_F(SpecialFigureTextTest, ACalloutWithAShortBlockRefusesAScalingUnchanged) {
  constexpr int kParameterKey = 5;
  constexpr size_t kShortBlock = 40;
  for (int kind : {23, 24, 25}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<CSpecialFigure> callout = Callout(1, kind);
    std::vector<uint8_t> block(256);
    // The full block is read first to make sure that it has 80 bytes; only then does cutting it to
    // 40 make it too short for the rebuild.
    const int size = FdmGetFigureData(doc->FigureStore(), callout->GetRecord(), kParameterKey,
                                      block.data(), static_cast<int>(block.size()));
    ASSERT_EQ(size, 80);
    ASSERT_TRUE(figures::SetAttachedBlock(doc->FigureStore(), callout->GetRecord(), kParameterKey,
                                          {block.data(), kShortBlock}));
    // Copied after the block is cut, so the comparison covers the transform alone.
    const std::vector<uint8_t> before(callout->GetRecord(),
                                      callout->GetRecord() + callout->GetRecordSize());
    const FDMMATRIX twice = Scaling(2, 2);
    EXPECT_FALSE(callout->Transform(&twice));
    EXPECT_EQ(std::vector<uint8_t>(callout->GetRecord(), callout->GetRecord() + before.size()),
              before);
  }
}

TEST_F(SpecialFigureTextTest, ACurvedCalloutScaledBelow20UnitsRefuses) {
  CSpecialFigureFactory factory(doc.get());
  std::unique_ptr<CSpecialFigure> first = factory.CreateSpecialFigure(24);
  std::unique_ptr<CSpecialFigure> figure = factory.CreateSpecialFigure(24);
  first->ResetRecord();
  first->BeginShape({0, 0});
  ASSERT_EQ(first->FitToRect({0, 0}, {1000, 1000}), 1);
  figure->ResetRecord();
  figure->BeginSecondStage({500, 3000});
  ASSERT_EQ(figure->FitSecondStage({500, 3000}, {500, 3000}, first->GetStageOneRecord()), 1);
  ASSERT_EQ(figure->StoreParameters(), 1);
  const std::vector<uint8_t> before(figure->GetRecord(),
                                    figure->GetRecord() + figure->GetRecordSize());
  // The height becomes 1000 x 0.005 = 5 units, under the limit of 20, while the width stays 1000:
  // one side that is too small is enough for the refusal. Half size gives 500 x 500 and goes
  // through, which also shows that the figure still works after a refused scaling.
  const FDMMATRIX flat = Scaling(1, 0.005);
  EXPECT_FALSE(figure->Transform(&flat));
  EXPECT_EQ(std::vector<uint8_t>(figure->GetRecord(), figure->GetRecord() + before.size()), before);
  const FDMMATRIX half = Scaling(0.5, 0.5);
  EXPECT_TRUE(figure->Transform(&half));
  // Only the curve, as this callout holds no text frame.
  EXPECT_EQ(figure->ChildCount(), 1);
}

TEST_F(SpecialFigureTextTest, ReplaceTextFrameTakesOnlyAFrameInPlaceOfAFrame) {
  std::unique_ptr<CSpecialFigure> callout = Callout(1);
  const std::vector<uint8_t> before(callout->GetRecord(),
                                    callout->GetRecord() + callout->GetRecordSize());
  // A record of another kind: nothing changes.
  std::vector<uint8_t> line = figtest::Line(0, 0, 10, 10);
  EXPECT_EQ(callout->ReplaceTextFrame(line.data()), 0);
  EXPECT_EQ(std::vector<uint8_t>(callout->GetRecord(), callout->GetRecord() + before.size()),
            before);
  EXPECT_EQ(callout->ReplaceTextFrame(nullptr), 0);
  // A frame: it becomes the last child.
  std::vector<uint8_t> frame = NewFrame({1, 2, 3, 4}, 100, 0);
  EXPECT_EQ(callout->ReplaceTextFrame(frame.data()), 1);
  ASSERT_EQ(callout->ChildCount(), 2);
  EXPECT_TRUE(SameRect(RectOf(callout->GetChild(1)), {1, 2, 3, 4}));
  // A figure whose last child is an arc: nothing changes.
  auto other = CSpecialFigureFactory(doc.get()).CreateSpecialFigure(23);
  other->ResetRecord();
  std::vector<uint8_t> arc = figtest::Ellipse(0, 0, 100, 100);
  shared::PutU16LE(arc.data() + 30, 5760);
  ASSERT_TRUE(other->AddChild(arc.data(), 0, 0, 1));
  const std::vector<uint8_t> arcFigure(other->GetRecord(),
                                       other->GetRecord() + other->GetRecordSize());
  // The same frame was accepted above, so this 0 comes from the child it would replace and not
  // from the argument.
  EXPECT_EQ(other->ReplaceTextFrame(frame.data()), 0);
  EXPECT_EQ(std::vector<uint8_t>(other->GetRecord(), other->GetRecord() + arcFigure.size()),
            arcFigure);
}

TEST_F(SpecialFigureTextTest, TextFramePercentagesByModeAndAxis) {
  struct Case {
    const char* name;
    FDMRECT to;
    int mode;
    int x;
    int y;
  };
  // The new sides are percentages of 400 x 200. For 800 x 200 that is 200 and 100: modes 0 and 1
  // lower x to the smaller y and give 100 and 100, while mode 2 keeps 200 and 100. For 400 x 400 y
  // stays 200 in all three modes, so a smaller x does not pull y down.
  const FDMRECT from{0, 0, 400, 200};
  const Case cases[] = {
      {"twice as wide and high, mode 0", {0, 0, 800, 400}, 0, 200, 200},
      {"twice as wide and high, mode 2", {0, 0, 800, 400}, 2, 200, 200},
      {"twice as wide, mode 0", {0, 0, 800, 200}, 0, 100, 100},
      {"twice as wide, mode 1", {0, 0, 800, 200}, 1, 100, 100},
      {"twice as wide, mode 2", {0, 0, 800, 200}, 2, 200, 100},
      {"twice as high, mode 0", {0, 0, 400, 400}, 0, 100, 200},
      {"twice as high, mode 1", {0, 0, 400, 400}, 1, 100, 200},
      {"twice as high, mode 2", {0, 0, 400, 400}, 2, 100, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CTextSpecialFigure::Percentages p =
        CTextSpecialFigure::TextFramePercentages(from, c.to, c.mode);
    EXPECT_EQ(p.x, c.x);
    EXPECT_EQ(p.y, c.y);
  }
}

// The frame (100, 100)-(900, 500) of a callout fitted into a new rectangle
// under each text scaling mode (the program-wide setting): its characters
// follow the horizontal percentage only in mode 0, and that percentage is
// lowered to a smaller vertical one unless the mode is 2.
TEST_F(SpecialFigureTextTest, FitTextFrameScalesTheTextByModeAndAxis) {
  struct Case {
    const char* name;
    int mode;
    FDMRECT to;
    int sizeFactor;
  };
  // sizeFactor is the growth of the characters. Twice as wide and high is 1600 / 800 = 200 percent
  // across and 800 / 400 = 200 percent down, so mode 0 doubles the size. Twice as wide alone is
  // 200 and 100; x drops to 100 and the size stays. In modes 1 and 2 the characters keep their
  // size although the frame doubles.
  const Case cases[] = {
      {"twice as wide and high, mode 0", 0, {100, 100, 1700, 900}, 2},
      {"twice as wide, mode 0", 0, {100, 100, 1700, 500}, 1},
      {"twice as high, mode 0", 0, {100, 100, 900, 900}, 1},
      {"twice as wide and high, mode 1", 1, {100, 100, 1700, 900}, 1},
      {"twice as wide and high, mode 2", 2, {100, 100, 1700, 900}, 1},
  };
  setup->m_spFigTextMargin = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // FitTextFrame is not given the mode but works by this setting, so it has to be set before the
    // call.
    app.MutableSettings().repeatModeWord = c.mode;
    std::unique_ptr<CSpecialFigure> callout = Callout(1);
    // The cast gives access to FitTextFrame and also checks that the factory made a figure that
    // can hold text.
    auto* figure = dynamic_cast<CTextSpecialFigure*>(callout.get());
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(SameRect(RectOf(callout->GetChild(1)), {100, 100, 900, 500}));
    const int32_t size = CTextFrameEditor::RecordCharSize(callout->GetChild(1));
    // Fitting must leave no trace in the document: the callout was not appended, so the page set
    // has to be the same afterwards and the page still empty.
    const shared::PageSetRecord before = doc->GetPageSet();
    ASSERT_EQ(figure->FitTextFrame(1, c.to), 1);
    ASSERT_EQ(callout->ChildCount(), 2);
    EXPECT_EQ(CTextFrameEditor::RecordCharSize(callout->GetChild(1)), size * c.sizeFactor);
    EXPECT_TRUE(SameRect(RectOf(callout->GetChild(1)), c.to));
    EXPECT_TRUE(CDravDoc::IsSamePageSet(doc->GetPageSet(), before));
    EXPECT_EQ(doc->GetFigureCount(FirstNormalPage()), 0);
  }
  // The setting is put back to 0 so that the last case's mode 2 does not stay in force.
  app.MutableSettings().repeatModeWord = 0;
}

TEST_F(SpecialFigureTextTest, ActivateWithoutACurrentSelectionRaises0x2020B21) {
  // The callout is built but not selected. The event count of 0 shows that the error comes before
  // the container is asked to edit.
  std::unique_ptr<CSpecialFigure> callout = Callout(1);
  EXPECT_EQ(RaisedCode([&] { callout->Activate(); }), 0x2020B21u);
  EXPECT_EQ(sink_->replaceTextEvents, 0);
}

TEST_F(SpecialFigureTextTest, ActivatingACalloutEditsItsFrameInOneUndoGroup) {
  std::unique_ptr<CSpecialFigure> callout = Callout(1);
  const int page = FirstNormalPage();
  // The callout stands as number 1 between two lines, 0 and 2, to show that putting the edited
  // figure back keeps the order of the page. During the event the loose frame is number 3.
  std::vector<uint8_t> before = figtest::Line(0, 0, 10, 10);
  ASSERT_TRUE(doc->AppendFigure(page, before.data()));
  const int c = StoreAndSelect(*callout);
  std::vector<uint8_t> after = figtest::Line(5, 5, 10, 10);
  ASSERT_TRUE(doc->AppendFigure(page, after.data()));
  const int count = doc->GetFigureCount(page);
  const int32_t editedSize = TenthPointToInternal(200);
  sink_->edit = [&] {
    // The loose frame is the page's last figure while the event runs.
    const int d = doc->GetFigureCount(page) - 1;
    std::vector<uint8_t> frame = ReadBack(page, d);
    ASSERT_EQ(figures::RecordKindOf(frame.data()), shared::FigureKind::LargeTextFrame);
    CTextFrameEditor::SetRecordCharSize(frame.data(), editedSize);
    ASSERT_TRUE(doc->ReplaceFigureIn(&doc->GetPageSet(), page, d, frame.data()));
  };
  callout->Activate();
  EXPECT_EQ(sink_->replaceTextEvents, 1);
  // The figure stands at its number with the edited frame last; no loose
  // frame is left and the neighbours stay.
  ASSERT_EQ(doc->GetFigureCount(page), count);
  const std::vector<uint8_t> stored = ReadBack(page, c);
  ASSERT_EQ(figures::RecordKindOf(stored.data()), shared::FigureKind::Composite);
  const int children = shared::ReadU16LE(stored.data() + figures::kCompositeCountAt);
  ASSERT_EQ(children, 2);
  const uint8_t* last = CompositeChildAt(stored.data(), children - 1);
  EXPECT_EQ(figures::RecordKindOf(last), shared::FigureKind::LargeTextFrame);
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(last), editedSize);
  EXPECT_EQ(figures::RecordKindOf(ReadBack(page, c - 1).data()), shared::FigureKind::Line);
  EXPECT_EQ(figures::RecordKindOf(ReadBack(page, c + 1).data()), shared::FigureKind::Line);
  // One closed undo group of category 49, and figure c selected.
  CUndoManager* undo = doc->GetUndoManager();
  // Nesting 0 means that each opened group was closed. AppendFigure by itself leaves no undo
  // record, as the empty list after a refused edit shows below, so the group at the head comes
  // from Activate.
  EXPECT_EQ(undo->GetNesting(), 0);
  ASSERT_NE(undo->GetActiveList()->GetUndoHead(), nullptr);
  EXPECT_EQ(undo->GetActiveList()->GetUndoHead()->GetCategory(), 49);
  CSelectionManager* selection = doc->GetSelectionManager();
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  EXPECT_EQ(selection->GetFirstItem(CSelectionManager::kCurrentSlot)->GetNumber(), c);
}

// The loose frame grown by units characters of text: a frame past the
// size a composite takes beside other children.
std::vector<uint8_t> WithMoreText(const std::vector<uint8_t>& frame, int units) {
  // The length is read from the record's own field, so bytes past it in the vector are not carried
  // over.
  const uint32_t size = shared::ReadU32LE(frame.data() + figures::kTextFrameLengthAt);
  // The new characters go in directly after the head, two bytes each, so 4000 units add 8000
  // bytes. The length and the character count in the head have to be raised to match, or the
  // record would describe less than it holds. The count is a 16-bit field, so the old count plus
  // units must not pass 65535.
  std::vector<uint8_t> grown(frame.begin(), frame.begin() + figures::kTextFrameHeadBytes);
  for (int i = 0; i < units; ++i) grown.insert(grown.end(), {'A', 0});
  grown.insert(grown.end(), frame.begin() + figures::kTextFrameHeadBytes, frame.begin() + size);
  shared::PutU32LE(grown.data() + figures::kTextFrameLengthAt, static_cast<uint32_t>(grown.size()));
  shared::PutU16LE(grown.data() + figures::kTextFrameCharCountAt,
                   static_cast<uint16_t>(
                       shared::ReadU16LE(frame.data() + figures::kTextFrameCharCountAt) + units));
  return grown;
}

// A frame edited past what the figure can hold is refused with the
// component's "too large" error: the figure keeps its text, no loose frame
// is left, no undo step is recorded and the figure stays selected.
TEST_F(SpecialFigureTextTest, AnEditedFrameTheFigureCannotHoldIsRefusedWithAnError) {
  std::unique_ptr<CSpecialFigure> callout = Callout(1);
  const int c = StoreAndSelect(*callout);
  const int page = FirstNormalPage();
  const std::vector<uint8_t> before = ReadBack(page, c);
  const int count = doc->GetFigureCount(page);
  sink_->edit = [&] {
    const int d = doc->GetFigureCount(page) - 1;
    std::vector<uint8_t> frame = WithMoreText(ReadBack(page, d), 4000);
    // Makes sure that the frame really is past the threshold, since a smaller one would not bring
    // on the refusal.
    ASSERT_GT(frame.size(), figures::kLoneFrameThreshold);
    ASSERT_TRUE(doc->ReplaceFigureIn(&doc->GetPageSet(), page, d, frame.data()));
  };
  EXPECT_EQ(RaisedCode([&] { callout->Activate(); }),
            static_cast<uint32_t>(figures::kCompositeTooLargeError));
  // The event was sent, so the refusal comes after the edit, when the frame is to go back into the
  // figure. By then the loose frame is on the page, and it has to be taken off again before the
  // error leaves Activate.
  EXPECT_EQ(sink_->replaceTextEvents, 1);
  EXPECT_EQ(doc->GetFigureCount(page), count);
  EXPECT_EQ(ReadBack(page, c), before);
  CUndoManager* undo = doc->GetUndoManager();
  EXPECT_EQ(undo->GetNesting(), 0);
  EXPECT_EQ(undo->GetActiveList()->GetUndoHead(), nullptr);
  CSelectionManager* selection = doc->GetSelectionManager();
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  EXPECT_EQ(selection->GetFirstItem(CSelectionManager::kCurrentSlot)->GetNumber(), c);
}

TEST_F(SpecialFigureTextTest, ActivatingACalloutWithoutTextChangesNothing) {
  // Without the text flag the callout stores no frame, so Activate has nothing to put up for
  // editing. It sends no event and returns without an error, although the figure is selected.
  std::unique_ptr<CSpecialFigure> callout = Callout(0);
  const int c = StoreAndSelect(*callout);
  const int page = FirstNormalPage();
  const std::vector<uint8_t> before = ReadBack(page, c);
  callout->Activate();
  EXPECT_EQ(sink_->replaceTextEvents, 0);
  EXPECT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(ReadBack(page, c), before);
  EXPECT_EQ(doc->GetUndoManager()->GetActiveList()->GetUndoHead(), nullptr);
}

TEST_F(SpecialFigureTextTest, ALooseFrameThatCannotBeAppendedLeavesNoUndoGroupOpen) {
  std::unique_ptr<CSpecialFigure> callout = Callout(1);
  StoreAndSelect(*callout);
  // The selection names a page the document no longer has.
  doc->GetSelectionManager()->SetSlotPage(CSelectionManager::kCurrentSlot,
                                          static_cast<int16_t>(doc->GetPageSlotCount() + 5));
  // There is a selection this time, so the error for a missing one does not come; what fails is
  // putting the loose frame on a page number past the last slot. Activate returns normally and
  // sends no event, and nesting 0 with an empty list shows that it left neither an open group nor
  // an undo step.
  callout->Activate();
  EXPECT_EQ(sink_->replaceTextEvents, 0);
  CUndoManager* undo = doc->GetUndoManager();
  EXPECT_EQ(undo->GetNesting(), 0);
  EXPECT_EQ(undo->GetActiveList()->GetUndoHead(), nullptr);
}

}  // namespace
