/*
 * Stores and reads back the text and clip settings that GciDrawTextEx consults on a context. A
 * setter checks that the context is live, then its arguments, and changes settings only once both
 * pass, so a refused call leaves them as they were. A context that is not live gives a failure
 * answer with no lastError set.
 */
#include "bwgci/GciTextRecords.h"

#include "GciState.h"
#include "bwgci/GciDraw.h"

namespace {

BOOL RecordFailed(HGCI context) {
  context->lastError = GCI_ERROR_BAD_ARGUMENT;
  return FALSE;
}

bool IsTextOption(int32_t option) { return (option & ~kGciTextOptions) == 0; }

// BOOL is an int, so 2 or -1 is refused; this keeps -1 free as GciSetTransparent's failure answer.
bool IsTransparency(BOOL transparent) { return transparent == TRUE || transparent == FALSE; }

}  // namespace

BOOL GciSetTextRecord(HGCI context, const GciTextRecord* record) {
  if (!gci::IsLive(context)) return FALSE;
  if (!record || !IsTextOption(record->option) || !IsTransparency(record->transparent)) {
    return RecordFailed(context);
  }
  context->text = *record;
  return TRUE;
}

BOOL GciGetTextRecord(HGCI context, GciTextRecord* record) {
  if (!gci::IsLive(context)) return FALSE;
  if (!record) return RecordFailed(context);
  *record = context->text;
  return TRUE;
}

BOOL GciSetTextColorRecord(HGCI context, const GciTextColorRecord* record) {
  if (!gci::IsLive(context)) return FALSE;
  if (!record) return RecordFailed(context);
  context->text.colour = record->colour;
  context->text.background = record->background;
  return TRUE;
}

// Answers the previous option, which may be 0, so callers must test for -1 rather than zero.
int32_t GciSetTextOption98(HGCI context, int32_t option) {
  if (!gci::IsLive(context)) return -1;
  if (!IsTextOption(option)) {
    RecordFailed(context);
    return -1;
  }
  const int32_t old = context->text.option;
  context->text.option = option;
  return old;
}

int32_t GciGetTextOption99(HGCI context) {
  return gci::IsLive(context) ? context->text.option : -1;
}

int GciSetTransparent(HGCI context, BOOL transparent) {
  if (!gci::IsLive(context)) return -1;
  if (!IsTransparency(transparent)) {
    RecordFailed(context);
    return -1;
  }
  const BOOL old = context->text.transparent;
  context->text.transparent = transparent;
  return old;
}

BOOL GciSetClipRecord(HGCI context, const GciClipRecord* record) {
  if (!gci::IsLive(context)) return FALSE;
  if (!record || (record->option & ~(GCI_CLIP_BOX | GCI_CLIP_TEXT)) != 0) {
    return RecordFailed(context);
  }
  GciSetClipBox(context, (record->option & GCI_CLIP_BOX) ? &record->box : nullptr, 0);
  // Kept even without a box, but GciDrawTextEx clips only when clipped is set too.
  context->clipsText = (record->option & GCI_CLIP_TEXT) != 0;
  return TRUE;
}

BOOL GciGetClipRecord(HGCI context, GciClipRecord* record) {
  if (!gci::IsLive(context)) return FALSE;
  // With no clip box set, the answer holds an empty rectangle, not whatever context->clip
  // contains.
  if (!record) return RecordFailed(context);
  *record = GciClipRecord{
      (context->clipped ? GCI_CLIP_BOX : 0) | (context->clipsText ? GCI_CLIP_TEXT : 0),
      context->clipped ? context->clip : RECT{}};
  return TRUE;
}
