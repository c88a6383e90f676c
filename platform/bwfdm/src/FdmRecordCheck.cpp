// The one check of a record that a caller hands the store. Records come from
// files, the clipboard and macros, so every count and offset in them is
// checked against the record's own length before anything behind that
// length field is read.
#include <algorithm>
#include <limits>
#include <vector>

#include "FdmRecord.h"
#include "bwfdm/FdmError.h"

namespace fdm {
namespace {

constexpr uint32_t kHeadBytes = kLengthAt;  // plane, flags and kind word

[[noreturn]] void Bad() { Fail(FDM_ERROR_BAD_RECORD); }

// A byte range [begin, end) of a container.
struct Span {
  uint32_t begin;
  uint32_t end;
};

// The parts of a container (children, extra blocks, attached chain) may not
// overlap: a table naming one part twice would make every walk over nested
// containers repeat work without bound.
void CheckDisjoint(std::vector<Span>& parts) {
  std::sort(parts.begin(), parts.end(), [](Span a, Span b) { return a.begin < b.begin; });
  for (size_t i = 1; i < parts.size(); ++i) {
    if (parts[i].begin < parts[i - 1].end) Bad();
  }
}

// Entries of an attached chain tile [begin, end) exactly, with known keys.
void CheckChain(const uint8_t* r, uint32_t begin, uint32_t end) {
  for (uint32_t at = begin; at < end;) {
    if (end - at < kAttachedEntryHead) Bad();
    int key = ReadU16LE(r + at);
    uint32_t size = ReadU16LE(r + at + 2);
    if (key < kFirstAttachedKey || key > kLastAttachedKey || size < kAttachedEntryHead ||
        size > end - at) {
      Bad();
    }
    at += size;
  }
}

// How far a check goes: the whole record with every child, or the record's
// own fields (its length, counts and table, where its children begin) for a
// caller that only asks a record's size.
enum class Depth { kWhole, kOwnFields };

void CheckWithin(const uint8_t* r, uint32_t room, Depth depth);

// Kinds 0-9: points, vertex types and user line style within the length;
// the attached area, from its offset to the end, behind the kind's fixed
// fields. What the area holds is checked by the entries that read it as a
// chain.
void CheckPointBuilt(const uint8_t* r, uint32_t whole) {
  if (ContentLength(r) > whole) Bad();
  uint32_t attached = ReadU16LE(r + kAttachedOffsetAt);
  if (attached != 0 && (attached < FixedBytes(KindOf(r)) || attached > whole)) Bad();
}

// A child of a container at table entry i: behind the table, inside the
// container, and when the whole record is checked itself a whole record.
Span CheckChild(const uint8_t* r, int i, uint32_t tableEnd, uint32_t whole, Depth depth) {
  uint32_t offset = ChildOffset(r, i);
  if (offset < tableEnd || offset >= whole) Bad();
  if (depth == Depth::kOwnFields) return {offset, offset + 1};
  CheckWithin(r + offset, whole - offset, depth);
  // A frame whose text lies in the text block is its 72-byte head here too:
  // the store owns its area as it owns a stored frame's.
  return {offset, offset + WholeSize(r + offset)};
}

// A fill's table (outlines, then extra blocks) within its length, and its
// outlines; the extra blocks (pattern and gradation data) are checked by the
// painting that reads them, which leaves a block out of place unpainted.
void CheckFill(const uint8_t* r, uint32_t whole, Depth depth) {
  uint32_t outlines = ReadU16LE(r + kContainerCountAt);
  uint32_t extras = r[kFillExtraCountAt];
  uint32_t tableEnd = ChildTableEnd(r, outlines + extras);
  if (tableEnd > whole) Bad();
  std::vector<Span> parts;
  for (uint32_t i = 0; i < outlines; ++i) {
    parts.push_back(CheckChild(r, i, tableEnd, whole, depth));
  }
  if (depth == Depth::kWhole) CheckDisjoint(parts);
}

void CheckComposite(const uint8_t* r, uint32_t whole, Depth depth) {
  uint32_t count = ReadU16LE(r + kContainerCountAt);
  uint32_t tableEnd = ChildTableEnd(r, count);
  if (tableEnd > whole) Bad();
  std::vector<Span> parts;
  uint32_t chain = ReadU16LE(r + kCompositeAttachedOffsetAt);
  if (chain != 0) {
    uint32_t size = ReadU16LE(r + kCompositeAttachedSizeAt);
    if (chain < tableEnd || chain > whole || size > whole - chain) Bad();
    CheckChain(r, chain, chain + size);
    parts.push_back({chain, chain + size});
  }
  for (uint32_t i = 0; i < count; ++i) {
    Span child = CheckChild(r, i, tableEnd, whole, depth);
    // The chain follows the children: rewriting it moves what lies behind
    // it, and a child there would lose its place in the table.
    if (chain != 0 && child.end > chain) Bad();
    parts.push_back(child);
  }
  if (depth == Depth::kWhole) CheckDisjoint(parts);
}

// The record, read in room bytes, must hold its own fields.
void CheckWithin(const uint8_t* r, uint32_t room, Depth depth) {
  if (room < kHeadBytes) Bad();
  int kind = KindOf(r);
  uint32_t fixed = FixedBytes(kind);
  if (fixed == 0 || room < LengthFieldEnd(kind)) Bad();
  uint32_t whole = WholeSize(r);
  if (whole < fixed || whole > SizeLimit(kind) || whole > room) Bad();
  if (kind == kReference) {
    // Its u16 length is 42, or still 0 in a record built before the store
    // first placed it; anything else contradicts the kind.
    uint16_t length = ReadU16LE(r + kLengthAt);
    if (length != 0 && length != kReferenceBytes) Bad();
  } else if (kind <= kBezier) {
    CheckPointBuilt(r, whole);
  } else if (kind == kFill) {
    CheckFill(r, whole, depth);
  } else if (kind == kComposite) {
    CheckComposite(r, whole, depth);
  }
}

}  // namespace

// The caller vouches for the bytes its record's own length field names, and
// for nothing more: the room of a top-level record is that length.
void CheckLayout(const uint8_t* r) {
  CheckWithin(r, std::numeric_limits<uint32_t>::max(), Depth::kWhole);
}

void CheckEntryRecord(const uint8_t* r, uint32_t length) {
  CheckWithin(r, length, Depth::kWhole);
  if (WholeSize(r) != length) Bad();
}

uint32_t CheckedWholeSize(const void* record) {
  if (!record) Fail(FDM_ERROR_BAD_ARGUMENT);
  const auto* r = static_cast<const uint8_t*>(record);
  CheckWithin(r, std::numeric_limits<uint32_t>::max(), Depth::kOwnFields);
  return WholeSize(r);
}

void CheckAttachedChain(const uint8_t* r) {
  uint32_t attached = ReadU16LE(r + kAttachedOffsetAt);
  if (KindOf(r) <= kBezier && attached != 0) CheckChain(r, attached, WholeSize(r));
}

uint32_t CheckedContentLength(const void* record) {
  if (!record) Fail(FDM_ERROR_BAD_ARGUMENT);
  const auto* r = static_cast<const uint8_t*>(record);
  int kind = KindOf(r);
  if (kind > kBezier) return ContentLength(CheckedRecord(record));
  // The length field of a record being built is 0 or still that of the
  // record it was made from: only the kind, style word and count within the
  // kind's fixed fields are read, and only when the length field, if set,
  // holds those fields.
  uint32_t fixed = FixedBytes(kind);
  uint32_t claimed = ReadU16LE(r + kLengthAt);
  if (fixed == 0 || (claimed != 0 && claimed < fixed)) Bad();
  uint32_t length = ContentLength(r);
  if (length > SizeLimit(kind)) Bad();
  return length;
}

const uint8_t* CheckedRecord(const void* record) {
  if (!record) Fail(FDM_ERROR_BAD_ARGUMENT);
  const auto* r = static_cast<const uint8_t*>(record);
  CheckLayout(r);
  return r;
}

uint8_t* CheckedRecord(void* record) {
  CheckedRecord(static_cast<const void*>(record));
  return static_cast<uint8_t*>(record);
}

}  // namespace fdm
