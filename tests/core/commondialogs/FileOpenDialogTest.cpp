// The open dialog run modally on a real folder: a typed name becomes the
// result (found through the default extensions), an opened file object
// with its code, a quoted list several paths; a missing file shows the
// open routine's message and stays; a pattern in a sub-folder goes there
// and filters; a protected file asks for its password unless the dialog
// picks folders; OK during a download waits for its end; "参照用として開く"
// marks only the choice it made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FileAccess.h"
#include "bwvda/VdaCatalogScript.h"
#include "../../core/controls/CatalogBrowser.h"
#include "FileDialogCommandSteps.h"
#include "CatalogResultNotify.h"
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
  std::u16string folderAfter;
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
                  folderAfter = filedialogtest::LastFolderAskedFor();
                  filedialogtest::Key(VK_ESCAPE);
                }}});
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(openAfterMessage);
  EXPECT_EQ(filter, "*.bdd");
  EXPECT_EQ(folderAfter, folder.Wide() + u"\\資料");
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
  // A folder opens no object: its path is handed over.
  EXPECT_EQ(folders.seen[0].kind, 1);
  EXPECT_EQ(folders.seen[0].paths, (std::vector<std::string>{sub.Windows()}));
  EXPECT_EQ(folders.seen[0].passwordAsked, 0u);
  ASSERT_NE(folders.GetOpenResult(), nullptr);
  EXPECT_TRUE(folders.GetOpenResult()->files.empty());
  folders.ReleaseOpenResult(true);
}

// Items the list accepted, with opened objects asked for: each file gets an
// open object of its own, none the pool still hands out; an item that does
// not open shows why and fails the whole choice, so that no free object is
// counted as opened nor handed out twice.
TEST_F(FileOpenDialog, AcceptedItemsHoldOneOpenObjectEach) {
  TempFolder folder;
  WatchedDialog dialog;
  Plain(dialog, folder);
  dialog.flags |= FileDialogFlags::ReturnOpenedFile;
  dialog.answer = 0;  // every choice is seen and the dialog stays
  bool collectedMissing = true;
  bool resultAfterMissing = true;
  std::u16string message;
  bool collected = false;
  std::vector<CBxFileInfo*> files;
  bool allOpen = false;
  bool freeIsNew = false;
  RunListed(dialog,
            {{USER_TIMER_MINIMUM,
              [&](HWND) {
                const std::vector<std::string> missing = {folder.Windows() + "\\none1.bdd",
                                                          folder.Windows() + "\\none2.bdd"};
                collectedMissing = dialog.CollectOpenChoice(&missing);
                resultAfterMissing = dialog.GetOpenResult() != nullptr;
              }},
             {USER_TIMER_MINIMUM,
              [&](HWND) {
                message = filedialogtest::MessageShown();
                filedialogtest::Key(VK_RETURN);
              }},
             {USER_TIMER_MINIMUM,
              [&](HWND) {
                const std::vector<std::string> both = {folder.Windows() + "\\plan.bdd",
                                                       folder.Windows() + "\\memo.txt"};
                collected = dialog.CollectOpenChoice(&both);
                if (FileOpenResult* chosen = dialog.GetOpenResult()) {
                  files = chosen->files;
                  allOpen = chosen->kind == 3 && chosen->codeOrCount == 2u &&
                            std::none_of(files.begin(), files.end(),
                                         [](CBxFileInfo* f) { return f->IsFree(); });
                  CBxFileInfo* next = core::files::GetFreeFileInfo();
                  freeIsNew = std::find(files.begin(), files.end(), next) == files.end();
                }
                dialog.ReleaseOpenResult(true);
              }},
             {USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
  EXPECT_FALSE(collectedMissing);
  EXPECT_FALSE(resultAfterMissing);
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(collected);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0], files[1]);
  EXPECT_TRUE(allOpen);
  EXPECT_TRUE(freeIsNew);
}

// A choice the dialog keeps open asks the engine to show the chosen item
// again (request 0x1700 with the item's path).
TEST_F(FileOpenDialog, AChoiceKeptOpenAsksTheEngineToShowTheItemAgain) {
  TempFolder folder;
  WatchedDialog dialog;
  Plain(dialog, folder);
  dialog.answer = 0;
  RunListed(dialog, {{USER_TIMER_MINIMUM,
                      [](HWND w) {
                        Type(w, "plan.bdd");
                        SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                      }}});
  ASSERT_EQ(dialog.seen.size(), 1u);
  const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
  const auto shown = std::find_if(calls.begin(), calls.end(), [](const BwCatalogCall& call) {
    return call.slot == 6 && !call.args.empty() && call.args[0] == 0x1700;
  });
  ASSERT_NE(shown, calls.end());
  EXPECT_EQ(shown->text, folder.Wide() + u"\\plan.bdd");
}

// The viewer's downloaded data (the file list's notification -9983: the
// library's object and a length) is copied into the choice and kept by the
// choice collected after it; a length beyond the object reads no further.
TEST_F(FileOpenDialog, DownloadedDataGoesWithTheChoice) {
  TempFolder folder;
  CBxFileOpenDialog dialog;
  Plain(dialog, folder);
  const std::vector<uint8_t> bytes = {1, 2, 3, 250};
  VdaObject data = nullptr;
  ASSERT_GE(VdaCreateObject(1, kVdaTagBinary, static_cast<uint32_t>(bytes.size()), &data), 0);
  std::memcpy(data, bytes.data(), bytes.size());
  ASSERT_EQ(RunListed(dialog, {{USER_TIMER_MINIMUM,
                                [&](HWND w) {
                                  CatalogNotify notify{};
                                  notify.hdr.hwndFrom =
                                      GetDlgItem(w, CBxFileBaseDialog::kFileListId);
                                  notify.hdr.idFrom = CBxFileBaseDialog::kFileListId;
                                  notify.hdr.code =
                                      static_cast<UINT>(CBxFileOpenDialog::kDownloadDataNotify);
                                  notify.values[0] = reinterpret_cast<LONG_PTR>(data);
                                  notify.values[1] = static_cast<LONG_PTR>(bytes.size() + 8);
                                  SendMessageW(w, WM_NOTIFY, CBxFileBaseDialog::kFileListId,
                                               reinterpret_cast<LPARAM>(&notify));
                                  Type(w, "plan.bdd");
                                  PostOk(w);
                                }}}),
            1);
  VdaFreeObject(data);
  ASSERT_NE(dialog.GetOpenResult(), nullptr);
  EXPECT_EQ(dialog.GetOpenResult()->downloadData, bytes);
  EXPECT_EQ(dialog.GetOpenResult()->paths,
            (std::vector<std::string>{folder.Windows() + "\\plan.bdd"}));
}

// OK and "参照用として開く" during a download stop it and wait for its end
// with the dialog open; the typed name is checked and chosen (for reference
// with the second) only then, and the dialog closes by itself.
TEST_F(FileOpenDialog, AChoiceDuringADownloadStopsItAndIsMadeWhenItEnds) {
  using core::filedialog::CFileDialogDownload;
  for (const UINT command : {static_cast<UINT>(IDOK), CBxFileOpenDialog::kCommandOpenForReference}) {
    SCOPED_TRACE(command);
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
                              PostMessageW(w, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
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
                              if (w)
                                PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                            }}});
    EXPECT_TRUE(openWhileStopping);
    EXPECT_TRUE(stopping);
    EXPECT_TRUE(held);
    EXPECT_EQ(chosenWhileStopping, 0u);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(dialog.Download().Pending().IsFree());
    ASSERT_EQ(dialog.seen.size(), 1u);
    EXPECT_EQ(dialog.seen[0].paths, (std::vector<std::string>{folder.Windows() + "\\plan.bdd"}));
    EXPECT_EQ(dialog.seen[0].openForReference,
              command == CBxFileOpenDialog::kCommandOpenForReference ? 1u : 0u);
  }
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

// An item the engine accepted whose path the code page cannot hold is not
// read as an empty path: the choice is refused with the bad-name message.
TEST_F(FileOpenDialog, AnItemNamedOutsideTheCodePageIsRefused) {
  TempFolder folder;
  WatchedDialog dialog;
  Plain(dialog, folder);
  const std::u16string message = catalogresult::MessageForAcceptedFile(
      folder.Wide() + u"\\r\u00e9sum\u00e9.bdd",
      [&](std::vector<filedialogtest::Step> steps) { RunListed(dialog, std::move(steps)); });
  EXPECT_EQ(message, u"ファイルを開けません。");
  EXPECT_TRUE(dialog.seen.empty());
  EXPECT_EQ(dialog.GetOpenResult(), nullptr);
}

// Bad typed names are refused with their messages before anything is
// chosen, and nothing is made: 1,024 characters and more, and names with a
// character no path takes.
TEST_F(FileOpenDialog, BadNamesAreRefusedAndNothingIsMade) {
  TempFolder folder;
  struct Case {
    std::u16string typed;
    std::u16string message;
  };
  const Case cases[] = {
      {std::u16string(1024, u'a'), u"ファイル名が長すぎます。"},
      {std::u16string(1500, u'\u8cc7'), u"ファイル名が長すぎます。"},
      {u"a|b", u"ファイルを開けません。"},
      {u"a<b", u"ファイルを開けません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.size());
    WatchedDialog dialog;
    Plain(dialog, folder);
    std::u16string message;
    const INT_PTR result =
        RunListed(dialog, {{USER_TIMER_MINIMUM,
                            [&](HWND w) {
                              SetDlgItemTextW(w, CBxFileBaseDialog::kNameFieldId, c.typed.c_str());
                              PostOk(w);
                            }},
                           {USER_TIMER_MINIMUM,
                            [&](HWND) {
                              message = filedialogtest::MessageShown();
                              filedialogtest::Key(VK_RETURN);
                            }},
                           {USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
    EXPECT_EQ(result, 2);
    EXPECT_EQ(message, c.message);
    EXPECT_TRUE(dialog.seen.empty());
    EXPECT_EQ(dialog.GetOpenResult(), nullptr);
  }
  size_t items = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(
           win::LinuxPathFromWindows(folder.Wide()).value_or("/none")))
    ++items;
  EXPECT_EQ(items, 4u);
}

// A chosen path goes into the name field's history, and so does a folder
// the dialog went into.
TEST_F(FileOpenDialog, ChosenPathsGoIntoTheNameHistory) {
  TempFolder folder;
  WatchedDialog dialog;
  Plain(dialog, folder);
  dialog.answer = 0;  // the dialog stays
  std::vector<std::u16string> history;
  RunListed(dialog, {{USER_TIMER_MINIMUM, [&](HWND w) {
                        Type(w, "plan.bdd");
                        SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                        Type(w, folder.Sub());
                        SendMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                        HWND combo = GetDlgItem(w, CBxFileBaseDialog::kNameFieldId);
                        const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
                        for (int i = 0; i < count; ++i) {
                          char16_t text[512] = {};
                          SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                       reinterpret_cast<LPARAM>(text));
                          history.push_back(text);
                        }
                        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                      }}});
  ASSERT_GE(history.size(), 2u);
  EXPECT_EQ(history[0], win::AnsiToWideLenient(folder.Sub()));
  EXPECT_EQ(history[1], folder.Wide() + u"\\plan.bdd");
}

// A single accepted item of a path result keeps its open object; releasing
// the choice with its items closes it and gives it back to the pool.
TEST_F(FileOpenDialog, ASingleItemKeepsItsObjectUntilTheChoiceIsDropped) {
  TempFolder folder;
  WatchedDialog dialog;
  Plain(dialog, folder);
  bool openWhileHeld = false;
  bool freeAfterRelease = false;
  std::vector<std::string> paths;
  RunListed(dialog, {{USER_TIMER_MINIMUM, [&](HWND) {
                        const std::vector<std::string> one = {folder.Windows() + "\\plan.bdd"};
                        ASSERT_TRUE(dialog.CollectOpenChoice(&one));
                        FileOpenResult* chosen = dialog.GetOpenResult();
                        CBxFileInfo* item = chosen->firstItem;
                        paths = chosen->paths;
                        openWhileHeld = item && !item->IsFree();
                        dialog.ReleaseOpenResult(true);
                        freeAfterRelease = item && item->IsFree();
                        filedialogtest::Key(VK_ESCAPE);
                      }}});
  EXPECT_EQ(paths, (std::vector<std::string>{folder.Windows() + "\\plan.bdd"}));
  EXPECT_TRUE(openWhileHeld);
  EXPECT_TRUE(freeAfterRelease);
}

}  // namespace fileopendialog_test

namespace fileopendialog_test {

// An open dialog that counts the runs it was told had ended.
class CountedRunsDialog : public CBxFileOpenDialog {
 public:
  std::vector<std::string> events;

 protected:
  void OnAccepted(FileOpenResult*) override { events.push_back("accepted"); }
  void AfterDoModal() override { events.push_back("after"); }
};

std::vector<std::string> KindEntries(HWND window) {
  HWND kinds = GetDlgItem(window, CBxFileBaseDialog::kKindListId);
  std::vector<std::string> entries;
  const auto count = static_cast<int>(SendMessageW(kinds, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char16_t text[256] = {};
    SendMessageW(kinds, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    entries.push_back(win::WideToAnsiLenient(std::u16string(text)));
  }
  return entries;
}

// The kind set's names join the caller's kinds in the kind list; choosing
// one filters by its pattern; a second run adds none twice; every run,
// accepted or cancelled, ends with AfterDoModal after OnAccepted.
TEST_F(FileOpenDialog, TheKindSetFillsTheKindListAndEveryRunEndsWithAfterDoModal) {
  TempFolder folder;
  CountedRunsDialog dialog;
  Plain(dialog, folder);
  dialog.SetKindSpec("DravikV11.0TextLoad");
  dialog.filterNames = {"All (*.*)"};
  std::vector<std::string> entries;
  ASSERT_EQ(RunListed(dialog, {{USER_TIMER_MINIMUM,
                                [&](HWND w) {
                                  entries = KindEntries(w);
                                  HWND kinds = GetDlgItem(w, CBxFileBaseDialog::kKindListId);
                                  SendMessageW(kinds, CB_SETCURSEL, 1, 0);
                                  SendMessageW(w, WM_COMMAND,
                                               MAKEWPARAM(CBxFileBaseDialog::kKindListId,
                                                          CBN_SELCHANGE),
                                               reinterpret_cast<LPARAM>(kinds));
                                  PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                }}}),
            2);
  EXPECT_EQ(entries, (std::vector<std::string>{"All (*.*)", "Text (*.txt)"}));
  EXPECT_EQ(dialog.Filter(), "*.txt");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"after"}));

  ASSERT_EQ(RunListed(dialog, {{USER_TIMER_MINIMUM,
                                [&](HWND w) {
                                  entries = KindEntries(w);
                                  Type(w, "memo.txt");
                                  PostOk(w);
                                }}}),
            1);
  EXPECT_EQ(entries, (std::vector<std::string>{"All (*.*)", "Text (*.txt)"}));
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"after", "accepted", "after"}));
}

}  // namespace fileopendialog_test
