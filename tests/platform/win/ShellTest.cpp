// Command lines split as the system splits them, programs of file types,
// process handles and blocking waits on events and processes.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "RegistryTestSupport.h"
#include "win/Events.h"
#include "win/Process.h"
#include "win/Shell.h"

namespace {

TEST(Shell, CommandLinesSplitAtBlanksOutsideQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"prog %1", {"prog", "%1"}},
      {"\"C:\\Program Files\\x.exe\" \"%1\" /q", {"C:\\Program Files\\x.exe", "%1", "/q"}},
      {"  a   b\t c ", {"a", "b", "c"}},
      {"a \"\" b", {"a", "", "b"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(BwSplitCommandLine(c.line), c.arguments);
  }
}

class ShellTypes : public registrytest::RegistryTest {
 protected:
  void Set(const char16_t* key, const char16_t* value) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &opened, nullptr),
              ERROR_SUCCESS);
    const std::u16string text(value);
    ASSERT_EQ(
        RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
        ERROR_SUCCESS);
    RegCloseKey(opened);
  }
};

TEST_F(ShellTypes, AFileTypesCommandGivesItsProgram) {
  Set(u".bwsh", u"BwShellTest");
  Set(u"BwShellTest\\shell\\open\\command", u"\"Z:\\bin\\true\" \"%1\"");
  EXPECT_EQ(BwFileTypeCommand(".bwsh", "open"), "\"Z:\\bin\\true\" \"%1\"");
  EXPECT_EQ(BwFileTypeCommand(".bwsh", "print"), "");
  EXPECT_EQ(BwFileTypeCommand(".none", "open"), "");

  SHELLEXECUTEINFOA info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = "Z:\\tmp\\file name; \"quoted\".bwsh";
  ASSERT_TRUE(ShellExecuteExA(&info));
  EXPECT_GT(info.hInstApp, 32);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
  DWORD code = STILL_ACTIVE;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(CloseHandle(info.hProcess));

  info = SHELLEXECUTEINFOA{};
  info.lpFile = "Z:\\tmp\\x.unknown";
  EXPECT_FALSE(ShellExecuteExA(&info));
  EXPECT_EQ(info.hInstApp, SE_ERR_NOASSOC);
}

TEST(Processes, AProcessHandleWaitsWithATimeOut) {
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcessA("Z:\\bin\\sleep", {"0.3"}, NORMAL_PRIORITY_CLASS, nullptr, &info));
  EXPECT_EQ(WaitForInputIdle(info.hProcess, 0), 0u);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0) << "stays ended";
  EXPECT_TRUE(CloseHandle(info.hProcess));
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
  EXPECT_FALSE(CreateProcessA("Z:\\no\\such\\program", {}, 0, nullptr, &info));
}

TEST(Processes, AWaitOnAnEventEndsWhenAnotherThreadSetsIt) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "BwShellTestEvent");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  std::thread setter([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    HANDLE other = OpenEventA(EVENT_MODIFY_STATE, FALSE, "BwShellTestEvent");
    SetEvent(other);
    CloseHandle(other);
  });
  EXPECT_EQ(WaitForSingleObject(event, 10000), WAIT_OBJECT_0);
  setter.join();
  CloseHandle(event);
}

}  // namespace
