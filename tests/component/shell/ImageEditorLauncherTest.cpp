// Starting a program for a file through its file type, with the image
// editor stand-in KRX as the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "shell/ImageEditorLauncher.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace {

class ImageEditorLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/bwlauncherXXXXXX";
    // mkdtemp writes the chosen name over the six X characters, so the template has to be a
    // writable array and not a literal.
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    state_.AtEnd([this] { std::filesystem::remove_all(folder_); });
    registry_ = folder_ + "/test.reg";
    // A registry file of the test's own; the program's is taken back after.
    state_.AtEnd([saved = std::string(std::getenv("BW_REGISTRY_FILE"))] {
      setenv("BW_REGISTRY_FILE", saved.c_str(), 1);
      BwRegistryReset();
    });
    setenv("BW_REGISTRY_FILE", registry_.c_str(), 1);
    // The reset follows the change of the variable, here as in the restoring action, so that
    // nothing kept from the former registry file is used with the new one.
    BwRegistryReset();
    krx_ = win::WindowsPathFromLinux(testsupport::BinDir() + "/../outside-bin/KRX");
    argsFile_ = folder_ + "/args.txt";
    state_.AtEnd([] {
      unsetenv("BW_KRX_ARGS_FILE");
      unsetenv("BW_KRX_ACTION");
      unsetenv("BW_KRX_LINGER_MS");
    });
    setenv("BW_KRX_ARGS_FILE", argsFile_.c_str(), 1);
    setenv("BW_KRX_ACTION", "linger", 1);
    // Long enough for IsRunning to be seen true straight after Open, and short against the 8 s
    // limit of WaitUntilDone.
    setenv("BW_KRX_LINGER_MS", "300", 1);
    state_.AtEnd([this] { launcher.Close(); });
  }
  void TearDown() override { state_.Release(); }
  // Writes the default value of a key under HKEY_CLASSES_ROOT, since the value name is null. A
  // failed assertion leaves only this helper, not the calling test.
  void SetClassValue(const std::u16string& key, const std::u16string& value) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    // The size is in bytes and includes the terminator: u"BwImageFile" has 11 characters, so (11 +
    // 1) * 2 = 24 bytes are written.
    ASSERT_EQ(
        RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
        ERROR_SUCCESS);
    RegCloseKey(opened);
  }
  // A small bitmap file the stand-in can edit; its Windows path.
  std::u16string Picture(const std::string& name) {
    std::ofstream out(folder_ + "/" + name, std::ios::binary);
    // A 14-byte bitmap file header with the file size 18 and the data offset 14, both little
    // endian, followed by four bytes of data.
    const char bytes[18] = {'B', 'M', 18, 0, 0, 0, 0, 0, 0, 0, 14, 0, 0, 0, 1, 2, 3, 4};
    out.write(bytes, sizeof bytes);
    // The stream is closed as the function returns, so the file is complete before a test hands it
    // to Open.
    return win::WindowsPathFromLinux(folder_ + "/" + name);
  }
  std::vector<std::string> Arguments() const {
    // One element for each line of the file. A file that does not exist gives the same empty list
    // as an empty one, so a test for "started without arguments" must also check that the file
    // exists.
    std::ifstream in(argsFile_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Milliseconds until the launcher stops running (at most 8 s).
  long WaitUntilDone() {
    const auto start = std::chrono::steady_clock::now();
    // Running into the limit ends the loop without a failure, which is why callers check IsRunning
    // again afterwards.
    while (launcher.IsRunning() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
  }
  static std::string Narrow(const std::u16string& text) {
    // Each UTF-16 unit is cut down to one char, so this only fits ASCII text such as the paths
    // used here.
    return std::string(text.begin(), text.end());
  }

  ImageEditorLauncher launcher;
  std::string folder_;
  std::string argsFile_;
  std::u16string krx_;

 private:
  std::string registry_;
  // Declared last and so destroyed first, while the launcher and the strings that its queued
  // actions reach through this still exist.
  testsupport::ProcessStateGuard state_;
};

TEST_F(ImageEditorLauncherTest, APlainOpenCommandGetsTheFileAsOneArgumentAndRunsToItsEnd) {
  SetClassValue(u".bwimg", u"BwImageFile");
  SetClassValue(u"BwImageFile\\shell\\open\\command", u"\"" + krx_ + u"\" \"%1\"");
  // Spaces, quotes and a semicolon would split or end the argument if the expanded command line
  // were simply parsed again.
  const std::u16string file = Picture("a b \"c\"; d.bwimg");
  ASSERT_TRUE(launcher.Open(u"open", file.c_str(), nullptr, nullptr, FALSE));
  EXPECT_TRUE(launcher.IsRunning());
  EXPECT_FALSE(launcher.WaitsForEvent());
  WaitUntilDone();
  EXPECT_FALSE(launcher.IsRunning());
  EXPECT_EQ(Arguments(), (std::vector<std::string>{Narrow(file)}));
}

TEST_F(ImageEditorLauncherTest, ALinkIsStartedAsItself) {
  const std::string link = folder_ + "/tool.LNK";
  // The program itself is copied under the link's name, so starting the "link" shows up as an
  // arguments file. No class is registered for .LNK here.
  std::filesystem::copy_file(testsupport::BinDir() + "/../outside-bin/KRX", link);
  ASSERT_TRUE(
      launcher.Open(u"open", win::WindowsPathFromLinux(link).c_str(), nullptr, nullptr, FALSE));
  WaitUntilDone();
  EXPECT_FALSE(launcher.IsRunning());
  EXPECT_TRUE(std::filesystem::exists(argsFile_));
  EXPECT_TRUE(Arguments().empty()) << "started with no argument";
}

TEST_F(ImageEditorLauncherTest, TheBwShellBranchWaitsForTheNamedEventNotTheProcess) {
  SetClassValue(u".bwimg", u"BwImageFile");
  SetClassValue(u"BwImageFile\\BwShell\\open\\command", u"\"" + krx_ + u"\" \"%1\"");
  setenv("BW_KRX_ACTION", "signal", 1);
  // The process outlives the 5000 ms bound below, so finishing earlier can only come from the
  // event.
  setenv("BW_KRX_LINGER_MS", "6000", 1);
  const std::u16string file = Picture("picture.bwimg");
  ASSERT_TRUE(
      launcher.Open(u"open", file.c_str(), krx_.c_str(), ImageEditorLauncher::kShellBranch, TRUE));
  EXPECT_TRUE(launcher.WaitsForEvent());
  const long took = WaitUntilDone();
  EXPECT_FALSE(launcher.IsRunning());
  EXPECT_LT(took, 5000) << "done when the editor signalled, while it still runs";
  // The registered command holds only "%1", so the first and the last argument do not come from
  // the registry.
  EXPECT_EQ(Arguments(),
            (std::vector<std::string>{"/BwImageEdit", Narrow(file), "Dravikイメージ編集"}));
}

// A value too long for the read (ERROR_MORE_DATA, 234) is an error, both
// for the extension's class and for the verb's command.
TEST_F(ImageEditorLauncherTest, ARegistryFailureOtherThanNotFoundFailsTheOpen) {
  const std::u16string tooLong(3000, u'x');
  struct Case {
    const char16_t* extension;
    std::u16string extensionClass;
    const char* name;
  };
  // The first case reads its class and fails at the command; the second already fails at the class
  // of the extension.
  for (const Case& c :
       {Case{u".bwimg", u"BwImageFile", "p.bwimg"}, Case{u".bwpic", tooLong, "q.bwpic"}}) {
    SCOPED_TRACE(c.name);
    SetClassValue(c.extension, c.extensionClass);
    SetClassValue(u"BwImageFile\\shell\\open\\command", tooLong);
    const std::u16string file = Picture(c.name);
    EXPECT_FALSE(launcher.Open(u"open", file.c_str(), nullptr, nullptr, FALSE));
    EXPECT_EQ(launcher.GetRegistryError(), 234) << "ERROR_MORE_DATA";
    EXPECT_FALSE(launcher.IsRunning());
    EXPECT_FALSE(std::filesystem::exists(argsFile_)) << "nothing started";
  }
}

}  // namespace
