/*
 * Answers two view calls from the store handle and view number alone.
 */
#include "bwfdm/FdmPageViews.h"

#include "FdmStoreState.h"

int FdmSetViewPattern(HFDM store, int view, int) {
  return fdm::Guarded(store, 0, [&] {
    store->views.Get(view);
    return 1;
  });
}

int FdmEnumPages(HFDM store, FDMDRAWPROC, void*) { return store ? 1 : 0; }
