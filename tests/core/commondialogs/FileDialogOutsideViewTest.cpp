// The outside-view templates of the core's resources: without PlainLayout
// the dialog opens on 31030 (file view, folder tree, location list by
// their class ids), in UrlMode on 31031 (file view and address field), and
// each outside control is made by its class id (here the recording
// stand-in registered for it).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../core/framework/FileDialogControls.h"
#include "FileCommonDialog.h"
#include "FileDialogRun.h"
#include "outside/RecordingControl.h"

namespace filedialogoutsideview_test {

using filedialogtest::RunModal;
using outside::RecordingControlClass;

class FileDialogOutsideView : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

TEST_F(FileDialogOutsideView, EachTemplateOpensWithItsOutsideControls) {
  struct Case {
    const char* name;
    uint32_t flags;
    UINT templateId;
    // Controls the window holds, and those it must not hold.
    std::vector<UINT> present;
    std::vector<UINT> absent;
    // Outside controls made: file view, folder tree, location list, viewer.
    std::vector<size_t> made;
  };
  const Case cases[] = {
      {"files",
       0,
       31030,
       {2001, 2002, 2003, 2004, 2007, 2011, 2021, 1, 2, 9},
       {2014, 2015, 2051},
       {1, 1, 1, 1}},
      {"addresses",
       FileDialogFlags::UrlMode,
       31031,
       {2001, 2007, 2014, 2015, 2021, 1, 2, 9},
       {2003, 2004, 2051},
       {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingControlClass fileView(CxbwFileViewCtrl::kClsid);
    RecordingControlClass directoryView(CxbwDirectoryViewCtrl::kClsid);
    RecordingControlClass pathView(CxbwDropDownPathViewCtrl::kClsid);
    RecordingControlClass viewer(CxbwViewerCtrl::kClsid);
    CBxFileCommonDialog dialog;
    dialog.flags |= c.flags;
    std::vector<bool> present, absent;
    bool opened = false;
    const INT_PTR result = RunModal(
        dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                    opened = window != nullptr;
                    for (UINT id : c.present) {
                      present.push_back(GetDlgItem(window, static_cast<int>(id)) != nullptr ||
                                        dialog.FindItem(id) != nullptr);
                    }
                    for (UINT id : c.absent) {
                      absent.push_back(GetDlgItem(window, static_cast<int>(id)) != nullptr ||
                                       dialog.FindItem(id) != nullptr);
                    }
                    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                  }}});
    EXPECT_TRUE(opened);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dialog.TemplateId(), c.templateId);
    EXPECT_EQ(present, std::vector<bool>(c.present.size(), true));
    EXPECT_EQ(absent, std::vector<bool>(c.absent.size(), false));
    EXPECT_EQ((std::vector<size_t>{fileView.Made().size(), directoryView.Made().size(),
                                   pathView.Made().size(), viewer.Made().size()}),
              c.made);
  }
}

}  // namespace filedialogoutsideview_test
