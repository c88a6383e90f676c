// Errors of the drawing component: a message id combined with 0x2020000,
// raised through the run time with the help file "DRAV_ERR.HLP" and the help
// context code + 0x30000.
#pragma once

#include <cstdint>

namespace shared {

using DocumentErrorCode = uint32_t;

inline constexpr DocumentErrorCode kDocumentErrorBase = 0x2020000;
inline constexpr uint32_t kDocumentErrorHelpOffset = 0x30000;
inline constexpr char16_t kDocumentErrorHelpFile[] = u"DRAV_ERR.HLP";

constexpr DocumentErrorCode MakeDocumentError(uint32_t messageId) {
  return kDocumentErrorBase | messageId;
}
constexpr uint32_t DocumentErrorHelpContext(DocumentErrorCode code) {
  return code + kDocumentErrorHelpOffset;
}
constexpr bool IsDocumentError(uint32_t code) { return (code & 0xFFFF0000u) == kDocumentErrorBase; }

}  // namespace shared
