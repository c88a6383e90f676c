// Starting programs with an argument vector: the arguments arrive unchanged
// whatever characters they hold, and registered program names resolve.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Paths.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Shell.h"
#include "win/Text.h"

namespace {

// Reads a record in which a NUL ends each argument, so an empty argument still counts: "a\0\0b\0"
// gives "a", "" and "b". Bytes behind the last NUL are dropped, and a file that cannot be opened
// gives an empty list.
std::vector<std::string> RecordedArguments(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  size_t start = 0;
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    arguments.push_back(bytes.substr(start, end - start));
  }
  return arguments;
}

class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program's path a test registers.
    state_.AtEnd([] {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::u16string(kAppPathsKey) + u"BWRECORD.EXE").c_str());
    });
    record_ = testsupport::TempRoot() + "/process-arguments";
    // A record left by an earlier test would pass for this one's, and the responder test relies on
    // the file being absent.
    std::remove(record_.c_str());
    state_.AtEnd([] { unsetenv("BW_ARGUMENT_RECORD"); });
    // A started program inherits the environment; the record's path is not among its arguments.
    setenv("BW_ARGUMENT_RECORD", record_.c_str(), 1);
  }
  void TearDown() override { state_.Release(); }
  std::u16string Recorder() const {
    return win::WindowsPathFromLinux(testsupport::BinDir() + "/bw-argument-recorder");
  }
  std::string record_;
  testsupport::ProcessStateGuard state_;
};

TEST_F(ProcessTest, ArgumentsWithShellCharactersArriveUnchanged) {
  // Blanks, quotes, an empty string and shell characters would each be altered if the arguments
  // were joined and split again. The whole lists are compared, so a lost empty argument shows too.
  const std::vector<std::u16string> arguments = {
      u"/P", u"a b.bdd", u"x;rm -rf y", u"$(id)`z`|&>", u"\"quoted\"", u"", u"図形.bdd"};
  DWORD pid = 0;
  ASSERT_TRUE(BwCreateProcess(Recorder().c_str(), arguments, &pid));
  // Starts at 99 so that the 0 expected below must come from the wait.
  DWORD exitCode = 99;
  ASSERT_EQ(BwWaitForProcess(pid, 10000, &exitCode), WAIT_OBJECT_0);
  EXPECT_EQ(exitCode, 0u);
  std::vector<std::string> expected;
  for (const std::u16string& argument : arguments) expected.push_back(win::WideToUtf8(argument));
  EXPECT_EQ(RecordedArguments(record_), expected);
  // The successful wait used up the process number, so asking again fails instead of reporting the
  // end a second time.
  EXPECT_EQ(BwWaitForProcess(pid, 0, nullptr), WAIT_FAILED);
}

TEST_F(ProcessTest, ARegisteredNameStartsItsProgramAndAnExeSuffixStandsForNone) {
  const std::u16string key = std::u16string(kAppPathsKey) + u"BWRECORD.EXE";
  // The registered path ends in ".exe", which the recorder's own file name lacks. The start thus
  // goes from the name to the registered path, and from there to the file without the suffix.
  const std::u16string value = Recorder() + u".exe";
  ASSERT_EQ(RegSetValueW(HKEY_LOCAL_MACHINE, key.c_str(), REG_SZ, value.c_str(),
                         static_cast<DWORD>((value.size() + 1) * sizeof(char16_t))),
            ERROR_SUCCESS);
  DWORD pid = 0;
  ASSERT_TRUE(BwCreateProcess(u"BWRECORD.EXE", {u"one"}, &pid));
  ASSERT_EQ(BwWaitForProcess(pid, 10000, nullptr), WAIT_OBJECT_0);
  EXPECT_EQ(RecordedArguments(record_), std::vector<std::string>{"one"});
}

TEST_F(ProcessTest, AMissingProgramIsFileNotFound) {
  // Cleared first, so the code checked below cannot be left from an earlier call.
  SetLastError(0);
  EXPECT_FALSE(BwCreateProcess(u"NO-SUCH-PROGRAM-HERE.EXE", {}, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(ProcessTest, AStartResponderTakesTheStartInsteadOfTheSystem) {
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> starts;
  // The responder reads this variable by reference, so changing it later changes the answer
  // without installing it again. A number becomes the process id; nullopt makes the start fail as
  // file not found.
  std::optional<DWORD> answer = 4321;
  BwSetProcessStartResponder(
      [&](const std::u16string& program, const std::vector<std::u16string>& arguments) {
        starts.emplace_back(program, arguments);
        return answer;
      });
  // The responder refers to locals of this body, so it must not stay installed for a later test.
  state_.AtEnd([] { BwSetProcessStartResponder(nullptr); });

  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcessA("NOT-INSTALLED.EXE", {"/a", "b c"}, 0, nullptr, &info));
  EXPECT_EQ(info.dwProcessId, 4321u);
  SHELLEXECUTEINFOA shell;
  shell.lpFile = "Z:\\nowhere\\tool.exe";
  shell.parameters = {"x"};
  EXPECT_TRUE(ShellExecuteExA(&shell));
  answer = std::nullopt;
  SetLastError(0);
  EXPECT_FALSE(CreateProcessA("GONE.EXE", {}, 0, nullptr, &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  using Start = std::pair<std::u16string, std::vector<std::u16string>>;
  // The narrow names and arguments arrive widened, and the full path arrives as given. The refused
  // start is listed too, because the responder records before it answers.
  EXPECT_EQ(starts, (std::vector<Start>{{u"NOT-INSTALLED.EXE", {u"/a", u"b c"}},
                                        {u"Z:\\nowhere\\tool.exe", {u"x"}},
                                        {u"GONE.EXE", {}}}));
  EXPECT_FALSE(std::ifstream(record_).good()) << "nothing was really started";
}

}  // namespace
