// The default icon of a class and the change-icon dialog's start values.
#include <gtest/gtest.h>

#include <string>

#include "ChangeIcon.h"
#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "win/Registry.h"

namespace {

constexpr CLSID kDrawingClass = com::MakeGuid("7D2B0C11-3A4E-4F50-9A61-B2C3D4E5F607");
constexpr CLSID kBareClass = com::MakeGuid("7D2B0C12-3A4E-4F50-9A61-B2C3D4E5F607");
constexpr CLSID kSpacedClass = com::MakeGuid("7D2B0C13-3A4E-4F50-9A61-B2C3D4E5F607");
constexpr CLSID kSignedClass = com::MakeGuid("7D2B0C14-3A4E-4F50-9A61-B2C3D4E5F607");
constexpr char16_t kDrawingKey[] = u"CLSID\\{7D2B0C11-3A4E-4F50-9A61-B2C3D4E5F607}";
constexpr char16_t kSpacedKey[] = u"CLSID\\{7D2B0C13-3A4E-4F50-9A61-B2C3D4E5F607}";
constexpr char16_t kSignedKey[] = u"CLSID\\{7D2B0C14-3A4E-4F50-9A61-B2C3D4E5F607}";

class ChangeIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] {
      for (const char16_t* key : {kDrawingKey, kSpacedKey, kSignedKey})
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    });
    struct Entry {
      const char16_t* key;
      const char16_t* value;
    } entries[] = {{kDrawingKey, u"C:\\Dravik\\dravik.exe,3"},
                   {kSpacedKey, u"  C:\\Dravik\\draw.dll, 5"},
                   {kSignedKey, u"C:\\Dravik\\draw.dll,-101"}};
    for (const Entry& e : entries)
      ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, std::u16string(e.key) + u"\\DefaultIcon",
                                      nullptr, e.value));
  }
  testsupport::ProcessStateGuard guard_;
};

TEST_F(ChangeIcon, TheDefaultIconComesFromTheClassElseFromOle2) {
  struct Case {
    CLSID clsid;
    int result;
    const char16_t* file;
    int index;
  } cases[] = {{kDrawingClass, 1, u"C:\\Dravik\\dravik.exe", 3},
               {kBareClass, 1, u"OLE2.DLL", 0},
               // The OLE classes' one icon-source rule: blanks before the
               // file and after the comma skipped, no sign read.
               {kSpacedClass, 1, u"C:\\Dravik\\draw.dll", 5},
               {kSignedClass, 1, u"C:\\Dravik\\draw.dll", 0},
               {GUID{}, 0, nullptr, 0}};
  for (const Case& c : cases) {
    LPOLESTR path = reinterpret_cast<LPOLESTR>(1);
    int index = -7;
    EXPECT_EQ(core::GetClassDefaultIcon(nullptr, c.clsid, &path, &index), c.result);
    if (c.file) {
      ASSERT_NE(path, nullptr);
      EXPECT_EQ(std::u16string(path), c.file);
    } else {
      EXPECT_EQ(path, nullptr) << "nothing allocated";
    }
    EXPECT_EQ(index, c.index);
    CoTaskMemFree(path);
  }
  EXPECT_EQ(core::GetClassDefaultIcon(nullptr, kDrawingClass, nullptr, nullptr), 0);
}

TEST_F(ChangeIcon, TheDialogShowsTheCurrentAndDefaultIconsAndTheLabel) {
  EXPECT_EQ(core::kChangeIconDialogId, 30997);
  EXPECT_EQ(std::u16string(core::kChangeIconCaption), u"ｱｲｺﾝの変更");
  core::ChangeIconRequest packaged{GUID{}, u"C:\\icons\\shell.dll", 4, u"報告書"};
  core::ChangeIconControls shown = core::SetUpChangeIconDialog(packaged);
  EXPECT_EQ(shown.defaultFile, u"packager.exe");
  EXPECT_EQ(shown.defaultIndex, 0);
  EXPECT_EQ(shown.currentFile, u"C:\\icons\\shell.dll");
  EXPECT_EQ(shown.currentIndex, 4);
  EXPECT_EQ(shown.previewFile, u"C:\\icons\\shell.dll");
  EXPECT_EQ(shown.previewLabel, u"報告書");
  EXPECT_EQ(shown.previewIndex, 4);
  EXPECT_EQ(shown.iconListFile, u"C:\\icons\\shell.dll");
  EXPECT_EQ(shown.iconListChoice, 1);
  EXPECT_EQ(shown.fileName, u"C:\\icons\\shell.dll");
  EXPECT_EQ(shown.label, u"報告書");
  core::ChangeIconRequest drawing{kDrawingClass, u"C:\\icons\\shell.dll", 4, u"図面"};
  shown = core::SetUpChangeIconDialog(drawing);
  EXPECT_EQ(shown.defaultFile, u"C:\\Dravik\\dravik.exe");
  EXPECT_EQ(shown.defaultIndex, 3);
}

}  // namespace
