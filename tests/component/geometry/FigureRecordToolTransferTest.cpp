// Native transfer blocks: a page set's figures out to a global block and
// back into another page set, figures from a storage, and each error the
// transfer raises, with every library handle given back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "figures/FigureRecordTool.h"
#include "figures/CompositeRecord.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaFigures.h"
#include "com/Storage.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A horizontal line from (x, 0) to (x + 40, 0); the y fields stay 0. Differing x values let a
// comparison of record bytes tell the figures apart.
Bytes TransferLine(int32_t x) {
  Bytes r(32, 0);
  r[0] = 3;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 24, x + 40);
  return r;
}

// The code a call raises; 0 when it raises nothing.
uint32_t TransferRaised(const std::function<void()>& call) {
  // Catches CSprException alone, so an exception of another type escapes and fails the test
  // instead of being taken for a code.
  try {
    call();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

// Gives each test a store with two page sets of three slots. In source slot 1 is empty, slot 2 has
// two lines, the second with mark 1, and slot 3 has one line. Target starts empty, so whatever a
// read puts there or leaves behind shows up.
class FigureRecordToolTransfer : public testing::Test {
 protected:
  void SetUp() override {
    store = FdmCreateStore();
    tool = std::make_unique<FigureRecordTool>(store);
    ASSERT_EQ(FdmCreatePageSet(store, &source, 3, 0), 1);
    ASSERT_EQ(FdmCreatePageSet(store, &target, 3, 0), 1);
    ASSERT_EQ(FdmSelectEditPage(store, &source, 2), 1);
    ASSERT_EQ(FdmAppendFigure(store, TransferLine(0).data()), 1);
    ASSERT_EQ(FdmAppendFigure(store, TransferLine(500).data()), 1);
    // The call takes a figure index but no page, so the mark must be set while slot 2 is still the
    // edit page, before slot 3 is selected.
    ASSERT_EQ(FdmSetFigureMark(store, 1, 1), 1);
    ASSERT_EQ(FdmSelectEditPage(store, &source, 3), 1);
    ASSERT_EQ(FdmAppendFigure(store, TransferLine(900).data()), 1);
  }
  void TearDown() override {
    // The version and the transfer limit are settings of the library, not of the tool. They are
    // put back here as well, because a test that ends early at a failed ASSERT skips its own
    // reset.
    BwVdaSetVersion(kVdaVersion);
    BwVdaSetTransferLimit(-1);
    EXPECT_EQ(BwVdaOpenHandleCount(), 0) << "every library handle is closed";
    // The tool was built on the store, so it goes first; the page blocks follow, and the store
    // goes last.
    tool.reset();
    for (FDMPAGESET* set : {&source, &target}) {
      FdmRefreshPageInfo(store, set);
      for (uint32_t block : set->blocks) MiscBlockFree(block);
    }
    FdmDestroyStore(store);
  }

  // Every slot's figures with their marks.
  std::vector<std::vector<std::pair<Bytes, int>>> Figures(const FDMPAGESET& set) const {
    std::vector<std::vector<std::pair<Bytes, int>>> slots;
    for (int slot = 1; slot <= 3; ++slot) {
      auto& figures = slots.emplace_back();
      // Reading a record or its mark takes a figure index without a slot, so the slot has to be
      // selected first. Slot n ends up at index n - 1 of the result.
      FdmSelectPage(store, &set, slot);
      for (int n = 0; n < FdmGetFigureCount(store, &set, slot); ++n) {
        // Reads into a buffer of 6500 bytes, then cuts it to the returned length so that ==
        // compares just the record.
        Bytes record(6500);
        record.resize(static_cast<size_t>(
            FdmReadFigure(store, n, record.data(), int(record.size()), FDM_PART_WHOLE)));
        figures.emplace_back(record, FdmGetFigureMark(store, n));
      }
    }
    return slots;
  }
  // A movable block of the given bytes.
  static HGLOBAL BlockOf(const Bytes& bytes) {
    // A movable block is addressed through its lock, so the bytes are copied between GlobalLock
    // and GlobalUnlock. The test that asks for the block frees it.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    std::copy(bytes.begin(), bytes.end(), p);
    GlobalUnlock(block);
    return block;
  }
  // True when the block holds a lock besides the one taken here.
  static bool LockedElsewhere(HGLOBAL block) {
    // GlobalUnlock returns nonzero while the lock count is still above 0. Taking one lock and
    // giving it back leaves the count as it was, and the result is true just when another lock was
    // open.
    GlobalLock(block);
    return GlobalUnlock(block) != FALSE;
  }
  HGLOBAL WrittenBlock() const {
    HGLOBAL block = nullptr;
    // EXPECT, because ASSERT would return without a value from a function that has one. The caller
    // owns the block and frees it.
    EXPECT_EQ(tool->WriteFiguresToGlobal(source, &block), 1);
    return block;
  }

  HFDM store = nullptr;
  std::unique_ptr<FigureRecordTool> tool;
  FDMPAGESET source{};
  FDMPAGESET target{};
};

TEST_F(FigureRecordToolTransfer, FiguresGoOutToABlockAndComeBackIntoAnotherPageSet) {
  HGLOBAL block = WrittenBlock();
  ASSERT_NE(block, nullptr);
  {
    const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    // The block is a 4-byte count followed by that many element bytes, with nothing after them.
    const uint32_t count = shared::ReadU32LE(p);
    EXPECT_EQ(GlobalSize(block), count + 4u);
    EXPECT_EQ(shared::ReadU32LE(p + 4), 3u) << "the element starts with the slot count";
    GlobalUnlock(block);
  }
  // Reading does not take the block over: it is still a live handle afterwards and is freed here.
  ASSERT_EQ(tool->ReadFiguresFromGlobal(block, target), 1);
  EXPECT_FALSE(LockedElsewhere(block)) << "the block's lock was given back";
  GlobalFree(block);
  const auto figures = Figures(target);
  // Compares slot order, record bytes and marks at once. The checks after it make sure that the
  // two results are not equal merely by being empty.
  EXPECT_EQ(figures, Figures(source));
  ASSERT_EQ(figures[1].size(), 2u);
  EXPECT_EQ(figures[1][1].second, 1);
  EXPECT_EQ(figures[2][0].first, TransferLine(900));
}

TEST_F(FigureRecordToolTransfer, FiguresAreReadFromTheStorageForm) {
  IStorage* storage = nullptr;
  // Without a name StgCreateDocfile makes a temporary file, and STGM_DELETEONRELEASE removes it at
  // the last Release.
  ASSERT_EQ(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, &storage),
            S_OK);
  EXPECT_EQ(tool->ReadFiguresFromStorage(storage, target), 0) << "a storage without figures";
  EXPECT_EQ(tool->ReadFiguresFromStorage(nullptr, target), 0);
  ASSERT_EQ(VdaWriteFiguresToStorage(storage, kVdaStorageFigureForm, store, &source, 15), 1);
  ASSERT_EQ(tool->ReadFiguresFromStorage(storage, target), 1);
  EXPECT_EQ(Figures(target), Figures(source));
  storage->Release();
}

TEST_F(FigureRecordToolTransfer, EachFailureRaisesItsCodeAndClosesEveryHandle) {
  HGLOBAL good = WrittenBlock();
  const SIZE_T goodBytes = GlobalSize(good);
  Bytes shortBlock(50, 0);
  // The block claims 100 element bytes but is 50 bytes long, count included; the 3-byte block
  // below cannot even hold the count.
  shared::PutU32LE(shortBlock.data(), 100);
  HGLOBAL tooShort = BlockOf(shortBlock);
  HGLOBAL noCount = BlockOf(Bytes{1, 0, 0});
  int notABlock = 0;
  HGLOBAL unknown = &notABlock;  // no live block has this handle: it cannot be locked
  HGLOBAL out = nullptr;

  struct Case {
    const char* what;
    uint32_t code;
    std::function<void()> fixture;
    std::function<void()> call;
  };
  // The version is checked before the arguments: a null storage answers 0 with the proper version,
  // as the storage test shows, but raises here. A transfer limit of 8 makes the library hand over
  // or accept fewer bytes than the element has.
  const Case cases[] = {
      {"library of version 2, writing", 0x2020CF1, [] { BwVdaSetVersion(2); },
       [&] { tool->WriteFiguresToGlobal(source, &out); }},
      {"library of version 2, reading", 0x2020CF1, [] { BwVdaSetVersion(2); },
       [&] { tool->ReadFiguresFromGlobal(good, target); }},
      {"library of version 2, storage", 0x2020CF1, [] { BwVdaSetVersion(2); },
       [&] { tool->ReadFiguresFromStorage(nullptr, target); }},
      {"element gives fewer bytes", 0x2020CDF, [] { BwVdaSetTransferLimit(8); },
       [&] { tool->WriteFiguresToGlobal(source, &out); }},
      {"count beyond the block", 0x2020CF8, [] {},
       [&] { tool->ReadFiguresFromGlobal(tooShort, target); }},
      {"block without a whole count", 0x2020CF8, [] {},
       [&] { tool->ReadFiguresFromGlobal(noCount, target); }},
      {"block that cannot be locked", 0x20209BD, [] {},
       [&] { tool->ReadFiguresFromGlobal(unknown, target); }},
      {"element takes fewer bytes", 0x2020CE0, [] { BwVdaSetTransferLimit(8); },
       [&] { tool->ReadFiguresFromGlobal(good, target); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.fixture();
    EXPECT_EQ(TransferRaised(c.call), c.code);
    // Reset before the next row, whose fixture may be empty and then relies on the defaults.
    BwVdaSetVersion(kVdaVersion);
    BwVdaSetTransferLimit(-1);
    EXPECT_EQ(BwVdaOpenHandleCount(), 0);
    // A failed write hands out no block and a failed read puts no figure in the target, so the
    // rows need no cleanup between them.
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(FdmIsPageEmpty(store, &target), 1);
  }
  // The good block was the input of reads that failed. It must come out of them unlocked, at its
  // old size and still valid; GlobalFree returns null on success.
  EXPECT_FALSE(LockedElsewhere(good)) << "no lock is left on the block";
  EXPECT_EQ(GlobalSize(good), goodBytes);
  for (HGLOBAL block : {good, tooShort, noCount}) EXPECT_EQ(GlobalFree(block), nullptr);
}

// A drop's element bytes: the slot count, then per slot 0 to that count the
// figure count and each figure as {u32 length, mark 0, three zero bytes, the
// record, zeros to a multiple of 4}. entryLength replaces a record's length
// in its entry head when not 0.
struct DropFigure {
  Bytes record;
  uint32_t entryLength = 0;
};
Bytes DropElement(const std::vector<std::vector<DropFigure>>& slots) {
  Bytes out(4);
  // The count leaves out slot 0, so a list of slot 0 and slot 1 is written as 1. The list must
  // hold at least slot 0, or the subtraction would wrap.
  shared::PutU32LE(out.data(), static_cast<uint32_t>(slots.size() - 1));
  for (const auto& figures : slots) {
    const size_t at = out.size();
    out.resize(at + 4);
    shared::PutU32LE(out.data() + at, static_cast<uint32_t>(figures.size()));
    for (const DropFigure& f : figures) {
      const size_t head = out.size();
      // The new bytes are zero, which supplies the mark and the three zero bytes after the length.
      out.resize(head + 8);
      shared::PutU32LE(out.data() + head,
                       f.entryLength ? f.entryLength : static_cast<uint32_t>(f.record.size()));
      out.insert(out.end(), f.record.begin(), f.record.end());
      // Rounds the whole buffer up, which pads just the record because the parts before it are
      // multiples of 4 too: a 33-byte record gets three zeros, a 32-byte line none.
      out.resize((out.size() + 3) / 4 * 4, 0);
    }
  }
  return out;
}

// A composite of n lines, put in past the 200 children a composite takes
// unless forced.
Bytes CompositeOfLines(HFDM store, int n) {
  Bytes group(shared::kMaxCompositeBytes);
  figures::InitCompositeRecord(group.data());
  group[0] = 1;
  figures::ChildPlacement forced;
  forced.forced = true;
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(
        figures::AppendCompositeChild(store, group.data(), TransferLine(i * 10).data(), forced));
  }
  // The buffer is as large as a composite can get; the length word at 4, kept up by the appends,
  // says how much of it is used.
  group.resize(shared::ReadU16LE(group.data() + 4));
  return group;
}

// A drop offered by another program, in a native transfer block or in a
// storage: taken whole when every record fits its data and the kind limits,
// refused whole otherwise, without a raise and with the scratch set left
// empty.
TEST_F(FigureRecordToolTransfer, ADropIsTakenWholeOrRefusedWhole) {
  const Bytes line = TransferLine(0);
  Bytes longLine = TransferLine(0);
  shared::PutU16LE(longLine.data() + 4, 40);  // says 40 bytes, holds 32
  Bytes tooLong(6600, 0);                     // a line past the 6500 bytes of its kind
  std::copy(line.begin(), line.end(), tooLong.begin());
  shared::PutU16LE(tooLong.data() + 4, 6600);
  Bytes badChild = CompositeOfLines(store, 2);
  // The table holds 16-bit child offsets, so + 2 is the entry of the second child; it now points 8
  // bytes past the end.
  shared::PutU16LE(badChild.data() + figures::kCompositeTableAt + 2,
                   static_cast<uint16_t>(badChild.size() + 8));  // second child past the end
  Bytes nested = CompositeOfLines(store, 1);
  {
    // A group of two children, the second a composite of 201 lines.
    Bytes outer(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(outer.data());
    outer[0] = 1;
    ASSERT_TRUE(figures::AppendCompositeChild(store, outer.data(), line.data()));
    figures::ChildPlacement forced;
    forced.forced = true;
    // Just the inner composite breaks the limit of 200. The outer one has two children, so the
    // check has to go down into them to refuse it.
    ASSERT_TRUE(figures::AppendCompositeChild(store, outer.data(),
                                              CompositeOfLines(store, 201).data(), forced));
    outer.resize(shared::ReadU16LE(outer.data() + 4));
    nested = outer;
  }
  // A group of one line padded to a length: 28,000 bytes is the most a
  // composite holds.
  auto paddedGroup = [&](uint16_t length) {
    // Both lengths used below, 28000 and 28004, are multiples of 4, so the entry in the element
    // adds no padding of its own.
    Bytes group = CompositeOfLines(store, 1);
    group.resize(length, 0);
    shared::PutU16LE(group.data() + 4, length);
    return group;
  };
  Bytes countPastEnd = DropElement({{}, {{line}}});
  // Offset 8 is the figure count of slot 1, after the slot count and the figure count of slot 0. A
  // single line follows it, not 50 figures.
  shared::PutU32LE(countPastEnd.data() + 8, 50);

  struct Case {
    const char* what;
    Bytes element;
    int taken;
  };
  const Case cases[] = {
      {"two slots of good figures",
       DropElement({{}, {{line}, {TransferLine(70)}}, {{CompositeOfLines(store, 200)}}}), 1},
      {"a record whose length says more than it holds", DropElement({{}, {{line}, {longLine}}}), 0},
      {"an entry longer than the data",
       [&] {
         Bytes b = DropElement({{}, {{line}}});
         // Offset 12 is the length in the first entry head of slot 1, after three counts of 4
         // bytes.
         shared::PutU32LE(b.data() + 12, 4000);
         return b;
       }(),
       0},
      {"a figure count past the data", countPastEnd, 0},
      {"a line past its kind's 6500 bytes", DropElement({{}, {{tooLong}}}), 0},
      {"a group of 28,000 bytes", DropElement({{}, {{line}, {paddedGroup(28000)}}}), 1},
      {"a group past 28,000 bytes", DropElement({{}, {{line}, {paddedGroup(28004)}}}), 0},
      {"a child offset past the composite", DropElement({{}, {{line}, {badChild}}}), 0},
      {"a composite of 201 children", DropElement({{}, {{line}}, {{CompositeOfLines(store, 201)}}}),
       0},
      {"a composite inside a group with 201 children", DropElement({{}, {{line}, {nested}}}), 0},
      {"more slots than the scratch set", DropElement({{}, {{line}}, {}, {}, {}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The transfer block.
    Bytes block(4);
    shared::PutU32LE(block.data(), static_cast<uint32_t>(c.element.size()));
    block.insert(block.end(), c.element.begin(), c.element.end());
    HGLOBAL global = BlockOf(block);
    // -1 is neither answer, so a call that raised before returning cannot pass for a refusal.
    int taken = -1;
    EXPECT_EQ(TransferRaised([&] { taken = tool->ReadGlobalFigures(global, target); }), 0u);
    EXPECT_EQ(taken, c.taken);
    // Several refused rows have a good line before the bad record, so an empty target shows that
    // the line was not kept either.
    EXPECT_EQ(FdmIsPageEmpty(store, &target), c.taken ? 0 : 1);
    // Empties slots 0 to 3, so that the storage pass below starts from the same state as the block
    // pass.
    for (int slot = 0; slot <= 3; ++slot) FdmClearPage(store, &target, slot);
    GlobalFree(global);
    // The storage.
    IStorage* storage = nullptr;
    ASSERT_EQ(
        StgCreateDocfile(nullptr,
                         STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                         0, &storage),
        S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(
        storage->CreateStream(kVdaStorageFigureStream,
                              STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
        S_OK);
    ULONG written = 0;
    // The stream holds the bare element; the 4-byte count in front belongs to the global block.
    ASSERT_EQ(stream->Write(c.element.data(), static_cast<ULONG>(c.element.size()), &written),
              S_OK);
    // The stream is opened for exclusive use, so it must be released before the tool can open it
    // from the storage.
    stream->Release();
    taken = -1;
    EXPECT_EQ(TransferRaised([&] { taken = tool->ReadStorageFigures(storage, target); }), 0u);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(FdmIsPageEmpty(store, &target), c.taken ? 0 : 1);
    for (int slot = 0; slot <= 3; ++slot) FdmClearPage(store, &target, slot);
    storage->Release();
  }
}

// Blocks that the transfer read raises for are refused quietly as drops.
TEST_F(FigureRecordToolTransfer, ADropBlockThatDoesNotHoldItsCountIsRefusedWithoutARaise) {
  Bytes shortBlock(50, 0);
  shared::PutU32LE(shortBlock.data(), 100);
  int notABlock = 0;
  // The last two are no blocks at all: null, and an address that is no block handle. Just the
  // first two are freed below.
  const std::vector<HGLOBAL> blocks = {BlockOf(shortBlock), BlockOf(Bytes{1, 0, 0}), nullptr,
                                       &notABlock};
  for (HGLOBAL block : blocks) {
    int taken = -1;
    EXPECT_EQ(TransferRaised([&] { taken = tool->ReadGlobalFigures(block, target); }), 0u);
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(FdmIsPageEmpty(store, &target), 1);
  }
  EXPECT_EQ(tool->ReadStorageFigures(nullptr, target), 0);
  GlobalFree(blocks[0]);
  GlobalFree(blocks[1]);
}

}  // namespace
