/*
 * Reads, replaces and removes the keyed data attached to a figure record, working in the caller's
 * own buffer. Both data calls check the record, then the key, and load the chain into a map
 * ordered by key; a set then writes the whole chain back. The record can grow in place and no
 * capacity is passed, so the buffer must already have room for the result.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "FdmStoreState.h"
#include "bwfdm/FdmGeometry.h"

using fdm::Guarded;

namespace fdm {
namespace {

using Chain = std::map<int, std::vector<uint8_t>>;

bool HasChain(int kind) { return kind <= kBezier || kind == kComposite; }

// Where the chain lies: [begin, end) of the record.
struct ChainPlace {
  uint32_t begin;
  uint32_t end;
};

// The record was checked on entry: its chain lies within its length and its
// entries tile it.
ChainPlace PlaceOf(const uint8_t* r) {
  uint32_t offset = ReadU16LE(r + kAttachedOffsetAt);
  uint32_t whole = WholeSize(r);
  // Without an offset the chain is empty and sits at the record's end, where WriteChain then puts
  // a first entry.
  ChainPlace place{whole, whole};
  if (offset && KindOf(r) == kComposite) {
    place = {offset, offset + ReadU16LE(r + kCompositeAttachedSizeAt)};
  } else if (offset) {
    place.begin = offset;
  }
  return place;
}

Chain ReadChain(const uint8_t* r) {
  Chain chain;
  ChainPlace place = PlaceOf(r);
  uint32_t at = place.begin;
  while (at < place.end) {
    int key = ReadU16LE(r + at);
    uint32_t size = ReadU16LE(r + at + 2);
    // The stored size counts the entry's head, and a key met twice keeps its last data.
    chain[key].assign(r + at + kAttachedEntryHead, r + at + size);
    at += size;
  }
  return chain;
}

void WriteChain(uint8_t* r, const Chain& chain) {
  ChainPlace place = PlaceOf(r);
  uint32_t bytes = 0;
  for (const auto& [key, data] : chain) bytes += kAttachedEntryHead + uint32_t(data.size());
  uint32_t tail = WholeSize(r) - place.end;  // bytes behind a composite's chain
  uint32_t length = place.begin + bytes + tail;
  uint32_t limit = SizeLimit(KindOf(r));
  // The length field has 16 bits; holding the total to that also keeps the entry sizes below from
  // being cut.
  if (length > limit || length > 0xFFFF) Fail(FDM_ERROR_TOO_LARGE);
  // The tail moves before the entries are written, as a longer chain would overwrite it.
  std::memmove(r + place.begin + bytes, r + place.end, tail);
  uint32_t at = place.begin;
  uint16_t keys = 0;
  for (const auto& [key, data] : chain) {
    PutU16LE(r + at, static_cast<uint16_t>(key));
    PutU16LE(r + at + 2, static_cast<uint16_t>(kAttachedEntryHead + data.size()));
    std::memcpy(r + at + kAttachedEntryHead, data.data(), data.size());
    at += kAttachedEntryHead + uint32_t(data.size());
    // Key k sets bit k - 1: keys 1 and 3 give 0x0005.
    keys = static_cast<uint16_t>(keys | (1u << (key - 1)));
  }
  PutU16LE(r + kLengthAt, static_cast<uint16_t>(length));
  PutU16LE(r + kAttachedOffsetAt, static_cast<uint16_t>(bytes ? place.begin : 0));
  if (KindOf(r) == kComposite) {
    PutU16LE(r + kCompositeAttachedSizeAt, static_cast<uint16_t>(bytes));
    PutU16LE(r + kCompositeAttachedKeysAt, keys);
  }
}

void CheckKey(const uint8_t* r, int key) {
  if (key < kFirstAttachedKey || key > kLastAttachedKey) Fail(FDM_ERROR_BAD_ARGUMENT);
  if (!HasChain(KindOf(r))) Fail(FDM_ERROR_BAD_RECORD);
  CheckAttachedChain(r);
}

}  // namespace
}  // namespace fdm

int FdmGetRecordSize(HFDM store, const void* record, int flag) {
  return Guarded(store, 0, [&] {
    if (!flag) return static_cast<int>(fdm::CheckedContentLength(record));
    return static_cast<int>(fdm::CheckedWholeSize(record));
  });
}

// Returns the full stored size, whatever was copied: 10 stored bytes read with length 4 copy 4 and
// return 10. A null data asks for the size.
int FdmGetFigureData(HFDM store, const void* record, int key, void* data, int length) {
  return Guarded(store, 0, [&] {
    const uint8_t* r = fdm::CheckedRecord(record);
    fdm::CheckKey(r, key);
    fdm::Chain chain = fdm::ReadChain(r);
    auto found = chain.find(key);
    if (found == chain.end()) return 0;
    if (data) {
      std::memcpy(data, found->second.data(),
                  std::min<size_t>(found->second.size(), std::max(length, 0)));
    }
    return static_cast<int>(found->second.size());
  });
}

int FdmSetFigureData(HFDM store, void* record, int key, const void* data, int length) {
  return Guarded(store, 0, [&] {
    if (length < 0 || (length > 0 && !data)) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    uint8_t* r = fdm::CheckedRecord(record);
    fdm::CheckKey(r, key);
    fdm::Chain chain = fdm::ReadChain(r);
    if (length == 0) {
      chain.erase(key);
    } else {
      const auto* bytes = static_cast<const uint8_t*>(data);
      // Copied before the record is rewritten, so data may point into the record itself.
      chain[key].assign(bytes, bytes + length);
    }
    fdm::WriteChain(r, chain);
    return 1;
  });
}
