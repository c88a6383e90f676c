// The file selection dialog of the plain layout run modally on a real
// folder of documents, the user typing into its name field: what OK
// selects for each kind, the names completed for a new file, the captions,
// the push buttons a caller's template gets, the names refused, and the
// window against its reference picture (BW_UPDATE_PICTURES=1 writes it
// anew).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "DialogKeys.h"
#include "FileDialogRun.h"
#include "FileSelectDialog.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaFileUse.h"
#include "win/Text.h"

namespace file_select_dialog_test {

using filedialogtest::RunModal;
using filedialogtest::TempFolder;

constexpr int kNameField = static_cast<int>(CBxFileBaseDialog::kNameFieldId);

class FileSelectDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }

  // A dialog of the plain layout over the folder, which the catalog lists
  // afresh.
  static void Prepare(CBxFileSelectDialog& dialog, const TempFolder& folder, uint16_t kind) {
    BwVdaCatalogReset();
    EXPECT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
    dialog.kind = kind;
    dialog.flags |= FileDialogFlags::PlainLayout;
    dialog.initialFolder = folder.Windows();
  }
  // The catalog has listed the folder.
  static void WaitForList(CBxFileSelectDialog& dialog) {
    if (dialog.Browser()) BwVdaCatalogWait(dialog.Browser()->Source());
    filedialogtest::Pump();
  }
  // Runs the dialog: the name typed into the field (set as text when it
  // holds what keys cannot type), OK, then the message shown (if any) is
  // kept and answered and the dialog cancelled.
  struct Outcome {
    INT_PTR result;
    std::u16string message;
    std::u16string nameAfter;
    // The folder the dialog went to when it stayed open.
    std::u16string folderAfter;
  };
  static Outcome Enter(CBxFileSelectDialog& dialog, const std::u16string& name) {
    Outcome outcome{};
    outcome.result = RunModal(
        dialog, {{USER_TIMER_MINIMUM,
                  [&](HWND w) {
                    WaitForList(dialog);
                    SetDlgItemTextW(w, kNameField, name.c_str());
                    dialogkeys::Key(VK_RETURN);
                  }},
                 {USER_TIMER_MINIMUM,
                  [&](HWND w) {
                    outcome.message = dialogkeys::MessageShown();
                    if (!outcome.message.empty()) {
                      dialogkeys::Key(VK_RETURN);
                    } else if (w) {
                      outcome.nameAfter = dialogkeys::WindowText(w, kNameField);
                      outcome.folderAfter = filedialogtest::LastFolderAskedFor();
                    }
                  }},
                 {USER_TIMER_MINIMUM, [](HWND) { dialogkeys::Key(VK_ESCAPE); }}});
    return outcome;
  }

  testsupport::ProcessStateGuard guard_;
};

// The road: "plan.bdd" typed into the name field of a kind-1 dialog with
// the filter "*.bdd" and Enter end the dialog with 1; the selection holds
// the document's path. The window matches its reference picture.
TEST_F(FileSelectDialogTest, TypingANameAndEnterSelectsTheDocument) {
  TempFolder folder("FileSelectRoad");
  CBxFileSelectDialog dialog;
  Prepare(dialog, folder, 1);
  dialog.filterPattern = "*.bdd";
  EXPECT_EQ(dialog.GetSelection(), nullptr);
  std::u16string caption, typed, message;
  std::vector<UINT> toolbar;
  const INT_PTR result = RunModal(
      dialog, {{USER_TIMER_MINIMUM,
                [&](HWND window) {
                  WaitForList(dialog);
                  WCHAR title[64] = {};
                  GetWindowTextW(window, title, 64);
                  caption = title;
                  toolbar = filedialogtest::ToolbarCommands(window);
                  // Every window and frame painted again, so the picture does not depend
                  // on which of them a late listing happened to repaint.
                  RedrawWindow(window, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                  filedialogtest::Pump();
                  const testsupport::Picture written =
                      testsupport::WrittenWindowPicture(window, "file_select_dialog.png");
                  EXPECT_TRUE(testsupport::MatchesReferencePicture(
                      written, "commondialogs/file_select_dialog.png"));
                  BwVdaCatalogReset();
                  dialogkeys::Type("plan.bdd");
                }},
               {USER_TIMER_MINIMUM, [&](HWND w) {
                  typed = dialogkeys::WindowText(w, kNameField);
                  dialogkeys::Key(VK_RETURN);
                }},
               // Only when the dialog did not end: what it shows then, and
               // away.
               {USER_TIMER_MINIMUM, [&](HWND) {
                  message = dialogkeys::MessageShown();
                  dialogkeys::Key(VK_ESCAPE);
                }},
               {USER_TIMER_MINIMUM, [](HWND) { dialogkeys::Key(VK_ESCAPE); }}});
  EXPECT_EQ(typed, u"plan.bdd");
  EXPECT_EQ(message, u"");
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(caption, u"ﾌｧｲﾙ選択");
  // No new-folder button (60191) for kind 1.
  EXPECT_EQ(std::count(toolbar.begin(), toolbar.end(), 60191u), 0);
  EXPECT_EQ(std::count(toolbar.begin(), toolbar.end(), 60212u), 1);
  ASSERT_NE(dialog.GetSelection(), nullptr);
  EXPECT_EQ(dialog.GetSelection()->paths, (std::vector<std::string>{folder.Windows() + "\\plan.bdd"}));
}

// A chosen file is opened with mode 1 - openFiles and share 1: the open
// dialog (openFiles 1) opens it for reading, the selection dialog
// (openFiles 0) for reading and writing. The flags are those the library
// is handed while OK collects the typed "plan.bdd".
TEST_F(FileSelectDialogTest, AChosenFileIsOpenedWithModeOne) {
  TempFolder folder("FileSelectMode");
  auto flagsOfChoice = [&](CBxFileOpenDialog& dialog) {
    BwVdaCatalogReset();
    EXPECT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
    dialog.kind = 1;
    dialog.flags |= FileDialogFlags::PlainLayout;
    dialog.initialFolder = folder.Windows();
    std::vector<int64_t> flags;
    const INT_PTR result = RunModal(
        dialog, {{USER_TIMER_MINIMUM,
                  [&](HWND w) {
                    if (dialog.Browser()) BwVdaCatalogWait(dialog.Browser()->Source());
                    filedialogtest::Pump();
                    SetDlgItemTextW(w, kNameField, u"plan.bdd");
                    BwVdaProbe().Reset();
                    dialogkeys::Key(VK_RETURN);
                  }},
                 {USER_TIMER_MINIMUM, [](HWND) { dialogkeys::Key(VK_ESCAPE); }}});
    EXPECT_EQ(result, IDOK);
    for (const win::StandInCall& call : BwVdaProbe().Calls()) {
      if (call.entry == "VdaOpenFileByFlags" && call.args.size() == 2) flags.push_back(call.args[1]);
    }
    return flags;
  };
  // Share 1 and the attributes; the write bit for mode 1.
  constexpr int64_t kRead = 0x10 | kVdaOpenAttributes;
  constexpr int64_t kReadWrite = kRead | kVdaOpenWrite;
  CBxFileOpenDialog open;
  const std::vector<int64_t> openFlags = flagsOfChoice(open);
  EXPECT_EQ(std::count(openFlags.begin(), openFlags.end(), kRead), 1) << openFlags.size();
  EXPECT_EQ(std::count(openFlags.begin(), openFlags.end(), kReadWrite), 0);
  CBxFileSelectDialog select;
  const std::vector<int64_t> selectFlags = flagsOfChoice(select);
  EXPECT_EQ(std::count(selectFlags.begin(), selectFlags.end(), kReadWrite), 1) << selectFlags.size();
  EXPECT_EQ(std::count(selectFlags.begin(), selectFlags.end(), kRead), 0);
}

// The selection dialog with the open dialog's collection at hand, as the
// file list's accepted items (CATN_RESULT) reach it.
class AcceptingSelectDialog : public CBxFileSelectDialog {
 public:
  using CBxFileOpenDialog::CollectOpenChoice;
  using CBxFileOpenDialog::FinishOpenChoice;
};

// The engine accepting one file: the object the choice keeps on it is
// closed when the dialog goes, so that the file can afterwards be used
// alone (a use left open refuses it as a share violation).
TEST_F(FileSelectDialogTest, AnAcceptedFileIsNoLongerHeldAfterTheDialog) {
  TempFolder folder("FileSelectHeld");
  const std::string chosen = folder.Windows() + "\\plan.bdd";
  const std::u16string path = win::AnsiToWideLenient(chosen);
  INT_PTR result = 0;
  bool heldWhileChosen = false;
  {
    AcceptingSelectDialog dialog;
    Prepare(dialog, folder, 1);
    result = RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND) {
                                  WaitForList(dialog);
                                  const std::vector<std::string> items = {chosen};
                                  if (!dialog.CollectOpenChoice(&items)) return;
                                  heldWhileChosen = dialog.GetOpenResult()->firstItem != nullptr;
                                  dialog.FinishOpenChoice();
                                }},
                               {USER_TIMER_MINIMUM, [](HWND) { dialogkeys::Key(VK_ESCAPE); }}});
    ASSERT_NE(dialog.GetSelection(), nullptr);
    EXPECT_EQ(dialog.GetSelection()->paths, (std::vector<std::string>{chosen}));
  }
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(heldWhileChosen);
  VdaHandle alone = kVdaNoHandle;
  EXPECT_GE(VdaOpenFileUse(path.c_str(), kVdaAccessExclusive, kVdaShareExclusive, &alone), 0);
  if (alone != kVdaNoHandle) VdaCloseFileUse(alone);
}

// A new file's name gets the first default extension unless it has one of
// them, whatever its case; another extension keeps and gets it.
TEST_F(FileSelectDialogTest, ANewFilesNameGetsTheDefaultExtension) {
  TempFolder folder;
  struct Case {
    uint16_t kind;
    std::u16string typed;
    std::string chosen;
  };
  const Case cases[] = {
      {3, u"x", "x.TTE"},     {3, u"x.tte", "x.tte"},     {3, u"x.TtE", "x.TtE"},
      {3, u"x.txt", "x.txt.TTE"}, {2, u"y", "y.TTE"},     {1, u"plan.bdd", "plan.bdd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToAnsiLenient(c.typed));
    CBxFileSelectDialog dialog;
    Prepare(dialog, folder, c.kind);
    dialog.defaultExtensions = {"TTE"};
    const Outcome outcome = Enter(dialog, c.typed);
    EXPECT_EQ(outcome.result, IDOK);
    EXPECT_EQ(outcome.message, u"");
    ASSERT_NE(dialog.GetSelection(), nullptr);
    EXPECT_EQ(dialog.GetSelection()->paths,
              (std::vector<std::string>{folder.Windows() + "\\" + c.chosen}));
  }
  // Nothing was made.
  EXPECT_FALSE(std::filesystem::exists(
      win::LinuxPathFromWindows(folder.Wide() + u"\\x.TTE").value_or("/none")));
}

// Without a caption the dialog is named after what it selects.
TEST_F(FileSelectDialogTest, TheCaptionNamesWhatIsSelected) {
  TempFolder folder;
  struct Case {
    uint16_t kind;
    bool url;
    std::u16string caption;
  };
  const Case cases[] = {{11, false, u"ﾌｫﾙﾀﾞ選択"},
                        {11, true, u"URLﾌｫﾙﾀﾞ選択"},
                        {1, false, u"ﾌｧｲﾙ選択"},
                        {3, true, u"URLﾌｧｲﾙ選択"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToAnsiLenient(c.caption));
    CBxFileSelectDialog dialog;
    Prepare(dialog, folder, c.kind);
    if (c.url) dialog.flags |= FileDialogFlags::UrlMode;
    std::u16string caption;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND w) {
                         WCHAR title[64] = {};
                         GetWindowTextW(w, title, 64);
                         caption = title;
                         dialogkeys::Key(VK_ESCAPE);
                       }}});
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(dialog.GetSelection(), nullptr);
  }
}

// A caller's template leaves the toolbar mask unset: the selection dialog
// sets its own, by layout and kind.
TEST_F(FileSelectDialogTest, ACallersTemplateGetsTheSelectionsPushButtons) {
  TempFolder folder;
  struct Case {
    bool plain;
    uint16_t kind;
    uint32_t mask;
  };
  const Case cases[] = {{true, 1, 0x43EF0000}, {true, 3, 0x43DF0000}, {true, 11, 0x43DF0000},
                        {false, 1, 155},       {false, 11, 155}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.plain << " " << c.kind);
    BwVdaCatalogReset();
    ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
    CBxFileSelectDialog dialog(CBxFileBaseDialog::kPlainTemplate, nullptr);
    dialog.kind = c.kind;
    dialog.initialFolder = folder.Windows();
    if (c.plain) dialog.flags |= FileDialogFlags::PlainLayout;
    EXPECT_EQ(dialog.toolbarMask, CBxFileBaseDialog::kNoToolbarMask);
    RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND) { dialogkeys::Key(VK_ESCAPE); }}});
    EXPECT_EQ(dialog.toolbarMask, c.mask);
  }
  // A mask the caller set stays.
  CBxFileSelectDialog dialog(CBxFileBaseDialog::kPlainTemplate, nullptr);
  dialog.flags |= FileDialogFlags::PlainLayout;
  dialog.SetToolbarMask(0x00030000);
  RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND) { dialogkeys::Key(VK_ESCAPE); }}});
  EXPECT_EQ(dialog.toolbarMask, 0x00030000u);
}

// OK with an empty name: the current folder with EmptyNameTakesFolder,
// else the message of a missing name, by kind.
TEST_F(FileSelectDialogTest, AnEmptyNameTakesTheFolderOnlyWhenAsked) {
  TempFolder folder;
  struct Case {
    uint16_t kind;
    bool takesFolder;
    INT_PTR result;
    std::u16string message;
  };
  const Case cases[] = {{11, true, IDOK, u""},
                        {1, true, IDOK, u""},
                        {11, false, IDCANCEL, u"フォルダ名を入力してください。"},
                        {1, false, IDCANCEL, u"ファイル名を入力してください。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.takesFolder);
    CBxFileSelectDialog dialog;
    Prepare(dialog, folder, c.kind);
    if (c.takesFolder) dialog.flags |= FileDialogFlags::EmptyNameTakesFolder;
    const Outcome outcome = Enter(dialog, u"");
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.message, c.message);
    if (c.result == IDOK) {
      ASSERT_NE(dialog.GetSelection(), nullptr);
      EXPECT_EQ(dialog.GetSelection()->paths, (std::vector<std::string>{folder.Windows()}));
    } else {
      EXPECT_EQ(dialog.GetSelection(), nullptr);
    }
  }
}

// Names no file system takes are refused with a message and nothing is
// made: 1,024 characters and more, a character no path holds, one the code
// page cannot hold (never read as another name); a missing document is
// refused by the open's own message.
TEST_F(FileSelectDialogTest, BadNamesAreRefusedAndNothingIsMade) {
  TempFolder folder;
  struct Case {
    uint16_t kind;
    std::u16string typed;
    std::u16string message;
  };
  const std::u16string notFound = u"フォルダまたはファイルが見つかりません。";
  const std::u16string tooLong = u"ファイル名が長すぎます。";
  const std::u16string cannotOpen = u"ファイルを開けません。";
  const Case cases[] = {
      {3, std::u16string(1024, u'a'), tooLong},
      {1, std::u16string(1500, u'b'), tooLong},
      {3, u"a<b", notFound},
      {3, u"a|b", notFound},
      {3, u"r\u00e9sum\u00e9", cannotOpen},
      {1, u"r\u00e9sum\u00e9.bdd", cannotOpen},
      {1, u"absent.bdd", u"このファイルの形式は開けません。"},
      {11, u"absent", cannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.typed.size());
    CBxFileSelectDialog dialog;
    Prepare(dialog, folder, c.kind);
    dialog.defaultExtensions = {"TTE"};
    const Outcome outcome = Enter(dialog, c.typed);
    EXPECT_EQ(outcome.result, IDCANCEL);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(dialog.GetSelection(), nullptr);
  }
  // The folder holds what it held.
  size_t items = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(
           win::LinuxPathFromWindows(folder.Wide()).value_or("/none")))
    ++items;
  EXPECT_EQ(items, 4u);
}

// A proposed name that ends in the first byte of a two-byte character
// loses that lone byte: the field shows "plan" and OK selects it.
TEST_F(FileSelectDialogTest, AProposedNameLosesALoneLeadByte) {
  TempFolder folder;
  CBxFileSelectDialog dialog;
  Prepare(dialog, folder, 3);
  dialog.fileName = std::string("plan") + '\x82';
  std::u16string field;
  const INT_PTR result = RunModal(
      dialog, {{USER_TIMER_MINIMUM,
                [&](HWND w) {
                  WaitForList(dialog);
                  field = dialogkeys::WindowText(w, kNameField);
                  dialogkeys::Key(VK_RETURN);
                }},
               {USER_TIMER_MINIMUM, [](HWND w) {
                  if (w) dialogkeys::Key(VK_ESCAPE);
                }}});
  EXPECT_EQ(field, u"plan");
  EXPECT_EQ(result, IDOK);
  ASSERT_NE(dialog.GetSelection(), nullptr);
  EXPECT_EQ(dialog.GetSelection()->paths, (std::vector<std::string>{folder.Windows() + "\\plan"}));
}

// A typed folder where a file is wanted is gone into; the dialog stays.
TEST_F(FileSelectDialogTest, AFolderTypedForAFileIsGoneInto) {
  TempFolder folder;
  CBxFileSelectDialog dialog;
  Prepare(dialog, folder, 3);
  dialog.defaultExtensions = {"TTE"};
  const Outcome outcome = Enter(dialog, u"資料");
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_EQ(outcome.message, u"");
  EXPECT_EQ(outcome.nameAfter, u"");
}

// Kind 11: a typed folder other than the current one is gone into (the
// engine is asked to go there) and the dialog stays open with an empty
// name; nothing is chosen yet.
TEST_F(FileSelectDialogTest, AnotherFolderIsGoneIntoBeforeItIsChosen) {
  TempFolder folder;
  CBxFileSelectDialog dialog;
  Prepare(dialog, folder, 11);
  const Outcome outcome = Enter(dialog, u"資料");
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_EQ(outcome.message, u"");
  EXPECT_EQ(outcome.nameAfter, u"");
  EXPECT_EQ(outcome.folderAfter, folder.Wide() + u"\\資料");
  EXPECT_EQ(dialog.GetSelection(), nullptr);
}

// OK is the open dialog's: with MultiSelect quoted names give a selection
// of each path, in the order typed.
TEST_F(FileSelectDialogTest, QuotedNamesSelectEachPath) {
  TempFolder folder;
  CBxFileSelectDialog dialog;
  Prepare(dialog, folder, 1);
  dialog.flags |= FileDialogFlags::MultiSelect;
  const Outcome outcome = Enter(dialog, u"\"plan.bdd\" \"memo.txt\"");
  EXPECT_EQ(outcome.result, IDOK);
  EXPECT_EQ(outcome.message, u"");
  ASSERT_NE(dialog.GetSelection(), nullptr);
  EXPECT_EQ(dialog.GetSelection()->kind, 1);
  EXPECT_EQ(dialog.GetSelection()->paths,
            (std::vector<std::string>{folder.Windows() + "\\plan.bdd",
                                      folder.Windows() + "\\memo.txt"}));
}

}  // namespace file_select_dialog_test

namespace file_select_dialog_test {

// The window's size and client area at start, and the least size it
// answers.
struct StartSize {
  SIZE window{};
  RECT client{};
  RECT ok{};  // the OK button, client coordinates
  POINT least{};
};

// A dialog of the class over the folder, measured once it has started on
// the screen given.
StartSize MeasureAtStart(bool selection, const TempFolder& folder, int screenWidth,
                         int screenHeight) {
  BwSetSystemMetric(SM_CXSCREEN, screenWidth);
  BwSetSystemMetric(SM_CYSCREEN, screenHeight);
  BwVdaCatalogReset();
  EXPECT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  CBxFileSelectDialog select;
  CBxFileOpenDialog open;
  CBxFileBaseDialog& dialog = selection ? static_cast<CBxFileBaseDialog&>(select) : open;
  dialog.kind = 1;
  dialog.flags |= FileDialogFlags::PlainLayout;
  dialog.initialFolder = folder.Windows();
  StartSize size;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       RECT r{};
                       GetWindowRect(window, &r);
                       size.window = {r.right - r.left, r.bottom - r.top};
                       GetClientRect(window, &size.client);
                       if (CBxDlgItem* ok = dialog.FindItem(IDOK)) ok->GetItemRect(&size.ok);
                       MINMAXINFO info{};
                       SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
                       size.least = info.ptMinTrackSize;
                       dialogkeys::Key(VK_ESCAPE);
                     }}});
  return size;
}

// A selection dialog larger than the screen opens scaled down to fit it,
// in proportion, its buttons where they were against the lower right
// corner and its least size the scaled one; one that fits keeps its size,
// and the other dialogs of the family keep theirs on any screen.
TEST_F(FileSelectDialogTest, AWindowLargerThanTheScreenIsScaledDownToFit) {
  TempFolder folder;
  struct Case {
    const char* name;
    bool selection;
    int screenWidth;  // 0: as wide as the window at start
    int screenHeight;
  };
  const Case cases[] = {
      {"fits", true, 0, 0},
      {"too wide", true, 400, 1000},
      {"too tall", true, 1000, 300},
      {"open dialog", false, 400, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StartSize arranged = MeasureAtStart(c.selection, folder, 1024, 768);
    ASSERT_GT(arranged.window.cx, 400);
    ASSERT_GT(arranged.window.cy, 300);
    ASSERT_GT(arranged.ok.right, 0);
    const int screenWidth = c.screenWidth ? c.screenWidth : static_cast<int>(arranged.window.cx);
    const int screenHeight = c.screenHeight ? c.screenHeight : static_cast<int>(arranged.window.cy);
    const StartSize shown = MeasureAtStart(c.selection, folder, screenWidth, screenHeight);
    if (!c.selection || !c.screenWidth) {
      EXPECT_EQ(shown.window.cx, arranged.window.cx);
      EXPECT_EQ(shown.window.cy, arranged.window.cy);
      EXPECT_EQ(shown.least.x, arranged.least.x);
      continue;
    }
    const double scale = std::min(static_cast<double>(screenWidth) / arranged.window.cx,
                                  static_cast<double>(screenHeight) / arranged.window.cy);
    EXPECT_EQ(shown.window.cx, static_cast<int>(arranged.window.cx * scale));
    EXPECT_EQ(shown.window.cy, static_cast<int>(arranged.window.cy * scale));
    EXPECT_LE(shown.window.cx, screenWidth);
    EXPECT_LE(shown.window.cy, screenHeight);
    // The buttons keep their distance to the lower right corner.
    EXPECT_EQ(shown.client.right - shown.ok.right, arranged.client.right - arranged.ok.right);
    EXPECT_EQ(shown.client.bottom - shown.ok.bottom, arranged.client.bottom - arranged.ok.bottom);
    EXPECT_EQ(shown.least.x, shown.window.cx);
    EXPECT_EQ(shown.least.y, shown.window.cy);
  }
}

}  // namespace file_select_dialog_test
