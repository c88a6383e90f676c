#include "bwvda/VdaCatalog.h"

// Not built yet: the scripted catalog source comes next.
VdaResult VdaCreateCatalog(uint32_t, LONG, const char16_t*, ICatalogSource** source) {
  if (source) *source = nullptr;
  return kVdaErrNotFound;
}
