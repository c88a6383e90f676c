// The context help of the built-in outside-view templates: the open, save
// and selection dialogs each give template 31030 (files) and 31031
// (addresses) their own dialog help context, the save and selection
// dialogs also their controls'; a caller's template keeps its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../../core/framework/FileDialogControls.h"
#include "FileDialog.h"
#include "FileDialogRun.h"
#include "OutsideViewStandIns.h"
#include "FileOpenDialog.h"
#include "FileSelectDialog.h"
#include "outside/RecordingControl.h"

namespace filedialoghelpids_test {

using filedialogtest::RunModal;
using outside::RecordingControlClass;

class FileDialogHelpIds : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  // GoogleTest makes a new fixture for each test, so this guard lasts for one test and not for the
  // single cases of its loop.
  testsupport::ProcessStateGuard guard_;
};

TEST_F(FileDialogHelpIds, EachClassGivesTheOutsideViewTemplatesItsHelp) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBxFileCommonDialog>()> make;
    uint32_t flags;
    DWORD dialogHelp;
    // Help of the name combo 2007 and the file view 2001; 0: not set.
    DWORD nameHelp;
    DWORD viewHelp;
  };
  const auto open = [] { return std::make_unique<CBxFileOpenDialog>(); };
  const auto save = [] { return std::make_unique<CBxFileDialog>(nullptr, nullptr); };
  const auto select = [] { return std::make_unique<CBxFileSelectDialog>(); };
  const Case cases[] = {
      {"open files", open, 0, 3000010024u, 0, 0},
      {"open addresses", open, FileDialogFlags::UrlMode, 3000010006u, 0, 0},
      {"save files", save, 0, 3000010022u, 3100010062u, 3100010076u},
      {"save addresses", save, FileDialogFlags::UrlMode, 3000010007u, 3100010131u, 3100010143u},
      {"select files", select, 0, 3000010028u, 3100010084u, 3100010081u},
      {"select addresses", select, FileDialogFlags::UrlMode, 3000010008u, 3100010144u,
       3100010153u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    std::unique_ptr<CBxFileCommonDialog> dialog = c.make();
    // Or-ed in, so that flags the constructor set stay. UrlMode is what turns a "files" case into
    // its "addresses" case.
    dialog->flags |= c.flags | FileDialogFlags::NoSavedLayout;
    // No case expects 1, so an item that is not found fails the test; starting at 0 would let the
    // open dialog's cases pass without their controls.
    DWORD dialogHelp = 1, nameHelp = 1, viewHelp = 1;
    RunModal(*dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                          dialogHelp = dialog->DialogHelpId();
                          if (CBxDlgItem* name = dialog->FindItem(2007))
                            nameHelp = name->GetContextHelpId();
                          if (CBxDlgItem* view = dialog->FindItem(2001))
                            viewHelp = view->GetContextHelpId();
                          // Posted, not sent, so that this step returns before the dialog handles
                          // the cancel.
                          PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                        }}});
    EXPECT_EQ(dialogHelp, c.dialogHelp);
    EXPECT_EQ(nameHelp, c.nameHelp);
    EXPECT_EQ(viewHelp, c.viewHelp);
  }
}

// The pairs a caller gives win over the built-in template's, whichever
// class and whichever form of SetHelpIds gave them; the selection dialog's
// list form also names the toolbar's buttons through their push buttons.
TEST_F(FileDialogHelpIds, CallersPairsWinOverTheTemplatesHelp) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBxFileCommonDialog>()> make;
  };
  constexpr DWORD kDialogHelp = 3000000002u;
  constexpr DWORD kNameHelp = 3100000001u;
  constexpr DWORD kTreeButtonHelp = 3100000007u;
  // In this form 0xFFFFFFFF stands for the dialog itself; the list form below uses 0 for it.
  const HelpIdPair pairs[] = {{0xFFFFFFFFu, kDialogHelp}, {2007, kNameHelp}, {2057, kTreeButtonHelp}};
  const Case cases[] = {
      {"save, pairs", [&] {
         auto dialog = std::make_unique<CBxFileDialog>(nullptr, nullptr);
         dialog->SetHelpIds(pairs, 3);
         return dialog;
       }},
      {"select, list", [&] {
         auto dialog = std::make_unique<CBxFileSelectDialog>();
         dialog->SetHelpIds(std::vector<std::pair<UINT, DWORD>>{
             {0, kDialogHelp}, {2007, kNameHelp}, {2057, kTreeButtonHelp}});
         return dialog;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    std::unique_ptr<CBxFileCommonDialog> dialog = c.make();
    // Without UrlMode the files template is used: for the save dialog 3000000002 has to replace
    // 3000010022, and 3100000001 the name combo's 3100010062.
    dialog->flags |= FileDialogFlags::NoSavedLayout;
    DWORD dialogHelp = 1, nameHelp = 1;
    RunModal(*dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                          dialogHelp = dialog->DialogHelpId();
                          if (CBxDlgItem* name = dialog->FindItem(2007))
                            nameHelp = name->GetContextHelpId();
                          PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                        }}});
    EXPECT_EQ(dialogHelp, kDialogHelp);
    EXPECT_EQ(nameHelp, kNameHelp);
    // Asked after the modal run has ended, unlike the other two. Toolbar command 60201 has to lead
    // to push button 2057 and so to 3100000007.
    EXPECT_EQ(dialog->ToolbarButtonHelpId(60201), kTreeButtonHelp);
  }
}

}  // namespace filedialoghelpids_test
