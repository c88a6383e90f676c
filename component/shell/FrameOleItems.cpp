/*
 * Forwards to the OLE item functions after null tests: a null argument gives kFrameWithoutItem or
 * moves nothing.
 */
#include "shell/FrameOleItems.h"

#include "shell/OleItems.h"

int GetFrameOleType(CDravDoc* document, const uint8_t* record) {
  if (!document || !record) return kFrameWithoutItem;
  return GetFrameRecordFrameKind(document, record);
}

int UpdateFrameItemPosition(CDravDoc* document, const uint8_t* record) {
  if (document && record) StoreFrameRectInItem(document, record);
  return 0;
}
