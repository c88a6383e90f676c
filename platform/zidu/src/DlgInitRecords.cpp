#include "zidu/DlgInitRecords.h"

namespace {

uint16_t U16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool ParseDlgInitRecords(std::span<const BYTE> data, std::vector<DlgInitRecord>* records) {
  std::vector<DlgInitRecord> found;
  size_t at = 0;
  for (;;) {
    if (data.size() - at < 2) break;
    const WORD id = U16(data.data() + at);
    if (id == 0) {
      *records = std::move(found);
      return true;
    }
    if (data.size() - at < 8) break;
    const uint32_t length = U32(data.data() + at + 4);
    if (length > data.size() - at - 8) break;
    found.push_back({id, U16(data.data() + at + 2), data.subspan(at + 8, length),
                     data.subspan(at, 8 + size_t{length})});
    at += 8 + size_t{length};
  }
  records->clear();
  return false;
}
