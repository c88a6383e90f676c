/*
 * Drives the two image frame figures through a test document: handles, snapping, activation,
 * moving, and the exchange of their properties with a CShapeInfo. A frame of kind 15 finds its
 * picture through a memory block handle, while one of kind 21 has size and colour in its own
 * record, so most information tests exist once for each. Edits travel through the document: a test
 * fills document_.shapeInfo from the figure, changes it there, and ApplyInfo writes the difference
 * from a snapshot back into the record. Geometry is in units of 40 to the millimetre.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "figures/FigureObjectFactory.h"
#include "figures/ImageFrameFigure.h"
#include "RecordBuilders.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "bwmisc32/MiscBlock.h"
#include "win/Input.h"

namespace {

using namespace figtest;

// The commands a view receives on activation, in this order. The first is sent for a locked frame
// as well, the second is not.
constexpr uint16_t kRefresh = 32782;
constexpr uint16_t kEditPicture = 32786;

// An image frame (kind 15) over left 100, top 200, right 500, bottom 400.
Bytes ImageFrame(int32_t left = 100, int32_t top = 200, int32_t right = 500, int32_t bottom = 400) {
  // The rectangle lies at 6 to 21 and byte 22 holds the transparency bit. Word 24 is 1 here,
  // meaning no block is held; tests with a picture set it to 0 and put the block's handle at 26.
  Bytes r(30, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6000 | 15);
  shared::PutU16LE(r.data() + 4, 30);
  const int32_t v[] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 6 + 4 * i, v[i]);
  shared::PutI16LE(r.data() + 24, 1);
  return r;
}

// The document is a fixture member, so it outlives the frames that the test bodies create and that
// keep a link to it.
class ImageFrameFigureTest : public testing::Test {
 protected:
  std::unique_ptr<CImageFrameFigure> Frame(const Bytes& record = ImageFrame()) {
    auto frame = std::make_unique<CImageFrameFigure>();
    frame->SetDocument(&document_);
    EXPECT_TRUE(frame->SetRecord(record.data()));
    return frame;
  }
  TestFigureDocument document_;
};

TEST_F(ImageFrameFigureTest, HandlesAreTheCornersClockwiseFromTopLeft) {
  auto frame = Frame();
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(frame->GetHandlePoints(&points, &count));
  ASSERT_EQ(count, 4);
  const FDMPOINT expected[] = {{100, 200}, {500, 200}, {500, 400}, {100, 400}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].x, expected[i].x);
    EXPECT_EQ(points[i].y, expected[i].y);
  }
  FDMPOINT* edit = nullptr;
  ASSERT_TRUE(frame->GetEditPoints(&edit, &count));
  EXPECT_EQ(edit[2].x, 500);
  // Both queries need the point pointer and the count pointer, and answer false when either one
  // tested here is null.
  EXPECT_FALSE(frame->GetHandlePoints(nullptr, &count));
  EXPECT_FALSE(frame->GetEditPoints(&edit, nullptr));
  EXPECT_EQ(frame->IsDrawnShape(), 0);
  EXPECT_EQ(frame->FigureKindName(), u"ｲﾒｰｼﾞ枠");
  EXPECT_EQ(frame->GetShapeType(), 10);
}

TEST_F(ImageFrameFigureTest, SnapPointsOfTheFrame) {
  struct Case {
    // For each near point, the corner and the edge middle expected. The corner is chosen per axis
    // by the centre lines, the middle by the nearest edge. Take (120, 390): it is left of 300 and
    // below 300, giving corner (100, 400), and it lies 10 from the bottom but 20 from the left,
    // giving the bottom's middle (300, 400).
    FDMPOINT near, end, mid;
  };
  // Centre lines at x 300 and y 300.
  const Case cases[] = {
      {{300, 250}, {100, 200}, {300, 200}},  // on the vertical centre line: the left corner
      {{301, 301}, {500, 400}, {300, 400}}, {{120, 390}, {100, 400}, {300, 400}},
      {{110, 210}, {100, 200}, {100, 300}},  // 10 from the top and the left: the vertical edge
      {{600, 100}, {500, 200}, {500, 300}},
  };
  auto frame = Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.near.x << "," << c.near.y);
    FDMPOINT out{};
    ASSERT_TRUE(frame->GetNearestEndPoint(&out, c.near));
    EXPECT_EQ(out.x, c.end.x);
    EXPECT_EQ(out.y, c.end.y);
    ASSERT_TRUE(frame->GetMidPoint(&out, c.near));
    EXPECT_EQ(out.x, c.mid.x);
    EXPECT_EQ(out.y, c.mid.y);
  }
}

TEST_F(ImageFrameFigureTest, NearestPointIsTheFootOrBeyondTheEdgeTheCorner) {
  auto frame = Frame();
  FDMPOINT out{};
  ASSERT_TRUE(frame->GetNearestPoint(&out, {250, 190}));
  EXPECT_EQ(out.x, 250);
  EXPECT_EQ(out.y, 200);
  // Inside the frame the nearest edge wins: (480, 330) is 20 from the right edge and 70 from the
  // bottom, so x becomes 500 and y stays.
  ASSERT_TRUE(frame->GetNearestPoint(&out, {480, 330}));
  EXPECT_EQ(out.x, 500);
  EXPECT_EQ(out.y, 330);
  // Beyond the top-right corner on both axes: the corner.
  ASSERT_TRUE(frame->GetNearestPoint(&out, {560, 150}));
  EXPECT_EQ(out.x, 500);
  EXPECT_EQ(out.y, 200);
  EXPECT_FALSE(frame->GetNearestPoint(nullptr, {0, 0}));
}

TEST_F(ImageFrameFigureTest, PerpendicularFootOnTheNearestEdgesLine) {
  auto frame = Frame();
  FDMPOINT out{};
  // near picks the top edge; the foot from (700, 50) lies beyond it.
  ASSERT_TRUE(frame->GetPerpendicularFoot(&out, {250, 205}, {700, 50}, 0));
  EXPECT_EQ(out.x, 700);
  EXPECT_EQ(out.y, 200);
  // The last argument 1 demands a foot on the edge itself. The top edge ends at x 500, so 700 is
  // refused while 320 is accepted; with 0 the edge's whole line counts.
  EXPECT_FALSE(frame->GetPerpendicularFoot(&out, {250, 205}, {700, 50}, 1));
  ASSERT_TRUE(frame->GetPerpendicularFoot(&out, {250, 205}, {320, 50}, 1));
  EXPECT_EQ(out.x, 320);
  // A from on the frame (within 40) gives none.
  EXPECT_FALSE(frame->GetPerpendicularFoot(&out, {250, 205}, {300, 230}, 0));
}

TEST_F(ImageFrameFigureTest, ActivateAsksTheViewToEditUnlessLocked) {
  auto frame = Frame();
  // The beep counts below are absolute, so the input state has to be reset before the first
  // activation.
  BwResetInput();
  frame->Activate();
  EXPECT_EQ(document_.viewCommands, (std::vector<uint16_t>{kRefresh, kEditPicture}));
  EXPECT_EQ(BwMessageBeepCount(), 0u);

  // The document collects commands across activations; without clearing, the locked case would
  // still show the earlier two.
  document_.viewCommands.clear();
  frame->SetLocked(1);
  frame->Activate();
  EXPECT_EQ(document_.viewCommands, (std::vector<uint16_t>{kRefresh}));
  EXPECT_EQ(BwMessageBeepCount(), 1u);
}

TEST_F(ImageFrameFigureTest, MovingAnyHandleMovesTheWholeFrame) {
  auto frame = Frame();
  // The range names just the top-left point, yet the opposite corner must move by the same (10,
  // -20), from (500, 400) to (510, 380). An image frame is never reshaped through its points here.
  const PointRange first{0, 1};
  const PointRangeList ranges{&first};
  ASSERT_TRUE(frame->MovePointRanges({10, -20}, &ranges));
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(frame->GetHandlePoints(&points, &count));
  EXPECT_EQ(points[0].x, 110);
  EXPECT_EQ(points[0].y, 180);
  EXPECT_EQ(points[2].x, 510);
  EXPECT_EQ(points[2].y, 380);
}

TEST_F(ImageFrameFigureTest, LargeFrameHoldsNoRecordUntilReserved) {
  CLargeImageFrameFigure frame;
  frame.SetDocument(&document_);
  EXPECT_EQ(frame.GetRecord(), nullptr);
  FDMPOINT out{};
  // Without a record there is no rectangle to snap to, so the query fails, whereas activation
  // still reaches the view.
  EXPECT_FALSE(frame.GetNearestEndPoint(&out, {0, 0}));
  frame.Activate();
  EXPECT_EQ(document_.viewCommands, (std::vector<uint16_t>{kRefresh, kEditPicture}));

  ASSERT_TRUE(frame.ReserveRecord(10, 0));
  ASSERT_NE(frame.GetRecord(), nullptr);
  EXPECT_EQ(frame.GetRecord()[2] & 0x1F, 21);
  // Reserved again, the record stays and starts empty.
  frame.GetRecord()[10] = 9;
  ASSERT_TRUE(frame.ReserveRecord(48, 0));
  EXPECT_EQ(frame.GetRecord()[2] & 0x1F, 21);
  // Lengths at both extremes are turned down: 28001 is too long for a record and 2 too short.
  EXPECT_FALSE(frame.ReserveRecord(28001, 1));
  EXPECT_FALSE(frame.ReserveRecord(2, 1));
}

TEST_F(ImageFrameFigureTest, FactoryLoadsALargeFrameAndItSnapsLikeTheOther) {
  Bytes r(48, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6000 | 21);
  const int32_t v[] = {0, 0, 400, 100};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 6 + 4 * i, v[i]);
  shared::PutU32LE(r.data() + 22, 48);
  // The factory picks the class from the kind in word 2, so 21 must yield the large frame.
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(&document_, r.data());
  ASSERT_NE(figure, nullptr);
  ASSERT_NE(dynamic_cast<CLargeImageFrameFigure*>(figure.get()), nullptr);
  FDMPOINT out{};
  // The right edge is 10 away and the top and bottom 50 each, so the middle of the right edge,
  // (400, 50), is expected.
  ASSERT_TRUE(figure->GetMidPoint(&out, {390, 50}));
  EXPECT_EQ(out.x, 400);
  EXPECT_EQ(out.y, 50);
  EXPECT_EQ(figure->IsDrawnShape(), 0);
}

// A picture block with its 60-byte head: 640 x 480 dots of the given depth.
MISCBLOCK PictureBlock(int bits) {
  // The caller owns the block and must free it after the last query, since a frame's record stores
  // the handle and not the picture.
  MISCBLOCK block = MiscBlockCreate(60 + 100, 1);
  uint8_t head[60] = {};
  shared::PutI16LE(head + 16, 640);
  shared::PutI16LE(head + 18, 480);
  shared::PutI16LE(head + 22, static_cast<int16_t>(bits));
  MiscBlockOverwrite(block, 0, 60, head);
  return block;
}

TEST_F(ImageFrameFigureTest, InformationOfAFrameInAMemoryBlock) {
  for (int bits : {8, 24}) {
    MISCBLOCK block = PictureBlock(bits);
    ASSERT_NE(block, 0u);
    Bytes record = ImageFrame();
    // Zero in word 24 tells the figure that the value at 26 is a block handle.
    shared::PutI16LE(record.data() + 24, 0);
    shared::PutU32LE(record.data() + 26, block);
    record[22] = 1;
    auto frame = Frame(record);
    CShapeInfo info;
    ASSERT_EQ(frame->FillInfo(&info, CFigureObject::kInfoAll), 1);
    EXPECT_EQ(info.m_shapeType, 10);
    // The frame is 400 units wide, and 400 / 40 = 10 millimetres.
    EXPECT_DOUBLE_EQ(info.m_width, 10.0);
    EXPECT_EQ(info.m_imageType, 1);
    EXPECT_EQ(info.m_imageTransparent, 1);
    EXPECT_EQ(info.m_imageDotX, 640);
    EXPECT_EQ(info.m_imageDotY, 480);
    EXPECT_EQ(info.m_dataSize, 160);
    EXPECT_EQ(info.m_imageColorType, bits == 8 ? u"256色" : u"ﾌﾙｶﾗｰ");
    MiscBlockFree(block);
  }
}

TEST_F(ImageFrameFigureTest, AFrameWithoutItsBlockReportsTypeAndTransparencyOnly) {
  Bytes record = ImageFrame();
  record[22] = 1;
  auto frame = Frame(record);
  CShapeInfo info;
  // Leftover values are planted first to show that FillInfo clears the dot size and the colour
  // name when there is no block, instead of leaving them alone.
  info.m_imageDotX = 99;
  info.m_imageColorType = u"x";
  ASSERT_EQ(frame->FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_imageType, 1);
  EXPECT_EQ(info.m_imageTransparent, 1);
  EXPECT_EQ(info.m_imageDotX, 0);
  EXPECT_TRUE(info.m_imageColorType.empty());
  // With no block to measure, the data size falls back to the record's own length.
  EXPECT_EQ(info.m_dataSize, 30);
}

TEST_F(ImageFrameFigureTest, ApplyInfoMovesTheFrameAndSetsTransparency) {
  auto frame = Frame();
  CShapeInfo snapshot;
  // Both copies have to be taken before any edit. ApplyInfo receives the old state as its argument
  // and finds the new one in the document, so whatever differs between them is the user's change.
  ASSERT_EQ(frame->FillInfo(&snapshot, CFigureObject::kInfoGeometry), 1);
  ASSERT_EQ(frame->FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry), 1);
  document_.shapeInfo.m_left += 1.0;  // 40 units
  document_.shapeInfo.m_imageTransparent = 1;
  ASSERT_TRUE(frame->ApplyInfo(snapshot));
  EXPECT_EQ(shared::ReadI32LE(frame->GetRecord() + 6), 140);
  // The right side moves along with the left, 500 to 540, because the width was not edited.
  EXPECT_EQ(shared::ReadI32LE(frame->GetRecord() + 14), 540);
  EXPECT_EQ(frame->GetRecord()[22] & 1, 1);
  document_.shapeInfo.m_width = 0;  // a size that is not positive
  EXPECT_FALSE(frame->ApplyInfo(snapshot));
}

TEST_F(ImageFrameFigureTest, LargeFrameInformationAndItsModeNibble) {
  Bytes r(48, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6000 | 21);
  r[4] = 2;  // colour
  const int32_t v[] = {0, 0, 400, 100};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 6 + 4 * i, v[i]);
  shared::PutU32LE(r.data() + 22, 48);
  shared::PutU16LE(r.data() + 26, 0x2000);  // mode 2
  shared::PutI16LE(r.data() + 34, 320);
  shared::PutI16LE(r.data() + 36, 200);
  std::unique_ptr<CFigureObject> frame = CreateFigureObjectFromRecord(&document_, r.data());
  ASSERT_NE(frame, nullptr);
  CShapeInfo info;
  ASSERT_EQ(frame->FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_imageType, 2);
  EXPECT_EQ(info.m_imageDotX, 320);
  EXPECT_EQ(info.m_imageDotY, 200);
  EXPECT_EQ(info.m_dataSize, 48);
  EXPECT_EQ(info.m_imageColorType, u"ｶﾗｰ");

  // Refilling the document's geometry leaves it equal to the copy in info, so transparency is the
  // one edit being applied.
  ASSERT_EQ(frame->FillInfo(&document_.shapeInfo, CFigureObject::kInfoGeometry), 1);
  document_.shapeInfo.m_imageTransparent = 1;
  ASSERT_TRUE(frame->ApplyInfo(info));
  EXPECT_EQ(shared::ReadU16LE(frame->GetRecord() + 26), 0x2000);  // mode 2 is kept
  // The mode is now written as 0 directly into the live record. From 0 the transparency request
  // may set the nibble to 1, which it could not do from 2.
  shared::PutU16LE(frame->GetRecord() + 26, 0x0000);
  ASSERT_TRUE(frame->ApplyInfo(info));
  EXPECT_EQ(shared::ReadU16LE(frame->GetRecord() + 26), 0x1000);
}

// A large frame (kind 21) of the given size in dots.
Bytes LargeFrame(int16_t dotX, int16_t dotY) {
  // Left and top stay zero, so the rectangle is always 400 by 100 units whatever dot size is
  // passed. That keeps the frame's present size apart from the computed one.
  Bytes r(48, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6000 | 21);
  shared::PutI32LE(r.data() + 14, 400);
  shared::PutI32LE(r.data() + 18, 100);
  shared::PutU32LE(r.data() + 22, 48);
  shared::PutI16LE(r.data() + 34, dotX);
  shared::PutI16LE(r.data() + 36, dotY);
  return r;
}

// Width = user length of (document length of the dots x zoom / 1000), the
// division truncating before the unit conversion (40 units a millimetre).
TEST_F(ImageFrameFigureTest, SizeToDotSizeUsesTheSelectionPanesScaleAndZoom) {
  struct Case {
    int16_t dotX, dotY;
    int32_t unitsPerPixel;
    int16_t zoom;
    double width, height;
  };
  // First row: 320 dots x 10 units = 3200, x 500 / 1000 = 1600 units, and 1600 / 40 = 40
  // millimetres. At zoom 2000 the same dots give 6400 units, or 160.
  const Case cases[] = {
      {320, 200, 10, 500, 40.0, 25.0},
      {320, 200, 10, 2000, 160.0, 100.0},
      {3, 7, 1, 333, 0.0, 0.05},  // 999 / 1000 is 0; 2331 / 1000 is 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    document_.docUnitsPerPixel = c.unitsPerPixel;
    document_.paneZoom = c.zoom;
    const Bytes record = LargeFrame(c.dotX, c.dotY);
    std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(&document_, record.data());
    auto* frame = dynamic_cast<CLargeImageFrameFigure*>(figure.get());
    ASSERT_NE(frame, nullptr);
    // The result points at the document's own info, where the new size is written; it is not a
    // separate copy.
    EXPECT_EQ(frame->SetInfoSizeToDotSize(), &document_.shapeInfo);
    EXPECT_DOUBLE_EQ(document_.shapeInfo.m_width, c.width);
    EXPECT_DOUBLE_EQ(document_.shapeInfo.m_height, c.height);
  }
}

TEST_F(ImageFrameFigureTest, SizeToDotSizeOfAFrameInAMemoryBlock) {
  MISCBLOCK block = PictureBlock(8);
  ASSERT_NE(block, 0u);
  Bytes record = ImageFrame();
  shared::PutI16LE(record.data() + 24, 0);
  shared::PutU32LE(record.data() + 26, block);
  auto frame = Frame(record);
  EXPECT_EQ(frame->SetInfoSizeToDotSize(), &document_.shapeInfo);
  // Scale and zoom are left at the document's defaults, which must work out at 10 units a dot:
  // 6400 units / 40 = 160.
  EXPECT_DOUBLE_EQ(document_.shapeInfo.m_width, 160.0);  // 640 dots of 10 units
  EXPECT_DOUBLE_EQ(document_.shapeInfo.m_height, 120.0);
  MiscBlockFree(block);
}

TEST_F(ImageFrameFigureTest, SizeToDotSizeKeepsTheSizeWithoutDotsOrPane) {
  // These marker sizes must survive both calls below, the first lacking dots and the second
  // lacking a pane to take the scale from.
  document_.shapeInfo.m_width = 7.0;
  document_.shapeInfo.m_height = 8.0;
  auto unheld = Frame();  // the picture is not held in a block
  EXPECT_EQ(unheld->SetInfoSizeToDotSize(), &document_.shapeInfo);
  document_.hasActivePane = false;
  const Bytes record = LargeFrame(320, 200);
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(&document_, record.data());
  auto* large = dynamic_cast<CLargeImageFrameFigure*>(figure.get());
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->SetInfoSizeToDotSize(), &document_.shapeInfo);
  EXPECT_DOUBLE_EQ(document_.shapeInfo.m_width, 7.0);
  EXPECT_DOUBLE_EQ(document_.shapeInfo.m_height, 8.0);
  CLargeImageFrameFigure empty;
  empty.SetDocument(&document_);
  // A figure with no record returns null, unlike the two cases above, which return the info with
  // its size unchanged.
  EXPECT_EQ(empty.SetInfoSizeToDotSize(), nullptr);
}

}  // namespace
