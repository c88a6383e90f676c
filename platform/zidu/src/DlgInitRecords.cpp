/*
 * Splits a block into records of an 8-byte header plus payload, as views into the caller's bytes;
 * success needs a closing zero id.
 */
#include "zidu/DlgInitRecords.h"

#include "win/ByteOrder.h"

bool ParseDlgInitRecords(std::span<const BYTE> data, std::vector<DlgInitRecord>* records) {
  std::vector<DlgInitRecord> found;
  size_t at = 0;
  for (;;) {
    if (data.size() - at < 2) break;
    const WORD id = win::ReadU16LE(data.data() + at);
    if (id == 0) {
      *records = std::move(found);
      return true;
    }
    if (data.size() - at < 8) break;
    const uint32_t length = win::ReadU32LE(data.data() + at + 4);
    // Subtracting instead of adding length keeps a huge value from wrapping around.
    if (length > data.size() - at - 8) break;
    found.push_back({id, win::ReadU16LE(data.data() + at + 2), data.subspan(at + 8, length),
                     data.subspan(at, 8 + size_t{length})});
    at += 8 + size_t{length};
  }
  records->clear();
  return false;
}
