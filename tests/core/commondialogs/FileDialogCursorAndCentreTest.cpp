// The file dialog with CenterOnMainWindow opens centred over the
// application's main window; while the catalog works the cursor over the
// dialog is the working-in-background arrow, and it is set anew when the
// work ends.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../core/controls/CatalogBrowser.h"
#include "FileCommonDialog.h"
#include "FileDialogRun.h"
#include "win/Image.h"
#include "zidu/WinApp.h"

namespace filedialogcursor_test {

using filedialogtest::Close;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogCursorAndCentre : public filedialogtest::FileDialogRunTest {};

TEST_F(FileDialogCursorAndCentre, TheDialogOpensCentredOverTheMainWindow) {
  CWinApp app(u"Dravik 11", AfxGetModuleState());
  CWnd main;
  ASSERT_TRUE(
      main.CreateEx(0, nullptr, u"main", WS_POPUP | WS_VISIBLE, 300, 200, 700, 500, nullptr, 0));
  app.m_pMainWnd = &main;
  struct Case {
    const char* name;
    uint32_t flags;
    bool centred;
  };
  const Case cases[] = {
      {"centred", FileDialogFlags::CenterOnMainWindow, true},
      {"where the template puts it", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    dialog.flags = (dialog.flags & ~FileDialogFlags::CenterOnMainWindow) | c.flags |
                   FileDialogFlags::PlainLayout;
    RECT placed{};
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&placed](HWND window) {
                         GetWindowRect(window, &placed);
                         Close(window);
                       }}});
    // The main window's centre is (650, 450); integer halves may put the
    // dialog's one pixel off.
    const int dx = (placed.left + placed.right) / 2 - 650;
    const int dy = (placed.top + placed.bottom) / 2 - 450;
    EXPECT_EQ(c.centred, std::abs(dx) <= 1 && std::abs(dy) <= 1) << dx << "," << dy;
  }
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

TEST_F(FileDialogCursorAndCentre, TheCursorShowsTheCatalogWorking) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::ShowFolderTree;
  dialog.initialFolder = folder.Windows();
  const HCURSOR working = LoadCursorW(nullptr, IDC_APPSTARTING);
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR overSplitter = nullptr, whileBusy = nullptr, busyMoved = nullptr, afterWork = nullptr,
          outsideBusy = nullptr;
  DWORD bitsBusy = 0, bitsIdle = 1;
  auto status = [&dialog](int32_t busy) {
    BwVdaCatalogReport(dialog.Browser()->Source(), [busy](ICatalogSink* sink, ICatalogEventSink*) {
      VdaCatalogStatus fields{1, busy, 0, nullptr, 0};
      VdaObject record = nullptr;
      if (VdaCreateCatalogStatus(&fields, &record) < 0) return;
      sink->OnStatus(0, record);
      VdaFreeObject(record);
    });
    filedialogtest::Pump();
  };
  auto moveTo = [](int x, int y) {
    BwFeedMouseMove(x, y);
    filedialogtest::Pump();
  };
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       BwVdaCatalogWait(dialog.Browser()->Source());
                       filedialogtest::Pump();
                       // Over the splitter, which shows a cursor of its own.
                       RECT bar{};
                       GetWindowRect(GetDlgItem(window, CBxFileBaseDialog::kSplitterId), &bar);
                       const int x = (bar.left + bar.right) / 2;
                       const int y = (bar.top + bar.bottom) / 2;
                       moveTo(x, y);
                       overSplitter = GetCursor();
                       status(1);
                       whileBusy = GetCursor();
                       bitsBusy = dialog.BusyBits();
                       moveTo(x, y + 5);
                       busyMoved = GetCursor();
                       status(0);
                       afterWork = GetCursor();
                       bitsIdle = dialog.BusyBits();
                       // Outside the dialog the cursor is left alone.
                       RECT d{};
                       GetWindowRect(window, &d);
                       moveTo(d.right + 20, d.bottom + 20);
                       SetCursor(arrow);
                       status(1);
                       outsideBusy = GetCursor();
                       status(0);
                       Close(window);
                     }}});
  ASSERT_NE(overSplitter, working);
  ASSERT_NE(overSplitter, nullptr);
  EXPECT_EQ(whileBusy, working);
  EXPECT_EQ(bitsBusy, CBxFileBaseDialog::kBusyEngine);
  // The splitter's own cursor would come back at a move without the
  // dialog's say.
  EXPECT_EQ(busyMoved, working);
  // Set anew where the cursor stands: the splitter's cursor again.
  EXPECT_EQ(afterWork, overSplitter);
  EXPECT_EQ(bitsIdle, 0u);
  EXPECT_EQ(outsideBusy, arrow);
}

}  // namespace filedialogcursor_test
