// Figures a macro puts on the page: the line and rectangle commands over an
// activated document, the shared storing sequence with its undo group, the
// work-area test and draw-only mode.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/attributes/ArrowStyle.h"
#include "figures/CompositeRecord.h"
#include "DocumentMemberCalls.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "MacroPaneFixture.h"
#include "view/PaneLayout.h"
#include "PaneProbe.h"
#include "geometry/PlaneMasks.h"
#include "edit/UndoManager.h"
#include "shell/services/UnitConversions.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"

namespace {

// The drawing tests count pixels of exactly this colour in the pane, so they rely on the line
// command drawing in pure black.
constexpr COLORREF kBlack = 0x000000;

// The tests run macro commands by number and then read the stored record as raw little-endian
// bytes. In the records checked here the low five bits of byte 2 are the figure kind, the word at
// 4 is the record length, and the word at 6 holds flags or, for composites and fills, a child
// count. Results and argument objects handed back through Run's pointers belong to the test, which
// has to release them.
class MacroFigureCreationTest : public MacroPaneTest {
 protected:
  // The setting is application-wide and one test switches it off. Putting it back here rather than
  // in that test covers a failed ASSERT as well, since that returns from the test body early.
  void TearDown() override {
    TheDravApp().MutableSettings().updating = 1;
    MacroPaneTest::TearDown();
  }

  // A handle object: an offset from its anchor in user units.
  static MacroArgValue Offset(double dx) {
    // Y stays 0, so such a handle is horizontal. The reference to the new object passes to whoever
    // gets the value, and Run lets go of it, so every run needs a fresh Offset.
    IScriptObject* object = NewScriptRecordObject();
    const shared::ScriptArg x = shared::ScriptArg::InitDouble(dx);
    const shared::ScriptArg y = shared::ScriptArg::InitDouble(0);
    const shared::ScriptArg* xs[] = {&x};
    const shared::ScriptArg* ys[] = {&y};
    shared::PutPropertyByName(object, u"X", 1, xs);
    shared::PutPropertyByName(object, u"Y", 1, ys);
    return MacroArgValue(static_cast<IUnknown*>(object));
  }
  // An angle of 1/64 degrees in the document's angle unit.
  double Angle(int32_t internal) const {
    // A full turn is 360 * 64 = 23040 internal units; a quarter turn is 90 * 64 = 5760.
    return InternalToUserAngle(internal, Doc()->GetAngleUnit());
  }

  std::vector<uint8_t> Figure(int index) const {
    // The buffer is larger than the records read here and starts out zeroed. If the read fails,
    // the test is marked failed but still gets 28000 bytes, so the offset reads that follow stay
    // inside the buffer.
    std::vector<uint8_t> record(28000);
    EXPECT_NE(
        Doc()->ReadFigure(pane->GetCurrentPage(), index, record.data(), 28000, FDM_PART_WHOLE), 0);
    return record;
  }
};

// The empty first argument stands for the omitted start, which the command fills from the
// document's last point.
TEST_F(MacroFigureCreationTest, ALineWithOnlyItsEndStartsAtTheLastPointAndUndoRemovesIt) {
  FDMPOINT last{};
  Doc()->GetLastPoint(&last);
  // Asserted up front because the expectations below use -16384 as the literal start of the line;
  // with another initial last point they would say nothing about the omitted argument.
  ASSERT_EQ(last.x, -16384);
  ASSERT_EQ(last.y, -16384);
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  const FDMPOINT end{-16384 + 400, -16384 + 200};
  ASSERT_EQ(Run(461, {MacroArgValue(), At(end)}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> line = Figure(0);
  // Kind 1 is a line. Its four 32-bit values from offset 16 are start x, start y, end x and end y,
  // which makes the record 16 + 4 * 4 = 32 bytes long.
  EXPECT_EQ(line[2] & 0x1F, 1);
  EXPECT_EQ(shared::ReadI32LE(line.data() + 16), -16384);
  EXPECT_EQ(shared::ReadI32LE(line.data() + 20), -16384);
  EXPECT_EQ(shared::ReadI32LE(line.data() + 24), end.x);
  EXPECT_EQ(shared::ReadI32LE(line.data() + 28), end.y);
  Doc()->GetLastPoint(&last);
  EXPECT_EQ(last.x, end.x) << "the end becomes the last point";
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history + 1) << "one group per figure";
  // The newest entry of the active undo list is the group the line command just closed; undoing
  // that single entry must take the figure off the page again.
  CUndoRecord* head = Doc()->GetUndoManager()->GetActiveList()->GetUndoHead();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 2);
  Doc()->GetUndoManager()->Undo(0);
  EXPECT_EQ(FiguresOnPage(), 0);
}

TEST_F(MacroFigureCreationTest, ALineTakesTheHeadsTheArrowStyleAsksFor) {
  CArrowStyle* style = Doc()->GetArrowStyle();
  // The style belongs to the document. It is put back right after the run and before the first
  // ASSERT, so a failing check can't leave the changed arrow side behind.
  const int16_t keptSide = style->m_arrowSide;
  style->m_arrowSide = 4;  // heads at both ends
  const FDMPOINT end{middle.x + 800, middle.y};
  const uint32_t code = Run(461, {At(middle), At(end)});
  style->m_arrowSide = keptSide;
  ASSERT_EQ(code, 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> r = Figure(0);
  EXPECT_EQ(r[2] & 0x1F, 11) << "an arrow line is a composite";
  EXPECT_EQ(shared::ReadU16LE(r.data() + 6), 3) << "the line and two heads";
  // The line is the first child and the heads follow it. A child has the same layout as a figure
  // of its own, so its end x is again at offset 24.
  const uint8_t* line = CompositeChildAt(r.data(), 0);
  EXPECT_EQ(line[2] & 0x1F, 1);
  EXPECT_EQ(shared::ReadI32LE(line + 24), end.x);
  EXPECT_EQ(r[0], PlaneNumberFromMask(pane->GetInputPlaneMask())) << "the line's plane";
}

TEST_F(MacroFigureCreationTest, OnlyALineWhollyOutsideTheWorkAreaIsRefused) {
  FDMRECT area{};
  Doc()->GetWorkArea(&area);
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  // The line starts 100 units inside the right edge and ends 500 outside it. One part within the
  // area is enough for it to be stored.
  EXPECT_EQ(Run(461, {At({area.right - 100, middle.y}), At({area.right + 500, middle.y})}), 0u)
      << "half outside is stored";
  EXPECT_EQ(FiguresOnPage(), 1);
  // Three codes recur in these tests: 0x2020BAE for coordinates outside the permitted range,
  // 0x2020BEC for a missing required argument and 0x2020BE9 for an argument of the wrong type or
  // value.
  EXPECT_EQ(Run(461, {At({area.right + 100, middle.y}), At({area.right + 500, middle.y})}),
            0x2020BAEu);
  EXPECT_EQ(FiguresOnPage(), 1);
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history + 1) << "no group for the refusal";
  EXPECT_EQ(Run(461, {At(middle)}), 0x2020BECu) << "the end is required";
  EXPECT_EQ(Run(461, {At(middle), int32_t{5}}), 0x2020BE9u) << "a number is no point";
}

TEST_F(MacroFigureCreationTest, ASquareCorneredRectangleIsAClosedPolylineOfFivePoints) {
  // The corners are given with the larger x and y first, so that the test shows the command
  // sorting them: the stored outline begins at b, the smaller corner.
  const FDMPOINT a{middle.x + 400, middle.y + 200};
  const FDMPOINT b{middle.x, middle.y};
  ASSERT_EQ(Run(38, {At(a), At(b), int32_t{0}, int32_t{0}}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> r = Figure(0);
  EXPECT_EQ(r[2] & 0x1F, 6);
  // An 18-byte head and 8 bytes per point: 18 + 8 * 5 = 58. The fifth point repeats the first.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 58);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 16), 5);
  EXPECT_NE(shared::ReadU16LE(r.data() + 6) & 0x0400, 0) << "closed";
  EXPECT_EQ(shared::ReadU16LE(r.data() + 6) & 0x8B00, 0);
  // With b = (x, y) and a = (x + 400, y + 200) the outline runs (x, y), (x + 400, y), (x + 400, y
  // + 200), (x, y + 200) and back to (x, y).
  const FDMPOINT expected[] = {{b.x, b.y}, {a.x, b.y}, {a.x, a.y}, {b.x, a.y}, {b.x, b.y}};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(shared::ReadI32LE(r.data() + 18 + 8 * k), expected[k].x) << k;
    EXPECT_EQ(shared::ReadI32LE(r.data() + 22 + 8 * k), expected[k].y) << k;
  }
  // The corner length is checked for square corners as well: 0.1 mm.
  const double tenthMillimetre = Doc()->LengthToUser(4);
  // Corner kind 0 has no use for a length, yet a length that is too small still refuses the
  // command.
  EXPECT_EQ(Run(38, {At(a), At(b), int32_t{0}, int32_t{0}, tenthMillimetre}), 0x2020BE9u);
  EXPECT_EQ(Run(38, {At(a), At(b), int32_t{2}}), 0x2020BE9u) << "fill is 0 or 1";
  EXPECT_EQ(Run(38, {At(a), At(b), int32_t{0}, int32_t{3}}), 0x2020BE9u) << "corner kind 0-2";
  // Still the one rectangle from the start of the test: none of the three refused calls stored
  // anything.
  EXPECT_EQ(FiguresOnPage(), 1);
}

TEST_F(MacroFigureCreationTest, DrawOnlyModeDrawsWithTheDrawModeAndStoresNothing) {
  const int history = Doc()->GetUndoManager()->GetHistoryCount();
  ASSERT_EQ(Run(700, {}), 0u);
  // The argument is one more than the mode it sets: 3 gives draw mode 2, and further down 2 gives
  // draw mode 1. The refused 4 leaves mode 2 in place.
  ASSERT_EQ(Run(191, {int32_t{3}}), 0u);
  EXPECT_EQ(Run(191, {int32_t{4}}), 0x2020BE9u);
  EXPECT_EQ(commands->GetDrawOnly(), 1);
  EXPECT_EQ(commands->GetDrawMode(), 2);

  // Cleared first, so that black pixels found afterwards can only come from the line drawn next.
  panetest::ClearPane(pane);
  const FDMPOINT end{middle.x + 160, middle.y};
  ASSERT_EQ(Run(461, {At(middle), At(end)}), 0u);
  EXPECT_EQ(FiguresOnPage(), 0);
  EXPECT_EQ(Doc()->GetUndoManager()->GetHistoryCount(), history);
  // The line is 160 units long, so the probe 80 units from its start sits on its middle.
  EXPECT_GT(panetest::CountPanePixels(pane, kBlack, middle.x + 80, middle.y), 0) << "drawn";

  // The figure the builders hand over gets the draw mode in its kind word.
  std::unique_ptr<CFigureObject> figure = CreateFigureObject(Doc(), 1, 0, 0);
  ASSERT_NE(figure, nullptr);
  figure->InitRecord(1);
  // The record is filled in by hand here, so its length has to be set as well: 32 bytes, the
  // length of a line record.
  shared::PutU16LE(figure->GetRecord() + 4, 32);
  EXPECT_EQ(commands->StoreNewFigure(figure.get(), pane), 0);
  // Draw mode 2 lands in bits 8 and 9 of the word at 2, as 2 << 8 = 0x0200. The figure kind is in
  // the low bits of the same word, hence the mask.
  EXPECT_EQ(shared::ReadU16LE(figure->GetRecord() + 2) & 0x0300, 0x0200);

  TheDravApp().MutableSettings().updating = 0;
  panetest::ClearPane(pane);
  ASSERT_EQ(Run(461, {At(middle), At(end)}), 0u);
  EXPECT_EQ(panetest::CountPanePixels(pane, kBlack, middle.x + 80, middle.y), 0)
      << "nothing drawn while updating is off";

  // This command leaves draw-only mode and also resets the draw mode to 0, unlike the end of a
  // macro run, which is checked next.
  ASSERT_EQ(Run(289, {}), 0u);
  EXPECT_EQ(commands->GetDrawOnly(), 0);
  EXPECT_EQ(commands->GetDrawMode(), 0);

  // The end of the macro run ends draw-only mode too.
  ASSERT_EQ(Run(700, {}), 0u);
  ASSERT_EQ(Run(191, {int32_t{2}}), 0u);
  shared::OwnedScriptValue none;
  // Called by name on the document, the way a script host reaches it. It clears draw-only but
  // keeps the draw mode set just before (argument 2, mode 1).
  ASSERT_EQ(membercalls::Call(Doc(), u"xbwFinishExecMacro", kSprInvokeMethod, {}, &none), 0);
  EXPECT_EQ(commands->GetDrawOnly(), 0);
  EXPECT_EQ(commands->GetDrawMode(), 1) << "the draw mode stays";
  ASSERT_EQ(Run(461, {At(middle), At(end)}), 0u);
  // One figure in total: the lines drawn earlier in this test left the page empty.
  EXPECT_EQ(FiguresOnPage(), 1) << "stored again";
}

// A pane that shows a background page over the normal page a figure goes
// to is repainted over the figure's rectangle; one that shows the
// background page alone is left as it is.
TEST_F(MacroFigureCreationTest, APaneShowingThePageBehindItsBackgroundPageIsRepainted) {
  // A COLORREF keeps red in its low byte, so this is pure red. It differs from the black of the
  // line, and any repaint over it shows up as missing red pixels.
  constexpr COLORREF kUnpainted = 0x0000FF;
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* behind = splitter->GetSecondPane();
  ASSERT_NE(behind, nullptr);
  // The split must not change the target: the line goes to the page of the first pane while the
  // second one is watched.
  ASSERT_EQ(commands->GetTargetPane(), pane);
  const int page = pane->GetCurrentPage();
  ASSERT_EQ(behind->SetCurrentPage(1), 1);
  // The page shown behind the background page is the one the line is stored on. Whether it is
  // shown at all is switched per run by the overlap flag in the lambda.
  behind->SetBackPageOverlapPage(static_cast<int16_t>(page));
  // The line is placed by what the second pane shows, because that is the pane whose pixels are
  // counted.
  const RECT v = behind->GetVisibleRect();
  const FDMPOINT start{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
  const FDMPOINT end{start.x + 160, start.y};

  auto unpaintedAfterLine = [&](int16_t overlap) {
    behind->SetBackPageOverlap(overlap);
    // Paint messages still pending from the overlap change are worked off before the red fill; a
    // late one would paint over the fill and look like a repaint caused by the command.
    PumpMessages();
    UpdateWindow(behind->m_hWnd);
    RECT client{};
    GetClientRect(behind->m_hWnd, &client);
    HDC dc = GetDC(behind->m_hWnd);
    HBRUSH brush = CreateSolidBrush(kUnpainted);
    // Filling through a window DC invalidates nothing, so the red stays until something really
    // repaints the pane. What is missing after the line command is therefore that command's doing.
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(behind->m_hWnd, dc);
    EXPECT_EQ(Run(461, {At(start), At(end)}), 0u);
    return panetest::CountPanePixels(behind, kUnpainted, start.x + 80, start.y);
  };
  // The probe counts the 9 x 9 pixels around the line's middle; the
  // line's rectangle is a few pixels high.
  constexpr int kProbePixels = 81;
  EXPECT_EQ(unpaintedAfterLine(0), kProbePixels) << "a background page alone is not repainted";
  // Only some of the 81 pixels have to change, because the repainted rectangle is lower than the
  // 9-pixel probe. Expecting 0 would fail even when the repaint is right.
  EXPECT_LT(unpaintedAfterLine(1), kProbePixels) << "repainted over the new figure's rectangle";
}

TEST_F(MacroFigureCreationTest, EllipseValuesKeepTheirArcAndRotationThroughTheMirroredRecord) {
  const double radiusX = Doc()->LengthToUser(400);
  const double radiusY = Doc()->LengthToUser(200);
  struct Case {
    int32_t start, end, rotation;  // 1/64 degrees
  };
  // The cases cover a plain arc, one that passes the zero direction (350 to 370 degrees), a full
  // turn with a rotation just short of 360, and a one-degree arc turned by half a turn. Each must
  // come back unchanged.
  const Case cases[] = {{30 * 64, 120 * 64, 15 * 64},
                        {350 * 64, 370 * 64, 0},
                        {0, 23040, 359 * 64},
                        {90 * 64, 91 * 64, 180 * 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    MacroCommandResult* made = nullptr;
    ASSERT_EQ(
        Run(486, {At(middle), radiusX, radiusY, Angle(c.start), Angle(c.end), Angle(c.rotation)},
            &made),
        0u);
    auto* data = std::get<IUnknown*>(made->ReturnValue().value);
    // The result is released next and its reference may be the last one, so the test takes its own
    // first. The following Run lets go of that one, which is why no release of data appears here.
    data->AddRef();
    made->Release();
    MacroCommandResult* read = nullptr;
    MacroCommandArgs* readArgs = nullptr;
    ASSERT_EQ(Run(346, {MacroArgValue(data)}, &read, &readArgs), 0u);
    const auto& members = read->ArgValues();
    // One member for each parameter of the ellipse value command: centre, x radius, y radius,
    // start, end and rotation.
    ASSERT_EQ(members.size(), 6u);
    for (int16_t i = 0; i < 6; ++i) {
      // The descriptors are looked up for command 486, which makes the ellipse value, and not for
      // 346, the command that was run.
      EXPECT_EQ(members.at(i).descriptor, readArgs->Descriptor(486, i))
          << "written through the ellipse value command's parameters";
    }
    readArgs->Release();
    EXPECT_DOUBLE_EQ(std::get<double>(members.at(1).value), radiusX);
    EXPECT_DOUBLE_EQ(std::get<double>(members.at(2).value), radiusY);
    EXPECT_DOUBLE_EQ(std::get<double>(members.at(3).value), Angle(c.start));
    EXPECT_DOUBLE_EQ(std::get<double>(members.at(4).value), Angle(c.end));
    EXPECT_DOUBLE_EQ(std::get<double>(members.at(5).value), Angle(c.rotation));
    read->Release();
  }
  // An arc across the zero direction has to be written with an end above 360 degrees: 350 to 370
  // is accepted above, 350 to 10 is refused here.
  EXPECT_EQ(Run(486, {At(middle), radiusX, radiusY, Angle(350 * 64), Angle(10 * 64)}), 0x2020BE9u)
      << "the end must lie beyond the start";
  EXPECT_EQ(Run(486, {At(middle), radiusX}), 0x2020BECu);
  EXPECT_EQ(Run(482, {At(middle), Doc()->LengthToUser(8)}), 0x2020BE9u) << "radius below 10";
}

TEST_F(MacroFigureCreationTest, CirclesNeedARadiusOfAtLeastAQuarterMillimetre) {
  // Lengths are 1/40 mm, so 8 units are 0.2 mm. The limit of a quarter millimetre is 10 units.
  EXPECT_EQ(Run(87, {At(middle), Doc()->LengthToUser(8)}), 0x2020BE9u) << "0.2 mm";
  EXPECT_EQ(Run(87, {At(middle), 0.0}), 0x2020BE9u);
  EXPECT_EQ(Run(87, {At(middle)}), 0x2020BECu);
  EXPECT_EQ(FiguresOnPage(), 0);
  // Only the start angle is given; the omitted end has to come out as start plus a full turn.
  ASSERT_EQ(Run(87, {At(middle), Doc()->LengthToUser(400), 0.0}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> r = Figure(0);
  EXPECT_EQ(r[2] & 0x1F, 4);
  // The x and y radii are 16-bit values at 24 and 26, both 400 for a circle.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 24), 400);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 26), 400);
  // The two words are promoted to int before the subtraction, so the difference is exact; 23040 is
  // 360 * 64.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 28) - shared::ReadU16LE(r.data() + 30), 23040)
      << "an omitted end is a full turn";
}

TEST_F(MacroFigureCreationTest, APolylineEndingWhereItStartsIsClosed) {
  const FDMPOINT a = middle;
  const FDMPOINT b{middle.x + 200, middle.y};
  const FDMPOINT c{middle.x + 200, middle.y + 200};
  struct Case {
    std::vector<FDMPOINT> points;
    bool closed;
  };
  // Closed means that the first and last points are equal, whatever the count, so even the
  // two-point case {a, a} is closed.
  const Case cases[] = {{{a, b, c, a}, true}, {{a, b, c}, false}, {{a, a}, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.points.size());
    MacroArgValue::Array array;
    for (const FDMPOINT& p : k.points) array.push_back(At(p));
    std::vector<MacroArgValue> values{MacroArgValue(array)};
    MacroCommandResult* made = nullptr;
    ASSERT_EQ(Run(489, values, &made), 0u);
    void* found = nullptr;
    // QueryInterface adds a reference of its own for data, so both data and the result are
    // released once the record has been copied out.
    ASSERT_EQ(std::get<IUnknown*>(made->ReturnValue().value)
                  ->QueryInterface(IID_IFigureDataRecord, &found),
              S_OK);
    auto* data = static_cast<IFigureDataRecord*>(found);
    std::vector<uint8_t> r(28000);
    ASSERT_GT(data->CopyRecordOut(r.data(), 28000), 0u);
    data->Release();
    made->Release();
    EXPECT_EQ(r[2] & 0x1F, 6);
    EXPECT_EQ(shared::ReadU16LE(r.data() + 16), k.points.size());
    // The closing point is stored like the others: {a, b, c, a} takes 18 + 8 * 4 = 50 bytes and
    // {a, b, c} takes 42.
    EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 18 + 8 * k.points.size());
    EXPECT_EQ((shared::ReadU16LE(r.data() + 6) & 0x0400) != 0, k.closed);
  }
  EXPECT_EQ(Run(489, {MacroArgValue(MacroArgValue::Array{At(a)})}), 0x2020BE9u) << "one point";
  EXPECT_EQ(Run(489, {}), 0x2020BECu);
  EXPECT_EQ(FiguresOnPage(), 0) << "a value reaches no page";
}

TEST_F(MacroFigureCreationTest, ASmoothCurveThroughTwoPointsHasItsHandlesAtTheThirds) {
  const FDMPOINT a = middle;
  // The second point is (300, -150) away, so a third of the way is (100, -50). The in-handle of
  // the second point is the same vector reversed, (-100, 50).
  const FDMPOINT b{middle.x + 300, middle.y - 150};
  ASSERT_EQ(Run(684, {MacroArgValue(MacroArgValue::Array{At(a), At(b)})}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> r = Figure(0);
  EXPECT_EQ(r[2] & 0x1F, 9);
  // An 18-byte head, 8 bytes per anchor and 16 bytes of handles per segment: 18 + 8n + 16(n - 1) =
  // 24n + 2, which is 50 for two anchors.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 24 * 2 + 2);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 16), 2);
  // Anchors, then the out-handle of the first and the in-handle of the
  // second, each as an offset from its anchor.
  EXPECT_EQ(shared::ReadI32LE(r.data() + 18), a.x);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 26), b.x);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 34), 100);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 38), -50);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 42), -100);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 46), 50);
  EXPECT_EQ(Run(684, {MacroArgValue(MacroArgValue::Array{At(a), At(b)}), int32_t{0}, int32_t{2}}),
            0x2020BE9u);
  EXPECT_EQ(Run(684, {MacroArgValue(MacroArgValue::Array{At(a)})}), 0x2020BE9u);
}

TEST_F(MacroFigureCreationTest, InnerAnchorsOfASmoothCurveFollowTheirNeighbours) {
  // A straight run: every handle lies on the line, a third of the way to
  // the neighbour; the end handles halfway to the neighbouring handle.
  const CMacroCommandSet::BezierNodes nodes =
      CMacroCommandSet::SmoothCurveHandles({{0, 0}, {300, 0}, {900, 0}});
  // These are positions, not the offsets a record holds. Around the anchor at 300 they are 300 -
  // 300 / 3 = 200 and 300 + 600 / 3 = 500. The end handles lie halfway to these: (0 + 200) / 2 =
  // 100 and (900 + 500) / 2 = 700.
  EXPECT_EQ(nodes.in[1].x, 200);
  EXPECT_EQ(nodes.out[1].x, 500);
  EXPECT_EQ(nodes.out[0].x, 100);
  EXPECT_EQ(nodes.in[2].x, 700);
  EXPECT_FALSE(nodes.closed);
  // The last point equals the first, which makes the curve closed; the anchor at (0, 0) then has
  // (300, 0) and (300, 300) as its neighbours.
  const CMacroCommandSet::BezierNodes ring =
      CMacroCommandSet::SmoothCurveHandles({{0, 0}, {300, 0}, {300, 300}, {0, 0}});
  EXPECT_TRUE(ring.closed);
  EXPECT_NE(ring.out[0].y, 0) << "the closing anchor turns with both neighbours";
  EXPECT_TRUE(CMacroCommandSet::SmoothCurveHandles({{300, 0}, {300, 0}}).closed)
      << "two equal points end where they start";
}

TEST_F(MacroFigureCreationTest, ABezierByAnchorsTakesAtMost233Rows) {
  // One row more than the 233 allowed.
  MacroArgValue::Array rows(234, MacroArgValue(MacroArgValue::Array{}));
  EXPECT_EQ(Run(35, {MacroArgValue(rows)}), 0x2020BE9u);
  EXPECT_EQ(
      Run(35,
          {MacroArgValue(MacroArgValue::Array{MacroArgValue(MacroArgValue::Array{At(middle)})})}),
      0x2020BE9u)
      << "one row";
  const FDMPOINT b{middle.x + 400, middle.y};
  // A hundred internal units in user units. Taking the difference of two converted positions
  // cancels the origin of the user coordinates, which a single converted position would include.
  const double userHundred = Doc()->ToUserXReal(middle.x + 100) - Doc()->ToUserXReal(middle.x);
  // Run lets go of the objects it is given: each run gets rows of its own.
  auto two = [&] {
    // A row is anchor, in-handle, out-handle. The curve is open, so the first row has no in-handle
    // and the second no out-handle; the first out-handle is 100 units to the right and the second
    // in-handle lies on its anchor.
    return MacroArgValue::Array{
        MacroArgValue(MacroArgValue::Array{At(middle), MacroArgValue(), Offset(userHundred)}),
        MacroArgValue(MacroArgValue::Array{At(b), Offset(0), MacroArgValue()})};
  };
  MacroCommandResult* made = nullptr;
  ASSERT_EQ(Run(481, {MacroArgValue(two())}, &made), 0u) << "the same rows as a figure data value";
  IUnknown* curve = std::get<IUnknown*>(made->ReturnValue().value);
  curve->AddRef();
  made->Release();
  MacroCommandResult* nodes = nullptr;
  // Each Run lets go of one reference and the curve is passed to two of them. This extra one is
  // for the node query; the one taken above goes to command 487.
  curve->AddRef();
  ASSERT_EQ(Run(321, {MacroArgValue(curve)}, &nodes), 0u);
  EXPECT_EQ(nodes->ArrayElements().size(), 6u) << "node, in and out vectors of two nodes";
  // Subscripts count from 1: node 1, column 3, the out vector. The pointer is only borrowed from
  // the result, so nodes is released after the last use of it.
  IUnknown* firstOut =
      std::get<IUnknown*>(nodes->ArrayElements().at({MacroSubscript(1), MacroSubscript(3)}).value);
  void* found = nullptr;
  ASSERT_EQ(firstOut->QueryInterface(IID_IScriptObject, &found), S_OK);
  shared::ScriptValue dx;
  EXPECT_TRUE(shared::GetPropertyByName(static_cast<IScriptObject*>(found), u"X", &dx));
  EXPECT_DOUBLE_EQ(SprToReal(&dx), userHundred);
  static_cast<IScriptObject*>(found)->Release();
  nodes->Release();
  MacroCommandResult* group = nullptr;
  ASSERT_EQ(Run(487, {MacroArgValue(curve)}, &group), 0u);
  IUnknown* composite = std::get<IUnknown*>(group->ReturnValue().value);
  composite->AddRef();
  group->Release();
  MacroCommandResult* children = nullptr;
  ASSERT_EQ(Run(123, {MacroArgValue(composite)}, &children), 0u);
  // Wrapping the single curve with command 487 gives a group with exactly one child.
  EXPECT_EQ(std::get<int32_t>(children->ReturnValue().value), 1);
  children->Release();
  EXPECT_EQ(FiguresOnPage(), 0);
  // Rows made anew, because the objects of the first set went with the earlier run.
  ASSERT_EQ(Run(35, {MacroArgValue(two())}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> r = Figure(0);
  EXPECT_EQ(r[2] & 0x1F, 9);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 18 + 16), 100) << "out-handle offset of the first anchor";
  EXPECT_EQ(shared::ReadI32LE(r.data() + 18 + 24), 0) << "the second's in-handle at the anchor";
}

TEST_F(MacroFigureCreationTest, LineAndPolylineValuesReadBackTheirPoints) {
  const FDMPOINT a = middle;
  const FDMPOINT b{middle.x + 200, middle.y + 80};
  MacroCommandResult* made = nullptr;
  ASSERT_EQ(Run(488, {At(a), At(b)}, &made), 0u);
  IUnknown* line = std::get<IUnknown*>(made->ReturnValue().value);
  // The line has to outlive the result that carries it. Command 366 below uses up this reference.
  line->AddRef();
  made->Release();
  MacroCommandResult* ends = nullptr;
  MacroCommandArgs* endsArgs = nullptr;
  ASSERT_EQ(Run(366, {MacroArgValue(line)}, &ends, &endsArgs), 0u);
  ASSERT_EQ(ends->ArgValues().size(), 2u);
  for (int16_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ends->ArgValues().at(i).descriptor, endsArgs->Descriptor(488, i))
        << "written through the line value command's parameters";
    void* found = nullptr;
    IUnknown* point = std::get<IUnknown*>(ends->ArgValues().at(i).value);
    ASSERT_EQ(point->QueryInterface(IID_IScriptObject, &found), S_OK);
    shared::ScriptValue x;
    EXPECT_TRUE(shared::GetPropertyByName(static_cast<IScriptObject*>(found), u"X", &x));
    // The first member carries the start and the second the end, in the parameter order of the
    // line value command.
    EXPECT_DOUBLE_EQ(SprToReal(&x), Doc()->ToUserXReal(i == 0 ? a.x : b.x));
    static_cast<IScriptObject*>(found)->Release();
  }
  ends->Release();
  endsArgs->Release();
  EXPECT_EQ(Run(488, {At(a)}), 0x2020BECu);

  ASSERT_EQ(Run(489, {MacroArgValue(MacroArgValue::Array{At(a), At(b), At(a)})}, &made), 0u);
  IUnknown* polyline = std::get<IUnknown*>(made->ReturnValue().value);
  polyline->AddRef();
  made->Release();
  MacroCommandResult* points = nullptr;
  ASSERT_EQ(Run(369, {MacroArgValue(polyline)}, &points), 0u);
  // The closing point is reported too: {a, b, a} comes back as three points, not two.
  EXPECT_EQ(points->ArgValues().size(), 3u);
  points->Release();
}

TEST_F(MacroFigureCreationTest, ThePenPositionMovesOnlyWithinTheWorkArea) {
  const FDMPOINT inside{middle.x + 40, middle.y + 40};
  ASSERT_EQ(Run(666, {At(inside)}), 0u);
  FDMPOINT last{};
  Doc()->GetLastPoint(&last);
  EXPECT_EQ(last.x, inside.x);
  EXPECT_EQ(last.y, inside.y);
  FDMRECT area{};
  Doc()->GetWorkArea(&area);
  // Ten units past the right edge are enough for a refusal, since a single point has no part that
  // could still lie inside.
  EXPECT_EQ(Run(666, {At({area.right + 10, middle.y})}), 0x2020BAEu);
  Doc()->GetLastPoint(&last);
  EXPECT_EQ(last.x, inside.x) << "an outside point leaves the pen where it was";
  EXPECT_EQ(Run(666, {int32_t{3}}), 0x2020BE9u);
  EXPECT_EQ(Run(666, {}), 0x2020BECu);
}

TEST_F(MacroFigureCreationTest, PointsAndPointSetsTakeTheDotAppearance) {
  ASSERT_EQ(Run(184, {At(middle)}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  std::vector<uint8_t> r = Figure(0);
  EXPECT_EQ(r[2] & 0x1F, 0);
  // A point record is the 16 bytes in front of the coordinates plus one x and y pair: 16 + 8 = 24.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 24);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 16), middle.x);
  EXPECT_EQ(shared::ReadU32LE(r.data() + 10), Doc()->GetDotAppearance()->m_color);

  const FDMPOINT b{middle.x + 100, middle.y};
  MacroCommandResult* made = nullptr;
  ASSERT_EQ(Run(1448, {MacroArgValue(MacroArgValue::Array{At(middle), At(b)})}, &made), 0u);
  IUnknown* set = std::get<IUnknown*>(made->ReturnValue().value);
  set->AddRef();
  made->Release();
  void* found = nullptr;
  ASSERT_EQ(set->QueryInterface(IID_IFigureDataRecord, &found), S_OK);
  EXPECT_EQ(static_cast<IFigureDataRecord*>(found)->GetRecordLength(), 5618u)
      << "a point set value whatever its count";
  static_cast<IFigureDataRecord*>(found)->Release();
  MacroCommandResult* points = nullptr;
  ASSERT_EQ(Run(1447, {MacroArgValue(set)}, &points), 0u);
  EXPECT_EQ(points->ArrayElements().size(), 2u);
  EXPECT_EQ(points->ArrayElements().count({MacroSubscript(2)}), 1u) << "subscripts from 1";
  points->Release();
  EXPECT_EQ(Run(189, {MacroArgValue(MacroArgValue::Array{At(middle)})}), 0x2020BE9u)
      << "a point set figure needs two points";
  ASSERT_EQ(Run(189, {MacroArgValue(MacroArgValue::Array{At(middle), At(b)})}), 0u);
  // Index 1, because the single point stored at the start is figure 0; the point set value made in
  // between put nothing on the page.
  r = Figure(1);
  EXPECT_EQ(r[2] & 0x1F, 5);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 8 * 2 + 18) << "as long as its points";
  EXPECT_EQ(shared::ReadU16LE(r.data() + 16), 2);
  // The coordinates of a point set start at 18, so the x of the second point is at 18 + 8 = 26.
  EXPECT_EQ(shared::ReadI32LE(r.data() + 26), b.x);
}

TEST_F(MacroFigureCreationTest, CoordinatesBeyond32BitsAreRefusedNotWrapped) {
  // A refused line still moves the last point, here far out.
  const FDMPOINT far{2000000000, middle.y};
  EXPECT_EQ(Run(461, {At({far.x - 400, far.y}), At(far)}), 0x2020BAEu);
  FDMPOINT last{};
  Doc()->GetLastPoint(&last);
  // An ASSERT, because the relative point below is measured from here; from a last point near the
  // page it would stay within range.
  ASSERT_EQ(last.x, far.x);
  // A relative point from there past the 32-bit range.
  IScriptObject* relative = NewScriptRecordObject();
  const shared::ScriptArg yes = shared::ScriptArg::InitBool(true);
  // 2000000000 + 400000000 = 2400000000 is past 2147483647. Wrapped, it would turn into
  // -1894967296 instead of being refused.
  const shared::ScriptArg dx = shared::ScriptArg::InitDouble(Doc()->LengthToUser(400000000));
  const shared::ScriptArg dy = shared::ScriptArg::InitDouble(0);
  const struct {
    const char16_t* name;
    const shared::ScriptArg* value;
  } members[] = {{u"IsRelative", &yes}, {u"X", &dx}, {u"Y", &dy}};
  for (const auto& m : members) shared::PutPropertyByName(relative, m.name, 1, &m.value);
  EXPECT_EQ(Run(461, {MacroArgValue(), MacroArgValue(static_cast<IUnknown*>(relative))}),
            0x2020BAEu);

  // A handle whose offset from its anchor does not fit 32 bits.
  const FDMPOINT left{-2000000000, middle.y};
  // The offset spans 4000000000 units. The handle's own position, -2000000000 + 4000000000 =
  // 2000000000, would fit; it is the offset from the anchor, the form a curve record keeps, that
  // does not.
  const double across = Doc()->ToUserXReal(2000000000) - Doc()->ToUserXReal(left.x);
  const MacroArgValue::Array rows{
      MacroArgValue(MacroArgValue::Array{At(left), MacroArgValue(), Offset(across)}),
      MacroArgValue(MacroArgValue::Array{At(middle), Offset(0), MacroArgValue()})};
  EXPECT_EQ(Run(481, {MacroArgValue(rows)}), 0x2020BAEu);

  // A polygon whose corners would pass 32 bits below its centre.
  const FDMPOINT low{middle.x, 2147483600};
  EXPECT_EQ(Run(579, {int32_t{4}, At(low), Doc()->LengthToUser(400), 0.0}), 0x2020BAEu);
}

TEST_F(MacroFigureCreationTest, OmittedFillAndCurveDataFollowTheCurrentInteriorAndInputSetup) {
  // Omitted, the fill follows the interior (a fill figure, kind 10, around
  // the outline) and a circle's curve data the input setup (kind 9); given
  // as 0, the plain outline is stored.
  CInterior* interior = Doc()->GetInterior();
  CInputSetup* setup = Doc()->GetInputSetup();
  const int16_t keptType = interior->m_interiorType;
  const int16_t keptArcFill = interior->m_arcFillMode;
  const int16_t keptCircleData = setup->m_circleData;
  const double radius = Doc()->LengthToUser(400);
  const FDMPOINT b{middle.x + 200, middle.y + 100};
  // Builds new point objects on each call, because Run lets go of those it is given and every case
  // runs twice.
  auto points = [&] { return MacroArgValue(MacroArgValue::Array{At(middle), At(b)}); };
  struct Case {
    const char* name;
    std::function<std::vector<MacroArgValue>(bool)> args;  // true: fill or curve data 0 given
    bool curveData;  // the default comes from CircleData instead of the interior
    int plainKind;
  };
  const Case cases[] = {
      {"38",
       [&](bool given) {
         std::vector<MacroArgValue> v{At(middle), At(b)};
         if (given) v.push_back(int32_t{0});
         return v;
       },
       false, 6},
      {"468",
       [&](bool given) {
         std::vector<MacroArgValue> v{points()};
         if (given) v.push_back(int32_t{0});
         return v;
       },
       false, 6},
      {"684",
       [&](bool given) {
         std::vector<MacroArgValue> v{points()};
         if (given) v.push_back(int32_t{0});
         return v;
       },
       false, 9},
      {"579",
       [&](bool given) {
         std::vector<MacroArgValue> v{int32_t{4}, At(middle), radius, 0.0};
         if (given) v.push_back(int32_t{0});
         return v;
       },
       false, 6},
      {"87",
       [&](bool given) {
         std::vector<MacroArgValue> v{At(middle), radius, 0.0};
         // The fill is the fifth argument of the circle command, so an empty value takes the place
         // of the end angle.
         if (given) v.insert(v.end(), {MacroArgValue(), int32_t{0}});
         return v;
       },
       false, 4},
      {"87",
       [&](bool given) {
         std::vector<MacroArgValue> v{At(middle), radius, 0.0};
         // Curve data comes sixth. The fill is passed as empty as well and so still follows the
         // interior, which this case sets to 0.
         if (given) v.insert(v.end(), {MacroArgValue(), MacroArgValue(), int32_t{0}});
         return v;
       },
       true, 4},
  };
  int stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << (c.curveData ? " curve data" : " fill"));
    const int32_t number = std::stoi(c.name);
    // The interior is switched off for the curve data case; otherwise the result would be a fill
    // figure of kind 10 around the curve, and kind 9 would not show.
    interior->m_interiorType = c.curveData ? 0 : 1;
    interior->m_arcFillMode = 2;
    // 2 makes curve data the default and 1 the plain arc, so each case changes only the default it
    // is about.
    setup->m_circleData = c.curveData ? 2 : 1;
    constexpr int kFillKind = 10;
    constexpr int kBezierKind = 9;
    ASSERT_EQ(Run(number, c.args(false)), 0u);
    // Each case stores two figures, first with the argument omitted and then with it given as 0;
    // the count also gives the index of the newest one.
    ASSERT_EQ(FiguresOnPage(), ++stored);
    EXPECT_EQ(Figure(stored - 1)[2] & 0x1F, c.curveData ? kBezierKind : kFillKind);
    ASSERT_EQ(Run(number, c.args(true)), 0u);
    ASSERT_EQ(FiguresOnPage(), ++stored);
    EXPECT_EQ(Figure(stored - 1)[2] & 0x1F, c.plainKind);
  }
  interior->m_interiorType = keptType;
  interior->m_arcFillMode = keptArcFill;
  setup->m_circleData = keptCircleData;
}

// A fill of 1 stores a fill figure (kind 10) whose one outline is the figure
// built; an arc's fill mode decides how its outline is closed, and a full
// circle kept as curve data is filled as its curve.
// Cut and rounded corners make the rectangle a special figure (subtype 20)
// whose corners take the given length.
TEST_F(MacroFigureCreationTest, ChamferedAndRoundedRectanglesAreSpecialFigures) {
  constexpr int kCompositeKind = 11;
  constexpr int kSpecialSubtype = 20;
  constexpr int32_t kCorner = 80;  // 2 mm
  const FDMPOINT a{middle.x + 400, middle.y + 200};
  const FDMPOINT b{middle.x, middle.y};
  const double corner = Doc()->LengthToUser(kCorner);
  struct Case {
    const char* name;
    int32_t cornerKind;
    int childKind;
  };
  // Cutting the corners needs only straight sides, so the child is a polyline (kind 6); rounding
  // them needs a curve (kind 9).
  const Case cases[] = {{"chamfered", 1, 6}, {"rounded", 2, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = FiguresOnPage();
    ASSERT_EQ(Run(38, {At(a), At(b), int32_t{0}, c.cornerKind, corner}), 0u);
    ASSERT_EQ(FiguresOnPage(), before + 1);
    const std::vector<uint8_t> r = Figure(before);
    ASSERT_EQ(r[2] & 0x1F, kCompositeKind);
    EXPECT_EQ(r[8], kSpecialSubtype);
    EXPECT_EQ(r[0], PlaneNumberFromMask(pane->GetInputPlaneMask()));
    const uint8_t* child = CompositeChildAt(r.data(), 0);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child[2] & 0x1F, c.childKind);
    // Each outline starts on the top edge, the corner length from the left.
    EXPECT_EQ(shared::ReadI32LE(child + 18), b.x + kCorner);
    EXPECT_EQ(shared::ReadI32LE(child + 22), b.y);
  }
  const int before = FiguresOnPage();
  EXPECT_EQ(Run(38, {At(a), At(b), int32_t{1}, int32_t{1}, corner}), 0u) << "filled";
  EXPECT_EQ(FiguresOnPage(), before + 1);
}

TEST_F(MacroFigureCreationTest, FilledFiguresWrapTheirOutline) {
  constexpr int kFillKind = 10;
  // Offset of the first outline within a fill record. The outline is laid out like a figure of its
  // own, with its kind in its byte 2.
  constexpr int kFirstOutlineAt = 46;
  constexpr uint16_t kArcFillBit = 0x0200;
  const double radius = Doc()->LengthToUser(400);
  const FDMPOINT b{middle.x + 200, middle.y + 100};
  struct Case {
    const char* name;
    int32_t number;
    std::vector<MacroArgValue> args;
    int outlineKind;
  };
  // The point objects are made once here and Run lets go of them, so each case can be run only
  // once.
  const std::vector<Case> cases = {
      {"rectangle", 38, {At(middle), At(b), int32_t{1}}, 6},
      {"polygon", 579, {int32_t{5}, At(middle), radius, 0.0, int32_t{1}}, 6},
      {"chord", 87, {At(middle), radius, 0.0, 90.0, int32_t{1}, int32_t{0}}, 4},
      {"pie", 87, {At(middle), radius, 0.0, 90.0, int32_t{2}, int32_t{0}}, 4},
      {"circle as curve",
       87,
       {At(middle), radius, 0.0, MacroArgValue(), int32_t{1}, int32_t{1}},
       9},
  };
  std::vector<uint16_t> arcStyles;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Run(c.number, c.args), 0u);
    const std::vector<uint8_t> fill = Figure(FiguresOnPage() - 1);
    ASSERT_EQ(fill[2] & 0x1F, kFillKind);
    EXPECT_EQ(shared::ReadU16LE(fill.data() + 6), 1) << "one outline";
    const uint8_t* outline = fill.data() + kFirstOutlineAt;
    EXPECT_EQ(outline[2] & 0x1F, c.outlineKind);
    // Only the chord and the pie keep an arc (kind 4) as their outline; the circle is stored as a
    // curve and has no arc fill bit to compare.
    if (c.outlineKind == 4) arcStyles.push_back(shared::ReadU16LE(outline + 6) & kArcFillBit);
  }
  // Has to hold before the two elements are indexed.
  ASSERT_EQ(arcStyles.size(), 2u);
  // Checks that the bit tells the two apart, not which of them has it set.
  EXPECT_NE(arcStyles[0], arcStyles[1]) << "chord and pie close the arc differently";
}

// An arc kept as curve data is closed for its fill by lines joined into
// its curve: a pie runs through the centre, a chord does not.
TEST_F(MacroFigureCreationTest, AFilledArcAsCurveDataIsOneClosedCurve) {
  constexpr int kFillKind = 10;
  constexpr int kBezierKind = 9;
  constexpr int kFirstOutlineAt = 46;
  // A curve marks itself closed with 0x4000 in the word at 6; a polyline uses 0x0400 in the same
  // word.
  constexpr uint16_t kClosedBit = 0x4000;
  const double radius = Doc()->LengthToUser(400);
  // Fill mode 1 closes the arc as a chord and 2 as a pie.
  for (int32_t fillMode : {1, 2}) {
    SCOPED_TRACE(fillMode);
    ASSERT_EQ(Run(87, {At(middle), radius, 0.0, 90.0, fillMode, int32_t{1}}), 0u);
    const std::vector<uint8_t> fill = Figure(FiguresOnPage() - 1);
    ASSERT_EQ(fill[2] & 0x1F, kFillKind);
    ASSERT_EQ(shared::ReadU16LE(fill.data() + 6), 1) << "one outline";
    const uint8_t* outline = fill.data() + kFirstOutlineAt;
    ASSERT_EQ(outline[2] & 0x1F, kBezierKind);
    EXPECT_NE(shared::ReadU16LE(outline + 6) & kClosedBit, 0) << "closed";
    // The anchors follow the count from offset 18, 8 bytes each, so anchor k has its x at 18 + 8k
    // and its y at 22 + 8k.
    const int anchors = shared::ReadU16LE(outline + 16);
    bool throughCentre = false;
    for (int k = 0; k < anchors; ++k) {
      throughCentre |= shared::ReadI32LE(outline + 18 + 8 * k) == middle.x &&
                       shared::ReadI32LE(outline + 22 + 8 * k) == middle.y;
    }
    // Checked both ways: the pie must have an anchor exactly on the centre, and the chord must
    // have none.
    EXPECT_EQ(throughCentre, fillMode == 2);
  }
}

TEST_F(MacroFigureCreationTest, ARegularPolygonIsAClosedPolylineOneLongerThanItsSides) {
  const double radius = Doc()->LengthToUser(400);
  ASSERT_EQ(Run(579, {int32_t{4}, At(middle), radius, 0.0}), 0u);
  ASSERT_EQ(FiguresOnPage(), 1);
  const std::vector<uint8_t> r = Figure(0);
  EXPECT_EQ(r[2] & 0x1F, 6);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 16), 5);
  // The same length as 18 + 8 * 5 = 58: four corners and the repeated first one.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 8 * 4 + 26);
  // Byte 7 is the high half of the flag word at 6, so 4 is the closed bit 0x0400 with no other
  // high flag set.
  EXPECT_EQ(r[7], 4) << "closed";
  EXPECT_EQ(shared::ReadI32LE(r.data() + 18), middle.x + 400) << "rotation 0 starts on the right";
  // 32 bytes on is four points further, so this compares the x of the fifth point with that of the
  // first.
  EXPECT_EQ(shared::ReadI32LE(r.data() + 18 + 32), shared::ReadI32LE(r.data() + 18));
  // Two sides are too few and 21 too many.
  EXPECT_EQ(Run(579, {int32_t{2}, At(middle), radius, 0.0}), 0x2020BE9u);
  EXPECT_EQ(Run(579, {int32_t{21}, At(middle), radius, 0.0}), 0x2020BE9u);
  EXPECT_EQ(Run(579, {int32_t{5}, At(middle)}), 0x2020BECu);

  MacroCommandResult* made = nullptr;
  const FDMPOINT b{middle.x + 200, middle.y + 100};
  ASSERT_EQ(Run(488, {At(middle), At(b)}, &made), 0u);
  IUnknown* line = std::get<IUnknown*>(made->ReturnValue().value);
  line->AddRef();
  made->Release();
  MacroCommandResult* extent = nullptr;
  // The extent comes back through the two argument values, one per corner, and not as a return
  // value.
  ASSERT_EQ(Run(43, {MacroArgValue(line)}, &extent), 0u);
  ASSERT_EQ(extent->ArgValues().size(), 2u);
  // Compared as text: the descriptor is untyped and here points to the UTF-16 name of the member.
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(extent->ArgValues().at(1).descriptor)),
            u"座標2")
      << "the corners go by member name";
  void* found = nullptr;
  ASSERT_EQ(std::get<IUnknown*>(extent->ArgValues().at(1).value)
                ->QueryInterface(IID_IScriptObject, &found),
            S_OK);
  shared::ScriptValue x;
  EXPECT_TRUE(shared::GetPropertyByName(static_cast<IScriptObject*>(found), u"X", &x));
  EXPECT_DOUBLE_EQ(SprToReal(&x), Doc()->ToUserXReal(b.x)) << "the right of the extent";
  static_cast<IScriptObject*>(found)->Release();
  extent->Release();
}

}  // namespace
