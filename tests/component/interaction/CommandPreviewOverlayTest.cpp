// The drag preview of an edit command: which figures it previews, how it
// follows the drag point and how it pairs its picture with the pane.
#include <gtest/gtest.h>

#include <memory>

#include "interaction/CommandPreviewOverlay.h"
#include "edit/EditCommand.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "OverlayFixture.h"
#include "shell/SettingsRecords.h"
#include "bwfdm/FdmView.h"
#include "shared/ByteOrder.h"

namespace overlaytest {
namespace {

// A command that moves its targets by the drag point's offset from an
// origin.
class DragMoveCommand : public CEditCommand {
 public:
  // The offset stays zero until a drag point is accepted, so before that the command moves a
  // figure by nothing.
  DragMoveCommand(CDravDoc* document, FDMPOINT origin) : CEditCommand(document), origin_(origin) {}
  int Execute(void*) override { return 1; }
  // A refused point returns 0 and leaves the last accepted offset standing. The offset is the
  // whole way from the origin, not a step from the previous point: with origin (10, 10), the
  // points (15, 30) and then (20, 30) give (5, 20) and then (10, 20).
  int SetDragPoint(uint32_t, int32_t x, int32_t y, int) override {
    if (!accepts) return 0;
    offset = {x - origin_.x, y - origin_.y};
    return 1;
  }
  // Moves by the whole offset, so the figure handed in has to be at its undragged position; moving
  // an already moved one would add the offsets up.
  int PreviewFigureWith(CFigureObject* figure, int) override {
    return figure->Move(offset) ? 1 : 0;
  }
  // With refuses set, the base class's preparation is skipped and the quiet end is returned in its
  // place.
  int PrepareTargets() override {
    return refuses ? kPrepareQuietEnd : CEditCommand::PrepareTargets();
  }

  FDMPOINT offset{};
  int accepts = 1;
  bool refuses = false;

 private:
  FDMPOINT origin_;
};

// The miscellaneous edit settings record and DisplayDrag's place in it.
constexpr int kMiscEditSettingsCode = 25;
// Byte offset of a 32-bit little-endian value, which fills bytes 28 to 31 of the record.
constexpr int kDisplayDragAt = 28;

// Reads the whole record, changes four bytes and writes it back, so the other settings in it keep
// their values. A failed assertion returns from this helper, not from the test that called it.
void SetDisplayDrag(int32_t on) {
  uint8_t record[64] = {};
  ASSERT_EQ(ExchangeSettingsRecord(TheDravApp(), kMiscEditSettingsCode, record,
                                   SettingsRecordExchange::Direction::kGet),
            SettingsRecordResult::kDone);
  shared::PutI32LE(record + kDisplayDragAt, on);
  ASSERT_EQ(ExchangeSettingsRecord(TheDravApp(), kMiscEditSettingsCode, record,
                                   SettingsRecordExchange::Direction::kSet),
            SettingsRecordResult::kDone);
}

class CommandPreviewOverlayTest : public OverlayTest {
 protected:
  // The base fixture goes first because the selection is built from its doc and page. DisplayDrag
  // is put on before each test since the byte limit test switches it off.
  void SetUp() override {
    OverlayTest::SetUp();
    target = std::make_unique<CSelection>(doc);
    target->InitForPage(this->page);
    SetDisplayDrag(1);
  }
  // The overlays are destroyed while the target selection and the base fixture's overlay list
  // still exist. The loop variable is a reference because DestroyOverlay takes the address of the
  // pointer. Simplified drag is an application setting that some tests turn on, so it is put back
  // here.
  void TearDown() override {
    for (CModeOverlay*& overlay : made) overlays->DestroyOverlay(&overlay);
    target.reset();
    TheDravApp().SetSimpleDrag(0);
    OverlayTest::TearDown();
  }

  void Target(int figure) { ASSERT_NE(target->AddFigure(figure, kItemAtTail, 1), nullptr); }
  // The target has to be set before the overlay is created, as the entries are built from it. The
  // overlay goes on asking the command at later drag points, so the command must outlive those
  // calls. The cast is unchecked and relies on CreateCommandOverlay making a preview overlay.
  CCommandPreviewOverlay* Preview(CEditCommand* command, int mode,
                                  const FDMPOINT* first = nullptr) {
    command->SetTarget(target.get());
    CModeOverlay* overlay = overlays->CreateCommandOverlay(command, this->page, first, 0, mode);
    made.push_back(overlay);
    return static_cast<CCommandPreviewOverlay*>(overlay);
  }
  // A line of 32 bytes across the pane at a client row.
  int AppendRowLine(int row) {
    // Both ends lie on the same client row, so the drawn line covers one pixel row; the picture
    // tests rely on that when they compare the top and bottom of a difference box.
    const FDMPOINT a = DocAt(20, row);
    const FDMPOINT b = DocAt(80, row);
    return Append(figtest::Line(a.x, a.y, b.x, b.y));
  }

  std::unique_ptr<CSelection> target;
  // Collects what Preview creates, so a test may build several overlays and leave their
  // destruction to TearDown.
  std::vector<CModeOverlay*> made;
};

// Twenty lines of 32 bytes are 640 bytes and 21 are 672, both far below the 5600 byte limit, so
// the number of figures alone decides here.
TEST_F(CommandPreviewOverlayTest, TwentySmallTargetsArePreviewedOneByOneAnd21AsOneFrame) {
  for (int i = 0; i < 20; ++i) Target(AppendRowLine(10 + 5 * i));
  DragMoveCommand twenty(doc, {0, 0});
  CCommandPreviewOverlay* preview = Preview(&twenty, 0);
  ASSERT_EQ(preview->GetEntryCount(), 20u);
  for (size_t i = 0; i < 20; ++i) {
    EXPECT_EQ(figures::RecordKindOf(preview->GetEntryFigure(i)->GetRecord()),
              shared::FigureKind::Line);
  }

  // Joins the twenty lines already in the selection and makes the 21st target.
  Target(AppendRowLine(120));
  DragMoveCommand more(doc, {0, 0});
  preview = Preview(&more, 0);
  ASSERT_EQ(preview->GetEntryCount(), 1u);
  const uint8_t* frame = preview->GetEntryFigure(0)->GetRecord();
  EXPECT_EQ(figures::RecordKindOf(frame), shared::FigureKind::Polyline);
  FDMRECT region{};
  ASSERT_EQ(target->GetRegion(&region), 1);
  // The frame goes round the selection's region and ends on its first corner again, hence five
  // points for four corners.
  const std::vector<std::pair<int32_t, int32_t>> corners = {{region.left, region.top},
                                                            {region.right, region.top},
                                                            {region.right, region.bottom},
                                                            {region.left, region.bottom},
                                                            {region.left, region.top}};
  ASSERT_EQ(shared::ReadU16LE(frame + figures::kCountAt), 5);
  for (int i = 0; i < 5; ++i) {
    // A point takes 8 bytes, two 32-bit coordinates, so point 2 starts 16 bytes into the list.
    const FDMPOINT p = figures::ReadRecordPoint(frame + figures::kListPointsAt + 8 * i);
    EXPECT_EQ(std::make_pair(p.x, p.y), corners[static_cast<size_t>(i)]) << i;
  }
}

// Ten polylines of 5600 bytes and one more byte: the byte count decides,
// unless the mode asks for the figures or DisplayDrag is off.
TEST_F(CommandPreviewOverlayTest, MoreThan5600BytesGiveAFrameUnlessTheModeAsksForFigures) {
  struct Case {
    int extraBytes;
    int mode;
    int32_t displayDrag;
    size_t entries;
  };
  // Exactly 5600 bytes still give ten entries and 5601 give one frame; mode 1 brings the ten back
  // at 5601. With DisplayDrag off there is one entry even at 5600 bytes, and mode 1 does not
  // change that.
  const Case cases[] = {{0, 0, 1, 10}, {1, 0, 1, 1}, {1, 1, 1, 10}, {0, 0, 0, 1}, {0, 1, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "extra " << c.extraBytes << " mode " << c.mode
                                    << " DisplayDrag " << c.displayDrag);
    // Figures of earlier rounds stay on the page, but emptying the selection keeps them out of
    // this round's count and byte total.
    target->RemoveAll();
    SetDisplayDrag(c.displayDrag);
    uint32_t total = 0;
    for (int i = 0; i < 10; ++i) {
      // 9 of 562 bytes and one of 542 (+ the extra byte) make 5600.
      const int points = i < 9 ? 68 : 65;
      // 68 points give 18 + 544 = 562 bytes. 65 points give 538, so the tenth polyline gets 4 more
      // to reach 542. Nine times 562 is 5058, and 542 more make 5600.
      const uint16_t length =
          static_cast<uint16_t>(18 + 8 * points + (i < 9 ? 0 : 4) + (i == 9 ? c.extraBytes : 0));
      figtest::Bytes polyline = figtest::PolylineOf(points, length);
      total += length;
      Target(Append(polyline));
    }
    ASSERT_EQ(total, 5600u + static_cast<uint32_t>(c.extraBytes));
    DragMoveCommand command(doc, {0, 0});
    EXPECT_EQ(Preview(&command, c.mode)->GetEntryCount(), c.entries);
  }
}

TEST_F(CommandPreviewOverlayTest, BuildingWithoutACommandRaisesAndLeavesNoOverlay) {
  const size_t before = overlays->GetCount();
  // Calls the overlay list directly because Preview would dereference the null command.
  EXPECT_EQ(
      seltest::RaisedCode([&] { overlays->CreateCommandOverlay(nullptr, page, nullptr, 0, 0); }),
      0x20209B9u);
  EXPECT_EQ(overlays->GetCount(), before);
}

// The target holds a figure that could be previewed, so the empty result comes from the refusal.
// The overlay itself still exists, without entries.
TEST_F(CommandPreviewOverlayTest, ARefusedPreparationBuildsNothing) {
  Target(AppendRowLine(40));
  DragMoveCommand command(doc, {0, 0});
  command.refuses = true;
  EXPECT_EQ(Preview(&command, 0)->GetEntryCount(), 0u);
}

TEST_F(CommandPreviewOverlayTest, CompositesArePreviewedChildByChildOrBySelectedChildren) {
  const FDMPOINT a = DocAt(20, 20);
  const FDMPOINT b = DocAt(60, 60);
  const int group = Append(
      seltest::Composite(doc->GetStore(), 1,
                         {figtest::Line(a.x, a.y, b.x, b.y), figtest::Line(a.x, b.y, b.x, a.y),
                          figtest::Line(a.x, a.y, b.x, a.y)}));
  Target(group);
  DragMoveCommand whole(doc, {0, 0});
  EXPECT_EQ(Preview(&whole, 0)->GetEntryCount(), 3u);
  // Narrows the selection's item from the whole group to one of its three lines, so the next
  // preview has one entry.
  target->FindItem(group)->AddChild(1, 0);
  DragMoveCommand one(doc, {0, 0});
  EXPECT_EQ(Preview(&one, 0)->GetEntryCount(), 1u);
}

TEST_F(CommandPreviewOverlayTest, SimplifiedDragDropsTheLineStyles) {
  figtest::Bytes dashed = figtest::Line(0, 0, 400, 400);
  SetRecordLineStyle(dashed.data(), 3);
  Target(Append(dashed));
  for (int32_t simple : {0, 1}) {
    TheDravApp().SetSimpleDrag(simple);
    DragMoveCommand command(doc, {0, 0});
    const uint8_t* record = Preview(&command, 0)->GetEntryFigure(0)->GetRecord();
    // Style 3 reads back as 2 in the low seven bits of the style field; the mask leaves the top
    // bit of the low byte and the high byte out of the comparison.
    EXPECT_EQ(shared::ReadU16LE(record + figures::kStyleAt) & 0x7F, simple ? 0 : 2) << simple;
  }
}

// The preview is drawn on the pane's own store view: a simplified one
// gives the view its drawing mode back and leaves the reversible mode.
TEST_F(CommandPreviewOverlayTest, ASimplifiedPreviewLeavesThePanesStoreViewAsItWas) {
  Target(AppendRowLine(40));
  pane->SetDrawQuality(2);
  // Read after the quality is set, so the later comparisons are with the mode in force just before
  // the preview.
  const int32_t mode = pane->GetStoreDrawingMode();
  TheDravApp().SetSimpleDrag(1);
  const FDMPOINT origin = DocAt(50, 40);
  DragMoveCommand command(doc, origin);
  CCommandPreviewOverlay* preview = Preview(&command, 0, &origin);
  // The view state is checked twice, after the preview is drawn and after it is taken off, because
  // both steps draw on the pane's view.
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    if (shown) {
      ASSERT_EQ(preview->SetDragPoint(DocAt(50, 100), 0), 1);
    } else {
      overlays->Hide(preview);
    }
    EXPECT_EQ(pane->IsFeedbackDrawn(CEditPane::kDragFeedbackDrawn), shown);
    FDMVIEWSTATE state{};
    ASSERT_EQ(FdmGetViewState(doc->GetStore(), pane->GetStoreView(), &state), 1);
    EXPECT_EQ(state.mode, mode);
    EXPECT_EQ(state.feedback, 0);
  }
  pane->SetDrawQuality(0);
}

TEST_F(CommandPreviewOverlayTest, TheDragPointMovesThePreviewOnThePane) {
  Target(AppendRowLine(40));
  Repaint();  // the page with its line
  const PanePicture page = Picture();
  const FDMPOINT origin = DocAt(50, 40);
  DragMoveCommand command(doc, origin);
  CCommandPreviewOverlay* preview = Preview(&command, 0, &origin);
  EXPECT_FALSE(preview->IsShown());
  EXPECT_EQ(Picture(), page) << "made, not shown";

  ASSERT_EQ(preview->SetDragPoint(DocAt(50, 100), 0), 1);
  // The line starts on row 40 and the drag goes from row 40 to 100, so its preview lies on row 100
  // alone.
  RECT box = Picture().DifferenceBox(page);
  EXPECT_EQ(std::make_pair(box.top, box.bottom), std::make_pair(100, 100));
  EXPECT_TRUE(pane->IsFeedbackDrawn(CEditPane::kDragFeedbackDrawn));
  ASSERT_EQ(preview->SetDragPoint(DocAt(50, 150), 0), 1);
  const PanePicture moved = Picture();
  // A box of row 150 alone also proves that the preview on row 100 was taken off; a leftover would
  // stretch the box from 100 to 150.
  box = moved.DifferenceBox(page);
  EXPECT_EQ(std::make_pair(box.top, box.bottom), std::make_pair(150, 150));

  // A drag point the command refuses changes nothing.
  command.accepts = 0;
  EXPECT_EQ(preview->SetDragPoint(DocAt(50, 200), 0), 0);
  EXPECT_EQ(Picture(), moved);

  // A paint puts the preview on again where the pane had it.
  Repaint();
  EXPECT_EQ(Picture(), moved);
  overlays->Hide(preview);
  EXPECT_EQ(Picture(), page);
  EXPECT_FALSE(pane->IsFeedbackDrawn(CEditPane::kDragFeedbackDrawn));
  // Hidden, it stays off after a paint, and a second hide draws nothing.
  Repaint();
  overlays->Hide(preview);
  EXPECT_EQ(Picture(), page);
}

TEST_F(CommandPreviewOverlayTest, WithoutFeedbackDrawingTheDragPointIsAnsweredAtOnce) {
  Target(AppendRowLine(40));
  const FDMPOINT origin = DocAt(50, 40);
  DragMoveCommand command(doc, origin);
  CCommandPreviewOverlay* preview = Preview(&command, 0);
  // The command would now answer 0, so the 1 returned while feedback is off cannot be its answer.
  // With feedback on again, the same point gives the command's 0.
  command.accepts = 0;
  view->SetFeedbackSwitch(false);
  EXPECT_EQ(preview->SetDragPoint(DocAt(50, 100), 0), 1);
  view->SetFeedbackSwitch(true);
  EXPECT_EQ(preview->SetDragPoint(DocAt(50, 100), 0), 0);
}

}  // namespace
}  // namespace overlaytest
