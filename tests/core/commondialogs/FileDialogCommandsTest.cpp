// The file dialog's keys and commands: the key table with the focus and the
// engine's state word deciding, the keys in a running dialog (a refused
// Ctrl+X beeps, Ctrl+A in the folder tree is silent, Ctrl+I reaches the
// drive list on an old system), the name history of eight, the copied name
// lists, the network commands that change nothing when cancelled, the OK
// of a save dialog without a name, and catalog notifications that carry
// nothing usable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../../core/framework/Toolbar.h"
#include "FileCommonDialog.h"
#include "FileDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogDownload.h"
#include "FileViewerWindow.h"
#include "MyhomeChangeDialog.h"
#include "ViewerEvents.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Menu.h"
#include "win/Paths.h"
#include "win/StatusBar.h"
#include "win/Version.h"

namespace filedialogcommands_test {

using core::filedialog::FileDialogKeyContext;
using core::filedialog::KeyFocus;
using core::filedialog::TranslateFileDialogKey;
using filedialogcommandtest::Asked;
using filedialogcommandtest::Control;
using filedialogcommandtest::CtrlKey;
using filedialogcommandtest::MessageOf;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

// Checks the translation of keys into commands on its own, then the commands inside running
// dialogs. The table tests call TranslateFileDialogKey with a made-up context and need no window.
// The fixture's tests prepare a dialog over a temporary folder and give RunModal a list of timer
// steps, which drive it with fed keys, sent messages or reports in the catalog's name and copy
// what they see into locals that are mostly checked after the run. A fed key is judged in a later
// step, while a sent message has done its work when the call returns. The record of catalog calls
// grows until it is reset, so the point of a reset decides which calls a step sees.
constexpr UINT kCtrl = core::filedialog::kKeyCtrl;
constexpr UINT kShift = core::filedialog::kKeyShift;
constexpr UINT kAlt = core::filedialog::kKeyAlt;

// Each row is one direct call, without a window or a catalog. Many keys have a row that works and
// others that change a single condition, such as the focus, a flag or a state bit, so the name of
// a failing row points at the condition.
TEST(FileDialogKeys, TheFocusTheFlagsAndTheEngineStateDecide) {
  struct Case {
    const char* name;
    UINT key;
    UINT modifiers;
    KeyFocus focus;
    uint32_t flags;
    uint32_t state;
    UINT command;
    // Command 0 has two meanings that this field keeps apart: a key the engine's state refuses
    // beeps, while a key that does not fit the focus, the flags or the shell is dropped without a
    // sound.
    bool beep;
    // The defaults of the last three fields let a row leave them out. They are positional, so the
    // F4 row without the location list has to spell out the two before the one it changes.
    bool onControl = true;
    bool desktopShell = true;
    bool locationList = true;
  };
  const uint32_t multi = FileDialogFlags::MultiSelect;
  const uint32_t search = FileDialogFlags::SearchEnabled;
  const uint32_t noParent = FileDialogFlags::NoParentFolder;
  const KeyFocus list = KeyFocus::kFileList;
  const KeyFocus tree = KeyFocus::kFolderTree;
  const KeyFocus place = KeyFocus::kLocationList;
  const KeyFocus other = KeyFocus::kOther;
  // The state bits refuse by command: 0x40 Backspace, 0x400000 Delete, 0x80000 Ctrl+X. The focus
  // counts before the refusal: Ctrl+X with 0x80000 beeps in the file list, but with the focus
  // kOther the same state gives command 0 and no beep. A greyed list style is no refusal, so
  // Ctrl+L with 0x2 still gives 60202.
  const Case cases[] = {
      {"Backspace", VK_BACK, 0, list, 0, 0, 60212, false},
      {"Backspace without a parent", VK_BACK, 0, list, noParent, 0, 0, false},
      {"Backspace refused", VK_BACK, 0, list, 0, 0x40, 0, true},
      {"Delete", VK_DELETE, 0, list, 0, 0, 60195, false},
      {"Delete refused", VK_DELETE, 0, list, 0, 0x400000, 0, true},
      {"Delete in the list's label edit", VK_DELETE, 0, list, 0, 0, 0, false, false},
      {"F2", VK_F2, 0, tree, 0, 0, 60196, false},
      {"F2 refused", VK_F2, 0, list, 0, 0x200000, 0, true},
      {"F4 with the location list", VK_F4, 0, place, 0, 0, 60282, false},
      {"F4 without it", VK_F4, 0, list, 0, 0, 0, false, true, true, false},
      {"F5 anywhere", VK_F5, 0, other, 0, 0, 60208, false},
      {"Ctrl+A", 'A', kCtrl, list, multi, 0, 60197, false},
      {"Ctrl+A single select", 'A', kCtrl, list, 0, 0, 0, false},
      {"Ctrl+A in the tree", 'A', kCtrl, tree, multi, 0, 0, false},
      {"Ctrl+C", 'C', kCtrl, list, 0, 0, 60193, false},
      {"Ctrl+C refused", 'C', kCtrl, list, 0, 0x40000, 0, true},
      {"Ctrl+D anywhere", 'D', kCtrl, other, 0, 0, 60203, false},
      {"Ctrl+E without search", 'E', kCtrl, list, 0, 0, 0, false},
      {"Ctrl+E", 'E', kCtrl, other, search, 0, 60240, false},
      {"Ctrl+E refused", 'E', kCtrl, list, search, 0x8000, 0, true},
      {"Ctrl+F", 'F', kCtrl, other, search, 0, 60206, false},
      {"Ctrl+H", 'H', kCtrl, list, 0, 0, 60209, false},
      {"Ctrl+H in the name field", 'H', kCtrl, other, 0, 0, 0, false},
      {"Ctrl+I with a desktop shell", 'I', kCtrl, list, 0, 0, 0, false},
      {"Ctrl+I without", 'I', kCtrl, list, 0, 0, 60211, false, true, false},
      {"Ctrl+T with a desktop shell", 'T', kCtrl, list, 0, 0, 60211, false},
      {"Ctrl+T without", 'T', kCtrl, list, 0, 0, 0, false, true, false},
      {"Ctrl+L with its style greyed still runs", 'L', kCtrl, list, 0, 0x2, 60202, false},
      {"Ctrl+Q", 'Q', kCtrl, other, 0, 0, 60198, false},
      {"Ctrl+Q refused", 'Q', kCtrl, other, 0, 0x1, 0, true},
      {"Ctrl+U", 'U', kCtrl, list, 0, 0, 60224, false},
      {"Ctrl+V", 'V', kCtrl, tree, 0, 0, 60194, false},
      {"Ctrl+V refused", 'V', kCtrl, tree, 0, 0x2000, 0, true},
      {"Ctrl+W", 'W', kCtrl, list, 0, 0, 60191, false},
      {"Ctrl+W refused", 'W', kCtrl, list, 0, 0x400, 0, true},
      {"Ctrl+W in the location list", 'W', kCtrl, place, 0, 0, 0, false},
      {"Ctrl+X", 'X', kCtrl, list, 0, 0, 60192, false},
      {"Ctrl+X refused", 'X', kCtrl, list, 0, 0x80000, 0, true},
      {"Ctrl+X dropped in the name field", 'X', kCtrl, other, 0, 0x80000, 0, false},
      {"Ctrl+Shift+X", 'X', kCtrl | kShift, list, 0, 0, 0, false},
      {"Alt+X", 'X', kAlt, list, 0, 0, 0, false},
      {"X alone", 'X', 0, list, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh context for each row keeps settings from leaking into the next one, and leaves the
    // toolbar's menu mode at its default, which the next test changes.
    FileDialogKeyContext context;
    context.focus = c.focus;
    context.onControl = c.onControl;
    context.flags = c.flags;
    context.engineState = c.state;
    context.desktopShell = c.desktopShell;
    context.locationList = c.locationList;
    const auto action = TranslateFileDialogKey(c.key, c.modifiers, context);
    EXPECT_EQ(action.command, c.command);
    EXPECT_EQ(action.beep, c.beep);
  }
}

// While the toolbar is in its menu mode only the two list styles run, each
// ending the mode first; every other key command is swallowed without a
// sound, refused or not, and other keys go on as usual.
TEST(FileDialogKeys, InTheToolbarsMenuModeOnlyTheListStylesRun) {
  struct Case {
    const char* name;
    UINT key;
    UINT modifiers;
    KeyFocus focus;
    uint32_t state;
    UINT command;
    bool swallowed;
  };
  // Command 0 alone does not say where the key goes. F5 and Delete are swallowed, so nobody gets
  // them, while a plain X and Ctrl+Shift+L are no key commands at all and stay free for the
  // focused control.
  const Case cases[] = {
      {"Ctrl+L", 'L', kCtrl, KeyFocus::kFileList, 0, 60202, false},
      {"Ctrl+D in the name field", 'D', kCtrl, KeyFocus::kOther, 0, 60203, false},
      {"Ctrl+D with its style greyed", 'D', kCtrl, KeyFocus::kFileList, 0x4, 60203, false},
      {"Delete", VK_DELETE, 0, KeyFocus::kFileList, 0, 0, true},
      {"F5", VK_F5, 0, KeyFocus::kOther, 0, 0, true},
      {"Ctrl+X refused", 'X', kCtrl, KeyFocus::kFileList, 0x80000, 0, true},
      {"Ctrl+Q refused", 'Q', kCtrl, KeyFocus::kOther, 0x1, 0, true},
      {"a plain letter", 'X', 0, KeyFocus::kFileList, 0, 0, false},
      {"Ctrl+Shift+L", 'L', kCtrl | kShift, KeyFocus::kFileList, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileDialogKeyContext context;
    context.focus = c.focus;
    context.engineState = c.state;
    context.toolbarMenuMode = true;
    const auto action = TranslateFileDialogKey(c.key, c.modifiers, context);
    EXPECT_EQ(action.command, c.command);
    // The rows with 0x80000 and 0x1 hold states that make Ctrl+X and Ctrl+Q beep outside the menu
    // mode, so silence here shows that the mode is considered before the refusal.
    EXPECT_FALSE(action.beep);
    // Ending the mode goes with a command and with nothing else: 60202 and 60203 end it, the
    // latter even with its style greyed by 0x4, while a swallowed key leaves the flyout as it is.
    EXPECT_EQ(action.endMenuMode, c.command != 0);
    EXPECT_EQ(action.swallowed, c.swallowed);
  }
}

// Common ground of the tests that run a dialog. Besides the dialog's own state the guard is given
// the Windows version, which one test switches to NT 3.51, and the clipboard, which the copying
// tests fill; neither may reach another test. A test that installs a dialog or menu responder
// takes it away itself.
class FileDialogCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset(BwResetWindowsVersion).Reset([] {
      // The clipboard can be emptied only while it is open, and the close belongs to a successful
      // open. If it cannot be opened, its contents stay as they are.
      if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
      }
    });
  }
  testsupport::ProcessStateGuard guard_;
};

// A download of the viewer pane or the viewer window is something to stop
// while the engine idles: Ctrl+Q in the file list stops it without a beep.
TEST_F(FileDialogCommands, CtrlQStopsADownloadWhileTheEngineIsIdle) {
  // The two downloads are kept by different objects, the dialog's download part for the pane and
  // the viewer window for itself, so each has its own way to be started and its own Stopping() to
  // ask.
  for (bool inWindow : {false, true}) {
    SCOPED_TRACE(inWindow ? "the viewer window" : "the viewer pane");
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    unsigned beepsBefore = 0, beepsAfter = 0;
    bool stopping = false;
    RunModal(dialog,
             {{USER_TIMER_MINIMUM,
               [&](HWND window) {
                 filedialogcommandtest::WaitForListing(dialog);
                 // State 0x1 is the word with which the key table refuses Ctrl+Q with a beep.
                 // Reporting it before the key makes the silent stop depend on the download alone.
                 filedialogcommandtest::ReportEngineState(dialog, 0x1);
                 if (inWindow) {
                   dialog.OpenViewerWindow((folder.Windows() + "\\plan.bdd").c_str());
                   CFileViewerWindow* viewer = dialog.Download().ViewerWindow();
                   // The assertion ends only this step, so nothing below touches a missing viewer;
                   // the second step has to cope with a null pointer by itself.
                   ASSERT_NE(viewer, nullptr);
                   viewer->OnViewerLoading(core::filedialog::kDownloadStart, 0);
                   // Ctrl+Q is meant for the dialog's file list, so the dialog is made the active
                   // window again after the viewer was opened, before the list gets the focus.
                   SetActiveWindow(window);
                 } else {
                   filedialogtest::FireLoading(dialog,
                                               core::filedialog::CFileDialogDownload::kPaneViewerId,
                                               core::filedialog::kDownloadStart, 0);
                 }
                 SetFocus(Control(window, CBxFileBaseDialog::kFileListId));
                 // Taken right before the key, so beeps made while the viewer was being set up do
                 // not count; only the difference between the two readings is checked.
                 beepsBefore = BwMessageBeepCount();
                 CtrlKey('Q');
               }},
              {USER_TIMER_MINIMUM, [&](HWND window) {
                 beepsAfter = BwMessageBeepCount();
                 CFileViewerWindow* viewer = dialog.Download().ViewerWindow();
                 // Has to be read before the lines below destroy the viewer window and report the
                 // pane's download as ended. A viewer that is gone counts as not stopping.
                 stopping = inWindow ? viewer && viewer->Stopping() : dialog.Download().Stopping();
                 if (viewer) viewer->DestroyWindow();
                 // Ends the pane's download so that the dialog is not closed with one still under
                 // way. It is sent in both rounds, also in the one where the download belonged to
                 // the window.
                 filedialogtest::FireLoading(dialog,
                                             core::filedialog::CFileDialogDownload::kPaneViewerId,
                                             core::filedialog::kDownloadEnd, 0);
                 filedialogcommandtest::Close(window);
               }}});
    EXPECT_EQ(beepsAfter, beepsBefore);
    EXPECT_TRUE(stopping);
  }
}

// While the list switch's flyout is open (the toolbar's menu mode) over
// the focused file list: Enter is swallowed (it neither goes to the list
// nor closes the flyout), a refused Ctrl+X makes no sound, Esc closes only
// the flyout, and Ctrl+D closes the flyout and asks the catalog for the
// details style.
TEST_F(FileDialogCommands, TheToolbarsMenuModeTakesEnterEscAndTheListStyles) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  // Finds the button by its command instead of a fixed position, so the toolbar's order may
  // change. The position in the command list serves as the toolbar's item index when its rectangle
  // is asked for.
  auto openFlyout = [](HWND window) {
    HWND bar = Control(window, CBxFileBaseDialog::kToolbarId);
    const std::vector<UINT> commands = filedialogtest::ToolbarCommands(window);
    const auto at = std::find(commands.begin(), commands.end(), 60278u);
    ASSERT_NE(at, commands.end());
    RECT r{};
    SendMessageW(bar, BFXTB_GETITEMRECT, static_cast<WPARAM>(at - commands.begin()),
                 reinterpret_cast<LPARAM>(&r));
    // The rectangle comes in the toolbar's own coordinates and the click is fed in screen
    // coordinates. A RECT is mapped as two points, hence the 2. With the bar at screen x 100 and a
    // right edge of 40, the mapped edge is 140 and the click lands at 138.
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
    // The arrow is the button's right end.
    BwFeedClick(r.right - 2, (r.top + r.bottom) / 2);
  };
  auto flyoutOpen = [](HWND window) {
    return SendMessageW(Control(window, CBxFileBaseDialog::kToolbarId), BFXTB_GETFLYOUT, 0, 0) != 0;
  };
  bool openAtFirst = false, openAfterEnter = false, openAfterCut = true, openAfterEsc = true;
  bool openAgain = false, openAfterCtrlD = true, shownAfterEsc = false;
  unsigned beepsBeforeCut = 0, beepsAfterCut = 0;
  // The -1 stands in until the step has run: an empty list is expected after the refused cut, so a
  // step that was never reached cannot pass for one that found nothing. Several of the flags above
  // likewise start with the opposite of what is expected.
  std::vector<int64_t> views, commandsAfterCut{-1};
  int openingsAfterEnter = 0;
  RunModal(dialog, {{USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       // Cutting is forbidden before the flyout opens. Without the menu mode the
                       // later Ctrl+X would therefore beep, which gives the unchanged beep count
                       // its meaning.
                       filedialogcommandtest::ReportEngineState(dialog, 0x80000);
                       SetFocus(Control(window, CBxFileBaseDialog::kFileListId));
                       openFlyout(window);
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       openAtFirst = flyoutOpen(window);
                       filedialogtest::Key(VK_RETURN);
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       openAfterEnter = flyoutOpen(window);
                       for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
                         // Slot 18 is the call that the open command 60189 makes. None may be
                         // recorded after Enter, although the file list has the focus and would
                         // normally take the key.
                         openingsAfterEnter += call.slot == 18;
                       }
                       beepsBeforeCut = BwMessageBeepCount();
                       CtrlKey('X');
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       // Both beep readings lie around the one key, the first just before it and
                       // the second a step later, when the key has been handled.
                       beepsAfterCut = BwMessageBeepCount();
                       commandsAfterCut = filedialogcommandtest::CatalogCommands();
                       openAfterCut = flyoutOpen(window);
                       filedialogtest::Key(VK_ESCAPE);
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       openAfterEsc = flyoutOpen(window);
                       // Esc also closes a dialog, so a closed flyout is not enough; the dialog's
                       // window has to be visible still. The flyout is then opened a second time
                       // for the Ctrl+D part.
                       shownAfterEsc = IsWindowVisible(window) != FALSE;
                       openFlyout(window);
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       openAgain = flyoutOpen(window);
                       // Drops the calls made so far, so that views holds only what Ctrl+D asks
                       // for. The expected 2 is the style that command 60203 passes to the
                       // catalog.
                       BwVdaCatalogReset();
                       CtrlKey('D');
                     }},
                    {USER_TIMER_MINIMUM, [&](HWND window) {
                       openAfterCtrlD = flyoutOpen(window);
                       views = filedialogtest::ViewRequests();
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_TRUE(openAtFirst);
  EXPECT_TRUE(openAfterEnter) << "Enter went nowhere";
  EXPECT_EQ(openingsAfterEnter, 0);
  EXPECT_TRUE(openAfterCut);
  EXPECT_EQ(beepsAfterCut, beepsBeforeCut);
  EXPECT_EQ(commandsAfterCut, std::vector<int64_t>{}) << "nothing was cut";
  EXPECT_FALSE(openAfterEsc);
  EXPECT_TRUE(shownAfterEsc) << "Esc ended the menu mode, not the dialog";
  EXPECT_TRUE(openAgain);
  EXPECT_FALSE(openAfterCtrlD);
  EXPECT_EQ(views, std::vector<int64_t>{2});
}

// Ctrl+X while the engine forbids cutting beeps and cuts nothing; Ctrl+A
// in the folder tree selects nothing and makes no sound.
TEST_F(FileDialogCommands, ARefusedCutBeepsAndCtrlAInTheTreeIsSilent) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  // Both flags matter for the second half: the folder tree has to be shown to take the focus, and
  // with multiple selection on, Ctrl+A would work in the file list. What keeps it quiet is the
  // focus in the tree.
  filedialogcommandtest::PreparePlainDialog(
      dialog, folder, 1, FileDialogFlags::MultiSelect | FileDialogFlags::ShowFolderTree);
  unsigned beepsAfterCut = 0, beepsAfterSelectAll = 0;
  UINT beepType = 0;
  int selectedAfterCtrlA = -1;
  std::vector<int64_t> commandsAfterCut;
  RunModal(dialog,
           {{USER_TIMER_MINIMUM,
             [&](HWND window) {
               filedialogcommandtest::WaitForListing(dialog);
               filedialogcommandtest::ReportEngineState(dialog, 0x80000);
               // This also puts the focus into the file list, which the beep depends on: with the
               // focus in the name field the same refused key is dropped silently.
               filedialogcommandtest::SelectRows(window, {1});
               CtrlKey('X');
             }},
            {USER_TIMER_MINIMUM,
             [&](HWND window) {
               beepsAfterCut = BwMessageBeepCount();
               beepType = BwLastMessageBeepType();
               commandsAfterCut = filedialogcommandtest::CatalogCommands();
               // Takes back the row selected for the cut, as it would otherwise be counted after
               // Ctrl+A. SelectRows moves the focus to the list, so the tree can be focused only
               // afterwards.
               filedialogcommandtest::SelectRows(window, {});
               SetFocus(Control(window, CBxFileBaseDialog::kFolderTreeId));
               CtrlKey('A');
             }},
            {USER_TIMER_MINIMUM, [&](HWND window) {
               beepsAfterSelectAll = BwMessageBeepCount();
               selectedAfterCtrlA = static_cast<int>(SendMessageW(
                   Control(window, CBxFileBaseDialog::kFileListId), LVM_GETSELECTEDCOUNT, 0, 0));
               filedialogcommandtest::Close(window);
             }}});
  EXPECT_EQ(beepsAfterCut, 1u);
  EXPECT_EQ(beepType, MB_ICONEXCLAMATION);
  EXPECT_EQ(commandsAfterCut, std::vector<int64_t>{}) << "nothing was cut";
  // The counter runs on from the cut, so 1 here is that first beep and means that Ctrl+A added
  // none.
  EXPECT_EQ(beepsAfterSelectAll, 1u);
  EXPECT_EQ(selectedAfterCtrlA, 0);
}

// Ctrl+A in the file list selects every row, the entry leading up and
// other special entries as well.
TEST_F(FileDialogCommands, CtrlAInTheListSelectsEveryRowSpecialOnesToo) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::MultiSelect);
  // The names of a parent entry and a special entry stand beside two ordinary rows of kind 0. The
  // object is declared outside the run because it owns the items and their list and frees them
  // when it goes.
  const filedialogcommandtest::CatalogRows rows{
      {u"..", kCatalogKindParent}, {u"Clip", kCatalogKindSpecial}, {u"a.drv", 0}, {u"b.drv", 0}};
  int listed = -1;
  int selected = -1;
  RunModal(dialog, {{USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       // Replaces the folder's listing, so it has to come after the first listing
                       // was taken; otherwise that one could arrive later and put its own rows
                       // back.
                       rows.Report(dialog);
                       // Clears any selection and gives the list the focus, so the four selected
                       // rows are the work of Ctrl+A alone.
                       filedialogcommandtest::SelectRows(window, {});
                       CtrlKey('A');
                     }},
                    {USER_TIMER_MINIMUM, [&](HWND window) {
                       HWND files = Control(window, CBxFileBaseDialog::kFileListId);
                       listed = static_cast<int>(SendMessageW(files, LVM_GETITEMCOUNT, 0, 0));
                       selected = static_cast<int>(SendMessageW(files, LVM_GETSELECTEDCOUNT, 0, 0));
                       filedialogcommandtest::Close(window);
                     }}});
  // The number of rows is checked as well, because four selected rows mean every row only if the
  // list holds four.
  EXPECT_EQ(listed, 4);
  EXPECT_EQ(selected, 4);
}

// Ctrl+S in the name field hands the field's text to the catalog's text
// request; with the focus on the file list it asks nothing.
TEST_F(FileDialogCommands, CtrlSInTheNameFieldHandsItsTextToTheCatalog) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  // Gathers the text of each slot 28 call in the record. The record is not reset between the two
  // key presses, so the second reading contains the first one's result too.
  auto texts = [] {
    std::vector<std::u16string> seen;
    for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
      if (call.slot == 28) seen.push_back(call.text);
    }
    return seen;
  };
  std::vector<std::u16string> fromField, fromList;
  RunModal(dialog, {{USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       HWND name = Control(window, CBxFileBaseDialog::kNameFieldId);
                       // The text is set directly and holds a wildcard, and it has to arrive at
                       // the catalog letter for letter. The field gets the focus only after that,
                       // as the key goes to whatever is focused.
                       SetWindowTextW(name, u"plan*.bdd");
                       SetFocus(name);
                       CtrlKey('S');
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       fromField = texts();
                       SetFocus(Control(window, CBxFileBaseDialog::kFileListId));
                       CtrlKey('S');
                     }},
                    {USER_TIMER_MINIMUM, [&](HWND window) {
                       fromList = texts();
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_EQ(fromField, std::vector<std::u16string>{u"plan*.bdd"});
  // Equal lists mean that the second Ctrl+S added no call. An empty fromList would be wrong here,
  // since the call from the name field is still in the record.
  EXPECT_EQ(fromList, fromField);
}

// On Windows NT 3.51 (no desktop shell) Ctrl+T does nothing and Ctrl+I
// goes to the drive list; a later Ctrl+A in the list selects the items.
TEST_F(FileDialogCommands, WithoutADesktopShellCtrlIGoesToTheDriveList) {
  // Set before the dialog is built, so that it meets the same version from its start to its end.
  // The fixture's guard has the matching reset.
  BwSetWindowsVersion(3, 51, 1057, VER_PLATFORM_WIN32_NT);
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::MultiSelect);
  std::vector<int64_t> afterT, afterI;
  int selected = 0;
  RunModal(dialog,
           {{USER_TIMER_MINIMUM,
             [&](HWND window) {
               filedialogcommandtest::WaitForListing(dialog);
               // Forgets the jump calls of the opening listing, so that the empty list expected
               // after Ctrl+T speaks for that key only.
               BwVdaCatalogReset();
               SetFocus(Control(window, CBxFileBaseDialog::kFileListId));
               CtrlKey('T');
             }},
            {USER_TIMER_MINIMUM,
             [&](HWND) {
               afterT = filedialogcommandtest::NavigateCodes();
               CtrlKey('I');
             }},
            {USER_TIMER_MINIMUM,
             [&](HWND window) {
               afterI = filedialogcommandtest::NavigateCodes();
               BwVdaCatalogWait(dialog.Browser()->Source());
               filedialogtest::Pump();
               SetFocus(Control(window, CBxFileBaseDialog::kFileListId));
               CtrlKey('A');
             }},
            {USER_TIMER_MINIMUM, [&](HWND window) {
               selected = static_cast<int>(SendMessageW(
                   Control(window, CBxFileBaseDialog::kFileListId), LVM_GETSELECTEDCOUNT, 0, 0));
               filedialogcommandtest::Close(window);
             }}});
  EXPECT_EQ(afterT, std::vector<int64_t>{});
  EXPECT_EQ(afterI, std::vector<int64_t>{kLocationDesktop});
  // Counts the whole run, so the Ctrl+T that does nothing on this system is shown to be silent
  // too, not refused with a beep.
  EXPECT_EQ(BwMessageBeepCount(), 0u);
  EXPECT_EQ(selected, 4);
}

// Backspace goes up one folder, but not with NoParentFolder, and silently.
TEST_F(FileDialogCommands, BackspaceGoesUpUnlessTheParentIsClosed) {
  // The flag is the only thing that differs between the rounds. Each builds its own folder and
  // dialog, so the first jump upwards leaves no trace for the second.
  for (const uint32_t flags : {0u, FileDialogFlags::NoParentFolder}) {
    SCOPED_TRACE(flags);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, flags);
    std::vector<int64_t> codes;
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         BwVdaCatalogReset();
                         SetFocus(Control(window, CBxFileBaseDialog::kFileListId));
                         filedialogtest::Key(VK_BACK);
                       }},
                      {USER_TIMER_MINIMUM, [&](HWND window) {
                         codes = filedialogcommandtest::NavigateCodes();
                         filedialogcommandtest::Close(window);
                       }}});
    // Without the flag exactly one jump with the parent's code is expected, with it none. The
    // calls of the first listing were reset before the key and do not show up here.
    EXPECT_EQ(codes, flags ? std::vector<int64_t>{} : std::vector<int64_t>{kLocationParent});
    EXPECT_EQ(BwMessageBeepCount(), 0u);
  }
}

// A chosen name goes to the top of the name field's list, which keeps
// eight; the same path typed otherwise (case, slashes) is not kept twice.
TEST_F(FileDialogCommands, TheNameHistoryKeepsEightNewestFirst) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 2, 0);
  std::vector<std::u16string> entries;
  std::u16string field;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       auto& commands = dialog.Commands();
                       // Ten names into a list of eight leave doc10 to doc3, as the last two
                       // additions push out doc1 and doc2. The other spelling of doc7 then takes
                       // the place of the old entry and moves to the top, so the count stays at
                       // eight and doc3 is not pushed out.
                       for (int i = 1; i <= 10; ++i) {
                         commands.AddFileNameHistory("C:\\Data\\doc" + std::to_string(i) + ".bdd");
                       }
                       commands.AddFileNameHistory("c:/data/DOC7.bdd");
                       HWND combo = Control(window, CBxFileBaseDialog::kNameFieldId);
                       const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
                       for (int i = 0; i < count; ++i) {
                         WCHAR text[64]{};
                         SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                      reinterpret_cast<LPARAM>(text));
                         entries.emplace_back(text);
                       }
                       // Adding a name also sets the field's own text. It shows the newest name in
                       // the spelling just given, with its small c and forward slashes, not the
                       // one stored earlier.
                       WCHAR text[64]{};
                       GetWindowTextW(combo, text, 64);
                       field = text;
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"c:/data/DOC7.bdd", u"C:\\Data\\doc10.bdd",
                                                  u"C:\\Data\\doc9.bdd", u"C:\\Data\\doc8.bdd",
                                                  u"C:\\Data\\doc6.bdd", u"C:\\Data\\doc5.bdd",
                                                  u"C:\\Data\\doc4.bdd", u"C:\\Data\\doc3.bdd"}));
  EXPECT_EQ(field, u"c:/data/DOC7.bdd");
}

// Names are compared with ASCII case folded, but never inside a
// double-byte character, whose trail byte may read as a capital letter.
TEST_F(FileDialogCommands, TheNameHistoryFoldsNoCaseInsideDoubleByteCharacters) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 2, 0);
  int count = 0;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       auto& commands = dialog.Commands();
                       // The second bytes 0x61 and 0x41 are the codes of a and A, but here they
                       // follow a lead byte and belong to one character. The first two names thus
                       // stay apart while A.TXT and a.txt become one entry, three in all; folding
                       // byte by byte would leave two.
                       commands.AddFileNameHistory("\x83\x61.txt");
                       commands.AddFileNameHistory("\x83\x41.txt");
                       commands.AddFileNameHistory("A.TXT");
                       commands.AddFileNameHistory("a.txt");
                       count = static_cast<int>(SendMessageW(
                           Control(window, CBxFileBaseDialog::kNameFieldId), CB_GETCOUNT, 0, 0));
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_EQ(count, 3);
}

// When the engine reports a folder change the title is the dialog's own,
// " - " and the folder's name, however often it is reported.
TEST_F(FileDialogCommands, TheTitleNamesTheFolderShown) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  // The dialog's own part of the title, set before the run because the title is put together from
  // it.
  dialog.caption = "Open";
  std::vector<std::u16string> titles;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       // The second report shows that the title is built from the caption each
                       // time. Adding the folder to the title already shown would give the name
                       // twice after the second round.
                       for (int i = 0; i < 2; ++i) {
                         filedialogcommandtest::ReportSearchEnded(dialog);
                         WCHAR text[256]{};
                         GetWindowTextW(window, text, 256);
                         titles.emplace_back(text);
                       }
                       filedialogcommandtest::Close(window);
                     }}});
  const std::string windows = folder.Windows();
  // Takes what follows the last backslash, so a folder C:\Temp\abc gives abc. This relies on the
  // path having no backslash at its end, which would leave an empty name.
  const std::u16string name = win::AnsiToWideLenient(windows.substr(windows.rfind('\\') + 1));
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"Open - " + name, u"Open - " + name}));
}

// Returns a copy of the clipboard's CF_TEXT. The text is copied while the memory is locked, and
// the handle is only unlocked and never freed, because it belongs to the clipboard. A clipboard
// that cannot be opened, holds no text or cannot be locked gives an empty string, so a failed copy
// shows up as a mismatch in the caller.
std::string ClipboardText() {
  std::string text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// Gives the expected names in the same code page as the copied CF_TEXT. A text for which the
// conversion yields no value becomes an empty string.
std::string Ansi(const std::u16string& text) { return win::WideToAnsi(text).value_or(""); }

// 60288 copies every item, one CR LF line each (in the details style the
// columns TAB-separated), 60289 the selected ones, as CF_TEXT.
TEST_F(FileDialogCommands, NameListsGoToTheClipboardOneLineAnItem) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::MultiSelect);
  std::string list, details, selected;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       // Sent and not posted, so the command has finished when the call returns
                       // and the clipboard can be read on the next line.
                       SendMessageW(window, WM_COMMAND, 60288, 0);
                       list = ClipboardText();
                       // Row 3 is named first and gets the focus, yet the expected text has row 1
                       // before it: the copy follows the order of the list, not that of the
                       // selection or the focus.
                       filedialogcommandtest::SelectRows(window, {3, 1});
                       SendMessageW(window, WM_COMMAND, 60289, 0);
                       selected = ClipboardText();
                       // The engine turns to the details view with its columns.
                       ICatalogSource* source = dialog.Browser()->Source();
                       ASSERT_TRUE(BwVdaCatalogReport(
                           source, [source](ICatalogSink* sink, ICatalogEventSink*) {
                             sink->SetViewMode(0, 2);
                             VdaObject columns = nullptr, set = nullptr;
                             LONG value = 0;
                             // The source's own columns are handed on to the sink together with a
                             // set holding one number. The step owns both objects and frees them
                             // after SetColumns has returned.
                             source->GetColumns(0, &columns, &value);
                             VdaCreateObject(1, kVdaTagBinary, sizeof(uint32_t), &set);
                             *static_cast<uint32_t*>(set) = 2;
                             sink->SetColumns(0, set, columns, nullptr);
                             VdaFreeObject(set);
                             VdaFreeObject(columns);
                           }));
                       // The second copy has to wait until the window thread has taken the new
                       // view and its columns; before that the list is still in its former style
                       // and would give names alone.
                       filedialogtest::Pump();
                       SendMessageW(window, WM_COMMAND, 60288, 0);
                       details = ClipboardText();
                       filedialogcommandtest::Close(window);
                     }}});
  const std::string folderName = Ansi(u"資料"), meeting = Ansi(u"会議.bdd");
  EXPECT_EQ(list, folderName + "\r\nmemo.txt\r\nplan.bdd\r\n" + meeting + "\r\n");
  EXPECT_EQ(selected, "memo.txt\r\n" + meeting + "\r\n");
  // Each line is the name, a TAB and the second column. The sub-folder's second column is empty,
  // but its TAB stays, so every line has the same number of fields.
  EXPECT_EQ(details,
            folderName + "\t\r\nmemo.txt\t56\r\nplan.bdd\t340\r\n" + meeting + "\t1200\r\n");
}

// A name the code page cannot hold is not lost: CF_TEXT shows it as well
// as the code page can, and CF_UNICODETEXT holds it whole.
TEST_F(FileDialogCommands, ANameTheCodePageCannotHoldIsCopiedWhole) {
  TempFolder folder;
  const std::optional<std::string> host = win::LinuxPathFromWindows(folder.Wide());
  ASSERT_TRUE(host.has_value());
  // The stream is a temporary that closes at the end of this statement. The file is therefore
  // complete before PreparePlainDialog loads the folder, and the listing includes it.
  std::ofstream(std::filesystem::path(*host) / std::filesystem::path(u"caf\u00e9.txt")) << "x";
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  std::u16string wide;
  bool copied = false;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       // Calls the copy directly to get its result as well. No row is selected,
                       // and the files are expected all the same, so false stands for the whole
                       // list here.
                       copied = dialog.Commands().CopyFileNamesToClipboard(false);
                       if (OpenClipboard(nullptr)) {
                         // Windows can derive one text format from the other. A wide text derived
                         // from CF_TEXT would have lost the accented letter, so finding it shows
                         // that the wide text was stored by itself.
                         if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                           if (const auto* text = static_cast<const char16_t*>(GlobalLock(data))) {
                             wide = text;
                             GlobalUnlock(data);
                           }
                         }
                         CloseClipboard();
                       }
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_TRUE(copied);
  // Looks for the line instead of comparing the whole text, so the place of the added file in the
  // list's order does not matter. The CR LF in the pattern makes sure that the name ends there.
  EXPECT_NE(wide.find(u"caf\u00e9.txt\r\n"), std::u16string::npos);
  // Read after the dialog has closed, which also shows that the copied names outlive it.
  EXPECT_NE(ClipboardText().find("memo.txt\r\n"), std::string::npos);
}

// The network dialogs answer cancelled: the folder is not listed again.
TEST_F(FileDialogCommands, CancelledNetworkDialogsListNothingAgain) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  // Starts with a value that cannot pass for the empty result, so the test fails if the step never
  // reaches the reading.
  std::vector<int64_t> codes{-1};
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       BwVdaCatalogReset();
                       // Each call returns only when its network dialog has been answered, so both
                       // commands are over before the jump calls are read.
                       SendMessageW(window, WM_COMMAND, 60290, 0);
                       SendMessageW(window, WM_COMMAND, 60291, 0);
                       codes = filedialogcommandtest::NavigateCodes();
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_EQ(codes, std::vector<int64_t>{});
}

// OK in a save dialog with an empty name while a document is focused asks
// for a name and stays open; with the sub-folder focused OK goes on.
TEST_F(FileDialogCommands, OkWithoutANameInASaveDialogAsksAndStays) {
  struct Case {
    const char* name;
    int focusedRow;
    std::vector<Asked> asked;
    bool openAfterOk;
    // The save class, whose OK opens a focused folder in the list.
    bool saveClass;
  };
  // The expected box is built from the message module by its number, so a changed wording of the
  // message needs no change here. Only the case with the sub-folder in the common dialog expects
  // OK to end the run; the save class opens that folder and stays.
  const Case cases[] = {{"a document", 2, {MessageOf(0x040102C9)}, true, false},
                        {"the sub-folder", 0, {}, false, false},
                        {"a document, the save class", 2, {MessageOf(0x040102C9)}, true, true},
                        {"the sub-folder, the save class", 0, {}, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    CBxFileCommonDialog common;
    CBxFileDialog save;
    // Both dialogs are built in each round, but only the chosen one is prepared and run. The cast
    // gives both branches a common base type, without which the conditional would not compile.
    CBxFileBaseDialog& dialog = c.saveClass ? static_cast<CBxFileBaseDialog&>(save) : common;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 2, 0);
    std::vector<Asked> asked;
    bool openAfterOk = false;
    const INT_PTR result =
        RunModal(dialog, {{USER_TIMER_MINIMUM,
                           [&](HWND window) {
                             filedialogcommandtest::WaitForListing(dialog);
                             // From here on a box is answered at once, so the question about the
                             // missing name cannot hold up the run. The responder writes into this
                             // round's asked.
                             filedialogcommandtest::RecordBoxes(asked);
                             filedialogcommandtest::SelectRows(window, {c.focusedRow});
                             // Comes after the selection, so that a name the selection may have
                             // put into the field is gone when OK is handled.
                             SetWindowTextW(Control(window, CBxFileBaseDialog::kNameFieldId), u"");
                             // Posted so that this step ends before OK is handled. OK may close
                             // the dialog, and whether it did is seen by the next step.
                             PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                           }},
                          {USER_TIMER_MINIMUM, [&](HWND window) {
                             openAfterOk = window != nullptr;
                             filedialogcommandtest::Close(window);
                           }}});
    // The responder refers to asked, which ends with this round, so it has to be removed before
    // the next one starts.
    BwSetDialogResponder({});
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(openAfterOk, c.openAfterOk);
    // A dialog that stayed open is ended by the second step's Close, which gives 2, the value of
    // IDCANCEL. For the dialog that OK ended the result is left unchecked.
    if (c.openAfterOk) {
      EXPECT_EQ(result, 2) << "closed by Cancel";
    }
  }
}

// Notifications of the catalog without their text, with a kind outside
// 1-15 or of a code the dialog does not know leave the name field and the
// status bar as they were.
// OK while the folder tree had the focus last goes no further: the
// catalog is asked nothing, and a kind 11 dialog selects its name field.
TEST_F(FileDialogCommands, OkFromTheFolderTreeGoesNoFurther) {
  // Kind 1 and kind 11 take the same path and differ only in where the focus ends up, which is
  // compared below.
  for (const uint16_t kind : {uint16_t{1}, uint16_t{11}}) {
    SCOPED_TRACE(kind);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, kind, 0);
    // Starts at a number that cannot be right, so a run that stops before the counting does not
    // look like one without requests.
    size_t requests = 99;
    bool nameFocused = false;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         // The tree has to exist to take the focus. The command is sent only if
                         // the tree is not shown yet, so a tree that is already there is left
                         // alone.
                         if (!dialog.FolderTreeShown()) {
                           SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kCommandFolderTree,
                                        0);
                         }
                         SetFocus(Control(window, CBxFileBaseDialog::kFolderTreeId));
                         BwVdaCatalogReset();
                         SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                         requests = 0;
                         for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
                           requests += call.slot == 18;
                         }
                         HWND field = Control(window, CBxFileBaseDialog::kNameFieldId);
                         const HWND focus = GetFocus();
                         // In a combo box with an edit part the focus lies in that child window,
                         // so the children count as the field too. A dialog without the field
                         // gives false.
                         nameFocused = field && (focus == field || IsChild(field, focus));
                         filedialogcommandtest::Close(window);
                       }}});
    EXPECT_EQ(requests, 0u);
    EXPECT_EQ(nameFocused, kind == 11);
  }
}

TEST_F(FileDialogCommands, NotificationsWithoutTextOrOfUnknownKindsChangeNothing) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  dialog.defaultPanes = 0x4;  // the status bar
  std::u16string name, status, chosenName;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       HWND field = Control(window, CBxFileBaseDialog::kNameFieldId);
                       HWND bar = Control(window, CBxFileBaseDialog::kStatusBarId);
                       ASSERT_NE(bar, nullptr);
                       SetWindowTextW(field, u"kept.bdd");
                       SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"status"));
                       // Builds a notification as the file list would send it, with the kind in
                       // values[2] and the text pointer in values[3]. Sending waits for the dialog
                       // to handle it, so the payload may live on the stack and the text need not
                       // be copied.
                       auto notify = [&](int code, LONG_PTR v2, LONG_PTR v3) {
                         CatalogNotify payload{};
                         payload.hdr.hwndFrom = Control(window, CBxFileBaseDialog::kFileListId);
                         payload.hdr.idFrom = CBxFileBaseDialog::kFileListId;
                         payload.hdr.code = static_cast<UINT>(code);
                         payload.values[2] = v2;
                         payload.values[3] = v3;
                         SendMessageW(window, WM_NOTIFY, CBxFileBaseDialog::kFileListId,
                                      reinterpret_cast<LPARAM>(&payload));
                       };
                       const char16_t* chosen = u"chosen.bdd";
                       // Each call lacks one thing. The first two have no text, the next two have
                       // the kinds 0 and 16 just outside the range, and the last two carry a good
                       // kind and text under codes that must not change the field.
                       notify(CATN_STATUSTEXT, 0, 0);
                       notify(CATN_MESSAGE, 4, 0);
                       notify(CATN_MESSAGE, 0, reinterpret_cast<LONG_PTR>(chosen));
                       notify(CATN_MESSAGE, 16, reinterpret_cast<LONG_PTR>(chosen));
                       notify(CATN_LISTEVENT, 4, reinterpret_cast<LONG_PTR>(chosen));
                       notify(-9000, 4, reinterpret_cast<LONG_PTR>(chosen));
                       WCHAR text[64]{};
                       GetWindowTextW(field, text, 64);
                       name = text;
                       SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
                       status = text;
                       // A kind in range does reach the field.
                       notify(CATN_MESSAGE, 4, reinterpret_cast<LONG_PTR>(chosen));
                       // The counterpart to the calls above: the same helper with kind 4 and a
                       // text does change the field. Without it a payload laid out wrongly would
                       // pass as properly ignored.
                       GetWindowTextW(field, text, 64);
                       chosenName = text;
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_EQ(name, u"kept.bdd");
  EXPECT_EQ(status, u"status");
  EXPECT_EQ(chosenName, u"chosen.bdd");
}

// The catalog's calls a command makes, over the range the dialog handles:
// the jumps, the view styles (the engine numbers styles 3 and 4 as 4 and
// 3), opening, sorting; a command that does nothing here calls nothing.
TEST_F(FileDialogCommands, EachCommandMakesItsCatalogCall) {
  struct Case {
    UINT command;
    int slot;  // 0: no call
    std::vector<int64_t> args;
  };
  // A jump is one call to slot 6 with the place's code, a list style one to slot 7 with 0 and the
  // style's number. So 60204 is expected to send 4 and 60205 to send 3.
  const Case cases[] = {
      {60209, 6, {kLocationMyhome}},
      {60210, 6, {kLocationHistoryFiles}},
      {60211, 6, {kLocationDesktop}},
      {60224, 6, {kLocationClipFolder}},
      {60212, 6, {kLocationParent}},
      {60202, 7, {0, 1}},
      {60203, 7, {0, 2}},
      {60204, 7, {0, 4}},
      {60205, 7, {0, 3}},
      // Opening takes the dialog's record: the template's date fields and
      // search text.
      {60189, 18, {0, 1, 0x60, 0, 0}},
      {60225, 9, {0x100, 4}},
      // Pasting into the current folder: no item, although one is
      // selected.
      {60194, 19, {9, 0}},
      {60163, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    std::vector<BwCatalogCall> calls;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         // Selects the first document, which opening needs. For pasting it makes
                         // sure that a selected item is not taken as the target.
                         filedialogcommandtest::SelectRows(window, {1});
                         // Comes after the listing and the selection, so the record holds only
                         // what the command itself causes. The record is copied before the dialog
                         // is closed for the same reason.
                         BwVdaCatalogReset();
                         SendMessageW(window, WM_COMMAND, c.command, 0);
                         calls = BwVdaCatalogCalls();
                         filedialogcommandtest::Close(window);
                       }}});
    std::vector<std::pair<int, std::vector<int64_t>>> seen;
    // Saving the columns (10) and the filter (8) go before every jump.
    for (const BwCatalogCall& call : calls) {
      // Leaves out the accompanying calls, slot 13 among them, for every command and not only for
      // the jumps. What remains has to be exactly one call, so an additional one of another slot
      // fails the test.
      if (call.slot != 10 && call.slot != 8 && call.slot != 13)
        seen.emplace_back(call.slot, call.args);
    }
    if (c.slot == 0) {
      EXPECT_TRUE(seen.empty());
    } else {
      // Stops the test here if the number is wrong, since the next lines read the first element.
      ASSERT_EQ(seen.size(), 1u);
      EXPECT_EQ(seen[0].first, c.slot);
      EXPECT_EQ(seen[0].second, c.args);
    }
  }
}

// The engine's state word switches the toolbar's parent-folder and stop
// buttons off and on again.
// Whether the toolbar's button of the command is enabled.
bool ToolbarEnabled(HWND window, UINT command) {
  HWND toolbar = Control(window, CBxFileBaseDialog::kToolbarId);
  const std::vector<UINT> commands = filedialogtest::ToolbarCommands(window);
  const auto at = std::find(commands.begin(), commands.end(), command);
  ToolbarButtonInfo info{};
  SendMessageW(toolbar, BFXTB_GETBUTTONINFO, static_cast<WPARAM>(at - commands.begin()),
               reinterpret_cast<LPARAM>(&info));
  return (info.state & kTbstEnabled) != 0;
}

TEST_F(FileDialogCommands, TheToolbarFollowsTheEngineState) {
  TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
  auto enabled = ToolbarEnabled;
  std::vector<bool> states;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       filedialogcommandtest::WaitForListing(dialog);
                       // The word 0x41 joins 0x40, which closes the way to the parent folder, and
                       // 0x1, which leaves nothing to stop. Both buttons go off, while 60209 is
                       // read as a button that neither bit concerns.
                       filedialogcommandtest::ReportEngineState(dialog, 0x41);
                       states.push_back(enabled(window, 60212));
                       states.push_back(enabled(window, 60198));
                       states.push_back(enabled(window, 60209));
                       // Drops only 0x40. The parent button comes back and the stop button stays
                       // off, which gives the last two values, true and false, and shows that each
                       // button follows its own bit.
                       filedialogcommandtest::ReportEngineState(dialog, 0x1);
                       states.push_back(enabled(window, 60212));
                       states.push_back(enabled(window, 60198));
                       filedialogcommandtest::Close(window);
                     }}});
  EXPECT_EQ(states, (std::vector<bool>{false, false, true, true, false}));
}

// After a download the stop button follows the engine's state word (bit
// 0x1: nothing to stop), not the selection's command mask, whose bit 0x1
// (copy refused) is set here: the folder's items carry no copy flag. While
// the download runs it is enabled.
TEST_F(FileDialogCommands, AfterADownloadTheStopFollowsTheEngineNotTheSelection) {
  struct Case {
    const char* name;
    uint32_t engineState;
    bool enabledAfter;
  };
  // The second case is the telling one. The selection's mask has 0x1 set while the engine's word
  // is 0, so a button that followed the mask would be off after the download, though true is
  // expected.
  const Case cases[] = {{"the engine has nothing to stop", 0x1, false},
                        {"the engine lists", 0x0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    std::vector<bool> states;
    uint32_t copyMask = 0;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         filedialogcommandtest::ReportEngineState(dialog, c.engineState);
                         // A document selected in the focused list.
                         filedialogcommandtest::SelectRows(window, {2});
                         // Records that the selection really refuses copying. If the items allowed
                         // it, the mask and the engine's word could agree by chance and the result
                         // would say nothing about which one is used.
                         copyMask = dialog.Browser()->CommandState() & 0x1;
                         filedialogtest::FireLoading(
                             dialog, core::filedialog::CFileDialogDownload::kPaneViewerId,
                             core::filedialog::kDownloadStart, 0);
                         // Enabled in both cases, even with the engine idle at 0x1, because the
                         // running download is something to stop. The second reading, after the
                         // end was reported, falls back to the engine's word.
                         states.push_back(ToolbarEnabled(window, 60198));
                         filedialogtest::FireLoading(
                             dialog, core::filedialog::CFileDialogDownload::kPaneViewerId,
                             core::filedialog::kDownloadEnd, 0);
                         states.push_back(ToolbarEnabled(window, 60198));
                         filedialogcommandtest::Close(window);
                       }}});
    EXPECT_EQ(copyMask, 1u) << "the selection refuses copying";
    EXPECT_EQ(states, (std::vector<bool>{true, c.enabledAfter}));
  }
}

// The catalog's context menu request: a document gets the file menu, the
// sub-folder the folder menu, nothing selected the list's menu; the chosen
// command runs.
TEST_F(FileDialogCommands, TheCatalogsContextMenuFitsTheSelection) {
  struct Case {
    std::vector<int> rows;
    UINT marker;  // a command only that menu holds
  };
  const Case cases[] = {{{2}, 60166}, {{0}, 60235}, {{}, 60202}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    bool holds = false;
    // Takes the place of the popup menu and looks into it while it exists. GetMenuState gives
    // 0xFFFFFFFF for a command the menu does not hold. The answer 0 chooses nothing, so no command
    // runs afterwards.
    BwSetPopupMenuResponder([&](HMENU menu, POINT) -> UINT {
      holds = GetMenuState(menu, c.marker, MF_BYCOMMAND) != 0xFFFFFFFFu;
      return 0;
    });
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         // An empty list of rows clears the selection, which is how the case for
                         // the list's own menu is made.
                         filedialogcommandtest::SelectRows(window, c.rows);
                         CatalogNotify payload{};
                         payload.hdr.hwndFrom = Control(window, CBxFileBaseDialog::kFileListId);
                         payload.hdr.idFrom = CBxFileBaseDialog::kFileListId;
                         payload.hdr.code = static_cast<UINT>(CATN_LISTMENU);
                         SendMessageW(window, WM_NOTIFY, CBxFileBaseDialog::kFileListId,
                                      reinterpret_cast<LPARAM>(&payload));
                         filedialogcommandtest::Close(window);
                       }}});
    // The responder refers to holds and c, so it must not outlive the round. If no menu came up at
    // all, holds is still false and the check below fails.
    BwSetPopupMenuResponder({});
    EXPECT_TRUE(holds);
  }
}

// The viewer command opens the viewer window on the selected item: the
// document, or the sub-folder, where the viewer says it shows no folders.
TEST_F(FileDialogCommands, TheViewerCommandOpensTheSelectedDocument) {
  // Row 2 is a document and row 0 the sub-folder. The window has to open for both; what it shows
  // inside is not examined here.
  for (const int row : {2, 0}) {
    SCOPED_TRACE(row);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, 0);
    bool opened = false;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         filedialogcommandtest::SelectRows(window, {row});
                         SendMessageW(window, WM_COMMAND, 60200, 0);
                         // The viewer is looked up as soon as the command returns, and closed
                         // before the dialog, so that no window is left over from the round.
                         if (CFileViewerWindow* viewer = dialog.Download().ViewerWindow()) {
                           opened = true;
                           DestroyWindow(viewer->m_hWnd);
                         }
                         filedialogcommandtest::Close(window);
                       }}});
    EXPECT_TRUE(opened);
  }
}

// 60292 runs the Myhome change dialog; its OK lists the folder again, its
// Cancel changes nothing.
TEST_F(FileDialogCommands, TheMyhomeChangeCommandRunsItsDialog) {
  for (const INT_PTR answer : {INT_PTR{IDOK}, INT_PTR{IDCANCEL}}) {
    SCOPED_TRACE(answer);
    TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::MyhomeChange);
    int changeDialogs = 0;
    std::vector<int64_t> codes{-1};
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         filedialogcommandtest::WaitForListing(dialog);
                         BwVdaCatalogReset();
                         // Installed right before the command and removed right after it, so
                         // neither the start nor the end of the file dialog is answered by it. It
                         // gives the same answer to whatever dialog comes, but counts only the
                         // Myhome one.
                         BwSetDialogResponder([&](CDialog& shown) -> INT_PTR {
                           if (dynamic_cast<CMyhomeChangeDialog*>(&shown)) ++changeDialogs;
                           return answer;
                         });
                         SendMessageW(window, WM_COMMAND, 60292, 0);
                         BwSetDialogResponder({});
                         codes = filedialogcommandtest::NavigateCodes();
                         filedialogcommandtest::Close(window);
                       }}});
    EXPECT_EQ(changeDialogs, 1);
    // After OK one jump is expected, which lists the folder again, and after Cancel none. Only the
    // number is compared, not the code of the jump.
    EXPECT_EQ(codes.size(), answer == IDOK ? 1u : 0u);
  }
}

}  // namespace filedialogcommands_test
