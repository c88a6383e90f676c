// Graphics contexts of the maker's graphics library: the drawing state that
// the library's calls work on. A context is created with default attributes
// and lives until it is destroyed; the library keeps every live context, so a
// destroy of a handle it does not know is refused instead of freeing twice.
#pragma once

#include <cstddef>

#include "win/Handles.h"
#include "win/StandInProbe.h"

struct GciContext;
using HGCI = GciContext*;

// Attributes of a new context; a null pointer gives the defaults.
struct GciContextAttributes;

// A new context, or null when it cannot be made.
HGCI GciCreateContext(const GciContextAttributes* attributes);
// FALSE for a null, unknown or already destroyed context.
BOOL GciDestroyContext(HGCI context);

// For tests: the number of live contexts of the process.
size_t BwGciLiveContextCount();
// For tests: failures planned for the library's entries. A planned
// failure of "GciCreateBitmap" makes that call answer null with the
// planned code as the library's last error.
win::StandInProbe& BwGciProbe();
