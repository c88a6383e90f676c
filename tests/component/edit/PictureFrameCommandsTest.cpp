// A picture handed over by the host through the document access object:
// code 42 replaces the selected figures by an image frame holding it, code
// 46 pastes it as a new image frame in the middle of the active pane.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DocumentAccessFixture.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/UndoList.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "view/EditPane.h"

namespace {

using edittest::Box;
using edittest::Bytes;

constexpr LONG kReplaceWithPicture = 42;
constexpr LONG kPastePicture = 46;

// A packed 24-bit DIB (40-byte header, rows bottom first, each padded to 4
// bytes) whose pixel bytes count up from 1.
Bytes Dib(int32_t width, int32_t height) {
  const size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  Bytes dib(40 + row * static_cast<size_t>(height), 0);
  shared::PutU32LE(dib.data(), 40);
  shared::PutI32LE(dib.data() + 4, width);
  shared::PutI32LE(dib.data() + 8, height);
  shared::PutU16LE(dib.data() + 12, 1);
  shared::PutU16LE(dib.data() + 14, 24);
  for (size_t i = 40; i < dib.size(); ++i) dib[i] = static_cast<uint8_t>(i - 39);
  return dib;
}

// The store's form of that DIB: a 60-byte head with width, height and
// depth at 16, 18 and 22, then the same rows.
Bytes StoredForm(const Bytes& dib) {
  Bytes stored(figures::kImageHeadBytes, 0);
  shared::PutI16LE(stored.data() + 16, static_cast<int16_t>(shared::ReadI32LE(dib.data() + 4)));
  shared::PutI16LE(stored.data() + 18, static_cast<int16_t>(shared::ReadI32LE(dib.data() + 8)));
  shared::PutI16LE(stored.data() + 22, 24);
  stored.insert(stored.end(), dib.begin() + 40, dib.end());
  return stored;
}

FDMRECT FrameOf(const Bytes& record) {
  const uint8_t* at = record.data() + figures::kFrameRectAt;
  return FDMRECT{shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
                 shared::ReadI32LE(at + 12)};
}

Bytes PictureOf(const Bytes& record) {
  const MISCBLOCK block = shared::ReadU32LE(record.data() + figures::kImageBlockAt);
  Bytes picture(MiscBlockSize(block));
  MiscBlockRead(block, 0, static_cast<uint32_t>(picture.size()), picture.data());
  return picture;
}

bool SameRect(const FDMRECT& a, const FDMRECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class PictureFrameCommandsTest : public edittest::DocumentAccessTest {
 protected:
  // The execute request as the host makes it; the error it raised, 0 for
  // none.
  uint32_t Execute(LONG code, Bytes& dib) {
    return Raised([&] { access->ExecuteByCode(code, dib.data(), nullptr); });
  }
  // One pixel of the active pane at the document's zoom base.
  int32_t PixelLength() {
    return activePane->ClientLengthToDocAtZoom(1, static_cast<int16_t>(doc->GetZoomBase()));
  }
  int HistoryCount() { return Manager()->GetHistoryCount(); }
  int NewestCategory() { return Manager()->GetMainList()->GetUndoHead()->GetCategory(); }
};

TEST_F(PictureFrameCommandsTest, ThePictureReplacesTheSelectedFiguresAtTheLowestNumber) {
  for (int i = 0; i < 5; ++i) {
    Append(seltest::OnPlane(Box(1000 * i, 0, 1000 * i + 600, 400), static_cast<uint8_t>(1 + i)));
  }
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({2, 3});
  FDMRECT region{};
  ASSERT_EQ(selection->GetSelection(CSelectionManager::kCurrentSlot)->GetRegion(&region), 1);
  Bytes dib = Dib(3, 2);
  ASSERT_EQ(Execute(kReplaceWithPicture, dib), 0u);
  ASSERT_EQ(Count(), 4);
  const Bytes frame = RecordAt(2);
  ASSERT_EQ(figures::RecordKindOf(frame.data()), shared::FigureKind::ImageFrame);
  EXPECT_EQ(shared::ReadU16LE(frame.data() + figures::kLengthAt), 42);
  EXPECT_EQ(frame[figures::kPlaneAt], 4) << "the plane of the last replaced figure";
  EXPECT_TRUE(SameRect(FrameOf(frame), region));
  EXPECT_EQ(PictureOf(frame), StoredForm(dib));
  EXPECT_EQ(RecordAt(3), before[4]);
  EXPECT_EQ(Current(), std::vector<int>{2});
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(NewestCategory(), 49);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// A line without width becomes a frame one pixel of the pane wide at the
// zoom base; its height stays.
TEST_F(PictureFrameCommandsTest, AReplacingPictureNarrowerThanOnePixelIsWidenedByIt) {
  const int n = Append(figtest::Line(3000, 1000, 3000, 5000));
  SelectCurrent({n});
  FDMRECT region{};
  ASSERT_EQ(selection->GetSelection(CSelectionManager::kCurrentSlot)->GetRegion(&region), 1);
  const int32_t pixel = PixelLength();
  ASSERT_GT(pixel, 0);
  ASSERT_LT(region.right - region.left, pixel);
  ASSERT_GE(region.bottom - region.top, pixel);
  Bytes dib = Dib(2, 2);
  ASSERT_EQ(Execute(kReplaceWithPicture, dib), 0u);
  const FDMRECT frame = FrameOf(RecordAt(n));
  EXPECT_TRUE(SameRect(frame, FDMRECT{region.left, region.top, region.right + pixel,
                                      region.bottom}));
}

// Only a single image frame passes its transparency on.
TEST_F(PictureFrameCommandsTest, ASingleTransparentImageFrameKeepsItsTransparency) {
  struct Case {
    std::vector<int> selected;
    uint16_t flags;
  };
  const Case cases[] = {{{0}, 1}, {{0, 1}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.size());
    ClearPage();
    MISCBLOCK block = 0;
    const int frame = AppendImageFrame(&block);
    Bytes transparent = RecordAt(frame);
    figures::SetImageTransparent(transparent.data(), true);
    ASSERT_EQ(doc->ReplaceFigure(page, frame, transparent.data()), 1);
    Append(Box(0, 0, 100, 100));
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n : c.selected) ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
    selection->CommitWorkingSelection(1, 0);
    Bytes dib = Dib(2, 2);
    ASSERT_EQ(Execute(kReplaceWithPicture, dib), 0u);
    EXPECT_EQ(shared::ReadU16LE(RecordAt(0).data() + figures::kImageFlagsAt), c.flags);
  }
}

TEST_F(PictureFrameCommandsTest, AnUnreadablePictureChangesNothing) {
  const int n = Append(Box(0, 0, 1000, 1000));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({n});
  Bytes dib = Dib(2, 2);
  shared::PutU16LE(dib.data() + 14, 7);  // no such depth
  EXPECT_EQ(Execute(kReplaceWithPicture, dib), 0x20209BEu);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(HistoryCount(), 0);
  EXPECT_EQ(Execute(kPastePicture, dib), 0x20209BEu);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(HistoryCount(), 0);
}

// The picture is pixels x zoom / zoom base pixels of the pane, centred in
// the pane's client area, converted to the document.
TEST_F(PictureFrameCommandsTest, APastedPictureIsCentredInThePaneAtItsZoom) {
  Append(Box(0, 0, 1000, 1000));
  SelectCurrent({0});
  activePane->SetZoom(2000);
  // The store's view takes the zoom when the pane paints next.
  activePane->ApplyViewTransform();
  activePane->SetInputPlaneMask(shared::PlaneBit(3));
  ASSERT_EQ(activePane->GetInputPlaneNumber(), 3);
  Bytes dib = Dib(40, 20);
  ASSERT_EQ(Execute(kPastePicture, dib), 0u);
  ASSERT_EQ(Count(), 2);
  const Bytes frame = RecordAt(1);
  ASSERT_EQ(figures::RecordKindOf(frame.data()), shared::FigureKind::ImageFrame);
  EXPECT_EQ(frame[figures::kPlaneAt], 3);
  ASSERT_EQ(activePane->GetZoom(), 2000);
  ASSERT_EQ(doc->GetZoomBase(), 1000);
  const int32_t width = 40 * 2000 / 1000;
  const int32_t height = 20 * 2000 / 1000;
  RECT client{};
  GetClientRect(activePane->GetSafeHwnd(), &client);
  const int32_t left = (client.left + client.right) / 2 - width / 2;
  const int32_t top = (client.top + client.bottom) / 2 - height / 2;
  EXPECT_TRUE(SameRect(FrameOf(frame),
                       FDMRECT{activePane->ClientToDocX(left), activePane->ClientToDocY(top),
                               activePane->ClientToDocX(left + width),
                               activePane->ClientToDocY(top + height)}));
  EXPECT_EQ(PictureOf(frame), StoredForm(dib));
  EXPECT_EQ(Current(), std::vector<int>{1});
  EXPECT_EQ(HistoryCount(), 1);
  EXPECT_EQ(NewestCategory(), undo_category::kAppendSelect);
  Manager()->Undo(0);
  EXPECT_EQ(Count(), 1);
}

TEST_F(PictureFrameCommandsTest, APastedPictureSmallerThanOnePixelIsWidenedByIt) {
  activePane->SetZoom(500);
  activePane->ApplyViewTransform();
  Bytes dib = Dib(1, 1);
  ASSERT_EQ(Execute(kPastePicture, dib), 0u);
  ASSERT_EQ(Count(), 1);
  const FDMRECT frame = FrameOf(RecordAt(0));
  EXPECT_EQ(frame.right - frame.left, PixelLength());
  EXPECT_EQ(frame.bottom - frame.top, PixelLength());
}

}  // namespace
