// The bracket pairs with text against the real document: the text frame a
// stored pair gets between its brackets, kept last through fill changes,
// refitted when a handle is dragged and placed anew when the pair is
// scaled or moved, and the editing of its text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "figures/BracePairFigure.h"
#include "figures/BracketPairFigure.h"
#include "figures/CompositeRecord.h"
#include "DocumentEventSink.h"
#include "shell/DravEvents.h"
#include "figures/FigureRecordTool.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "figures/ParenthesisPairFigure.h"
#include "interaction/SelectionManager.h"
#include "figures/SpecialFigureFactory.h"
#include "TextDocumentFixture.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "objectmodel/attributes/ShapeInfo.h"

namespace {

using textest::RectOf;
using textest::SameRect;

// Runs the action and returns the number of the CSprException it raised, or 0 when it came back
// normally. The error state is cleared so that it does not carry over into later calls; other
// exception types pass through.
uint32_t PairRaisedCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// The document's text relayout, made to fail its rectangle buffer on
// demand, as when a refit runs out of memory.
class FailingRelayout final : public SpecialFigureTextRelayout {
 public:
  // The flag is copied here, so failRefit must be set before the document starts a relayout; a
  // change made later does not reach a running one.
  FailingRelayout(std::unique_ptr<SpecialFigureTextRelayout> inner, bool fail)
      : inner_(std::move(inner)), fail_(fail) {}
  int FindTextPart(const uint8_t* record) override { return inner_->FindTextPart(record); }
  bool TakeTopLeft(int32_t x, int32_t y) override { return inner_->TakeTopLeft(x, y); }
  void RelayoutText(int percent, int percentY) override { inner_->RelayoutText(percent, percentY); }
  std::vector<uint8_t> CreateFrameRecord(const FDMRECT& rect) override {
    return inner_->CreateFrameRecord(rect);
  }
  // The 0 is the failed allocation; the inner relayout is not asked at all.
  int AllocRectBuffer() override { return fail_ ? 0 : inner_->AllocRectBuffer(); }
  int FreeRectBuffer() override { return inner_->FreeRectBuffer(); }
  int16_t CollectTextFrameRects(const uint8_t* record, FDMRECT* out) override {
    return inner_->CollectTextFrameRects(record, out);
  }
  int16_t RelayoutTextFrames(uint8_t* record, size_t room, int mode, int sx, int sy,
                             const FDMRECT& rect) override {
    return inner_->RelayoutTextFrames(record, room, mode, sx, sy, rect);
  }

 private:
  std::unique_ptr<SpecialFigureTextRelayout> inner_;
  bool fail_;
};

// A document whose relayouts all go through the failing wrapper. With failRefit false the wrapper
// only forwards, and a null from the base class is passed on unwrapped.
class RefitFailingDoc : public CDravDoc {
 public:
  std::unique_ptr<SpecialFigureTextRelayout> StartTextRelayout() override {
    std::unique_ptr<SpecialFigureTextRelayout> inner = CDravDoc::StartTextRelayout();
    if (!inner) return nullptr;
    return std::make_unique<FailingRelayout>(std::move(inner), failRefit);
  }
  bool failRefit = false;
};

// Runs edit inside the replace-text event, so while the call that sent the event is still waiting
// for it. Other events, and an edit that is not set, are answered with S_OK alone.
class EditTextSink final : public DocumentEventSink {
 public:
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    if (id == kEventXbwReplaceText && edit) edit();
    return S_OK;
  }
  std::function<void()> edit;
};

class BracketPairTextTest : public TextDocumentTest {
 protected:
  // The base class sets up first, then its document is replaced by the failing one, which has to
  // be initialised here. setup is fetched after that so that it belongs to the new document. doc
  // owns the object; failing_ is a second pointer to it that gives access to failRefit.
  void SetUp() override {
    TextDocumentTest::SetUp();
    failing_ = new RefitFailingDoc;
    doc.reset(failing_);
    doc->InitializeData();
    setup = doc->GetInputSetup();
    setup->m_spFigIsText = 1;
    setup->m_spFigTextMargin = 100;
  }

  // A pair of a kind drawn over the frame (0, 0)-corner and stored, as the
  // special-figure input mode does it.
  std::unique_ptr<CSpecialFigure> Pair(int kind, FDMPOINT corner) {
    // The calls follow one drag from start to finish, and storing comes last because it needs the
    // finished shape. The pair is not on any page: a test that needs it there appends the record
    // itself.
    std::unique_ptr<CSpecialFigure> figure =
        CSpecialFigureFactory(doc.get()).CreateSpecialFigure(kind);
    figure->ResetRecord();
    EXPECT_EQ(figure->BeginShape({0, 0}), 1);
    EXPECT_EQ(figure->FitToRect({0, 0}, corner), 1);
    EXPECT_EQ(figure->FinishShape({0, 0}, corner), 1);
    EXPECT_EQ(figure->StoreParameters(), 1);
    FdmRefreshFigure(doc->FigureStore(), figure->GetRecord(), 0);
    return figure;
  }
  // Reads the parameter block attached to the record under key 5; a result of 0 or less gives an
  // empty vector.
  std::vector<uint8_t> Block(uint8_t* record) {
    std::vector<uint8_t> block(192);
    const int n = FdmGetFigureData(doc->FigureStore(), record, 5, block.data(), 192);
    block.resize(n > 0 ? n : 0);
    return block;
  }
  static const uint8_t* LastChild(CSpecialFigure& figure) {
    return figure.GetChild(static_cast<int16_t>(figure.ChildCount() - 1));
  }
  static bool LastIsTextFrame(CSpecialFigure& figure) {
    return figures::RecordKindOf(LastChild(figure)) == shared::FigureKind::LargeTextFrame;
  }
  // The handle drag of the handle-edit mode, on a copy of the record.
  std::vector<uint8_t> Dragged(CSpecialFigure& figure, int handle, FDMPOINT to) {
    // The handle is moved in place on this buffer, so it gets room for the largest composite and
    // not just for the current record. The pair itself keeps its shape.
    std::vector<uint8_t> record(shared::kMaxCompositeBytes);
    std::copy_n(figure.GetRecord(), figure.GetRecordSize(), record.begin());
    EXPECT_EQ(
        CSpecialFigureFactory(doc.get()).MoveSpecialFigureHandle(record.data(), to, handle, 0), 1);
    return record;
  }
  static const uint8_t* LastChildOf(const std::vector<uint8_t>& record) {
    const int n = shared::ReadU16LE(record.data() + figures::kCompositeCountAt);
    return CompositeChildAt(record.data(), n - 1);
  }

  RefitFailingDoc* failing_ = nullptr;
  CInputSetup* setup = nullptr;
};

// The text rectangles of the stored pairs, margin 100:
// parentheses (2000 x 1000, a = b = 1000): k = 292, insets 58 and 29;
// braces (1000 x 2000, arc 500, depth 1000): b' = 500, k = 146, insets
// (500 + 146) x 1000 / 10000 = 64 and 146 x 2000 / 10000 = 29;
// square brackets (1000 x 2000, e = 500, f = 1000): k = 333, insets 33
// and 66.
TEST_F(BracketPairTextTest, AStoredPairHoldsItsTextFrameBetweenTheBrackets) {
  // Each text rectangle is the box less inset and margin on every side. For the parentheses that
  // is 58 + 100 = 158 on the left, 2000 - 158 = 1842 on the right, 29 + 100 = 129 at the top and
  // 1000 - 129 = 871 at the bottom. The block sizes fit 40 bytes plus 8 for each handle: 56 for
  // two, 64 for three.
  const struct {
    int kind;
    FDMPOINT corner;
    FDMRECT text;
    size_t blockBytes;
    int handles;
  } cases[] = {{44, {2000, 1000}, {158, 129, 1842, 871}, 56, 2},
               {46, {1000, 2000}, {164, 129, 836, 1871}, 64, 3},
               {48, {1000, 2000}, {133, 166, 867, 1834}, 56, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<CSpecialFigure> pair = Pair(c.kind, c.corner);
    ASSERT_EQ(pair->ChildCount(), 3);
    ASSERT_TRUE(LastIsTextFrame(*pair));
    const FDMRECT r = RectOf(LastChild(*pair));
    EXPECT_TRUE(SameRect(r, c.text)) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
    const std::vector<uint8_t> block = Block(pair->GetRecord());
    ASSERT_EQ(block.size(), c.blockBytes);
    // The block holds the kind at offset 0, the text margin at 24 and the number of handles at 28.
    EXPECT_EQ(shared::ReadU16LE(block.data()), c.kind);
    EXPECT_EQ(shared::ReadI32LE(block.data() + 24), 100);
    EXPECT_EQ(shared::ReadI32LE(block.data() + 28), c.handles);
    // Stored again, it keeps its one frame.
    pair->StoreParameters();
    EXPECT_EQ(pair->ChildCount(), 3);
  }
}

// A pair read back from the document is stored again (its text flag is
// not kept): it holds its frame and keeps the kind with text.
TEST_F(BracketPairTextTest, APairReadBackAndStoredAgainKeepsItsTextKind) {
  for (int kind : {44, 46, 48}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<CSpecialFigure> pair = Pair(kind, {2000, 2000});
    // The new figure knows only the record and what is attached to it, so the kind with text has
    // to come from there. A child count of 3 shows that storing again added no second frame.
    std::unique_ptr<CSpecialFigure> reloaded =
        CSpecialFigureFactory(doc.get()).CreateFromRecord(pair->GetRecord());
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(reloaded->StoreParameters(), 1);
    EXPECT_EQ(shared::ReadU16LE(Block(reloaded->GetRecord()).data()), kind);
    EXPECT_EQ(reloaded->ChildCount(), 3);
    EXPECT_TRUE(LastIsTextFrame(*reloaded));
  }
}

TEST_F(BracketPairTextTest, TheTextFrameStaysLastThroughFillAndUnfill) {
  for (int kind : {44, 46, 48}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<CSpecialFigure> pair = Pair(kind, {2000, 2000});
    // A copy of the frame's bytes, since the fill changes rework the record; it is compared byte
    // for byte once the fill is gone.
    const std::vector<uint8_t> frame(
        LastChild(*pair),
        LastChild(*pair) + figures::RecordByteSize(doc->FigureStore(), LastChild(*pair)));
    CInterior fill;
    fill.m_interiorType = 1;
    EXPECT_EQ(pair->ChangeInterior(fill), 1);
    // The fill takes the place of both brackets as child 0, which brings three children down to
    // two.
    ASSERT_EQ(pair->ChildCount(), 2);
    ASSERT_EQ(figures::RecordKindOf(pair->GetChild(0)), shared::FigureKind::Fill);
    EXPECT_EQ(shared::ReadU16LE(pair->GetChild(0) + figures::kFillOutlineCountAt), 3);
    EXPECT_TRUE(LastIsTextFrame(*pair));
    CInterior none;
    EXPECT_EQ(pair->ChangeInterior(none), 1);
    ASSERT_EQ(pair->ChildCount(), 3);
    ASSERT_TRUE(LastIsTextFrame(*pair));
    EXPECT_EQ(std::vector<uint8_t>(LastChild(*pair), LastChild(*pair) + frame.size()), frame);
  }
}

// Parentheses 2000 x 1000 with the depth handle at x 600: b = 3000,
// k = 465, insets 93 and 46. Braces 1000 x 2000 with the reach handle at
// x 200: depth 2000, b' = 1000, k = 200, insets 120 and 40. Square brackets 1000 x 2000 with the
// arm handle at x 300: f = 3000, k = 428, insets 42 and 85.
TEST_F(BracketPairTextTest, AHandleDragRefitsTheTextFrame) {
  // The handle's x becomes ten-thousandths of the width: 600 of 2000 is 3000, 300 of 1000 is 3000.
  // The square brackets' k agrees with e x f / (e + f), so 500 x 3000 / 3500 = 428. The insets
  // 42.8 and 85.6 are cut to 42 and 85, and the margin brings them to 142 and 185.
  const struct {
    int kind;
    FDMPOINT corner;
    int handle;
    FDMPOINT to;
    // For the parentheses k agrees with a x b / (a + b + sqrt(2ab)), the point where a quarter
    // ellipse crosses the diagonal from its corner: 1000 and 1000 give 292, 1000 and 3000 give
    // 465. The braces follow it with the arc and b', where 500 and 1000 give 200.
    FDMRECT text;
  } cases[] = {{44, {2000, 1000}, 1, {600, 0}, {193, 146, 1807, 854}},
               {46, {1000, 2000}, 0, {200, 0}, {220, 140, 780, 1860}},
               {48, {1000, 2000}, 1, {300, 0}, {142, 185, 858, 1815}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<CSpecialFigure> pair = Pair(c.kind, c.corner);
    const std::vector<uint8_t> moved = Dragged(*pair, c.handle, c.to);
    ASSERT_EQ(shared::ReadU16LE(moved.data() + figures::kCompositeCountAt), 3);
    const uint8_t* frame = LastChildOf(moved);
    ASSERT_EQ(figures::RecordKindOf(frame), shared::FigureKind::LargeTextFrame);
    const FDMRECT r = RectOf(frame);
    EXPECT_TRUE(SameRect(r, c.text)) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
  }
}

TEST_F(BracketPairTextTest, AFailedRefitRaises0x20209B9) {
  for (int kind : {44, 46, 48}) {
    SCOPED_TRACE(kind);
    // The flag is still set from the previous kind; the pair must be built with a working
    // relayout, so that only the drag fails.
    failing_->failRefit = false;
    std::unique_ptr<CSpecialFigure> pair = Pair(kind, {2000, 2000});
    failing_->failRefit = true;
    std::vector<uint8_t> record(shared::kMaxCompositeBytes);
    std::copy_n(pair->GetRecord(), pair->GetRecordSize(), record.begin());
    EXPECT_EQ(
        PairRaisedCode([&] {
          CSpecialFigureFactory(doc.get()).MoveSpecialFigureHandle(record.data(), {300, 300}, 1, 0);
        }),
        0x20209B9u);
  }
}

FDMMATRIX Matrix(double sx, double sy, double dx, double dy) {
  FDMMATRIX m;
  FdmMatrixIdentity(&m);
  // The matrix holds each scale twice, in the element and in its scale field, and both are kept
  // equal. dx and dy are the shift.
  m.m00 = m.scaleX = sx;
  m.m11 = m.scaleY = sy;
  m.m02 = dx;
  m.m12 = dy;
  return m;
}

// Scaled twice about the origin the parentheses' box is 4000 x 2000: the
// insets 292 x 4000 / 10000 = 116 and 58 with the margin. Moved, the box
// and its text rectangle move.
TEST_F(BracketPairTextTest, AScaledOrMovedPairPlacesItsFrameInTheNewTextRectangle) {
  // The margin is not scaled with the pair: the left edge becomes 116 + 100 = 216, not twice 158.
  const struct {
    const char* name;
    FDMMATRIX matrix;
    FDMRECT text;
  } cases[] = {{"scaled", Matrix(2, 2, 0, 0), {216, 158, 3784, 1842}},
               {"moved", Matrix(1, 1, 1000, 0), {1158, 129, 2842, 871}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CSpecialFigure> pair = Pair(44, {2000, 1000});
    ASSERT_TRUE(pair->Transform(&c.matrix));
    ASSERT_TRUE(LastIsTextFrame(*pair));
    const FDMRECT r = RectOf(LastChild(*pair));
    EXPECT_TRUE(SameRect(r, c.text)) << r.left << " " << r.top << " " << r.right << " " << r.bottom;
  }
}

// Turned by 30 degrees, a moved pair's frame only moves with it.
TEST_F(BracketPairTextTest, AnObliquelyTurnedPairKeepsItsFrameWhenMoved) {
  std::unique_ptr<CSpecialFigure> pair = Pair(46, {1000, 2000});
  FDMMATRIX turn;
  // Angles count in 64ths of a degree. The turn is about (500, 1000), the centre of the 1000 x
  // 2000 box.
  constexpr int kThirtyDegrees = 30 * 64;
  FigureRecordTool::MakeRotation(&turn, kThirtyDegrees, {500, 1000});
  ASSERT_TRUE(pair->Transform(&turn));
  const FDMRECT before = RectOf(LastChild(*pair));
  const FDMMATRIX move = Matrix(1, 1, 1000, 0);
  ASSERT_TRUE(pair->Transform(&move));
  const FDMRECT after = RectOf(LastChild(*pair));
  EXPECT_TRUE(SameRect(after, {before.left + 1000, before.top, before.right + 1000, before.bottom}))
      << after.left << " " << after.top << " " << after.right << " " << after.bottom;
}

TEST_F(BracketPairTextTest, ActivatingAPairWithoutASelectionRaises0x2020B21) {
  // The pair is neither on a page nor selected, so Activate finds no current selection.
  std::unique_ptr<CSpecialFigure> pair = Pair(48, {1000, 2000});
  EXPECT_EQ(PairRaisedCode([&] { pair->Activate(); }), 0x2020B21u);
}

TEST_F(BracketPairTextTest, ActivatingAPairEditsItsTextFrame) {
  auto* sink = new EditTextSink;
  IOleObject* object = nullptr;
  DWORD cookie = 0;
  doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  std::unique_ptr<CSpecialFigure> pair = Pair(46, {1000, 2000});
  const int page = FirstNormalPage();
  std::vector<uint8_t> record(pair->GetRecord(), pair->GetRecord() + pair->GetRecordSize());
  ASSERT_TRUE(doc->AppendFigure(page, record.data()));
  // Activate works on the current selection, so the pair must be on the page and selected as
  // figure 0 before the call.
  doc->GetSelectionManager()->ToggleFigureAndCommit(1, static_cast<int16_t>(page), 0, 0);
  const int32_t editedSize = TenthPointToInternal(200);
  sink->edit = [&] {
    // During the event the frame stands loose on the page as its last figure. A failing ASSERT in
    // here leaves only the lambda, and the test itself goes on.
    const int d = doc->GetFigureCount(page) - 1;
    std::vector<uint8_t> frame = ReadBack(page, d);
    CTextFrameEditor::SetRecordCharSize(frame.data(), editedSize);
    ASSERT_TRUE(doc->ReplaceFigureIn(&doc->GetPageSet(), page, d, frame.data()));
  };
  pair->Activate();
  // A count of 1 shows that the loose frame was taken off the page again; the edited one must now
  // be child 2 of the pair.
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  const std::vector<uint8_t> stored = ReadBack(page, 0);
  ASSERT_EQ(shared::ReadU16LE(stored.data() + figures::kCompositeCountAt), 3);
  const uint8_t* last = CompositeChildAt(stored.data(), 2);
  EXPECT_EQ(figures::RecordKindOf(last), shared::FigureKind::LargeTextFrame);
  EXPECT_EQ(CTextFrameEditor::RecordCharSize(last), editedSize);
  // The sink is disconnected while the object is still held; then both references taken by this
  // test are given back.
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
}

}  // namespace
