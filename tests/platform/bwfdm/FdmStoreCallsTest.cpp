// How the store reaches the movable-memory library: this program defines
// the library's block entries itself, so that the store's calls of them
// (from libBWFDM) come here first; each is counted and passed on to the
// library's own entry. A read costs one lock of the entry block wherever the
// figure lies, never a locked call per field, and an edit moves the page
// once.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwmisc32/MiscError.h"

namespace {

std::map<std::string, int>& Calls() {
  static std::map<std::string, int> calls;
  return calls;
}
bool counting = false;

// The library's own entry of a (mangled) name.
template <typename Entry>
Entry Library(const char* symbol) {
  void* entry = dlsym(RTLD_NEXT, symbol);
  if (!entry) ADD_FAILURE() << "the memory library has no " << symbol;
  return reinterpret_cast<Entry>(entry);
}

void Count(const char* name) {
  if (counting) ++Calls()[name];
}

}  // namespace

void* MiscBlockLock(MISCBLOCK block) {
  static auto library = Library<void* (*)(MISCBLOCK)>("_Z13MiscBlockLockj");
  Count("lock");
  return library(block);
}
void* MiscBlockLockStamped(MISCBLOCK block, const MISCBLOCK* blocks, int count, uint64_t* stamps) {
  static auto library = Library<void* (*)(MISCBLOCK, const MISCBLOCK*, int, uint64_t*)>(
      "_Z20MiscBlockLockStampedjPKjiPm");
  Count("lock");
  return library(block, blocks, count, stamps);
}
int MiscBlockUnlock(MISCBLOCK block) {
  static auto library = Library<int (*)(MISCBLOCK)>("_Z15MiscBlockUnlockj");
  Count("unlock");
  return library(block);
}
int MiscBlockGetStamps(const MISCBLOCK* blocks, int count, uint64_t* stamps) {
  static auto library =
      Library<int (*)(const MISCBLOCK*, int, uint64_t*)>("_Z18MiscBlockGetStampsPKjiPm");
  Count("stamps");
  return library(blocks, count, stamps);
}
uint32_t MiscBlockRead(MISCBLOCK block, uint32_t offset, uint32_t count, void* buffer) {
  static auto library =
      Library<uint32_t (*)(MISCBLOCK, uint32_t, uint32_t, void*)>("_Z13MiscBlockReadjjjPv");
  Count("read");
  return library(block, offset, count, buffer);
}
uint32_t MiscBlockSize(MISCBLOCK block) {
  static auto library = Library<uint32_t (*)(MISCBLOCK)>("_Z13MiscBlockSizej");
  Count("size");
  return library(block);
}
int MiscBlockSplice(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data,
                    uint32_t newCount) {
  static auto library = Library<int (*)(MISCBLOCK, uint32_t, uint32_t, const void*, uint32_t)>(
      "_Z15MiscBlockSplicejjjPKvj");
  Count("splice");
  return library(block, offset, count, data, newCount);
}
uint32_t MiscBlockOverwrite(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data) {
  static auto library = Library<uint32_t (*)(MISCBLOCK, uint32_t, uint32_t, const void*)>(
      "_Z18MiscBlockOverwritejjjPKv");
  Count("overwrite");
  return library(block, offset, count, data);
}
uint32_t MiscBlockInsert(MISCBLOCK block, uint32_t offset, uint32_t count, const void* data) {
  static auto library = Library<uint32_t (*)(MISCBLOCK, uint32_t, uint32_t, const void*)>(
      "_Z15MiscBlockInsertjjjPKv");
  Count("insert");
  return library(block, offset, count, data);
}
uint32_t MiscBlockDelete(MISCBLOCK block, uint32_t offset, uint32_t count) {
  static auto library =
      Library<uint32_t (*)(MISCBLOCK, uint32_t, uint32_t)>("_Z15MiscBlockDeletejjj");
  Count("delete");
  return library(block, offset, count);
}

namespace {

using Counts = std::map<std::string, int>;

constexpr int kFigures = 3000;

class FdmStoreCallsTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = FdmCreateStore();
    ASSERT_EQ(FdmCreatePageSet(store_, &set_, 2, 0), 1);
    ASSERT_EQ(FdmSelectPage(store_, &set_, 1), 1);
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
    for (int i = 0; i < kFigures; ++i) {
      fdmtest::Rec r = i % 2 ? fdmtest::Line(i, 0, i, 100) : fdmtest::Ellipse(i, i, 40, 20);
      ASSERT_EQ(FdmAppendFigure(store_, r.data()), 1);
    }
    // A page behind the edited one, which every edit of it moves.
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, 2), 1);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(FdmAppendFigure(store_, fdmtest::Point(i, i).data()), 1);
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
  }
  void TearDown() override {
    counting = false;
    FdmRefreshPageInfo(store_, &set_);
    for (uint32_t block : set_.blocks) MiscBlockFree(block);
    FdmDestroyStore(store_);
  }

  // The memory library's calls the store makes in one call of its own.
  template <typename Call>
  Counts CallsOf(Call call) {
    Calls().clear();
    counting = true;
    call();
    counting = false;
    return Calls();
  }

  HFDM store_ = nullptr;
  FDMPAGESET set_{};
};

TEST_F(FdmStoreCallsTest, ReadsLockTheEntryBlockOnceWhereverTheFigureLies) {
  std::vector<uint8_t> buffer(128);
  uint8_t info[FDM_FIGURE_INFO_BYTES];
  const Counts once{{"lock", 1}, {"unlock", 1}};
  for (int n : {0, kFigures / 2, kFigures - 1}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(CallsOf([&] {
                EXPECT_GT(
                    FdmReadFigure(store_, n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE), 0);
              }),
              once);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(FdmReadFigureHeader(store_, n, info), 1); }), once);
    EXPECT_EQ(CallsOf([&] { EXPECT_EQ(FdmGetFigureMark(store_, n), 0); }), once);
  }
  EXPECT_EQ(CallsOf([&] { EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), kFigures); }),
            (Counts{{"stamps", 1}}));
}

TEST_F(FdmStoreCallsTest, HeadersOfManyFiguresLockTheEntryBlockOnce) {
  std::vector<int32_t> numbers;
  for (int n = kFigures - 1; n >= 0; n -= 7) numbers.push_back(n);
  std::vector<uint8_t> infos(numbers.size() * FDM_FIGURE_INFO_BYTES);
  EXPECT_EQ(CallsOf([&] {
              EXPECT_EQ(FdmReadFigureHeaders(store_, static_cast<int>(numbers.size()),
                                             numbers.data(), infos.data()),
                        1);
            }),
            (Counts{{"lock", 1}, {"unlock", 1}}));
  // Each block is the one the figure's own call gives.
  for (size_t i = 0; i < numbers.size(); ++i) {
    SCOPED_TRACE(numbers[i]);
    uint8_t info[FDM_FIGURE_INFO_BYTES];
    ASSERT_EQ(FdmReadFigureHeader(store_, numbers[i], info), 1);
    EXPECT_TRUE(std::equal(info, info + FDM_FIGURE_INFO_BYTES,
                           infos.begin() + static_cast<std::ptrdiff_t>(i * FDM_FIGURE_INFO_BYTES)));
  }
}

TEST_F(FdmStoreCallsTest, HeadersOfManyFiguresAreAllOrNone) {
  // A number past the page's figures, first, in the middle or last.
  const std::vector<std::vector<int32_t>> lists = {
      {kFigures, 0, 1}, {0, kFigures + 5, 1}, {0, 1, -1}};
  for (const std::vector<int32_t>& numbers : lists) {
    std::vector<uint8_t> infos(numbers.size() * FDM_FIGURE_INFO_BYTES, 0xAB);
    EXPECT_EQ(FdmReadFigureHeaders(store_, static_cast<int>(numbers.size()), numbers.data(),
                                   infos.data()),
              0);
    EXPECT_NE(FdmGetLastError(store_), FDM_ERROR_NONE);
    EXPECT_TRUE(std::all_of(infos.begin(), infos.end(), [](uint8_t b) { return b == 0xAB; }));
  }
  int32_t one = 0;
  EXPECT_EQ(FdmReadFigureHeaders(store_, 1, &one, nullptr), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(FdmReadFigureHeaders(store_, 0, nullptr, nullptr), 1);
}

TEST_F(FdmStoreCallsTest, EditsMoveThePageOnceWhereverTheFigureLies) {
  fdmtest::Rec line = fdmtest::Line(1, 2, 3, 4), polyline = fdmtest::Polyline({{0, 0}, {9, 9}});
  const Counts stamped{{"stamps", 1}};
  for (int n : {0, kFigures / 2, kFigures - 2}) {
    SCOPED_TRACE(n);
    // A line in a line's place writes in place; a polyline moves the rest
    // once and counts its bytes in the slot table.
    Counts same = CallsOf([&] { EXPECT_EQ(FdmReplaceFigure(store_, n + 1, line.data()), 1); });
    EXPECT_EQ(same, (Counts{{"stamps", 1}, {"lock", 1}, {"unlock", 1}, {"splice", 1}}));
    Counts other = CallsOf([&] { EXPECT_EQ(FdmReplaceFigure(store_, n + 1, polyline.data()), 1); });
    EXPECT_EQ(other,
              (Counts{{"stamps", 1}, {"lock", 1}, {"unlock", 1}, {"splice", 1}, {"overwrite", 1}}));
    Counts inserted = CallsOf([&] { EXPECT_EQ(FdmInsertFigure(store_, n, line.data()), 1); });
    EXPECT_EQ(inserted, (Counts{{"stamps", 1}, {"splice", 1}, {"overwrite", 1}}));
    Counts deleted = CallsOf([&] { EXPECT_EQ(FdmDeleteFigure(store_, n), 1); });
    EXPECT_EQ(deleted, inserted);
  }
}

TEST_F(FdmStoreCallsTest, DeletingAListCompactsThePageInOnePass) {
  std::vector<int32_t> everySecond;
  for (int32_t n = 0; n < kFigures; n += 2) everySecond.push_back(n);
  Counts calls = CallsOf([&] {
    EXPECT_EQ(FdmDeleteFigureList(store_, int(everySecond.size()), everySecond.data()), 1);
  });
  EXPECT_EQ(calls,
            (Counts{{"stamps", 1}, {"lock", 1}, {"unlock", 1}, {"splice", 1}, {"overwrite", 1}}));
  ASSERT_EQ(FdmGetFigureCount(store_, &set_, 1), kFigures / 2);
  std::vector<uint8_t> buffer(64);
  for (int n : {0, kFigures / 2 - 1}) {
    ASSERT_EQ(FdmReadFigure(store_, n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE), 32);
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 32),
              fdmtest::Line(2 * n + 1, 0, 2 * n + 1, 100).bytes);
  }
}

// A caller holding a lock of the entry block keeps its address: a page
// transformed figure by figure is rewritten in place under it, while a
// record of another length cannot be put in without moving the page.
TEST_F(FdmStoreCallsTest, TransformOfAWholePageMovesNoFigure) {
  auto* held = static_cast<uint8_t*>(MiscBlockLock(set_.blocks[1]));
  ASSERT_NE(held, nullptr);
  FDMMATRIX turn{};
  FdmMatrixIdentity(&turn);
  turn.m00 = turn.m11 = 0;
  turn.m01 = -1;
  turn.m10 = 1;
  std::vector<uint8_t> buffer(64);
  for (int n = 0; n < kFigures; ++n) {
    int length = FdmReadFigure(store_, n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE);
    ASSERT_GT(length, 0);
    ASSERT_EQ(FdmTransformFigure(store_, buffer.data(), &turn), 1);
    ASSERT_EQ(FdmReplaceFigure(store_, n, buffer.data()), 1) << n;
  }
  // The last line, (2999, 0)-(2999, 100), turned a quarter about the origin,
  // behind 1,500 ellipse entries and 1,499 line entries.
  constexpr int kEllipseEntry = 8 + 36, kLineEntry = 8 + 32, kEntryHead = 8;
  const uint8_t* last =
      held + kEllipseEntry * (kFigures / 2) + kLineEntry * (kFigures / 2 - 1) + kEntryHead;
  EXPECT_EQ(std::vector<uint8_t>(last, last + 32), fdmtest::Line(0, 2999, -100, 2999).bytes);

  fdmtest::Rec longer = fdmtest::Polyline({{0, 0}, {1, 1}, {2, 2}});
  EXPECT_EQ(FdmReplaceFigure(store_, 1, longer.data()), 0);
  EXPECT_EQ(FdmGetLastError(store_), MISC_ERROR_LOCKED);
  EXPECT_EQ(FdmReadFigure(store_, 1, buffer.data(), int(buffer.size()), FDM_PART_WHOLE), 32);
  EXPECT_EQ(MiscBlockUnlock(set_.blocks[1]), 1);
  EXPECT_EQ(FdmReplaceFigure(store_, 1, longer.data()), 1);
}

}  // namespace
