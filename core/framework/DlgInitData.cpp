/*
 * Parses the whole block first, then walks the records in order: property streams go to the
 * built-in controls found in the dialog, and everything else is collected for the caller.
 */
#include "DlgInitData.h"

#include <cstring>

#include "../controls/BuiltInCtrl.h"
#include "win/ByteOrder.h"
#include "zidu/DlgInitRecords.h"

BOOL ExecuteBuiltInDlgInit(HWND dialog, std::span<const BYTE> data, std::vector<BYTE>* kept) {
  std::vector<DlgInitRecord> records;
  if (!ParseDlgInitRecords(data, &records)) return FALSE;
  std::vector<BYTE> rest;
  for (const DlgInitRecord& r : records) {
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
      const uint64_t skip = 4 + uint64_t{win::ReadU32LE(stream.data())} * 2;
      // A name count of 3 gives a skip of 10 bytes. On failure, controls handled earlier stay
      // loaded and kept is untouched.
      if (skip > stream.size()) return FALSE;
      stream = stream.subspan(static_cast<size_t>(skip));
    }
    CArchive archive(stream);
    part->LoadProperties(archive);
  }
  // Two zero bytes form the ending control id.
  rest.push_back(0);
  rest.push_back(0);
  if (kept) *kept = std::move(rest);
  return TRUE;
}
