// The Windows folder inside drive C: and the existence test of OpenFile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "win/Paths.h"
#include "win/WindowsDirectory.h"

namespace {

TEST(WindowsDirectory, TheFolderIsWindowsOnDriveCAndASmallBufferGetsTheSizeNeeded) {
  char folder[MAX_PATH] = {};
  // Success returns the length without the closing null: "C:\WINDOWS" has 10 characters.
  EXPECT_EQ(GetWindowsDirectoryA(folder, MAX_PATH), 10u);
  EXPECT_STREQ(folder, "C:\\WINDOWS");
  // Ten bytes hold the characters but not the null, so the call returns 11, the size needed with
  // it, and leaves the buffer as it was.
  char small[10] = {'x'};
  EXPECT_EQ(GetWindowsDirectoryA(small, sizeof small), 11u);
  EXPECT_EQ(small[0], 'x');
}

TEST(WindowsDirectory, OpenFileTellsWhetherAFileExistsWhateverTheCaseOnDisk) {
  const std::string windows = win::DriveCFolder() + "/windows";
  // A directory with a file's name: it is on disk, yet the SUB.DLL case must still answer error 2,
  // file not found.
  std::filesystem::create_directories(windows + "/sub.dll");
  std::ofstream(windows + "/twain_32.dll") << "x";
  struct Case {
    const char* path;
    UINT style;
    bool exists;
    WORD error;
  };
  for (const Case& c : {Case{"C:\\WINDOWS\\TWAIN_32.DLL", OF_EXIST, true, 0},
                        Case{"C:\\WINDOWS\\TWAIN_32.DL", OF_EXIST, false, 2},
                        Case{"C:\\WINDOWS\\SUB.DLL", OF_EXIST, false, 2},
                        Case{"Q:\\TWAIN_32.DLL", OF_EXIST, false, 2},
                        Case{"C:\\WINDOWS\\TWAIN_32.DLL", 0, false, 87}}) {
    SCOPED_TRACE(c.path);
    OFSTRUCT info;
    const HFILE answer = OpenFile(c.path, &info, c.style);
    EXPECT_EQ(answer != HFILE_ERROR, c.exists);
    EXPECT_EQ(info.nErrCode, c.error);
    // The path comes back in the case it was asked with, not the lower case used on disk.
    if (c.exists) EXPECT_STREQ(info.szPathName, c.path);
  }
  std::filesystem::remove_all(windows);
}

}  // namespace
