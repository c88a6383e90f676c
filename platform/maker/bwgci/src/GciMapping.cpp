/*
 * Stores a context's map mode and font record and answers them back, without drawing or converting
 * coordinates.
 */
#include "bwgci/GciMapping.h"

#include "GciState.h"

// The first successful call answers GCI_MAP_NONE, the mode a new context starts with.
int GciSetMapMode(HGCI context, int mode) {
  if (!gci::IsLive(context)) return -1;
  if (mode != GCI_MAP_PIXELS) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return -1;
  }
  const int old = context->mapMode;
  context->mapMode = mode;
  return old;
}

int GciGetMapMode(HGCI context) { return gci::IsLive(context) ? context->mapMode : -1; }

BOOL GciSetFont(HGCI context, const GciFontRecord* record) {
  if (!gci::IsLive(context)) return FALSE;
  if (!record) {
    context->lastError = GCI_ERROR_BAD_ARGUMENT;
    return FALSE;
  }
  context->font = *record;
  context->hasFont = true;
  return TRUE;
}

BOOL GciGetFont(HGCI context, GciFontRecord* record) {
  if (!record) return FALSE;
  *record = GciFontRecord{};
  if (!gci::IsLive(context) || !context->hasFont) return FALSE;
  *record = context->font;
  return TRUE;
}
