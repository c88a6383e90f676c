// The save dialog run modally on a real folder, the user typing names,
// picking styles and pressing OK: the name follows the chosen document
// style, a typed extension of another style selects it, one style shows
// as a fixed text, the heading is read-only without heading styles, and a
// derived dialog's AcceptResult keeps the dialog open.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "FileDialog.h"
#include "../../core/controls/CatalogBrowser.h"
#include "CatalogResultNotify.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"
#include "FileAccess.h"
#include "PathUtilities.h"
#include "bwvda/VdaCatalogScript.h"

namespace filesavedialog_test {

using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileSaveDialog : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

// Texts the dialog takes are in the system code page.
std::string Ansi(const std::u16string& text) { return win::WideToAnsi(text).value_or(""); }

CBxDlgItem* Item(HWND dialog, UINT id) {
  CBxDialog* framework = CBxDialog::FromDialogWindow(dialog);
  return framework ? framework->FindItem(id) : nullptr;
}

std::u16string TextOf(HWND dialog, UINT id) {
  CBxDlgItem* item = Item(dialog, id);
  return item ? item->GetWindowText() : u"(none)";
}

bool Visible(HWND dialog, UINT id) {
  CBxDlgItem* item = Item(dialog, id);
  return item && item->IsWindowVisible();
}

void Type(HWND dialog, const std::string& name) {
  SetDlgItemTextW(dialog, CBxFileBaseDialog::kNameFieldId, win::AnsiToWideLenient(name).c_str());
}

void PressOk(HWND dialog) { SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

std::string Typed(HWND dialog) {
  return win::WideToAnsi(TextOf(dialog, CBxFileBaseDialog::kNameFieldId)).value_or("");
}

void PickStyle(HWND dialog, int index) {
  HWND combo = GetDlgItem(dialog, CBxFileDialog::kStyleComboId);
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CBxFileDialog::kStyleComboId, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

int PickedStyle(HWND dialog) {
  return static_cast<int>(
      SendMessageW(GetDlgItem(dialog, CBxFileDialog::kStyleComboId), CB_GETCURSEL, 0, 0));
}

// A save dialog that keeps every accepted path and answers with a fixed
// outcome.
class KeepingDialog : public CBxFileDialog {
 public:
  using CBxFileDialog::CBxFileDialog;
  int outcome = 1;
  std::vector<std::string> accepted;

 protected:
  int AcceptResult(FileDialogResult* result) override {
    accepted.push_back(result->path);
    return outcome;
  }
};

// The plain layout on the folder, which the catalog lists.
void Plain(CBxFileDialog& dialog, const TempFolder& folder) {
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  dialog.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::NoSavedLayout;
  dialog.initialFolder = folder.Windows();
}

// Runs the dialog once the catalog has listed the folder.
INT_PTR RunListed(CBxFileDialog& dialog, std::vector<filedialogtest::Step> steps) {
  steps.insert(steps.begin(), {USER_TIMER_MINIMUM, [&dialog](HWND) {
                                 if (dialog.Browser()) BwVdaCatalogWait(dialog.Browser()->Source());
                                 filedialogtest::Pump();
                               }});
  return RunModal(dialog, std::move(steps));
}

TEST_F(FileSaveDialog, OneStyleShowsAFixedTextAndTheHeadingReadOnly) {
  TempFolder folder;
  CBxFileDialog dialog("DravikV11.0TextLoad");
  Plain(dialog, folder);
  dialog.SetHeading(Ansi(u"会議の記録").c_str());
  struct Seen {
    bool combo = true, fixed = false, label = false, headingStatic = false, headingEdit = true;
    std::u16string fixedText, labelText, headingText, headingLabel, caption;
  } seen;
  const INT_PTR result = RunListed(
      dialog, {{USER_TIMER_MINIMUM, [&](HWND w) {
                  seen.combo = Visible(w, CBxFileDialog::kStyleComboId);
                  seen.fixed = Visible(w, CBxFileDialog::kFixedStyleId);
                  seen.label = Visible(w, CBxFileDialog::kStyleLabelId);
                  seen.fixedText = TextOf(w, CBxFileDialog::kFixedStyleId);
                  seen.labelText = TextOf(w, CBxFileDialog::kStyleLabelId);
                  seen.headingStatic = Visible(w, CBxFileDialog::kHeadingStaticId);
                  seen.headingEdit = Visible(w, CBxFileDialog::kHeadingEditId);
                  seen.headingText = TextOf(w, CBxFileDialog::kHeadingStaticId);
                  seen.headingLabel = TextOf(w, CBxFileDialog::kHeadingLabelId);
                  wchar_t caption[64]{};
                  GetWindowTextW(w, reinterpret_cast<LPWSTR>(caption), 64);
                  seen.caption = reinterpret_cast<const char16_t*>(caption);
                  filedialogtest::Key(VK_ESCAPE);
                }}});
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(seen.combo);
  EXPECT_TRUE(seen.fixed);
  EXPECT_TRUE(seen.label);
  EXPECT_EQ(seen.fixedText, u"Text");
  EXPECT_EQ(seen.labelText, u"保存形式：");
  EXPECT_TRUE(seen.headingStatic);
  EXPECT_FALSE(seen.headingEdit);
  EXPECT_EQ(seen.headingText, u"会議の記録");
  EXPECT_EQ(seen.headingLabel, u"見出し：");
  EXPECT_EQ(seen.caption, u"名前を付けて保存");
  // The single style's extension is the first default.
  ASSERT_FALSE(dialog.defaultExtensions.empty());
  EXPECT_EQ(dialog.defaultExtensions.front(), "txt");
  EXPECT_TRUE(dialog.StyleRecords().empty());
  EXPECT_EQ(dialog.GetResult(), nullptr);
}

TEST_F(FileSaveDialog, TheNameFollowsTheStyleAndATypedExtensionPicksOne) {
  TempFolder folder;
  CBxFileDialog dialog("DravikV11.0Save");
  Plain(dialog, folder);
  dialog.fileName = "plan.bdd";
  dialog.SetCurrentStyle("dravikv9.0template");
  dialog.SetStyleLists({{"DravikV9.0"}, {}});
  dialog.SetHeading(Ansi(u"題名").c_str());
  struct Seen {
    std::string atStart, afterCompress, unknownForced;
    int styleAtStart = -1;
    bool headingEnabledForTemplate = true, headingEnabledForDocument = false;
  } seen;
  const INT_PTR result = RunListed(
      dialog, {{USER_TIMER_MINIMUM,
                [&](HWND w) {
                  seen.atStart = Typed(w);
                  seen.styleAtStart = PickedStyle(w);
                  seen.headingEnabledForTemplate =
                      IsWindowEnabled(GetDlgItem(w, CBxFileDialog::kHeadingEditId));
                  PickStyle(w, 2);
                  seen.afterCompress = Typed(w);
                  PickStyle(w, 0);
                  seen.headingEnabledForDocument =
                      IsWindowEnabled(GetDlgItem(w, CBxFileDialog::kHeadingEditId));
                  Type(w, "x.doc");
                  PickStyle(w, 1);
                  seen.unknownForced = Typed(w);
                  PickStyle(w, 0);
                  Type(w, "y.bdtc");
                  PressOk(w);
                }}});
  // At start the proposed name took the selected style's extension.
  EXPECT_EQ(seen.styleAtStart, 1);
  EXPECT_EQ(seen.atStart, "plan.bdt");
  EXPECT_EQ(seen.afterCompress, "plan.bddc");
  // Every offered style forces its extension onto a name of no style.
  EXPECT_EQ(seen.unknownForced, "x.doc.bdt");
  EXPECT_FALSE(seen.headingEnabledForTemplate);
  EXPECT_TRUE(seen.headingEnabledForDocument);
  ASSERT_EQ(result, 1);
  FileDialogResult* accepted = dialog.GetResult();
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->kind, 1);
  EXPECT_EQ(accepted->path, folder.Windows() + "\\y.bdtc");
  ASSERT_NE(accepted->style, nullptr);
  EXPECT_EQ(accepted->style->key, "DravikV9.0CompressTemplate");
  // The heading edit is shown (disabled for styles without a heading).
  EXPECT_EQ(accepted->headingText, Ansi(u"題名"));
  // Choosing a name creates nothing.
  EXPECT_FALSE(std::filesystem::exists(
      *win::LinuxPathFromWindows(win::AnsiToWideLenient(folder.Windows() + "\\y.bdtc"))));
}

TEST_F(FileSaveDialog, DefaultExtensionsCompleteTypedNamesAndOutcomeZeroKeepsTheDialogOpen) {
  TempFolder folder;
  KeepingDialog dialog;
  Plain(dialog, folder);
  dialog.defaultExtensions = {"htm", "html"};
  dialog.outcome = 0;
  std::vector<bool> resultHeld;
  std::vector<filedialogtest::Step> steps;
  for (const char* name : {"a.html", "a", "a.txt", "a.", "b . "}) {
    steps.push_back({USER_TIMER_MINIMUM, [&, name](HWND w) {
                       Type(w, name);
                       PressOk(w);
                       resultHeld.push_back(dialog.GetResult() != nullptr);
                     }});
  }
  steps.push_back({USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }});
  EXPECT_EQ(RunListed(dialog, steps), 2);
  const std::string at = folder.Windows() + "\\";
  EXPECT_EQ(dialog.accepted, (std::vector<std::string>{at + "a.html", at + "a.htm",
                                                       at + "a.txt.htm", at + "a.", at + "b."}));
  EXPECT_EQ(resultHeld, std::vector<bool>(5, false));
  EXPECT_EQ(dialog.GetResult(), nullptr);
}

TEST_F(FileSaveDialog, OutcomeElevenPutsTheFocusIntoTheHeadingWithItsTextSelected) {
  TempFolder folder;
  KeepingDialog dialog("DravikV11.0Save");
  Plain(dialog, folder);
  dialog.SetStyleLists({{"DravikV9.0"}, {}});
  dialog.SetHeading(Ansi(u"題名です").c_str());
  dialog.outcome = 11;
  bool focused = false;
  DWORD start = 1, end = 0;
  int length = 0;
  RunListed(dialog, {{USER_TIMER_MINIMUM,
                     [&](HWND w) {
                       Type(w, "plan2");
                       PressOk(w);
                       HWND heading = GetDlgItem(w, CBxFileDialog::kHeadingEditId);
                       focused = GetFocus() == heading;
                       SendMessageW(heading, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                    reinterpret_cast<LPARAM>(&end));
                       length = GetWindowTextLengthW(heading);
                       filedialogtest::Key(VK_ESCAPE);
                     }}});
  ASSERT_EQ(dialog.accepted.size(), 1u);
  EXPECT_EQ(dialog.accepted[0], folder.Windows() + "\\plan2.bdd");
  EXPECT_TRUE(focused);
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(static_cast<int>(end), length);
  EXPECT_GT(length, 0);
  EXPECT_EQ(dialog.GetResult(), nullptr);
}

// Names the dialog must refuse: too long (1,024 characters and more), or
// ending in a character no name may end in. Each shows its message, leaves
// the dialog open without a result and creates nothing.
TEST_F(FileSaveDialog, BadNamesAreRefusedWithTheirMessages) {
  TempFolder folder;
  KeepingDialog dialog;
  Plain(dialog, folder);
  dialog.outcome = 0;  // a name that got through would be seen
  const std::vector<std::pair<std::string, std::u16string>> cases = {
      {std::string(1024, 'a'), u"ファイル名が長すぎます。"},
      {std::string(1500, 'b') + ".txt", u"ファイル名が長すぎます。"},
      {Ansi(std::u16string(1024, u'表')), u"ファイル名が長すぎます。"},
      {"plan<", u"ファイルを開けません。"},
      {"plan?", u"ファイルを開けません。"},
  };
  std::vector<std::u16string> shown;
  std::vector<filedialogtest::Step> steps;
  for (const auto& c : cases) {
    const std::string name = c.first;
    steps.push_back({USER_TIMER_MINIMUM, [name](HWND w) {
                       Type(w, name);
                       PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                     }});
    steps.push_back({USER_TIMER_MINIMUM, [&](HWND) {
                       shown.push_back(filedialogtest::MessageShown());
                       filedialogtest::Key(VK_RETURN);
                     }});
  }
  steps.push_back({USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }});
  EXPECT_EQ(RunListed(dialog, steps), 2);
  EXPECT_TRUE(dialog.accepted.empty()) << testing::PrintToString(dialog.accepted);
  ASSERT_EQ(shown.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(shown[i], cases[i].second) << i;
  // The folder holds what it held: three documents and a sub-folder.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(
           *win::LinuxPathFromWindows(folder.Wide()))) {
    ++entries;
  }
  EXPECT_EQ(entries, 4u);
}

// A name the system code page cannot hold would read as an empty name, and
// an empty name takes the file selected in the list: it is refused instead.
TEST_F(FileSaveDialog, ANameOutsideTheCodePageIsRefused) {
  TempFolder folder;
  KeepingDialog dialog;
  Plain(dialog, folder);
  dialog.outcome = 0;
  std::u16string shown;
  RunListed(dialog, {{USER_TIMER_MINIMUM,
                      [](HWND w) {
                        SetDlgItemTextW(w, CBxFileBaseDialog::kNameFieldId, u"r\u00e9sum\u00e9");
                        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                      }},
                     {USER_TIMER_MINIMUM,
                      [&](HWND) {
                        shown = filedialogtest::MessageShown();
                        filedialogtest::Key(VK_RETURN);
                      }},
                     {USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
  EXPECT_EQ(shown, u"ファイルを開けません。");
  EXPECT_TRUE(dialog.accepted.empty()) << testing::PrintToString(dialog.accepted);
  EXPECT_EQ(dialog.GetResult(), nullptr);
}

// With opened objects asked for, an existing file goes out as its open
// object, a new file's name (nothing to open) as its path: no free object
// of the pool is handed out as an opened one.
TEST_F(FileSaveDialog, ANewFileGoesOutAsItsPathAndAnExistingOneAsItsObject) {
  guard_.Reset(core::files::ReleaseFileAccess);
  TempFolder folder;
  struct Case {
    const char* typed;
    int16_t kind;
  };
  for (const Case& c : {Case{"plan.bdd", 2}, Case{"fresh.bdd", 1}}) {
    SCOPED_TRACE(c.typed);
    CBxFileDialog dialog;
    Plain(dialog, folder);
    dialog.flags |= FileDialogFlags::ReturnOpenedFile;
    ASSERT_EQ(RunListed(dialog, {{USER_TIMER_MINIMUM,
                                  [&](HWND w) {
                                    Type(w, c.typed);
                                    PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                                  }}}),
              1);
    const FileDialogResult* result = dialog.GetResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->kind, c.kind);
    if (c.kind == 2) {
      ASSERT_NE(result->file, nullptr);
      EXPECT_FALSE(result->file->IsFree());
      EXPECT_NE(core::files::GetFreeFileInfo(), result->file);
    } else {
      EXPECT_EQ(result->file, nullptr);
      EXPECT_EQ(result->path, folder.Windows() + "\\" + c.typed);
    }
    dialog.ReleaseResult(true);
  }
  EXPECT_FALSE(std::filesystem::exists(
      win::LinuxPathFromWindows(folder.Wide() + u"\\fresh.bdd").value_or("/none")));
}

// An outcome that keeps the dialog open asks the engine to show the item
// again (request 0x1700), with the opened file's path.
TEST_F(FileSaveDialog, AKeptResultAsksTheEngineToShowTheItemAgain) {
  TempFolder folder;
  KeepingDialog dialog;
  Plain(dialog, folder);
  dialog.flags |= FileDialogFlags::ReturnOpenedFile;
  dialog.outcome = 0;
  RunListed(dialog, {{USER_TIMER_MINIMUM, [](HWND w) {
                        Type(w, "plan.bdd");
                        PressOk(w);
                        filedialogtest::Key(VK_ESCAPE);
                      }}});
  ASSERT_EQ(dialog.accepted.size(), 1u);
  const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
  const auto shown = std::find_if(calls.begin(), calls.end(), [](const BwCatalogCall& call) {
    return call.slot == 6 && !call.args.empty() && call.args[0] == 0x1700;
  });
  ASSERT_NE(shown, calls.end());
  EXPECT_EQ(shown->text, folder.Wide() + u"\\plan.bdd");
}

// The engine's chosen item named outside the code page would save over
// another path (or none): refused with the bad-name message.
TEST_F(FileSaveDialog, AnItemNamedOutsideTheCodePageIsRefused) {
  TempFolder folder;
  KeepingDialog dialog;
  Plain(dialog, folder);
  const std::u16string message = catalogresult::MessageForAcceptedFile(
      folder.Wide() + u"\\r\u00e9sum\u00e9.bdd",
      [&](std::vector<filedialogtest::Step> steps) { RunListed(dialog, std::move(steps)); });
  EXPECT_EQ(message, u"ファイルを開けません。");
  EXPECT_TRUE(dialog.accepted.empty());
  EXPECT_EQ(dialog.GetResult(), nullptr);
}

// SetResults puts a name and a heading into the window and GetResults reads
// them back with the folder; without the option row the check is not read.
TEST_F(FileSaveDialog, ResultsAreSetIntoTheWindowAndReadBack) {
  TempFolder folder;
  CBxFileDialog dialog;
  Plain(dialog, folder);
  int set = 0;
  std::string gotFolder, gotName, gotHeading, gotKey = "(none)";
  int gotCheck = 0;
  RunListed(dialog, {{USER_TIMER_MINIMUM, [&](HWND) {
                        set = dialog.SetResults(nullptr, "report.bdd", "Plan", "nokey", -1);
                        dialog.GetResults(&gotFolder, &gotName, &gotHeading, &gotKey, &gotCheck);
                        filedialogtest::Key(VK_ESCAPE);
                      }}});
  EXPECT_EQ(set, 1);
  EXPECT_EQ(gotFolder, folder.Windows());
  EXPECT_EQ(gotName, "report.bdd");
  EXPECT_EQ(gotHeading, "Plan");
  EXPECT_EQ(gotKey, "");
  EXPECT_EQ(gotCheck, -1);
}

// Command 60236 saves under the selected file's name: the engine is asked
// to open the list's selection (its answer, the chosen item, is accepted as
// any chosen item is).
TEST_F(FileSaveDialog, SavingUnderTheSelectedNameAsksTheEngineToOpenTheSelection) {
  TempFolder folder;
  KeepingDialog dialog;
  Plain(dialog, folder);
  const auto opens = [] {
    const std::vector<BwCatalogCall> calls = BwVdaCatalogCalls();
    return std::count_if(calls.begin(), calls.end(),
                         [](const BwCatalogCall& call) { return call.slot == 18; });
  };
  long before = -1, after = -1;
  RunListed(dialog, {{USER_TIMER_MINIMUM, [&](HWND w) {
                        filedialogcommandtest::SelectRows(w, {1});
                        before = opens();
                        SendMessageW(w, WM_COMMAND,
                                     MAKEWPARAM(CBxFileDialog::kCommandSaveAsSelected, 0), 0);
                        after = opens();
                        PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                      }}});
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(dialog.accepted.empty());
}

}  // namespace filesavedialog_test

namespace filesavedialog_test {

// A larger window takes the style and heading rows down with the name row
// below them, their fields widen with it, and the labels keep their left
// edges.
TEST_F(FileSaveDialog, TheStyleAndHeadingRowsFollowTheResizedWindow) {
  TempFolder folder;
  CBxFileDialog dialog("DravikV11.0Save");
  Plain(dialog, folder);
  constexpr int kWider = 120, kTaller = 90;
  std::map<UINT, RECT> before, after;
  const UINT ids[] = {CBxFileBaseDialog::kNameFieldId, CBxFileDialog::kStyleLabelId,
                      CBxFileDialog::kStyleComboId, CBxFileDialog::kHeadingLabelId,
                      CBxFileDialog::kHeadingEditId};
  RunListed(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                        for (UINT id : ids) {
                          if (CBxDlgItem* item = dialog.FindItem(id)) item->GetItemRect(&before[id]);
                        }
                        RECT frame{};
                        GetWindowRect(window, &frame);
                        SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + kWider,
                                     frame.bottom - frame.top + kTaller,
                                     SWP_NOMOVE | SWP_NOZORDER);
                        for (UINT id : ids) {
                          if (CBxDlgItem* item = dialog.FindItem(id)) item->GetItemRect(&after[id]);
                        }
                        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                      }}});
  ASSERT_EQ(before.size(), std::size(ids));
  for (UINT id : ids) {
    SCOPED_TRACE(id);
    const bool field = id != CBxFileDialog::kStyleLabelId && id != CBxFileDialog::kHeadingLabelId;
    EXPECT_EQ(after[id].top, before[id].top + kTaller);
    EXPECT_EQ(after[id].left, before[id].left);
    EXPECT_EQ(after[id].right, before[id].right + (field ? kWider : 0));
  }
}

}  // namespace filesavedialog_test
