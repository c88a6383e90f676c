// Temporary folder and names, folders, copies and write times by Windows
// path.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "win/Files.h"
#include "win/Paths.h"

namespace {

// The returned count leaves out the NUL, so it is the string's length. The path ends with a
// backslash, which lets the tests append a file name directly.
std::u16string TempPath() {
  WCHAR buffer[MAX_PATH] = {};
  const DWORD n = GetTempPathW(MAX_PATH, buffer);
  return std::u16string(buffer, n);
}

void WriteText(const std::u16string& path, const char* text) {
  // The streams need a Linux path, so the Windows path is converted first; binary mode keeps the
  // bytes as given.
  std::ofstream(*win::LinuxPathFromWindows(path), std::ios::binary) << text;
}

std::string ReadText(const std::u16string& path) {
  std::ifstream in(*win::LinuxPathFromWindows(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Files, TheTemporaryFolderIsPrivateToTheUser) {
  const std::u16string folder = TempPath();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), u'\\');
  EXPECT_EQ(TempPath(), folder) << "one folder for the process";
  struct stat info {};
  // The trailing backslash is cut off so that the folder itself is looked up.
  ASSERT_EQ(::stat(win::LinuxPathFromWindows(folder.substr(0, folder.size() - 1))->c_str(), &info),
            0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  // Only the owner may read, write or enter the folder; group and others have no rights.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  WCHAR tiny[2] = {};
  // When the buffer is too small the result counts the NUL as well, one more than the length
  // returned on success. A caller can so tell the two apart by comparing the result with its
  // buffer size.
  EXPECT_EQ(GetTempPathW(2, tiny), folder.size() + 1) << "the length needed";
}

TEST(Files, TemporaryNamesAreNewFilesWithThePrefix) {
  const std::u16string folder = TempPath();
  WCHAR first[MAX_PATH] = {}, second[MAX_PATH] = {};
  // A unique number of 0 asks the call to choose one and create the file, so both names exist on
  // disk and have to be deleted. Only three characters of the prefix are used: "Dravik" gives
  // "Dra".
  const UINT a = GetTempFileNameW(folder.c_str(), u"Dravik", 0, first);
  const UINT b = GetTempFileNameW(folder.c_str(), u"Dravik", 0, second);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  const std::u16string one(first), two(second);
  EXPECT_NE(one, two);
  EXPECT_EQ(one.substr(folder.size(), 3), u"Dra");
  EXPECT_EQ(one.substr(one.size() - 4), u".TMP");
  EXPECT_TRUE(BwCanOpenFileForReading(first));
  EXPECT_TRUE(DeleteFileW(first));
  EXPECT_TRUE(DeleteFileW(second));
  EXPECT_FALSE(BwCanOpenFileForReading(first));
}

// A file that cannot be deleted says why, as the system does: a missing
// file, a missing folder, a folder named as a file.
TEST(Files, AFailedDeleteSaysWhy) {
  const std::u16string folder = TempPath() + u"deleting";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  struct Case {
    std::u16string path;
    DWORD error;
  };
  // The cases differ in which part of the path is wrong: the last name, the folder before it, or
  // nothing but the kind, since the last one exists but is a folder.
  const Case cases[] = {
      {folder + u"\\none.txt", static_cast<DWORD>(ERROR_FILE_NOT_FOUND)},
      {folder + u"\\missing\\none.txt", static_cast<DWORD>(ERROR_PATH_NOT_FOUND)},
      {folder, static_cast<DWORD>(ERROR_ACCESS_DENIED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
    // Cleared for each case, so that an error left by the one before cannot pass for this one.
    SetLastError(0);
    EXPECT_FALSE(DeleteFileW(c.path.c_str()));
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
}

TEST(Files, FoldersAreMadeListedAndRemoved) {
  const std::u16string folder = TempPath() + u"made";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  // Making a folder that already exists fails, so success means that this call made it.
  EXPECT_FALSE(CreateDirectoryW(folder.c_str(), nullptr));
  WriteText(folder + u"\\a.txt", "a");
  WriteText(folder + u"\\.hidden", "b");
  std::vector<std::u16string> names = BwFolderFileNames(folder.c_str());
  // A folder is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  // A name with a leading dot is listed like any other. It also counts as content, so it must be
  // deleted before the folder can be removed.
  EXPECT_EQ(names, (std::vector<std::u16string>{u".hidden", u"a.txt"}));
  EXPECT_FALSE(RemoveDirectoryW(folder.c_str())) << "not empty";
  EXPECT_TRUE(DeleteFileW((folder + u"\\a.txt").c_str()));
  EXPECT_TRUE(DeleteFileW((folder + u"\\.hidden").c_str()));
  EXPECT_TRUE(RemoveDirectoryW(folder.c_str()));
  // A missing folder gives an empty list, the same answer as an empty folder, so the list alone
  // cannot show that a folder exists.
  EXPECT_TRUE(BwFolderFileNames(folder.c_str()).empty());
}

TEST(Files, CopiesReplaceOrKeepTheTarget) {
  const std::u16string from = TempPath() + u"from.txt";
  const std::u16string to = TempPath() + u"to.txt";
  WriteText(from, "new");
  WriteText(to, "old");
  // TRUE as the last argument means fail if the target exists; FALSE below means replace it.
  EXPECT_FALSE(CopyFileW(from.c_str(), to.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ReadText(to), "old");
  EXPECT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE));
  EXPECT_EQ(ReadText(to), "new");
  const std::u16string missing = TempPath() + u"none.txt";
  // The source is missing, and this must come out before the target is opened for writing, or its
  // text would be lost.
  EXPECT_FALSE(CopyFileW(missing.c_str(), to.c_str(), FALSE));
  EXPECT_EQ(ReadText(to), "new") << "a failed copy leaves the target";
  DeleteFileW(from.c_str());
  DeleteFileW(to.c_str());
}

TEST(Files, WriteTimesFollowTheFile) {
  const std::u16string path = TempPath() + u"stamp.txt";
  WriteText(path, "x");
  FILETIME before{}, after{};
  ASSERT_TRUE(BwGetFileWriteTime(path.c_str(), &before));
  // 1 January 2000 as the file's time: 125911584000000000 steps since 1601.
  const std::string linux = *win::LinuxPathFromWindows(path);
  // 946684800 is the same moment in seconds since 1970. Adding the 11644473600 seconds from 1601
  // to 1970 gives 12591158400, and at ten million steps a second that is the number expected
  // below. The second entry is the write time.
  const timespec times[2] = {{946684800, 0}, {946684800, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, linux.c_str(), times, 0), 0);
  ASSERT_TRUE(BwGetFileWriteTime(path.c_str(), &after));
  // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
  const uint64_t steps = uint64_t(after.dwHighDateTime) << 32 | after.dwLowDateTime;
  EXPECT_EQ(steps, 125911584000000000ull);
  DeleteFileW(path.c_str());
  EXPECT_FALSE(BwGetFileWriteTime(path.c_str(), &after));
}

// The temporary folder belongs to the program that made it: a forked child
// that ends (its exit handlers run) leaves it and its files in place.
TEST(Files, AForkedChildThatEndsLeavesTheTemporaryFolder) {
  const std::u16string file = TempPath() + u"kept.txt";
  WriteText(file, "kept");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // std::exit runs the handlers the child inherited through the fork; _exit would skip them and
  // the test would show nothing.
  if (child == 0) std::exit(0);
  int status = 0;
  // The child must have ended, handlers included, before the file is read, or a late removal would
  // go unseen.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(ReadText(file), "kept");
  EXPECT_TRUE(DeleteFileW(file.c_str()));
}

}  // namespace
