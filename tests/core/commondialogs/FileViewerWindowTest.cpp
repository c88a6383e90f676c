// The file viewer window over the recording stand-in of the viewer
// control: the saved placement taken only when wholly on a larger screen,
// the least size, the captions for a folder, a missing file and a
// protected file, the file shown once, Shift+1 asking the password only
// under the password caption, and Enter held back while the control loads.
#include <gtest/gtest.h>

#include "win/Version.h"

#include <filesystem>
#include <fstream>

#include "DialogKeys.h"
#include "FileAccess.h"
#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"
#include "FileViewerWindow.h"
#include "ViewerEvents.h"
#include "ProtectedDocument.h"
#include "outside/RecordingControl.h"
#include "win/Menu.h"
#include "win/Paint.h"
#include "win/SizeGrip.h"
#include "win/Text.h"
#include "zidu/CmdTarget.h"

namespace fileviewerwindow_test {

using outside::RecordingControl;
using outside::RecordingControlClass;

// The tests compare the whole caption, so the line break and the four leading spaces of the second
// line count as well.
constexpr char16_t kPasswordCaption[] =
    u"パスワードが設定されています。\n    ! でパスワードが入力できます。";

std::string Ansi(std::u16string_view text) { return win::WideToAnsiLenient(text); }

// Needs no window: the check is called straight on the class with a screen of 1024 by 768. The row
// {0, 0, 1024, 500} lies wholly on that screen and is still refused, so the width must be strictly
// smaller than the screen's, not just fit it.
TEST(FileViewerPlacement, OnlyAPlacementWhollyOnAndSmallerThanTheScreenIsTaken) {
  const struct {
    const char* what;
    RECT placement;
    bool taken;
  } cases[] = {
      {"on the screen", {100, 100, 600, 500}, true},
      {"partly off to the left", {-10, 100, 490, 500}, false},
      {"partly off to the right", {900, 100, 1300, 500}, false},
      {"partly off at the top", {100, -5, 600, 500}, false},
      {"partly off at the bottom", {100, 500, 600, 900}, false},
      {"as wide as the screen", {0, 0, 1024, 500}, false},
      {"larger than the screen", {0, 0, 1100, 800}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CFileViewerWindow::PlacementFitsScreen(c.placement, 1024, 768), c.taken);
  }
}

// Each test runs a modal file dialog and does its work in timed steps inside that dialog's message
// loop. The viewer window creates its control through COM, gets a recording one, and the tests
// then read the calls and properties it collected.
class FileViewerWindow : public ::testing::Test {
 protected:
  // The password inquiry belongs to the class, not to a window, so it outlives a test unless
  // cleared. One test installs a lambda holding a reference to its own local vector, which must
  // not be called after that test.
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset([] { CViewerDocument::SetPasswordInquiry({}); });
  }

  // Runs a dialog whose viewer window the step opens on the path; the step
  // gets the window and its control, and the dialog closes after it.
  void WithViewer(const std::optional<RECT>& placement, const std::string& path,
                  const std::function<void(CFileViewerWindow&, RecordingControl&)>& step) {
    CBxFileCommonDialog dialog;
    dialog.kind = 1;
    dialog.flags |= FileDialogFlags::PlainLayout;
    // The step runs from a timer once the dialog is up, with the shortest period a timer can have.
    // RunModal returns only after the dialog has closed, so what the lambda captures by reference
    // stays alive.
    filedialogtest::RunModal(
        dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                    // Has to come before the opening, since the placement is applied when the
                    // window is created; without one the window picks its own place.
                    if (placement) dialog.SetViewerPlacement(*placement);
                    dialog.OpenViewerWindow(path.c_str());
                    CFileViewerWindow* viewer = dialog.Download().ViewerWindow();
                    ASSERT_NE(viewer, nullptr);
                    ASSERT_NE(controls_.Last(), nullptr);
                    // A failed ASSERT inside the step leaves only the step's own lambda, so the
                    // closing below still runs and the modal loop ends.
                    step(*viewer, *controls_.Last());
                    // Asked anew instead of using the pointer from above: the step may have closed
                    // the window itself, and that pointer would then be stale.
                    if (dialog.Download().ViewerWindow()) {
                      dialog.Download().ViewerWindow()->DestroyWindow();
                    }
                    // Posted, not sent, so that this step has returned before the dialog acts on
                    // the Cancel.
                    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                  }}});
    EXPECT_EQ(dialog.BusyCount(), 0) << "the window's end balances the command";
  }
  // Gives an empty text when the caption was never set or is no string. The text is copied out, so
  // it stays valid when the control's caption changes later.
  static std::u16string Caption(RecordingControl& control) {
    const VARIANT* caption = control.Property(DISPID_CAPTION);
    return caption && caption->vt == VT_BSTR ? std::u16string(com::BstrView(caption->bstrVal))
                                             : std::u16string();
  }
  // False also when the property was never set, so a test expecting no caption passes whether the
  // window wrote false or left the property alone.
  static bool CaptionShown(RecordingControl& control) {
    const VARIANT* shown = control.Property(16);
    return shown && shown->vt == VT_BOOL && shown->boolVal;
  }
  // Counts the calls of method 2, the one that loads a file. The flags must equal DISPATCH_METHOD,
  // so a property access under the same id is not counted.
  static int Shows(RecordingControl& control) {
    int count = 0;
    for (const auto& call : control.Calls()) count += call.id == 2 && call.flags == DISPATCH_METHOD;
    return count;
  }
  // The control remembers the file it shows, as the real one does.
  static void RemembersShownFile(RecordingControl& control) {
    // Method 2 now stores its first argument, the path, as property 4, where the window can read
    // which file is shown. A load made before this leaves no trace there: the one at opening is
    // forgotten, so the next ShowFile of the same path still loads and only the one after it is
    // skipped.
    control.Respond(
        2, [&control](std::vector<VARIANT*>& args, VARIANT*) { control.SetProperty(4, *args[0]); });
  }
  // Delivers a key press the way a control's event reaches its window, through OnCmdMsg with
  // CN_EVENT, so the window's event map is tested along with the handler.
  static void KeyDown(CFileViewerWindow& window, short key, short shift) {
    VARIANT args[2];  // last first
    VariantInit(&args[0]);
    VariantInit(&args[1]);
    // COM passes arguments in reverse: the event's first parameter, the key, is in args[1] and the
    // shift state in args[0]. The key goes by reference, and pointing at the local parameter is
    // enough because the handler runs before OnCmdMsg returns.
    args[0].vt = VT_I2;
    args[0].iVal = shift;
    args[1].vt = VT_I2 | VT_BYREF;
    args[1].piVal = &key;
    DISPPARAMS params{args, nullptr, 2, 0};
    AFX_EVENT event;
    event.m_dispid = CxbwViewerCtrl::kKeyDownEvent;
    event.m_pDispParams = &params;
    // True means that the window has a handler for this event. That holds for keys the handler
    // ignores too, so it says nothing about a password being asked.
    EXPECT_TRUE(window.OnCmdMsg(CFileViewerWindow::kViewerId, CN_EVENT, &event, nullptr));
  }
  // The control was asked once, to show the path with the password.
  static void ExpectShownWithPassword(RecordingControl& control, const std::string& path,
                                      const std::u16string& password) {
    // Exactly one show since the calls were last forgotten, so a caller whose control has already
    // loaded something must call ForgetCalls first. The check also ensures that there is a last
    // call to look at below, and that last call must be the show itself.
    ASSERT_EQ(Shows(control), 1);
    const auto& shown = control.Calls().back();
    ASSERT_EQ(shown.args.size(), 2u);
    EXPECT_EQ(com::BstrView(shown.args[0].value.bstrVal), win::AnsiToWideLenient(path));
    EXPECT_EQ(com::BstrView(shown.args[1].value.bstrVal), password);
  }
  // A document protected by a password, as the component saves them.
  std::string ProtectedDocument() {
    // A real file is written, as the window has to find out by itself that it is protected. The
    // path is returned in the ANSI form that ShowFile takes.
    const std::string path = folder_.Windows() + "\\locked.bdd";
    testsupport::WriteProtectedDocument(win::AnsiToWideLenient(path), u"pw");
    return path;
  }

  // Declared first and therefore destroyed last, after the control class and the folder are gone.
  testsupport::ProcessStateGuard guard_;
  // Registered under the real viewer's class id, so the window's ordinary creation code ends up
  // with a recording control.
  RecordingControlClass controls_{CxbwViewerCtrl::kClsid};
  filedialogtest::TempFolder folder_;
};

TEST_F(FileViewerWindow, TheControlIsSetUpAndAFileIsShownOnce) {
  const std::string file = folder_.Windows() + "\\memo.txt";
  WithViewer(std::nullopt, file, [&](CFileViewerWindow& window, RecordingControl& control) {
    // Only checks that the set-up wrote these properties; their values are left open.
    for (DISPID id : {14, 15, 92, DISPID_BORDERSTYLE})
      EXPECT_NE(control.Property(id), nullptr) << id;
    EXPECT_EQ(Shows(control), 1);
    // The load at opening came before this, so the control does not know of it yet. Hence the
    // count goes 1, 2 and then stays at 2.
    RemembersShownFile(control);
    window.ShowFile(file.c_str());
    EXPECT_EQ(Shows(control), 2) << "the stand-in knew no file shown yet";
    window.ShowFile(file.c_str());
    EXPECT_EQ(Shows(control), 2) << "the file shown is not loaded again";
    EXPECT_FALSE(CaptionShown(control));
  });
}

TEST_F(FileViewerWindow, AFolderAndAMissingFileShowTheirMessages) {
  const struct {
    const char* what;
    std::string path;
    std::u16string caption;
  } cases[] = {
      {"a folder", folder_.Sub(), u"フォルダはビューア表示できません。"},
      {"a missing file", folder_.Windows() + "\\gone.txt", u"ファイルが見つかりません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WithViewer(std::nullopt, c.path, [&](CFileViewerWindow&, RecordingControl& control) {
      EXPECT_EQ(Caption(control), c.caption);
      EXPECT_TRUE(CaptionShown(control));
      // The message takes the place of a load: neither path is ever handed to the control.
      EXPECT_EQ(Shows(control), 0);
    });
  }
}

// The file the control shows, chosen again after a folder put its text in
// the caption, is shown again in place of the text.
TEST_F(FileViewerWindow, AFileChosenAgainAfterAFolderReplacesTheFoldersText) {
  const std::string file = folder_.Windows() + "\\memo.txt";
  WithViewer(std::nullopt, file, [&](CFileViewerWindow& window, RecordingControl& control) {
    RemembersShownFile(control);
    window.ShowFile(file.c_str());
    ASSERT_EQ(Shows(control), 2);
    // The folder never reaches the control, so its property 4 still names memo.txt. Comparing
    // paths alone would therefore skip the next load and leave the folder's message standing; the
    // visible caption has to count too.
    window.ShowFile(folder_.Sub().c_str());
    EXPECT_TRUE(CaptionShown(control));
    window.ShowFile(file.c_str());
    // The loads add up to 3: one at opening, one at the first ShowFile and this one; the folder
    // added none.
    EXPECT_EQ(Shows(control), 3) << "shown again";
    EXPECT_FALSE(CaptionShown(control));
    window.ShowFile(file.c_str());
    EXPECT_EQ(Shows(control), 3) << "and then not loaded again";
  });
}

TEST_F(FileViewerWindow, ShiftOneAsksThePasswordOnlyUnderThePasswordCaption) {
  std::vector<std::string> asked;
  // Replaces the password dialog: it notes the path it is asked about and answers at once with the
  // password the locked file was written with.
  CViewerDocument::SetPasswordInquiry([&asked](const std::string& path) {
    asked.push_back(path);
    return std::optional<std::string>("pw");
  });
  const std::string plain = folder_.Windows() + "\\memo.txt";
  const std::string locked = ProtectedDocument();
  WithViewer(std::nullopt, plain, [&](CFileViewerWindow& window, RecordingControl& control) {
    // An ordinary file is showing, so the right key with the right shift state must still do
    // nothing.
    KeyDown(window, CViewerDocument::kPasswordKey, CViewerDocument::kPasswordShift);
    EXPECT_TRUE(asked.empty()) << "no password caption";
    window.ShowFile(locked.c_str());
    EXPECT_EQ(Caption(control), kPasswordCaption);
    EXPECT_TRUE(CaptionShown(control));
    EXPECT_EQ(window.WaitingProtectedPath(), locked);
    KeyDown(window, CViewerDocument::kPasswordKey, 0);  // 1 without Shift
    // Key 50 is the digit 2. With the line above, each half of Shift+1 is tried with the other
    // half wrong, and neither may ask.
    KeyDown(window, 50, CViewerDocument::kPasswordShift);
    EXPECT_TRUE(asked.empty());
    // The plain file's load at opening is in the record, and ExpectShownWithPassword accepts a
    // single show only.
    control.ForgetCalls();
    KeyDown(window, CViewerDocument::kPasswordKey, CViewerDocument::kPasswordShift);
    // Asked once, for the waiting file, although three presses under the caption and one before it
    // were sent.
    EXPECT_EQ(asked, std::vector<std::string>{locked});
    EXPECT_FALSE(CaptionShown(control));
    ExpectShownWithPassword(control, locked, u"pw");
    EXPECT_TRUE(window.WaitingProtectedPath().empty());
  });
}

// Without an inquiry of the caller Shift+1 runs the document password
// dialog over the waiting file: Cancel leaves the file waiting, the right
// password shows it with that password.
TEST_F(FileViewerWindow, ByDefaultShiftOneAsksThroughThePasswordDialog) {
  // Steps that a failed run never used up must not be played into a dialog of a later test.
  guard_.Reset(testsupport::ForgetDialogSteps);
  const std::string locked = ProtectedDocument();
  WithViewer(std::nullopt, locked, [&](CFileViewerWindow& window, RecordingControl& control) {
    ASSERT_EQ(window.WaitingProtectedPath(), locked);
    control.ForgetCalls();
    // Set up before the key press, because the password dialog is modal and runs inside KeyDown:
    // the call returns only when the dialog has closed, so nothing after it could press a key
    // there.
    ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { dialogkeys::Key(VK_ESCAPE); }}));
    KeyDown(window, CViewerDocument::kPasswordKey, CViewerDocument::kPasswordShift);
    EXPECT_EQ(Shows(control), 0) << "cancelled";
    // The path has to survive the Cancel, as the second attempt below relies on it without the
    // file being chosen again.
    EXPECT_EQ(window.WaitingProtectedPath(), locked);
    // Two separate steps, so that the text is in the field before Enter closes the dialog.
    ASSERT_TRUE(testsupport::StartDialogSteps(
        {[](HWND) { dialogkeys::Type("pw"); }, [](HWND) { dialogkeys::Key(VK_RETURN); }}));
    KeyDown(window, CViewerDocument::kPasswordKey, CViewerDocument::kPasswordShift);
    ExpectShownWithPassword(control, locked, u"pw");
    EXPECT_TRUE(window.WaitingProtectedPath().empty());
  });
}

// The small row is 200 by 100 and is raised to the least size of 350 by 300 with its top left
// corner kept: 100 + 350 gives right 450, and 120 + 300 gives bottom 420.
TEST_F(FileViewerWindow, ASavedPlacementIsTakenOnlyWhollyOnTheScreenAndNeverBelowTheLeastSize) {
  const struct {
    const char* what;
    RECT placement;
    std::optional<RECT> expected;  // none: not the placement
  } cases[] = {
      {"on the screen", {100, 120, 600, 520}, RECT{100, 120, 600, 520}},
      {"small", {100, 120, 300, 220}, RECT{100, 120, 450, 420}},
      {"partly off", {-100, 120, 400, 520}, std::nullopt},
      {"larger than the screen", {0, 0, 1100, 800}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WithViewer(c.placement, "", [&](CFileViewerWindow& window, RecordingControl&) {
      RECT at{};
      GetWindowRect(window.m_hWnd, &at);
      // For a refused placement the test fixes no exact rectangle. It only requires that the left
      // edge is not the saved one and that the window stays narrower than 1024.
      if (c.expected) {
        EXPECT_EQ(at.left, c.expected->left);
        EXPECT_EQ(at.top, c.expected->top);
        EXPECT_EQ(at.right, c.expected->right);
        EXPECT_EQ(at.bottom, c.expected->bottom);
      } else {
        EXPECT_NE(at.left, c.placement.left);
        EXPECT_LT(at.right - at.left, 1024);
      }
      MINMAXINFO limits{};
      // Asks the window directly for its limits. They are the same 350 by 300, so dragging the
      // frame cannot go below what a saved placement is raised to.
      SendMessageW(window.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
      EXPECT_EQ(limits.ptMinTrackSize.x, 350);
      EXPECT_EQ(limits.ptMinTrackSize.y, 300);
    });
  }
}

TEST_F(FileViewerWindow, EnterWhileLoadingWaitsForTheOwnerToStopTheLoading) {
  const std::string file = folder_.Windows() + "\\memo.txt";
  WithViewer(std::nullopt, file, [&](CFileViewerWindow& window, RecordingControl& control) {
    // Puts the window in its loading state without any loading event, so nothing will end that
    // state during the test.
    window.SetBusy(true);
    control.ForgetCalls();
    // Sent, so the command has been handled in full when the checks below run.
    SendMessageW(window.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindow(window.m_hWnd)) << "held while loading";
    EXPECT_TRUE(window.Stopping());
    ASSERT_FALSE(control.Calls().empty());
    // Method 46 stops a load. It must be the last call, so nothing is shown or loaded after it.
    EXPECT_EQ(control.Calls().back().id, 46) << "the loading was stopped";
    // A second Enter while stopping changes nothing.
    SendMessageW(window.m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(IsWindow(window.m_hWnd));
  });
}

}  // namespace fileviewerwindow_test

namespace fileviewerwindow_test {

// Fires the control's loading event at the viewer window itself. Events of the dialog's own pane
// go to the dialog under another id instead.
void WindowLoading(CFileViewerWindow& window, LONG code) {
  filedialogtest::FireLoading(window, CFileViewerWindow::kViewerId, code, 0);
}

TEST_F(FileViewerWindow, TheDialogsCancelWaitsForTheWindowsLoadingToEnd) {
  const std::string file = folder_.Windows() + "\\memo.txt";
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout;
  // All four start false and are checked only after the dialog has ended, so a step that never ran
  // fails the test too.
  bool busy = false;
  bool openWhileStopping = false;
  bool stopping = false;
  bool stopCalled = false;
  // The steps run in order: the first starts a load and posts Cancel, the second finds the dialog
  // waiting and reports the load's end, and the third is a fallback. If that end did not release
  // the Cancel, the third closes the dialog with OK and the result is no longer IDCANCEL.
  const INT_PTR result = filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM,
                [&](HWND window) {
                  dialog.OpenViewerWindow(file.c_str());
                  CFileViewerWindow* viewer = dialog.Download().ViewerWindow();
                  ASSERT_NE(viewer, nullptr);
                  WindowLoading(*viewer, core::filedialog::kDownloadStart);
                  busy = viewer->Busy();
                  // Drops the calls made while opening, so that a stop found in the next step can
                  // only come from the Cancel.
                  controls_.Last()->ForgetCalls();
                  PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }},
               {100,
                [&](HWND window) {
                  // Must be read before the end of loading is fired below, as that end lets the
                  // held Cancel close the dialog.
                  openWhileStopping = window && IsWindowVisible(window);
                  CFileViewerWindow* viewer = dialog.Download().ViewerWindow();
                  ASSERT_NE(viewer, nullptr);
                  stopping = viewer->Stopping();
                  for (const auto& call : controls_.Last()->Calls()) stopCalled |= call.id == 46;
                  // The end of the load is what the held Cancel waits for; asking the control to
                  // stop is not enough by itself.
                  WindowLoading(*viewer, core::filedialog::kDownloadEnd);
                }},
               {100, [](HWND window) {
                  if (window) PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }}});
  EXPECT_TRUE(busy);
  EXPECT_TRUE(openWhileStopping);
  EXPECT_TRUE(stopping);
  EXPECT_TRUE(stopCalled);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.BusyCount(), 0);
}

}  // namespace fileviewerwindow_test

namespace fileviewerwindow_test {

// A window closed while its own OK waited for its loading takes that OK
// with it: the dialog's Cancel during a later download of the pane is held
// and carried out at that download's end.
TEST_F(FileViewerWindow, AClosedWindowsHeldCommandLeavesTheSlotToTheDialog) {
  const std::string file = folder_.Windows() + "\\memo.txt";
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout;
  const INT_PTR result = filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM,
                [&](HWND window) {
                  dialog.OpenViewerWindow(file.c_str());
                  CFileViewerWindow* viewer = dialog.Download().ViewerWindow();
                  ASSERT_NE(viewer, nullptr);
                  WindowLoading(*viewer, core::filedialog::kDownloadStart);
                  // The window is loading, so this OK is held and not carried out, which leaves a
                  // waiting command behind when the window is destroyed next.
                  SendMessageW(viewer->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                  viewer->DestroyWindow();
                  // From here the load is one of the dialog's own pane, so the events go to the
                  // dialog and not to the window that is gone.
                  filedialogtest::FireLoading(dialog,
                                              core::filedialog::CFileDialogDownload::kPaneViewerId,
                                              core::filedialog::kDownloadStart, 0);
                  // Sent, not posted: the Cancel must already be held when the end of the load is
                  // fired right after it.
                  SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                  filedialogtest::FireLoading(dialog,
                                              core::filedialog::CFileDialogDownload::kPaneViewerId,
                                              core::filedialog::kDownloadEnd, 0);
                }},
               // A dialog the end did not close is closed here, with OK.
               {200, [](HWND window) {
                  if (window) PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                }}});
  // Tells the two outcomes apart: had the closed window's OK kept the slot, the Cancel would be
  // lost and the last step would end the dialog with IDOK.
  EXPECT_EQ(result, IDCANCEL);
}

// On a system that draws the corner's size grip the window grows at
// opening until the Close button lies at least a scroll bar's height above
// the bottom of the client area; an old system keeps the template's size.
TEST_F(FileViewerWindow, TheWindowGrowsSoThatTheGripLeavesTheCloseButtonFree) {
  struct Seen {
    // Pixels between the Close button's lower edge and the bottom of the client area, where the
    // grip has to fit.
    int room = 0;
    int height = 0;
    // The viewer lies between the path's label and the Close button.
    bool viewerBetween = false;
  };
  // Opens a new window on each call, since the growing happens at opening and an open window would
  // not react to another system version.
  auto look = [this] {
    Seen seen;
    WithViewer(std::nullopt, "", [&](CFileViewerWindow& window, RecordingControl&) {
      RECT client{};
      GetClientRect(window.m_hWnd, &client);
      const RECT close = filedialogtest::ItemRectOf(window.m_hWnd, IDCANCEL);
      const RECT label = filedialogtest::ItemRectOf(window.m_hWnd, CFileViewerWindow::kPathLabelId);
      seen.room = client.bottom - close.bottom;
      seen.height = client.bottom;
      RECT viewer{};
      GetWindowRect(GetDlgItem(window.m_hWnd, CFileViewerWindow::kViewerId), &viewer);
      // Treats the rectangle as two points and turns both from screen into client coordinates, the
      // ones in which the label and the button are measured.
      MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&viewer), 2);
      seen.viewerBetween = viewer.top >= label.bottom && viewer.bottom <= close.top &&
                           viewer.bottom > viewer.top;
    });
    return seen;
  };
  const Seen current = look();
  // Makes the program see Windows NT 3.51, a system without the size grip. It applies to the whole
  // process, so it is undone as soon as the second window has been measured.
  BwSetWindowsVersion(3, 51, 1057, VER_PLATFORM_WIN32_NT);
  const Seen old = look();
  BwResetWindowsVersion();
  EXPECT_GE(current.room, GetSystemMetrics(SM_CYHSCROLL));
  // The premise of the test: the template alone leaves too little room, so there is something to
  // grow.
  EXPECT_LT(old.room, GetSystemMetrics(SM_CYHSCROLL)) << "the template's Close button lies lower";
  // The window grows by just the missing part. With a scroll bar 17 high and 10 pixels of room in
  // the template, for example, it would become 7 higher.
  EXPECT_EQ(current.height - old.height, GetSystemMetrics(SM_CYHSCROLL) - old.room);
  EXPECT_TRUE(current.viewerBetween);
  EXPECT_TRUE(old.viewerBetween);
}

TEST_F(FileViewerWindow, ResizingStretchesTheViewerAndMovesTheButtons) {
  WithViewer(std::nullopt, "", [&](CFileViewerWindow& window, RecordingControl&) {
    // Client coordinates, so the comparison depends on the layout alone and not on where the
    // window stands.
    auto rectOf = [&window](HWND child) {
      RECT r{};
      GetWindowRect(child, &r);
      MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    HWND viewer = GetDlgItem(window.m_hWnd, CFileViewerWindow::kViewerId);
    ASSERT_NE(viewer, nullptr);
    const RECT viewerBefore = rectOf(viewer);
    const RECT closeBefore = filedialogtest::ItemRectOf(window.m_hWnd, IDCANCEL);
    RECT frame{};
    GetWindowRect(window.m_hWnd, &frame);
    // The position 0, 0 is ignored because of SWP_NOMOVE. The frame's borders keep their width, so
    // the client area grows by the same 100 and 50, and the layout is done when the call returns.
    SetWindowPos(window.m_hWnd, nullptr, 0, 0, frame.right - frame.left + 100,
                 frame.bottom - frame.top + 50, SWP_NOMOVE | SWP_NOZORDER);
    const RECT viewerAfter = rectOf(viewer);
    const RECT closeAfter = filedialogtest::ItemRectOf(window.m_hWnd, IDCANCEL);
    // The viewer's top left corner stays put while its other two edges take up the whole growth;
    // the Close button keeps its size and moves by that amount.
    EXPECT_EQ(viewerAfter.left, viewerBefore.left);
    EXPECT_EQ(viewerAfter.top, viewerBefore.top);
    EXPECT_EQ(viewerAfter.right - viewerBefore.right, 100);
    EXPECT_EQ(viewerAfter.bottom - viewerBefore.bottom, 50);
    EXPECT_EQ(closeAfter.left - closeBefore.left, 100);
    EXPECT_EQ(closeAfter.top - closeBefore.top, 50);
  });
}

// What the viewer control sees of its window while it is moved by a
// resize: the window clips its children and holds the drawing lock.
struct SeenWhileMoved {
  // Has to be checked as well: the two flags start true and are only ever cleared, so without a
  // single move they would still read true.
  int moves = 0;
  bool clipping = true;
  bool locked = true;
};
// Global because a window procedure is a plain function and cannot capture the test's locals.
// While this is null the procedure only passes messages on.
SeenWhileMoved* g_seen = nullptr;
WNDPROC g_viewerProc = nullptr;

LRESULT WatchViewer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Reaches the viewer as soon as its place has changed, while the parent is still busy with its
  // own resize, which is the moment the style and the lock can be observed.
  if (message == WM_WINDOWPOSCHANGED && g_seen) {
    HWND parent = GetParent(hwnd);
    ++g_seen->moves;
    g_seen->clipping = g_seen->clipping && (GetWindowLongW(parent, GWL_STYLE) & WS_CLIPCHILDREN);
    // Only one window may be locked: a lock taken now means none was held.
    const bool tookLock = LockWindowUpdate(hwnd);
    // Given back at once, or the probe itself would hold the lock for the rest of the resize.
    if (tookLock) LockWindowUpdate(nullptr);
    g_seen->locked = g_seen->locked && !tookLock;
  }
  return CallWindowProcW(g_viewerProc, hwnd, message, wParam, lParam);
}

TEST_F(FileViewerWindow, ResizingClipsTheChildrenAndLocksDrawingUntilTheControlsHaveMoved) {
  WithViewer(std::nullopt, "", [&](CFileViewerWindow& window, RecordingControl&) {
    HWND viewer = GetDlgItem(window.m_hWnd, CFileViewerWindow::kViewerId);
    ASSERT_NE(viewer, nullptr);
    SeenWhileMoved seen;
    g_seen = &seen;
    // The original procedure is kept, since WatchViewer hands every message on to it and the
    // control goes on working as usual.
    g_viewerProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(viewer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchViewer)));
    RECT frame{};
    GetWindowRect(window.m_hWnd, &frame);
    SetWindowPos(window.m_hWnd, nullptr, 0, 0, frame.right - frame.left + 40,
                 frame.bottom - frame.top + 30, SWP_NOMOVE | SWP_NOZORDER);
    // Undone before the window closes, and before g_seen would point at a local that has ended.
    SetWindowLongPtrW(viewer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_viewerProc));
    g_seen = nullptr;
    EXPECT_GT(seen.moves, 0);
    EXPECT_TRUE(seen.clipping);
    EXPECT_TRUE(seen.locked);
    // Both are gone again afterwards.
    EXPECT_FALSE(GetWindowLongW(window.m_hWnd, GWL_STYLE) & WS_CLIPCHILDREN);
    // Succeeds only if the resize has released its lock, as Windows allows one locked window at a
    // time. The next line frees it again for the rest of the desktop.
    EXPECT_TRUE(LockWindowUpdate(viewer));
    LockWindowUpdate(nullptr);
  });
}

TEST_F(FileViewerWindow, TheCornerGripIsControl2903AndFollowsTheCorner) {
  WithViewer(std::nullopt, "", [&](CFileViewerWindow& window, RecordingControl&) {
    HWND grip = GetDlgItem(window.m_hWnd, CFileViewerWindow::kSizeGripId);
    ASSERT_NE(grip, nullptr);
    WCHAR name[32];
    const int length = GetClassNameW(grip, name, 32);
    // The grip is the system's own scroll bar class, made a grip by its style, so class and style
    // are checked together.
    EXPECT_EQ(std::u16string(name, length), u"ScrollBar");
    EXPECT_TRUE(GetWindowLongW(grip, GWL_STYLE) & SBS_SIZEGRIP);
    EXPECT_TRUE(IsWindowVisible(grip));
    // Distance from the grip's lower right corner to that of the client area; 0, 0 means that they
    // coincide.
    auto gripToCorner = [&] {
      RECT client{}, box{};
      GetClientRect(window.m_hWnd, &client);
      GetWindowRect(grip, &box);
      MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&box), 2);
      return std::pair{client.right - box.right, client.bottom - box.bottom};
    };
    EXPECT_EQ(gripToCorner(), (std::pair{0, 0}));
    RECT frame{};
    GetWindowRect(window.m_hWnd, &frame);
    SetWindowPos(window.m_hWnd, nullptr, 0, 0, frame.right - frame.left + 60,
                 frame.bottom - frame.top + 20, SWP_NOMOVE | SWP_NOZORDER);
    // The window is now 60 wider and 20 higher, so a grip left in its place would give 60, 20
    // here.
    EXPECT_EQ(gripToCorner(), (std::pair{0, 0}));
  });
}

TEST_F(FileViewerWindow, TheSystemMenuGreysMinimizeMaximizeAndRestore) {
  WithViewer(std::nullopt, "", [&](CFileViewerWindow& window, RecordingControl&) {
    // FALSE asks for the window's own copy of the menu, so the greying read below is this window's
    // and no other's.
    HMENU menu = GetSystemMenu(window.m_hWnd, FALSE);
    ASSERT_NE(menu, nullptr);
    // An ordinary popup holding the same ids is left alone.
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, SC_MAXIMIZE, u"x");
    SendMessageW(window.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    EXPECT_FALSE(GetMenuState(popup, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(popup);
    // The high word of lParam marks the window menu. It is TRUE here and was 0 for the popup
    // above, which is what tells the two apart.
    SendMessageW(window.m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                 MAKELPARAM(0, TRUE));
    const struct {
      UINT command;
      bool greyed;
    } cases[] = {{SC_MINIMIZE, true}, {SC_MAXIMIZE, true}, {SC_RESTORE, true},
                 {SC_MOVE, false},    {SC_SIZE, false},    {SC_CLOSE, false}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.command);
      // GetMenuState gives -1 for a command that is not in the menu, and its bits include
      // MF_GRAYED. The rows expecting false therefore also prove that Move, Size and Close are
      // present.
      EXPECT_EQ((GetMenuState(menu, c.command, MF_BYCOMMAND) & MF_GRAYED) != 0, c.greyed);
    }
  });
}

}  // namespace fileviewerwindow_test

namespace fileviewerwindow_test {

// Uses the free functions that need no dialog at hand, as a request to quit would. The three
// answers are taken before the opening, after it and after the closing.
TEST_F(FileViewerWindow, TheQuitRequestSeesAndClosesAnOpenViewerWindow) {
  std::vector<bool> open;
  bool ownerKnowsNone = false;
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout;
  filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                       open.push_back(core::IsViewerWindowOpen());
                                       dialog.OpenViewerWindow("");
                                       open.push_back(core::IsViewerWindowOpen());
                                       core::CloseViewerWindow();
                                       open.push_back(core::IsViewerWindowOpen());
                                       // The dialog must have dropped its pointer too, or it would
                                       // go on using a destroyed window.
                                       ownerKnowsNone = dialog.Download().ViewerWindow() == nullptr;
                                       PostMessageW(window, WM_COMMAND,
                                                    MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                     }}});
  EXPECT_EQ(open, (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(ownerKnowsNone);
  EXPECT_EQ(dialog.BusyCount(), 0);
}

}  // namespace fileviewerwindow_test

namespace fileviewerwindow_test {

TEST_F(FileViewerWindow, TheViewerCommandShowsTheSelectedFile) {
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder_, 1, 0);
  std::u16string shown;
  filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                       // The rows must be there before one can be selected, so the
                                       // listing is awaited first.
                                       filedialogcommandtest::WaitForListing(dialog);
                                       filedialogcommandtest::SelectRows(window, {2});
                                       // The viewer command goes through the dialog's ordinary
                                       // command handling. Being sent, it has opened the window
                                       // and loaded the file before the control is looked up.
                                       SendMessageW(window, WM_COMMAND, MAKEWPARAM(60162, 0), 0);
                                       RecordingControl* control = controls_.Last();
                                       ASSERT_NE(control, nullptr);
                                       ASSERT_EQ(Shows(*control), 1);
                                       for (const auto& call : control->Calls()) {
                                         if (call.id == 2)
                                           shown = com::BstrView(call.args[0].value.bstrVal);
                                       }
                                       // The viewer window is closed before the dialog; the path
                                       // was copied above, so it does not depend on the control
                                       // any longer.
                                       core::CloseViewerWindow();
                                       filedialogcommandtest::Close(window);
                                     }}});
  const std::u16string folder = folder_.Wide() + u"\\";
  // Strictly longer, so that a name follows the folder and its backslash.
  ASSERT_GT(shown.size(), folder.size());
  EXPECT_EQ(shown.substr(0, folder.size()), folder);
  // Existing while not being a folder makes it a file. The name itself is left open, so the test
  // does not depend on how the listing is sorted.
  EXPECT_TRUE(core::files::ItemExists(win::WideToAnsiLenient(shown)));
  EXPECT_FALSE(core::files::FolderExists(win::WideToAnsiLenient(shown)));
}

}  // namespace fileviewerwindow_test
