// Pasting the clipboard's snapshot picture as figures through the
// conversion library's stand-in.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "shell/DravDoc.h"
#include "interaction/SelectionManager.h"
#include "shell/SnapshotPasteCommand.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "win/Clipboard.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"

namespace {

// Builds snapshot byte blocks by hand, puts them on the clipboard and runs the paste command on a
// document whose page already holds five lines. Each paste test fills the clipboard first, then
// calls Paste() and compares its error number, the page's figure count or the working selection
// with what the bytes should yield. The clipboard is shared state, so it is emptied before each
// fill and after each test. The document is given up through InternalRelease() instead of delete.
// A last test checks the colour table size of a bitmap header on its own.
struct ReleaseSnapshotDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};

// The record states its own length, 32, at offset 4 and holds its two end points from offset 16.
// The line is level and 100 units long: (300, 100) gives an end at (400, 100).
std::vector<uint8_t> SnapshotLine(int32_t x, int32_t y) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 20, y);
  shared::PutI32LE(r.data() + 24, x + 100);
  shared::PutI32LE(r.data() + 28, y);
  return r;
}

// SetClipboardData needs a movable block and takes it over on success, so the block is not freed
// here.
HGLOBAL Block(const std::vector<uint8_t>& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Puts the formats on the clipboard (format, bytes).
void PutOnClipboard(const std::vector<std::pair<UINT, std::vector<uint8_t>>>& formats) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  for (const auto& [format, bytes] : formats) SetClipboardData(format, Block(bytes));
  CloseClipboard();
}

// A four-byte count is followed by the records with no gaps: three lines make 4 + 3 * 32 = 100
// bytes, and an empty list leaves just the zero count.
std::vector<uint8_t> SnapshotOf(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> data(4);
  shared::PutU32LE(data.data(), static_cast<uint32_t>(records.size()));
  for (const auto& r : records) data.insert(data.end(), r.begin(), r.end());
  return data;
}

class SnapshotPaste : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_.reset(new CDravDoc);
    doc_->InitializeData();
    page_ = doc_->GetFirstPageIndex();
    for (int i = 0; i < 5; ++i) {
      std::vector<uint8_t> r = SnapshotLine(i * 1000, 0);
      ASSERT_EQ(doc_->AppendFigure(page_, r.data()), 1);
    }
    CSelectionManager* manager = doc_->GetSelectionManager();
    // The slot is tied to the page before its selection is fetched, as the pasted figures are
    // expected in that selection.
    manager->ResetSlotToPage(CSelectionManager::kWorkingSlot, static_cast<int16_t>(page_));
    target_ = manager->GetSelection(CSelectionManager::kWorkingSlot);
    ASSERT_NE(target_, nullptr);
  }
  void TearDown() override {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }

  // Returns 0 on success, or the number of the exception raised. The error state is cleared on
  // failure so that a later paste in the same test does not start with it.
  int32_t Paste() {
    CSnapshotPasteCommand command(doc_.get(), CSnapshotPasteCommand::kTargetsPlane,
                                  POINT{5000, 7000});
    command.SetTarget(target_);
    try {
      command.Run(nullptr, 0);
    } catch (const CSprException& e) {
      SprClearErrorState();
      return e.Number();
    }
    return 0;
  }

  std::unique_ptr<CDravDoc, ReleaseSnapshotDoc> doc_;
  int page_ = 0;
  CSelection* target_ = nullptr;
};

TEST_F(SnapshotPaste, ThreeFiguresPastedOntoAPlaneOfFiveGetIndices5To7AndAreSelected) {
  PutOnClipboard(
      {{RegisterClipboardFormatW(CSnapshotPasteCommand::kSnapshotFormat),
        SnapshotOf({SnapshotLine(0, 0), SnapshotLine(300, 100), SnapshotLine(600, 200)})}});
  ASSERT_EQ(Paste(), 0);
  ASSERT_EQ(doc_->GetFigureCount(page_), 8);
  std::vector<int> selected;
  for (const auto& item : target_->Items()) selected.push_back(item->GetNumber());
  EXPECT_EQ(selected, (std::vector<int>{5, 6, 7}));
  // The figures keep their places to each other, moved as one.
  std::vector<int32_t> xs, ys;
  for (int n = 5; n < 8; ++n) {
    std::vector<uint8_t> r(32);
    ASSERT_TRUE(doc_->ReadFigure(page_, n, r.data(), 32, FDM_PART_WHOLE));
    xs.push_back(shared::ReadI32LE(r.data() + 16));
    ys.push_back(shared::ReadI32LE(r.data() + 20));
  }
  // Only differences are compared, because the paste moves the group. The first line was copied at
  // x = 0, so a nonzero x shows that the move took place.
  EXPECT_EQ(xs[1] - xs[0], 300);
  EXPECT_EQ(xs[2] - xs[0], 600);
  EXPECT_EQ(ys[2] - ys[0], 200);
  EXPECT_NE(xs[0], 0);
}

TEST_F(SnapshotPaste, WithSnapshotDataAndABitmapOnlyTheSnapshotIsConverted) {
  // Snapshot data that converts into nothing, beside a bitmap.
  std::vector<uint8_t> dib(40 + 4 * 4, 0);
  // A 1 by 1 picture at 24 bits is described in full, so the bitmap is there to fall back on and
  // the error below shows that it was not used.
  shared::PutU32LE(dib.data(), 40);
  shared::PutI32LE(dib.data() + 4, 1);
  shared::PutI32LE(dib.data() + 8, 1);
  shared::PutU16LE(dib.data() + 12, 1);
  shared::PutU16LE(dib.data() + 14, 24);
  PutOnClipboard(
      {{RegisterClipboardFormatW(CSnapshotPasteCommand::kSnapshotFormat), SnapshotOf({})},
       {CF_DIB, dib}});
  EXPECT_EQ(Paste(), 0x2020BC2);
  EXPECT_EQ(doc_->GetFigureCount(page_), 5);
  EXPECT_EQ(target_->GetCount(), 0);
}

// The same line is pasted from the origin and from near the limit, and both must land on equal
// coordinates. The far end, 2147483100, still fits in 32 bits, but the sum of both x values,
// 4294966100, does not, so a centre worked out from a 32-bit sum would go wrong.
TEST_F(SnapshotPaste, FiguresNearTheCoordinateLimitAreCentredLikeAnyOthers) {
  constexpr int32_t kNearLimit = 2147483000;
  const UINT format = RegisterClipboardFormatW(CSnapshotPasteCommand::kSnapshotFormat);
  PutOnClipboard({{format, SnapshotOf({SnapshotLine(0, 0)})}});
  ASSERT_EQ(Paste(), 0);
  PutOnClipboard({{format, SnapshotOf({SnapshotLine(kNearLimit, kNearLimit)})}});
  ASSERT_EQ(Paste(), 0);
  ASSERT_EQ(doc_->GetFigureCount(page_), 7);
  std::vector<uint8_t> near(32), small(32);
  ASSERT_TRUE(doc_->ReadFigure(page_, 5, small.data(), 32, FDM_PART_WHOLE));
  ASSERT_TRUE(doc_->ReadFigure(page_, 6, near.data(), 32, FDM_PART_WHOLE));
  for (int at : {16, 20, 24, 28}) {
    SCOPED_TRACE(at);
    EXPECT_EQ(shared::ReadI32LE(near.data() + at), shared::ReadI32LE(small.data() + at));
  }
}

// The snapshot's figure count and record lengths are believed only as far
// as the clipboard block reaches.
TEST_F(SnapshotPaste, ACountBeyondTheBlockConvertsOnlyTheRecordsInIt) {
  std::vector<uint8_t> data = SnapshotOf({SnapshotLine(0, 0), SnapshotLine(300, 0)});
  // The count claims three records while two follow, so the page grows from 5 to 7.
  shared::PutU32LE(data.data(), 3);
  PutOnClipboard({{RegisterClipboardFormatW(CSnapshotPasteCommand::kSnapshotFormat), data}});
  ASSERT_EQ(Paste(), 0);
  EXPECT_EQ(doc_->GetFigureCount(page_), 7);
  EXPECT_EQ(target_->GetCount(), 2);
}

TEST_F(SnapshotPaste, ARecordLongerThanTheBlockIsNotRead) {
  struct Case {
    const char* name;
    std::vector<uint8_t> data;
  };
  std::vector<uint8_t> cut = SnapshotOf({SnapshotLine(0, 0)});
  // Leaves 28 bytes: the count and 24 of the 32 bytes that the record claims.
  cut.resize(cut.size() - 8);
  std::vector<uint8_t> headOnly = SnapshotOf({SnapshotLine(0, 0)});
  // Five record bytes end in the middle of the two-byte length at offset 4.
  headOnly.resize(4 + 5);
  const Case cases[] = {
      {"record cut short", cut}, {"only part of a head", headOnly}, {"no count", {1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutOnClipboard({{RegisterClipboardFormatW(CSnapshotPasteCommand::kSnapshotFormat), c.data}});
    EXPECT_EQ(Paste(), 0x2020BC2);
    EXPECT_EQ(doc_->GetFigureCount(page_), 5);
  }
}

TEST(SnapshotDib, ColourTableEntries) {
  struct Case {
    uint16_t bits;
    uint32_t used;
    uint32_t entries;
  };
  // With biClrUsed at zero, depths up to 8 give two to the power of the depth; a nonzero value
  // replaces that, as 17 does for 8 bits.
  for (const Case& c : {Case{1, 0, 2}, Case{4, 0, 16}, Case{8, 0, 256}, Case{8, 17, 17},
                        Case{16, 0, 3}, Case{24, 0, 0}, Case{32, 0, 3}}) {
    SCOPED_TRACE(c.bits);
    BITMAPINFOHEADER header{};
    header.biBitCount = c.bits;
    header.biClrUsed = c.used;
    EXPECT_EQ(SnapshotDibColourEntries(header), c.entries);
  }
}

}  // namespace
