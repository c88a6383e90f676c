// The run time's error record and its exception.
//
// Choices of this run time:
// - Its own errors carry the well-known macro-language numbers below, the
//   result code 0x800A0000 | number, no help file and a short English text;
//   while an argument is being read (SprArgPosition) the text names it.
// - CSprException is thrown by value and carries the number and result
//   code; the full record stays readable through SprGetLastError until the
//   next error or SprClearErrorState.
// - SprThrowPendingError with nothing pending raises the illegal-call error.
// - SprMakeHelpPath answers the help file's name as given: the run time
//   keeps help files by name and shows no help of its own.
// - SprExceptionToError maps the run time's own exception (its number) and
//   memory exhaustion (std::bad_alloc or the class library's
//   CMemoryException*, the out-of-memory error); any other
//   exception answers -1 and leaves the record unchanged.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "com/HResult.h"

inline constexpr int32_t SprErrIllegalCall = 5;
inline constexpr int32_t SprErrOverflow = 6;
inline constexpr int32_t SprErrOutOfMemory = 7;
inline constexpr int32_t SprErrTypeMismatch = 13;
inline constexpr int32_t SprErrFunctionNotDefined = 35;
inline constexpr int32_t SprErrFileNotFound = 53;
inline constexpr int32_t SprErrPermissionDenied = 70;
inline constexpr int32_t SprErrPathFileAccess = 75;
inline constexpr int32_t SprErrPathNotFound = 76;
inline constexpr int32_t SprErrReadOnlyProperty = 383;
inline constexpr int32_t SprErrObjectRequired = 424;
inline constexpr int32_t SprErrMemberNotFound = 438;
inline constexpr int32_t SprErrArgumentNotOptional = 449;
inline constexpr int32_t SprErrWrongArgumentCount = 450;

inline constexpr uint32_t kSprRuntimeErrorFacility = 0x800A0000;

// The run-time error a failed file statement raises for the system's
// error code: a missing file 53, a missing folder 76, a file the program
// may not change (or a folder named as a file) 70, anything else 75.
int32_t SprFileErrorOf(uint32_t systemError);

struct SprErrorRecord {
  bool pending = false;
  int32_t number = 0;
  HRESULT result = 0;
  uint32_t source = 0;
  uint32_t flags = 0;
  uint32_t helpContext = 0;
  std::u16string description;
  std::u16string helpFile;
  // Of an error recorded from a message (SprSetMessageErrorInfo): the
  // message's category and the code its message record gives. Other errors
  // have no category and their number as code.
  std::u16string category;
  int32_t code = 0;
};

class CSprException : public std::exception {
 public:
  CSprException(int32_t number, HRESULT result) : number_(number), result_(result) {}
  const char* what() const noexcept override { return "macro run-time error"; }
  int32_t Number() const { return number_; }
  HRESULT Result() const { return result_; }

 private:
  int32_t number_;
  HRESULT result_;
};

// The run time's current context; word 7 (byte offset 28) is the error
// source that raised errors carry.
struct SprContextRecord {
  uint32_t words[7];
  uint32_t errorSource;
};
extern SprContextRecord SprCurrentContext;

// The path of a module's help file, to be recorded with its errors.
std::u16string SprMakeHelpPath(const void* moduleState, const char16_t* file);

// The current error record.
const SprErrorRecord* SprGetLastError();
// Records an error as pending; reserved is 0.
void SprSetErrorInfo(uint32_t source, const char16_t* description, HRESULT result,
                     uint32_t reserved, int32_t number, const char16_t* helpFile,
                     uint32_t helpContext, uint32_t flags);
// Records an error raised for a message of an application: its category
// text, its text, the message record's own code, the maker's error number,
// the code that was reported (kept as the result code), help file, topic
// and flags.
void SprSetMessageErrorInfo(const char16_t* category, const char16_t* description, int32_t code,
                            int32_t number, HRESULT result, const char16_t* helpFile,
                            uint32_t helpContext, uint32_t flags);
// Throws the pending error as CSprException.
[[noreturn]] void SprThrowPendingError();
// Records one of the run time's own errors and throws it.
[[noreturn]] void SprRaiseError(int32_t number);
// Resets the error record.
void SprClearErrorState();
// Maps an exception into the error record: its number, or -1 (see above).
int32_t SprExceptionToError(const std::exception_ptr& exception);
