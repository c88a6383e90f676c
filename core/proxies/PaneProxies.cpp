/*
 * Binds each proxy to an object asked of its parent proxy, so attaching a grid setup runs through
 * window, panes and current pane.
 */
#include "PaneProxies.h"

namespace core {

void CPanesProxy::AttachPanes() {
  BindSetupChild(*this, [] {
    const CWindowProxy window;
    return window.Panes();
  });
}

void CPaneProxy::AttachCurrentPane() {
  BindSetupChild(*this, [] {
    const CPanesProxy panes;
    return panes.Current();
  });
}

void CGridSetupProxy::AttachGridSetup() {
  BindSetupChild(*this, [] {
    const CPaneProxy pane;
    return pane.GetGridSetup();
  });
}

}  // namespace core
