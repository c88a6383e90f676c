// The stand-in of the conversion library "bwtrfd.dll": raster pictures,
// metafiles and the snapshot format "RIDureVode32" turned into figures. The
// conversions lie outside the system; the stand-in offers every entry with
// its argument count and converts nothing (every entry answers 0, the
// answer of a conversion that produced no figure), so the callers' failure
// paths run. ZODI_EMFtoFD, which callers bind by the bare library name
// only, is offered as well.
#include "byname/HelperEntries.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

#define BW_TRFD_STAND_IN(name, count) \
  BW_EXPORT byname::Word name(BW_ENTRY_PARAMS(count)) { return 0; }
BW_CONVERSION_ENTRIES(BW_TRFD_STAND_IN)
BW_TRFD_STAND_IN(ZODI_EMFtoFD, 2)
