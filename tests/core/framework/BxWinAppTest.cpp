// The application class's helpers: the short product name, the module's
// file and folder, the default file path and the SDI mark of the framework
// flags.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BxWinApp.h"
#include "ProcessStateGuard.h"
#include "win/Modules.h"
#include "zidu/ModuleState.h"

namespace {

class ProductSettings : public CBxAppSettings {
 public:
  explicit ProductSettings(std::u16string product) : product_(std::move(product)) {}
  std::u16string GetSettingsKeyPath() override { return u"BxWinAppTest\\1.0"; }
  std::u16string GetProductName() override {
    ++asked_;
    return product_;
  }
  std::u16string product_;
  int asked_ = 0;
};

class BxWinAppHelpers : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(BxFreeShortProductName);
    module_ = LoadLibraryA("bwtestresfirst.dll");
    ASSERT_NE(module_, nullptr);
    state_.m_hCurrentInstanceHandle = module_;
    app_ = std::make_unique<CBxWinApp>(nullptr, &state_);
  }
  void TearDown() override {
    app_.reset();
    if (module_) FreeLibrary(module_);
    guard_.Release();
  }

  testsupport::ProcessStateGuard guard_;
  AFX_MODULE_STATE state_;
  HMODULE module_ = nullptr;
  std::unique_ptr<CBxWinApp> app_;
};

TEST_F(BxWinAppHelpers, ShortProductNameIsTheNameUpToItsFirstBlankReadOnce) {
  ProductSettings settings(u"Dravik 11 Pro");
  app_->m_pSettings = &settings;
  WCHAR name[16] = u"xxxxxxxxxxxxxxx";
  EXPECT_EQ(app_->GetShortProductName(name, 16), 6);
  EXPECT_EQ(std::u16string(name), u"Dravik");
  // Kept for the process: a changed product name is not read again.
  settings.product_ = u"Other 2";
  EXPECT_EQ(app_->GetShortProductName(name, 16), 6);
  EXPECT_EQ(std::u16string(name), u"Dravik");
  EXPECT_EQ(settings.asked_, 1);
  // Copied only when it is shorter than the room: "Dravik" needs 7 units.
  WCHAR small[6] = u"abcde";
  EXPECT_EQ(app_->GetShortProductName(small, 6), 0);
  EXPECT_EQ(std::u16string(small), u"abcde");
  WCHAR exact[7] = {};
  EXPECT_EQ(app_->GetShortProductName(exact, 7), 6);
  EXPECT_EQ(std::u16string(exact), u"Dravik");
  // Letting it go reads the new one.
  BxFreeShortProductName();
  EXPECT_EQ(app_->GetShortProductName(name, 16), 5);
  EXPECT_EQ(std::u16string(name), u"Other");
}

TEST_F(BxWinAppHelpers, ANameWithoutBlankIsWholeAndNoSettingsGiveNothing) {
  WCHAR name[16] = u"unchanged";
  EXPECT_EQ(app_->GetShortProductName(name, 16), 0);
  EXPECT_EQ(std::u16string(name), u"unchanged");
  ProductSettings settings(u"Dravik");
  app_->m_pSettings = &settings;
  EXPECT_EQ(app_->GetShortProductName(name, 16), 6);
  EXPECT_EQ(std::u16string(name), u"Dravik");
}

TEST_F(BxWinAppHelpers, ModuleFolderIsTheFileNameCutAtItsLastBackslash) {
  const std::u16string file = app_->GetModuleFileName().str();
  const std::u16string tail = u"\\bwtestresfirst.dll";
  ASSERT_GT(file.size(), tail.size());
  EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
  EXPECT_EQ(app_->GetModuleFolder().str(), file.substr(0, file.size() - tail.size()));
}

TEST_F(BxWinAppHelpers, DefaultFilePathStartsAsTheModuleFolderAndKeepsWhatIsSet) {
  EXPECT_EQ(app_->GetDefaultFilePath().str(), app_->GetModuleFolder().str());
  app_->SetDefaultFilePath(u"C:\\Work\\Drawings");
  EXPECT_EQ(app_->GetDefaultFilePath().str(), u"C:\\Work\\Drawings");
  // An emptied path is filled again from the module on the next request.
  app_->SetDefaultFilePath(u"");
  EXPECT_EQ(app_->GetDefaultFilePath().str(), app_->GetModuleFolder().str());
}

TEST_F(BxWinAppHelpers, ChangeFlag8SetsOrClearsBit3Alone) {
  app_->m_dwFrameworkFlags = 0x11;
  app_->ChangeFlag8(FALSE);
  EXPECT_EQ(app_->m_dwFrameworkFlags, 0x19u);
  app_->ChangeFlag8(FALSE);
  EXPECT_EQ(app_->m_dwFrameworkFlags, 0x19u);
  app_->ChangeFlag8(TRUE);
  EXPECT_EQ(app_->m_dwFrameworkFlags, 0x11u);
}

}  // namespace
