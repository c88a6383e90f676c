// The figure forms of the typed-data library: the exact bytes of the
// element form, the round trip into another page set through an element
// and through a storage, and contents that are refused whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "ProcessStateGuard.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwvda/VdaFigures.h"
#include "com/Storage.h"
#include "win/ByteOrder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes VdaLine(int32_t x) {
  Bytes r(32, 0);
  r[0] = 1;
  win::PutU16LE(r.data() + 2, 0x6001);
  win::PutU16LE(r.data() + 4, 32);
  win::PutI32LE(r.data() + 16, x);
  win::PutI32LE(r.data() + 24, x + 10);
  return r;
}

// A two-point polyline: 34 bytes, so its entry is padded by two.
Bytes VdaPolyline() {
  Bytes r(34, 0);
  r[0] = 2;
  win::PutU16LE(r.data() + 2, 0x6006);
  win::PutU16LE(r.data() + 4, 34);
  win::PutU16LE(r.data() + 16, 2);
  win::PutI32LE(r.data() + 18, 5);
  win::PutI32LE(r.data() + 26, 50);
  return r;
}

class VdaFiguresTest : public testing::Test {
 protected:
  void SetUp() override {
    store = FdmCreateStore();
    ASSERT_EQ(FdmCreatePageSet(store, &source, 2, 0), 1);
    ASSERT_EQ(FdmCreatePageSet(store, &target, 3, 0), 1);
    ASSERT_EQ(FdmSelectEditPage(store, &source, 2), 1);
    ASSERT_EQ(FdmAppendFigure(store, VdaLine(100).data()), 1);
    ASSERT_EQ(FdmAppendFigure(store, VdaPolyline().data()), 1);
    ASSERT_EQ(FdmSetFigureMark(store, 0, 1), 1);
    data = VdaCreateData();
    element = VdaCreateElement(data, "VFK");
    ASSERT_NE(element, nullptr);
  }
  void TearDown() override {
    VdaDestroyData(data);
    EXPECT_EQ(BwVdaOpenHandleCount(), 0);
    for (FDMPAGESET* set : {&source, &target}) {
      FdmRefreshPageInfo(store, set);
      for (uint32_t block : set->blocks) MiscBlockFree(block);
    }
    FdmDestroyStore(store);
  }

  Bytes ElementBytes() const {
    Bytes bytes(static_cast<size_t>(VdaGetElementSize(element)));
    VdaReadElementBytes(element, 0, bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
  }
  void SetElementBytes(const Bytes& bytes) {
    VdaCloseElement(element);
    element = VdaCreateElement(data, "VFK");
    ASSERT_EQ(VdaWriteElementBytes(element, 0, bytes.data(), static_cast<int32_t>(bytes.size())),
              static_cast<int32_t>(bytes.size()));
  }
  // The figures of a slot of the target with their marks.
  std::vector<std::pair<Bytes, int>> TargetFigures(int slot) const {
    std::vector<std::pair<Bytes, int>> figures;
    const int count = FdmGetFigureCount(store, &target, slot);
    FdmSelectPage(store, &target, slot);
    for (int n = 0; n < count; ++n) {
      Bytes record(6500);
      record.resize(static_cast<size_t>(
          FdmReadFigure(store, n, record.data(), int(record.size()), FDM_PART_WHOLE)));
      figures.emplace_back(record, FdmGetFigureMark(store, n));
    }
    return figures;
  }
  int TargetFigureCount() const {
    int total = 0;
    for (int slot = 1; slot <= 3; ++slot) total += FdmGetFigureCount(store, &target, slot);
    return total;
  }

  HFDM store = nullptr;
  FDMPAGESET source{};
  FDMPAGESET target{};
  HVDADATA data = nullptr;
  HVDAELEM element = nullptr;
};

TEST_F(VdaFiguresTest, TheElementFormHoldsSlotsAndStoreEntries) {
  ASSERT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 15), 1);
  const Bytes line = VdaLine(100);
  const Bytes polyline = VdaPolyline();
  Bytes expected(4 + 4 + 4 + 4 + 8 + 32 + 8 + 36, 0);
  win::PutU32LE(expected.data(), 2);       // slots
  win::PutU32LE(expected.data() + 4, 0);   // slot 0: no reference source
  win::PutU32LE(expected.data() + 8, 0);   // slot 1: no figure
  win::PutU32LE(expected.data() + 12, 2);  // slot 2: two figures
  win::PutU32LE(expected.data() + 16, 32);
  expected[20] = 1;  // marked
  std::copy(line.begin(), line.end(), expected.begin() + 24);
  win::PutU32LE(expected.data() + 56, 34);
  std::copy(polyline.begin(), polyline.end(), expected.begin() + 64);
  EXPECT_EQ(ElementBytes(), expected);
}

TEST_F(VdaFiguresTest, FiguresComeBackIntoTheSameSlotsWithTheirMarks) {
  ASSERT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 15), 1);
  ASSERT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 1);
  const auto figures = TargetFigures(2);
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].first, VdaLine(100));
  EXPECT_EQ(figures[0].second, 1);
  EXPECT_EQ(figures[1].first, VdaPolyline());
  EXPECT_EQ(figures[1].second, 0);
  EXPECT_EQ(TargetFigureCount(), 2);
  ASSERT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 1);
  EXPECT_EQ(TargetFigures(2).size(), 4u) << "reading appends";
}

TEST_F(VdaFiguresTest, AContentThatDoesNotMatchTheLayoutIsRefusedWhole) {
  ASSERT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 15), 1);
  const Bytes good = ElementBytes();
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
  };
  const Case cases[] = {
      {"a byte left over", [](Bytes& b) { b.push_back(0); }},
      {"cut short", [](Bytes& b) { b.pop_back(); }},
      {"mark 2", [](Bytes& b) { b[20] = 2; }},
      {"a non-zero byte after the mark", [](Bytes& b) { b[22] = 1; }},
      {"non-zero padding", [](Bytes& b) { b.back() = 1; }},
      {"a record of 4 bytes", [](Bytes& b) { win::PutU32LE(b.data() + 16, 4); }},
      {"a record that says it is longer than its entry",
       [](Bytes& b) { win::PutU16LE(b.data() + 24 + 4, 2000); }},
      {"a record that says it is shorter than its entry",
       [](Bytes& b) { win::PutU16LE(b.data() + 24 + 4, 16); }},
      {"more slots than the target",
       [](Bytes& b) {
         win::PutU32LE(b.data(), 4);
         b.insert(b.end(), 8, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes damaged = good;
    c.damage(damaged);
    SetElementBytes(damaged);
    EXPECT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 0);
    EXPECT_EQ(TargetFigureCount(), 0);
  }
  // Slot 2 with a line the store takes and then a composite whose second
  // child is its first again: its own fields give its size, but the store
  // refuses overlapping children. The line is taken back.
  {
    SCOPED_TRACE("a record the store refuses after one it took");
    constexpr uint16_t kCompositeBytes = 52 + 2 * 2 + 2 * 32;
    constexpr uint16_t kFirstChild = 52 + 2 * 2;
    Bytes composite(kCompositeBytes, 0);
    composite[0] = 0xFF;
    win::PutU16LE(composite.data() + 2, 0x600B);
    win::PutU16LE(composite.data() + 4, kCompositeBytes);
    win::PutU16LE(composite.data() + 6, 2);
    win::PutI32LE(composite.data() + 10, -1);
    win::PutU16LE(composite.data() + 52, kFirstChild);
    win::PutU16LE(composite.data() + 54, kFirstChild);
    const Bytes line = VdaLine(300);
    std::copy(line.begin(), line.end(), composite.begin() + kFirstChild);
    std::copy(line.begin(), line.end(), composite.begin() + kFirstChild + 32);
    Bytes refused(good.begin(), good.begin() + 56);
    Bytes head(8, 0);
    win::PutU32LE(head.data(), kCompositeBytes);
    refused.insert(refused.end(), head.begin(), head.end());
    refused.insert(refused.end(), composite.begin(), composite.end());
    SetElementBytes(refused);
    EXPECT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 0);
    EXPECT_EQ(TargetFigureCount(), 0);
    EXPECT_EQ(FdmGetRecordSize(store, composite.data(), 1), kCompositeBytes)
        << "its size alone is readable";
  }
  Bytes threeSlots = good;
  win::PutU32LE(threeSlots.data(), 3);
  threeSlots.insert(threeSlots.end(), 4, 0);
  SetElementBytes(threeSlots);
  EXPECT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 1) << "as many slots";
}

TEST_F(VdaFiguresTest, ARecordTooShortToHoldItsOwnSizeFieldIsRefused) {
  // One slot with one 8-byte entry of a large image frame, whose size field
  // lies at bytes 22-25.
  Bytes bytes(4 + 4 + 4 + 8 + 8, 0);
  win::PutU32LE(bytes.data(), 1);
  win::PutU32LE(bytes.data() + 8, 1);
  win::PutU32LE(bytes.data() + 12, 8);
  win::PutU16LE(bytes.data() + 20 + 2, 21);
  win::PutU16LE(bytes.data() + 20 + 4, 8);
  SetElementBytes(bytes);
  EXPECT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 0);
  EXPECT_EQ(TargetFigureCount(), 0);
}

// The store trusts a record's buffer to hold what its own length field
// names: a composite of 48 bytes whose field says 4236, with its attached
// chain just behind its table at 52, must be refused before the store reads
// that chain.
TEST_F(VdaFiguresTest, ARecordWhoseSizeFieldNamesMoreThanItsEntryIsRefusedUnread) {
  const std::vector<std::pair<const char*, Bytes>> records = {
      {"a composite",
       [] {
         Bytes r(48, 0);
         r[0] = 3;
         win::PutU16LE(r.data() + 2, 0x602B);
         win::PutU16LE(r.data() + 4, 4236);
         win::PutU16LE(r.data() + 14, 52);
         win::PutU16LE(r.data() + 16, 8);
         return r;
       }()},
      {"a large image frame",
       [] {
         Bytes r(40, 0);
         win::PutU16LE(r.data() + 2, 0x6015);
         win::PutI32LE(r.data() + 22, 1 << 30);
         return r;
       }()},
  };
  for (const auto& [what, record] : records) {
    SCOPED_TRACE(what);
    Bytes bytes(4 + 4 + 4 + 8, 0);
    win::PutU32LE(bytes.data(), 1);
    win::PutU32LE(bytes.data() + 8, 1);
    win::PutU32LE(bytes.data() + 12, static_cast<uint32_t>(record.size()));
    bytes.insert(bytes.end(), record.begin(), record.end());
    SetElementBytes(bytes);
    EXPECT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 0);
    EXPECT_EQ(TargetFigureCount(), 0);
  }
}

TEST_F(VdaFiguresTest, OtherFormsAndPartsAreRefused) {
  EXPECT_EQ(VdaWriteFigures(element, "DravikV9.0", store, &source, 15), 0);
  EXPECT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 0), 0);
  EXPECT_EQ(VdaWriteFigures(element, nullptr, store, &source, 15), 0);
  EXPECT_EQ(VdaGetElementSize(element), 0);
  ASSERT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 15), 1);
  EXPECT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 4), 0);
  EXPECT_EQ(VdaReadFigures(element, "DravikV9.0", store, &target, 15), 0);
  EXPECT_EQ(TargetFigureCount(), 0);
}

TEST_F(VdaFiguresTest, TheStorageFormKeepsTheSameBytesInTheStreamVFK) {
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, &storage),
            S_OK);
  EXPECT_EQ(VdaReadFiguresFromStorage(storage, "DravikV9.0", store, &target, 15), 0)
      << "no stream yet";
  IStream* empty = nullptr;
  ASSERT_EQ(storage->CreateStream(u"VFK", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                  &empty),
            S_OK);
  empty->Release();
  EXPECT_EQ(VdaReadFiguresFromStorage(storage, "DravikV9.0", store, &target, 15), 0)
      << "an empty stream";
  EXPECT_EQ(VdaWriteFiguresToStorage(storage, "DravikV3.1", store, &source, 15), 0);
  ASSERT_EQ(VdaWriteFiguresToStorage(storage, "DravikV9.0", store, &source, 15), 1);
  ASSERT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 15), 1);
  IStream* stream = nullptr;
  ASSERT_EQ(storage->OpenStream(u"VFK", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream),
            S_OK);
  Bytes streamed(200);
  ULONG read = 0;
  stream->Read(streamed.data(), ULONG(streamed.size()), &read);
  stream->Release();
  streamed.resize(read);
  EXPECT_EQ(streamed, ElementBytes());

  ASSERT_EQ(VdaReadFiguresFromStorage(storage, "DravikV9.0", store, &target, 15), 1);
  const auto figures = TargetFigures(2);
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_EQ(figures[0].first, VdaLine(100));
  EXPECT_EQ(figures[1].first, VdaPolyline());
  storage->Release();
}

TEST_F(VdaFiguresTest, TheReferenceSourcesOfSlotZeroComeBackWithThePages) {
  // Slot 0 holds the groups reference figures name by number: a page set
  // saved without them would lose what its reference figures show.
  ASSERT_EQ(FdmSelectEditPage(store, &source, 0), 1);
  ASSERT_EQ(FdmAppendFigure(store, VdaLine(7).data()), 1);
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, &storage),
            S_OK);
  ASSERT_EQ(VdaWriteFiguresToStorage(storage, "DravikV9.0", store, &source, 15), 1);
  ASSERT_EQ(VdaReadFiguresFromStorage(storage, "DravikV9.0", store, &target, 15), 1);
  storage->Release();
  const auto sources = TargetFigures(0);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0].first, VdaLine(7));
  EXPECT_EQ(TargetFigures(2).size(), 2u);
}

}  // namespace

namespace {

constexpr size_t kFrameHead = 72;

// A kind-22 frame stored as the text-frame editor stores a long text: asking
// for a new area, its text put behind the area's 72 bytes, the head then
// naming the area with its length.
void StoreInTextBlock(HFDM store, const FDMPAGESET& set, int slot, const Bytes& text) {
  Bytes head(kFrameHead, 0);
  head[0] = 1;
  win::PutU16LE(head.data() + 2, 0x6016);
  win::PutU32LE(head.data() + 4, kFrameHead);
  win::PutI32LE(head.data() + 16, 500);
  win::PutI32LE(head.data() + 20, 500);
  win::PutU32LE(head.data() + 26, 0xFFFFFFFE);
  ASSERT_EQ(FdmSelectEditPage(store, &set, slot), 1);
  ASSERT_EQ(FdmAppendFigure(store, head.data()), 1);
  const int n = FdmGetFigureCount(store, &set, slot) - 1;
  ASSERT_EQ(FdmReadPageFigure(store, &set, slot, n, head.data(), int(kFrameHead), FDM_PART_WHOLE,
                              nullptr),
            int(kFrameHead));
  const uint32_t at = win::ReadU32LE(head.data() + 26);
  ASSERT_EQ(MiscBlockInsert(set.blocks[2], at + kFrameHead, uint32_t(text.size()), text.data()),
            text.size());
  win::PutU32LE(head.data() + 4, uint32_t(kFrameHead + text.size()));
  ASSERT_EQ(FdmReplaceFigure(store, n, head.data()), 1);
}

// The text data of figure n of a slot, from the record or the text block.
Bytes StoredText(HFDM store, const FDMPAGESET& set, int slot, int n) {
  int kind = 0, size = 0;
  EXPECT_EQ(FdmGetFigureInfo(store, &set, slot, n, &kind, &size), 1);
  Bytes record(static_cast<size_t>(std::max(size, 0)));
  EXPECT_EQ(FdmReadPageFigure(store, &set, slot, n, record.data(), size, FDM_PART_WHOLE, nullptr),
            size);
  if (record.size() < kFrameHead) return {};
  const uint32_t at = win::ReadU32LE(record.data() + 26);
  if (at == 0xFFFFFFFF) return Bytes(record.begin() + kFrameHead, record.end());
  Bytes area(win::ReadU32LE(record.data() + 4));
  if (MiscBlockRead(set.blocks[2], at, uint32_t(area.size()), area.data()) != area.size())
    return {};
  return Bytes(area.begin() + kFrameHead, area.end());
}

}  // namespace

// A frame whose text lies in its page set's text block is written holding
// its text, and read into another page set with the text in that page
// set's block when it is too long for a record.
TEST_F(VdaFiguresTest, AFrameWhoseTextLiesInTheTextBlockTravelsWithItsText) {
  for (size_t bytes : {size_t{100}, size_t{40000}}) {
    SCOPED_TRACE(bytes);
    Bytes text(bytes);
    for (size_t i = 0; i < bytes; ++i) text[i] = static_cast<uint8_t>('a' + i % 23);
    StoreInTextBlock(store, source, 1, text);
    const int n = FdmGetFigureCount(store, &source, 1) - 1;
    ASSERT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 15), 1);
    // The last entry of slot 1 holds the frame with its text.
    const Bytes written = ElementBytes();
    ASSERT_EQ(win::ReadU32LE(written.data() + 8), uint32_t(n + 1));
    size_t at = 12;
    for (int i = 0; i < n; ++i) at += 8 + (win::ReadU32LE(written.data() + at) + 3) / 4 * 4;
    ASSERT_EQ(win::ReadU32LE(written.data() + at), kFrameHead + bytes);
    EXPECT_EQ(win::ReadU32LE(written.data() + at + 8 + 26), 0xFFFFFFFFu);
    EXPECT_EQ(
        Bytes(written.begin() + at + 8 + kFrameHead, written.begin() + at + 8 + kFrameHead + bytes),
        text);
    ASSERT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 1);
    const int copy = FdmGetFigureCount(store, &target, 1) - 1;
    EXPECT_EQ(StoredText(store, target, 1, copy), text);
    EXPECT_EQ(StoredText(store, source, 1, n), text);
  }
}

// The figures around a frame too long for a record keep their places and
// marks; a slot the store refuses takes back the slots read before it, the
// long frame's area with them.
TEST_F(VdaFiguresTest, AFrameTooLongForARecordKeepsItsPlaceAmongMarkedFigures) {
  testsupport::ProcessStateGuard guard;
  guard.Reset([] { BwFdmProbe().Reset(); });
  Bytes text(40000);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>('a' + i % 19);
  ASSERT_EQ(FdmSelectEditPage(store, &source, 1), 1);
  ASSERT_EQ(FdmAppendFigure(store, VdaLine(200).data()), 1);
  ASSERT_EQ(FdmSetFigureMark(store, 0, 1), 1);
  StoreInTextBlock(store, source, 1, text);
  ASSERT_EQ(FdmSelectEditPage(store, &source, 1), 1);
  ASSERT_EQ(FdmAppendFigure(store, VdaPolyline().data()), 1);
  ASSERT_EQ(FdmSetFigureMark(store, 2, 1), 1);
  ASSERT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 15), 1);

  // The run before the frame goes in, the run behind it is refused.
  BwFdmProbe().PlanFailure("FdmAppendPageEntries", FDM_ERROR_BLOCK_MEMORY, 1);
  EXPECT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 0);
  EXPECT_EQ(TargetFigureCount(), 0);
  EXPECT_EQ(MiscBlockSize(target.blocks[2]), 0u);

  ASSERT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 1);
  const auto figures = TargetFigures(1);
  ASSERT_EQ(figures.size(), 3u);
  EXPECT_EQ(figures[0].first, VdaLine(200));
  EXPECT_EQ(figures[0].second, 1);
  EXPECT_EQ(StoredText(store, target, 1, 1), text);
  EXPECT_EQ(figures[1].second, 0);
  EXPECT_EQ(figures[2].first, VdaPolyline());
  EXPECT_EQ(figures[2].second, 1);
  EXPECT_EQ(TargetFigures(2).size(), 2u);
}

// A composite of frames whose texts lie in the text block is written with
// the members' areas behind its record and read into another page set with
// an area of that page set's own for each member; a content whose areas
// do not fill the entry behind the record is refused whole.
TEST_F(VdaFiguresTest, ACompositesMemberFramesTravelWithTheirTexts) {
  Bytes first(40000);
  Bytes second(300);
  for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>('a' + i % 17);
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<uint8_t>('A' + i % 13);
  StoreInTextBlock(store, source, 1, first);
  StoreInTextBlock(store, source, 1, second);
  // The composite of the two stored heads: the store gives it areas of its
  // own; the frames themselves then go.
  Bytes heads[2];
  for (int n = 0; n < 2; ++n) {
    heads[n].resize(kFrameHead);
    ASSERT_EQ(FdmReadPageFigure(store, &source, 1, n, heads[n].data(), int(kFrameHead),
                                FDM_PART_WHOLE, nullptr),
              int(kFrameHead));
  }
  constexpr size_t kMembersAt = 52 + 2 * 2;
  Bytes group(kMembersAt + 2 * kFrameHead, 0);
  group[0] = 0xFF;
  win::PutU16LE(group.data() + 2, 11);
  win::PutU16LE(group.data() + 4, uint16_t(group.size()));
  win::PutU16LE(group.data() + 6, 2);
  win::PutI32LE(group.data() + 10, -1);
  for (size_t i = 0; i < 2; ++i) {
    win::PutU16LE(group.data() + 52 + 2 * i, uint16_t(kMembersAt + i * kFrameHead));
    std::copy(heads[i].begin(), heads[i].end(), group.begin() + kMembersAt + i * kFrameHead);
  }
  ASSERT_EQ(FdmSelectEditPage(store, &source, 1), 1);
  ASSERT_EQ(FdmAppendFigure(store, group.data()), 1);
  const int32_t frames[] = {0, 1};
  ASSERT_EQ(FdmDeleteFigureList(store, 2, frames), 1);

  ASSERT_EQ(VdaWriteFigures(element, "DravikV3.1", store, &source, 15), 1);
  const Bytes written = ElementBytes();
  ASSERT_EQ(win::ReadU32LE(written.data() + 8), 1u);
  const size_t entry = 12;
  ASSERT_EQ(win::ReadU32LE(written.data() + entry), group.size() + 2 * kFrameHead + 40300);
  EXPECT_EQ(win::ReadU32LE(written.data() + entry + 8 + kMembersAt + 26), FDM_TEXT_HELD);
  ASSERT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 1);
  ASSERT_EQ(FdmGetFigureCount(store, &target, 1), 1);
  Bytes stored(group.size());
  ASSERT_EQ(FdmReadPageFigure(store, &target, 1, 0, stored.data(), int(stored.size()),
                              FDM_PART_WHOLE, nullptr),
            int(stored.size()));
  const Bytes texts[2] = {first, second};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const uint8_t* member = stored.data() + kMembersAt + i * kFrameHead;
    const uint32_t at = win::ReadU32LE(member + 26);
    Bytes area(win::ReadU32LE(member + 4));
    ASSERT_EQ(area.size(), kFrameHead + texts[i].size());
    ASSERT_EQ(MiscBlockRead(target.blocks[2], at, uint32_t(area.size()), area.data()), area.size());
    EXPECT_EQ(Bytes(area.begin() + kFrameHead, area.end()), texts[i]);
  }

  // One byte of the areas missing (the last one left as padding): nothing
  // is read.
  Bytes cut = written;
  const uint32_t length = win::ReadU32LE(cut.data() + entry);
  win::PutU32LE(cut.data() + entry, length - 1);
  cut[entry + 8 + length - 1] = 0;
  SetElementBytes(cut);
  const int before = TargetFigureCount();
  EXPECT_EQ(VdaReadFigures(element, "DravikV3.1", store, &target, 15), 0);
  EXPECT_EQ(TargetFigureCount(), before);
}
