/*
 * Keeps the run time's last error in a single record and turns errors into CSprException throws
 * and back into numbers. SprRaiseError fills the record from an error number and throws at once.
 * Code with its own text fills it through SprSetErrorInfo or SprSetMessageErrorInfo, which only
 * mark it pending, and then calls SprThrowPendingError. The exception carries just number and
 * result, so a handler reads the description from the record, which stays filled until
 * SprClearErrorState or the next error.
 */
#include "bwpre/Errors.h"

#include <new>
#include <string>

#include "bwpre/Stack.h"
#include "win/WinTypes.h"
#include "zidu/Exceptions.h"

SprContextRecord SprCurrentContext{};

namespace {

// Built on first use, so errors can be recorded even while other static objects are being
// constructed.
SprErrorRecord& ErrorRecord() {
  static SprErrorRecord record;
  return record;
}

struct ErrorText {
  int32_t number;
  const char16_t* text;
};

constexpr ErrorText kErrorTexts[] = {
    {SprErrIllegalCall, u"Invalid procedure call or argument"},
    {SprErrOverflow, u"Overflow"},
    {SprErrOutOfMemory, u"Out of memory"},
    {SprErrTypeMismatch, u"Type mismatch"},
    {SprErrFunctionNotDefined, u"Sub or Function not defined"},
    {SprErrFileNotFound, u"File not found"},
    {SprErrPermissionDenied, u"Permission denied"},
    {SprErrPathFileAccess, u"Path/File access error"},
    {SprErrPathNotFound, u"Path not found"},
    {SprErrReadOnlyProperty, u"Property is read-only"},
    {SprErrObjectRequired, u"Object required"},
    {SprErrMemberNotFound, u"Object doesn't support this property or method"},
    {SprErrArgumentNotOptional, u"Argument not optional"},
    {SprErrWrongArgumentCount, u"Wrong number of arguments"},
};

// A number without an entry in the table gets the general text. The argument position is appended
// when one is set: a type mismatch in the second argument reads "Type mismatch (argument 2)".
std::u16string ErrorDescription(int32_t number) {
  std::u16string text = u"Run-time error";
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.number == number) text = entry.text;
  }
  if (SprArgPosition.argument != 0) {
    std::string n = std::to_string(SprArgPosition.argument);
    text += u" (argument ";
    text.append(n.begin(), n.end());
    text += u")";
  }
  return text;
}

void RecordRuntimeError(int32_t number) {
  SprErrorRecord& record = ErrorRecord();
  // Starts from a blank record, so that no help file, category or source of an earlier error is
  // left in this one.
  record = SprErrorRecord{};
  record.pending = true;
  record.number = number;
  record.code = number;
  record.result = MakeHResult(kSprRuntimeErrorFacility | static_cast<uint32_t>(number));
  record.description = ErrorDescription(number);
}

}  // namespace

int32_t SprFileErrorOf(uint32_t systemError) {
  switch (static_cast<LONG>(systemError)) {
    case ERROR_FILE_NOT_FOUND:
      return SprErrFileNotFound;
    case ERROR_PATH_NOT_FOUND:
      return SprErrPathNotFound;
    case ERROR_ACCESS_DENIED:
      return SprErrPermissionDenied;
    default:
      return SprErrPathFileAccess;
  }
}

std::u16string SprMakeHelpPath(const void*, const char16_t* file) { return file ? file : u""; }

const SprErrorRecord* SprGetLastError() { return &ErrorRecord(); }

void SprSetErrorInfo(uint32_t source, const char16_t* description, HRESULT result,
                     uint32_t reserved, int32_t number, const char16_t* helpFile,
                     uint32_t helpContext, uint32_t flags) {
  SprErrorRecord& record = ErrorRecord();
  record.pending = true;
  record.source = source;
  record.description = description ? description : u"";
  record.result = result;
  record.number = number;
  record.helpFile = helpFile ? helpFile : u"";
  record.helpContext = helpContext;
  record.flags = flags;
  // Category and code are overwritten as well, since an earlier SprSetMessageErrorInfo may have
  // left its own there.
  record.category.clear();
  record.code = number;
}

// Unlike SprSetErrorInfo, this keeps a code apart from the number and takes the source from the
// current context.
void SprSetMessageErrorInfo(const char16_t* category, const char16_t* description, int32_t code,
                            int32_t number, HRESULT result, const char16_t* helpFile,
                            uint32_t helpContext, uint32_t flags) {
  SprErrorRecord& record = ErrorRecord();
  record.pending = true;
  record.source = SprCurrentContext.errorSource;
  record.category = category ? category : u"";
  record.description = description ? description : u"";
  record.code = code;
  record.number = number;
  record.result = result;
  record.helpFile = helpFile ? helpFile : u"";
  record.helpContext = helpContext;
  record.flags = flags;
}

// Leaves the record pending, so the catcher can still read it. With nothing pending there is no
// error to throw, and an illegal call is raised in its place.
void SprThrowPendingError() {
  const SprErrorRecord& record = ErrorRecord();
  if (!record.pending) SprRaiseError(SprErrIllegalCall);
  throw CSprException(record.number, record.result);
}

void SprRaiseError(int32_t number) {
  RecordRuntimeError(number);
  throw CSprException(number, ErrorRecord().result);
}

void SprClearErrorState() {
  ErrorRecord() = SprErrorRecord{};
  SprArgPosition = {0, 0};
}

// Needs a non-null exception pointer, as std::rethrow_exception requires. For a CSprException the
// record is left as the thrower filled it; for the two memory exceptions it is filled here. Any
// other exception gives -1 and leaves the record alone.
int32_t SprExceptionToError(const std::exception_ptr& exception) {
  try {
    std::rethrow_exception(exception);
  } catch (const CSprException& e) {
    return e.Number();
  } catch (const std::bad_alloc&) {
    RecordRuntimeError(SprErrOutOfMemory);
    return SprErrOutOfMemory;
  } catch (CMemoryException*) {
    // The class library's memory exception is one static object: nothing
    // to delete.
    RecordRuntimeError(SprErrOutOfMemory);
    return SprErrOutOfMemory;
  } catch (...) {
    return -1;
  }
}
