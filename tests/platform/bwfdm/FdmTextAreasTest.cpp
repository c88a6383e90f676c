// The data areas of text frames in the page set's text block: placed when a
// frame is stored, one per frame, taken out when the frame goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using fdmtest::OwnTextFrameHead;
using fdmtest::Rec;

constexpr int kTextBlock = 2;
constexpr size_t kHead = 72;
constexpr int32_t kNewArea = -2;
constexpr int32_t kInRecord = -1;

// Text data of n bytes, each frame's its own.
std::vector<uint8_t> TextOf(char tag, size_t n) {
  std::vector<uint8_t> text(n);
  for (size_t i = 0; i < n; ++i) text[i] = static_cast<uint8_t>(tag + i % 7);
  return text;
}

class FdmTextAreasTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = FdmCreateStore();
    ASSERT_EQ(FdmCreatePageSet(store_, &set_, 3, 0), 1);
    Select(1);
  }
  void TearDown() override {
    FdmRefreshPageInfo(store_, &set_);
    for (uint32_t block : set_.blocks) MiscBlockFree(block);
    FdmDestroyStore(store_);
  }

  void Select(int page) {
    page_ = page;
    ASSERT_EQ(FdmSelectPage(store_, &set_, page), 1);
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, page), 1);
  }
  uint32_t TextBlock() const { return set_.blocks[kTextBlock]; }

  Rec Read(int page, int n) {
    int kind = 0, size = 0;
    EXPECT_EQ(FdmGetFigureInfo(store_, &set_, page, n, &kind, &size), 1);
    // A missing figure reads as zeros, so that its fields compare unequal.
    Rec r(std::max<size_t>(static_cast<size_t>(size), kHead), 0);
    EXPECT_EQ(FdmReadPageFigure(store_, &set_, page, n, r.data(), size, FDM_PART_WHOLE, nullptr),
              size);
    return r;
  }

  // The text data of figure n of a page, read from its area.
  std::vector<uint8_t> StoredText(int page, int n) {
    Rec r = Read(page, n);
    if (r.bytes.size() != kHead || r.ReadI32LE(26) < 0) return {};
    const auto at = static_cast<uint32_t>(r.ReadI32LE(26));
    const auto length = static_cast<uint32_t>(r.ReadI32LE(4));
    std::vector<uint8_t> area(length);
    if (MiscBlockRead(TextBlock(), at, length, area.data()) != length) return {};
    return std::vector<uint8_t>(area.begin() + kHead, area.end());
  }

  // Stores a frame the way the text-frame editor writes one back: inserted
  // asking for a new area, its text put behind the area's 72 bytes, then
  // replaced with the area's length.
  void WriteBack(int n, const std::vector<uint8_t>& text) {
    Rec head = OwnTextFrameHead(kNewArea, int32_t(kHead));
    ASSERT_EQ(FdmInsertFigure(store_, n, head.data()), 1);
    Rec stored = Read(page_, n);
    ASSERT_EQ(stored.bytes.size(), kHead);
    const auto at = static_cast<uint32_t>(stored.ReadI32LE(26));
    ASSERT_EQ(stored.ReadI32LE(4), int32_t(kHead));
    ASSERT_EQ(at + kHead, MiscBlockSize(TextBlock()));  // at the block's end
    ASSERT_EQ(MiscBlockInsert(TextBlock(), at + kHead, uint32_t(text.size()), text.data()),
              text.size());
    stored.I32(4, int32_t(kHead + text.size()));
    ASSERT_EQ(FdmReplaceFigure(store_, n, stored.data()), 1);
  }

  HFDM store_ = nullptr;
  FDMPAGESET set_{};
  int page_ = 1;
};

TEST_F(FdmTextAreasTest, AFrameAskingForAnAreaGetsOneAtTheBlocksEnd) {
  WriteBack(0, TextOf('a', 500));
  WriteBack(1, TextOf('b', 300));
  EXPECT_EQ(MiscBlockSize(TextBlock()), 2 * kHead + 800);
  EXPECT_EQ(Read(1, 0).ReadI32LE(26), 0);
  EXPECT_EQ(Read(1, 1).ReadI32LE(26), int32_t(kHead + 500));
  EXPECT_EQ(StoredText(1, 0), TextOf('a', 500));
  EXPECT_EQ(StoredText(1, 1), TextOf('b', 300));
}

// Every way a figure leaves the store gives its area back, and the areas
// behind move up with their frames' offsets.
TEST_F(FdmTextAreasTest, EveryRemovalTakesTheAreaOutAndMovesTheAreasBehind) {
  struct Case {
    const char* name;
    std::function<void(HFDM)> remove;  // removes figure 1 of page 1
  };
  const std::vector<Case> cases = {
      {"delete", [](HFDM store) { ASSERT_EQ(FdmDeleteFigure(store, 1), 1); }},
      {"delete list",
       [](HFDM store) {
         const int32_t numbers[] = {1};
         ASSERT_EQ(FdmDeleteFigureList(store, 1, numbers), 1);
       }},
      {"replace by a frame holding its text",
       [](HFDM store) {
         Rec own = OwnTextFrameHead(kInRecord, int32_t(kHead + 8));
         own.bytes.resize(kHead + 8, 1);
         ASSERT_EQ(FdmReplaceFigure(store, 1, own.data()), 1);
       }},
      {"replace by a line",
       [](HFDM store) {
         Rec line = fdmtest::Line(0, 0, 5, 5);
         ASSERT_EQ(FdmReplaceFigure(store, 1, line.data()), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    WriteBack(0, TextOf('a', 100));
    WriteBack(1, TextOf('b', 2000));
    WriteBack(2, TextOf('c', 300));
    Select(2);
    WriteBack(0, TextOf('d', 50));
    Select(1);
    c.remove(store_);
    EXPECT_EQ(MiscBlockSize(TextBlock()), 3 * kHead + 450);
    EXPECT_EQ(StoredText(1, 0), TextOf('a', 100));
    const int last = FdmGetFigureCount(store_, &set_, 1) - 1;
    EXPECT_EQ(StoredText(1, last), TextOf('c', 300));
    EXPECT_EQ(Read(1, last).ReadI32LE(26), int32_t(kHead + 100));
    EXPECT_EQ(StoredText(2, 0), TextOf('d', 50));
  }
}

TEST_F(FdmTextAreasTest, ClearingOrRemovingAPageTakesItsAreasOut) {
  for (bool removePlane : {false, true}) {
    SCOPED_TRACE(removePlane ? "remove plane" : "clear page");
    TearDown();
    SetUp();
    WriteBack(0, TextOf('a', 100));
    WriteBack(1, TextOf('b', 200));
    Select(2);
    WriteBack(0, TextOf('c', 300));
    ASSERT_EQ(removePlane ? FdmRemovePlane(store_, &set_, 1) : FdmClearPage(store_, &set_, 1), 1);
    const int page = removePlane ? 1 : 2;
    EXPECT_EQ(MiscBlockSize(TextBlock()), kHead + 300);
    EXPECT_EQ(Read(page, 0).ReadI32LE(26), 0);
    EXPECT_EQ(StoredText(page, 0), TextOf('c', 300));
  }
}

// A record naming a stored frame's area (a copy read from the store) gets
// an area of its own: the original can go without taking the copy's text.
TEST_F(FdmTextAreasTest, ACopyOfAFrameGetsItsOwnArea) {
  WriteBack(0, TextOf('a', 600));
  Rec copy = Read(1, 0);
  ASSERT_EQ(FdmInsertFigure(store_, 1, copy.data()), 1);
  EXPECT_NE(Read(1, 1).ReadI32LE(26), Read(1, 0).ReadI32LE(26));
  ASSERT_EQ(FdmDeleteFigure(store_, 0), 1);
  EXPECT_EQ(StoredText(1, 0), TextOf('a', 600));
  EXPECT_EQ(MiscBlockSize(TextBlock()), kHead + 600);
}

TEST_F(FdmTextAreasTest, CopiedPagesAndPlanesGetAreasOfTheirOwn) {
  for (bool plane : {false, true}) {
    SCOPED_TRACE(plane ? "copy plane" : "copy page");
    TearDown();
    SetUp();
    WriteBack(0, TextOf('a', 100));
    WriteBack(1, TextOf('b', 200));
    Select(2);
    WriteBack(0, TextOf('z', 40));  // replaced by the page copy, kept by the plane copy
    ASSERT_EQ(
        plane ? FdmCopyPlane(store_, &set_, 1, &set_, 2) : FdmCopyPage(store_, &set_, 1, &set_, 2),
        1);
    ASSERT_EQ(FdmClearPage(store_, &set_, 1), 1);
    const int first = plane ? 1 : 0;
    EXPECT_EQ(FdmGetFigureCount(store_, &set_, 2), first + 2);
    if (plane) EXPECT_EQ(StoredText(2, 0), TextOf('z', 40));
    EXPECT_EQ(StoredText(2, first), TextOf('a', 100));
    EXPECT_EQ(StoredText(2, first + 1), TextOf('b', 200));
    EXPECT_EQ(MiscBlockSize(TextBlock()), (plane ? 3 * kHead + 340 : 2 * kHead + 300));
  }
}

TEST_F(FdmTextAreasTest, AnAreaOutsideTheBlockIsRefusedAndNothingStored) {
  WriteBack(0, TextOf('a', 100));
  const uint32_t before = MiscBlockSize(TextBlock());
  for (int32_t place : {int32_t(before), int32_t(before - 10), 1 << 20}) {
    SCOPED_TRACE(place);
    Rec bad = OwnTextFrameHead(place, 72);
    EXPECT_EQ(FdmInsertFigure(store_, 1, bad.data()), 0);
    EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
    EXPECT_EQ(FdmReplaceFigure(store_, 0, bad.data()), 0);
  }
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 1);
  EXPECT_EQ(MiscBlockSize(TextBlock()), before);
  EXPECT_EQ(StoredText(1, 0), TextOf('a', 100));
}

TEST_F(FdmTextAreasTest, AFailedInsertionTakesTheNewAreaOffAgain) {
  WriteBack(0, TextOf('a', 100));
  const uint32_t before = MiscBlockSize(TextBlock());
  Rec head = OwnTextFrameHead(kNewArea, int32_t(kHead));
  EXPECT_EQ(FdmInsertFigure(store_, 5, head.data()), 0);  // no place 5 on the page
  EXPECT_EQ(MiscBlockSize(TextBlock()), before);
}

}  // namespace

// A composite's member frames keep their text in the text block as a
// stored frame does: each gets an area of its own, which moves with the
// areas before it and goes with the composite.
namespace {

constexpr size_t kFirstChildAt = 52 + 2 * 3;  // behind the head and three offsets

class FdmCompositeTextAreasTest : public FdmTextAreasTest {
 protected:
  // Member i's place and length in the stored composite n of page 1.
  std::pair<uint32_t, uint32_t> MemberArea(int n, int member) {
    Rec r = Read(1, n);
    const uint32_t child = r.bytes[52 + 2 * member] | (r.bytes[53 + 2 * member] << 8);
    return {static_cast<uint32_t>(r.ReadI32LE(child + 26)),
            static_cast<uint32_t>(r.ReadI32LE(child + 4))};
  }
  std::vector<uint8_t> MemberText(int n, int member) {
    const auto [at, length] = MemberArea(n, member);
    std::vector<uint8_t> area(length);
    if (length < kHead || MiscBlockRead(TextBlock(), at, length, area.data()) != length) return {};
    return std::vector<uint8_t>(area.begin() + kHead, area.end());
  }
  // A composite of the heads of frames 0 and 1 of page 1 and a line.
  Rec Group() { return fdmtest::Composite({Read(1, 0), Read(1, 1), fdmtest::Line(0, 0, 5, 5)}); }
};

TEST_F(FdmCompositeTextAreasTest, MembersNamingStoredAreasGetCopiesThatOutliveTheFrames) {
  WriteBack(0, TextOf('a', 300));
  WriteBack(1, TextOf('b', 500));
  Rec group = Group();
  ASSERT_EQ(FdmAppendFigure(store_, group.data()), 1);
  EXPECT_EQ(MemberArea(2, 0).first, 2 * kHead + 800);
  EXPECT_EQ(MemberArea(2, 1).first, 3 * kHead + 1100);
  // The frames go (as grouping deletes them): the composite's areas move up.
  const int32_t frames[] = {0, 1};
  ASSERT_EQ(FdmDeleteFigureList(store_, 2, frames), 1);
  EXPECT_EQ(MiscBlockSize(TextBlock()), 2 * kHead + 800);
  EXPECT_EQ(MemberArea(0, 0).first, 0u);
  EXPECT_EQ(MemberArea(0, 1).first, kHead + 300);
  EXPECT_EQ(MemberText(0, 0), TextOf('a', 300));
  EXPECT_EQ(MemberText(0, 1), TextOf('b', 500));
  // Its members given back as frames of their own (as ungrouping does),
  // before the composite goes.
  const Rec composite = Read(1, 0);
  for (int member = 0; member < 2; ++member) {
    Rec head(kHead, 22);
    std::copy_n(composite.bytes.begin() + (member ? kFirstChildAt + kHead : kFirstChildAt), kHead,
                head.bytes.begin());
    ASSERT_EQ(FdmAppendFigure(store_, head.data()), 1);
  }
  ASSERT_EQ(FdmDeleteFigure(store_, 0), 1);
  EXPECT_EQ(MiscBlockSize(TextBlock()), 2 * kHead + 800);
  EXPECT_EQ(StoredText(1, 0), TextOf('a', 300));
  EXPECT_EQ(StoredText(1, 1), TextOf('b', 500));
}

TEST_F(FdmCompositeTextAreasTest, AReplacementKeepsTheAreasItStillNamesAndGivesBackTheOthers) {
  WriteBack(0, TextOf('a', 100));
  WriteBack(1, TextOf('b', 200));
  Rec group = Group();
  ASSERT_EQ(FdmAppendFigure(store_, group.data()), 1);
  const uint32_t grouped = MiscBlockSize(TextBlock());
  Rec same = Read(1, 2);
  same.I32(kFirstChildAt + 8, 7);  // moved, its areas kept
  ASSERT_EQ(FdmReplaceFigure(store_, 2, same.data()), 1);
  EXPECT_EQ(MiscBlockSize(TextBlock()), grouped);
  EXPECT_EQ(MemberText(2, 1), TextOf('b', 200));
  // A composite holding no such member any more gives both areas back.
  Rec plain = fdmtest::Composite({fdmtest::Line(0, 0, 5, 5), fdmtest::Line(1, 1, 6, 6)});
  ASSERT_EQ(FdmReplaceFigure(store_, 2, plain.data()), 1);
  EXPECT_EQ(MiscBlockSize(TextBlock()), 2 * kHead + 300);
  EXPECT_EQ(StoredText(1, 1), TextOf('b', 200));
}

TEST_F(FdmCompositeTextAreasTest, CopiedAndNewMembersGetAreasAndAStaleOneIsRefused) {
  WriteBack(0, TextOf('a', 100));
  WriteBack(1, TextOf('b', 200));
  Rec group = Group();
  group.I32(kFirstChildAt + kHead + 26, kNewArea);
  ASSERT_EQ(FdmAppendFigure(store_, group.data()), 1);
  EXPECT_EQ(MemberArea(2, 1), std::make_pair(uint32_t(3 * kHead + 400), uint32_t(kHead)));
  ASSERT_EQ(FdmCopyPlane(store_, &set_, 1, &set_, 2), 1);
  ASSERT_EQ(FdmClearPage(store_, &set_, 1), 1);
  EXPECT_EQ(MiscBlockSize(TextBlock()), 4 * kHead + 400);
  Select(2);
  Rec copied = Read(2, 2);
  const uint32_t child = kFirstChildAt;
  const auto at = static_cast<uint32_t>(copied.ReadI32LE(child + 26));
  std::vector<uint8_t> area(kHead + 100);
  ASSERT_EQ(MiscBlockRead(TextBlock(), at, uint32_t(area.size()), area.data()), area.size());
  EXPECT_EQ(std::vector<uint8_t>(area.begin() + kHead, area.end()), TextOf('a', 100));
  // A place no stored frame names any more (the copy's source is gone).
  const uint32_t before = MiscBlockSize(TextBlock());
  Rec stale = group;
  stale.I32(kFirstChildAt + 26, int32_t(before - kHead));
  EXPECT_EQ(FdmAppendFigure(store_, stale.data()), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  EXPECT_EQ(MiscBlockSize(TextBlock()), before);
}

// A copy carrying its members' areas behind its record (as a file or an
// undo copy holds it) is stored with those bytes as the members' areas;
// the fields the copy names are found in member order.
TEST_F(FdmCompositeTextAreasTest, ACopyCarryingItsMembersAreasIsStoredWithThem) {
  Rec head = OwnTextFrameHead(int32_t(FDM_TEXT_HELD), int32_t(kHead + 5));
  Rec plain = OwnTextFrameHead(kInRecord, int32_t(kHead));
  Rec group = fdmtest::Composite({head, plain, head});
  uint32_t fields[4] = {};
  ASSERT_EQ(FdmTextAreaFields(group.data(), uint32_t(group.bytes.size()), fields, 4), 2);
  EXPECT_EQ(fields[0], kFirstChildAt + 26);
  EXPECT_EQ(fields[1], kFirstChildAt + 2 * kHead + 26);
  std::vector<uint8_t> copy = group.bytes;
  for (char tag : {'p', 'q'}) {
    const std::vector<uint8_t> area(kHead, 0);
    copy.insert(copy.end(), area.begin(), area.end());
    const std::vector<uint8_t> text = TextOf(tag, 5);
    copy.insert(copy.end(), text.begin(), text.end());
  }
  ASSERT_EQ(FdmAppendFigure(store_, copy.data()), 1);
  EXPECT_EQ(MiscBlockSize(TextBlock()), 2 * (kHead + 5));
  EXPECT_EQ(MemberText(0, 0), TextOf('p', 5));
  EXPECT_EQ(MemberText(0, 2), TextOf('q', 5));
  // A stored record names the areas, no longer holds them.
  Rec stored = Read(1, 0);
  EXPECT_EQ(FdmTextAreaFields(stored.data(), uint32_t(stored.bytes.size()), fields, 4), 2);
  EXPECT_NE(stored.ReadI32LE(fields[0]), int32_t(FDM_TEXT_HELD));
  // An entry has no room behind its record for them.
  std::vector<uint8_t> entry((8 + group.bytes.size() + 3) & ~size_t{3}, 0);
  entry[0] = uint8_t(group.bytes.size());
  entry[1] = uint8_t(group.bytes.size() >> 8);
  std::copy(group.bytes.begin(), group.bytes.end(), entry.begin() + 8);
  EXPECT_EQ(FdmAppendPageEntries(store_, &set_, 1, entry.data(), uint32_t(entry.size()), 1), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 1);
}

}  // namespace
