/*
 * Keeps the choice of an error apart from the throwing of it. The mapping functions turn a
 * library's code into an outcome without side effects, and the raising functions obtain a code,
 * map it and leave through Raise. Figure store codes can be memory library codes in disguise and
 * are then handed to that library's mapping. MapConversionError differs in that it returns a bare
 * document error code and has no raising partner.
 */
#include "view/errors/LibraryErrors.h"

#include "shell/services/DocumentError.h"
#include "bwfdm/FdmError.h"
#include "bwmisc32/MiscError.h"

namespace {

constexpr shared::DocumentErrorCode kGeneralFailure = 0x20209B9;
// The zero is only a filler: Raise tests outOfMemory first and then never reads the code.
constexpr LibraryErrorOutcome kOutOfMemory{true, 0};

constexpr LibraryErrorOutcome Raised(shared::DocumentErrorCode code) { return {false, code}; }

struct StoreRow {
  int32_t lastError;
  LibraryErrorOutcome outcome;
};

constexpr StoreRow kStoreTable[] = {
    {FDM_ERROR_NO_MEMORY, kOutOfMemory},       {FDM_ERROR_BLOCK_MEMORY, kOutOfMemory},
    {FDM_ERROR_BAD_RECORD, Raised(0x2020BAD)}, {FDM_ERROR_OUT_OF_RANGE, Raised(0x2020BAE)},
    {FDM_ERROR_TOO_LARGE, Raised(0x2020BAF)},  {FDM_ERROR_TOO_MANY_POINTS, Raised(0x2020BB0)},
};

// Codes from 0xFFFF0001 up are the memory library's own (negative) codes.
constexpr uint32_t kFirstMemoryBlockCode = 0xFFFF0001;

// Both bounds belong to the range, and each row holds one code per direction of transfer.
struct FileRow {
  int32_t first;
  int32_t last;
  shared::DocumentErrorCode reading;
  shared::DocumentErrorCode writing;
};

// The ranges do not overlap, so the order of rows does not matter. Kind 6 falls in the row from 5
// to 6 and gives 0x2020CE6 when reading and 0x2020CD8 when writing. Kind 8 fits no row and takes
// one of the two codes below.
constexpr FileRow kFileTable[] = {
    {0, 0, 0x2020CE9, 0x2020CE9},   {1, 1, 0x2020CDF, 0x2020CDF},   {2, 2, 0x2020CE0, 0x2020CE0},
    {3, 3, 0x2020CCD, 0x2020CCD},   {4, 4, 0x20209BD, 0x20209BD},   {5, 6, 0x2020CE6, 0x2020CD8},
    {7, 7, 0x2020CCF, 0x2020CCF},   {17, 17, 0x2020CCF, 0x2020CCF}, {15, 15, 0x2020C67, 0x2020C67},
    {16, 16, 0x20210F1, 0x20210F1},
};
constexpr shared::DocumentErrorCode kOtherFileReading = 0x2020CE7;
constexpr shared::DocumentErrorCode kOtherFileWriting = 0x2020CE8;

constexpr int32_t kGraphicsOutOfMemory = 4;

[[noreturn]] void Raise(const LibraryErrorOutcome& outcome) {
  if (outcome.outOfMemory) ThrowMemoryException();
  ThrowDocumentError(outcome.code);
}

}  // namespace

LibraryErrorOutcome MapFigureStoreError(int32_t lastError) {
  // The cast turns small negative codes into large unsigned ones: -254 becomes 0xFFFFFF02 and
  // passes the test, while positive codes stay below it and go to the table.
  if (static_cast<uint32_t>(lastError) >= kFirstMemoryBlockCode) {
    return MapMemoryBlockError(lastError);
  }
  for (const StoreRow& row : kStoreTable) {
    if (row.lastError == lastError) return row.outcome;
  }
  return Raised(kGeneralFailure);
}

LibraryErrorOutcome MapMemoryBlockError(int32_t lastError) {
  constexpr int32_t kFirstRefusal = -254;
  constexpr int32_t kLastRefusal = -250;
  // Tested before the range, so exhausted memory takes precedence over a refusal.
  if (lastError == MISC_ERROR_NO_HANDLE || lastError == MISC_ERROR_NO_MEMORY) return kOutOfMemory;
  // Both ends are included: -254 and -250 belong to the range, -255 and -249 do not.
  if (lastError >= kFirstRefusal && lastError <= kLastRefusal) return Raised(0x2020BB2);
  return Raised(kGeneralFailure);
}

LibraryErrorOutcome MapGraphicsError(bool querySucceeded, int32_t code) {
  // The code counts only if the query itself succeeded; after a failed query even a 4 becomes the
  // general failure.
  if (querySucceeded && code == kGraphicsOutOfMemory) return kOutOfMemory;
  return Raised(kGeneralFailure);
}

LibraryErrorOutcome MapFileError(int32_t kind, bool writing) {
  for (const FileRow& row : kFileTable) {
    if (kind >= row.first && kind <= row.last) return Raised(writing ? row.writing : row.reading);
  }
  return Raised(writing ? kOtherFileWriting : kOtherFileReading);
}

shared::DocumentErrorCode MapConversionError(int32_t kind, bool forExport) {
  // Kinds 1 and 2 give other codes here than in kFileTable and ignore forExport. Only kinds 5 and
  // 6 and the unknown ones depend on it, so kind 5 gives 0x2020CD8 for an export and 0x2020CE6
  // otherwise.
  switch (kind) {
    case 0:
      return 0x2020CE9;
    case 1:
      return 0x2020CE7;
    case 2:
      return 0x2020CE8;
    case 3:
      return 0x2020CCD;
    case 4:
      return 0x20209BD;
    case 5:
    case 6:
      return forExport ? 0x2020CD8 : 0x2020CE6;
    case 7:
    case 17:
      return 0x2020CCF;
    case 15:
      return 0x2020C67;
    case 16:
      return 0x20210F1;
    default:
      return forExport ? 0x2020CE8 : 0x2020CE7;
  }
}

void RaiseFigureStoreError(HFDM store) { Raise(MapFigureStoreError(FdmGetLastError(store))); }
void RaiseMemoryBlockError() { Raise(MapMemoryBlockError(MiscGetLastError())); }
void RaiseGraphicsError(bool querySucceeded, int32_t code) {
  Raise(MapGraphicsError(querySucceeded, code));
}
void RaiseFileError(int32_t kind, bool writing) { Raise(MapFileError(kind, writing)); }
