// The run time's "System" and "ExistFile", found by name like a library
// function: System splits its command line as the system does and starts
// the program with an argument vector; ExistFile tells whether a Windows
// path names a file or folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ProcessStateGuard.h"
#include "RuntimeTestValues.h"
#include "TestSupport.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "win/Paths.h"

namespace {

namespace bt = bwpretest;

// Calls the named function with one argument; the answer as a value the
// caller releases.
SprValue CallOneArgument(const char16_t* function, SprValue argument) {
  // Both holders release their values on the way out, whether the call returns or raises.
  bt::Released call(SprEmptyValue);
  bt::Released name(bt::Text(function));
  SprFrameEnter(&call.value, static_cast<const SprTextBlock*>(name.value.payload.ptr));
  // Reserves one slot and gets its index, which the frame below passes on together with the count
  // of 1.
  const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
  // The stack gets a copy of its own, and the caller's value is released right after. The argument
  // thus belongs to this function, and callers can pass a fresh text without keeping it.
  SprValueCopy(SprStackAt(&SprValueStack, first), &argument);
  SprValueRelease(&argument);
  SprArgFrame frame{first, 1, 0, 0};
  SprValue result = SprEmptyValue;
  const SprCallRequest request{&result, &frame};
  try {
    SprFrameCall(&call.value, &request);
  } catch (...) {
    // A raised error must not leave the argument on the stack, or the slot would stay taken for
    // later calls. The error then goes on to the caller.
    SprStackUnwind(&SprValueStack, first);
    throw;
  }
  SprStackUnwind(&SprValueStack, first);
  return result;
}

// The error number a call raises; 0 when it raises none.
int32_t RaisedErrorOf(const char16_t* function, SprValue argument) {
  try {
    SprValue result = CallOneArgument(function, argument);
    SprValueRelease(&result);
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

class SystemFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Reset(SprClearErrorState);
    folder_ = testsupport::TempRoot() + "/system functions/Program Files";
    std::filesystem::create_directories(folder_);
    state_.AtEnd([this] { std::filesystem::remove_all(folder_ + "/.."); });
    record_ = testsupport::TempRoot() + "/system-arguments";
    // A record left by an earlier test would be taken for this one's, both when the arguments are
    // read and when the test checks that nothing was started.
    std::filesystem::remove(record_);
    // Set before any program is started, so that the recorder can find the file that Recorded
    // reads.
    setenv("BW_ARGUMENT_RECORD", record_.c_str(), 1);
    state_.AtEnd([] { unsetenv("BW_ARGUMENT_RECORD"); });
  }
  void TearDown() override { state_.Release(); }

  // The program's arguments once it has written all of them (count
  // words), within ten seconds.
  std::vector<std::string> Recorded(size_t count) const {
    // The program runs on its own, so its file may be absent or half written when this is called.
    // The file is read afresh every 10 milliseconds, and an absent one simply gives no words.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      std::ifstream in(record_, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
      std::vector<std::string> words;
      size_t start = 0;
      // Only a word closed by a zero byte counts, so one still being written is left for the next
      // round.
      for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
        words.push_back(bytes.substr(start, end - start));
      }
      // When time runs out, the words found so far are returned, and the caller's comparison then
      // shows what is missing.
      if (words.size() >= count || std::chrono::steady_clock::now() > deadline) return words;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  std::string folder_;
  std::string record_;
  testsupport::ProcessStateGuard state_;
};

TEST_F(SystemFunctions, SystemStartsTheQuotedProgramWithTheLinesOtherWords) {
  // The copy is stored as Recorder, while the command line asks for Recorder.EXE, so System has to
  // find the program under the name without the ending.
  std::filesystem::copy_file(testsupport::BinDir() + "/bw-argument-recorder",
                             folder_ + "/Recorder");
  const std::u16string program = win::WindowsPathFromLinux(folder_ + "/Recorder.EXE");
  // The quotes keep the blanks in the program's path together. After it, two blanks separate words
  // just as one does, a slash or semicolon inside a word does not split it, and "a b" arrives as
  // one word without its quotes. That makes four words, the program's own name not among them.
  const std::u16string line = u"\"" + program + u"\" /Exist  /AM/View \"a b\" x;y";
  SprValue result = CallOneArgument(u"System", bt::Text(line));
  EXPECT_EQ(SprTypeOf(result.tag), kSprTypeEmpty);
  SprValueRelease(&result);
  EXPECT_EQ(Recorded(4), (std::vector<std::string>{"/Exist", "/AM/View", "a b", "x;y"}));
}

TEST_F(SystemFunctions, SystemRaisesTheIllegalCallErrorForALineThatStartsNothing) {
  // Unquoted, a folder with a blank names the program "...\system": it
  // does not exist, so nothing starts.
  std::filesystem::copy_file(testsupport::BinDir() + "/bw-argument-recorder",
                             folder_ + "/Recorder");
  const std::u16string unquoted = win::WindowsPathFromLinux(folder_ + "/Recorder");
  for (const std::u16string& line : {unquoted, std::u16string(u""), std::u16string(u"   "),
                                     std::u16string(u"Z:\\no\\such\\program.exe /x")}) {
    EXPECT_EQ(RaisedErrorOf(u"System", bt::Text(line)), SprErrIllegalCall);
  }
  // An argument that is no text raises the same error, and the function is found although its name
  // is written in lower case.
  EXPECT_EQ(RaisedErrorOf(u"system", bt::Long(1)), SprErrIllegalCall);
  // Gives a program started by mistake a moment to write its record before the check that there is
  // none.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(std::filesystem::exists(record_));
}

TEST_F(SystemFunctions, ExistFileTellsFilesFoldersAndProgramStandIns) {
  std::ofstream(folder_ + "/plain.txt") << "x";
  std::ofstream(folder_ + "/Tool") << "x";
  struct Case {
    std::string linuxPath;
    bool exists;
  };
  // Tool.EXE and plain.txt.exe have no file of that name, but count as existing because Tool and
  // plain.txt do. Other.exe has neither, so the ending alone is not enough.
  const Case cases[] = {
      {folder_ + "/plain.txt", true},  {folder_, true},
      {folder_ + "/Tool.EXE", true},   {folder_ + "/plain.txt.exe", true},
      {folder_ + "/other.txt", false}, {folder_ + "/Other.exe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linuxPath);
    SprValue result =
        CallOneArgument(u"ExistFile", bt::Text(win::WindowsPathFromLinux(c.linuxPath)));
    EXPECT_EQ(SprTypeOf(result.tag), kSprTypeBoolean);
    EXPECT_EQ(result.payload.u8 != 0, c.exists);
    SprValueRelease(&result);
  }
  // An empty path answers false and raises nothing, unlike the empty line given to System.
  SprValue empty = CallOneArgument(u"EXISTFILE", bt::Text(u""));
  EXPECT_EQ(empty.payload.u8, 0);
  SprValueRelease(&empty);
}

TEST_F(SystemFunctions, AWrongArgumentCountRaisesTheWrongNumberError) {
  for (const char16_t* function : {u"System", u"ExistFile"}) {
    bt::Released call(SprEmptyValue);
    bt::Released name(bt::Text(function));
    SprFrameEnter(&call.value, static_cast<const SprTextBlock*>(name.value.payload.ptr));
    // The frame points at the current top with a count of 0. Nothing was pushed, so there is
    // nothing to unwind after the error.
    SprArgFrame frame{SprValueStack.top, 0, 0, 0};
    bt::Released result(SprEmptyValue);
    const SprCallRequest request{&result.value, &frame};
    try {
      SprFrameCall(&call.value, &request);
      ADD_FAILURE() << "no error";
    } catch (const CSprException& e) {
      EXPECT_EQ(e.Number(), SprErrWrongArgumentCount);
    }
    // Clears the pending error before the next function is tried, so that each round starts
    // without one.
    SprClearErrorState();
  }
}

}  // namespace
