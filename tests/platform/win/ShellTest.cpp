// Command lines split as the system splits them, programs of file types,
// process handles and blocking waits on events and processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

#include "RegistryTestSupport.h"
#include "TestSupport.h"
#include "win/Events.h"
#include "win/Paths.h"
#include "win/Process.h"
#include "win/Shell.h"
#include "win/Text.h"

namespace {

// Quotes group blanks into one argument and are themselves removed. Tabs count as blanks, runs of
// blanks separate only once, an empty pair of quotes is an empty argument, and an empty line has
// none.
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
  // Writes the default value of a key below HKEY_CLASSES_ROOT, creating the key if needed. A
  // failed ASSERT leaves only this helper, not the test that called it.
  void Set(const char16_t* key, const char16_t* value) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &opened, nullptr),
              ERROR_SUCCESS);
    const std::u16string text(value);
    // The size is in bytes and counts the terminator: "BwShellTest" has 11 units, so (11 + 1) * 2
    // = 24.
    ASSERT_EQ(
        RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
        ERROR_SUCCESS);
    RegCloseKey(opened);
  }
};

// The lookup takes two steps: the extension's key names the type, and the type's
// shell\verb\command key holds the command line. A verb or extension without an entry gives an
// empty string.
TEST_F(ShellTypes, AFileTypesCommandGivesItsProgram) {
  Set(u".bwsh", u"BwShellTest");
  Set(u"BwShellTest\\shell\\open\\command", u"\"Z:\\bin\\true\" \"%1\"");
  EXPECT_EQ(BwFileTypeCommand(".bwsh", "open"), "\"Z:\\bin\\true\" \"%1\"");
  EXPECT_EQ(BwFileTypeCommand(".bwsh", "print"), "");
  EXPECT_EQ(BwFileTypeCommand(".none", "open"), "");

  SHELLEXECUTEINFOA info;
  // Without this flag ShellExecuteExA hands back no process handle to wait on.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpFile = "Z:\\tmp\\file name; \"quoted\".bwsh";
  ASSERT_TRUE(ShellExecuteExA(&info));
  EXPECT_GT(info.hInstApp, 32);
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
  // Starts as STILL_ACTIVE, so the check for 0 fails if the call does not fill it in.
  DWORD code = STILL_ACTIVE;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(CloseHandle(info.hProcess));

  // Clears the mask and the closed handle left from the first run.
  info = SHELLEXECUTEINFOA{};
  info.lpFile = "Z:\\tmp\\x.unknown";
  EXPECT_FALSE(ShellExecuteExA(&info));
  EXPECT_EQ(info.hInstApp, SE_ERR_NOASSOC);
}

// The arguments the recorder program was started with (written when it
// ends, which the wait on its process handle sees).
std::vector<std::string> Recorded(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  // Each argument ends with a null byte, so "a\0\0" gives "a" and an empty one. Bytes after the
  // last null are dropped, and a missing file gives an empty list.
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    arguments.push_back(bytes.substr(start, end - start));
  }
  return arguments;
}

TEST_F(ShellTypes, AnAddressOpensWithItsSchemesCommandAndADriveIsNoScheme) {
  const std::string record = testsupport::TempRoot() + "/shell-scheme";
  // Set in this process so that the recorder, started from it, inherits the place to write to.
  setenv("BW_ARGUMENT_RECORD", record.c_str(), 1);
  const std::u16string recorder =
      win::WindowsPathFromLinux(testsupport::BinDir() + "/bw-argument-recorder");
  Set(u"http\\shell\\open\\command", (u"\"" + recorder + u"\" /page \"%1\"").c_str());
  Set(u".bwdrive", u"BwDriveTest");
  Set(u"BwDriveTest\\shell\\open\\command", (u"\"" + recorder + u"\" local %1").c_str());
  struct Case {
    const char* file;
    const char* verb;
    std::vector<std::string> arguments;
  };
  // The scheme is matched without regard to case, but the address is passed on as written, and its
  // .exe ending does not make it a program. The C in "C:\" is a drive, so that file goes by its
  // extension. An empty verb and a null one both use the open command.
  const Case cases[] = {
      {"HTTP://www.example.com/a b.exe", "", {"/page", "HTTP://www.example.com/a b.exe"}},
      {"http://x/", nullptr, {"/page", "http://x/"}},
      {"C:\\tips\\page.bwdrive", "", {"local", "C:\\tips\\page.bwdrive"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Removes the record of the case before, which could otherwise pass for this one's.
    std::remove(record.c_str());
    SHELLEXECUTEINFOA info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = c.verb;
    info.lpFile = c.file;
    ASSERT_TRUE(ShellExecuteExA(&info));
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 5000), WAIT_OBJECT_0);
    CloseHandle(info.hProcess);
    EXPECT_EQ(Recorded(record), c.arguments);
  }
  // A scheme without a command has no program, whatever its extension.
  EXPECT_EQ(ShellExecuteA(nullptr, "", "ftp://x/y.exe", nullptr, nullptr, 1), SE_ERR_NOASSOC);
  unsetenv("BW_ARGUMENT_RECORD");
}

TEST_F(ShellTypes, ShellExecuteSplitsItsParametersAsACommandLine) {
  const std::string record = testsupport::TempRoot() + "/shell-parameters";
  std::remove(record.c_str());
  setenv("BW_ARGUMENT_RECORD", record.c_str(), 1);
  const std::string recorder =
      win::WideToUtf8(win::WindowsPathFromLinux(testsupport::BinDir() + "/bw-argument-recorder"));
  EXPECT_GT(
      ShellExecuteA(nullptr, nullptr, recorder.c_str(), "\"file://C:\\a b.htm\" /x", nullptr, 1),
      32);
  std::vector<std::string> arguments;
  // ShellExecuteA gives no process handle, so the record is polled: 250 tries of 20 ms, about 5
  // seconds at most. This relies on the old record having been removed above.
  for (int i = 0; i < 250 && arguments.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    arguments = Recorded(record);
  }
  EXPECT_EQ(arguments, (std::vector<std::string>{"file://C:\\a b.htm", "/x"}));
  unsetenv("BW_ARGUMENT_RECORD");
}

TEST(Processes, AProcessHandleWaitsWithATimeOut) {
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcessA("Z:\\bin\\sleep", {"0.3"}, NORMAL_PRIORITY_CLASS, nullptr, &info));
  EXPECT_EQ(WaitForInputIdle(info.hProcess, 0), 0u);
  // A time-out of 0 only asks for the state; the program sleeps 0.3 seconds, so it is still
  // running here and its exit code reads STILL_ACTIVE.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0) << "stays ended";
  EXPECT_TRUE(CloseHandle(info.hProcess));
  // A closed handle fails at once instead of counting as ended.
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
  EXPECT_FALSE(CreateProcessA("Z:\\no\\such\\program", {}, 0, nullptr, &info));
}

TEST(Processes, AWaitOnAnEventEndsWhenAnotherThreadSetsIt) {
  // Manual reset and not set at first: once set it stays set, so the wait below succeeds even if
  // the other thread gets there first. The name lets that thread open the event for itself.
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
  // A std::thread must be joined before it is destroyed, or the program is terminated.
  setter.join();
  CloseHandle(event);
}

}  // namespace
