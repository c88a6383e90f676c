// Remote files and their transfers: which names reach the remote folder,
// the notifications of a download and an upload, a missing remote file, an
// upload that cannot be placed, and abandoned transfers.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwvda/VdaTransfer.h"
#include "com/Storage.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

namespace fs = std::filesystem;

// A notice unpacked into plain values, so it can be checked after the callback has returned. In a
// kVdaNoticeFinished notice the upper half of total holds a result code rather than part of a
// size, and the tests read it with total >> 32.
struct Heard {
  uint32_t kind;
  uint32_t state;
  uint64_t total;
  uint64_t done;
};

// The context is the address given with the callback, so it must be a std::vector<Heard> that
// lives as long as transfers can still report. Notices are appended as they come, which lets a
// test check their order as well as their content.
int32_t Listen(const VDATRANSFERNOTICE* notice) {
  auto* heard = static_cast<std::vector<Heard>*>(notice->context);
  // Each high half is widened to 64 bits before the shift, because shifting a 32-bit value by 32
  // is undefined.
  heard->push_back({notice->kind, notice->progressState,
                    uint64_t{notice->totalHigh} << 32 | notice->totalLow,
                    uint64_t{notice->doneHigh} << 32 | notice->doneLow});
  return 0;
}

// A file that cannot be opened reads as an empty string, so a comparison with real content fails
// instead of throwing.
std::string Content(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VdaTransferTest : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaProbe().Reset();
    // Handles already open before the test are the baseline, so the check in TearDown counts only
    // what this test left open.
    open_ = VdaRemoteCount();
    folder_ =
        fs::path(testsupport::TempRoot()) /
        (std::string("remote-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_ / "host" / "plans");
    // The old value is copied into a string, because the pointer from getenv may no longer hold
    // after setenv.
    if (const char* old = getenv("BW_REMOTE_ROOT")) oldRoot_ = old;
    setenv("BW_REMOTE_ROOT", folder_.c_str(), 1);
  }
  void TearDown() override {
    // Closing comes before the count is compared, otherwise the test's own handle would show up as
    // a leak.
    if (remote_ != kVdaNoHandle) VdaCloseRemote(remote_);
    // A variable that was not set before is unset again, which is not the same as setting it to an
    // empty string.
    if (oldRoot_) {
      setenv("BW_REMOTE_ROOT", oldRoot_->c_str(), 1);
    } else {
      unsetenv("BW_REMOTE_ROOT");
    }
    EXPECT_EQ(VdaRemoteCount(), open_) << "every remote file closed";
    BwVdaProbe().Reset();
    fs::remove_all(folder_);
  }

  // The unnamed stream closes at the end of the statement, so the content is on disk before the
  // next call reads it. An existing file is replaced.
  void Write(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  // The library answers a Windows path, which is turned into a Linux one for std::filesystem. It
  // needs remote_ to be open, but no transfer has to run first: the upload tests write this file
  // before they start.
  fs::path LocalCopy() {
    std::u16string name;
    EXPECT_EQ(VdaRemoteLocalName(remote_, &name), 0);
    return *win::LinuxPathFromWindows(name);
  }

  fs::path folder_;
  std::optional<std::string> oldRoot_;
  int open_ = 0;
  VdaHandle remote_ = kVdaNoHandle;
  std::vector<Heard> heard_;
};

TEST_F(VdaTransferTest, NamesThatWouldLeaveTheRemoteFolderAreRefused) {
  fs::create_directory_symlink(fs::temp_directory_path(), folder_ / "host" / "out");
  // In turn: dot segments, an empty segment, a host with no path, a backslash, a query, a
  // fragment, a host made of dots, a path through the link above, and a scheme that is not HTTP.
  const char16_t* refused[] = {
      u"http://host/../x.bdd", u"http://host/plans/./b.bdd", u"http://host//b.bdd",
      u"http://host",          u"http://host/a\\b.bdd",      u"http://host/a.bdd?x",
      u"http://host/a.bdd#f",  u"http://../etc/passwd",      u"http://host/out/x.bdd",
      u"ftp://host/a.bdd",
  };
  for (const char16_t* name : refused) {
    SCOPED_TRACE(win::WideToUtf8(name));
    VdaHandle remote = 0;
    EXPECT_EQ(VdaOpenRemote(name, &remote), kVdaErrBadName);
    EXPECT_EQ(remote, kVdaNoHandle);
  }
  // A drive path is not a remote name, and the scheme is recognised whatever its case.
  EXPECT_FALSE(VdaIsRemoteName(u"Z:\\tmp\\a.bdd"));
  EXPECT_TRUE(VdaIsRemoteName(u"HTTPS://host/a.bdd"));
}

TEST_F(VdaTransferTest, ADownloadCopiesTheFileTellingItsProgressPieceByPiece) {
  // 150 * 1024 is 153600 bytes: two pieces of 65536 and a rest of 22528. That gives steps at
  // 65536, 131072 and 153600.
  const std::string content(150 * 1024, 'd');
  Write(folder_ / "host" / "plans" / "big.bdd", content);
  ASSERT_EQ(VdaOpenRemote(u"HTTP://host/plans/big.bdd", &remote_), 0);
  const fs::path local = LocalCopy();
  EXPECT_EQ(local.extension(), ".bdd");
  // The callback has to be in place before the start, since all the notices have arrived by the
  // time VdaStartDownload returns. The checks below read the file and the list without waiting.
  ASSERT_EQ(VdaSetDownloadCallback(remote_, &Listen, &heard_), 0);
  ASSERT_EQ(VdaStartDownload(remote_, kVdaTransferStart | kVdaTransferNoCache), 0);
  EXPECT_EQ(Content(local), content);
  const uint64_t total = content.size();
  // The last piece is told as complete with done equal to total, and the closing notice then
  // carries zero for both counts.
  const std::vector<Heard> expected = {
      {kVdaNoticeDownloadProgress, kVdaProgressStarting, total, 0},
      {kVdaNoticeDownloadProgress, 1, total, 65536},
      {kVdaNoticeDownloadProgress, 1, total, 131072},
      {kVdaNoticeDownloadProgress, kVdaProgressComplete, total, total},
      {kVdaNoticeDownloadDone, kVdaProgressComplete, 0, 0},
  };
  // An assertion that stops the test, because the loop below indexes heard_ by the expected
  // length.
  ASSERT_EQ(heard_.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(heard_[i].kind, expected[i].kind);
    EXPECT_EQ(heard_[i].state, expected[i].state);
    EXPECT_EQ(heard_[i].total, expected[i].total);
    EXPECT_EQ(heard_[i].done, expected[i].done);
  }
  // Closing takes the local copy away.
  ASSERT_EQ(VdaCloseRemote(remote_), 0);
  // Keeps TearDown from closing the same handle a second time.
  remote_ = kVdaNoHandle;
  EXPECT_FALSE(fs::exists(local));
}

TEST_F(VdaTransferTest, ASmallFileEndsWithoutProgressAndAMissingOneFails) {
  // Four bytes end within the first piece, so the only notice is the one that says the download is
  // done.
  Write(folder_ / "host" / "small.bdd", "plan");
  ASSERT_EQ(VdaOpenRemote(u"http://host/small.bdd", &remote_), 0);
  VdaSetDownloadCallback(remote_, &Listen, &heard_);
  ASSERT_EQ(VdaStartDownload(remote_, kVdaTransferStart), 0);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].kind, kVdaNoticeDownloadDone);
  EXPECT_EQ(Content(LocalCopy()), "plan");

  // The handle stays open while its remote file goes away. Starting again still answers 0, and the
  // failure is told only through the notice, so a caller without a callback would not learn of it
  // from the return value.
  fs::remove(folder_ / "host" / "small.bdd");
  heard_.clear();
  ASSERT_EQ(VdaStartDownload(remote_, kVdaTransferStart), 0);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].kind, kVdaNoticeFinished);
  EXPECT_EQ(static_cast<VdaResult>(heard_[0].total >> 32), kVdaErrRemoteNotFound);
}

TEST_F(VdaTransferTest, AnUploadReplacesTheRemoteFileAndAbandoningItPutsTheOldOneBack) {
  const fs::path target = folder_ / "host" / "plans" / "up.bdd";
  Write(target, "old");
  ASSERT_EQ(VdaOpenRemote(u"http://host/plans/up.bdd", &remote_), 0);
  // An upload sends the local copy, so this is the content that must arrive at the target.
  Write(LocalCopy(), "new");
  VdaSetUploadCallback(remote_, &Listen, &heard_);
  ASSERT_EQ(VdaStartUpload(remote_, kVdaTransferStart), 0);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].kind, kVdaNoticeUploadDone);
  EXPECT_EQ(Content(target), "new");
  // The upload has already finished here, so the old content must be kept beyond its end for the
  // abandoning to bring it back.
  ASSERT_EQ(VdaAbandonUpload(remote_, 2, 0), 0);
  EXPECT_EQ(Content(target), "old");
  // Nothing but the remote file is left in its folder.
  ASSERT_EQ(VdaCloseRemote(remote_), 0);
  remote_ = kVdaNoHandle;
  EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
            1);
}

TEST_F(VdaTransferTest, AnUploadIntoAMissingFolderIsRefusedAndAnAbandonedDownloadLeavesNothing) {
  ASSERT_EQ(VdaOpenRemote(u"http://host/nowhere/up.bdd", &remote_), 0);
  Write(LocalCopy(), "new");
  VdaSetUploadCallback(remote_, &Listen, &heard_);
  // As with a missing download, the start itself answers 0 and the refusal comes in the finished
  // notice.
  ASSERT_EQ(VdaStartUpload(remote_, kVdaTransferStart), 0);
  ASSERT_EQ(heard_.size(), 1u);
  EXPECT_EQ(heard_[0].kind, kVdaNoticeFinished);
  EXPECT_EQ(static_cast<VdaResult>(heard_[0].total >> 32), kVdaErrRemoteRefused);
  // The upload must not create the missing folder on its way.
  EXPECT_FALSE(fs::exists(folder_ / "host" / "nowhere"));

  Write(folder_ / "host" / "plans" / "down.bdd", "content");
  // A second handle that TearDown does not know about, so the test closes it itself; remote_ stays
  // open beside it.
  VdaHandle download = kVdaNoHandle;
  ASSERT_EQ(VdaOpenRemote(u"http://host/plans/down.bdd", &download), 0);
  ASSERT_EQ(VdaStartDownload(download, kVdaTransferStart), 0);
  ASSERT_EQ(VdaAbandonDownload(download, 1, 0), 0);
  std::u16string local;
  VdaRemoteLocalName(download, &local);
  // The local file is still there while the handle is open, but emptied of the content already
  // downloaded.
  EXPECT_EQ(fs::file_size(*win::LinuxPathFromWindows(local)), 0u);
  EXPECT_EQ(VdaCloseRemote(download), 0);
}

// A remote folder is made inside the remote side only, into a folder that
// is there, and never over something of its name.
TEST_F(VdaTransferTest, ARemoteFolderIsMadeInAFolderThatIsThere) {
  // The file that the "over a file" case runs into.
  Write(folder_ / "host" / "plans" / "a.bdd", "x");
  struct Case {
    const char* what;
    const char16_t* name;
    VdaResult result;
    const char* made;  // below the remote side; null: nothing
  };
  // The order matters: "again" fails only because the case before it has made the folder.
  const Case cases[] = {
      {"a new folder", u"http://host/plans/新規", 0, "host/plans/新規"},
      {"again", u"http://host/plans/新規", STG_E_FILEALREADYEXISTS, nullptr},
      {"over a file", u"http://host/plans/a.bdd", STG_E_FILEALREADYEXISTS, nullptr},
      {"in a missing folder", u"https://host/gone/new", kVdaErrRemoteRefused, nullptr},
      {"a host alone", u"http://newhost", kVdaErrBadName, nullptr},
      {"out of the remote side", u"http://host/../outside", kVdaErrBadName, nullptr},
      {"no address", u"C:\\Data\\new", kVdaErrBadName, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VdaCreateRemoteFolder(c.name), c.result);
    if (c.made) EXPECT_TRUE(fs::is_directory(folder_ / fs::path(c.made)));
  }
  // A refused name must leave no trace either, neither a new host folder nor one beside or above
  // the remote side.
  EXPECT_FALSE(fs::exists(folder_ / "newhost"));
  EXPECT_FALSE(fs::exists(folder_ / "outside"));
  EXPECT_FALSE(fs::exists(folder_.parent_path() / "outside"));
  // A null name is answered like a malformed one.
  EXPECT_EQ(VdaCreateRemoteFolder(nullptr), kVdaErrBadName);
}

}  // namespace
