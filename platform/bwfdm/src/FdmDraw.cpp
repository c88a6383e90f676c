// The drawing entries of views.
#include "FdmCanvas.h"
#include "FdmFigureDrawer.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmView.h"

int FdmDrawRecords(HFDM store, int view, const void* const* records, int count) {
  return fdm::Guarded(store, 0, [&] {
    const fdm::View& v = store->views.Get(view);
    if (count < 0 || (count > 0 && !records)) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    for (int i = 0; i < count; ++i) {
      if (!records[i]) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
      fdm::CheckLayout(static_cast<const uint8_t*>(records[i]));
    }
    HDC dc = store->views.output.Dc();
    if (!dc) fdm::Fail(FDM_ERROR_NO_OUTPUT);
    fdm::ViewMapping mapping(v, dc);
    std::unique_ptr<fdm::Canvas> canvas =
        fdm::MakeCanvas(dc, v.clip, v.feedback ? R2_NOTXORPEN : R2_COPYPEN);
    if (!canvas->Visible()) return 1;
    fdm::FigureDrawer drawer(v, mapping, *canvas);
    for (int i = 0; i < count; ++i) drawer.DrawGiven(static_cast<const uint8_t*>(records[i]));
    return 1;
  });
}

int FdmDrawFigureInView(HFDM store, int view, const void* record) {
  return FdmDrawRecords(store, view, &record, 1);
}
