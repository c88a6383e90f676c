/*
 * Edits composite records: flat byte blocks holding a head, a table of 16-bit child offsets, the
 * children and an optional attached chain. Adding or removing a child goes through a working copy:
 * attached blocks are lifted out, bytes are spliced or cut, the store refreshes the bounds, the
 * blocks go back, and the result is copied over the caller's record. Splicing and cutting
 * therefore count on the children being the last thing in the record. Resizing a child instead
 * leaves the chain in and shifts its offset. Other functions extract or unwrap children, convert
 * measure lines, and read or write attached blocks.
 */
#include "figures/CompositeRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "shell/services/DocumentError.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillRecord.h"
#include "figures/FrameRecord.h"
#include "view/errors/LibraryErrors.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using shared::PutI32LE;
using shared::PutU16LE;
using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;

namespace figures {
namespace {

constexpr uint16_t kNewCompositeKindWord = 0x600B;
constexpr int32_t kNewCompositeSpare = -1;
// Display flags of the first word that a child copied out takes from its
// composite; with the plane byte, the store mark goes along.
constexpr uint16_t kExtractedFlags = 0x0100 | 0x0200 | 0x0C00;
constexpr uint16_t kPlaneByteMask = 0x00FF;
// What an unwrapped child takes over from its composite.
constexpr uint16_t kUnwrappedFirstWordMask = 0x00FF | 0x0100 | 0x0200 | 0x1000 | 0x2000 | 0x4000;
// The low byte of the kind word stays the child's own; a child word 0x0002 in a composite with
// 0x600B becomes 0x6002.
constexpr uint16_t kUnwrappedKindMask = 0xFF00;

bool IsKind(const uint8_t* r, shared::FigureKind kind) { return figures::RecordKindOf(r) == kind; }
bool IsComposite(const uint8_t* r) { return IsKind(r, shared::FigureKind::Composite); }
uint16_t Length(const uint8_t* r) { return ReadU16LE(r + kLengthAt); }
int ChildCount(const uint8_t* r) { return ReadU16LE(r + kCompositeCountAt); }
// Offsets count from the start of the composite, not from the end of the table, so each one must
// change when the table grows or shrinks.
uint16_t TableEntry(const uint8_t* r, int i) { return ReadU16LE(r + kCompositeTableAt + 2 * i); }
// The first byte behind the table, and the lowest offset a child can have: with three children 52
// + 2 * 3 = 58.
uint32_t TableEnd(const uint8_t* r) { return kCompositeTableAt + 2u * ChildCount(r); }
// Rounds up to even, so 7 gives 8 and 8 stays 8; children take up this padded room inside a
// composite.
uint32_t Padded(uint32_t length) { return length + (length & 1); }

// A snapshot of the table, to be taken before any bytes move, since the moves in a splice or cut
// run over table slots.
std::vector<uint16_t> Offsets(const uint8_t* r) {
  std::vector<uint16_t> offsets(ChildCount(r));
  for (size_t i = 0; i < offsets.size(); ++i) offsets[i] = TableEntry(r, static_cast<int>(i));
  return offsets;
}

// Writes the child count together with the entries. The bytes behind the table must already have
// been moved, because a longer table covers two bytes that used to belong to the first child.
void WriteTable(uint8_t* r, const std::vector<uint16_t>& offsets) {
  for (size_t i = 0; i < offsets.size(); ++i) {
    PutU16LE(r + kCompositeTableAt + 2 * i, offsets[i]);
  }
  PutU16LE(r + kCompositeCountAt, static_cast<uint16_t>(offsets.size()));
}

// A working copy of a composite with its attached blocks taken out; Commit
// refreshes the bounds, writes the blocks back and copies the result over
// the caller's record.
class CompositeWork {
 public:
  // Takes every attached block out once ReadTextBlocks has saved them. Splice and cut do not
  // adjust the chain offset, and an append places the child at the record's end, which would be
  // behind the chain if it were still there. One failed removal makes ok() false, and Commit then
  // refuses.
  CompositeWork(HFDM store, const uint8_t* record)
      : store_(store), tool_(store), bytes_(shared::kMaxCompositeBytes, 0) {
    std::memcpy(bytes_.data(), record, std::min<size_t>(Length(record), bytes_.size()));
    tool_.ReadTextBlocks(bytes_.data(), &saved_);
    if (saved_.empty()) return;
    for (int key = kFirstAttachedKey; key <= kLastAttachedKey; ++key) {
      if (!FdmSetFigureData(store_, bytes_.data(), key, nullptr, 0)) ok_ = false;
    }
  }

  bool ok() const { return ok_; }
  uint8_t* data() { return bytes_.data(); }

  // The caller's record is written last, so a failure in the refresh or in writing the blocks back
  // leaves it untouched. Only the new length is copied; after a removal the caller's buffer keeps
  // old bytes behind the shorter record.
  bool Commit(uint8_t* record) {
    if (!ok_ || !RefreshCompositeBounds(store_, bytes_.data())) return false;
    if (!saved_.empty() && !tool_.WriteTextBlocks(bytes_.data(), &saved_)) return false;
    std::memcpy(record, bytes_.data(), Length(bytes_.data()));
    return true;
  }

 private:
  HFDM store_;
  FigureRecordTool tool_;
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> saved_;
  bool ok_ = true;
};

// The shared path of append and insert. The limits are tested on the caller's record, whose length
// still includes the attached chain, before the working copy drops it. As the splice writes only
// to that copy, child may point into the caller's own composite.
bool AddChild(HFDM store, uint8_t* composite, int index, const uint8_t* child,
              ChildPlacement placement, bool insideTable) {
  if (!CanTakeCompositeChild(store, composite, child, placement.forced, insideTable)) return false;
  CompositeWork work(store, composite);
  uint16_t firstWord = placement.generated ? kGeneratedChildFirstWord : kChildFirstWord;
  if (!work.ok() || !SpliceCompositeChild(store, work.data(), index, child, firstWord)) {
    return false;
  }
  return work.Commit(composite);
}

}  // namespace

// The size test counts the two bytes of the new table entry and the pad byte. A composite of 27900
// bytes and a child of 97 give 27900 + 2 + 98 = 28000, which an append accepts and an insertion
// inside the table refuses.
bool CanTakeCompositeChild(HFDM store, const uint8_t* composite, const uint8_t* child, bool forced,
                           bool insideTable) {
  if (!composite || !child || !IsComposite(composite)) return false;
  int count = ChildCount(composite);
  // Forced lifts only this count limit; the size and lone-frame tests below still apply.
  if (!forced && count >= static_cast<int>(shared::kMaxCompositeChildren)) return false;
  uint32_t childLength = RecordByteSize(store, child);
  if (childLength == 0) return false;
  uint32_t grown = Length(composite) + 2 + Padded(childLength);
  uint32_t limit = insideTable ? kMaxInsertedCompositeBytes : shared::kMaxCompositeBytes;
  if (grown > limit) return false;
  // A lone frame gets in only as the first child, and then blocks any second one. Looking at child
  // 0 is enough when the count is 1, because these tests never let a lone frame gain a neighbour.
  if (IsLoneFrame(child) && count > 0) return false;
  return !(count == 1 && IsLoneFrame(CompositeChildAt(composite, 0)));
}

// Opens a gap of two bytes for the table entry and one of the padded child length at the insertion
// point. Example: one 10-byte child at 54, record length 64, and a 7-byte child going in at index
// 0. The new child lands at 56 with a pad byte at 63, the old one moves to 54 + 2 + 8 = 64, and
// the length becomes 74.
bool SpliceCompositeChild(HFDM store, uint8_t* r, int index, const uint8_t* child,
                          std::optional<uint16_t> firstWord) {
  uint32_t childLength = RecordByteSize(store, child);
  if (childLength == 0) return false;
  uint32_t length = Length(r);
  uint32_t tableEnd = TableEnd(r);
  uint32_t at = index >= ChildCount(r) ? length : TableEntry(r, index);
  // An insertion point inside the table or past the end means a damaged offset; it is refused
  // before any byte has moved.
  if (at < tableEnd || at > length) return false;
  uint32_t room = Padded(childLength);
  std::vector<uint16_t> offsets = Offsets(r);
  for (uint16_t& offset : offsets) {
    // Children in front of the insertion point move only by the new table entry; those at or
    // behind it also move by the room of the new child.
    offset = static_cast<uint16_t>(offset + 2 + (offset >= at ? room : 0));
  }
  offsets.insert(offsets.begin() + std::min(index, ChildCount(r)), static_cast<uint16_t>(at + 2));
  // The tail must move first. Shifting the front children up by two bytes writes over the first
  // two bytes at the insertion point, which would still belong to the tail.
  std::memmove(r + at + 2 + room, r + at, length - at);
  std::memmove(r + tableEnd + 2, r + tableEnd, at - tableEnd);
  uint8_t* placed = r + at + 2;
  std::memcpy(placed, child, childLength);
  if (room != childLength) placed[childLength] = 0;
  if (firstWord) {
    PutU16LE(placed, *firstWord);
    PutU16LE(placed + kKindWordAt,
             static_cast<uint16_t>(ReadU16LE(placed + kKindWordAt) & ~kContainerKindBits));
  }
  WriteTable(r, offsets);
  PutU16LE(r + kLengthAt, static_cast<uint16_t>(length + 2 + room));
  return true;
}

// The reverse of the splice. Example: children at 56 (10 bytes) and 66 (8 bytes), length 74;
// cutting index 0 moves the second to 66 - 2 - 10 = 54 and leaves a length of 62. The attached
// chain must be out, as its offset is not corrected here.
bool CutCompositeChild(HFDM store, uint8_t* r, int index) {
  if (index < 0 || index >= ChildCount(r)) return false;
  uint32_t length = Length(r);
  uint32_t tableEnd = TableEnd(r);
  uint32_t at = TableEntry(r, index);
  // The offset is checked before the child's size is read, so a damaged entry is refused without
  // looking at bytes outside the record.
  uint32_t childLength = at >= tableEnd && at < length ? RecordByteSize(store, r + at) : 0;
  uint32_t room = Padded(childLength);
  if (childLength == 0 || at + room > length) return false;
  std::vector<uint16_t> offsets = Offsets(r);
  offsets.erase(offsets.begin() + index);
  for (uint16_t& offset : offsets) {
    offset = static_cast<uint16_t>(offset - 2 - (offset > at ? room : 0));
  }
  // Here the front children move first, down into the freed table slot. Moving the tail first
  // would overwrite the last two bytes in front of the cut child.
  std::memmove(r + tableEnd - 2, r + tableEnd, at - tableEnd);
  std::memmove(r + at - 2, r + at + room, length - at - room);
  WriteTable(r, offsets);
  PutU16LE(r + kLengthAt, static_cast<uint16_t>(length - 2 - room));
  return true;
}

// Works directly on r with the attached chain in place. Example: a child at 56 with the next one
// at 66 and a new length of 13 needs 14 bytes, so the difference is 4 and everything from 66 on
// moves to 70. The new version must not lie inside r, because the bytes behind the child move
// before it is copied in.
ChildResize ResizeCompositeChild(HFDM store, uint8_t* r, int index, const uint8_t* changed) {
  if (!r || !changed || !IsComposite(r) || index < 0 || index >= ChildCount(r)) {
    return ChildResize::kRefused;
  }
  const uint32_t length = Length(r);
  const uint32_t at = TableEntry(r, index);
  const uint16_t chain = ReadU16LE(r + kCompositeAttachedOffsetAt);
  // The room ends at the next table entry, so children must be stored in table order; an entry
  // that puts the end before the child's own end is refused below.
  const uint32_t roomEnd = index + 1 < ChildCount(r) ? TableEntry(r, index + 1)
                           : chain != 0              ? chain
                                                     : length;
  const uint32_t oldLength = at >= TableEnd(r) && at < length ? RecordByteSize(store, r + at) : 0;
  const uint32_t newLength = RecordByteSize(store, changed);
  if (oldLength == 0 || newLength == 0 || roomEnd > length || at + oldLength > roomEnd) {
    return ChildResize::kRefused;
  }
  // Signed, because a shorter version gives a negative difference that pulls the tail down.
  const int64_t delta = int64_t{Padded(newLength)} - (roomEnd - at);
  if (length + delta > shared::kMaxCompositeBytes) return ChildResize::kTooLong;
  std::memmove(r + roomEnd + delta, r + roomEnd, length - roomEnd);
  std::memcpy(r + at, changed, newLength);
  if (Padded(newLength) != newLength) r[at + newLength] = 0;
  std::vector<uint16_t> offsets = Offsets(r);
  for (uint16_t& offset : offsets) {
    // Only later children move. The child itself keeps its offset, and the table keeps its size,
    // so there is no two-byte step here.
    if (offset > at) offset = static_cast<uint16_t>(offset + delta);
  }
  WriteTable(r, offsets);
  if (chain != 0) PutU16LE(r + kCompositeAttachedOffsetAt, static_cast<uint16_t>(chain + delta));
  PutU16LE(r + kLengthAt, static_cast<uint16_t>(length + delta));
  return ChildResize::kDone;
}

// Width and height are derived from the rectangle the store has just written, so the refresh must
// come first. When it fails, both fields keep their old values.
bool RefreshCompositeBounds(HFDM store, uint8_t* r) {
  if (!FdmRefreshFigure(store, r, 0)) return false;
  const uint8_t* b = r + kCompositeBoundsAt;
  // Bounds may lie anywhere in the 32-bit range; a span wider than the
  // field holds is kept at its largest value rather than wrapping negative.
  const auto span = [](int32_t low, int32_t high) {
    // The difference is formed in 64 bits: from -2000000000 to 2000000000 it is 4000000000, which
    // is stored as 2147483647.
    return static_cast<int32_t>(std::min<int64_t>(int64_t{high} - low, INT32_MAX));
  };
  PutI32LE(r + kCompositeWidthAt, span(ReadI32LE(b), ReadI32LE(b + 8)));
  PutI32LE(r + kCompositeHeightAt, span(ReadI32LE(b + 4), ReadI32LE(b + 12)));
  return true;
}

// Clears just the 52 bytes of the head; whatever lies behind them in the buffer stays, outside the
// record length.
void InitCompositeRecord(uint8_t* record) {
  if (!record) return;
  std::memset(record, 0, kNewCompositeBytes);
  PutU16LE(record, kChildFirstWord);
  PutU16LE(record + kKindWordAt, kNewCompositeKindWord);
  PutU16LE(record + kLengthAt, kNewCompositeBytes);
  PutI32LE(record + kCompositeSpareAt, kNewCompositeSpare);
}

int GroupObjectType(uint8_t subtype) {
  struct Row {
    uint8_t subtype;
    int type;
  };
  static constexpr Row kRows[] = {
      {kPlainGroup, 1}, {kUnitGroup, 2}, {kMeasureLine, 3}, {kSpecialFigure, 4}};
  for (const Row& row : kRows) {
    if (row.subtype == subtype) return row.type;
  }
  return 1;
}

bool IsSpecialFigureWithParameters(const uint8_t* r) {
  return IsComposite(r) && r[kCompositeSubtypeAt] == kSpecialFigure &&
         ReadU16LE(r + kCompositeAttachedSizeAt) != 0 &&
         ReadU16LE(r + kCompositeAttachedKeysAt) != 0;
}

// The two kinds are measured differently: a text frame by the 32-bit length in its head, an image
// frame by its signed data size alone. Exactly 6500 still shares a composite; 6501 does not.
bool IsLoneFrame(const uint8_t* r) {
  if (IsKind(r, shared::FigureKind::LargeTextFrame)) {
    return ReadU32LE(r + kLengthAt) > kLoneFrameThreshold;
  }
  if (IsKind(r, shared::FigureKind::LargeImageFrame)) {
    return ReadI32LE(r + kLargeImageDataSizeAt) > static_cast<int32_t>(kLoneFrameThreshold);
  }
  return false;
}

bool AppendCompositeChild(HFDM store, uint8_t* composite, const uint8_t* child,
                          ChildPlacement placement) {
  if (!composite) return false;
  return AddChild(store, composite, ChildCount(composite), child, placement, false);
}

// An index at or past the count is handed to the append, and so gets the wider limit of 28000
// bytes.
bool InsertCompositeChild(HFDM store, uint8_t* composite, int index, const uint8_t* child,
                          ChildPlacement placement) {
  if (!composite || index < 0) return false;
  if (index >= ChildCount(composite)) {
    return AppendCompositeChild(store, composite, child, placement);
  }
  return AddChild(store, composite, index, child, placement, true);
}

bool RemoveCompositeChild(HFDM store, uint8_t* composite, int index) {
  if (!composite || !IsComposite(composite)) return false;
  if (index < 0 || index >= ChildCount(composite)) return false;
  CompositeWork work(store, composite);
  if (!work.ok() || !CutCompositeChild(store, work.data(), index)) return false;
  return work.Commit(composite);
}

uint32_t ExtractCompositeChild(HFDM store, const uint8_t* composite, int index, uint8_t* out,
                               bool takePlane) {
  if (!composite || !out || !IsComposite(composite)) return 0;
  if (index < 0 || index >= ChildCount(composite)) return 0;
  const uint8_t* child = CompositeChildAt(composite, index);
  uint32_t length = RecordByteSize(store, child);
  if (length == 0) return 0;
  std::memcpy(out, child, length);
  uint16_t taken =
      takePlane ? (kExtractedFlags | kFlagStoreMark | kPlaneByteMask) : kExtractedFlags;
  // Bits in the mask come from the composite, the rest from the child. With takePlane the mask is
  // 0x4FFF, so child 0x10FF and composite 0x4103 give 0x5103; without it the mask is 0x0F00 and
  // the result is 0x11FF.
  uint16_t first =
      static_cast<uint16_t>((ReadU16LE(child) & ~taken) | (ReadU16LE(composite) & taken));
  PutU16LE(out, first);
  PutU16LE(out + kKindWordAt,
           static_cast<uint16_t>(ReadU16LE(out + kKindWordAt) & ~kContainerKindBits));
  return length;
}

// The result can be shorter than the child count, since generated parts and children without a
// readable size are skipped; positions in it need not match child indices.
std::vector<std::vector<uint8_t>> BreakUpComposite(HFDM store, const uint8_t* composite,
                                                   bool takePlane) {
  std::vector<std::vector<uint8_t>> children;
  if (!composite || !IsComposite(composite)) return children;
  for (int i = 0; i < ChildCount(composite); ++i) {
    const uint8_t* child = CompositeChildAt(composite, i);
    if (ReadU16LE(child) & kFlagGeneratedPart) continue;
    std::vector<uint8_t> copy(RecordByteSize(store, child));
    if (copy.empty()) continue;
    ExtractCompositeChild(store, composite, i, copy.data(), takePlane);
    children.push_back(std::move(copy));
  }
  return children;
}

// Unlike an extracted child, the unwrapped one keeps its own 0x0C00 bits but takes the
// generated-part flag and the high kind byte of the composite.
bool UnwrapSingleChild(HFDM store, uint8_t* r) {
  if (!r || !IsComposite(r) || ChildCount(r) != 1) return false;
  if (ReadU16LE(r + kCompositeAttachedSizeAt) != 0 ||
      ReadU16LE(r + kCompositeAttachedKeysAt) != 0) {
    return false;
  }
  const uint8_t* child = CompositeChildAt(r, 0);
  uint32_t length = RecordByteSize(store, child);
  if (length == 0) return false;
  // The child lies inside r, so it is copied out before its bytes are written over the head that
  // contains it.
  std::vector<uint8_t> copy(child, child + length);
  uint16_t first = static_cast<uint16_t>((ReadU16LE(child) & ~kUnwrappedFirstWordMask) |
                                         (ReadU16LE(r) & kUnwrappedFirstWordMask));
  uint16_t kind = static_cast<uint16_t>((ReadU16LE(child + kKindWordAt) & ~kUnwrappedKindMask) |
                                        (ReadU16LE(r + kKindWordAt) & kUnwrappedKindMask));
  PutU16LE(copy.data(), first);
  PutU16LE(copy.data() + kKindWordAt, kind);
  std::memcpy(r, copy.data(), length);
  return true;
}

// Works on a private copy, so a failed cut or refresh leaves the record as it was. The chain has
// to go before the children are cut, because the cut neither moves nor corrects its offset.
bool MeasureLineToPlainGroup(HFDM store, uint8_t* record) {
  if (!record || !IsComposite(record) || record[kCompositeSubtypeAt] != kMeasureLine) return false;
  std::vector<uint8_t> work(shared::kMaxCompositeBytes, 0);
  uint8_t* r = work.data();
  uint32_t length = Length(record);
  std::memcpy(r, record, length);
  uint32_t chainAt = ReadU16LE(r + kCompositeAttachedOffsetAt);
  uint32_t chainSize = ReadU16LE(r + kCompositeAttachedSizeAt);
  if (chainAt != 0 && chainSize != 0) {
    if (chainAt + chainSize > length) return false;
    std::memmove(r + chainAt, r + chainAt + chainSize, length - chainAt - chainSize);
    PutU16LE(r + kLengthAt, static_cast<uint16_t>(length - chainSize));
  }
  PutU16LE(r + kCompositeAttachedOffsetAt, 0);
  PutU16LE(r + kCompositeAttachedSizeAt, 0);
  PutU16LE(r + kCompositeAttachedKeysAt, 0);
  // Runs from the last child down, so a cut does not shift the indices still to be visited: with
  // parts 1 and 2 generated, 2 goes first and 1 keeps its index.
  for (int i = ChildCount(r) - 1; i >= 0; --i) {
    if ((ReadU16LE(CompositeChildAt(r, i)) & kFlagGeneratedPart) &&
        !CutCompositeChild(store, r, i)) {
      return false;
    }
  }
  r[kCompositeSubtypeAt] = kPlainGroup;
  if (!RefreshCompositeBounds(store, r)) return false;
  std::memcpy(record, r, Length(r));
  return true;
}

// The data is padded in a local copy, so the caller's bytes stay as they are. A 5-byte group
// information becomes 6 bytes, and a 10-byte macro text becomes 32 while a 40-byte one keeps its
// length.
bool SetAttachedBlock(HFDM store, uint8_t* composite, int key, std::span<const uint8_t> data) {
  if (!composite || !IsComposite(composite)) return false;
  if (key < kFirstAttachedKey || key > kLastAttachedKey) return false;
  if (data.empty()) return FdmSetFigureData(store, composite, key, nullptr, 0) != 0;
  std::vector<uint8_t> block(data.begin(), data.end());
  switch (key) {
    case kGroupNameKey:
      if (block.size() > kGroupNameBytes) return false;
      block.resize(kGroupNameBytes, 0);
      break;
    case kGroupInfoKey:
      block.resize(Padded(static_cast<uint32_t>(block.size())), 0);
      break;
    case kFigureMacroKey:
    case kEditMacroKey:
      block.resize(std::max<size_t>(block.size(), kMinMacroTextBytes), 0);
      break;
    case kParametersKey:
      if (block.size() > kMaxParametersBytes) return false;
      break;
    default:
      break;
  }
  return FdmSetFigureData(store, composite, key, block.data(), static_cast<int>(block.size())) != 0;
}

int GroupInfoSize(HFDM store, const uint8_t* composite) {
  if (!composite || !IsComposite(composite)) return 0;
  // A null buffer of size 0 asks for the length only; zero and negative answers both count as no
  // block.
  int length = FdmGetFigureData(store, composite, kGroupInfoKey, nullptr, 0);
  return length > 0 ? length + kAttachedEntryHeadBytes : 0;
}

// A key is copied when both the mask and the source name it; mask 0x0003 selects keys 1 and 2. All
// writes go to a working copy, so an error raised halfway leaves the target unchanged.
void CopyAttachedBlocks(HFDM store, uint8_t* target, const uint8_t* source, uint16_t keyMask) {
  if (!target || !source) ThrowDocumentError(kErrNotConnected);
  std::vector<uint8_t> work;
  std::vector<uint8_t> data;
  try {
    work.assign(shared::kMaxCompositeBytes, 0);
    // Reserved up front so that running out of memory is reported here as kNoBufferError, and
    // later resizes up to this size need no allocation.
    data.reserve(shared::kMaxCompositeBytes);
  } catch (const std::bad_alloc&) {
    ThrowDocumentError(kNoBufferError);
  }
  std::memcpy(work.data(), target, Length(target));
  const uint16_t sourceKeys = ReadU16LE(source + kCompositeAttachedKeysAt);
  for (int key = kFirstAttachedKey; key <= kLastAttachedKey; ++key) {
    if (!(keyMask & AttachedKeyBit(key)) || !(sourceKeys & AttachedKeyBit(key))) continue;
    // A block the source's keys name but the store cannot read is refused
    // with the store's own error, as is a block it cannot write.
    const int length = FdmGetFigureData(store, source, key, nullptr, 0);
    if (length <= 0) RaiseFigureStoreError(store);
    data.resize(length);
    if (FdmGetFigureData(store, source, key, data.data(), length) != length) {
      RaiseFigureStoreError(store);
    }
    if (FdmSetFigureData(store, work.data(), key, data.data(), length)) continue;
    // The last error is read directly after the failed write, before another store call could
    // replace it.
    if (FdmGetLastError(store) == FDM_ERROR_TOO_LARGE) ThrowDocumentError(kCompositeTooLargeError);
    RaiseFigureStoreError(store);
  }
  std::memcpy(target, work.data(), Length(work.data()));
}

}  // namespace figures

using namespace figures;

// Example: a chain at 100 with size 36 ends at 136; a key-1 entry of 20 bytes, head included,
// leads to the next entry at 120. Keys ascend, so the walk can stop at the first one not below the
// asked key.
const uint8_t* FindAttachedBlock(const uint8_t* r, int key) {
  if (!r || !IsComposite(r) || key < kFirstAttachedKey || key > kLastAttachedKey) return nullptr;
  uint32_t at = ReadU16LE(r + kCompositeAttachedOffsetAt);
  uint32_t size = ReadU16LE(r + kCompositeAttachedSizeAt);
  if (at == 0 || size == 0 || !(ReadU16LE(r + kCompositeAttachedKeysAt) & AttachedKeyBit(key))) {
    return nullptr;
  }
  // Clipped to the record length, so an overlong chain size cannot lead the walk past the record.
  uint32_t end = std::min<uint32_t>(at + size, Length(r));
  while (at + kAttachedEntryHeadBytes <= end) {
    if (ReadU16LE(r + at) >= key) return r + at;
    uint16_t entrySize = ReadU16LE(r + at + 2);
    // An entry size of 0 would keep the walk on the same entry forever.
    if (entrySize < kAttachedEntryHeadBytes) break;
    at += entrySize;
  }
  return nullptr;
}

uint8_t* FindAttachedBlock(uint8_t* record, int key) {
  return const_cast<uint8_t*>(FindAttachedBlock(static_cast<const uint8_t*>(record), key));
}

const uint8_t* CompositeChildAt(const uint8_t* composite, int i) {
  return composite + TableEntry(composite, i);
}

uint8_t* CompositeChildAt(uint8_t* composite, int i) {
  return composite + TableEntry(composite, i);
}

// Each offset is relative to its own container, so the result is their sum: a child at 60 with an
// outline at 40 inside it gives 100.
int32_t ResolveChildPath(const uint8_t* record, const int path[3], const uint8_t** out) {
  if (!record || !path || !out) return -1;
  const uint8_t* current = record;
  int32_t total = 0;
  for (int step = 1; step <= 2; ++step) {
    bool fill = IsKind(current, shared::FigureKind::Fill);
    bool group = IsComposite(current) && current[kCompositeSubtypeAt] != kMeasureLine;
    // Tested before the index is read, so a path step of -1 does no harm once a record without
    // children has been reached; a measure line counts as such a record.
    if (!fill && !group) break;
    int count = ReadU16LE(current + (fill ? kFillOutlineCountAt : kCompositeCountAt));
    int index = path[step];
    if (index < 0 || index >= count) return -1;
    uint16_t offset = ReadU16LE(current + (fill ? kFillTableAt : kCompositeTableAt) + 2 * index);
    current += offset;
    total += offset;
  }
  *out = current;
  return total;
}

namespace {

constexpr int kArrowCompositeSubKind = 3;
constexpr int kOpenHeadPoints = 3;
constexpr int kClosedHeadPoints = 5;
constexpr int kOpenHeadTip = 1;
constexpr int kClosedHeadTip = 0;
constexpr int kEllipseCentreAt = 16;
constexpr int kHeadAtSecondPoint = 1;
constexpr int kHeadAtFirstPoint = 2;

// The tip of a head record; false for a record that is no head.
bool ArrowHeadTip(const uint8_t* head, FDMPOINT* tip) {
  switch (figures::RecordKindOf(head)) {
    case shared::FigureKind::Polyline: {
      const int count = ReadU16LE(head + figures::kCountAt);
      int at = -1;
      if (count == kOpenHeadPoints) at = kOpenHeadTip;
      if (count == kClosedHeadPoints) at = kClosedHeadTip;
      if (at < 0) return false;
      *tip =
          figures::ReadRecordPoint(head + figures::kListPointsAt + figures::kRecordPointBytes * at);
      return true;
    }
    case shared::FigureKind::Circle:
      *tip = figures::ReadRecordPoint(head + kEllipseCentreAt);
      return true;
    case shared::FigureKind::Fill:
      if (ReadU16LE(head + figures::kFillOutlineCountAt) != 1) return false;
      return ArrowHeadTip(FillOutlineAt(head, 0), tip);
    default:
      return false;
  }
}

}  // namespace

// The result tells an arrow composite without matching heads (0) from a record that is no arrow
// composite (-1). The record must not be null.
int ArrowCompositeSide(const uint8_t* record) {
  if (figures::RecordKindOf(record) != shared::FigureKind::Composite ||
      record[figures::kCompositeSubtypeAt] != kArrowCompositeSubKind) {
    return -1;
  }
  const int count = ReadU16LE(record + figures::kCompositeCountAt);
  if (count < 1) return -1;
  const uint8_t* line = CompositeChildAt(record, 0);
  if (figures::RecordKindOf(line) != shared::FigureKind::Line) return -1;
  const FDMPOINT first = figures::ReadRecordPoint(line + figures::kLineFirstAt);
  const FDMPOINT second = figures::ReadRecordPoint(line + figures::kLineSecondAt);
  int side = 0;
  for (int i = 1; i < count; ++i) {
    FDMPOINT tip{};
    if (!ArrowHeadTip(CompositeChildAt(record, i), &tip)) continue;
    // Coordinates must match exactly. The two tests are independent, so on a line whose end points
    // coincide one head sets both bits and gives 3.
    if (tip.x == second.x && tip.y == second.y) side |= kHeadAtSecondPoint;
    if (tip.x == first.x && tip.y == first.y) side |= kHeadAtFirstPoint;
  }
  return side;
}
