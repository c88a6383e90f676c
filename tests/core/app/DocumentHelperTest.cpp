// The application macro library's document file helper, made through the
// macro engine from the outside objects' class registry: kept once, it
// opens a document file and tells its style, path and password state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "../../../core/app/MacroCalls.h"
#include "../../../core/maclib/DocumentHelper.h"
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

}  // namespace
