// Records that callers hand the store are checked on entry: a damaged one
// is refused by every entry with the bad-record error and nothing changes.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "FigureStoreExerciser.h"
#include "RecordBuilder.h"
#include "SeedRecords.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using fdmtest::Rec;

// One damaged record with the name that a failure report shows.
struct BadCase {
  std::string name;
  Rec record;
  // The damage lies inside a child or between children: asking a record's
  // size reads only its own fields and still answers.
  bool inChildren = false;
};

// A record of zeros with its kind and its 16-bit length at offset 4 set, so its own length field
// is honest and the refusal must come from the kind or the size. Below 6 bytes there is no room
// for that field.
Rec Sized(int kind, size_t size) {
  Rec r(size, kind);
  if (size >= 6) r.U16(4, uint16_t(size));
  return r;
}

Rec Seed(const std::string& name) {
  for (auto& seed : fdmtest::SeedRecords()) {
    if (seed.name == name) return seed.record;
  }
  // An unknown name fails the test without stopping it, as a function that returns a value cannot
  // use ASSERT.
  ADD_FAILURE() << name;
  return Rec(0, 0);
}

// Each case starts from a well-formed record or a plain one of the right length and breaks one
// rule, so a refusal can be traced to that rule.
std::vector<BadCase> BadRecords() {
  std::vector<BadCase> cases;
  auto add = [&](std::string name, Rec r, bool inChildren = false) {
    cases.push_back({std::move(name), std::move(r), inChildren});
  };

  Rec ownText(8, 22);
  // Kind 22 keeps a 32-bit length at offset 4 and kind 21 one at offset 22, so Sized, which writes
  // 16 bits, does not serve them.
  ownText.I32(4, 8);
  add("8-byte own text frame", ownText);
  add("6-byte paste frame", Sized(13, 6));
  add("7-byte composite", Sized(11, 7));
  Rec bezier = fdmtest::Bezier({{0, 0}, {10, 10}, {20, 0}});
  // The count is the largest that 16 bits hold; the points it promises would reach far past the
  // record.
  bezier.U16(16, 0xFFFF);
  add("Bezier curve of 0xFFFF points", bezier);
  Rec polyline = fdmtest::Polyline({{0, 0}, {1, 1}, {2, 2}});
  // Three points fill 18 + 24 = 42 bytes; a count of 4 would need 50.
  polyline.U16(16, 4);
  add("polyline one point past its length", polyline);

  // Shorter than the fixed fields of the kind.
  for (auto [kind, size] : std::vector<std::pair<int, size_t>>{
           {0, 23}, {1, 31}, {4, 33}, {5, 17}, {9, 17}, {10, 43}, {14, 21}, {15, 29}}) {
    add("kind " + std::to_string(kind) + " of " + std::to_string(size) + " bytes",
        Sized(kind, size));
  }
  Rec large(37, 21);
  large.I32(22, 37);
  add("large image frame of 37 bytes", large);
  Rec shortText(71, 22);
  shortText.I32(4, 71);
  add("own text frame of 71 bytes", shortText);
  Rec reference = Seed("kind12-reference");
  reference.U16(4, 40);
  add("reference whose length is not 42", reference);

  // Longer than the limit of the kind.
  add("polyline of 6501 bytes", Sized(6, 6501));
  add("fill of 6501 bytes", Sized(10, 6501));
  add("composite of 28001 bytes", Sized(11, 28001));
  Rec longText(28001, 22);
  longText.I32(4, 28001).I32(26, -1);  // its text in the record
  add("own text frame of 28001 bytes", longText);

  // These numbers lie between and beyond the kinds that are figures. The record has an honest
  // length of 24, so the kind alone must cause the refusal.
  for (int kind : {2, 3, 7, 16, 19, 23, 31}) {
    add("kind " + std::to_string(kind) + " that names no figure", Sized(kind, 24));
  }

  // Counts of point-built kinds.
  Rec pointSet = Seed("kind05-point-set");
  pointSet.U16(16, 5);
  add("point set count past its length", pointSet);
  Rec types = fdmtest::Polyline({{0, 0}, {1, 1}, {2, 2}});
  // 0x8000 in the style word announces vertex types behind the points, and 0x0080 below a user
  // line style. Both records end without that data, so believing the flag would read past them.
  types.U16(6, 0x8000);
  add("vertex-type array without room", types);
  Rec userLine = fdmtest::Line(0, 0, 1, 1);
  userLine.U16(6, 0x0080);
  add("user line style without room", userLine);
  Rec attachedInHead = Seed("kind06-polyline");
  // The word at 14 is the offset of the attached area. 12 points back into the 18-byte head, and
  // the next case points two bytes past the end.
  attachedInHead.U16(14, 12);
  add("attached area inside the head", attachedInHead);
  Rec attachedPast = Seed("kind06-polyline");
  attachedPast.U16(14, uint16_t(attachedPast.bytes.size() + 2));
  add("attached area past the end", attachedPast);

  // Composites.
  Rec group = Seed("kind11-composite");
  // In a composite the child count is at 6, the chain's offset at 14 and its length at 16, and the
  // table of 16-bit child offsets starts at 52. The chain's place is kept here because some cases
  // below write into its first entry.
  const uint16_t chain = group.ReadU16LE(14);
  Rec counted = group;
  counted.U16(6, 40);
  add("composite count past its table", counted);
  Rec inTable = group;
  // The table starts at 52, so a child at 52 would be read from the table's own bytes.
  inTable.U16(52, 52);
  add("composite child inside its table", inTable);
  Rec twice = group;
  // Both table entries name the same child. The group's own fields remain sound, so its size is
  // still answered and only a walk of the children finds the fault.
  twice.U16(54, twice.ReadU16LE(52));
  add("composite naming one child twice", twice, true);
  Rec overChain = group;
  // The chain now starts where the second child does, so the two share bytes.
  overChain.U16(14, overChain.ReadU16LE(54));
  overChain.U16(16, 20);
  add("composite chain over a child", overChain);
  Rec chainFirst = fdmtest::Composite({fdmtest::Point(3, 3)});
  // The table of one child ends at 54. Putting 20 bytes there moves the child from 54 to 74, and
  // the length and the table follow. The chain gets one entry of key 1 that fills its 20 bytes, so
  // nothing but its place before the child is wrong.
  chainFirst.bytes.insert(chainFirst.bytes.begin() + 54, 20, 0);
  chainFirst.U16(4, uint16_t(chainFirst.bytes.size())).U16(52, 74);
  chainFirst.U16(14, 54).U16(16, 20).U16(18, 0x01).U16(54, 1).U16(56, 20);
  add("composite chain in front of a child", chainFirst);
  Rec chainPast = group;
  chainPast.U16(16, chainPast.ReadU16LE(16) + 2);
  add("composite chain past its end", chainPast);
  Rec keyZero = group;
  // Keys 0 and 7 lie just outside the range 1 to 6 that the data entries are asked for further
  // down.
  keyZero.U16(chain, 0);
  add("composite chain entry of key 0", keyZero);
  Rec keySeven = group;
  keySeven.U16(chain, 7);
  add("composite chain entry of key 7", keySeven);
  Rec shortEntry = group;
  // An entry begins with its key and its size, two bytes each, so a size of 2 does not even cover
  // these.
  shortEntry.U16(chain + 2, 2);
  add("composite chain entry shorter than its head", shortEntry);
  Rec childPast = fdmtest::Composite({fdmtest::Point(0, 0)});
  // The word 4 bytes into the child is the child's own length. The group's length stays as it was,
  // so the child claims more than is left.
  childPast.U16(childPast.ReadU16LE(52) + 4, 26);
  add("composite child past its end", childPast, true);
  // Two points with a count of 3. The damaged child is placed one level deep and then two, so a
  // check that stops at the first level would let the second case pass.
  Rec badChild = fdmtest::Polyline({{0, 0}, {1, 1}});
  badChild.U16(16, 3);
  add("composite of a damaged child", fdmtest::Composite({fdmtest::Point(0, 0), badChild}), true);
  add("composite of a composite of a damaged child",
      fdmtest::Composite({fdmtest::Composite({badChild})}), true);

  // Fills.
  Rec fill = Seed("kind10-fill");
  Rec outlines = fill;
  // A fill has its outline count at 6, a count of extra blocks in byte 13 and its outline table
  // from 44. The counts are raised beyond what the record holds, and the last case points an
  // outline at the table itself.
  outlines.U16(6, 30);
  add("fill outline count past its length", outlines);
  Rec extras = fill;
  extras.bytes[13] = 200;
  add("fill extra block count past its length", extras);
  Rec outlineInTable = fill;
  outlineInTable.U16(44, 44);
  add("fill outline inside its table", outlineInTable);
  return cases;
}

// One page set of one slot, with page 1 selected both for reading and for editing, so the tests
// can append and read back without selecting again.
class FdmRecordCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = FdmCreateStore();
    ASSERT_EQ(FdmCreatePageSet(store_, &set_, 1, 0), 1);
    ASSERT_EQ(FdmSelectPage(store_, &set_, 1), 1);
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, 1), 1);
  }
  void TearDown() override {
    FdmRefreshPageInfo(store_, &set_);
    for (uint32_t block : set_.blocks) MiscBlockFree(block);
    FdmDestroyStore(store_);
  }

  // 28000 bytes hold the longest record the store takes. A failed read gives an empty vector, so
  // it cannot be mistaken for the expected bytes.
  std::vector<uint8_t> ReadWhole(int n) {
    std::vector<uint8_t> buffer(28000);
    int got = FdmReadFigure(store_, n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE);
    buffer.resize(got > 0 ? got : 0);
    return buffer;
  }

  // The call is made as this helper's argument, so the error read here is the one that call left.
  void ExpectBadRecord(int result) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  }

  HFDM store_ = nullptr;
  FDMPAGESET set_{};
};

TEST_F(FdmRecordCheckTest, DamagedRecordsAreNeitherInsertedAppendedNorReplaced) {
  // A good figure stands on the page first: the replacement then has a target, and a refused call
  // that still moved or changed something is seen in the count or the bytes.
  Rec kept = fdmtest::Line(1, 2, 3, 4);
  ASSERT_EQ(FdmAppendFigure(store_, kept.data()), 1);
  for (auto& c : BadRecords()) {
    SCOPED_TRACE(c.name);
    ExpectBadRecord(FdmInsertFigure(store_, 0, c.record.data()));
    ExpectBadRecord(FdmAppendFigure(store_, c.record.data()));
    ExpectBadRecord(FdmReplaceFigure(store_, 0, c.record.data()));
    EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 1);
    EXPECT_EQ(ReadWhole(0), kept.bytes);
  }
}

TEST_F(FdmRecordCheckTest, EveryEntryThatTakesARecordRefusesADamagedOne) {
  // The other arguments are valid, so the record is the only reason to refuse.
  const FDMRECT rect{-100, -100, 100, 100};
  FDMMATRIX m;
  FdmMatrixIdentity(&m);
  for (auto& c : BadRecords()) {
    SCOPED_TRACE(c.name);
    // The entries that change a record get a copy, which must still equal the original after all
    // of them have refused it.
    Rec r = c.record;
    uint8_t out[256];
    int32_t points[64];
    FDMPOINT point;
    int part = 0;
    // Damage among the children is left out here, since a group's size is answered without looking
    // at them.
    if (!c.inChildren) ExpectBadRecord(FdmGetRecordSize(store_, r.data(), 1));
    ExpectBadRecord(FdmGetFigureBounds(store_, r.data(), out, 0));
    ExpectBadRecord(FdmHitRect(store_, r.data(), &rect, FDM_HIT_MEETS));
    ExpectBadRecord(FdmHitRect(store_, r.data(), &rect, FDM_HIT_OUTLINE));
    ExpectBadRecord(FdmHitPoint(store_, r.data(), 0, 0, 1000, &part));
    ExpectBadRecord(FdmArcPointAt(store_, &point, r.data(), 0));
    ExpectBadRecord(FdmGetPolygonPoints(store_, r.data(), points, 8, sizeof points));
    ExpectBadRecord(FdmPointListInfo(store_, r.data(), 8, points));
    ExpectBadRecord(FdmGetFigureData(store_, r.data(), 1, out, sizeof out));
    ExpectBadRecord(FdmSetFigureData(store_, r.data(), 1, nullptr, 0));
    ExpectBadRecord(FdmMoveFigure(store_, r.data(), 1, 1));
    ExpectBadRecord(FdmTransformFigure(store_, r.data(), &m));
    ExpectBadRecord(FdmScaleFigure(store_, r.data(), 0, 0, 200, 200));
    ExpectBadRecord(FdmMirrorFigure(store_, r.data(), FDM_MIRROR_Y));
    ExpectBadRecord(FdmRefreshFigure(store_, r.data(), 1));
    EXPECT_EQ(r.bytes, c.record.bytes);
  }
}

TEST_F(FdmRecordCheckTest, OneValidRecordOfEveryKindIsStoredAndReadBack) {
  int n = 0;
  for (auto& seed : fdmtest::SeedRecords()) {
    SCOPED_TRACE(seed.name);
    EXPECT_EQ(FdmGetRecordSize(store_, seed.record.data(), 1), int(seed.record.bytes.size()));
    ASSERT_EQ(FdmAppendFigure(store_, seed.record.data()), 1);
    EXPECT_EQ(ReadWhole(n++), seed.record.bytes);
  }
  // Guards the list itself: a seed added or dropped must be matched here.
  EXPECT_EQ(n, 16);
}

// The size computed from the content serves records being built, whose
// length field is not set yet: for kinds 0-9 it reads only the kind, style
// word and count, and refuses what no kind holds.
TEST_F(FdmRecordCheckTest, ContentLengthOfARecordBeingBuiltNeedsNoLengthField) {
  Rec building = fdmtest::Polyline({{0, 0}, {1, 1}, {2, 2}});
  building.U16(4, 0).U16(6, 0x8080);  // vertex types and a user line style to come
  // The head, three points of 8 bytes, 4 bytes for the vertex types and 6 for the line style make
  // 52. The record in memory ends after the points, so this size tells a caller how much room to
  // provide.
  EXPECT_EQ(FdmGetRecordSize(store_, building.data(), 0), 18 + 24 + 4 + 6);
  // The same record is refused once its length field is to be believed, as that field is 0.
  ExpectBadRecord(FdmGetRecordSize(store_, building.data(), 1));
  Rec huge = fdmtest::Bezier({{0, 0}, {1, 1}});
  huge.U16(16, 0xFFFF);
  ExpectBadRecord(FdmGetRecordSize(store_, huge.data(), 0));
  ExpectBadRecord(FdmGetRecordSize(store_, Sized(3, 24).data(), 0));
  ExpectBadRecord(FdmGetRecordSize(store_, Sized(5, 17).data(), 0));  // a length set too short
  ExpectBadRecord(FdmGetRecordSize(store_, Sized(11, 7).data(), 0));
}

// Asking a container's size reads its own fields only, so a caller may size
// a group whose children are still in an older form; every entry that walks
// the children refuses it.
TEST_F(FdmRecordCheckTest, AContainerIsSizedWithoutWalkingItsChildren) {
  Rec oldChild = fdmtest::Polyline({{0, 0}, {5, 5}});
  // A length of 0 makes the child invalid on its own, while the group around it is built with a
  // right length and right offsets.
  oldChild.U16(4, 0);
  Rec group = fdmtest::Composite({fdmtest::Point(1, 1), oldChild});
  EXPECT_EQ(FdmGetRecordSize(store_, group.data(), 1), int(group.bytes.size()));
  uint8_t bounds[FDM_BOUNDS_BYTES];
  ExpectBadRecord(FdmGetFigureBounds(store_, group.data(), bounds, 0));
  ExpectBadRecord(FdmAppendFigure(store_, group.data()));
}

// The attached area of kinds 0-9 is read as a chain only by the data entries,
// which refuse one that is not; the other entries leave it alone.
TEST_F(FdmRecordCheckTest, AnAttachedAreaThatIsNoChainIsRefusedByTheDataEntries) {
  for (uint16_t entrySize : {uint16_t{40}, uint16_t{2}}) {
    Rec r = Seed("kind06-polyline");
    // The word at 14 leads to the attached area, and the entry's size follows its key, two bytes
    // in. A size of 2 is shorter than those two words and would not let a walk get past them.
    r.U16(r.ReadU16LE(14) + 2, entrySize);
    SCOPED_TRACE(entrySize);
    uint8_t data[16];
    ExpectBadRecord(FdmGetFigureData(store_, r.data(), 2, data, sizeof data));
    ExpectBadRecord(FdmSetFigureData(store_, r.data(), 1, "x", 1));
    EXPECT_EQ(FdmGetRecordSize(store_, r.data(), 1), int(r.bytes.size()));
    // Moving succeeds on the same record, so the attached area is not checked there.
    EXPECT_EQ(FdmMoveFigure(store_, r.data(), 1, 1), 1);
  }
  Rec keyZero = Seed("kind06-polyline");
  keyZero.U16(keyZero.ReadU16LE(14), 0);
  uint8_t data[16];
  ExpectBadRecord(FdmGetFigureData(store_, keyZero.data(), 2, data, sizeof data));
}

// A record at the very end of a mapping whose next page cannot be read: any
// read past the record's own length faults.
class GuardedRecord {
 public:
  explicit GuardedRecord(const std::vector<uint8_t>& bytes) {
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds the length up to whole pages and adds one for the guard. With pages of 4096 bytes a
    // record of 100 bytes maps 8192, the guard starts at 4096 and the record at 3996.
    size_ = (bytes.size() + page - 1) / page * page + page;
    void* map = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // A failed mapping leaves the pointers null; the test asserts on data() before it uses the
    // record.
    base_ = map == MAP_FAILED ? nullptr : static_cast<uint8_t*>(map);
    if (!base_) return;
    uint8_t* guard = base_ + size_ - page;
    mprotect(guard, page, PROT_NONE);
    // The record is pushed up against the guard, so its last byte is the last readable one. Its
    // start falls where the length puts it, possibly at an odd address.
    record_ = guard - bytes.size();
    std::copy(bytes.begin(), bytes.end(), record_);
  }
  ~GuardedRecord() {
    if (base_) munmap(base_, size_);
  }
  // A copy would unmap the same pages a second time.
  GuardedRecord(const GuardedRecord&) = delete;
  GuardedRecord& operator=(const GuardedRecord&) = delete;

  uint8_t* data() { return record_; }

 private:
  uint8_t* base_ = nullptr;
  uint8_t* record_ = nullptr;
  size_t size_ = 0;
};

TEST_F(FdmRecordCheckTest, NoEntryReadsPastTheRecordsOwnLength) {
  std::vector<BadCase> cases = BadRecords();
  // The valid seeds join the damaged records, because only a record that passes the check is read
  // to its end.
  for (auto& seed : fdmtest::SeedRecords()) cases.push_back({seed.name, seed.record});
  const FDMRECT rect{-100, -100, 100, 100};
  const FDMMATRIX turn{0, -1, 0, 1, 0, 0, 1, 1, 90};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case's bytes are exactly the length its own field gives.
    auto caller = fdmtest::CallerRecord(c.record.data(), c.record.bytes.size());
    ASSERT_TRUE(caller.has_value());
    ASSERT_EQ(caller->bytes.size(), c.record.bytes.size());
    GuardedRecord guarded(c.record.bytes);
    uint8_t* r = guarded.data();
    ASSERT_NE(r, nullptr);
    uint8_t out[256];
    int32_t points[2 * 65 + 1];
    FDMPOINT point;
    int part = 0;
    // The results are ignored: whether a record is accepted is tested elsewhere, and a read past
    // its end ends the run by a fault. The reading calls come first, while the record still has
    // the bytes of its case.
    FdmGetRecordSize(store_, r, 0);
    FdmGetRecordSize(store_, r, 1);
    FdmGetFigureBounds(store_, r, out, FDM_BOUNDS_WITH_LINE);
    for (int form : {FDM_HIT_INSIDE, FDM_HIT_MEETS, FDM_HIT_OUTLINE}) {
      FdmHitRect(store_, r, &rect, form);
    }
    FdmHitPoint(store_, r, 0, 0, 10, &part);
    FdmArcPointAt(store_, &point, r, 100);
    FdmGetPolygonPoints(store_, r, points, 65, sizeof points);
    FdmPointListInfo(store_, r, 65, points);
    for (int key = 1; key <= 6; ++key) FdmGetFigureData(store_, r, key, out, sizeof out);
    FdmSetFigureData(store_, r, 6, nullptr, 0);  // removing never grows a record
    // The page is emptied for each case, so figures do not pile up and a replacement can only meet
    // what this case has stored.
    ASSERT_EQ(FdmClearPage(store_, &set_, 1), 1);
    FdmAppendFigure(store_, r);
    FdmInsertFigure(store_, 0, r);
    FdmReplaceFigure(store_, 0, r);
    // These rewrite the record in place, so they stand after the calls that store it.
    FdmMoveFigure(store_, r, 5, 5);
    FdmTransformFigure(store_, r, &turn);
    FdmScaleFigure(store_, r, 0, 0, 50, 50);
    FdmMirrorFigure(store_, r, FDM_MIRROR_X);
    FdmRefreshFigure(store_, r, 1);
  }
}

}  // namespace
