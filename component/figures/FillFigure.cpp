/*
 * Keeps a fill figure as one flat byte record: a head, a table of 16-bit offsets (outline entries
 * first, then block entries), the outline records, and last the attached user-pattern blocks or
 * the single gradation block. Outline edits run in a fixed order: snapshot the record, take the
 * blocks out, change outlines and table, refresh the bounds, put the blocks back, then keep the
 * change. A failed step restores the snapshot. Interiors are read and written through the same
 * blocks, with gradations turned from an axis in units into percentages and degrees and back.
 * Splitting builds each piece from a copy of the record.
 */
#include "figures/FillFigure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "shell/services/DocumentError.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "geometry/FigureSplitter.h"
#include "objectmodel/attributes/Interior.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "figures/UserPatternBlocks.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using namespace figures;
using shared::PutI32LE;
using shared::PutU16LE;
using shared::PutU32LE;
using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

namespace {

constexpr int kFillKind = static_cast<int>(shared::FigureKind::Fill);
constexpr int kFillCompositeKind = static_cast<int>(shared::FigureKind::Composite);
// A fill of one outline takes the head, one table entry and the outline;
// SetOutline keeps two more bytes free.
constexpr uint32_t kFillSetOutlineReserve = 48;
// AddOutline keeps the record below this length.
constexpr uint32_t kFillAddOutlineBound = 6498;
constexpr uint32_t kFillColourMask = 0xFFFFFF;
// A colour with a bit set in its top byte means "leave the stored colour alone"; FillColourGiven
// tests for that before a colour is written.
constexpr uint32_t kFillUnchangedColourBytes = 0xFF000000;
constexpr uint8_t kFillOutlinePlane = 255;
constexpr int kFillBoundsBytes = 16;
constexpr int kFillEntryBytes = 2;
// Gradation block fields.
constexpr int kFillGradationLengthAt = 2;
// The gradation block opens with a form word at 0 and its length at 2, then two points of two
// 32-bit values each: the start at 4 and the end at 12. The axis therefore ends at byte 20, which
// is as far as BlocksWithin asks a block to reach.
constexpr int kFillGradationStartAt = 4;
constexpr int kFillGradationEndAt = 12;
// Bytes of a transition-form block besides its colour entries. The stored colour count includes
// the two end colours, so a block with 3 transitions counts 5 stops and is 5 entries plus 22 bytes
// long.
constexpr int kGradationTransitionHeadBytes = 22;
constexpr int kGradationEndColours = 2;
constexpr int kGradationFirstTransitionPosition = 1;
constexpr int kGradationLastTransitionPosition = 99;
// Gradation shape codes and the types they read back as.
constexpr uint8_t kGradationLinearCode = 34;
constexpr uint8_t kGradationType5Code = 36;
constexpr uint8_t kGradationSquareCode = 40;
constexpr uint8_t kGradationType3Code = 42;
// Slants in 1/64 degree and degrees.
constexpr int kGradationAngleUnitsPerDegree = 64;
// Half of the 64 units in a degree, added before the integer division so that a slant is rounded
// to the nearest degree instead of cut off.
constexpr int kGradationHalfDegreeUnits = 32;
constexpr int kGradationFullTurnDegrees = 360;
constexpr int kGradationType3SlantOffset = 45;
constexpr int kGradationQuarterTurnDegrees = 90;

int FillKindOf(const uint8_t* r) { return r[kKindWordAt] & shared::kFigureKindMask; }
bool IsFillRecord(const uint8_t* r) { return r && FillKindOf(r) == kFillKind; }
// Kinds SetOutlineFigure accepts as the outline of a fill. SetOutline itself does not look at the
// kind, so a caller with a record of unknown kind has to go through SetOutlineFigure.
bool IsFillOutlineKind(int kind) { return kind == 4 || kind == 6 || kind == 8 || kind == 9; }
bool IsFillLineKind(int kind) { return (kind >= 1 && kind <= 4) || (kind >= 6 && kind <= 9); }
uint16_t FillOwnLength(const uint8_t* record) { return ReadU16LE(record + kLengthAt); }
uint32_t FillRoundUpEven(uint32_t n) { return n + (n & 1); }
bool FillColourGiven(uint32_t colour) { return (colour & kFillUnchangedColourBytes) == 0; }

uint16_t ReadFillFlags(const uint8_t* r) { return ReadU16LE(r + kFillFlagsAt); }

// Block entries follow the outline entries in the table, so the entry numbered by the outline
// count is the first block's. Null for a null record, another kind, or a fill without blocks. The
// offset is used as stored; BlocksWithin is the check that it lies inside the record.
const uint8_t* FillFirstBlockOf(const uint8_t* r) {
  if (!IsFillRecord(r) || r[kFillExtraCountAt] == 0) return nullptr;
  return r + ReadU16LE(r + kFillTableAt + kFillEntryBytes * ReadU16LE(r + kFillOutlineCountAt));
}
uint8_t* FillFirstBlockOf(uint8_t* r) {
  return const_cast<uint8_t*>(FillFirstBlockOf(static_cast<const uint8_t*>(r)));
}

// a / b rounded half up, b not 0.
int64_t FillDivideRoundingHalfUp(int64_t a, int64_t b) {
  // The sign moves to a, so that the rest can count on a positive divisor.
  if (b < 0) a = -a, b = -b;
  const int64_t twice = 2 * a + b;
  const int64_t q = twice / (2 * b);
  // C++ division cuts towards zero, so a negative quotient with a remainder is lowered by one to
  // get the floor. For -2 / 3, twice is -1 and q is 0, corrected to -1; for -1 / 2, twice is 0 and
  // the result is 0, the half going up.
  return (twice % (2 * b) != 0 && twice < 0) ? q - 1 : q;
}

// The offset counts from the low edge, so low and high serve only to give the extent: offset 50 in
// a box from 100 to 300 is 5000 / 200 = 25 percent. An empty extent gives 0, which also keeps the
// divisor from being 0, and offsets outside the box are held to 0 or 100.
int GradationCentrePercent(int32_t offset, int32_t low, int32_t high) {
  const int64_t extent = int64_t{high} - low;
  if (extent == 0) return 0;
  return static_cast<int>(
      std::clamp<int64_t>(FillDivideRoundingHalfUp(int64_t{offset} * 100, extent), 0, 100));
}

// Types 2 and 4 share one shape code and are told apart by the axis: equal signed x and y
// differences mean type 2. From (10, 20) to (60, 70) both are 50, giving 2; with the end at (60,
// 90) they are 50 and 70, giving 4. An unknown code reads as type 1.
int GradationTypeOfShapeCode(uint8_t code, const figures::GradationAxis& axis) {
  switch (code) {
    case kGradationType5Code:
      return 5;
    case kGradationSquareCode:
      return (int64_t{axis.endX} - axis.centreX == int64_t{axis.endY} - axis.centreY) ? 2 : 4;
    case kGradationType3Code:
      return 3;
    case kGradationLinearCode:
    default:
      return 1;
  }
}

// Turns the axis direction back into whole degrees, for types 1 and 3 only; the others have no
// slant and give 0. Type 1 answers level and upright axes without measuring an angle, so an
// upright axis gives 90 whichever way it points.
int GradationSlantOfAxis(int type, const figures::GradationAxis& axis) {
  if (type == 1 && axis.endY == axis.centreY) return 0;
  if (type == 1 && axis.endX == axis.centreX) return kGradationQuarterTurnDegrees;
  if (type != 1 && type != 3) return 0;
  const FDMPOINT from{axis.centreX, axis.centreY};
  const FDMPOINT to{axis.endX, axis.endY};
  const int r = FdmVectorAngle(&from, &to);
  // The slant runs against the store's angle. A direction of 2880 units is 45 degrees and gives
  // 360 - 45 = 315; a direction under 32 units rounds to 0 degrees and so gives 360.
  if (type == 1) {
    return kGradationFullTurnDegrees -
           (r + kGradationHalfDegreeUnits) / kGradationAngleUnitsPerDegree;
  }
  // Type 3 counts its slant back from 45 degrees. Beyond 45 a full turn is added first, so the
  // result stays between 0 and 360: a direction of 2880 units gives 0, and 5760 (90 degrees) gives
  // 405 - 90 = 315.
  const int offset =
      r > kGradationType3SlantOffset * kGradationAngleUnitsPerDegree
          ? (kGradationFullTurnDegrees + kGradationType3SlantOffset) * kGradationAngleUnitsPerDegree
          : kGradationType3SlantOffset * kGradationAngleUnitsPerDegree;
  return (offset - r + kGradationHalfDegreeUnits) / kGradationAngleUnitsPerDegree;
}

figures::GradationAxis ReadGradationAxis(const uint8_t* block) {
  return {ReadI32LE(block + kFillGradationStartAt), ReadI32LE(block + kFillGradationStartAt + 4),
          ReadI32LE(block + kFillGradationEndAt), ReadI32LE(block + kFillGradationEndAt + 4)};
}

void WriteGradationAxis(uint8_t* block, const figures::GradationAxis& axis) {
  PutI32LE(block + kFillGradationStartAt, axis.centreX);
  PutI32LE(block + kFillGradationStartAt + 4, axis.centreY);
  PutI32LE(block + kFillGradationEndAt, axis.endX);
  PutI32LE(block + kFillGradationEndAt + 4, axis.endY);
}

// The transition colours a block carries: those strictly between the ends.
std::vector<figures::TransitionColour> GradationBlockTransitions(const TransitionColorList& list) {
  std::vector<figures::TransitionColour> out;
  for (const TransitionColorEntry& entry : list) {
    // The block stores its end colours apart from the transitions, so entries at 0 or below and at
    // 100 or above are dropped here rather than written twice.
    if (entry.position < kGradationFirstTransitionPosition ||
        entry.position > kGradationLastTransitionPosition) {
      continue;
    }
    out.push_back({static_cast<uint16_t>(entry.position), entry.color});
  }
  return out;
}

}  // namespace

// Keeps a copy of the record and puts it back unless the operation keeps
// its change (also when an exception leaves the operation).
class CFillFigure::Rollback {
 public:
  // The snapshot covers the whole kMaxFillBytes buffer, not just the current length, so bytes
  // moved beyond the old end are undone as well. Snapshots may nest: when ApplyGradation keeps its
  // change inside AddOutline, the outer snapshot can still take everything back.
  explicit Rollback(CFillFigure& fill)
      : fill_(fill), saved_(fill.GetRecord(), fill.GetRecord() + kMaxFillBytes) {}
  ~Rollback() {
    if (!kept_) std::copy(saved_.begin(), saved_.end(), fill_.GetRecord());
  }
  Rollback(const Rollback&) = delete;
  Rollback& operator=(const Rollback&) = delete;
  // Returns true so that an operation can end with "return rollback.Keep()"; leaving by another
  // return, or by an exception, restores the record.
  bool Keep() {
    kept_ = true;
    return true;
  }

 private:
  CFillFigure& fill_;
  std::vector<uint8_t> saved_;
  bool kept_ = false;
};

// The attached blocks while the outlines change.
struct CFillFigure::TakenBlocks {
  enum class Kind { kNone, kPattern, kGradation };
  // Stays kNone when the fill had no blocks, which makes PutBackBlocks succeed without doing
  // anything.
  Kind kind = Kind::kNone;
  int count = 0;
  int length = 0;
  // One bit per user-pattern size, as AttachPatternBlocks needs it to rebuild the entries; unused
  // for a gradation.
  int sizeMask = 0;
  std::array<uint8_t, kGradationBufferBytes> bytes{};
};

IMPLEMENT_DYNAMIC(CFillFigure, CFigureObject)

CFillFigure::CFillFigure() {
  InitRecord(kFillKind);
  InitFillRecord();
}

// Record fields.

uint16_t CFillFigure::Length() const { return ReadU16LE(GetRecord() + kLengthAt); }
void CFillFigure::SetLength(uint32_t length) {
  PutU16LE(GetRecord() + kLengthAt, static_cast<uint16_t>(length));
}
int CFillFigure::GetOutlineCount() const { return ReadU16LE(GetRecord() + kFillOutlineCountAt); }
int CFillFigure::BlockCount() const { return GetRecord()[kFillExtraCountAt]; }
uint16_t CFillFigure::Entry(int i) const {
  return ReadU16LE(GetRecord() + kFillTableAt + kFillEntryBytes * i);
}
void CFillFigure::SetEntry(int i, uint32_t offset) {
  PutU16LE(GetRecord() + kFillTableAt + kFillEntryBytes * i, static_cast<uint16_t>(offset));
}
// Touches outline entries only. Block entries keep their old offsets, so callers use this once the
// blocks are out or while their entries are being closed.
void CFillFigure::AddToOutlineEntries(int delta, int from) {
  for (int i = from; i < GetOutlineCount(); ++i) SetEntry(i, Entry(i) + delta);
}
// Blocks lie behind the last outline, so the first block's offset ends the outlines; without
// blocks they end with the record.
uint32_t CFillFigure::OutlinesEnd() const {
  return BlockCount() > 0 ? Entry(GetOutlineCount()) : Length();
}
// The distance to whatever follows, which may be one byte more than the outline's own length when
// InsertOutline padded it. Moves have to use this room, not the length, or the padding byte would
// be left behind.
uint32_t CFillFigure::OutlineRoom(int index) const {
  const uint32_t next = index + 1 < GetOutlineCount() ? Entry(index + 1) : OutlinesEnd();
  return next - Entry(index);
}
bool CFillFigure::HasGradationFlag() const {
  return (ReadFillFlags(GetRecord()) & kFillGradation) != 0;
}
// Also sets the block count to 0. The attach methods therefore write their count after this call,
// and whoever wants to keep attached blocks must save the count first.
void CFillFigure::ClearPatternFields() {
  uint8_t* r = GetRecord();
  r[kFillPatternIndexAt] = 0;
  r[kFillExtraCountAt] = 0;
  PutU16LE(r + kFillPatternWordAt, 0);
}

// A store failure is raised as the document's error, and an enclosing Rollback then restores the
// record. Without a document the figure is refreshed with a null store and a failure goes
// unreported.
void CFillFigure::RefreshBounds() {
  HFDM store = Document() ? Document()->FigureStore() : nullptr;
  if (!FdmRefreshFigure(store, GetRecord(), 0) && Document()) Document()->RaiseLastStoreError();
}

// Both the old and the new range must lie inside the record buffer, or nothing moves and the
// answer is false. The ranges may overlap. Table and length are left as they are, so the caller
// adjusts them to match.
bool CFillFigure::MoveRecordBytes(int position, int delta, int count) {
  if (count <= 0) return true;
  const int64_t low = std::min<int64_t>(position, int64_t{position} + delta);
  const int64_t high = std::max<int64_t>(position, int64_t{position} + delta) + count;
  if (low < 0 || high > kMaxFillBytes) return false;
  std::memmove(GetRecord() + position + delta, GetRecord() + position, count);
  return true;
}

// Opens entries behind the outline entries; everything behind them moves
// up and the table's offsets with it.
bool CFillFigure::OpenTableEntries(int entries) {
  // The tail that moves starts at the block entries, so those entries and all outline and block
  // data travel together. With two outlines and one new entry, an outline at 50 ends up at 52.
  const int at = kFillTableAt + kFillEntryBytes * GetOutlineCount();
  const int shift = kFillEntryBytes * entries;
  if (!MoveRecordBytes(at, shift, Length() - at)) return false;
  const int blocks = BlockCount();
  for (int i = 0; i < GetOutlineCount() + blocks; ++i) {
    // Block entries have already moved up by the new slots, so they are found at i + entries. The
    // new slots themselves still hold old bytes until the caller fills them.
    const int slot = i < GetOutlineCount() ? i : i + entries;
    SetEntry(slot, Entry(slot) + shift);
  }
  SetLength(Length() + shift);
  return true;
}

// Removes the block entries from the table and pulls the data behind them down. Block data stays
// at the end of the record and the block count is unchanged; the remove methods shorten the length
// and clear the count. The block size has to be read before this call, since it is found through
// the entries that are overwritten here.
void CFillFigure::CloseBlockEntries() {
  const int shift = kFillEntryBytes * BlockCount();
  const int at = kFillTableAt + kFillEntryBytes * (GetOutlineCount() + BlockCount());
  MoveRecordBytes(at, -shift, Length() - at);
  AddToOutlineEntries(-shift);
  SetLength(Length() - shift);
}

// Outlines.

void CFillFigure::InitFillRecord() { figures::InitFillRecord(GetRecord()); }

// Replaces all outlines by one and keeps the attached blocks. The outline must lie outside this
// record, because taking the blocks out moves bytes before the outline is copied. An outline
// shorter than its own attribute head, or too long for the buffer, is refused before anything
// changes.
bool CFillFigure::SetOutline(const uint8_t* outline) {
  if (!outline) return false;
  const uint32_t length = FillOwnLength(outline);
  if (length < kAttributeHeadBytes || length + kFillSetOutlineReserve >= kMaxFillBytes)
    return false;
  Rollback rollback(*this);
  TakenBlocks taken;
  if (!TakeOutBlocks(&taken)) return false;
  std::memcpy(GetRecord() + kNewFillFirstOutlineAt, outline, length);
  SetLength(length + kNewFillFirstOutlineAt);
  PutU16LE(GetRecord() + kFillOutlineCountAt, 1);
  SetEntry(0, kNewFillFirstOutlineAt);
  RefreshBounds();
  // The blocks return unchanged, so a gradation keeps its axis offsets even when the new outline
  // has another box.
  if (!PutBackBlocks(taken, nullptr)) return false;
  return rollback.Keep();
}

bool CFillFigure::SetOutlineFigure(const uint8_t* record) {
  return record && IsFillOutlineKind(FillKindOf(record)) && SetOutline(record);
}

// Appends behind the last outline. A gradation is read as percentages and degrees first and
// applied again to the new bounds, so a centre at 50 percent is again at the middle of the larger
// box. The outline must lie outside this record, whose bytes move before the copy.
bool CFillFigure::AddOutline(const uint8_t* outline) {
  if (!outline) return false;
  if (GetOutlineCount() == 0) return SetOutline(outline);
  const uint32_t length = FillOwnLength(outline);
  // ReadGradation follows the block offsets, so they are checked before it runs.
  if (!BlocksWithin()) return false;
  Rollback rollback(*this);
  CGradation gradation;
  const bool withGradation = HasGradationFlag() && BlockCount() > 0;
  if (withGradation) ReadGradation(&gradation);
  TakenBlocks taken;
  if (!TakeOutBlocks(&taken)) return false;
  // Length() no longer counts the blocks here; attaching them checks their room separately. The
  // sum leaves out the new 2-byte entry, so the largest one accepted, 6497, makes a record of 6499
  // bytes.
  if (length + Length() >= kFillAddOutlineBound) return false;
  const int index = GetOutlineCount();
  const uint32_t oldEnd = Length();
  if (!OpenTableEntries(1)) return false;
  // The new table entry pushed all outlines up by two bytes, and with them the place where the new
  // one starts.
  const uint32_t at = oldEnd + kFillEntryBytes;
  std::memcpy(GetRecord() + at, outline, length);
  SetEntry(index, at);
  PutU16LE(GetRecord() + kFillOutlineCountAt, static_cast<uint16_t>(index + 1));
  SetLength(at + length);
  RefreshBounds();
  if (!PutBackBlocks(taken, withGradation ? &gradation : nullptr)) return false;
  return rollback.Keep();
}

// An index at or past the count appends through AddOutline, and an empty fill goes to SetOutline.
// Otherwise the outline is padded to an even length: one of 31 bytes takes a room of 32. The room
// check still counts the attached blocks, since it runs before they are taken out.
bool CFillFigure::InsertOutline(int index, const uint8_t* outline) {
  if (!outline || index < 0 || GetOutlineCount() >= kMaxOutlines) return false;
  const uint32_t length = FillOwnLength(outline);
  const uint32_t room = FillRoundUpEven(length);
  if (room + Length() + kFillEntryBytes >= kMaxFillBytes) return false;
  const int count = GetOutlineCount();
  if (count == 0) return SetOutline(outline);
  if (index >= count) return AddOutline(outline);
  Rollback rollback(*this);
  TakenBlocks taken;
  if (!TakeOutBlocks(&taken) || !OpenTableEntries(1)) return false;
  // Read after the table was opened, so the offset already includes the shift by the new entry.
  const uint32_t at = Entry(index);
  const uint32_t end = Length();
  if (!MoveRecordBytes(at, room, end - at)) return false;
  // Runs from the last entry down, so that an offset is copied up before its slot is overwritten.
  // The count still has its old value and is raised further below.
  for (int i = count - 1; i >= index; --i) SetEntry(i + 1, Entry(i) + room);
  SetEntry(index, at);
  std::memcpy(GetRecord() + at, outline, length);
  std::fill(GetRecord() + at + length, GetRecord() + at + room, uint8_t{0});
  PutU16LE(GetRecord() + kFillOutlineCountAt, static_cast<uint16_t>(count + 1));
  SetLength(end + room);
  RefreshBounds();
  if (!PutBackBlocks(taken, nullptr)) return false;
  return rollback.Keep();
}

bool CFillFigure::DeleteOutline(int index) {
  const int count = GetOutlineCount();
  if (count == 0 || index < 0 || index >= count) return false;
  Rollback rollback(*this);
  TakenBlocks taken;
  // With the blocks out, the table holds outline entries only and the outline data reaches to the
  // end of the record, which the two moves below rely on.
  if (!TakeOutBlocks(&taken)) return false;
  uint8_t* r = GetRecord();
  // Removing the last outline leaves an empty fill of length 0 with zero bounds. The blocks are
  // not put back, since attaching requires an outline. SetOutline or AddOutline can fill the
  // record again.
  if (count == 1) {
    SetLength(0);
    PutU16LE(r + kFillOutlineCountAt, 0);
    SetEntry(0, kNewFillFirstOutlineAt);
    std::fill_n(r + kFillBoundsAt, kFillBoundsBytes, uint8_t{0});
    return rollback.Keep();
  }
  const uint32_t at = Entry(index);
  const uint32_t room = OutlineRoom(index);
  const uint32_t end = Length();
  // The first move closes the gap of the outline, the second the gap of its table entry, so later
  // outlines drop twice. With outlines at 52, 92 and 132, deleting the middle one of 40 bytes
  // leaves 52 and 132 in the table, then 50 and 130, then 50 and 90.
  MoveRecordBytes(at + room, -static_cast<int>(room), end - at - room);
  const int entryAt = kFillTableAt + kFillEntryBytes * (index + 1);
  MoveRecordBytes(entryAt, -kFillEntryBytes, end - room - entryAt);
  // The count goes down before the entries are corrected, so that the loops in AddToOutlineEntries
  // cover just the entries that remain.
  PutU16LE(r + kFillOutlineCountAt, static_cast<uint16_t>(count - 1));
  SetLength(end - room - kFillEntryBytes);
  AddToOutlineEntries(-kFillEntryBytes);
  AddToOutlineEntries(-static_cast<int>(room), index);
  RefreshBounds();
  if (!PutBackBlocks(taken, nullptr)) return false;
  return rollback.Keep();
}

// Overwrites an outline in place, which works without touching table or blocks because kind and
// length must both match. Use SpliceOutline when the length may differ.
bool CFillFigure::ReplaceOutline(int index, const uint8_t* record) {
  uint8_t* outline = GetOutline(index);
  if (!record || !outline || FillKindOf(record) != FillKindOf(outline)) return false;
  if (FillOwnLength(record) != FillOwnLength(outline)) return false;
  std::memcpy(outline, record, FillOwnLength(record));
  RefreshBounds();
  return true;
}

// An outline padded to an even length keeps its padding when it changes.
int CFillFigure::SpliceDelta(int index, const uint8_t* outline) const {
  const uint32_t oldLength = FillOwnLength(GetRecord() + Entry(index));
  const uint32_t room = OutlineRoom(index);
  const uint32_t newLength = FillOwnLength(outline);
  const uint32_t newRoom = room == oldLength ? newLength : FillRoundUpEven(newLength);
  return static_cast<int>(newRoom) - static_cast<int>(room);
}

bool CFillFigure::SpliceOutlineFits(int index, const uint8_t* outline) const {
  if (!outline || index < 0 || index >= GetOutlineCount()) return false;
  // A record of exactly kMaxFillBytes is accepted here, while adding, inserting and attaching stay
  // below that size.
  return int64_t{Length()} + SpliceDelta(index, outline) <= kMaxFillBytes;
}

// Swaps one outline for another of any length with the blocks left in place. A result that is too
// long raises an error instead of returning false. The bounds are not refreshed and no snapshot is
// taken; ApplyInfo does both around its call.
bool CFillFigure::SpliceOutline(int index, const uint8_t* outline) {
  if (!outline || !GetOutline(index)) return false;
  if (!SpliceOutlineFits(index, outline)) ThrowDocumentError(kFillTooLongError);
  // Delta and room are read before the copy, because both depend on the old outline and the old
  // table.
  const int delta = SpliceDelta(index, outline);
  const uint32_t room = OutlineRoom(index);
  const uint32_t newLength = FillOwnLength(outline);
  const uint32_t newRoom = static_cast<uint32_t>(static_cast<int>(room) + delta);
  const uint32_t at = Entry(index);
  const uint32_t tail = at + room;
  if (!MoveRecordBytes(tail, delta, Length() - tail)) return false;
  std::memcpy(GetRecord() + at, outline, newLength);
  std::fill(GetRecord() + at + newLength, GetRecord() + at + newRoom, uint8_t{0});
  // The table keeps its size, so entries up to this outline stay right; later outlines and the
  // blocks moved with the tail and shift by delta.
  for (int i = index + 1; i < GetOutlineCount() + BlockCount(); ++i) SetEntry(i, Entry(i) + delta);
  SetLength(Length() + delta);
  return true;
}

// The pointer leads into the record itself and is out of date as soon as an outline or block
// change moves bytes.
uint8_t* CFillFigure::GetOutline(int index) {
  if (index < 0 || index >= GetOutlineCount()) return nullptr;
  return GetRecord() + Entry(index);
}

// Copies the outline's own length without its padding; the buffer must have room for that many
// bytes.
bool CFillFigure::CopyOutline(int index, uint8_t* buffer) const {
  if (!buffer || index < 0 || index >= GetOutlineCount()) return false;
  const uint8_t* outline = GetRecord() + Entry(index);
  std::memcpy(buffer, outline, FillOwnLength(outline));
  return true;
}

// Gives the index of the first outline of kinds 1 to 4 or 6 to 9. An outline on plane 0 met before
// that ends the search with -1, even if a later one would qualify.
int CFillFigure::FindOutlineOfLineKind() {
  if (!IsFillRecord(GetRecord())) return -1;
  for (int i = 0; i < GetOutlineCount(); ++i) {
    const uint8_t* outline = GetOutline(i);
    if (outline[kPlaneAt] == 0) return -1;
    if (IsFillLineKind(FillKindOf(outline))) return i;
  }
  return -1;
}

// Blocks taken out and put back around an outline change.

bool CFillFigure::BlocksWithin() const {
  const uint32_t tableEnd = kFillTableAt + kFillEntryBytes * (GetOutlineCount() + BlockCount());
  // A gradation block is read up to the end of its axis, a pattern block's
  // head gives its size.
  constexpr uint32_t kGradationAxisBytes = kFillGradationEndAt + 8;
  const uint32_t head = HasGradationFlag() ? kGradationAxisBytes : kUserPatternHeadBytes;
  for (int k = 0; k < BlockCount(); ++k) {
    const uint32_t at = Entry(GetOutlineCount() + k);
    if (at < tableEnd || at + head > Length()) return false;
  }
  return true;
}

// Moves the blocks into taken and leaves a record of outlines only. False means that the offsets
// or sizes do not fit the record, and the caller gives up the change.
bool CFillFigure::TakeOutBlocks(TakenBlocks* taken) {
  if (BlockCount() == 0) return true;
  if (!BlocksWithin()) return false;
  if (HasGradationFlag()) {
    taken->kind = TakenBlocks::Kind::kGradation;
    return ExtractGradationBlock(&taken->length, taken->bytes.data());
  }
  taken->kind = TakenBlocks::Kind::kPattern;
  return ExtractPatternBlocks(&taken->count, &taken->length, &taken->sizeMask, taken->bytes.data());
}

// With a gradation given, its axis is computed anew from the current bounds, so the bounds must
// have been refreshed before. Without one the saved block goes back with its old axis.
bool CFillFigure::PutBackBlocks(TakenBlocks& taken, const CGradation* gradation) {
  switch (taken.kind) {
    case TakenBlocks::Kind::kPattern:
      return AttachPatternBlocks(taken.count, taken.length, taken.sizeMask, taken.bytes.data());
    case TakenBlocks::Kind::kGradation:
      return gradation ? ApplyGradation(*gradation) : AttachGradationBlock(taken.bytes.data());
    case TakenBlocks::Kind::kNone:
    default:
      return true;
  }
}

// Attached blocks.

int CFillFigure::GetAttachedBlocksSize() const {
  const int blocks = BlockCount();
  if (blocks == 0) return 0;
  const uint8_t* r = GetRecord();
  const int first = GetOutlineCount();
  if (HasGradationFlag()) return ReadU16LE(r + Entry(first) + kFillGradationLengthAt);
  int size = 0;
  for (int k = 0; k < blocks; ++k) {
    const uint8_t* block = r + Entry(first + k);
    size += block[0] * block[1] / 8 + kUserPatternHeadBytes;
  }
  return size;
}

bool CFillFigure::GetPatternSizeMask(int* sizeMask) const {
  if (!sizeMask) return false;
  *sizeMask = 0;
  for (int k = 0; k < BlockCount(); ++k) {
    const int index = CUserPattern::SizeIndexOf(GetRecord()[Entry(GetOutlineCount() + k)]);
    if (index >= 0) *sizeMask |= 1 << index;
  }
  return true;
}

uint8_t* CFillFigure::GetFirstAttachedBlock(uint8_t* record) { return FillFirstBlockOf(record); }

// Expects the blocks back to back in the order of CUserPattern::kSizes, with bit i of the mask set
// for size i. A mask of 5 means the blocks of sizes 0 and 2, the second entry lying one size-0
// block behind the first. The checks all come before the first change, so a refusal leaves the
// record as it was.
bool CFillFigure::AttachPatternBlocks(int count, int length, int sizeMask, const uint8_t* data) {
  if (count < 0 || length < 0 || (length > 0 && !data)) return false;
  if (BlockCount() != 0 || GetOutlineCount() == 0) return false;
  if (length + kFillEntryBytes * count + Length() >= static_cast<int>(kMaxFillBytes)) return false;
  // The entries follow the mask's sizes: it must describe exactly the data.
  int described = 0;
  for (int i = 0; i < CUserPattern::kSizeCount; ++i) {
    if (sizeMask & (1 << i)) described += UserPatternBlockBytes(CUserPattern::kSizes[i]);
  }
  const int sizes = std::popcount(static_cast<unsigned>(sizeMask & 0xF));
  if (sizes != count || described != length || (sizeMask & ~0xF) != 0) return false;
  if (!OpenTableEntries(count)) return false;
  const uint32_t at = Length();
  if (length > 0) std::memcpy(GetRecord() + at, data, length);
  uint32_t entry = at;
  int slot = GetOutlineCount();
  for (int i = 0; i < CUserPattern::kSizeCount; ++i) {
    if (!(sizeMask & (1 << i))) continue;
    SetEntry(slot++, entry);
    entry += UserPatternBlockBytes(CUserPattern::kSizes[i]);
  }
  SetLength(at + length);
  ClearPatternFields();
  // Set last, because the opening of the table relied on a count of 0 and ClearPatternFields
  // resets it.
  GetRecord()[kFillExtraCountAt] = static_cast<uint8_t>(count);
  return true;
}

// Copies the blocks as one run, starting at the first block's offset. Count and size mask are read
// before the removal, since both depend on fields and table entries that it clears.
bool CFillFigure::ExtractPatternBlocks(int* count, int* length, int* sizeMask, uint8_t* buffer) {
  if (!count || !length || !sizeMask || !buffer || BlockCount() == 0) return false;
  const int size = GetAttachedBlocksSize();
  const uint32_t first = Entry(GetOutlineCount());
  if (size > kPatternBufferBytes || first + size > Length()) return false;
  std::memcpy(buffer, GetRecord() + first, size);
  *count = BlockCount();
  *length = size;
  GetPatternSizeMask(sizeMask);
  RemoveAttachedBlocks();
  ClearPatternFields();
  return true;
}

bool CFillFigure::RemoveAttachedBlocks() {
  if (BlockCount() == 0) return false;
  const int size = GetAttachedBlocksSize();
  CloseBlockEntries();
  // Closing the entries left the block data as the last bytes of the record, so shortening the
  // length drops them.
  SetLength(Length() - size);
  GetRecord()[kFillExtraCountAt] = 0;
  return true;
}

// Works out the block's length from its form and writes it into the caller's block, so the stored
// length need not be right beforehand. Refused while a block is attached or no outline exists. On
// success the gradation flag is set and the pattern fields are cleared.
bool CFillFigure::AttachGradationBlock(uint8_t* block) {
  if (!block || BlockCount() != 0 || GetOutlineCount() == 0) return false;
  const int form = ReadU16LE(block);
  int length = kGradationTwoColourBytes;
  if (form == kGradationFormTransitions) {
    const int stops = ReadU16LE(block + kGradationColourCountAt);
    // The count includes both end colours, so fewer than 2 cannot be a transition block.
    if (stops < kGradationEndColours) return false;
    length = kTransitionEntryBytes * stops + kGradationTransitionHeadBytes;
  } else if (form != kGradationFormTwoColours) {
    return false;
  }
  if (length > kGradationBufferBytes) return false;
  PutU16LE(block + kFillGradationLengthAt, static_cast<uint16_t>(length));
  if (length + Length() + kFillEntryBytes >= static_cast<int>(kMaxFillBytes)) return false;
  if (!OpenTableEntries(1)) return false;
  const uint32_t at = Length();
  std::memcpy(GetRecord() + at, block, length);
  SetEntry(GetOutlineCount(), at);
  SetLength(at + length);
  PutU16LE(GetRecord() + kFillFlagsAt,
           static_cast<uint16_t>(ReadFillFlags(GetRecord()) | kFillGradation));
  ClearPatternFields();
  GetRecord()[kFillExtraCountAt] = 1;
  return true;
}

// Takes the block out but leaves the gradation flag set, so the fill still reads as a gradation
// until AttachGradationBlock or a change of flags follows.
bool CFillFigure::ExtractGradationBlock(int* length, uint8_t* buffer) {
  if (!length || !buffer || BlockCount() == 0) return false;
  const uint32_t first = Entry(GetOutlineCount());
  const int size = ReadU16LE(GetRecord() + first + kFillGradationLengthAt);
  if (size > kGradationBufferBytes || first + size > Length()) return false;
  std::memcpy(buffer, GetRecord() + first, size);
  *length = size;
  RemoveGradationBlock();
  ClearPatternFields();
  return true;
}

bool CFillFigure::RemoveGradationBlock() {
  if (BlockCount() == 0) return false;
  const int size = ReadU16LE(GetRecord() + Entry(GetOutlineCount()) + kFillGradationLengthAt);
  CloseBlockEntries();
  SetLength(Length() - size);
  GetRecord()[kFillExtraCountAt] = 0;
  return true;
}

// Raw records.

std::optional<CFillFigure::GradationParameters> CFillFigure::GetGradationParameters(
    const uint8_t* record) {
  if (!IsFillRecord(record)) return std::nullopt;
  const int blocks = record[kFillExtraCountAt];
  // Without a block the code byte alone gives the settings. With one block they are derived from
  // its axis and the fill's bounds, and with more than one there is no answer, since a gradation
  // has a single block. The block's offset must be valid here; GetGradationInfo checks it
  // beforehand.
  if (blocks == 0) {
    const GradationSettings s = GradationSettingsOfCode(record[kFillGradationCodeAt]);
    return GradationParameters{s.type, s.centerX, s.centerY, s.slantAngle};
  }
  if (blocks > 1) return std::nullopt;
  const uint8_t* block = FillFirstBlockOf(record);
  const GradationAxis axis = ReadGradationAxis(block);
  const uint8_t* box = record + kFillBoundsAt;
  GradationParameters p;
  p.centerX = GradationCentrePercent(axis.centreX, ReadI32LE(box), ReadI32LE(box + 8));
  p.centerY = GradationCentrePercent(axis.centreY, ReadI32LE(box + 4), ReadI32LE(box + 12));
  // The type is needed before the slant, which is measured differently for types 1 and 3.
  p.type = GradationTypeOfShapeCode(record[kFillGradationCodeAt], axis);
  p.slantAngle = GradationSlantOfAxis(p.type, axis);
  return p;
}

std::optional<CFillFigure::GradationGeometry> CFillFigure::ComputeGradationGeometry(
    const uint8_t* record, const GradationParameters& p) {
  if (!record) return std::nullopt;
  const uint8_t* box = record + kFillBoundsAt;
  const std::optional<GradationAxis> axis =
      ComputeGradationAxis(int64_t{ReadI32LE(box + 8)} - ReadI32LE(box),
                           int64_t{ReadI32LE(box + 12)} - ReadI32LE(box + 4),
                           GradationSettings{p.type, p.centerX, p.centerY, p.slantAngle});
  if (!axis) return std::nullopt;
  return GradationGeometry{GradationCodeOfType(p.type), *axis};
}

// Reads the settings from the axis and computes the axis again from them, so it settles on whole
// percents and degrees: a centre at 33.4 percent comes back at 33. Code byte and axis are
// rewritten in place and the block keeps its size. Null when the record does not have the flag and
// exactly one block.
uint8_t* CFillFigure::RefreshGradationBlock(uint8_t* record) {
  if (!IsFillRecord(record) || !(ReadFillFlags(record) & kFillGradation) ||
      record[kFillExtraCountAt] != 1) {
    return nullptr;
  }
  const std::optional<GradationParameters> p = GetGradationParameters(record);
  const std::optional<GradationGeometry> geometry =
      p ? ComputeGradationGeometry(record, *p) : std::nullopt;
  if (!geometry) return nullptr;
  uint8_t* block = FillFirstBlockOf(record);
  record[kFillGradationCodeAt] = geometry->shapeCode;
  WriteGradationAxis(block, geometry->axis);
  return block;
}

// The gradation flag is looked at first, so a fill with the flag and an attached block counts as a
// gradation, not as a pattern.
int CFillFigure::GetFillType(const uint8_t* record) {
  if (!IsFillRecord(record)) return kNotAFill;
  if (ReadFillFlags(record) & kFillGradation) return kGradationFill;
  if (record[kFillExtraCountAt] != 0 || record[kFillPatternIndexAt] != 0) return kPatternFill;
  return kPlainFill;
}

// Interior.

bool CFillFigure::GetInteriorInfo(CInterior* interior, bool attributesOnly) {
  if (!interior || !IsFillRecord(GetRecord())) return false;
  interior->m_displayFrame = 1;
  interior->m_arcFillMode = static_cast<int16_t>(ArcFillMode(GetRecord()));
  interior->m_interiorType =
      HasGradationFlag() ? CInterior::kGradationInterior : CInterior::kPatternInterior;
  interior->m_fillStyle = (ReadFillFlags(GetRecord()) & kFillStyle2) ? 2 : 1;
  if (!attributesOnly) {
    // Both getters are called, but each refuses a fill of the other sort, so the part that does
    // not apply keeps what it held before.
    GetPatternInfo(&interior->Pattern());
    GetGradationInfo(&interior->Gradation());
  }
  return true;
}

bool CFillFigure::GetPatternInfo(CPattern* pattern) {
  const uint8_t* r = GetRecord();
  if (!pattern || !IsFillRecord(r) || HasGradationFlag()) return false;
  pattern->m_color = ReadU32LE(r + kFillColourAt) & kFillColourMask;
  pattern->m_backgroundColor = ReadU32LE(r + kFillSecondColourAt) & kFillColourMask;
  pattern->m_transparent = (ReadFillFlags(r) & kFillTransparent) ? 1 : 0;
  if (BlockCount() == 0) {
    // Styles count from 1 and the record's index from 0; ApplyPatternStyle takes the 1 off again.
    pattern->m_patternStyle = static_cast<int16_t>(r[kFillPatternIndexAt] + 1);
    return true;
  }
  pattern->m_patternStyle = CPattern::kUserPatternStyle;
  const uint32_t first = Entry(GetOutlineCount());
  // Held to at least first, so that the span's length cannot go below 0 when the block's offset
  // lies past the record's end.
  const uint32_t end = std::max<uint32_t>(first, Length());
  ReadUserPatternBlocks(std::span<const uint8_t>(r + first, end - first), BlockCount(),
                        &pattern->UserPattern());
  return true;
}

bool CFillFigure::GetGradationInfo(CGradation* gradation) {
  if (!gradation || !IsFillRecord(GetRecord()) || !HasGradationFlag() || !BlocksWithin()) {
    return false;
  }
  ReadGradation(gradation);
  return true;
}

// Fills the colours and the transition list from the record. The list is emptied even when the
// block has no transitions, so no older entries remain. Callers check the block offsets first with
// BlocksWithin.
void CFillFigure::ReadGradation(CGradation* gradation) {
  uint8_t* r = GetRecord();
  if (const std::optional<GradationParameters> p = GetGradationParameters(r)) {
    gradation->m_gradationType = static_cast<int16_t>(p->type);
    gradation->m_centerX = static_cast<int16_t>(p->centerX);
    gradation->m_centerY = static_cast<int16_t>(p->centerY);
    gradation->m_slantAngle = static_cast<int16_t>(p->slantAngle);
  }
  gradation->m_centerColor = ReadU32LE(r + kFillColourAt) & kFillColourMask;
  gradation->m_borderColor = ReadU32LE(r + kFillSecondColourAt) & kFillColourMask;
  TransitionColorList& list = gradation->m_colorList;
  list.clear();
  const uint8_t* block = BlockCount() == 1 ? FillFirstBlockOf(r) : nullptr;
  if (!block || ReadU16LE(block) != kGradationFormTransitions) return;
  const int entries = ReadU16LE(block + kGradationColourCountAt) - kGradationEndColours;
  // The number of entries that fit before the record ends; it limits a stored count that is
  // larger. A count below 2 makes entries negative and the loop does not run.
  const int room =
      (Length() - static_cast<int>(block - r) - kGradationTransitionsAt) / kTransitionEntryBytes;
  for (int k = 0; k < std::min(entries, room); ++k) {
    const uint8_t* entry = block + kGradationTransitionsAt + kTransitionEntryBytes * k;
    const TransitionColorEntry read{static_cast<int16_t>(ReadU16LE(entry)), ReadU32LE(entry + 2)};
    // Keeps the list sorted by position with one entry per position, the later one winning: stored
    // positions 60, 20, 60 give 20 and 60, the latter with the last colour.
    auto place = std::lower_bound(list.begin(), list.end(), read, [](const auto& a, const auto& b) {
      return a.position < b.position;
    });
    if (place != list.end() && place->position == read.position) {
      place->color = read.color;
    } else {
      list.insert(place, read);
    }
  }
}

// A negative style leaves the pattern alone, a positive one selects a stored pattern by index, and
// 0 attaches the user pattern's own blocks in place of those present.
bool CFillFigure::ApplyPatternStyle(const CPattern& pattern) {
  const int16_t style = pattern.m_patternStyle;
  if (style < 0) return true;
  if (style > 0) {
    // User-pattern blocks would be left without their count; a gradation
    // block stays for the caller to remove with the gradation flag.
    if (!HasGradationFlag() && BlockCount() > 0) RemoveAttachedBlocks();
    const uint8_t blocks = HasGradationFlag() ? static_cast<uint8_t>(BlockCount()) : 0;
    ClearPatternFields();
    GetRecord()[kFillPatternIndexAt] = static_cast<uint8_t>(style - 1);
    GetRecord()[kFillExtraCountAt] = blocks;
    return true;
  }
  // AttachPatternBlocks refuses a fill that still has blocks, so the old ones go first.
  if (BlockCount() > 0) RemoveAttachedBlocks();
  std::array<uint8_t, kUserPatternBlocksMaxBytes> data{};
  const UserPatternBlocksInfo info = WriteUserPatternBlocks(pattern.UserPattern(), data);
  return AttachPatternBlocks(info.count, info.length, info.sizeMask, data.data());
}

// Fields holding -1, and colours with a top-byte bit set, leave the record as it is, so a partly
// filled interior changes only what it names. An interior type other than the two tested leaves
// colours, pattern and gradation alone. One snapshot covers all steps.
bool CFillFigure::ApplyInterior(const CInterior& interior) {
  Rollback rollback(*this);
  uint8_t* r = GetRecord();
  if (interior.m_interiorType == CInterior::kPatternInterior) {
    const CPattern& pattern = interior.Pattern();
    if (FillColourGiven(pattern.m_color)) PutU32LE(r + kFillColourAt, pattern.m_color);
    if (FillColourGiven(pattern.m_backgroundColor)) {
      PutU32LE(r + kFillSecondColourAt, pattern.m_backgroundColor);
    }
    if (pattern.m_transparent != -1) {
      const uint16_t flags = ReadFillFlags(r);
      PutU16LE(r + kFillFlagsAt,
               pattern.m_transparent ? (flags | kFillTransparent) : (flags & ~kFillTransparent));
    }
    if (!ApplyPatternStyle(pattern)) return false;
  } else if (interior.m_interiorType == CInterior::kGradationInterior) {
    if (!ApplyGradation(interior.Gradation())) return false;
  }
  if (interior.m_displayFrame != -1) {
    // The plane is set on all outlines for a frame value other than -1; the value itself makes no
    // difference.
    for (int i = 0; i < GetOutlineCount(); ++i) GetOutline(i)[kPlaneAt] = kFillOutlinePlane;
  }
  if (interior.m_arcFillMode != -1) SetArcFillMode(r, interior.m_arcFillMode == 2 ? 2 : 1);
  if (interior.m_fillStyle != -1) {
    const uint16_t flags = ReadFillFlags(r);
    PutU16LE(r + kFillFlagsAt,
             interior.m_fillStyle == 2 ? (flags | kFillStyle2) : (flags & ~kFillStyle2));
  }
  return rollback.Keep();
}

bool CFillFigure::ApplyGradation(const CGradation& gradation) {
  // The axis follows from the record's bounds, so these must be up to date. Settings that give no
  // axis are refused before the record changes.
  const std::optional<GradationGeometry> geometry =
      ComputeGradationGeometry(GetRecord(), {gradation.m_gradationType, gradation.m_centerX,
                                             gradation.m_centerY, gradation.m_slantAngle});
  if (!geometry) return false;
  Rollback rollback(*this);
  // A block already attached is replaced, so that the record keeps one.
  if (BlockCount() > 0) RemoveAttachedBlocks();
  uint8_t* r = GetRecord();
  if (FillColourGiven(gradation.m_centerColor))
    PutU32LE(r + kFillColourAt, gradation.m_centerColor);
  if (FillColourGiven(gradation.m_borderColor)) {
    PutU32LE(r + kFillSecondColourAt, gradation.m_borderColor);
  }
  r[kFillGradationCodeAt] = geometry->shapeCode;
  std::vector<uint8_t> block =
      MakeGradationBlock(geometry->axis, GradationBlockTransitions(gradation.m_colorList));
  if (!AttachGradationBlock(block.data())) return false;
  return rollback.Keep();
}

// Changes a block the caller has already taken out, and attaches it when something was given: a
// type above 0 renews the axis, two given colours renew colours and transitions. Then 1 means
// attached and 0 refused. With nothing given, nothing is attached and the block's colour count is
// returned, 2 for the two-colour form. No snapshot is taken here.
int CFillFigure::ApplyGradationTo(const CGradation& gradation, uint8_t* block) {
  if (!block) return 0;
  bool given = false;
  if (gradation.m_gradationType > 0) {
    const std::optional<GradationGeometry> geometry =
        ComputeGradationGeometry(GetRecord(), {gradation.m_gradationType, gradation.m_centerX,
                                               gradation.m_centerY, gradation.m_slantAngle});
    if (!geometry) return 0;
    WriteGradationAxis(block, geometry->axis);
    GetRecord()[kFillGradationCodeAt] = geometry->shapeCode;
    given = true;
  }
  if (FillColourGiven(gradation.m_centerColor) && FillColourGiven(gradation.m_borderColor)) {
    const std::vector<figures::TransitionColour> transitions =
        GradationBlockTransitions(gradation.m_colorList);
    // Limits how many bytes the rebuilt block can bring into the caller's buffer, which must have
    // room for the largest one.
    if (transitions.size() > CTransitionColors::kMaxEntries) return 0;
    PutU32LE(GetRecord() + kFillColourAt, gradation.m_centerColor);
    PutU32LE(GetRecord() + kFillSecondColourAt, gradation.m_borderColor);
    // Starts from the axis now in the block, which is the new one when a type was given above.
    const std::vector<uint8_t> rebuilt = MakeGradationBlock(ReadGradationAxis(block), transitions);
    std::copy(rebuilt.begin(), rebuilt.end(), block);
    given = true;
  }
  if (given) return AttachGradationBlock(block) ? 1 : 0;
  return ReadU16LE(block) == kGradationFormTransitions ? ReadU16LE(block + kGradationColourCountAt)
                                                       : kGradationEndColours;
}

// Figure operations.

bool CFillFigure::GetBorder(CBorder* border, int* present) {
  if (!border) return false;
  if (present) *present = 0;
  bool first = true;
  for (int i = 0; i < GetOutlineCount(); ++i) {
    const uint8_t* outline = GetOutline(i);
    const int kind = FillKindOf(outline);
    CBorder read;
    int readPresent = 0;
    if (HasOwnLine(kind)) {
      ReadLineAttributes(outline, &read, &readPresent);
    } else if (kind == kFillKind || kind == kFillCompositeKind) {
      std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(Document(), outline);
      if (!figure) continue;
      figure->GetBorder(&read, &readPresent);
    } else {
      continue;
    }
    if (readPresent == 1 && present) *present = 1;
    if (first) {
      border->CopyFrom(read);
      first = false;
    } else if (!border->MergeWith(read)) {
      break;
    }
  }
  return true;
}

bool CFillFigure::GetInterior(CInterior* interior, int* present) {
  if (!interior) return false;
  if (present) *present = 1;
  return GetInteriorInfo(interior, false);
}

bool CFillFigure::GetHandlePoints(FDMPOINT** points, int16_t* count) {
  if (!points || !count) return false;
  const uint8_t* box = GetRecord() + kFillBoundsAt;
  const int32_t left = ReadI32LE(box), top = ReadI32LE(box + 4);
  const int32_t right = ReadI32LE(box + 8), bottom = ReadI32LE(box + 12);
  // The corners run top left, bottom left, bottom right, top right. They live in the figure, so
  // the pointer handed out belongs to it and its content changes with the next call.
  corners_[0] = {left, top};
  corners_[1] = {left, bottom};
  corners_[2] = {right, bottom};
  corners_[3] = {right, top};
  *points = corners_;
  *count = 4;
  return true;
}

// The first outline that has a reference point supplies it. An outline for which no figure object
// can be made ends the search with false.
bool CFillFigure::GetReferencePoint(FDMPOINT* out) {
  if (!out) return false;
  for (int i = 0; i < GetOutlineCount(); ++i) {
    std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(Document(), GetOutline(i));
    if (!figure) return false;
    if (figure->GetReferencePoint(out)) return true;
  }
  return false;
}

void CFillFigure::GetVertexDirections(const CSelectionItem* item, FDMPOINT* position,
                                      double* toPrevious, double* toNext) {
  if (!item || !position || !toPrevious || !toNext) return;
  // The selection item's first child carries the outline's index as its number, and its own
  // children describe the place within that outline; so the child, not the item, is passed on.
  const CSelectionItem* child = item->FirstChild();
  const uint8_t* outline = child ? GetOutline(child->GetNumber()) : nullptr;
  if (!outline) return;
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(Document(), outline);
  if (figure) figure->GetVertexDirections(child, position, toPrevious, toNext);
}

bool CFillFigure::InsertVertex(FDMPOINT at, CSelectionItem* item) {
  CSelectionItem* child = item ? item->FirstChild() : nullptr;
  const uint8_t* outline = child ? GetOutline(child->GetNumber()) : nullptr;
  if (!outline) return false;
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(Document(), outline);
  if (!figure) return false;
  // A splice that refuses or raises after the outline's item took the
  // vertex puts the item back as it was.
  CSelectionItem before;
  before.TakeContentOf(*child);
  try {
    // The outline's figure object gets the vertex, and its longer record is then spliced into the
    // fill. SpliceOutline raises an error when the fill would grow too long, hence the catch as
    // well as the false path.
    if (figure->InsertVertex(at, child) && SpliceOutline(child->GetNumber(), figure->GetRecord())) {
      return true;
    }
  } catch (...) {
    child->TakeContentOf(before);
    throw;
  }
  child->TakeContentOf(before);
  return false;
}

int CFillFigure::FillInfo(CShapeInfo* info, int16_t part) {
  if (!info || !Document()) return 0;
  const bool geometry = part == kInfoAll || part == kInfoGeometry;
  const bool attributes = part == kInfoAll || part == kInfoAttributes;
  std::unique_ptr<CFigureObject> single;
  if (GetOutlineCount() == 1) single = CreateFigureObjectFromRecord(Document(), GetOutline(0));
  if (geometry) {
    if (single) {
      single->FillInfo(info, kInfoGeometry);
      // A single outline supplies the geometry, but lock and plane come from the fill: ApplyInfo
      // keeps outlines unlocked and on plane 255, so their own values say nothing about the
      // figure.
      info->m_locked = IsLocked() ? 1 : 0;
      info->m_planeNumber = GetPlaneNumber();
    } else {
      CFigureObject::FillInfo(info, kInfoGeometry);
    }
  }
  if (attributes) {
    if (single) single->FillInfo(info, kInfoAttributes);
    if (CInterior* interior = Document()->GetChangeInteriorObject()) {
      GetInteriorInfo(interior, false);
    }
  }
  return 1;
}

bool CFillFigure::ApplyInfo(const CShapeInfo& snapshot) {
  if (!CFigureObject::ApplyInfo(snapshot)) return false;
  // With several outlines, or none, there is no single outline to take the attributes, so only a
  // changed geometry is applied, to the fill as a whole.
  if (GetOutlineCount() != 1) {
    const CShapeInfo& current = *Document()->GetShapeInfo();
    return !HasGeometryChanged(snapshot, current) || ApplyGeometry(snapshot, current);
  }
  std::unique_ptr<CFigureObject> outline = CreateFigureObjectFromRecord(Document(), GetOutline(0));
  if (!outline || !outline->ApplyInfo(snapshot)) return false;
  uint8_t* applied = outline->GetRecord();
  // The snapshot carries the fill's own plane and lock, as FillInfo put them there, so the outline
  // is set back to plane 255 and unlocked before it returns to the record.
  applied[kPlaneAt] = kFillOutlinePlane;
  PutU16LE(applied, static_cast<uint16_t>(ReadU16LE(applied) & ~kFlagLocked));
  Rollback rollback(*this);
  if (!SpliceOutline(0, applied)) return false;
  // SpliceOutline leaves the bounds as they were. If the refresh raises, the snapshot undoes the
  // splice too.
  RefreshBounds();
  return rollback.Keep();
}

namespace {

constexpr int kCutGradationStartAt = 4;
constexpr int kCutGradationEndAt = 12;

// Keeps a cut piece's gradation where the source had it: the centre keeps
// its document position, held to the piece's bounding box; the distance it
// was moved is taken off the length of the axis (its direction kept, not
// below 0). The block's offsets count from the box's top-left corner.
void FillCutReanchorGradation(const uint8_t* source, uint8_t* piece) {
  // Both records need up-to-date bounds, since offsets are turned into document positions with the
  // source's box and back with the piece's. The axis is read from the source, so what AddOutline
  // computed for the piece is overwritten.
  if (!(ReadU16LE(source + kFillFlagsAt) & kFillGradation)) return;
  const uint8_t* from = CFillFigure::GetFirstAttachedBlock(const_cast<uint8_t*>(source));
  uint8_t* to = CFillFigure::GetFirstAttachedBlock(piece);
  if (!from || !to) return;
  auto corner = [](const uint8_t* fill, int at) { return ReadI32LE(fill + kFillBoundsAt + at); };
  const double centreX = corner(source, 0) + double(ReadI32LE(from + kCutGradationStartAt));
  const double centreY = corner(source, 4) + double(ReadI32LE(from + kCutGradationStartAt + 4));
  const double axisX =
      double(ReadI32LE(from + kCutGradationEndAt)) - ReadI32LE(from + kCutGradationStartAt);
  const double axisY =
      double(ReadI32LE(from + kCutGradationEndAt + 4)) - ReadI32LE(from + kCutGradationStartAt + 4);
  const double left = corner(piece, 0), top = corner(piece, 4);
  const double heldX = std::clamp(centreX, left, double(corner(piece, 8)));
  const double heldY = std::clamp(centreY, top, double(corner(piece, 12)));
  // For a source box at (0, 0) with the centre at (100, 50) and the end at (300, 50), and a piece
  // from x = 150 to 400, the centre is held at x = 150 and moved is 50. The length of 200 shrinks
  // to 150, scale 0.75, and the piece's offsets become (0, 50) and (150, 50): the end stays at 300
  // in the document.
  const double moved = std::hypot(centreX - heldX, centreY - heldY);
  const double length = std::hypot(axisX, axisY);
  // An axis of length 0 gets scale 0, which avoids the division and puts the end on the centre.
  const double scale = length > 0 ? std::max(0.0, length - moved) / length : 0.0;
  auto put = [to](int at, double x, double y) {
    PutI32LE(to + at, static_cast<int32_t>(x));
    PutI32LE(to + at + 4, static_cast<int32_t>(y));
  };
  put(kCutGradationStartAt, heldX - left, heldY - top);
  put(kCutGradationEndAt, heldX + axisX * scale - left, heldY + axisY * scale - top);
}

}  // namespace

bool CFillFigure::SplitInto(CCompositeFigure* inside, CCompositeFigure* outside,
                            const FDMRECT* area, int16_t mode) {
  if (!area) return false;
  // Fills the splitter cannot cut by their outlines take the base class's way of splitting.
  if (!FigureSplitter::CanCutFillOutlines(GetRecord())) {
    return CFigureObject::SplitInto(inside, outside, area, mode);
  }
  const uint32_t size = RecordByteSize(Store(), GetRecord());
  if (size == 0 || size > kMaxFillBytes) return false;
  FigureSplitter splitter(Store());
  CCompositeFigure* composites[2] = {inside, outside};
  // Side 0 is inside the area and side 1 outside; keeping only one side skips the other, whose
  // composite may then be null. Pieces already appended when a later step fails stay in their
  // composites.
  const bool wanted[2] = {mode != kSplitKeepOutside, mode != kSplitKeepInside};
  for (int side : {0, 1}) {
    if (!wanted[side]) continue;
    std::vector<FigureSplitter::FillOutlines> fills;
    if (!composites[side] || !splitter.SplitFillOutlines(GetRecord(), *area, side, &fills)) {
      return false;
    }
    for (const FigureSplitter::FillOutlines& outlines : fills) {
      // A copy of this fill keeps the interior blocks behind new outlines.
      CFillFigure piece;
      piece.SetDocument(Document());
      std::memcpy(piece.GetRecord(), GetRecord(), size);
      // Replaces all copied outlines by the piece's first one; the others follow one by one, since
      // only the first call may discard what was there.
      if (!piece.SetOutline(outlines.front().data())) return false;
      for (size_t i = 1; i < outlines.size(); ++i) {
        if (!piece.AddOutline(outlines[i].data())) return false;
      }
      // Runs after the last outline was added, when the piece's bounds are final.
      FillCutReanchorGradation(GetRecord(), piece.GetRecord());
      if (!AppendCompositeChild(Store(), composites[side]->GetRecord(), piece.GetRecord(),
                                ChildPlacement{.forced = true})) {
        return false;
      }
    }
  }
  return true;
}
