#include "DlgInitData.h"

#include <cstring>

#include "../controls/BuiltInCtrl.h"

namespace {

uint16_t U16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct Record {
  WORD id;
  WORD message;
  std::span<const BYTE> body;
  std::span<const BYTE> whole;
};

// The records of data, checked before any is used.
bool ParseRecords(std::span<const BYTE> data, std::vector<Record>* records) {
  size_t at = 0;
  for (;;) {
    if (data.size() - at < 2) return false;
    const WORD id = U16(data.data() + at);
    if (id == 0) return true;
    if (data.size() - at < 8) return false;
    const WORD message = U16(data.data() + at + 2);
    const uint32_t length = U32(data.data() + at + 4);
    if (length > data.size() - at - 8) return false;
    records->push_back(
        {id, message, data.subspan(at + 8, length), data.subspan(at, 8 + size_t{length})});
    at += 8 + size_t{length};
  }
}

}  // namespace

BOOL ExecuteBuiltInDlgInit(HWND dialog, std::span<const BYTE> data, std::vector<BYTE>* kept) {
  std::vector<Record> records;
  if (!ParseRecords(data, &records)) return FALSE;
  std::vector<BYTE> rest;
  for (const Record& r : records) {
    const bool loads = r.message == kDlgInitLoadStream || r.message == kDlgInitLoadStorage ||
                       r.message == kDlgInitNew;
    IBxCtrl* part = loads ? FindNativeControl(GetDlgItem(dialog, r.id)) : nullptr;
    if (!part) {
      rest.insert(rest.end(), r.whole.begin(), r.whole.end());
      continue;
    }
    std::span<const BYTE> stream = r.body;
    if (stream.size() >= 4) {
      // A name of n UTF-16 units comes first.
      const uint64_t skip = 4 + uint64_t{U32(stream.data())} * 2;
      if (skip > stream.size()) return FALSE;
      stream = stream.subspan(static_cast<size_t>(skip));
    }
    CArchive archive(stream);
    part->LoadProperties(archive);
  }
  rest.push_back(0);
  rest.push_back(0);
  if (kept) *kept = std::move(rest);
  return TRUE;
}
