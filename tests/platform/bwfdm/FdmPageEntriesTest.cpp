// A slot's entries read and appended in one call each: the same page set,
// byte for byte, as the calls per figure make, text areas included, and
// nothing changed by a bulk append that fails.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using Bytes = std::vector<uint8_t>;
using fdmtest::OwnTextFrameHead;
using fdmtest::Rec;

constexpr int kTextBlock = 2;
constexpr int32_t kHead = 72;
constexpr int32_t kInRecord = -1;
constexpr int32_t kNewArea = -2;
constexpr int kPage = 1;
constexpr int kAreaPage = 2;  // holds a frame whose area the figures name

struct Figure {
  Rec record;
  uint8_t mark;
};

// The entry layout of the store: u32 length, u8 mark, three zero bytes, the
// record, zero bytes up to a multiple of 4.
void PutEntry(Bytes& out, const uint8_t* record, uint32_t length, uint8_t mark) {
  const size_t at = out.size();
  out.resize(at + 8 + ((length + 3) & ~3u), 0);
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(length >> (8 * i));
  out[at + 4] = mark;
  std::memcpy(out.data() + at + 8, record, length);
}

Bytes EntriesOf(const std::vector<Figure>& figures) {
  Bytes out;
  for (const Figure& f : figures) {
    PutEntry(out, f.record.data(), static_cast<uint32_t>(f.record.bytes.size()), f.mark);
  }
  return out;
}

// A line, a padded polyline, a frame asking for an area, one naming the
// area of the area page's frame, an ellipse, a frame holding its text, and
// one naming the area the store gives the third figure (behind the area
// page's 72 bytes): every way a record goes in.
std::vector<Figure> MixedFigures() {
  Rec inRecord = OwnTextFrameHead(kInRecord, kHead + 8, 300);
  inRecord.bytes.resize(kHead + 8, 'x');
  return {{fdmtest::Line(0, 0, 40, 30, 20), 1},
          {fdmtest::Polyline({{5, 5}, {50, 60}}), 0},
          {OwnTextFrameHead(kNewArea, kHead, 100), 0},
          {OwnTextFrameHead(0, kHead, 200), 1},
          {fdmtest::Ellipse(500, 500, 100, 60, 0, 23040, 300), 1},
          {inRecord, 0},
          {OwnTextFrameHead(kHead, kHead, 400), 0}};
}

class FdmPageEntriesTest : public testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] { BwFdmProbe().Reset(); });
    store_ = FdmCreateStore();
    for (FDMPAGESET* set : {&single_, &bulk_}) {
      ASSERT_EQ(FdmCreatePageSet(store_, set, 3, 0), 1);
      ASSERT_EQ(FdmSelectEditPage(store_, set, kAreaPage), 1);
      ASSERT_EQ(FdmAppendFigure(store_, OwnTextFrameHead(kNewArea, kHead).data()), 1);
      // The area's bytes, so that a copy of it shows.
      std::array<uint8_t, kHead> text{};
      for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>(i + 1);
      ASSERT_EQ(MiscBlockOverwrite(set->blocks[kTextBlock], 0, kHead, text.data()), 72u);
    }
  }
  void TearDown() override {
    for (FDMPAGESET* set : {&single_, &bulk_}) {
      FdmRefreshPageInfo(store_, set);
      for (uint32_t block : set->blocks) MiscBlockFree(block);
    }
    FdmDestroyStore(store_);
  }

  void AppendOneByOne(const FDMPAGESET& set, const std::vector<Figure>& figures) {
    ASSERT_EQ(FdmSelectEditPage(store_, &set, kPage), 1);
    for (const Figure& f : figures) {
      ASSERT_EQ(FdmAppendFigure(store_, f.record.data()), 1);
      if (f.mark) {
        ASSERT_EQ(FdmSetFigureMark(store_, FdmGetFigureCount(store_, &set, kPage) - 1, 1), 1);
      }
    }
  }

  // The four blocks of a page set, whole.
  static std::array<Bytes, 4> Blocks(const FDMPAGESET& set) {
    std::array<Bytes, 4> out;
    for (size_t i = 0; i < out.size(); ++i) {
      out[i].resize(MiscBlockSize(set.blocks[i]));
      MiscBlockRead(set.blocks[i], 0, static_cast<uint32_t>(out[i].size()), out[i].data());
    }
    return out;
  }

  // The slot's entries made of a single read per figure.
  Bytes EntriesReadOneByOne(const FDMPAGESET& set, int page) {
    Bytes out;
    for (int n = 0; n < FdmGetFigureCount(store_, &set, page); ++n) {
      int kind = 0, size = 0;
      EXPECT_EQ(FdmGetFigureInfo(store_, &set, page, n, &kind, &size), 1);
      Bytes record(static_cast<size_t>(size));
      int mark = -1;
      EXPECT_EQ(FdmReadPageFigure(store_, &set, page, n, record.data(), size, FDM_PART_WHOLE,
                                  &mark),
                size);
      PutEntry(out, record.data(), static_cast<uint32_t>(size), static_cast<uint8_t>(mark));
    }
    return out;
  }

  testsupport::ProcessStateGuard guard_;
  HFDM store_ = nullptr;
  FDMPAGESET single_{};
  FDMPAGESET bulk_{};
};

TEST_F(FdmPageEntriesTest, ABulkAppendStoresWhatAppendsOneByOneStore) {
  const std::vector<Figure> figures = MixedFigures();
  AppendOneByOne(single_, figures);
  const Bytes entries = EntriesOf(figures);
  ASSERT_EQ(FdmAppendPageEntries(store_, &bulk_, kPage, entries.data(),
                                 static_cast<uint32_t>(entries.size()), int(figures.size())),
            1);
  const std::array<Bytes, 4> single = Blocks(single_);
  const std::array<Bytes, 4> bulk = Blocks(bulk_);
  for (size_t i = 0; i < single.size(); ++i) EXPECT_EQ(bulk[i], single[i]) << "block " << i + 1;
  // Four areas: the area page's, a new one, a copy of the first, a copy of
  // the new one.
  EXPECT_EQ(bulk[kTextBlock].size(), 4u * kHead);
  // The index answers alike for both, its bounds worked out when asked.
  for (int n = 0; n < int(figures.size()); ++n) {
    std::array<uint8_t, FDM_FIGURE_INFO_BYTES> a{}, b{};
    ASSERT_EQ(FdmSelectPage(store_, &single_, kPage), 1);
    ASSERT_EQ(FdmReadFigureHeader(store_, n, a.data()), 1);
    ASSERT_EQ(FdmSelectPage(store_, &bulk_, kPage), 1);
    ASSERT_EQ(FdmReadFigureHeader(store_, n, b.data()), 1);
    EXPECT_EQ(a, b) << "figure " << n;
  }
}

TEST_F(FdmPageEntriesTest, ABulkReadGivesTheRecordsAndMarksOfTheSingleReads) {
  AppendOneByOne(single_, MixedFigures());
  const Bytes expected = EntriesReadOneByOne(single_, kPage);
  uint32_t bytes = 0;
  int count = 0;
  ASSERT_EQ(FdmReadPageEntries(store_, &single_, kPage, nullptr, 0, &bytes, &count), 1);
  EXPECT_EQ(count, 7);
  ASSERT_GE(bytes, expected.size());
  Bytes read(bytes, 0xEE);
  ASSERT_EQ(FdmReadPageEntries(store_, &single_, kPage, read.data(), bytes, &bytes, &count), 1);
  read.resize(bytes);
  EXPECT_EQ(read, expected);
  EXPECT_EQ(FdmReadPageEntries(store_, &single_, kPage, read.data(), bytes - 1, &bytes, &count), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_TOO_LARGE);
  EXPECT_EQ(FdmReadPageEntries(store_, &single_, 4, nullptr, 0, &bytes, &count), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_FIGURE);
}

// Each fault lies behind the frame asking for a new area, so that the area
// placed for it must go again.
TEST_F(FdmPageEntriesTest, AFailedBulkAppendLeavesThePageSetAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Bytes&, int&)> spoil;  // of the entries and their count
    int32_t error;
  };
  // Where the ellipse's entry (the fifth) begins: behind entries of 32, 34,
  // 72 and 72 bytes, each with its 8-byte head, padded.
  constexpr size_t kEllipse = 40 + 44 + 80 + 80;
  const std::vector<Case> cases = {
      {"a length field naming more than its entry",
       [](Bytes& e, int&) { e[kEllipse + 8 + 4] = 38; }, FDM_ERROR_BAD_RECORD},
      {"a kind code that names no figure",
       [](Bytes& e, int&) { e[kEllipse + 8 + 2] = 0x1F; }, FDM_ERROR_BAD_RECORD},
      {"a mark of 2", [](Bytes& e, int&) { e[kEllipse + 4] = 2; }, FDM_ERROR_BAD_RECORD},
      {"filler that is not zero", [](Bytes& e, int&) { e[kEllipse + 6] = 1; },
       FDM_ERROR_BAD_RECORD},
      {"one figure fewer than counted", [](Bytes&, int& count) { ++count; },
       FDM_ERROR_BAD_RECORD},
      {"one figure more than counted", [](Bytes&, int& count) { --count; },
       FDM_ERROR_BAD_RECORD},
      {"a count far beyond the bytes",
       [](Bytes&, int& count) { count = std::numeric_limits<int>::max(); }, FDM_ERROR_BAD_RECORD},
      {"the last entry cut", [](Bytes& e, int&) { e.resize(e.size() - 4); },
       FDM_ERROR_BAD_RECORD},
      {"a frame naming an area no frame names",
       [](Bytes& e, int&) {
         Rec frame = OwnTextFrameHead(8, kHead);
         std::memcpy(e.data() + 40 + 44 + 80 + 8, frame.data(), kHead);
       },
       FDM_ERROR_BAD_RECORD},
      {"a planned failure",
       [](Bytes&, int&) {
         BwFdmProbe().PlanFailure("FdmAppendPageEntries", FDM_ERROR_BLOCK_MEMORY);
       },
       FDM_ERROR_BLOCK_MEMORY},
  };
  // Figures already on the page stay as they are.
  AppendOneByOne(bulk_, {{fdmtest::Point(7, 7), 1}});
  const std::array<Bytes, 4> before = Blocks(bulk_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes entries = EntriesOf(MixedFigures());
    int count = 7;
    c.spoil(entries, count);
    EXPECT_EQ(FdmAppendPageEntries(store_, &bulk_, kPage, entries.data(),
                                   static_cast<uint32_t>(entries.size()), count),
              0);
    EXPECT_EQ(FdmGetLastError(store_), c.error);
    const std::array<Bytes, 4> after = Blocks(bulk_);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << "block " << i + 1;
    EXPECT_EQ(FdmGetFigureCount(store_, &bulk_, kPage), 1);
  }
  const Bytes entries = EntriesOf(MixedFigures());
  EXPECT_EQ(FdmAppendPageEntries(store_, &bulk_, kPage, entries.data(),
                                 static_cast<uint32_t>(entries.size()), 7),
            1)
      << "the unspoilt entries still go in";
  EXPECT_EQ(FdmGetFigureCount(store_, &bulk_, kPage), 8);
}

}  // namespace
