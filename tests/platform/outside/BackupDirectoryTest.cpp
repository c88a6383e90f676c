// The backup directory service's stand-in: the backups of a product's
// backup folder, listed oldest first, taken out of the list one by one and
// never deleted by the service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VariantArgs.h"
#include "bwvda/VdaBackup.h"
#include "com/Bstr.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "outside/MacroHostObjects.h"
#include "win/Paths.h"

namespace backupdirectorytest {

namespace fs = std::filesystem;
using outsidetest::Call;
using outsidetest::Long;
using outsidetest::Text;

constexpr char16_t kProduct[] = u"BW Directory Test";

VARIANT Object(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  object->AddRef();
  return v;
}

class BackupDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_TRUE(recorder.Ready());
    folder_ = *win::LinuxPathFromWindows(VdaBackupFolder(kProduct));
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(outside::kBackupDirectoryProgId, &clsid), S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&list_)),
              S_OK);
  }
  void TearDown() override {
    if (list_) list_->Release();
    fs::remove_all(folder_);
    CoUninitialize();
  }
  // A backup file written at a time some seconds from now.
  std::u16string Backup(const char* name, int seconds) {
    const fs::path path = folder_ / name;
    std::ofstream(path) << name;
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(seconds));
    return win::WindowsPathFromLinux(path.string());
  }
  bool Open() {
    VARIANT opened = Call(list_, u"Open", {Text(kProduct), Long(9), Long(0)});
    const bool yes = opened.vt == VT_BOOL && opened.boolVal;
    VariantClear(&opened);
    return yes;
  }
  // The next item, or null at the end.
  IDispatch* Get() {
    VARIANT item = Call(list_, u"Get");
    if (item.vt != VT_DISPATCH) {
      VariantClear(&item);
      return nullptr;
    }
    return item.pdispVal;
  }
  std::u16string NameOf(IDispatch* item) {
    VARIANT name = Call(item, u"FullName");
    const std::u16string text =
        name.vt == VT_BSTR ? std::u16string(com::BstrView(name.bstrVal)) : u"";
    VariantClear(&name);
    return text;
  }
  std::vector<std::u16string> Listed() {
    std::vector<std::u16string> names;
    while (IDispatch* item = Get()) {
      names.push_back(NameOf(item));
      item->Release();
    }
    return names;
  }

  outside::MacroHostRecorder recorder;
  fs::path folder_;
  IDispatch* list_ = nullptr;
};

TEST_F(BackupDirectoryTest, AnEmptyFolderHoldsNoBackups) {
  EXPECT_FALSE(Open());
  EXPECT_EQ(Get(), nullptr);
}

// Records of the data library and a backup still being written are no
// backups.
TEST_F(BackupDirectoryTest, TheBackupsComeOldestFirstAndStayInTheFolder) {
  const std::u16string newer = Backup("b~00000002.bdd", 20);
  const std::u16string older = Backup("a~00000001.bdd", 10);
  fs::create_directory(folder_ / "not a backup");
  Backup(".a~00000001.bdd.holder", 5);
  Backup("c~00000003.bdd.~4242-0", 5);
  ASSERT_TRUE(Open());
  IDispatch* first = Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(NameOf(first), older);
  VARIANT argument = Object(first);
  VARIANT released = Call(list_, u"Release", {argument});
  VariantClear(&released);
  first->Release();
  EXPECT_EQ(Listed(), std::vector<std::u16string>{newer});
  VARIANT closed = Call(list_, u"Close");
  VariantClear(&closed);
  EXPECT_EQ(Get(), nullptr) << "a closed list holds nothing";
  // The service deletes nothing: the next start finds both again.
  ASSERT_TRUE(Open());
  EXPECT_EQ(Listed(), (std::vector<std::u16string>{older, newer}));
}

}  // namespace backupdirectorytest
