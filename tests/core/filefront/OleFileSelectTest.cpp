// The OLE dialogs' file choice runs the file selection dialog: the request's
// flags, folder and help ids reach the dialog the user sees, and the
// document the user types is the path handed back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../../core/controls/CatalogBrowser.h"
#include "../../../core/filefront/OleFileSelect.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/FileDialogRun.h"
#include "FileSelectDialog.h"
#include "win/Text.h"

namespace ole_file_select_test {

using filedialogtest::TempFolder;

class OleFileSelect : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset([] { core::SetOleFileChoiceForTest({}); });
  }
  testsupport::ProcessStateGuard guard_;
};

// What the user's dialog was given, read from its window.
struct Seen {
  uint32_t flags = 0;
  std::string initialFolder;
  uint32_t toolbarMask = 0;
  DWORD dialogHelp = 0;
  DWORD listHelp = 0;
  std::u16string caption;
};

TEST_F(OleFileSelect, TheChoiceRunsTheSelectionDialogWithTheRequest) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  core::OleFileSelectRequest request;
  request.toolbarMask = 0x43EF0000;
  request.initialFolder = folder.Wide();
  request.helpIds = {{0, 3000010001u}, {2051, 3100010002u}};
  request.caption = u"ﾘﾝｸの変更";
  request.filterNames = {u"すべてのﾌｧｲﾙ(*.*)"};
  Seen seen;
  std::u16string path;
  // The steps run on the dialog ChooseOleFile makes: the first timer
  // finds it as the active window.
  filedialogtest::TheRun() = filedialogtest::Run{};
  ASSERT_NE(SetTimer(nullptr, 0, USER_TIMER_MINIMUM,
                     [](HWND, UINT, UINT_PTR timer, DWORD) {
                       KillTimer(nullptr, timer);
                       filedialogtest::TheRun().dialog = GetActiveWindow();
                       filedialogtest::TakeStep(nullptr, 0, 0, 0);
                     }),
            0u);
  filedialogtest::TheRun().steps = {
      {USER_TIMER_MINIMUM,
       [&](HWND w) {
         auto* dialog = dynamic_cast<CBxFileSelectDialog*>(CBxDialog::FromDialogWindow(w));
         ASSERT_NE(dialog, nullptr);
         if (dialog->Browser()) BwVdaCatalogWait(dialog->Browser()->Source());
         seen.flags = dialog->flags;
         seen.initialFolder = dialog->initialFolder;
         seen.toolbarMask = dialog->toolbarMask;
         seen.dialogHelp = dialog->DialogHelpId();
         seen.listHelp = dialog->FindItem(2051)->GetContextHelpId();
         WCHAR title[64] = {};
         GetWindowTextW(w, title, 64);
         seen.caption = title;
         dialogkeys::Type("plan.bdd");
       }},
      {USER_TIMER_MINIMUM, [](HWND) { dialogkeys::Key(VK_RETURN); }}};
  EXPECT_EQ(core::ChooseOleFile(request, &path), IDOK);
  EXPECT_EQ(path, folder.Wide() + u"\\plan.bdd");
  const uint32_t set = FileDialogFlags::StateInNamedValue | FileDialogFlags::PlainLayout |
                       FileDialogFlags::NoDocumentViews | 0x2000;
  EXPECT_EQ(seen.flags & set, set);
  EXPECT_EQ(seen.flags & FileDialogFlags::SearchEnabled, 0u);
  EXPECT_EQ(seen.initialFolder, folder.Windows());
  // The search button goes with SearchEnabled.
  EXPECT_EQ(seen.toolbarMask, 0x43EF0000u & ~0x00200000u);
  EXPECT_EQ(seen.dialogHelp, 3000010001u);
  EXPECT_EQ(seen.listHelp, 3100010002u);
  EXPECT_EQ(seen.caption, u"ﾘﾝｸの変更");
}

// Cancelled: 2, and the path is left alone.
TEST_F(OleFileSelect, ACancelledChoiceLeavesThePath) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  core::OleFileSelectRequest request;
  request.initialFolder = folder.Wide();
  std::u16string path = u"kept";
  filedialogtest::TheRun() = filedialogtest::Run{};
  filedialogtest::TheRun().steps = {{USER_TIMER_MINIMUM, [](HWND) { dialogkeys::Key(VK_ESCAPE); }}};
  ASSERT_NE(SetTimer(nullptr, 0, USER_TIMER_MINIMUM,
                     [](HWND, UINT, UINT_PTR timer, DWORD) {
                       KillTimer(nullptr, timer);
                       filedialogtest::TakeStep(nullptr, 0, 0, 0);
                     }),
            0u);
  EXPECT_EQ(core::ChooseOleFile(request, &path), IDCANCEL);
  EXPECT_EQ(path, u"kept");
}

}  // namespace ole_file_select_test
