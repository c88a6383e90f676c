// Raising the component's errors.
//
// This is the one place where the component's errors leave as exceptions:
// a document error carries its DocumentErrorCode, the help file
// "DRAV_ERR.HLP" and the help context code + 0x30000, and exhausted memory
// leaves as the class library's out-of-memory exception. Callers treat both
// raising entries as not returning.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "shared/DocumentErrorCode.h"

class CDocumentErrorException : public std::exception {
 public:
  explicit CDocumentErrorException(shared::DocumentErrorCode code) : code_(code) {}

  shared::DocumentErrorCode Code() const { return code_; }
  std::u16string HelpFile() const { return shared::kDocumentErrorHelpFile; }
  uint32_t HelpContext() const { return shared::DocumentErrorHelpContext(code_); }
  const char* what() const noexcept override { return "document error"; }

 private:
  shared::DocumentErrorCode code_;
};

// A code at or below 0 does nothing; any other raises code | 0x2020000.
void RaiseDocumentError(int32_t code);
// Throws the document error of a complete code (0x0202xxxx); the one place
// that throws it.
[[noreturn]] void ThrowDocumentError(shared::DocumentErrorCode code);

[[noreturn]] void ThrowMemoryException();
