// The page set's blocks and reads against a plain model, through a long
// random run of the store's entries and of transactions rolled back and
// committed on its blocks.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "PageSetModel.h"
#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using fdmtest::ModelFigure;
using fdmtest::ModelSlot;
using fdmtest::PageSetModel;
using fdmtest::Rec;

// All draws of a run, for the edits and for the checks, come from one engine with a fixed seed, so
// a failing step shows up again at the same number on the next run.
constexpr int kSteps = 2000;
// The checks draw numbers too, so another value here changes the edits that follow and not just
// how often the pages are read in full. Steps 0, 50, 100 and so on up to 1950 make 40 full checks.
constexpr int kFullCheckEvery = 50;
constexpr size_t kPageLimit = 40;  // figures a page grows to before it is thinned
// Pages are numbered from 0 up to and including the slot count: three slots mean pages 0 to 3,
// which is why a random page is drawn with Below(kSlots + 1).
constexpr int kSlots = 3;
constexpr int kOtherSlots = 2;

// A record of a random kind and place, as callers hand them over.
class RecordMaker {
 public:
  // Holds a reference, so the engine must outlive the maker, and every draw moves the caller's
  // engine on.
  explicit RecordMaker(std::mt19937& random) : random_(random) {}

  // Byte 0 gets a value from 1 to 14 whatever the kind. ExpectFigureAsModel looks for that byte
  // again at offset 22 of the figure's header.
  Rec Make() {
    Rec r = MakeKind();
    r.bytes[0] = static_cast<uint8_t>(1 + Below(14));
    return r;
  }

  // A record of the same length as r but other coordinates, when its kind
  // keeps them at a known place; else any record.
  Rec SameLength(const Rec& r) {
    // The kind sits in the low five bits of byte 2.
    int kind = r.bytes[2] & 0x1F;
    Rec changed = r;
    // These kinds keep a coordinate at offset 16. Adding 1 to 50 guarantees a different value, so
    // a replacement that was not written shows up in the block comparison.
    if (kind == 0 || kind == 1 || kind == 4) {
      changed.I32(16, changed.ReadI32LE(16) + 1 + Below(50));
      return changed;
    }
    // The point kinds have their count at 16 and their first x at 18, so the change starts two
    // bytes later. Writing at 16 would alter the count and damage the record.
    if (kind == 5 || kind == 6) {
      changed.I32(18, changed.ReadI32LE(18) - 1 - Below(50));
      return changed;
    }
    return Make();
  }

  // Gives 0 to n - 1. n must be at least 1, since 0 would divide by zero; callers pass count + 1
  // or first make sure that count is above 0.
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  int32_t Coordinate() { return Below(20001) - 10000; }

 private:
  Rec MakeKind() {
    // Cases 3 and 4 share one maker, so lists of points come up twice as often as any other case.
    switch (Below(9)) {
      case 0:
        return fdmtest::Point(Coordinate(), Coordinate());
      case 1:
        return fdmtest::Line(Coordinate(), Coordinate(), Coordinate(), Coordinate(),
                             uint16_t(Below(200)));
      case 2: {
        // A whole ellipse runs from 0 to 23040. Otherwise the end lies 0 to 23040 after the start,
        // so it may pass 23040; the largest, 23039 + 23040 = 46079, still fits the 16-bit field.
        uint16_t start = uint16_t(Below(23040));
        bool whole = Below(3) == 0;
        return fdmtest::Ellipse(Coordinate(), Coordinate(), int16_t(10 + Below(3000)),
                                int16_t(10 + Below(3000)), whole ? 0 : start,
                                whole ? 23040 : uint16_t(start + Below(23041)),
                                uint16_t(Below(23040)));
      }
      case 3:
      case 4:
        return PointList();
      case 5:
        return fdmtest::Bezier({{Coordinate(), Coordinate(), 300, 0, 0, 0},
                                {Coordinate(), Coordinate(), 0, 200, -100, 50},
                                {Coordinate(), Coordinate(), 0, 0, 40, -80}});
      case 6:
        return fdmtest::Composite({fdmtest::Point(Coordinate(), Coordinate()),
                                   fdmtest::Line(Coordinate(), Coordinate(), 0, 0)});
      case 7:
        return fdmtest::TextFrame(-100, -50, Coordinate(), Coordinate(), uint16_t(Below(360)));
      default:
        // Now and then an ellipse whose bounds leave the coordinate range:
        // the store keeps it but gives it no bounds.
        if (Below(4) == 0) return fdmtest::Ellipse(2147483000, 0, 2000, 2000);
        return fdmtest::Line(Coordinate(), 0, 0, Coordinate());
    }
  }

  // Builds the record by hand: an 18-byte head with the length at 4 and the count at 16, then 8
  // bytes a point. With 2 to 12 points the record is 34 to 114 bytes long; 3 points give 18 + 24 =
  // 42.
  Rec PointList() {
    int n = 2 + Below(11);
    bool closed = Below(2) == 0;
    int kind = Below(3) == 0 ? 5 : 6;
    Rec r(18 + 8 * size_t(n), kind);
    r.U16(4, uint16_t(r.bytes.size())).U16(16, uint16_t(n));
    for (int i = 0; i < n; ++i) r.I32(18 + 8 * i, Coordinate()).I32(22 + 8 * i, Coordinate());
    // A closed list repeats its first point as its last and sets 0x0400 in the style word, so the
    // flag and the coordinates agree. The count stays n, as the last random point is overwritten
    // and none is added.
    if (kind == 6 && closed) {
      r.I32(18 + 8 * (n - 1), r.ReadI32LE(18)).I32(22 + 8 * (n - 1), r.ReadI32LE(22));
      r.U16(6, 0x0400);
    }
    return r;
  }

  std::mt19937& random_;
};

// Two page sets live in one store, so that pages can be copied between them and an edit of one can
// be seen to leave the other's blocks alone.
class FdmPageSetTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = FdmCreateStore();
    ASSERT_EQ(FdmCreatePageSet(store_, &set_, kSlots, 0), 1);
    ASSERT_EQ(FdmCreatePageSet(store_, &other_, kOtherSlots, 0), 1);
  }
  // The test frees the blocks of its page sets itself. The store is told to refresh its page info
  // while the blocks still exist, and it is destroyed last because the refresh needs it.
  void TearDown() override {
    for (FDMPAGESET* set : {&set_, &other_}) {
      FdmRefreshPageInfo(store_, set);
      for (uint32_t block : set->blocks) MiscBlockFree(block);
    }
    FdmDestroyStore(store_);
  }

  // Copies a whole block into a string of the block's size, so zero bytes inside it take part in
  // the comparison.
  static std::string Content(uint32_t block) {
    std::string bytes(MiscBlockSize(block), '\0');
    MiscBlockRead(block, 0, uint32_t(bytes.size()), bytes.data());
    return bytes;
  }

  // Block 0 holds the slot table and block 1 the figure entries. Comparing raw bytes catches a
  // wrong layout that the store's own reads would hide by making the same mistake.
  void ExpectBlocksAsModel(const FDMPAGESET& set, const PageSetModel& model) {
    EXPECT_EQ(Content(set.blocks[0]), model.TableBytes());
    EXPECT_EQ(Content(set.blocks[1]), model.EntryBlockBytes());
  }

  // Every read of figure n of a page answers what the model's record says.
  void ExpectFigureAsModel(const FDMPAGESET& set, const PageSetModel& model, int page, int n) {
    // FdmReadFigure, FdmGetFigureMark and FdmReadFigureHeader take no page and answer for the
    // selected one, so the page is selected first. The buffer has 8 spare bytes, which lets a read
    // that returns too much show as a wrong length instead of being cut off.
    SCOPED_TRACE(testing::Message() << "page " << page << " figure " << n);
    const ModelFigure& f = model.slots[size_t(page)].figures[size_t(n)];
    ASSERT_EQ(FdmSelectPage(store_, &set, page), 1);
    std::vector<uint8_t> buffer(f.record.size() + 8);
    ASSERT_EQ(FdmReadFigure(store_, n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE),
              int(f.record.size()));
    buffer.resize(f.record.size());
    EXPECT_EQ(buffer, f.record);
    int kind = -1, size = -1;
    EXPECT_EQ(FdmGetFigureInfo(store_, &set, page, n, &kind, &size), 1);
    EXPECT_EQ(kind, f.record[2] & 0x1F);
    EXPECT_EQ(size, int(f.record.size()));
    EXPECT_EQ(FdmGetFigureMark(store_, n), f.mark);

    // The expected header starts as the bounds of the model's own record. The error is fetched at
    // once, because the header read that follows may replace it. A record without bounds must fail
    // both calls with the same error, and then there is no header to compare.
    Rec expected(FDM_FIGURE_INFO_BYTES, 0);
    int bounded = FdmGetFigureBounds(store_, f.record.data(), expected.data(), 0);
    int32_t boundsError = FdmGetLastError(store_);
    Rec info(FDM_FIGURE_INFO_BYTES, 0);
    int read = FdmReadFigureHeader(store_, n, info.data());
    ASSERT_EQ(read, bounded);
    if (!read) {
      EXPECT_EQ(FdmGetLastError(store_), boundsError);
      return;
    }
    // The header tells more than the bounds do: the record's length at 0, the present and marked
    // flags at 5 and the record's first byte at 22. These are filled in before all the bytes are
    // compared.
    expected.I32(0, int32_t(f.record.size()));
    expected.bytes[5] = FDM_INFO_PRESENT | (f.mark ? FDM_INFO_MARKED : 0);
    expected.U16(22, f.record[0]);
    EXPECT_EQ(info.bytes, expected.bytes);
  }

  // The count is asserted before the loop, so a wrong count ends this helper before a figure is
  // read. An ASSERT leaves the helper alone and not the test, which is why the step loop asks
  // HasFailure itself.
  void ExpectPageAsModel(const FDMPAGESET& set, const PageSetModel& model, int page) {
    int count = int(model.slots[size_t(page)].figures.size());
    ASSERT_EQ(FdmGetFigureCount(store_, &set, page), count);
    EXPECT_EQ(FdmGetPageFlags(store_, &set, page), model.slots[size_t(page)].flags);
    for (int n = 0; n < count; ++n) ExpectFigureAsModel(set, model, page, n);
  }

  // The page's hit tests answer what testing the model's records one by one
  // answers.
  void ExpectHitsAsModel(const FDMPAGESET& set, const PageSetModel& model, int page,
                         RecordMaker& maker) {
    SCOPED_TRACE(testing::Message() << "hits on page " << page);
    ASSERT_EQ(FdmSelectPage(store_, &set, page), 1);
    const auto& figures = model.slots[size_t(page)].figures;
    // One place more than there are figures keeps the array from being empty on an empty page and
    // leaves room for a surplus hit to be counted.
    std::vector<int32_t> found(figures.size() + 1);
    int x = maker.Coordinate(), y = maker.Coordinate(), tolerance = maker.Below(3000);
    std::vector<int32_t> expected;
    // The expected list is built in page order, so the page's answer must name the same figures in
    // ascending order. Both sides use the store's hit tests: this proves that page and single
    // figure agree, not that the geometry is right.
    for (size_t i = 0; i < figures.size(); ++i) {
      if (FdmHitPoint(store_, figures[i].record.data(), x, y, tolerance, nullptr)) {
        expected.push_back(int32_t(i));
      }
    }
    int hits = FdmHitPagePoint(store_, x, y, tolerance, found.data(), int(found.size()));
    ASSERT_EQ(hits, int(expected.size()));
    EXPECT_EQ(std::vector<int32_t>(found.begin(), found.begin() + hits), expected);
    int32_t l = maker.Coordinate(), t = maker.Coordinate();
    // Right and bottom lie 0 to 7999 beyond left and top, so the rectangle is in order but may
    // have no width or height.
    FDMRECT rect{l, t, l + maker.Below(8000), t + maker.Below(8000)};
    for (int form : {FDM_HIT_INSIDE, FDM_HIT_MEETS, FDM_HIT_OUTLINE}) {
      expected.clear();
      for (size_t i = 0; i < figures.size(); ++i) {
        if (FdmHitRect(store_, figures[i].record.data(), &rect, form)) {
          expected.push_back(int32_t(i));
        }
      }
      hits = FdmHitPageRect(store_, &rect, form, found.data(), int(found.size()));
      ASSERT_EQ(hits, int(expected.size())) << "form " << form;
      EXPECT_EQ(std::vector<int32_t>(found.begin(), found.begin() + hits), expected);
    }
  }

  // Runs one operation on all four blocks, so both page sets enter and leave a transaction
  // together. Each block must answer 1.
  void ForEveryBlock(int (*operation)(MISCBLOCK)) {
    for (const FDMPAGESET* set : {&set_, &other_}) {
      for (uint32_t block : set->blocks) ASSERT_EQ(operation(block), 1);
    }
  }

  HFDM store_ = nullptr;
  FDMPAGESET set_{};
  FDMPAGESET other_{};
};

TEST_F(FdmPageSetTest, RandomEditsLeaveTheBlocksAndEveryReadAsAPlainModelHasThem) {
  std::mt19937 random(26);
  RecordMaker maker(random);
  PageSetModel model(kSlots), otherModel(kOtherSlots);
  // Holds both models as they were when the transaction began; empty means that none is open.
  std::optional<std::pair<PageSetModel, PageSetModel>> transaction;
  for (int step = 0; step < kSteps; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    int page = maker.Below(kSlots + 1);
    // Selecting for editing is separate from selecting for reading. It is done anew in each step,
    // since the page changes from step to step.
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, page), 1);
    // This reference ends with the slot it points into: removing or inserting a slot invalidates
    // it, and a rollback assigns over the whole model. The checks below therefore look the page up
    // again.
    auto& figures = model.slots[size_t(page)].figures;
    int count = int(figures.size());
    // Of the 20 values, 0 to 4 insert, 5 to 7 append, 8 to 10 replace, and 11 to 14 delete or
    // mark. On an empty page the values 8 to 14 find no figure and fall through to the page copy:
    // 12 with a count of 0 fails each test until choice < 16.
    int choice = maker.Below(20);
    if (figures.size() >= kPageLimit && choice < 8) choice = 9;  // thin a full page
    if (choice < 5) {
      Rec r = maker.Make();
      // n may equal the count, which inserts at the end. A new figure starts unmarked.
      int n = maker.Below(count + 1);
      ASSERT_EQ(FdmInsertFigure(store_, n, r.data()), 1);
      figures.insert(figures.begin() + n, ModelFigure{r.bytes, 0});
    } else if (choice < 8) {
      Rec r = maker.Make();
      ASSERT_EQ(FdmAppendFigure(store_, r.data()), 1);
      figures.push_back(ModelFigure{r.bytes, 0});
    } else if (choice < 11 && count > 0) {
      int n = maker.Below(count);
      Rec old(0, 0);
      old.bytes = figures[size_t(n)].record;
      // Half of the replacements try to keep the length, so entries are rewritten in place as well
      // as moved. The figure keeps its mark: the model changes the record and nothing else.
      Rec r = maker.Below(2) ? maker.SameLength(old) : maker.Make();
      ASSERT_EQ(FdmReplaceFigure(store_, n, r.data()), 1);
      figures[size_t(n)].record = r.bytes;
    } else if (choice < 13 && count > 0) {
      int n = maker.Below(count);
      ASSERT_EQ(FdmDeleteFigure(store_, n), 1);
      figures.erase(figures.begin() + n);
    } else if (choice < 14 && count > 0) {
      // The list ascends and may be empty, which must also succeed. The model erases from the back
      // so that the remaining indexes stay true: for 1 and 3, erasing 1 first would turn 3 into
      // the figure that was 4.
      std::vector<int32_t> listed;
      for (int n = 0; n < count; ++n) {
        if (maker.Below(3) == 0) listed.push_back(n);
      }
      ASSERT_EQ(FdmDeleteFigureList(store_, int(listed.size()), listed.data()), 1);
      for (auto n = listed.rbegin(); n != listed.rend(); ++n) figures.erase(figures.begin() + *n);
    } else if (choice < 15 && count > 0) {
      int n = maker.Below(count), mark = maker.Below(2);
      ASSERT_EQ(FdmSetFigureMark(store_, n, mark), 1);
      figures[size_t(n)].mark = uint8_t(mark);
    } else if (choice < 16) {
      // A page copied within the page set or from or to the other one.
      bool fromOther = maker.Below(3) == 0, toOther = !fromOther && maker.Below(3) == 0;
      const FDMPAGESET& source = fromOther ? other_ : set_;
      PageSetModel& sourceModel = fromOther ? otherModel : model;
      int from = maker.Below(fromOther ? kOtherSlots + 1 : kSlots + 1);
      int to = toOther ? maker.Below(kOtherSlots + 1) : page;
      // The target page takes over the figures with their marks and loses its own, but keeps its
      // flags. Source and target may be the same page, which must change nothing.
      ASSERT_EQ(FdmCopyPage(store_, &source, from, toOther ? &other_ : &set_, to), 1);
      (toOther ? otherModel : model).slots[size_t(to)].figures =
          sourceModel.slots[size_t(from)].figures;
    } else if (choice < 17) {
      // A page of -1 stands for all pages. The mask covers the low three bits: flags 5 with mask 3
      // become 7 when set and 4 when cleared.
      int which = maker.Below(5) == 0 ? -1 : page;
      int value = maker.Below(2), mask = 1 + maker.Below(7);
      ASSERT_EQ(FdmSetPageFlags(store_, &set_, which, value, mask), 1);
      for (int p = 0; p <= kSlots; ++p) {
        if (which != -1 && p != which) continue;
        uint16_t& flags = model.slots[size_t(p)].flags;
        flags = uint16_t(value ? (flags | mask) : (flags & ~mask));
      }
    } else if (choice < 18 && maker.Below(4) == 0) {
      // A slot removed and an empty one inserted elsewhere (the slot count
      // kept), which then gets copies of a slot's figures appended.
      int removed = 1 + maker.Below(kSlots), inserted = 1 + maker.Below(kSlots);
      ASSERT_EQ(FdmRemovePlane(store_, &set_, removed), 1);
      ASSERT_EQ(FdmInsertPlane(store_, &set_, inserted), 1);
      model.slots.erase(model.slots.begin() + removed);
      model.slots.insert(model.slots.begin() + inserted, ModelSlot{});
      int from = maker.Below(kSlots + 1);
      ASSERT_EQ(FdmCopyPlane(store_, &set_, from, &set_, inserted), 1);
      // A copy, since source and target may be the same slot and a vector must not insert a range
      // of itself. FdmCopyPlane appends, whereas FdmCopyPage replaces.
      auto copied = model.slots[size_t(from)].figures;
      auto& target = model.slots[size_t(inserted)].figures;
      target.insert(target.end(), copied.begin(), copied.end());
    } else if (choice < 18 && maker.Below(8) == 0) {
      ASSERT_EQ(FdmClearPage(store_, &set_, page), 1);
      figures.clear();
    } else if (!transaction) {
      // The snapshot is taken in the same step as the blocks begin their transaction, so both
      // describe the same state to go back to.
      ForEveryBlock(MiscBlockOp490);
      transaction.emplace(model, otherModel);
    } else if (maker.Below(2) == 0) {
      // Rolled back under the store: it reads its blocks again.
      ForEveryBlock(MiscBlockOp489);
      ForEveryBlock(MiscBlockOp487);
      model = transaction->first;
      otherModel = transaction->second;
      transaction.reset();
    } else {
      ForEveryBlock(MiscBlockOp487);
      transaction.reset();
    }
    ExpectBlocksAsModel(set_, model);
    ExpectBlocksAsModel(other_, otherModel);
    const auto& now = model.slots[size_t(page)].figures;
    ASSERT_EQ(FdmGetFigureCount(store_, &set_, page), int(now.size()));
    if (!now.empty()) ExpectFigureAsModel(set_, model, page, maker.Below(int(now.size())));
    // A failure brings on the full check at once, so the report shows how far the damage reaches.
    // The test then stops, because store and model no longer agree and later steps would only
    // repeat it.
    if (step % kFullCheckEvery == 0 || HasFailure()) {
      for (int p = 0; p <= kSlots; ++p) {
        ExpectPageAsModel(set_, model, p);
        ExpectHitsAsModel(set_, model, p, maker);
      }
      for (int p = 0; p <= kOtherSlots; ++p) ExpectPageAsModel(other_, otherModel, p);
    }
    if (HasFailure()) return;
  }
}

// Composites of the largest size fill the entry block up to the memory
// library's limit; the append that would pass it is refused with the store's
// memory error and leaves the page as it was.
TEST_F(FdmPageSetTest, PageSetAtTheBlockLimitRefusesTheAppendAndStaysReadable) {
  constexpr uint32_t kLargest = 28000;
  // An entry takes 8 bytes more than its record, here 28008. The block size asserted below depends
  // on this.
  constexpr uint32_t kEntry = 8 + kLargest;
  Rec large = fdmtest::Composite({fdmtest::Point(1, 2)});
  // The composite is stretched with zeros, and its length field must follow, or the store would
  // take the short length it was built with.
  large.bytes.resize(kLargest);
  large.U16(4, uint16_t(kLargest));
  // Both selections are needed: appends go to the page selected for editing, FdmReadFigure reads
  // the one selected for reading.
  ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
  ASSERT_EQ(FdmSelectPage(store_, &set_, 1), 1);
  const int fitting = int(kMiscMaxBlockBytes / kEntry);
  for (int i = 0; i < fitting; ++i) ASSERT_EQ(FdmAppendFigure(store_, large.data()), 1) << i;
  const uint32_t full = MiscBlockSize(set_.blocks[1]);
  ASSERT_EQ(full, kEntry * uint32_t(fitting));

  // Append and insert at the front are both tried, as the insert would also have to move every
  // entry. Size, count, first and last record must be untouched after both.
  EXPECT_EQ(FdmAppendFigure(store_, large.data()), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BLOCK_MEMORY);
  EXPECT_EQ(FdmInsertFigure(store_, 0, large.data()), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BLOCK_MEMORY);
  EXPECT_EQ(MiscBlockSize(set_.blocks[1]), full);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), fitting);
  std::vector<uint8_t> buffer(kLargest);
  for (int n : {0, fitting - 1}) {
    ASSERT_EQ(FdmReadFigure(store_, n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE),
              int(kLargest));
    EXPECT_EQ(buffer, large.bytes);
  }
  // What still fits goes in.
  EXPECT_EQ(FdmAppendFigure(store_, fdmtest::Point(5, 6).data()), 1);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), fitting + 1);
}

// Blocks changed behind the store's back so that the slot table and the
// entries disagree are refused as damaged, never read past; once they agree
// again the page reads as before.
TEST_F(FdmPageSetTest, SlotTableThatDisagreesWithTheEntriesIsRefused) {
  ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
  ASSERT_EQ(FdmAppendFigure(store_, fdmtest::Point(1, 2).data()), 1);
  ASSERT_EQ(FdmAppendFigure(store_, fdmtest::Line(0, 0, 5, 5).data()), 1);
  // Offset 20 in the slot table: 4 bytes in front, 12 for slot 0, then 4 into slot 1.
  constexpr uint32_t kSlotOneBytesAt = 4 + 12 + 4;
  const uint8_t wrong[4] = {0x40, 0x9C, 0, 0};  // 40000 bytes
  struct Damage {
    const char* what;
    uint32_t block, at;
  };
  const Damage damages[] = {{"slot bytes past the entries", 0, kSlotOneBytesAt},
                            {"entry length past its slot", 1, 0}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    uint8_t kept[4];
    ASSERT_EQ(MiscBlockRead(set_.blocks[d.block], d.at, 4, kept), 4u);
    ASSERT_EQ(MiscBlockOverwrite(set_.blocks[d.block], d.at, 4, wrong), 4u);
    // The count answers -1, which sets a damaged page apart from an empty one with 0.
    EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), -1);
    EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
    EXPECT_EQ(FdmSelectPage(store_, &set_, 1), 0);
    ASSERT_EQ(MiscBlockOverwrite(set_.blocks[d.block], d.at, 4, kept), 4u);
    // The right bytes are put back without any refresh call, so the store must look at the blocks
    // again by itself.
    EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 2);
  }
}

}  // namespace

namespace {

// The read of a page's figure in one call answers as FdmSelectPage,
// FdmReadFigure and FdmGetFigureMark do one after another, and leaves the
// page selected for reading; a page the set lacks changes no selection.
TEST_F(FdmPageSetTest, ReadPageFigureAnswersAsSelectReadAndMark) {
  ASSERT_EQ(FdmSelectEditPage(store_, &set_, 2), 1);
  const Rec line = fdmtest::Line(0, 0, 5, 5);
  const Rec point = fdmtest::Point(1, 2);
  ASSERT_EQ(FdmAppendFigure(store_, line.data()), 1);
  ASSERT_EQ(FdmAppendFigure(store_, point.data()), 1);
  ASSERT_EQ(FdmSetFigureMark(store_, 1, 1), 1);
  struct Case {
    int n, part, bytes, mark;
    const Rec& record;
  };
  const Case cases[] = {{0, FDM_PART_WHOLE, int(line.bytes.size()), 0, line},
                        {1, FDM_PART_WHOLE, int(point.bytes.size()), 1, point},
                        {0, FDM_PART_HEAD, int(line.bytes.size()), 0, line}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Page 1 is selected before each case, so the call must switch to page 2 by itself. The mark
    // starts at -1 to show whether it was written.
    ASSERT_EQ(FdmSelectPage(store_, &set_, 1), 1);
    std::vector<uint8_t> buffer(200, 0);
    int mark = -1;
    ASSERT_EQ(
        FdmReadPageFigure(store_, &set_, 2, c.n, buffer.data(), int(buffer.size()), c.part, &mark),
        c.bytes);
    EXPECT_EQ(mark, c.mark);
    EXPECT_TRUE(std::equal(c.record.bytes.begin(), c.record.bytes.end(), buffer.begin()));
    // Page 2 stays selected for reading.
    EXPECT_EQ(FdmGetFigureMark(store_, c.n), c.mark);
  }
  std::vector<uint8_t> buffer(200, 0);
  // Figure 2 is one past the last, and a buffer of 2 bytes is too small; both answer 0. The mark
  // pointer may be null.
  EXPECT_EQ(FdmReadPageFigure(store_, &set_, 2, 2, buffer.data(), 200, FDM_PART_WHOLE, nullptr), 0);
  EXPECT_EQ(FdmReadPageFigure(store_, &set_, 2, 0, buffer.data(), 2, FDM_PART_WHOLE, nullptr), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_TOO_LARGE);
  ASSERT_EQ(FdmSelectPage(store_, &set_, 1), 1);
  // Page 4 does not exist. Had page 2 been left selected, figure 0 would answer its mark 0 below
  // instead of -1.
  EXPECT_EQ(
      FdmReadPageFigure(store_, &set_, kSlots + 1, 0, buffer.data(), 200, FDM_PART_WHOLE, nullptr),
      0);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 0);
  EXPECT_EQ(FdmGetFigureMark(store_, 0), -1) << "page 1, empty, still selected";
}

}  // namespace
