// The find utility hand-off: the utility's two arguments (with the
// utility's stand-in, which records what it got), the refusals (no
// library folder, a line past the limit), the found-files block read
// within its byte count only, the menu item's state, and the whole-file
// search request that goes when the result is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"
#include "FindUtilityHandoff.h"
#include "OutsideViewStandIns.h"
#include "TestSupport.h"
#include "win/Handles.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace findutility_test {

using core::filedialog::FindToolStart;

// Both the library folder value and the installation value that these tests write lie in keys
// below this one, in HKEY_LOCAL_MACHINE.
constexpr char16_t kRoot[] = u"SOFTWARE\\Brindlewax\\COMMON";

// The kind texts are written as UTF-16 here and handed to the dialog code as ANSI bytes, so test
// data and expectations go through the same conversion and compare byte for byte.
std::string Ansi(std::u16string_view text) { return win::WideToAnsiLenient(text); }

// No window stands behind this handle. Only its value matters, as it comes out in decimal in
// "/XHWND1234".
HWND Window1234() { return BwHandleFromValue<HWND>(1234); }

// Creates the key if it is absent, then writes the value. A failed ASSERT_EQ leaves only this
// helper, so the calling test goes on without the value and fails at its own checks.
void SetDword(const std::u16string& path, const char16_t* name, DWORD value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}

// Shared ground of the tests. InstallStandIn and RecordedArguments belong together, for a real
// start whose arguments are read back; CountStarts answers the starts itself, so a test can tell
// how many were tried without running anything.
class FindUtility : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    BwUseManualClock(false);
    // The responder and the environment variable belong to the whole process, not to the fixture:
    // left in place, they would reach into later tests.
    guard_.Reset([] {
      BwSetProcessStartResponder({});
      unsetenv("BW_ZOZIZO_ARGS_FILE");
    });
    argsFile_ = testsupport::TempRoot() + "/zozizo-arguments";
    std::filesystem::remove(argsFile_);
  }
  // The stand-in in drive C's "Lib" folder, which "Bwlib32" names.
  void InstallStandIn() {
    const std::string lib = win::DriveCFolder() + "/Lib";
    std::filesystem::create_directories(lib);
    // An earlier test's stand-in may still be running from this path, and
    // a running program's file cannot be written: the copy is made beside
    // it and renamed over it.
    std::filesystem::copy_file(testsupport::BinDir() + "/../outside-bin/ZOZIZO",
                               lib + "/ZOZIZO.new",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(lib + "/ZOZIZO.new", lib + "/ZOZIZO");
    // Written without a closing backslash here, while the length test writes "C:\Lib\" with one; a
    // start has to work with both forms.
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, std::u16string(kRoot) + u"\\Setup\\Folder",
                                    u"Bwlib32", u"C:\\Lib"));
    setenv("BW_ZOZIZO_ARGS_FILE", argsFile_.c_str(), 1);
  }
  // The arguments the stand-in wrote, one a line (it runs on its own: the
  // file is waited for, at most ten seconds).
  std::vector<std::string> RecordedArguments() {
    for (int i = 0; i < 1000 && !std::filesystem::exists(argsFile_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The file can exist before its lines are all written, hence the further pause. If it never
    // appears, the stream does not open and the empty list returned makes the caller's comparison
    // fail instead of hanging the test.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(argsFile_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Any start the test did not expect.
  void CountStarts() {
    // The responder holds its own share of the counter, so the counter lives as long as either the
    // responder or the fixture needs it. Until this method has run starts_ is null, so a test must
    // call it before reading *starts_.
    auto starts = std::make_shared<int>(0);
    starts_ = starts;
    BwSetProcessStartResponder(
        [starts](const std::u16string&,
                 const std::vector<std::u16string>&) -> std::optional<DWORD> {
          ++*starts;
          return 77;
        });
  }

  testsupport::ProcessStateGuard guard_;
  std::string argsFile_;
  std::shared_ptr<int> starts_;
};

TEST_F(FindUtility, TheArgumentsAreTheWindowWithTheKindAndTheFolder) {
  // Both kinds have the same shape, a name and a pattern in brackets; only the name tells the
  // typed one from the listed one. With the listed kind the first argument becomes "/XHWND1234:"
  // and the whole text, pattern included; with the typed or the empty kind even the colon goes.
  const std::string specified = Ansi(u"指定のﾌｧｲﾙ(*.png)");
  const std::string drawings = Ansi(u"図面(*.drv)");
  const struct {
    const char* what;
    std::string kind;
    std::vector<std::string> arguments;
  } cases[] = {
      {"a typed kind", specified, {"/XHWND1234", "/FC:\\My Data"}},
      {"no kind", "", {"/XHWND1234", "/FC:\\My Data"}},
      {"a listed kind", drawings, {"/XHWND1234:" + drawings, "/FC:\\My Data"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(core::filedialog::MakeFindToolArguments(Window1234(), c.kind, "C:\\My Data"),
              c.arguments);
  }
}

// Goes through a real process start, because a blank can only be lost on the command line: split
// there, "/FC:\My Data" would arrive as "/FC:\My" and "Data". Comparing the whole list checks the
// number of arguments too.
TEST_F(FindUtility, TheUtilityReceivesTheFolderWithItsBlankAsOneArgument) {
  InstallStandIn();
  EXPECT_EQ(
      core::filedialog::LaunchFindTool(Window1234(), Ansi(u"指定のﾌｧｲﾙ(*.png)"), "C:\\My Data"),
      FindToolStart::kStarted);
  EXPECT_EQ(RecordedArguments(), (std::vector<std::string>{"/XHWND1234", "/FC:\\My Data"}));
}

TEST_F(FindUtility, WithoutTheLibraryFolderOrWithALineTooLongNothingStarts) {
  CountStarts();
  // Nothing has written "Bwlib32" yet in this test, so this call must come before the value is set
  // below.
  EXPECT_EQ(core::filedialog::LaunchFindTool(Window1234(), "", "C:\\Data"),
            FindToolStart::kNoLibraryFolder);
  // With the closing backslash already in the value, the program path must not get a second one:
  // the 17 bytes counted below hold just one.
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, std::u16string(kRoot) + u"\\Setup\\Folder",
                                  u"Bwlib32", u"C:\\Lib\\"));
  // "C:\Lib\ZOZIZO.EXE" (17), "/XHWND1234" (10), "/F" and the folder,
  // blanks between and the NUL: 1024 bytes fit, 1025 do not.
  const std::string fits(1024 - 17 - 1 - 10 - 1 - 2 - 1, 'd');
  EXPECT_EQ(core::filedialog::LaunchFindTool(Window1234(), "", fits + "e"),
            FindToolStart::kTooLong);
  // Checked before the start that succeeds, so the count of 0 covers both refusals; the fitting
  // line then brings it to 1.
  EXPECT_EQ(*starts_, 0);
  EXPECT_EQ(core::filedialog::LaunchFindTool(Window1234(), "", fits), FindToolStart::kStarted);
  EXPECT_EQ(*starts_, 1);
}

// A found-files block of exactly its byte count (a read past it is a
// heap overflow under the address sanitizer).
struct Block {
  std::vector<uint8_t> bytes;
  // The pointer in here leads into this object's own bytes. The Block must therefore outlive the
  // call it is handed to, and a copy of it would still point at the bytes of the first.
  COPYDATASTRUCT data{};
  // The kind defaults to 2003, the one the dialog takes as a find result. Empty content gives a
  // null pointer with a count of 0, which is the "nothing" case below.
  Block(std::vector<uint8_t> content, ULONG_PTR kind = 2003) : bytes(std::move(content)) {
    data.dwData = kind;
    data.cbData = static_cast<DWORD>(bytes.size());
    data.lpData = bytes.empty() ? nullptr : bytes.data();
  }
};
// Lays out the root with its NUL, the count in four bytes, then each path with its NUL. The count
// is a separate argument so that it can disagree with the paths. "C:\Data" with count 2 and two
// paths of 13 letters gives 8 + 4 + 28 = 40 bytes.
std::vector<uint8_t> MakeBlock(const std::string& root, uint32_t count,
                               const std::vector<std::string>& paths, bool lastNul = true) {
  std::vector<uint8_t> bytes(root.begin(), root.end());
  bytes.push_back(0);
  // Lowest byte first, whatever the machine's own order: a count of 2 becomes 02 00 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(count >> (8 * i)));
  for (const std::string& path : paths) {
    bytes.insert(bytes.end(), path.begin(), path.end());
    bytes.push_back(0);
  }
  // Without paths the last byte belongs to the count, not to a path's end, so it is left alone.
  if (!lastNul && !paths.empty()) bytes.pop_back();
  return bytes;
}

// A block is taken whole or not at all: with a count of 3 and two good paths the result lists
// none, not two. The count comes from outside and has to be measured against the bytes that are
// there.
TEST_F(FindUtility, AWholeBlockListsItsPathsAndAnythingElseListsNothing) {
  const std::vector<std::string> two{"C:\\Data\\a.drv", "C:\\Data\\b.drv"};
  std::vector<uint8_t> shortCount = MakeBlock("C:\\Data", 0, {});
  // The block is 8 bytes of root and 4 of count; cut to 10, it ends in the middle of the count.
  shortCount.resize(shortCount.size() - 2);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t listed;
  } cases[] = {
      {"two paths", MakeBlock("C:\\Data", 2, two), 2},
      {"a count past the paths", MakeBlock("C:\\Data", 3, two), 0},
      {"a huge count", MakeBlock("C:\\Data", 0xFFFFFFFF, two), 0},
      {"the last path cut off", MakeBlock("C:\\Data", 2, two, false), 0},
      {"the count cut off", shortCount, 0},
      {"a root without its end", {'C', ':', '\\'}, 0},
      {"no paths", MakeBlock("C:\\Data", 0, {}), 0},
      {"nothing", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core::filedialog::FindToolResult result;
    // An earlier result goes whatever the new block holds.
    Block earlier(MakeBlock("C:\\Old", 1, {"C:\\Old\\x.drv"}));
    ASSERT_TRUE(result.Receive(&earlier.data));
    ASSERT_TRUE(result.held);
    Block block(c.bytes);
    // The answer is true even where nothing is listed, so it does not tell whether the block was
    // well formed. Callers have to look at held or paths for that.
    EXPECT_TRUE(result.Receive(&block.data));
    EXPECT_EQ(result.paths.size(), c.listed);
    // A block with no paths is treated like a broken one: held is true only together with at least
    // one path.
    EXPECT_EQ(result.held, c.listed > 0);
    if (c.listed) {
      EXPECT_EQ(result.paths, two);
      EXPECT_EQ(result.root, "C:\\Data");
      EXPECT_TRUE(result.newResult);
    }
  }
}

// A window without the list control counts as 0 rows, the same as an empty list, so a test that
// needs the list must expect a number above 0.
int ListedRows(HWND window) {
  HWND list = GetDlgItem(window, CBxFileBaseDialog::kFileListId);
  return list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

// Block 2003 shows its paths in the file list in place of the folder and
// gives the list the focus; block 2002 changes nothing.
TEST_F(FindUtility, TheDialogWindowListsBlock2003AndIgnores2002) {
  filedialogtest::TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::FindToolCommand);
  std::vector<int> listed;
  bool listFocused = false;
  // Starts at a value the test does not expect, so that a message that was never answered cannot
  // pass for an answer of 0.
  LRESULT answer = -1;
  filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                  filedialogcommandtest::WaitForListing(dialog);
                  HWND list = GetDlgItem(window, CBxFileBaseDialog::kFileListId);
                  // The focus is moved off the list first; otherwise finding it there later would
                  // not show that the block had put it there.
                  SetFocus(GetDlgItem(window, CBxFileBaseDialog::kNameFieldId));
                  listed.push_back(ListedRows(window));
                  // The content is well formed and names a file, so the kind 2002 is the only
                  // ground for ignoring it.
                  Block other(MakeBlock("C:\\Data", 1, {"C:\\Data\\a.drv"}), 2002);
                  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other.data));
                  listed.push_back(ListedRows(window));
                  Block found(MakeBlock("C:\\Data", 2, {"C:\\Data\\a.drv", "C:\\Data\\b.drv"}));
                  answer =
                      SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&found.data));
                  filedialogtest::Pump();
                  listed.push_back(ListedRows(window));
                  listFocused = GetFocus() == list;
                  // Sent again with a result on show: the first time it must leave the folder's
                  // listing alone, this time the found files.
                  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&other.data));
                  filedialogtest::Pump();
                  listed.push_back(ListedRows(window));
                  filedialogcommandtest::Close(window);
                }}});
  // The folder's sub-folder and three documents, then the two found files.
  EXPECT_EQ(listed, (std::vector<int>{4, 4, 2, 2}));
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(listFocused);
}

// Without the catalog's view (the outside-view layout) a result has
// nothing to be shown in: it is not kept, and the file view gets the focus.
TEST_F(FindUtility, AResultWithoutTheCatalogsViewIsNotKept) {
  filedialogtest::TempFolder folder;
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout | FileDialogFlags::FindToolCommand;
  dialog.initialFolder = folder.Windows();
  LRESULT answer = -1;
  // These three start at the opposite of what is expected, so the test fails if the handler below
  // never gets to run.
  bool held = true;
  size_t paths = 99;
  bool viewFocused = false;
  filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                  SetFocus(GetDlgItem(window, IDCANCEL));
                  Block found(MakeBlock("C:\\Data", 2, {"C:\\Data\\a.drv", "C:\\Data\\b.drv"}));
                  answer =
                      SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&found.data));
                  // Read while the dialog is still open, so that the empty result comes from the
                  // refusal and not from the dialog's closing.
                  held = dialog.FindToolResults().held;
                  paths = dialog.FindToolResults().paths.size();
                  viewFocused = GetFocus() == GetDlgItem(window, CBxFileBaseDialog::kFileViewId);
                  filedialogtest::Key(VK_ESCAPE);
                }}});
  EXPECT_EQ(answer, 0);
  EXPECT_FALSE(held);
  EXPECT_EQ(paths, 0u);
  EXPECT_TRUE(viewFocused);
}

// The command hands the utility the entry chosen in the dialog's kind
// list after ":"; a kind typed by the user ("指定のﾌｧｲﾙ") is left out.
TEST_F(FindUtility, TheCommandHandsOnTheChosenKind) {
  InstallStandIn();
  SetDword(std::u16string(kRoot) + u"\\SETUP\\FileGroupSelection", u"10840", 1);
  const std::u16string drawings = u"図面(*.drv)";
  const std::u16string typed = u"指定のﾌｧｲﾙ(*.png)";
  struct Case {
    const char* name;
    std::u16string kind;
    std::u16string suffix;  // what the first argument ends in
  };
  const Case cases[] = {
      {"a listed kind", drawings, u":" + drawings},
      {"a typed kind", typed, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file must go before each round, or the second would read the arguments of the first.
    std::filesystem::remove(argsFile_);
    filedialogtest::TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::FindToolCommand);
    // With a single entry in the list, that entry is the chosen kind.
    dialog.filterNames = {Ansi(c.kind)};
    DWORD window = 0;
    filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND dialogWindow) {
                                         filedialogcommandtest::WaitForListing(dialog);
                                         // Taken down inside the handler, while the window exists;
                                         // the comparison is made after the dialog has ended.
                                         window = BwHandleValue(dialogWindow);
                                         SendMessageW(
                                             dialogWindow, WM_COMMAND,
                                             MAKEWPARAM(core::filedialog::kFindToolCommand, 0), 0);
                                         filedialogcommandtest::Close(dialogWindow);
                                       }}});
    const std::vector<std::string> arguments = RecordedArguments();
    ASSERT_EQ(arguments.size(), 2u);
    // The stand-in writes what it got in UTF-8.
    const std::u16string expected =
        u"/XHWND" + win::AnsiToWideLenient(std::to_string(static_cast<int32_t>(window))) + c.suffix;
    EXPECT_EQ(arguments[0], std::filesystem::path(expected).string());
  }
}

// The end of the search that showed a result keeps it (only its mark
// goes); the next end drops it.
TEST_F(FindUtility, TheResultOutlivesTheFirstSearchEndAndGoesWithTheNext) {
  filedialogtest::TempFolder folder;
  CBxFileCommonDialog dialog;
  filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::FindToolCommand);
  std::vector<std::pair<size_t, bool>> seen;
  filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                  filedialogcommandtest::WaitForListing(dialog);
                  Block found(MakeBlock("C:\\Data", 2, {"C:\\Data\\a.drv", "C:\\Data\\b.drv"}));
                  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&found.data));
                  // Notes the number of paths and the mark together after each step: a result
                  // arrives as 2 and true, the first end changes only the mark, the second takes
                  // the paths.
                  auto note = [&] {
                    seen.emplace_back(dialog.FindToolResults().paths.size(),
                                      dialog.FindToolResults().newResult);
                  };
                  note();
                  filedialogcommandtest::ReportSearchEnded(dialog);
                  note();
                  filedialogcommandtest::ReportSearchEnded(dialog);
                  note();
                  filedialogcommandtest::Close(window);
                }}});
  EXPECT_EQ(seen, (std::vector<std::pair<size_t, bool>>{{2, true}, {2, false}, {0, false}}));
}

// A dialog that carries the whole-file search out: it notes the request
// it was handed.
class WholeFileSearchDialog : public CBxFileCommonDialog {
 public:
  // Belongs to the dialog, which may drop the request at any of the steps below. It is compared
  // with HeldWholeFileSearch() first and read through only when the two are the same.
  const WholeFileSearchRequest* handed = nullptr;

 protected:
  void RunWholeFileSearch(WholeFileSearchRequest* request) override { handed = request; }
};

// The whole-file search request goes with the find result it belongs to:
// a new result of the utility drops it, as does the second end of the
// search that showed a result; another program's block and the first end
// after a result keep it.
TEST_F(FindUtility, TheWholeFileSearchRequestGoesWithTheDroppedResult) {
  const std::vector<std::string> two{"C:\\Data\\a.drv", "C:\\Data\\b.drv"};
  struct Case {
    const char* name;
    bool resultFirst;  // a result is shown before the button is pressed
    ULONG_PTR block;   // the block sent after the press (0: none)
    int searchEnds;
    bool kept;
  };
  const Case cases[] = {
      {"another program's block", false, 2002, 0, true},
      {"the utility's block", false, 2003, 0, false},
      {"the end of the search that showed a result", true, 0, 1, true},
      {"the next end", true, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::TempFolder folder;
    WholeFileSearchDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::FindToolCommand);
    bool handedHeld = false;
    // Starts as the wrong answer for the case, so a handler that did not run fails the check
    // whichever way the case goes.
    bool kept = !c.kept;
    bool newRequest = false;
    filedialogtest::RunModal(
        dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                    filedialogcommandtest::WaitForListing(dialog);
                    Block found(MakeBlock("C:\\Data", 2, two));
                    if (c.resultFirst) {
                      SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&found.data));
                    }
                    SendMessageW(window, WM_COMMAND, MAKEWPARAM(2013, BN_CLICKED), 0);
                    // Besides being called, the override must get the very object the dialog
                    // holds, not a second one. The check for null matters, since two null pointers
                    // would be equal as well.
                    handedHeld = dialog.handed && dialog.handed == dialog.HeldWholeFileSearch();
                    if (c.block) {
                      Block sent(MakeBlock("C:\\Data", 2, two), c.block);
                      SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&sent.data));
                    }
                    // One end only takes the mark from the result, so result and request stay; the
                    // second drops the result and the request with it. In the first two cases no
                    // search ends, and the block alone decides.
                    for (int i = 0; i < c.searchEnds; ++i) {
                      filedialogcommandtest::ReportSearchEnded(dialog);
                    }
                    kept = dialog.HeldWholeFileSearch() != nullptr;
                    // A later press makes a new request, whatever went before.
                    SendMessageW(window, WM_COMMAND, MAKEWPARAM(2013, BN_CLICKED), 0);
                    // The order counts: the request is known to be held, and to be the one handed
                    // over, before its folder is read through the pointer.
                    newRequest = dialog.HeldWholeFileSearch() != nullptr &&
                                 dialog.HeldWholeFileSearch() == dialog.handed &&
                                 dialog.handed->folder == folder.Wide();
                    filedialogcommandtest::Close(window);
                  }}});
    EXPECT_TRUE(handedHeld);
    EXPECT_EQ(kept, c.kept);
    EXPECT_TRUE(newRequest);
  }
}

// With the file list focused on its selected sub-folder, the utility
// searches that folder; with the focus elsewhere, the current folder.
TEST_F(FindUtility, AFolderSelectedInTheFocusedListIsSearched) {
  InstallStandIn();
  SetDword(std::u16string(kRoot) + u"\\SETUP\\FileGroupSelection", u"10840", 1);
  struct Case {
    const char* name;
    bool listFocused;
    bool subFolder;
  };
  for (const Case& c :
       {Case{"the list on the sub-folder", true, true}, Case{"the name field", false, false}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(argsFile_);
    filedialogtest::TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::FindToolCommand);
    filedialogtest::RunModal(dialog,
                             {{USER_TIMER_MINIMUM, [&](HWND window) {
                                 filedialogcommandtest::WaitForListing(dialog);
                                 // Row 0 is the sub-folder. The first case sets no focus of its
                                 // own and relies on this step leaving it in the list.
                                 filedialogcommandtest::SelectRows(window, {0});
                                 // The sub-folder stays selected when the focus moves to the name
                                 // field, so the two cases differ in the focus alone.
                                 if (!c.listFocused) {
                                   SetFocus(GetDlgItem(window, CBxFileBaseDialog::kNameFieldId));
                                 }
                                 SendMessageW(window, WM_COMMAND,
                                              MAKEWPARAM(core::filedialog::kFindToolCommand, 0), 0);
                                 filedialogcommandtest::Close(window);
                               }}});
    const std::vector<std::string> arguments = RecordedArguments();
    ASSERT_EQ(arguments.size(), 2u);
    // The stand-in writes what it got in UTF-8.
    const std::u16string expected =
        u"/F" + win::AnsiToWideLenient(c.subFolder ? folder.Sub() : folder.Windows());
    EXPECT_EQ(arguments[1], std::filesystem::path(expected).string());
  }
}

TEST_F(FindUtility, TheItemIsEnabledOnlyWhenTheUtilityIsInstalled) {
  // Three states of the value in turn: absent, 0 and 1. An absent value must read as not
  // installed.
  EXPECT_FALSE(core::filedialog::ReadFindToolInstalled());
  SetDword(std::u16string(kRoot) + u"\\SETUP\\FileGroupSelection", u"10840", 0);
  EXPECT_FALSE(core::filedialog::ReadFindToolInstalled());
  SetDword(std::u16string(kRoot) + u"\\SETUP\\FileGroupSelection", u"10840", 1);
  EXPECT_TRUE(core::filedialog::ReadFindToolInstalled());

  using Context = core::filedialog::FindToolMenuContext;
  // The values are given by position, so a change to the order of the context's fields would
  // quietly alter the cases. Bit 0x4000 disables the item with nothing selected at all, while
  // 0x800000 does so only for a focused folder: the focused file in the last row carries it and
  // stays enabled.
  const struct {
    const char* what;
    Context context;
    bool enabled;
  } cases[] = {
      {"not installed", {false, 0, false, false, false, false}, false},
      {"installed", {true, 0, false, false, false, false}, true},
      {"engine bit 0x4000", {true, 0x4000, false, false, false, false}, false},
      {"a focused special item", {true, 0, true, true, true, false}, false},
      {"a special item, list not focused", {true, 0, false, true, true, false}, true},
      {"a focused folder", {true, 0, true, true, false, true}, true},
      {"a focused folder, engine bit 0x800000", {true, 0x800000, true, true, false, true}, false},
      {"a focused file", {true, 0x800000, true, true, false, false}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(core::filedialog::FindToolCommandEnabled(c.context), c.enabled);
  }
}

TEST_F(FindUtility, WithoutTheInstallationTheItemIsGreyAndTheCommandStartsNothing) {
  // Program and library folder are both in place, so the absent installation value is the only
  // thing that can hold the command back.
  InstallStandIn();
  CountStarts();
  CBxFileCommonDialog dialog;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::FindToolCommand;
  UINT state = 0;
  filedialogtest::RunModal(
      dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                  HMENU menu = CreatePopupMenu();
                  AppendMenuW(menu, MF_STRING, core::filedialog::kFindToolCommand, u"find");
                  // The dialog sets the item's state when a menu is about to open, and finds it by
                  // its command id. A bare menu with that one item is therefore enough, without
                  // opening a real one.
                  SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
                  state = GetMenuState(menu, core::filedialog::kFindToolCommand, MF_BYCOMMAND);
                  DestroyMenu(menu);
                  // Sent straight to the window, past the greyed item: the command has to make its
                  // own check and not rely on the menu.
                  SendMessageW(window, WM_COMMAND,
                               MAKEWPARAM(core::filedialog::kFindToolCommand, 0), 0);
                  // Posted, not sent, so the dialog closes only after this handler has returned.
                  PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }}});
  // GetMenuState gives -1 for an item that is not there, and -1 has the MF_GRAYED bit set too.
  // Without this check a missing item would pass for a greyed one.
  EXPECT_NE(state, static_cast<UINT>(-1));
  EXPECT_TRUE(state & MF_GRAYED);
  EXPECT_EQ(*starts_, 0);
}

// With the file list focused, a selected special entry greys the item; a
// selected document leaves it enabled.
TEST_F(FindUtility, ASelectedSpecialEntryGreysTheItem) {
  SetDword(std::u16string(kRoot) + u"\\SETUP\\FileGroupSelection", u"10840", 1);
  const struct {
    const char* what;
    int row;
    bool grey;
  } cases[] = {
      {"the entry leading up", 0, true}, {"a special entry", 1, true}, {"a document", 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    filedialogtest::TempFolder folder;
    CBxFileCommonDialog dialog;
    filedialogcommandtest::PreparePlainDialog(dialog, folder, 1, FileDialogFlags::FindToolCommand);
    const filedialogcommandtest::CatalogRows rows{
        {u"..", kCatalogKindParent}, {u"Clip", kCatalogKindSpecial}, {u"a.drv", 0}};
    UINT state = static_cast<UINT>(-1);
    filedialogtest::RunModal(
        dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                    filedialogcommandtest::WaitForListing(dialog);
                    // Comes after the folder's own listing is complete, so that the three made-up
                    // rows are the ones in the list when a row is selected.
                    rows.Report(dialog);
                    filedialogcommandtest::SelectRows(window, {c.row});
                    HMENU menu = CreatePopupMenu();
                    AppendMenuW(menu, MF_STRING, core::filedialog::kFindToolCommand, u"find");
                    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
                    state = GetMenuState(menu, core::filedialog::kFindToolCommand, MF_BYCOMMAND);
                    DestroyMenu(menu);
                    filedialogcommandtest::Close(window);
                  }}});
    ASSERT_NE(state, static_cast<UINT>(-1));
    EXPECT_EQ((state & MF_GRAYED) != 0, c.grey);
  }
}

TEST_F(FindUtility, TheDialogReadsTheInstallationWhenItsWindowStarts) {
  // The order matters: 0 runs first with nothing written, and the value written for 1 stays in the
  // registry from then on.
  for (DWORD installed : {0u, 1u}) {
    SCOPED_TRACE(installed);
    if (installed) SetDword(std::u16string(kRoot) + u"\\SETUP\\FileGroupSelection", u"10840", 1);
    CBxFileCommonDialog dialog;
    dialog.kind = 1;
    dialog.flags |= FileDialogFlags::PlainLayout;
    // Starts as the opposite of the expected answer, so the handler must have read the dialog for
    // the check to hold.
    bool seen = !installed;
    filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                         seen = dialog.FindToolInstalled();
                                         PostMessageW(window, WM_COMMAND,
                                                      MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                       }}});
    EXPECT_EQ(seen, installed != 0);
  }
}

}  // namespace findutility_test
