// The viewers' downloads in a file dialog: the loading events of the
// viewer pane (control 2011) shown in the status bar, OK and Cancel held
// back until the download has ended, the stored command posted once, and
// the 20-second watch that clears a stop the viewer never confirmed.
#include <gtest/gtest.h>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogDownload.h"
#include "FileDialogRun.h"
#include "ViewerEvents.h"
#include "win/StatusBar.h"
#include "win/Text.h"

namespace filedialogdownload_test {

using core::filedialog::kDownloadEnd;
using core::filedialog::kDownloadProgress;
using core::filedialog::kDownloadStart;
using core::filedialog::kDownloadStatusReset;
using filedialogtest::RunModal;
using filedialogtest::Step;

// Plays the viewer's part: each test drives the download by firing events under the pane viewer's
// control id, and the dialog answers as it would to its own viewer pane.
void Loading(CBxFileBaseDialog& dialog, LONG code, LONG value) {
  filedialogtest::FireLoading(dialog, core::filedialog::CFileDialogDownload::kPaneViewerId, code,
                              value);
}

// Reads status bar part 2, counted from zero. SB_GETTEXTW takes no buffer size, so the part's text
// must stay under 128 characters with its terminator. The zeroed buffer makes an empty part come
// back as an empty string.
std::u16string StatusPart2(HWND dialog) {
  HWND bar = GetDlgItem(dialog, CBxFileBaseDialog::kStatusBarId);
  char16_t text[128] = {};
  SendMessageW(bar, SB_GETTEXTW, 2, reinterpret_cast<LPARAM>(text));
  return text;
}

// A window that counts the messages of one number.
class Counter {
 public:
  // The window procedure is a lambda without captures, as a WNDPROC must be, so it reaches the
  // message number and the count through statics. The newest Counter takes them over, so keep only
  // one alive at a time.
  explicit Counter(UINT message) {
    static UINT counted;
    static int* seen;
    // Both statics are set before the window is made, because CreateWindowExW already sends
    // messages to the procedure.
    counted = message;
    seen = &count;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
      if (m == counted) ++*seen;
      return DefWindowProcW(w, m, wp, lp);
    };
    wc.lpszClassName = u"DownloadCounter";
    // For a second Counter in the same process the class name is already taken and this call
    // fails; the window is then made from the first registration, which has the same procedure.
    RegisterClassW(&wc);
    window = CreateWindowExW(0, u"DownloadCounter", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             nullptr, nullptr);
  }
  ~Counter() { DestroyWindow(window); }
  HWND window = nullptr;
  int count = 0;
};

// The guard is a member, so what SetUp gives it is held through the whole test body and let go
// only when the fixture is destroyed.
class FileDialogDownload : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  // An open dialog of the plain layout with its status bar.
  static void Prepare(CBxFileCommonDialog& dialog) {
    dialog.kind = 1;
    dialog.flags |= FileDialogFlags::PlainLayout;
    dialog.defaultPanes = 0x4;
  }
  testsupport::ProcessStateGuard guard_;
};

// Walks one download through start, 40 percent, a text reset, 100 percent and two ends, taking the
// state after each step of interest. The checks come after RunModal has returned, from the values
// gathered inside the step.
TEST_F(FileDialogDownload, ProgressReachesTheStatusBarAndTheEndPostsTheStoredCommandOnce) {
  CBxFileCommonDialog dialog;
  Prepare(dialog);
  // Declared outside the step so that its window outlives the dialog and can still receive the
  // stored command.
  Counter counter(WM_APP + 3);
  std::vector<std::u16string> status;
  std::vector<bool> downloading;
  DWORD busyWhileLoading = 0;
  DWORD busyAfter = 0;
  RunModal(dialog,
           {{USER_TIMER_MINIMUM, [&](HWND window) {
               Loading(dialog, kDownloadStart, 0);
               // Read straight after the event with no pumping between, so the dialog must have
               // taken in the event by the time Loading returns.
               downloading.push_back(dialog.Download().Downloading());
               busyWhileLoading = dialog.BusyBits();
               Loading(dialog, kDownloadProgress, 40);
               status.push_back(StatusPart2(window));
               // The reset empties the text only until the next progress event writes it again,
               // which is why the expected texts are 40 percent, empty, 100 percent.
               Loading(dialog, kDownloadStatusReset, 0);
               status.push_back(StatusPart2(window));
               EXPECT_TRUE(dialog.Download().Pending().Store(counter.window, WM_APP + 3, 1, 2));
               // The first command stored wins.
               EXPECT_FALSE(dialog.Download().Pending().Store(counter.window, WM_APP + 4, 1, 2));
               Loading(dialog, kDownloadProgress, 100);
               status.push_back(StatusPart2(window));
               // At 100 percent Downloading() is already false and the pane's busy bit is gone,
               // although the end event has not come yet.
               downloading.push_back(dialog.Download().Downloading());
               busyAfter = dialog.BusyBits();
               // The first end uses up the stored command, so the second finds nothing to post and
               // the counter stays at 1.
               Loading(dialog, kDownloadEnd, 0);
               Loading(dialog, kDownloadEnd, 0);
               Loading(dialog, 99, 0);  // unknown codes change nothing
               // The stored command is posted, not sent, so it reaches the counter only when
               // messages are dispatched.
               filedialogtest::Pump();
               PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
             }}});
  EXPECT_EQ(status, (std::vector<std::u16string>{u"ダウンロード中です(40%).", u"",
                                                 u"ダウンロード中です(100%)."}));
  EXPECT_EQ(downloading, (std::vector<bool>{true, false}));
  // Masked to the pane's own bit, since other work in the dialog may set further bits at the same
  // time.
  EXPECT_EQ(busyWhileLoading & CBxFileBaseDialog::kBusyPreviewPane,
            CBxFileBaseDialog::kBusyPreviewPane);
  EXPECT_EQ(busyAfter & CBxFileBaseDialog::kBusyPreviewPane, 0u);
  EXPECT_EQ(counter.count, 1);
}

// Cancelling a mode (WM_CANCELMODE) stops the viewer pane's download.
TEST_F(FileDialogDownload, CancellingTheModeStopsTheDownload) {
  CBxFileCommonDialog dialog;
  Prepare(dialog);
  std::vector<bool> downloading, stopping;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       Loading(dialog, kDownloadStart, 0);
                       downloading.push_back(dialog.Download().Downloading());
                       stopping.push_back(dialog.Download().Stopping());
                       // Sent, not posted, so the stop has been handled when the next lines read
                       // the state.
                       SendMessageW(window, WM_CANCELMODE, 0, 0);
                       downloading.push_back(dialog.Download().Downloading());
                       stopping.push_back(dialog.Download().Stopping());
                       // The end must come before the Cancel below; with the stop still
                       // unconfirmed the Cancel would be held back and the dialog would stay open.
                       Loading(dialog, kDownloadEnd, 0);
                       PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                     }}});
  EXPECT_EQ(downloading, (std::vector<bool>{true, false}));
  // After the stop the download no longer counts as running but is still waiting for its end:
  // Downloading() is false while Stopping() is true.
  EXPECT_EQ(stopping, (std::vector<bool>{false, true}));
}

TEST_F(FileDialogDownload, EscapeDuringADownloadClosesWithCancelOnlyAfterTheEnd) {
  CBxFileCommonDialog dialog;
  Prepare(dialog);
  bool openAfterEscape = false;
  bool stopping = false;
  const INT_PTR result =
      RunModal(dialog, {{USER_TIMER_MINIMUM,
                         [&](HWND) {
                           Loading(dialog, kDownloadStart, 0);
                           filedialogtest::Key(VK_ESCAPE);
                         }},
                        {200,
                         [&](HWND window) {
                           // The handle is tested first because the dialog may already be gone
                           // when a later step runs.
                           openAfterEscape = window && IsWindowVisible(window);
                           stopping = dialog.Download().Stopping();
                           Loading(dialog, kDownloadEnd, 0);
                         }},
                        // A dialog the end did not close is closed here, with OK.
                        {200, [](HWND window) {
                           if (window)
                             PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                         }}});
  EXPECT_TRUE(openAfterEscape);
  EXPECT_TRUE(stopping);
  // The last step closes with OK, so IDCANCEL shows that the held-back Escape closed the dialog
  // and not that fallback.
  EXPECT_EQ(result, IDCANCEL);
}

// A dialog that counts its OKs.
class CountingDialog : public CBxFileCommonDialog {
 public:
  int oks = 0;

 protected:
  // The base class is not called, so an OK leaves the dialog open and can be counted; the test has
  // to end it with Cancel.
  void OnOK() override { ++oks; }
};

// OK pressed twice while a download runs is held back; the end of the
// download carries it out once.
TEST_F(FileDialogDownload, OkDuringADownloadRunsOnceAtTheEnd) {
  CountingDialog dialog;
  Prepare(dialog);
  std::vector<int> oks;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       Loading(dialog, kDownloadStart, 0);
                       PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       // Dispatches both posted OKs while the download is running, so the 0 taken
                       // next means held back, not merely still queued.
                       filedialogtest::Pump();
                       oks.push_back(dialog.oks);
                       Loading(dialog, kDownloadEnd, 0);
                       filedialogtest::Pump();
                       // Two presses give one OK, because the pending store keeps only the first
                       // command.
                       oks.push_back(dialog.oks);
                       PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                     }}});
  EXPECT_EQ(oks, (std::vector<int>{0, 1}));
}

TEST_F(FileDialogDownload, CancelPressedAfterAStopIsCarriedOutAtTheEnd) {
  CBxFileCommonDialog dialog;
  Prepare(dialog);
  bool openBeforeEnd = false;
  const INT_PTR result = RunModal(
      dialog, {{USER_TIMER_MINIMUM,
                [&](HWND window) {
                  Loading(dialog, kDownloadStart, 0);
                  // Both commands are sent, so the stop is handled before the Cancel arrives. The
                  // Cancel therefore meets a download that is stopping but has not reported its
                  // end.
                  SendMessageW(window, WM_COMMAND,
                               MAKEWPARAM(core::filedialog::CFileDialogDownload::kStopCommand, 0),
                               0);
                  SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }},
               {200,
                [&](HWND window) {
                  openBeforeEnd = window && IsWindowVisible(window);
                  Loading(dialog, kDownloadEnd, 0);
                }},
               // A dialog the end did not close is closed here, with OK.
               {200, [](HWND window) {
                  if (window) PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }}});
  EXPECT_TRUE(openBeforeEnd);
  EXPECT_EQ(result, IDCANCEL);
}

// The step delays add up around the 20-second watch: the state is read at about 100, 19900 and
// 20100 ms after the Cancel is posted. The first two readings must still show the stop, the third
// must not.
TEST_F(FileDialogDownload, WithoutAnEndTheWatchClearsTheStopAndTheCommandWaitsForTheEnd) {
  CBxFileCommonDialog dialog;
  Prepare(dialog);
  std::vector<bool> stopping;
  bool openAfterWatch = false;
  bool storedAfterWatch = false;
  bool openAfterEnd = false;
  const INT_PTR result =
      RunModal(dialog, {{USER_TIMER_MINIMUM,
                         [&](HWND window) {
                           Loading(dialog, kDownloadStart, 0);
                           PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                         }},
                        {100, [&](HWND) { stopping.push_back(dialog.Download().Stopping()); }},
                        {19800, [&](HWND) { stopping.push_back(dialog.Download().Stopping()); }},
                        // The watch has fired: the stop is cleared, the Cancel still waits.
                        {200,
                         [&](HWND window) {
                           stopping.push_back(dialog.Download().Stopping());
                           openAfterWatch = window && IsWindowVisible(window);
                           // The watch clears only the stop; the stored Cancel stays in its slot
                           // until an end event arrives.
                           storedAfterWatch = !dialog.Download().Pending().IsFree();
                           Loading(dialog, kDownloadEnd, 0);
                         }},
                        // The end posted the Cancel; a dialog still open is closed with OK.
                        {200, [&](HWND window) {
                           openAfterEnd = window && IsWindowVisible(window);
                           if (window)
                             PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                         }}});
  EXPECT_EQ(stopping, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(openAfterWatch);
  EXPECT_TRUE(storedAfterWatch);
  EXPECT_FALSE(openAfterEnd);
  EXPECT_EQ(result, IDCANCEL);
  // Posting the Cancel also emptied the slot, so nothing is left to be posted again.
  EXPECT_TRUE(dialog.Download().Pending().IsFree());
}

// The catalog browser sees the dialog's download: while a stopped pane
// download has not reported its end, a preview of the focused item is only
// noted as wanted, and the catalog is not asked for one; after the end it
// is.
TEST_F(FileDialogDownload, TheBrowserWaitsForAStoppedDownloadBeforeItPreviews) {
  filedialogtest::TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  // Counts the catalog commands with code 5, the ones this test takes as preview requests, at the
  // moment of the call.
  auto previews = [] {
    int count = 0;
    for (const int64_t code : filedialogcommandtest::CatalogCommands()) count += code == 5 ? 1 : 0;
    return count;
  };
  std::vector<int> asked;
  bool wanted = false;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       // The rows must be listed before one can be selected, and the preview below
                       // needs that selection.
                       filedialogcommandtest::WaitForListing(dialog);
                       filedialogcommandtest::SelectRows(window, {2});
                       dialog.Browser()->SetPreviewSwitch(1);
                       Loading(dialog, kDownloadStart, 0);
                       SendMessageW(
                           window, WM_COMMAND,
                           MAKEWPARAM(core::filedialog::CFileDialogDownload::kStopCommand, 0), 0);
                       dialog.Browser()->Preview();
                       asked.push_back(previews());
                       // Taken before the end is fired, while the stop is still outstanding and
                       // the preview can only be noted.
                       wanted = dialog.PreviewState().wanted != FALSE;
                       Loading(dialog, kDownloadEnd, 0);
                       // Preview() is asked for again by hand, so the count of 1 covers the end
                       // event and this call together; it does not show that the end alone starts
                       // the noted preview.
                       dialog.Browser()->Preview();
                       asked.push_back(previews());
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_EQ(asked, (std::vector<int>{0, 1}));
  EXPECT_TRUE(wanted);
}

// The counterpart to the held-back cases: with no loading event fired, Cancel goes straight
// through and nothing is ever left in the pending store.
TEST_F(FileDialogDownload, WithoutADownloadCancelClosesAtOnce) {
  CBxFileCommonDialog dialog;
  Prepare(dialog);
  const INT_PTR result =
      RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND window) {
                           PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                         }}});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(dialog.Download().Pending().IsFree());
}

}  // namespace filedialogdownload_test
