// The open dialog run modally on a real folder: a typed name becomes the
// result (found through the default extensions), an opened file object
// with its code, a quoted list several paths; a missing file shows the
// open routine's message and stays; a pattern in a sub-folder goes there
// and filters; a protected file asks for its password unless the dialog
// picks folders; OK during a download waits for its end; "参照用として開く"
// marks only the choice it made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileAccess.h"
#include "../../core/controls/CatalogBrowser.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"
#include "FileOpenDialog.h"
#include "ViewerEvents.h"
#include "ProtectedDocument.h"

namespace fileopendialog_test {

using filedialogtest::RunModal;
using filedialogtest::Step;
using filedialogtest::TempFolder;

class FileOpenDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    filedialogtest::GuardFileDialogState(guard_);
    guard_.Reset(core::files::ReleaseFileAccess);
  }
  testsupport::ProcessStateGuard guard_;
};

void Type(HWND dialog, const std::string& name) {
  SetDlgItemTextW(dialog, CBxFileBaseDialog::kNameFieldId, win::AnsiToWideLenient(name).c_str());
}

void PostOk(HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

// A document saved with a password of its own.
void ProtectedDocument(const TempFolder& folder, const std::string& name) {
  testsupport::WriteProtectedDocument(folder.Wide() + u"\\" + win::AnsiToWideLenient(name), u"pw");
}

// An open dialog that shows what it was asked: the password inquiries and
// the choice it accepts.
class WatchedDialog : public CBxFileOpenDialog {
 public:
  int passwordInquiries = 0;
  bool passwordGiven = true;
  std::vector<FileOpenResult> seen;
  int answer = 1;

  using CBxFileOpenDialog::CollectOpenChoice;
  using CBxFileOpenDialog::FinishOpenChoice;

 protected:
  bool AskPassword(CBxFileInfo*, std::string* password) override {
    ++passwordInquiries;
    if (passwordGiven) *password = "pw";
    return passwordGiven;
  }
  int AcceptOpenChoice(FileOpenResult* result) override {
    FileOpenResult copy;
    copy.kind = result->kind;
    copy.paths = result->paths;
    copy.codeOrCount = result->codeOrCount;
    copy.passwordAsked = result->passwordAsked;
    copy.openForReference = result->openForReference;
    seen.push_back(copy);
    return answer;
  }
};

// The plain layout on the folder, which the catalog lists.
void Plain(CBxFileOpenDialog& dialog, const TempFolder& folder) {
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = folder.Windows();
}

// Runs the dialog once the catalog has listed the folder.
INT_PTR RunListed(CBxFileOpenDialog& dialog, std::vector<filedialogtest::Step> steps) {
  steps.insert(steps.begin(), {USER_TIMER_MINIMUM, [&dialog](HWND) {
                                 if (dialog.Browser()) BwVdaCatalogWait(dialog.Browser()->Source());
                                 filedialogtest::Pump();
                               }});
  return RunModal(dialog, std::move(steps));
}

TEST_F(FileOpenDialog, ATypedNameIsFoundThroughTheDefaultExtensions) {
  TempFolder folder;
  CBxFileOpenDialog dialog;
  Plain(dialog, folder);
  dialog.defaultExtensions = {"txt", "bdd"};
  const INT_PTR result = RunListed(dialog, {{USER_TIMER_MINIMUM, [](HWND w) {
                                              Type(w, "plan");
                                              PostOk(w);
                                            }}});
  ASSERT_EQ(result, 1);
  FileOpenResult* chosen = dialog.GetOpenResult();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->kind, 1);
  EXPECT_EQ(chosen->paths, (std::vector<std::string>{folder.Windows() + "\\plan.bdd"}));
  EXPECT_EQ(chosen->openForReference, 0u);
}

TEST_F(FileOpenDialog, ReturnOpenedFileGivesTheOpenObjectAndItsCode) {
  TempFolder folder;
  CBxFileOpenDialog dialog;
  Plain(dialog, folder);
  dialog.flags |= FileDialogFlags::ReturnOpenedFile;
  ASSERT_EQ(RunListed(dialog, {{USER_TIMER_MINIMUM,
                               [](HWND w) {
                                 Type(w, "memo.txt");
                                 PostOk(w);
                               }}}),
            1);
  FileOpenResult* chosen = dialog.GetOpenResult();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->kind, 2);
  ASSERT_EQ(chosen->files.size(), 1u);
  EXPECT_FALSE(chosen->files[0]->IsFree()) << "the object stays open for the caller";
  EXPECT_EQ(chosen->codeOrCount, 0u);
  EXPECT_EQ(chosen->passwordAsked, 0u);
  dialog.ReleaseOpenResult(true);
  EXPECT_EQ(dialog.GetOpenResult(), nullptr);
}

TEST_F(FileOpenDialog, AMissingFileStaysAndAPatternInAFolderGoesThereAndFilters) {
  TempFolder folder;
  CBxFileOpenDialog dialog;
  Plain(dialog, folder);
  std::u16string message;
  std::string filter;
  bool openAfterMessage = false;
  const INT_PTR result = RunListed(
      dialog, {{USER_TIMER_MINIMUM,
                [](HWND w) {
                  Type(w, "nothing.bdd");
                  PostOk(w);
                }},
               {USER_TIMER_MINIMUM,
                [&](HWND) {
                  message = filedialogtest::MessageShown();
                  filedialogtest::Key(VK_RETURN);
                }},
               {USER_TIMER_MINIMUM,
                [&](HWND w) {
                  openAfterMessage = w != nullptr && dialog.GetOpenResult() == nullptr;
                  Type(w, win::WideToAnsi(u"資料\\*.bdd").value_or(""));
                  SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                  filter = dialog.Filter();
                  filedialogtest::Key(VK_ESCAPE);
                }}});
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(openAfterMessage);
  EXPECT_EQ(filter, "*.bdd");
}

TEST_F(FileOpenDialog, QuotedNamesGiveAListAndAnEmptyListShowsItsMessage) {
  TempFolder folder;
  CBxFileOpenDialog dialog;
  Plain(dialog, folder);
  dialog.flags |= FileDialogFlags::MultiSelect;
  std::u16string message;
  const INT_PTR result = RunListed(dialog, {{USER_TIMER_MINIMUM,
                                            [](HWND w) {
                                              Type(w, "\"\" \" \"");
                                              PostOk(w);
                                            }},
                                           {USER_TIMER_MINIMUM,
                                            [&](HWND) {
                                              message = filedialogtest::MessageShown();
                                              filedialogtest::Key(VK_RETURN);
                                            }},
                                           {USER_TIMER_MINIMUM, [](HWND w) {
                                              Type(w, "\"a\" \"b\"");
                                              PostOk(w);
                                            }}});
  EXPECT_EQ(message, u"ファイルが見つかりません。");
  ASSERT_EQ(result, 1);
  FileOpenResult* chosen = dialog.GetOpenResult();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->kind, 1);
  EXPECT_EQ(chosen->paths,
            (std::vector<std::string>{folder.Windows() + "\\a", folder.Windows() + "\\b"}));
}

TEST_F(FileOpenDialog, AProtectedFileAsksForItsPasswordAndAFolderDialogNever) {
  TempFolder folder;
  ProtectedDocument(folder, "locked.bdd");
  {
    WatchedDialog dialog;
    Plain(dialog, folder);
    dialog.flags |= FileDialogFlags::ReturnOpenedFile;
    dialog.passwordGiven = false;
    std::vector<Step> steps = {{USER_TIMER_MINIMUM, [](HWND w) {
                                  Type(w, "locked.bdd");
                                  PostOk(w);
                                }}};
    steps.push_back({USER_TIMER_MINIMUM, [&](HWND w) {
                       // Refused: the dialog is still open, without a result.
                       EXPECT_NE(w, nullptr);
                       EXPECT_EQ(dialog.GetOpenResult(), nullptr);
                       dialog.passwordGiven = true;
                       PostOk(w);
                     }});
    ASSERT_EQ(RunListed(dialog, steps), 1);
    EXPECT_EQ(dialog.passwordInquiries, 2);
    ASSERT_NE(dialog.GetOpenResult(), nullptr);
    EXPECT_EQ(dialog.GetOpenResult()->passwordAsked, 1u);
    EXPECT_EQ(dialog.GetOpenResult()->password, "pw");
    dialog.ReleaseOpenResult(true);
  }
  // A folder dialog takes the folder it shows and never asks.
  TempFolder sub;
  WatchedDialog folders;
  Plain(folders, sub);
  folders.kind = 11;
  folders.flags |= FileDialogFlags::ReturnOpenedFile;
  const INT_PTR result = RunListed(folders, {{USER_TIMER_MINIMUM, [&](HWND w) {
                                               Type(w, sub.Windows());
                                               PostOk(w);
                                             }}});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(folders.passwordInquiries, 0);
  ASSERT_EQ(folders.seen.size(), 1u);
  EXPECT_EQ(folders.seen[0].kind, 2);
  EXPECT_EQ(folders.seen[0].passwordAsked, 0u);
  folders.ReleaseOpenResult(true);
}

// The viewer pane's download runs through its loading events: OK stops it
// and is held, the dialog stays open and nothing is chosen; the end event
// posts the OK again and the dialog closes with the typed choice.
TEST_F(FileOpenDialog, OkDuringADownloadStopsItAndTheDialogClosesWhenItEnds) {
  using core::filedialog::CFileDialogDownload;
  TempFolder folder;
  WatchedDialog dialog;
  Plain(dialog, folder);
  bool openWhileStopping = false;
  bool stopping = false;
  bool held = false;
  size_t chosenWhileStopping = 1;
  const auto loading = [&dialog](LONG code) {
    filedialogtest::FireLoading(dialog, CFileDialogDownload::kPaneViewerId, code, 0);
  };
  const INT_PTR result =
      RunListed(dialog, {{USER_TIMER_MINIMUM,
                          [&](HWND w) {
                            loading(core::filedialog::kDownloadStart);
                            Type(w, "plan.bdd");
                            PostOk(w);
                          }},
                         {USER_TIMER_MINIMUM,
                          [&](HWND w) {
                            openWhileStopping = w && IsWindowVisible(w);
                            stopping = dialog.Download().Stopping();
                            held = !dialog.Download().Pending().IsFree();
                            chosenWhileStopping = dialog.seen.size();
                            loading(core::filedialog::kDownloadEnd);
                          }},
                         // A dialog the end did not close is closed here.
                         {200, [](HWND w) {
                            if (w) PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                          }}});
  EXPECT_TRUE(openWhileStopping);
  EXPECT_TRUE(stopping);
  EXPECT_TRUE(held);
  EXPECT_EQ(chosenWhileStopping, 0u);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(dialog.Download().Pending().IsFree());
  ASSERT_EQ(dialog.seen.size(), 1u);
  EXPECT_EQ(dialog.seen[0].paths, (std::vector<std::string>{folder.Windows() + "\\plan.bdd"}));
}

TEST_F(FileOpenDialog, OpenForReferenceMarksOnlyTheChoiceItMade) {
  TempFolder folder;
  WatchedDialog dialog;
  Plain(dialog, folder);
  dialog.answer = 0;  // every choice is seen and the dialog stays
  std::u16string message;
  const auto reference = [](HWND w) {
    SendMessageW(w, WM_COMMAND, MAKEWPARAM(CBxFileOpenDialog::kCommandOpenForReference, 0), 0);
  };
  RunListed(dialog, {{USER_TIMER_MINIMUM,
                     [&](HWND w) {
                       Type(w, "nothing.bdd");
                       PostMessageW(w, WM_COMMAND,
                                    MAKEWPARAM(CBxFileOpenDialog::kCommandOpenForReference, 0), 0);
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND) {
                       message = filedialogtest::MessageShown();
                       filedialogtest::Key(VK_RETURN);
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND w) {
                       EXPECT_EQ(dialog.openForReference, 0u);
                       Type(w, "plan.bdd");
                       SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       reference(w);
                       SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                       // The file list has the focus after each choice.
                       PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                     }}});
  EXPECT_FALSE(message.empty());
  ASSERT_EQ(dialog.seen.size(), 3u);
  EXPECT_EQ(dialog.seen[0].openForReference, 0u);
  EXPECT_EQ(dialog.seen[1].openForReference, 1u);
  EXPECT_EQ(dialog.seen[2].openForReference, 0u);
}

// Accepted items whose name field ends in a character no name may end in
// stop with 0x040102C4 before the choice is accepted.
TEST_F(FileOpenDialog, ANameEndingInANonNameCharacterStopsTheChoice) {
  TempFolder folder;
  WatchedDialog dialog;
  Plain(dialog, folder);
  std::u16string message;
  bool collected = false;
  RunListed(dialog, {{USER_TIMER_MINIMUM,
                     [&](HWND w) {
                       Type(w, "plan|");
                       const std::vector<std::string> items = {folder.Windows() + "\\plan.bdd"};
                       collected = dialog.CollectOpenChoice(&items);
                       dialog.FinishOpenChoice();
                     }},
                    {USER_TIMER_MINIMUM,
                     [&](HWND) {
                       message = filedialogtest::MessageShown();
                       filedialogtest::Key(VK_RETURN);
                     }},
                    {USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
  EXPECT_TRUE(collected);
  EXPECT_EQ(message, u"ファイルを開けません。");
  EXPECT_TRUE(dialog.seen.empty());
  EXPECT_EQ(dialog.GetOpenResult(), nullptr);
}

// A typed name the system code page cannot hold is not an empty name: with
// a file selected in the list, OK refuses the name instead of opening the
// selected file.
TEST_F(FileOpenDialog, ANameOutsideTheCodePageDoesNotOpenTheSelectedFile) {
  TempFolder folder;
  CBxFileOpenDialog dialog;
  Plain(dialog, folder);
  std::u16string message;
  const INT_PTR result =
      RunListed(dialog, {{USER_TIMER_MINIMUM,
                          [](HWND w) {
                            filedialogcommandtest::SelectRows(w, {1});
                            SetDlgItemTextW(w, CBxFileBaseDialog::kNameFieldId, u"r\u00e9sum\u00e9");
                            PostOk(w);
                          }},
                         {USER_TIMER_MINIMUM,
                          [&](HWND) {
                            message = filedialogtest::MessageShown();
                            filedialogtest::Key(VK_RETURN);
                          }},
                         {USER_TIMER_MINIMUM, [](HWND w) { PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }}});
  EXPECT_EQ(result, 2);
  EXPECT_EQ(message, u"ファイルを開けません。");
  EXPECT_EQ(dialog.GetOpenResult(), nullptr);
}

}  // namespace fileopendialog_test
