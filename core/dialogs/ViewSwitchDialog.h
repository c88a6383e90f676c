// Dialog 128 "ﾋﾞｭｰの切替": lists the document's registered views; after OK
// the dialog itself recalls the chosen view in the current pane, before
// its run ends.
//
// Not built yet: waits for the dialog's template and controls, so the
// views are neither listed, renamed nor deleted; the choice is made
// through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"
#include "../proxies/DrawingAidProxies.h"
#include "../proxies/PaneProxies.h"

namespace core {

inline constexpr UINT kViewSwitchDialogId = 128;

class CViewSwitchDialog : public CBxDialog {
 public:
  CViewSwitchDialog() : CBxDialog(kViewSwitchDialogId) {}

  // Runs the dialog; after OK with a view chosen, recalls it. Errors of
  // the recall pass to the caller.
  INT_PTR DoModal() override;

  // The chosen view's position in the list (from 1); 0 when none is chosen.
  int32_t m_chosenView = 0;
};

// Recalls the view at position (from 1) of the list in the pane: reads the
// view's "Name", "IsInputRegion", "RecallBackPage", "RecallPlane" and
// "RecallRegion" and calls the pane's "ViewJump" with them. A position the
// list does not hold raises the list's error (or the proxy error for an
// item that is no object) before the pane is touched.
void RecallRegisteredView(const CPaneProxy& pane, const CViewObjsProxy& views, int32_t position);

}  // namespace core
