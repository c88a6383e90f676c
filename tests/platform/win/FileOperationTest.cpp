// The shell's file operation copying files into a folder: an existing file
// is replaced only when no confirmation is wanted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "shell32/FileOperation.h"

namespace {

class FileOperationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Each test has a folder named after itself, emptied first in case an earlier run left files
    // in it.
    drive_ = testsupport::TempRoot() + "/fileop_" + info->name();
    std::filesystem::remove_all(drive_);
    std::filesystem::create_directories(drive_ + "/out");
    // Drive C: now stands for this folder, so C:\plan.bdt below is the plan.bdt written here.
    guard_.SetEnv("BW_DRIVE_C", drive_.c_str());
    std::ofstream(drive_ + "/plan.bdt") << "new";
    std::ofstream(drive_ + "/note.txt") << "note";
  }
  void TearDown() override {
    guard_.Release();
    std::filesystem::remove_all(drive_);
  }
  std::string Read(const std::string& relative) {
    std::ifstream in(drive_ + "/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int Copy(WORD flags, BOOL* aborted) {
    SHFILEOPSTRUCTA operation;
    operation.wFunc = FO_COPY;
    // Both paths are lists: each name ends with a NUL and one more NUL ends the list. The written
    // \0 at the end and the literal's own terminator make up that pair.
    operation.pFrom = "C:\\plan.bdt\0C:\\note.txt\0";
    operation.pTo = "C:\\out\0";
    operation.fFlags = flags;
    const int result = SHFileOperationA(&operation);
    *aborted = operation.fAnyOperationsAborted;
    return result;
  }

  testsupport::ProcessStateGuard guard_;
  std::string drive_;
};

TEST_F(FileOperationTest, CopiesEachFileIntoTheFolder) {
  // Starts as TRUE so that FALSE has to come from the operation.
  BOOL aborted = TRUE;
  EXPECT_EQ(Copy(FOF_SILENT, &aborted), 0);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(Read("out/plan.bdt"), "new");
  EXPECT_EQ(Read("out/note.txt"), "note");
}

TEST_F(FileOperationTest, AnExistingFileIsReplacedOnlyWithoutConfirmation) {
  std::ofstream(drive_ + "/out/plan.bdt") << "old";
  BOOL aborted = FALSE;
  EXPECT_NE(Copy(FOF_SILENT, &aborted), 0);
  EXPECT_TRUE(aborted);
  EXPECT_EQ(Read("out/plan.bdt"), "old");
  // Refusing plan.bdt does not stop the list: note.txt, named after it, is still copied. The next
  // call therefore finds both files in place and needs FOF_NOCONFIRMATION for both.
  EXPECT_EQ(Read("out/note.txt"), "note");
  EXPECT_EQ(Copy(FOF_SILENT | FOF_NOCONFIRMATION, &aborted), 0);
  EXPECT_FALSE(aborted);
  EXPECT_EQ(Read("out/plan.bdt"), "new");
}

TEST_F(FileOperationTest, OtherOperationsAndMissingFilesFail) {
  SHFILEOPSTRUCTA operation;
  // The paths are good, so the failure comes from the operation code alone.
  operation.wFunc = 3;
  operation.pFrom = "C:\\plan.bdt\0";
  operation.pTo = "C:\\out\0";
  EXPECT_NE(SHFileOperationA(&operation), 0);
  operation.wFunc = FO_COPY;
  // The operation is valid now and only the source is missing; no empty target may be left behind.
  operation.pFrom = "C:\\missing.bdt\0";
  EXPECT_NE(SHFileOperationA(&operation), 0);
  EXPECT_FALSE(std::filesystem::exists(drive_ + "/out/missing.bdt"));
}

}  // namespace
