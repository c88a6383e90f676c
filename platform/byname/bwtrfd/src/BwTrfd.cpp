// The stand-in of the conversion library "bwtrfd.dll": raster pictures,
// metafiles and the snapshot format "RIDureVode32" turned into figures.
// The conversions lie outside the system. The stand-in offers every entry
// with its argument count; it converts snapshot data of its own simple
// form (below) into figures on page slot 1 of the given page set and
// converts nothing else (those entries answer 0, the answer of a
// conversion that produced no figure), so the callers' failure paths run.
// ZODI_EMFtoFD, which callers bind by the bare library name only, is
// offered as well.
//
// Snapshot data: a u32 figure count, then the figure records one after
// another, each as long as its own length (u16 at byte 4). The descriptor
// is five machine words: the data's address the second, the size of the
// block that holds it (bytes) the third. The count and the lengths are
// believed only as far as the block reaches: a record that would end past
// it, and every one after it, is not converted.
#include <array>
#include <cstdint>
#include <string_view>

#include "bwfdm/FdmStore.h"
#include "byname/HelperEntries.h"
#include "win/ByteOrder.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr int kTargetSlot = 1;
constexpr size_t kDataWord = 1;
constexpr size_t kSizeWord = 2;
constexpr uint32_t kLengthAt = 4;
constexpr uint32_t kCountBytes = 4;
// The records the stand-in takes: at least a figure head's first bytes,
// at most a simple figure's limit.
constexpr uint32_t kMinRecord = 8;
constexpr uint32_t kMaxRecord = 6500;
constexpr uint32_t kMaxFigures = 1000;

byname::Word ConvertSnapshot(byname::Word descriptor, byname::Word pageSet) {
  if (!descriptor || !pageSet) return 0;
  const auto* words = reinterpret_cast<const byname::Word*>(descriptor);
  const auto* data = reinterpret_cast<const uint8_t*>(words[kDataWord]);
  const auto size = static_cast<uint64_t>(words[kSizeWord]);
  if (!data || words[kSizeWord] < 0 || size < kCountBytes) return 0;
  const uint32_t count = win::ReadU32LE(data);
  if (count == 0 || count > kMaxFigures) return 0;
  HFDM store = FdmCreateStore();
  const auto* set = reinterpret_cast<const FDMPAGESET*>(pageSet);
  int placed = 0;
  if (FdmSelectEditPage(store, set, kTargetSlot)) {
    uint64_t at = kCountBytes;
    for (uint32_t i = 0; i < count && size - at >= kMinRecord; ++i) {
      const uint8_t* record = data + at;
      const uint32_t length = win::ReadU16LE(record + kLengthAt);
      if (length < kMinRecord || length > kMaxRecord || length > size - at ||
          !FdmAppendFigure(store, record)) {
        break;
      }
      at += length;
      ++placed;
    }
  }
  FdmDestroyStore(store);
  return placed;
}

byname::Word Answer(std::string_view entry, const byname::Word* args) {
  if (entry == "ZODI_SSF32toFD") return ConvertSnapshot(args[0], args[1]);
  return 0;
}

}  // namespace

#define BW_TRFD_STAND_IN(name, count)                                     \
  BW_EXPORT byname::Word name(BW_ENTRY_PARAMS(count)) {                   \
    const std::array<byname::Word, count + 1> args{BW_ENTRY_ARGS(count)}; \
    return Answer(#name, args.data());                                    \
  }
BW_CONVERSION_ENTRIES(BW_TRFD_STAND_IN)
BW_TRFD_STAND_IN(ZODI_EMFtoFD, 2)
