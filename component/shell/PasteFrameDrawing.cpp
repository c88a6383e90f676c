#include "PasteFrameDrawing.h"

#include "bwfdm/FdmView.h"

int PasteFrameDrawCallback(const uint8_t* record, int, int, void* document, int request) {
  if (!document || !record) return kDrawCallbackUnknown;
  switch (request) {
    case kDrawRequestPresentation:
      // No item of the frame's number: nothing to copy.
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
