// Turning the last error of a library the component calls (the figure store,
// the movable-memory library, the graphics library, the document file layer)
// into the component's exception: the out-of-memory exception for exhausted
// memory, otherwise a document error. None of the raising entries returns.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"

// What a library error becomes.
struct LibraryErrorOutcome {
  bool outOfMemory;
  shared::DocumentErrorCode code;  // when not out of memory

  bool operator==(const LibraryErrorOutcome&) const = default;
};

LibraryErrorOutcome MapFigureStoreError(int32_t lastError);
LibraryErrorOutcome MapMemoryBlockError(int32_t lastError);
// querySucceeded and code are the graphics library's answer about the
// context (GciQueryContext).
LibraryErrorOutcome MapGraphicsError(bool querySucceeded, int32_t code);
LibraryErrorOutcome MapFileError(int32_t kind, bool writing);
// The component error of an error kind of the conversion library
// ("bwtrfd"): forExport for the picture and HTML exports, whose
// unconvertible kinds (5, 6) and unknown kinds are a save's.
shared::DocumentErrorCode MapConversionError(int32_t kind, bool forExport);

[[noreturn]] void RaiseFigureStoreError(HFDM store);
[[noreturn]] void RaiseMemoryBlockError();
[[noreturn]] void RaiseGraphicsError(bool querySucceeded, int32_t code);
[[noreturn]] void RaiseFileError(int32_t kind, bool writing);
