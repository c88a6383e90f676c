// The new folder dialog run modally from its template in the shared dialog
// module "BWDLGRES.DLL", loaded as the application's resource module: the
// names it refuses before the path is tried, the message of each result of
// the test, the name-only form, and that nothing is made on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../core/framework/BxWinApp.h"
#include "../../core/framework/ResourceModules.h"
#include "DialogKeys.h"
#include "FileAccess.h"
#include "MessageBoxes.h"
#include "ModalDialogSteps.h"
#include "NewFolderDialog.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaContainer.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/Modules.h"
#include "zidu/ModuleState.h"
#include "zidu/WinApp.h"

namespace new_folder_dialog_test {

namespace fs = std::filesystem;
using dialogkeys::Key;
using dialogkeys::MessageShown;

constexpr int kName = CNewFolderDialog::kNameEditId;
// The texts of the messages of the common dialogs' module.
const std::u16string kBadName = u"フォルダまたはファイルが見つかりません。";
const std::u16string kNoName = u"フォルダ名を入力してください。";

class NewFolderDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    guard_.Reset([] { BwVdaProbe().Reset(); });
    state_.m_hCurrentResourceHandle = GetModuleHandleW(nullptr);
    state_.m_hCurrentInstanceHandle = GetModuleHandleW(nullptr);
    app_ = std::make_unique<CBxWinApp>(nullptr, &state_);
    AFX_MANAGE_STATE(&state_);
    module_ = core::LoadResourceModule("BWDLGRES.DLL");
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override {
    FreeLibrary(module_);
    app_->m_pResourceModules->Head()->module = nullptr;
    app_.reset();
  }

  std::string Folder() const { return folder_.Windows(); }

  // Runs the dialog: the name is put into the edit and OK pressed; the
  // message that follows (if any) is kept and the dialog cancelled.
  struct Outcome {
    INT_PTR result;
    std::u16string message;
    std::string name;
  };
  Outcome Try(const std::u16string& name, BOOL nameOnly) {
    AFX_MANAGE_STATE(&state_);
    CNewFolderDialog dialog(Folder().c_str(), nameOnly, nullptr);
    Outcome outcome{};
    outcome.result = testsupport::RunDialogWithSteps(
        dialog, {[&](HWND w) {
                   SetDlgItemTextW(w, kName, name.c_str());
                   Key(VK_RETURN);
                 },
                 [&](HWND) {
                   outcome.message = MessageShown();
                   if (!outcome.message.empty()) Key(VK_RETURN);
                 },
                 [](HWND) { Key(VK_ESCAPE); }});
    outcome.name = dialog.Name();
    return outcome;
  }
  size_t OpensTried() {
    size_t opens = 0;
    for (const win::StandInCall& call : BwVdaProbe().Calls())
      opens += call.entry == "VdaOpenFileByFlags" ? 1 : 0;
    return opens;
  }
  bool FolderIsEmpty() const { return fs::is_empty(dir_); }

  testsupport::ProcessStateGuard guard_;
  dialogkeys::DriveCTestFolder folder_{"newfolder"};
  const fs::path& dir_ = folder_.Linux();
  AFX_MODULE_STATE state_;
  std::unique_ptr<CBxWinApp> app_;
  HMODULE module_ = nullptr;
};

// A free name is taken and nothing is made: the file dialog makes the
// folder itself.
TEST_F(NewFolderDialogTest, AFreeNameIsTakenAndNothingIsMade) {
  const Outcome outcome = Try(u"新規", FALSE);
  EXPECT_EQ(outcome.result, IDOK);
  EXPECT_EQ(outcome.message, u"");
  EXPECT_EQ(outcome.name, win::WideToAnsiLenient(u"新規"));
  EXPECT_TRUE(FolderIsEmpty());
}

// "/" and "\" are refused before the path is tried; the name-only form
// takes "a\b" untested; an empty name is refused in both forms.
TEST_F(NewFolderDialogTest, SeparatorsAndEmptyNamesAreRefused) {
  struct Case {
    std::u16string name;
    BOOL nameOnly;
    INT_PTR result;
    std::u16string message;
  };
  const Case cases[] = {
      {u"a/b", FALSE, IDCANCEL, kBadName}, {u"a\\b", FALSE, IDCANCEL, kBadName},
      {u"a\\b", TRUE, IDOK, u""},          {u"", FALSE, IDCANCEL, kNoName},
      {u"", TRUE, IDCANCEL, kNoName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << win::WideToAnsiLenient(c.name) << " " << c.nameOnly);
    BwVdaProbe().Reset();
    const Outcome outcome = Try(c.name, c.nameOnly);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_EQ(OpensTried(), 0u);
    EXPECT_EQ(outcome.name, c.result == IDOK ? win::WideToAnsiLenient(c.name) : "");
  }
  EXPECT_TRUE(FolderIsEmpty());
}

// Each result of the path test shows its message; the drive of a drive
// that is not ready is put into its text.
TEST_F(NewFolderDialogTest, EachTestResultShowsItsMessage) {
  // The reopening for reading of -5 and -4 finds the file.
  std::ofstream(dir_ / "taken") << "x";
  struct Case {
    int32_t status;  // what the library answers the open
    int result;      // what the test gives
    uint32_t message;
    std::u16string text;
  };
  const Case cases[] = {
      {static_cast<int32_t>(0x800706F9), -108, 0x040102C8, u"ドライブ C: の準備ができていません。"},
      {static_cast<int32_t>(0x800F002B), -7, 0x0401038F, u"ファイル名に使えない文字が含まれています。"},
      {static_cast<int32_t>(0x800F001C), -5, 0x0401038E, u"フォルダを作成できません。"},
      {static_cast<int32_t>(0x800F0025), -4, 0x04010390, u"ファイルは書き込みが禁止されています。"},
      {static_cast<int32_t>(0x800F000D), -2, 0x0401038D,
       u"同じ名前のファイルまたはフォルダが既にあります。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    EXPECT_EQ(CNewFolderDialog::MessageOfTestResult(c.result), c.message);
    BwVdaProbe().Reset();
    BwVdaProbe().PlanFailure("VdaOpenFileByFlags", c.status);
    const Outcome outcome = Try(u"taken", FALSE);
    EXPECT_EQ(outcome.result, IDCANCEL);
    EXPECT_EQ(outcome.message, c.text);
  }
  // The rest of the table, and the results it does not name.
  const std::pair<int, uint32_t> others[] = {
      {-107, 0x040102C7}, {-106, 0x040102EE}, {-105, 0x040102C4}, {-104, 0x040102C3},
      {-103, 0x040102C2}, {-1, 0x0401038E},   {-8, 0x040102C1},   {-102, 0x040102C1},
      {-112, 0x040102C1}, {-255, 0x040102C1}, {-101, 0},          {0, 0}};
  for (const auto& [result, message] : others) {
    EXPECT_EQ(CNewFolderDialog::MessageOfTestResult(result), message) << result;
  }
}

// A folder of that name exists already (the real test, nothing planned).
TEST_F(NewFolderDialogTest, AnExistingFolderIsRefused) {
  fs::create_directories(dir_ / "sub");
  const Outcome outcome = Try(u"sub", FALSE);
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_EQ(outcome.message, u"同じ名前のファイルまたはフォルダが既にあります。");
}

// A file of the name opens, which a new folder cannot take: refused as a
// folder is, and the file is left as it was.
TEST_F(NewFolderDialogTest, AnExistingFileIsRefused) {
  std::ofstream(dir_ / "taken.txt") << "keep";
  const Outcome outcome = Try(u"taken.txt", FALSE);
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_EQ(outcome.message, u"同じ名前のファイルまたはフォルダが既にあります。");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "taken.txt"));
  EXPECT_EQ(fs::file_size(dir_ / "taken.txt"), 4u);
}

// A name of 1,024 characters is refused without a try; nothing is made.
TEST_F(NewFolderDialogTest, AnOverlongNameIsRefusedUntried) {
  const Outcome outcome = Try(std::u16string(1024, u'n'), FALSE);
  EXPECT_EQ(outcome.result, IDCANCEL);
  EXPECT_EQ(outcome.message, kBadName);
  EXPECT_EQ(OpensTried(), 0u);
  EXPECT_TRUE(FolderIsEmpty());
}

// A name the code page cannot hold would make a folder of another name: it
// is refused in both forms, untried, and nothing is made.
TEST_F(NewFolderDialogTest, ANameOutsideTheCodePageIsRefused) {
  for (const BOOL nameOnly : {FALSE, TRUE}) {
    SCOPED_TRACE(nameOnly);
    const Outcome outcome = Try(u"a\u00e9", nameOnly);
    EXPECT_EQ(outcome.result, IDCANCEL);
    EXPECT_EQ(outcome.message, u"ファイルを開けません。");
    EXPECT_EQ(outcome.name, "");
  }
  EXPECT_EQ(OpensTried(), 0u);
  EXPECT_TRUE(FolderIsEmpty());
}

}  // namespace new_folder_dialog_test
