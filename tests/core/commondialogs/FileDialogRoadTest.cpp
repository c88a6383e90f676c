// A file dialog of the plain layout run modally on a real folder of three
// documents and a sub-folder, the user working it with fed clicks and keys:
// three quick clicks on the list switch apply only the third style, the
// folder-tree button hands the tree's width to the file list, the menu
// button grows the window by the menu bar's height, Esc ends the
// run with 2, and the window matches its reference picture pixel for pixel
// (BW_UPDATE_PICTURES=1 writes it anew).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "FileCommonDialog.h"
#include "FileDialogRun.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "win/ListControls.h"
#include "win/Menu.h"

namespace filedialogroad_test {

using filedialogtest::ClickToolbarCommand;
using filedialogtest::ClientRectOf;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogRoad : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

TEST_F(FileDialogRoad, TheUserSwitchesTheListHidesTheTreeAndCancels) {
  TempFolder folder("FileDialogRoad");
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::ShowFolderTree;
  dialog.initialFolder = folder.Windows();
  dialog.caption = "Road";

  int rows = 0;
  std::vector<UINT> toolbar;
  RECT treeAtStart{}, listAtStart{}, listWithoutTree{};
  bool treeVisibleAtStart = false, treeVisibleAfter = true;
  std::vector<int64_t> viewsAfterClicks;
  std::vector<UINT> toolbarAfterClicks;
  RECT windowBeforeMenu{}, clientBeforeMenu{}, windowWithMenu{}, clientWithMenu{};
  bool menuShown = false;
  const INT_PTR result = RunModal(
      dialog,
      {
          {USER_TIMER_MINIMUM,
           [&](HWND window) {
             // The catalog has listed the folder.
             BwVdaCatalogWait(dialog.Browser()->Source());
             filedialogtest::Pump();
             rows = static_cast<int>(SendMessageW(
                 GetDlgItem(window, CBxFileBaseDialog::kFileListId), LVM_GETITEMCOUNT, 0, 0));
             toolbar = filedialogtest::ToolbarCommands(window);
             treeVisibleAtStart =
                 IsWindowVisible(GetDlgItem(window, CBxFileBaseDialog::kFolderTreeId));
             treeAtStart = ClientRectOf(window, CBxFileBaseDialog::kFolderTreeId);
             listAtStart = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
             // Every window and frame painted again, so the picture does not depend
             // on which of them a late listing happened to repaint.
             RedrawWindow(window, nullptr, nullptr,
                          RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
             filedialogtest::Pump();
             const testsupport::Picture written =
                 testsupport::WrittenWindowPicture(window, "file_dialog_road.png");
             EXPECT_TRUE(testsupport::MatchesReferencePicture(
                 written, "commondialogs/file_dialog_road.png"));
             BwVdaCatalogReset();
           }},
          // Three clicks, 10 ms apart, on the list switch.
          {USER_TIMER_MINIMUM, [](HWND w) { ClickToolbarCommand(w, 60278); }},
          {USER_TIMER_MINIMUM, [](HWND w) { ClickToolbarCommand(w, 60279); }},
          {USER_TIMER_MINIMUM, [](HWND w) { ClickToolbarCommand(w, 60280); }},
          {600,
           [&](HWND window) {
             viewsAfterClicks = filedialogtest::ViewRequests();
             toolbarAfterClicks = filedialogtest::ToolbarCommands(window);
             ClickToolbarCommand(window, 60201);
           }},
          {USER_TIMER_MINIMUM,
           [&](HWND window) {
             treeVisibleAfter =
                 IsWindowVisible(GetDlgItem(window, CBxFileBaseDialog::kFolderTreeId));
             listWithoutTree = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
             GetWindowRect(window, &windowBeforeMenu);
             GetClientRect(window, &clientBeforeMenu);
             ClickToolbarCommand(window, 60277);
           }},
          {USER_TIMER_MINIMUM,
           [&](HWND window) {
             GetWindowRect(window, &windowWithMenu);
             GetClientRect(window, &clientWithMenu);
             menuShown = GetMenu(window) != nullptr;
             filedialogtest::Key(VK_ESCAPE);
           }},
      });

  EXPECT_EQ(rows, 4);
  // An open dialog offers no new-folder button and, without the search
  // pane, no search button.
  EXPECT_EQ(toolbar, (std::vector<UINT>{60212, 60209, 60294, 60276, 60278, 60201, 60277, 60198}));
  EXPECT_TRUE(treeVisibleAtStart);
  EXPECT_EQ(treeAtStart.left, listAtStart.left - (treeAtStart.right - treeAtStart.left) -
                                  CBxFileBaseDialog::kSplitterWidth);
  // Only the third click's style (4, the viewer) reached the engine, as
  // its number 3; the button now carries style 4's command.
  EXPECT_EQ(viewsAfterClicks, (std::vector<int64_t>{3}));
  EXPECT_EQ(toolbarAfterClicks[4], 60281u);
  // The tree went and the file list took its width.
  EXPECT_FALSE(treeVisibleAfter);
  EXPECT_EQ(listWithoutTree.left, treeAtStart.left);
  EXPECT_EQ(listWithoutTree.right, listAtStart.right);
  // The menu bar grew the window by its height; the client area kept its
  // size.
  EXPECT_TRUE(menuShown);
  EXPECT_EQ(windowWithMenu.bottom - windowWithMenu.top,
            windowBeforeMenu.bottom - windowBeforeMenu.top + GetSystemMetrics(SM_CYMENU));
  EXPECT_EQ(windowWithMenu.top, windowBeforeMenu.top);
  EXPECT_TRUE(EqualRect(&clientWithMenu, &clientBeforeMenu));
  EXPECT_EQ(result, 2);
}

}  // namespace filedialogroad_test
