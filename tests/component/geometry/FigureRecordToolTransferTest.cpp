// Native transfer blocks: a page set's figures out to a global block and
// back into another page set, figures from a storage, and each error the
// transfer raises, with every library handle given back.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "figures/FigureRecordTool.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaFigures.h"
#include "com/Storage.h"
#include "shared/ByteOrder.h"

namespace {

using Bytes = std::vector<uint8_t>;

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
  try {
    call();
  } catch (const CSprException& e) {
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}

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
    ASSERT_EQ(FdmSetFigureMark(store, 1, 1), 1);
    ASSERT_EQ(FdmSelectEditPage(store, &source, 3), 1);
    ASSERT_EQ(FdmAppendFigure(store, TransferLine(900).data()), 1);
  }
  void TearDown() override {
    BwVdaSetVersion(kVdaVersion);
    BwVdaSetTransferLimit(-1);
    EXPECT_EQ(BwVdaOpenHandleCount(), 0) << "every library handle is closed";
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
      FdmSelectPage(store, &set, slot);
      for (int n = 0; n < FdmGetFigureCount(store, &set, slot); ++n) {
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
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    std::copy(bytes.begin(), bytes.end(), p);
    GlobalUnlock(block);
    return block;
  }
  // True when the block holds a lock besides the one taken here.
  static bool LockedElsewhere(HGLOBAL block) {
    GlobalLock(block);
    return GlobalUnlock(block) != FALSE;
  }
  HGLOBAL WrittenBlock() const {
    HGLOBAL block = nullptr;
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
    const uint32_t count = shared::ReadU32LE(p);
    EXPECT_EQ(GlobalSize(block), count + 4u);
    EXPECT_EQ(shared::ReadU32LE(p + 4), 3u) << "the element starts with the slot count";
    GlobalUnlock(block);
  }
  ASSERT_EQ(tool->ReadFiguresFromGlobal(block, target), 1);
  EXPECT_FALSE(LockedElsewhere(block)) << "the block's lock was given back";
  GlobalFree(block);
  const auto figures = Figures(target);
  EXPECT_EQ(figures, Figures(source));
  ASSERT_EQ(figures[1].size(), 2u);
  EXPECT_EQ(figures[1][1].second, 1);
  EXPECT_EQ(figures[2][0].first, TransferLine(900));
}

TEST_F(FigureRecordToolTransfer, FiguresAreReadFromTheStorageForm) {
  IStorage* storage = nullptr;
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
    BwVdaSetVersion(kVdaVersion);
    BwVdaSetTransferLimit(-1);
    EXPECT_EQ(BwVdaOpenHandleCount(), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(FdmIsPageEmpty(store, &target), 1);
  }
  EXPECT_FALSE(LockedElsewhere(good)) << "no lock is left on the block";
  EXPECT_EQ(GlobalSize(good), goodBytes);
  for (HGLOBAL block : {good, tooShort, noCount}) EXPECT_EQ(GlobalFree(block), nullptr);
}

}  // namespace
