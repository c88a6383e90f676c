// The application macro library's document file helper, made through the
// macro engine from the outside objects' class registry: kept once, it
// opens a document file and tells its style, path and password state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../../core/app/MacroCalls.h"
#include "../../../core/maclib/DocumentHelper.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ProtectedDocument.h"
#include "MacroHostingTestSupport.h"
#include "win/Paths.h"

namespace {

namespace fs = std::filesystem;
using macrotest::MacroHostingTest;

class DocumentHelper : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    state_.AtEnd(core::ReleaseDocumentHelper);
    UseClassRegistry();
    dir_ = fs::temp_directory_path() / ("dochelper-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    state_.AtEnd([dir = dir_] { fs::remove_all(dir); });
  }
  std::u16string Path(const char* name) const {
    return win::WindowsPathFromLinux((dir_ / name).string());
  }
  fs::path dir_;
};

TEST_F(DocumentHelper, IsKeptAndOpensADocumentFile) {
  std::ofstream(dir_ / "report.bddc") << "x";
  IScriptObject* helper = core::GetDocumentHelper();
  ASSERT_NE(helper, nullptr);
  IScriptObject* again = core::GetDocumentHelper();
  EXPECT_EQ(again, helper);
  again->Release();
  EXPECT_EQ(std::count(created.begin(), created.end(), u"BW.Document.1"), 1);

  const std::u16string path = Path("report.bddc");
  EXPECT_EQ(core::CheckDocumentPath(helper, path.c_str(), 0, 1, 1, nullptr, 0, 0), 0);
  shared::OwnedScriptValue type;
  ASSERT_EQ(shared::TryGetPropertyByName(helper, u"Type", &type), shared::kCallDone);
  EXPECT_EQ(coretest::TextOf(type), u"DravikV9.0Compress");
  std::u16string password = u"old";
  EXPECT_EQ(core::AskDocumentPassword(helper, &password, 0), 0);
  EXPECT_TRUE(password.empty());
  core::TryCallWith(helper, u"xbwDocClose", {});
  core::TryCallWith(helper, u"Close", {});

  const std::u16string missing = Path("missing.bdd");
  EXPECT_EQ(core::CheckDocumentPath(helper, missing.c_str(), 0, 1, 1, nullptr, 0, 0), -102);
  EXPECT_TRUE(core::IsExistingFile(path.c_str()));
  EXPECT_FALSE(core::IsExistingFile(missing.c_str()));
  EXPECT_EQ(core::CheckDocumentPath(nullptr, path.c_str(), 0, 1, 1, nullptr, 0, 0), -8);
  helper->Release();
}

// A protected document opened in the helper: the prompt shows the password
// dialog for the helper's file (which accepts only an entry that opens that
// file); the right password goes on with 0 and the password, Cancel answers
// non-zero with no password.
TEST_F(DocumentHelper, ThePasswordPromptAsksThroughThePasswordDialog) {
  state_.Reset(testsupport::ForgetDialogSteps)
      .Reset(core::files::ReleaseFileAccess)
      .AtEnd([] { BwUseManualClock(false); });
  BwUseManualClock(true);
  const std::u16string path = Path("locked.bddc");
  testsupport::WriteProtectedDocument(path, u"pw");

  IScriptObject* helper = core::GetDocumentHelper();
  ASSERT_NE(helper, nullptr);
  ASSERT_EQ(core::CheckDocumentPath(helper, path.c_str(), 0, 1, 1, nullptr, 0, 0), 0);
  std::u16string password = u"old";
  ASSERT_TRUE(testsupport::StartDialogSteps(
      {[](HWND) { dialogkeys::Type("pw"); },
       [](HWND) { dialogkeys::Key(VK_RETURN); }}));
  EXPECT_EQ(core::AskDocumentPassword(helper, &password, 0), 0);
  EXPECT_EQ(password, u"pw");

  password = u"old";
  ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { dialogkeys::Key(VK_ESCAPE); }}));
  EXPECT_NE(core::AskDocumentPassword(helper, &password, 0), 0);
  EXPECT_TRUE(password.empty());
  core::TryCallWith(helper, u"Close", {});
  helper->Release();
}

}  // namespace

// The prompt opens the document once more only to read it: a read-only
// document, or one whose name the code page cannot hold, is asked for as
// any other; an unprotected one answers 0 at once.
TEST_F(DocumentHelper, AReadOnlyOrWideNamedDocumentIsAskedForItsPassword) {
  state_.Reset(testsupport::ForgetDialogSteps)
      .Reset(core::files::ReleaseFileAccess)
      .AtEnd([] { BwUseManualClock(false); });
  BwUseManualClock(true);
  for (const char* name : {"readonly.bddc", "r\xC3\xA9sum\xC3\xA9.bddc"}) {
    SCOPED_TRACE(name);
    const fs::path file = dir_ / fs::u8path(name);
    const std::u16string path = win::WindowsPathFromLinux(file.string());
    testsupport::WriteProtectedDocument(path, u"pw");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    IScriptObject* helper = core::GetDocumentHelper();
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(core::CheckDocumentPath(helper, path.c_str(), 0, 1, 1, nullptr, 0, 0), 0);
    std::u16string password;
    ASSERT_TRUE(testsupport::StartDialogSteps(
        {[](HWND) { dialogkeys::Type("pw"); }, [](HWND) { dialogkeys::Key(VK_RETURN); }}));
    EXPECT_EQ(core::AskDocumentPassword(helper, &password, 0), 0);
    EXPECT_EQ(password, u"pw");
    core::TryCallWith(helper, u"Close", {});
    helper->Release();
  }
  const fs::path plain = dir_ / "plain.bddc";
  std::ofstream(plain) << "x";
  fs::permissions(plain, fs::perms::owner_read);
  IScriptObject* helper = core::GetDocumentHelper();
  ASSERT_NE(helper, nullptr);
  const std::u16string path = Path("plain.bddc");
  ASSERT_EQ(core::CheckDocumentPath(helper, path.c_str(), 0, 1, 1, nullptr, 0, 0), 0);
  std::u16string password = u"old";
  EXPECT_EQ(core::AskDocumentPassword(helper, &password, 0), 0);
  EXPECT_TRUE(password.empty());
  core::TryCallWith(helper, u"Close", {});
  helper->Release();
}
