// The HTML details of a web-page save, which dialog 289 "詳細" keeps in its
// value record 159: field 1 the details flag, then the six export options
// the document takes as xbwHtmlWordCode, xbwHtmlBackImage,
// xbwHtmlPageStart, xbwHtmlPageEnd, xbwHtmlImageType and
// xbwHtmlImageSize (fields 2 to 7).
//
// Not built yet: waits for the dialog's template and controls; only its
// record is read and written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../app/DialogValueRecord.h"

namespace core {

inline constexpr UINT kHtmlDetailsDialogId = 289;
inline constexpr uint16_t kHtmlDetailsRecordId = 159;

class CHtmlDetailsRecord : public NumbersRecord<7> {
 public:
  static constexpr size_t kFirstOptionField = 2;
  static constexpr size_t kOptionCount = 6;

  CHtmlDetailsRecord() : NumbersRecord<7>(kHtmlDetailsRecordId) {}
  // The option of field kFirstOptionField + i.
  int32_t& Option(size_t i) { return values[kFirstOptionField - 1 + i]; }
};

}  // namespace core
