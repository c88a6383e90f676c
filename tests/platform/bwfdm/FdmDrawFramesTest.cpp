// Image frames and paste frames: pictures stretched to their rectangles,
// transparency, and presentations asked of the drawing callback.
#include <gtest/gtest.h>

#include <functional>

#include "FrameRecords.h"
#include "ViewTestSupport.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "win/ByteOrder.h"

namespace fdmviewtest {

namespace drawframes {

using namespace fdmframetest;

constexpr uint32_t kRedPixel = 0xFF0000, kGreenPixel = 0x00FF00, kBluePixel = 0x0000FF,
                   kWhitePixel = 0xFFFFFF;
constexpr COLORREF kDesk = 0x808080;

// The 2 x 2 picture: red, green on top, blue, white below.
const Pixels kFourColours{2, 2, {kRedPixel, kGreenPixel, kBluePixel, kWhitePixel}};

class FdmDrawFrames : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    MakeSurface(120, 120, kDesk);
    Place(-200, -200);
  }
  // The size of the block of pixels of the colour: its bounds, checked to be
  // filled.
  SIZE Block(COLORREF colour) {
    RECT box = surface_->BoundsOf(colour);
    SIZE size{box.right - box.left, box.bottom - box.top};
    EXPECT_EQ(surface_->Count(colour), size.cx * size.cy);
    return size;
  }
};

// 800 units at 1:1 on 96 dots per inch are 75.6 pixels: the four pixels of
// the picture take 38 x 38 pixels each, give or take one.
TEST_F(FdmDrawFrames, APictureIsStretchedToItsFrameAsBothImageKinds) {
  ::fdmframetest::Block block(StorePicture8(kFourColours));
  const FDMRECT frame{0, 0, 800, 800};
  const Rec records[] = {ImageFrame(frame, block.handle(), false),
                         LargeImageFrame(frame, StorePicture8(kFourColours), false)};
  for (const Rec& record : records) {
    SCOPED_TRACE(record.bytes[2] & 31);
    MakeSurface(120, 120, kDesk);
    ASSERT_EQ(Draw(record), 1);
    for (COLORREF c : {kRed, kGreen, kBlue, kWhite}) {
      SIZE size = Block(c);
      EXPECT_NEAR(size.cx, 38, 1);
      EXPECT_NEAR(size.cy, 38, 1);
    }
    RECT red = surface_->BoundsOf(kRed), white = surface_->BoundsOf(kWhite);
    EXPECT_EQ(red.left, FdmMapX(store_, view_, 0));
    EXPECT_EQ(red.top, FdmMapY(store_, view_, 0));
    EXPECT_EQ(white.right, FdmMapX(store_, view_, 800));
    EXPECT_EQ(white.bottom, FdmMapY(store_, view_, 800));
    EXPECT_EQ(surface_->At(red.right, red.top), kGreen);
    EXPECT_EQ(surface_->At(red.left, red.bottom), kBlue);
  }
}

// Transparent pictures leave their white pixels out; 24-bit pictures draw
// as 8-bit ones do.
TEST_F(FdmDrawFrames, TransparentPicturesLeaveTheirWhiteOut) {
  ::fdmframetest::Block block(StorePicture24(kFourColours));
  ASSERT_EQ(Draw(ImageFrame({0, 0, 800, 800}, block.handle(), true)), 1);
  EXPECT_EQ(surface_->Count(kWhite), 0);
  EXPECT_NEAR(Block(kRed).cx, 38, 1);
  MakeSurface(120, 120, kDesk);
  ASSERT_EQ(Draw(LargeImageFrame({0, 0, 800, 800}, StorePicture8(kFourColours), true)), 1);
  EXPECT_EQ(surface_->Count(kWhite), 0);
  EXPECT_NEAR(Block(kBlue).cy, 38, 1);
}

// At 20 times a frame of 4,000,000,000 units spans more device pixels than
// 32 bits count: each quarter of the pane's view still shows the picture's
// pixel that lies there.
TEST_F(FdmDrawFrames, AFrameBeyondThe32BitDeviceRangeShowsThePixelUnderThePane) {
  constexpr int32_t kHalf = 2000000000, kQuarter = 1000000000;
  ::fdmframetest::Block block(StorePicture8(kFourColours));
  const Rec frame = ImageFrame({-kHalf, -kHalf, kHalf, kHalf}, block.handle(), false);
  const struct {
    int32_t x, y;
    COLORREF colour;
  } views[] = {{-kQuarter, -kQuarter, kRed},
               {kQuarter, -kQuarter, kGreen},
               {-kQuarter, kQuarter, kBlue},
               {kQuarter, kQuarter, kWhite}};
  for (const auto& v : views) {
    MakeSurface(120, 120, kDesk);
    Place(v.x, v.y, 20000);
    ASSERT_EQ(Draw(frame), 1);
    EXPECT_EQ(surface_->Count(v.colour), 120 * 120);
  }
}

// A picture block too short for its head, rows or palette, of an unknown
// form or depth, or no block at all: the frame draws nothing.
TEST_F(FdmDrawFrames, PicturesThatCannotBeReadDrawNothing) {
  std::vector<uint8_t> good = StorePicture8(kFourColours);
  auto with = [&](size_t at, uint16_t value) {
    std::vector<uint8_t> b = good;
    b[at] = uint8_t(value);
    b[at + 1] = uint8_t(value >> 8);
    return b;
  };
  const std::vector<uint8_t> bad[] = {
      std::vector<uint8_t>(good.begin(), good.end() - 1),  // a row short
      std::vector<uint8_t>(good.begin(), good.begin() + 100),
      std::vector<uint8_t>(good.begin(), good.begin() + 20),
      with(0, 512),      // another form
      with(22, 16),      // a depth the store does not draw
      with(16, 0),       // no width
      with(18, 0x8000),  // a negative height
      with(16, 2000),    // wider than its rows
  };
  for (const std::vector<uint8_t>& bytes : bad) {
    ::fdmframetest::Block block(bytes);
    MakeSurface(120, 120, kDesk);
    ASSERT_EQ(Draw(ImageFrame({0, 0, 800, 800}, block.handle(), false)), 1);
    EXPECT_EQ(surface_->Count(kDesk), 120 * 120);
  }
  ASSERT_EQ(Draw(ImageFrame({0, 0, 800, 800}, 0, false)), 1);
  EXPECT_EQ(surface_->Count(kDesk), 120 * 120);
  // A record whose length leaves out its own block handle is refused by the
  // store's check on entry.
  ::fdmframetest::Block block(good);
  Rec shortRecord = ImageFrame({0, 0, 800, 800}, block.handle(), false);
  shortRecord.U16(4, 26);
  ASSERT_EQ(Draw(shortRecord), 0);
  EXPECT_EQ(surface_->Count(kDesk), 120 * 120);
}

// The drawing callback as the document installs it: it records each call
// and answers with the presentation it was given.
struct Presenter {
  std::vector<uint8_t> presentation;
  int answer = 1;
  struct Call {
    int page, index, request;
    uint32_t item;
  };
  std::vector<Call> calls;
  // What the callback does besides, before it answers.
  std::function<void()> meanwhile;

  static int Callback(const uint8_t* record, int page, int index, void* context, int request) {
    auto* self = static_cast<Presenter*>(context);
    uint32_t item = win::ReadU32LE(record + 84);
    self->calls.push_back({page, index, request, item});
    if (self->meanwhile) self->meanwhile();
    if (self->answer != 1) return self->answer;
    uint32_t block = win::ReadU32LE(record + 56);
    MiscBlockClear(block);
    MiscBlockInsert(block, 0, uint32_t(self->presentation.size()), self->presentation.data());
    return 1;
  }
};

// The frame rectangle of a paste frame lies at 14 to 29: the record's
// bytes 6 to 21 name another rectangle, which the picture does not take.
// Frames of items and of links (kinds 13 and 14) draw alike.
TEST_F(FdmDrawFrames, AnEmptyPresentationIsAskedForOnceThenDrawnStretchedToTheFrame) {
  constexpr int kPasteKinds[] = {13, 14};
  ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
  ASSERT_EQ(FdmAppendFigure(store_, fdmtest::Line(-100, -100, -50, -50).data()), 1);
  for (int kind : kPasteKinds) {
    SCOPED_TRACE(kind);
    Presenter presenter;
    presenter.presentation = PackedDib24(kFourColours);
    ASSERT_EQ(FdmEnumPages(store_, &Presenter::Callback, &presenter), 1);
    ::fdmframetest::Block block({});
    Rec frame = PasteFrame({0, 0, 800, 800}, block.handle(), false);
    frame.U16(2, static_cast<uint16_t>((frame.ReadU16LE(2) & ~0x1F) | kind));
    // The frame is figure 1, after the line.
    ASSERT_EQ(FdmInsertFigure(store_, 1, frame.data()), 1);
    if (kind != kPasteKinds[0]) {
      ASSERT_EQ(FdmDeleteFigure(store_, 2), 1);
    }

    MakeSurface(120, 120, kDesk);
    ASSERT_EQ(FdmDrawView(store_, view_), 1);
    ASSERT_EQ(presenter.calls.size(), 1u);
    EXPECT_EQ(presenter.calls[0].request, 1);
    EXPECT_EQ(presenter.calls[0].page, 1);
    EXPECT_EQ(presenter.calls[0].index, 1);
    EXPECT_EQ(presenter.calls[0].item, 7u);
    for (COLORREF c : {kRed, kGreen, kBlue, kWhite}) {
      SIZE size = Block(c);
      EXPECT_NEAR(size.cx, 38, 1);
      EXPECT_NEAR(size.cy, 38, 1);
    }
    EXPECT_EQ(surface_->BoundsOf(kRed).left, FdmMapX(store_, view_, 0));

    // The block holds the presentation now: drawing again asks nothing.
    MakeSurface(120, 120, kDesk);
    ASSERT_EQ(FdmDrawView(store_, view_), 1);
    EXPECT_EQ(presenter.calls.size(), 1u);
    EXPECT_NEAR(Block(kGreen).cx, 38, 1);
  }
}

TEST_F(FdmDrawFrames, ACallbackThatCannotGiveThePresentationLeavesTheFrameUndrawn) {
  Presenter presenter;
  presenter.answer = 3;
  ASSERT_EQ(FdmEnumPages(store_, &Presenter::Callback, &presenter), 1);
  ::fdmframetest::Block block({});
  Rec frame = PasteFrame({0, 0, 800, 800}, block.handle(), false);
  ASSERT_EQ(Draw(frame), 1);
  EXPECT_EQ(presenter.calls.size(), 1u);
  EXPECT_EQ(presenter.calls[0].index, -1);  // drawn on its own, not from the page
  EXPECT_EQ(surface_->Count(kDesk), 120 * 120);
  // Without a callback nothing is asked and nothing drawn either.
  ASSERT_EQ(FdmEnumPages(store_, nullptr, nullptr), 1);
  ASSERT_EQ(Draw(frame), 1);
  EXPECT_EQ(presenter.calls.size(), 1u);
  EXPECT_EQ(surface_->Count(kDesk), 120 * 120);
}

// The callback is asked in the middle of the page: it may change that page,
// or close the view being drawn. The pass goes on with the page's records
// as they stood when it began, and reads nothing that was let go.
TEST_F(FdmDrawFrames, ACallbackMayChangeThePageOrCloseTheViewItIsDrawnFor) {
  ::fdmframetest::Block picture(StorePicture8(kFourColours));
  const std::function<void()> changes[] = {
      [&] {
        // Every figure of the page goes, and enough others come to move the
        // page's data.
        ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
        while (FdmGetFigureCount(store_, &set_, 1) > 0) ASSERT_EQ(FdmDeleteFigure(store_, 0), 1);
        for (int i = 0; i < 200; ++i) {
          ASSERT_EQ(FdmAppendFigure(store_, fdmtest::Line(-100, -100, -50, -50).data()), 1);
        }
      },
      [&] { ASSERT_EQ(FdmCloseView(store_, view_), 1); },
  };
  for (const std::function<void()>& change : changes) {
    Presenter presenter;
    presenter.answer = 3;
    presenter.meanwhile = change;
    ASSERT_EQ(FdmEnumPages(store_, &Presenter::Callback, &presenter), 1);
    ::fdmframetest::Block presentation({});
    ASSERT_EQ(FdmClearPage(store_, &set_, 1), 1);
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
    ASSERT_EQ(
        FdmAppendFigure(store_, PasteFrame({0, 0, 800, 800}, presentation.handle(), false).data()),
        1);
    ASSERT_EQ(FdmAppendFigure(store_, ImageFrame({0, 0, 800, 800}, picture.handle(), false).data()),
              1);
    MakeSurface(120, 120, kDesk);
    ASSERT_EQ(FdmDrawView(store_, view_), 1);
    EXPECT_EQ(presenter.calls.size(), 1u);
    // The image frame after the paste frame is drawn as it was stored.
    for (COLORREF c : {kRed, kGreen, kBlue, kWhite}) EXPECT_NEAR(Block(c).cx, 38, 1);
  }
  EXPECT_EQ(FdmDrawView(store_, view_), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_VIEW);
}

// A paste frame held in a composite, or in the source a reference figure
// draws, asks the callback as one on its own does: the callback's change of
// the page (every figure deleted, others appended) is taken, and the figures
// before and after the holder are drawn as they were stored.
TEST_F(FdmDrawFrames, ACallbackAskedForAHeldFrameMayChangeThePage) {
  ::fdmframetest::Block picture(StorePicture8(kFourColours));
  enum class Holder { kGroup, kReference };
  for (Holder holder : {Holder::kGroup, Holder::kReference}) {
    SCOPED_TRACE(holder == Holder::kGroup ? "group" : "reference");
    Presenter presenter;
    presenter.answer = 3;
    presenter.meanwhile = [&] {
      ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
      while (FdmGetFigureCount(store_, &set_, 1) > 0) ASSERT_EQ(FdmDeleteFigure(store_, 0), 1);
      for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(FdmAppendFigure(store_, fdmtest::Line(-100, -100, -50, -50).data()), 1);
      }
    };
    ASSERT_EQ(FdmEnumPages(store_, &Presenter::Callback, &presenter), 1);
    ::fdmframetest::Block presentation({});
    Rec frame = PasteFrame({0, 0, 800, 800}, presentation.handle(), false);
    ASSERT_EQ(FdmClearPage(store_, &set_, 0), 1);
    ASSERT_EQ(FdmClearPage(store_, &set_, 1), 1);
    Rec held = Refreshed(Group({frame}));
    if (holder == Holder::kReference) {
      AddSource(held);
      held = Reference(0, 0, 0, 1024, 1024, 0);
    }
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
    ASSERT_EQ(FdmAppendFigure(store_, Styled(fdmtest::Line(0, 900, 800, 900), 0, 0, kBlack).data()),
              1);
    ASSERT_EQ(FdmAppendFigure(store_, held.data()), 1);
    ASSERT_EQ(FdmAppendFigure(store_, ImageFrame({0, 0, 800, 800}, picture.handle(), false).data()),
              1);
    MakeSurface(120, 120, kDesk);
    ASSERT_EQ(FdmDrawView(store_, view_), 1);
    EXPECT_EQ(presenter.calls.size(), 1u);
    EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 200);
    // The one-pixel line before the holder and the image frame after it.
    EXPECT_EQ(surface_->Count(kBlack), FdmDocToDeviceLengthX(store_, view_, 800));
    for (COLORREF c : {kRed, kGreen, kBlue, kWhite}) EXPECT_NEAR(Block(c).cx, 38, 1);
  }
}

// The finishing pass of an edit command: no output, yet every paste frame
// of the page gets its presentation.
TEST_F(FdmDrawFrames, AFlushWithoutAnOutputFetchesThePresentations) {
  Presenter presenter;
  presenter.presentation = PackedDib24(kFourColours);
  ASSERT_EQ(FdmEnumPages(store_, &Presenter::Callback, &presenter), 1);
  ::fdmframetest::Block block({});
  ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
  ASSERT_EQ(FdmAppendFigure(store_, PasteFrame({0, 0, 800, 800}, block.handle(), true).data()), 1);
  ASSERT_EQ(FdmReleaseDC(store_), 1);
  EXPECT_EQ(FdmDrawView(store_, view_), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_OUTPUT);
  ASSERT_EQ(FdmFlushView(store_, view_), 1);
  ASSERT_EQ(presenter.calls.size(), 1u);
  EXPECT_EQ(MiscBlockSize(block.handle()), presenter.presentation.size());
  // With an output the flush draws the page too; transparent frames leave
  // white out.
  ASSERT_EQ(FdmSetDC(store_, surface_->dc()), 1);
  ASSERT_EQ(FdmFlushView(store_, view_), 1);
  EXPECT_NEAR(Block(kRed).cx, 38, 1);
  EXPECT_EQ(surface_->Count(kWhite), 0);
}

}  // namespace drawframes

}  // namespace fdmviewtest
