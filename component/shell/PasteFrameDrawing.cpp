#include "PasteFrameDrawing.h"

#include "bwfdm/FdmPageViews.h"

int PasteFrameDrawCallback(const uint8_t* record, int, int, void* document, int request) {
  if (!document || !record) return kDrawCallbackUnknown;
  switch (request) {
    case kDrawRequestPresentation:
      // No item gives its presentation: nothing to copy.
      return kDrawCallbackFailed;
    case kDrawRequestQuery:
    case kDrawRequestRelease:
      return kDrawCallbackDone;
    default:
      return kDrawCallbackUnknown;
  }
}

void InstallDrawCallback(HFDM store, CDravDoc* document) {
  FdmEnumPages(store, &PasteFrameDrawCallback, document);
}
