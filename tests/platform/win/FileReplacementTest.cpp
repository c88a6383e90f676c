// Files written whole or not at all: a new file beside the old one, renamed
// over it once complete; a failed write (a size limit standing for a full
// disk) leaves the old file byte for byte and nothing beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "win/FileReplacement.h"
#include "win/Files.h"
#include "win/Paths.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kOldBytes = 3000;
constexpr size_t kNewBytes = 20000;
constexpr rlim_t kRoomBytes = 8192;

Bytes Pattern(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return bytes;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in the folder: the old file alone shows that no new file was
// left behind.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class FileReplacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = testsupport::TempRoot() + "/" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    path_ = folder_ + "/settings.dat";
    WriteBytes(path_, old_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
  std::string path_;
  const Bytes old_ = Pattern(kOldBytes, 1);
  const Bytes new_ = Pattern(kNewBytes, 2);
};

TEST_F(FileReplacementTest, ACommittedFileTakesThePlaceOfTheOld) {
  ASSERT_EQ(0, ::chmod(path_.c_str(), 0640));
  win::FileReplacement file(path_);
  ASSERT_TRUE(file.Write(Bytes(new_.begin(), new_.begin() + 100)));
  ASSERT_TRUE(file.Write(Bytes(new_.begin() + 100, new_.end())));
  // Until the commit the old file is there as it was.
  EXPECT_EQ(old_, ReadBytes(path_));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(0, file.Error());
  EXPECT_EQ(new_, ReadBytes(path_));
  EXPECT_EQ(std::vector<std::string>{"settings.dat"}, Names(folder_));
  struct stat info {};
  ASSERT_EQ(0, ::stat(path_.c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 07777) << "the old file's permissions stay";
}

// A failure at any point leaves the old file byte for byte and no new file
// beside it: the write running into the limit, a write after that, the
// commit of a failed replacement, and a replacement never committed.
TEST_F(FileReplacementTest, AFailedOrAbandonedWriteLeavesTheOldFileWhole) {
  struct Case {
    const char* what;
    bool limited;
    bool commit;
    int error;
  };
  const Case cases[] = {
      {"a full disk, then the commit", true, true, EFBIG},
      {"a full disk, no commit", true, false, EFBIG},
      {"no commit", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::optional<testsupport::FileSizeLimit> limit;
      if (c.limited) limit.emplace(kRoomBytes);
      win::FileReplacement file(path_);
      EXPECT_EQ(!c.limited, file.Write(new_));
      EXPECT_EQ(!c.limited, file.Write(new_.data(), 1)) << "nothing is written after a failure";
      if (c.commit) EXPECT_FALSE(file.Commit());
      EXPECT_EQ(c.error, file.Error());
      EXPECT_EQ(-1, file.ReleaseDescriptor());
    }
    EXPECT_EQ(old_, ReadBytes(path_));
    EXPECT_EQ(std::vector<std::string>{"settings.dat"}, Names(folder_));
  }
}

// A process killed while it writes the new file, before the commit, leaves
// the old file byte for byte and nothing beside it: the new file has no
// name until the commit.
TEST_F(FileReplacementTest, AProcessKilledBeforeTheCommitLeavesNoNewFile) {
  int ready[2];
  ASSERT_EQ(0, ::pipe(ready));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    win::FileReplacement file(path_);
    const bool written = file.Write(new_);
    const char report = written ? 'w' : 'f';
    if (::write(ready[1], &report, 1) != 1) ::_exit(2);
    ::pause();
    ::_exit(1);
  }
  ::close(ready[1]);
  char report = 0;
  const ssize_t got = ::read(ready[0], &report, 1);
  ::close(ready[0]);
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_EQ(1, got);
  EXPECT_EQ('w', report) << "the child wrote the new bytes";
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(old_, ReadBytes(path_));
  EXPECT_EQ(std::vector<std::string>{"settings.dat"}, Names(folder_));
}

TEST_F(FileReplacementTest, ReplaceFileContentsAnswersTheErrorOfAFullDisk) {
  {
    testsupport::FileSizeLimit limit(kRoomBytes);
    EXPECT_EQ(EFBIG, win::ReplaceFileContents(path_, new_));
  }
  EXPECT_EQ(old_, ReadBytes(path_));
  EXPECT_EQ(0, win::ReplaceFileContents(path_, new_));
  EXPECT_EQ(new_, ReadBytes(path_));
  EXPECT_EQ(std::vector<std::string>{"settings.dat"}, Names(folder_));
}

// A settings file kept elsewhere behind a link: the link stays and the file
// it leads to gets the new bytes.
TEST_F(FileReplacementTest, AFileBehindALinkIsReplacedWhereItLies) {
  const std::string link = folder_ + "/link.dat";
  ASSERT_EQ(0, ::symlink(path_.c_str(), link.c_str()));
  ASSERT_EQ(0, win::ReplaceFileContents(link, new_));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(new_, ReadBytes(path_));
}

TEST_F(FileReplacementTest, TheCommittedDescriptorReadsTheNewFile) {
  win::FileReplacement file(path_);
  ASSERT_TRUE(file.Write(new_));
  ASSERT_TRUE(file.Commit());
  const int fd = file.ReleaseDescriptor();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(-1, file.ReleaseDescriptor()) << "handed over once";
  Bytes read(new_.size());
  EXPECT_EQ(static_cast<ssize_t>(read.size()), ::pread(fd, read.data(), read.size(), 0));
  ::close(fd);
  EXPECT_EQ(new_, read);
}

TEST_F(FileReplacementTest, AFolderThatDoesNotExistOrNoPathIsAnError) {
  for (const std::string& path : {folder_ + "/none/settings.dat", std::string()}) {
    SCOPED_TRACE(path);
    win::FileReplacement file(path);
    EXPECT_EQ(ENOENT, file.Error());
    EXPECT_FALSE(file.Write(new_));
    EXPECT_FALSE(file.Commit());
  }
}

// A copy over an existing file that runs out of room keeps the old target
// and says why.
TEST_F(FileReplacementTest, ACopyThatRunsOutOfRoomKeepsTheTarget) {
  const std::string source = folder_ + "/source.dat";
  WriteBytes(source, new_);
  const std::u16string from = win::WindowsPathFromLinux(source);
  const std::u16string to = win::WindowsPathFromLinux(path_);
  {
    testsupport::FileSizeLimit limit(kRoomBytes);
    EXPECT_FALSE(CopyFileW(from.c_str(), to.c_str(), FALSE));
    EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), GetLastError());
  }
  EXPECT_EQ(old_, ReadBytes(path_));
  EXPECT_EQ((std::vector<std::string>{"settings.dat", "source.dat"}), [&] {
    auto names = Names(folder_);
    std::sort(names.begin(), names.end());
    return names;
  }());
}

}  // namespace
