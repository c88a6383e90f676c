// The picture of the current selection for the document access object.
#include <vector>

#include "figures/FigureRecordTool.h"
#include "interaction/SelectionManager.h"
#include "ViewFixture.h"
#include "bwgci/GciContext.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {

// Renders the current selection into a device-independent bitmap and checks the answer, the header
// and what is left allocated. The tests build raw figure records byte by byte, append them to the
// first page with Add, select the page with SelectAll and then call RenderSelectionPicture. A line
// record is 32 bytes long, with that length at offset 4 and its end points from offset 16.
// Coordinates are taken from the page rectangle read in SetUp. Refusals arrive as a CSprException,
// which RaisedBy turns into its number.
std::vector<uint8_t> SelectionLineRecord(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x1);
  shared::PutI32LE(r.data() + 20, y1);
  shared::PutI32LE(r.data() + 24, x2);
  shared::PutI32LE(r.data() + 28, y2);
  return r;
}

class SelectionPictureTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc = doc_->get();
    SetFocus(view->m_hWnd);
    // The tool is constructed without a document, so it has to be bound before a test uses it.
    tool.Bind(doc);
    doc->GetPageRect(&page, 0);
    slot = doc->GetFirstPageIndex();
  }
  void Add(std::vector<uint8_t> record) { ASSERT_EQ(doc->AppendFigure(slot, record.data()), 1); }
  void SelectAll() {
    // An answer of 0 passes here too; only a negative one fails. A failed check leaves this helper
    // but not the calling test.
    ASSERT_GT(doc->GetSelectionManager()->SelectAllOnPage(static_cast<int16_t>(slot), 0xFFFF, 0),
              -1);
  }
  // The document error a call raises, 0 when none.
  template <typename Call>
  static int32_t RaisedBy(Call call) {
    try {
      call();
    } catch (const CSprException& e) {
      // The error state is cleared so that the next call does not start with this error; the
      // number comes from the exception itself.
      SprClearErrorState();
      return e.Number();
    }
    return 0;
  }

  CDravDoc* doc = nullptr;
  FigureRecordTool tool{nullptr};
  FDMRECT page{};
  int slot = 0;
};

TEST_F(SelectionPictureTest, AnEmptySelectionAnswersOneWithoutAPicture) {
  // Filled beforehand, so that the empty result shows the call cleared it.
  std::vector<uint8_t> dib = {1, 2, 3};
  EXPECT_EQ(tool.RenderSelectionPicture(&dib), 1);
  EXPECT_TRUE(dib.empty());
}

TEST_F(SelectionPictureTest, ASinglePointRegionIsRefused) {
  // Both ends are the same point, which gives a region of no width and no height.
  Add(SelectionLineRecord(page.left + 500, page.top + 500, page.left + 500, page.top + 500));
  SelectAll();
  std::vector<uint8_t> dib;
  EXPECT_EQ(RaisedBy([&] { tool.RenderSelectionPicture(&dib); }), 0x2021231);
  EXPECT_TRUE(dib.empty());
}

TEST_F(SelectionPictureTest, AnImageFrameGivesItsOwnPictureAtTwentyFourBits) {
  // A 2 x 1 picture of 1 bit per pixel: palette {black, red}, pixels 1, 0.
  std::vector<uint8_t> stored(60 + 8 + 4, 0);
  // The block is 60 bytes of header, two palette entries of 4 bytes and one row padded to 4 bytes,
  // 72 in all. Width, height and bits per pixel go to offsets 16, 18 and 22.
  shared::PutI16LE(stored.data() + 16, 2);
  shared::PutI16LE(stored.data() + 18, 1);
  shared::PutI16LE(stored.data() + 22, 1);
  // Entry 1 starts at 60 + 4 = 64, and its third byte is red because the entries run blue, green,
  // red.
  stored[60 + 4 + 2] = 0xFF;  // entry 1: red
  // The top bits 1 and 0 select red for the left pixel and black for the right one.
  stored[68] = 0x80;
  const MISCBLOCK block = MiscBlockCreate(static_cast<uint32_t>(stored.size()), 1);
  ASSERT_NE(block, 0u);
  ASSERT_EQ(MiscBlockOverwrite(block, 0, static_cast<uint32_t>(stored.size()), stored.data()),
            stored.size());
  std::vector<uint8_t> frame(60, 0);
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x600F);
  shared::PutU16LE(frame.data() + 4, 60);
  shared::PutI32LE(frame.data() + 6, page.left + 100);
  shared::PutI32LE(frame.data() + 10, page.top + 100);
  shared::PutI32LE(frame.data() + 14, page.left + 900);
  shared::PutI32LE(frame.data() + 18, page.top + 500);
  // The frame refers to its picture by the block's handle.
  shared::PutU32LE(frame.data() + 26, block);
  Add(frame);
  SelectAll();
  std::vector<uint8_t> dib;
  ASSERT_EQ(tool.RenderSelectionPicture(&dib), 1);
  // Two pixels of 3 bytes make 6, padded to a row of 8 after the 40-byte header.
  ASSERT_EQ(dib.size(), 40u + 8);
  EXPECT_EQ(shared::ReadI32LE(dib.data() + 4), 2);
  EXPECT_EQ(shared::ReadI32LE(dib.data() + 8), 1);
  EXPECT_EQ(shared::ReadU16LE(dib.data() + 14), 24);
  const std::vector<uint8_t> pixels(dib.begin() + 40, dib.begin() + 46);
  EXPECT_EQ(pixels, (std::vector<uint8_t>{0, 0, 0xFF, 0, 0, 0}));
}

TEST_F(SelectionPictureTest, OtherSelectionsAreDrawnAndEverythingMadeIsFreed) {
  // The two lines are the diagonals of one rectangle, 1116 - 100 = 1016 units wide and 608 - 100 =
  // 508 high.
  Add(SelectionLineRecord(page.left + 100, page.top + 100, page.left + 1116, page.top + 608));
  Add(SelectionLineRecord(page.left + 100, page.top + 608, page.left + 1116, page.top + 100));
  SelectAll();
  const size_t contexts = BwGciLiveContextCount();
  const uint32_t blocks = MiscBlockCount();
  std::vector<uint8_t> dib;
  ASSERT_EQ(tool.RenderSelectionPicture(&dib), 1);
  ASSERT_GE(dib.size(), 40u);
  // 1016 x 508 units at 1:1 on the screen: 96 x 48 pixels.
  EXPECT_EQ(shared::ReadI32LE(dib.data() + 4), 96);
  EXPECT_EQ(shared::ReadI32LE(dib.data() + 8), 48);
  EXPECT_EQ(shared::ReadU16LE(dib.data() + 14), 24);
  EXPECT_EQ(BwGciLiveContextCount(), contexts);
  EXPECT_EQ(MiscBlockCount(), blocks);

  // Figures far apart need a bitmap the graphics library cannot make: the
  // error passes on, and nothing made is left behind.
  Add(SelectionLineRecord(page.left, page.top, page.left + 400000, page.top + 400000));
  SelectAll();
  // Counted again after the new figure was added, so that only blocks made by the failing call
  // would show.
  const uint32_t blocksBefore = MiscBlockCount();
  EXPECT_EQ(RaisedBy([&] { tool.RenderSelectionPicture(&dib); }), 0x20209BD);
  EXPECT_EQ(BwGciLiveContextCount(), contexts);
  EXPECT_EQ(MiscBlockCount(), blocksBefore);
}

}  // namespace
