// The document's services around its windows: the container's
// notifications and interface-valued ambients.
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "shell/services/UnitConversions.h"

namespace {

constexpr LONG kNotifySystemColours = 11;
constexpr LONG kNotifyMetrics = 13;
constexpr LONG kNotifyMetricsAndRedraw = 20;

}  // namespace

void CDravDoc::OnContainerNotify(LONG kind) {
  if (kind == kNotifySystemColours) {
    app_->RefreshSystemColours();
  } else if (kind == kNotifyMetrics || kind == kNotifyMetricsAndRedraw) {
    // The metrics are refreshed first, so the panes redraw with the new scroll bar height.
    app_->RefreshScrollBarHeight();
    RedrawAllPanes();
  }
}

// Returns an object the caller must release, or null when the ambient is absent or not an
// IUnknown.
IUnknown* CDravDoc::GetCustomAmbientUnknown(DISPID id) {
  VARIANT value;
  if (!GetCustomAmbient(id, &value)) return nullptr;
  IUnknown* object = nullptr;
  if (value.vt == VT_UNKNOWN && value.punkVal) {
    object = value.punkVal;
    // Taken before VariantClear gives up the variant's own reference, which might be the last one.
    object->AddRef();
  }
  VariantClear(&value);
  return object;
}

IDispatch* CDravDoc::GetHostApplicationObject() {
  if (!HasCustomAmbientSite()) return nullptr;
  return GetCustomAmbientObject(kBwAmbientApplicationObject);
}

IDispatch* CDravDoc::GetExtendedControl() {
  if (!controlSiteQueried_ && GetClientSite()) {
    // Set before the query, so a site without IOleControlSite is asked only once; while there is
    // no client site the question stays open.
    controlSiteQueried_ = true;
    GetClientSite()->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&controlSite_));
  }
  IDispatch* extended = nullptr;
  if (controlSite_ && FAILED(controlSite_->GetExtendedControl(&extended))) return nullptr;
  return extended;
}

void CDravDoc::SetNaturalExtentFromPixels(SIZE pixels) {
  extents_.natural = ScreenPixelsToHimetric(pixels);
}

// A pane is accepted only if one of this document's views owns it; otherwise the mouse pane
// becomes null. The old pane hears of the exit before the new one hears of the entry, and an
// unchanged pane hears nothing.
void CDravDoc::SetMousePane(CEditPane* pane) {
  CEditPane* previous = app_->GetMousePane();
  if (previous && previous != pane) previous->OnMouseExited();
  CEditPane* next = nullptr;
  for (POSITION v = GetFirstViewPosition(); v && pane && !next;) {
    auto* view = dynamic_cast<CDravView*>(GetNextView(v));
    if (view && view->GetPaneIndex(pane) >= 0) next = pane;
  }
  app_->SetMousePane(next);
  if (next && next != previous) next->OnMouseEntered();
}
