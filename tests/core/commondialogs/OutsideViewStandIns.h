// The four outside controls of the outside-view templates (file view,
// directory view, drop-down path view, viewer): their recording stand-ins
// are registered for their class ids while the object lives.
#pragma once

#include "../../core/framework/FileDialogControls.h"
#include "outside/RecordingControl.h"

namespace filedialogtest {

struct OutsideViewStandIns {
  outside::RecordingControlClass fileView{CxbwFileViewCtrl::kClsid};
  outside::RecordingControlClass directoryView{CxbwDirectoryViewCtrl::kClsid};
  outside::RecordingControlClass pathView{CxbwDropDownPathViewCtrl::kClsid};
  outside::RecordingControlClass viewer{CxbwViewerCtrl::kClsid};
};

}  // namespace filedialogtest
