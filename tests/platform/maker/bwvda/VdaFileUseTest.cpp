// Uses of document files: what a second use of a file may do while a first
// lasts, by access and share codes, in this process and in another one; the
// state words of files and uses; a use moved to the file a commit put in
// its place.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "bwvda/VdaFileUse.h"
#include "com/Storage.h"
#include "win/Paths.h"

namespace {

namespace fs = std::filesystem;

class VdaFileUseTest : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaProbe().Reset();
    uses_ = VdaFileUseCount();
    linuxPath_ = testsupport::TempRoot() + "/use-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".bdd";
    std::ofstream(linuxPath_) << "plan";
    path_ = win::WindowsPathFromLinux(linuxPath_);
  }
  void TearDown() override {
    BwVdaProbe().Reset();
    EXPECT_EQ(VdaFileUseCount(), uses_) << "every use closed";
    fs::permissions(linuxPath_, fs::perms::owner_write, fs::perm_options::add);
    fs::remove(linuxPath_);
  }

  // A use the test closes at its end.
  struct Use {
    VdaHandle handle = kVdaNoHandle;
    VdaResult result = 0;
    ~Use() {
      if (handle != kVdaNoHandle) VdaCloseFileUse(handle);
    }
  };
  void Open(Use& use, uint32_t access, uint32_t share) {
    use.result = VdaOpenFileUse(path_.c_str(), access, share, &use.handle);
  }
  int32_t Writes(const Use& use) {
    int32_t writes = -1;
    EXPECT_EQ(VdaFileUseWrites(use.handle, &writes), 0);
    return writes;
  }
  uint32_t FileState() {
    uint32_t state = 0xFFFF;
    EXPECT_EQ(VdaFileState(path_.c_str(), &state), 0);
    return state;
  }
  uint32_t UseState(const Use& use) {
    uint32_t state = 0xFFFF;
    EXPECT_EQ(VdaFileUseState(use.handle, &state), 0);
    return state;
  }

  std::string linuxPath_;
  std::u16string path_;
  int uses_ = 0;
};

// The second use of a file against the first, by their access and share
// codes: refused (STG_E_SHAREVIOLATION), opened writing, or opened reading
// only while the first writes.
// A use answers the path it was opened with, as it was given; a closed use
// answers nothing.
TEST_F(VdaFileUseTest, AUseAnswersThePathItWasOpenedWith) {
  VdaHandle handle = kVdaNoHandle;
  {
    Use use;
    Open(use, kVdaAccessRead, kVdaShareReading);
    ASSERT_EQ(use.result, 0);
    std::u16string path = u"left over";
    ASSERT_EQ(VdaFileUsePath(use.handle, &path), 0);
    EXPECT_EQ(path, path_);
    EXPECT_EQ(VdaFileUsePath(use.handle, nullptr), kVdaErrBadObject);
    handle = use.handle;
  }
  std::u16string path = u"kept";
  EXPECT_EQ(VdaFileUsePath(handle, &path), kVdaErrBadHandle);
  EXPECT_EQ(path, u"kept");
}

// A name with "*" or "?" below an existing folder is a pattern: no use is
// opened. Below a missing folder it is no name at all.
TEST_F(VdaFileUseTest, APatternBelowAFolderIsNoFile) {
  const std::u16string folder = path_.substr(0, path_.find_last_of(u'\\'));
  for (const std::u16string& pattern : {folder + u"\\*.bdd", folder + u"\\use-?.txt"}) {
    VdaHandle handle = 7;
    EXPECT_EQ(VdaOpenFileUse(pattern.c_str(), kVdaAccessRead, kVdaShareReading, &handle),
              kVdaErrNamePattern);
    EXPECT_EQ(handle, kVdaNoHandle);
  }
  const std::u16string missing = folder + u"\\missing-folder\\*.bdd";
  VdaHandle handle = 7;
  const VdaResult result =
      VdaOpenFileUse(missing.c_str(), kVdaAccessRead, kVdaShareReading, &handle);
  EXPECT_LT(result, 0);
  EXPECT_NE(result, kVdaErrNamePattern);
  EXPECT_EQ(handle, kVdaNoHandle);
}

TEST_F(VdaFileUseTest, ASecondUseIsRefusedOrAllowedByTheShareCodes) {
  struct Case {
    uint32_t firstAccess, firstShare, secondAccess, secondShare;
    VdaResult second;
    int32_t secondWrites;
  };
  const Case cases[] = {
      // Others may read a file one use writes; only one writes.
      {kVdaAccessShared, kVdaShareDenyWrite, kVdaAccessShared, kVdaShareDenyWrite, 0, 0},
      {kVdaAccessShared, kVdaShareDenyWrite, kVdaAccessRead, kVdaShareReading, 0, 0},
      // Nobody opens a file a use has to itself, unless forced (reading).
      {kVdaAccessExclusive, kVdaShareExclusive, kVdaAccessShared, kVdaShareDenyWrite,
       STG_E_SHAREVIOLATION, -1},
      {kVdaAccessExclusive, kVdaShareExclusive, kVdaAccessRead, kVdaShareReading,
       STG_E_SHAREVIOLATION, -1},
      {kVdaAccessExclusive, kVdaShareExclusive, kVdaAccessShared,
       kVdaShareDenyWrite | kVdaShareForced, 0, 0},
      // A file somebody reads cannot be had alone.
      {kVdaAccessRead, kVdaShareReading, kVdaAccessExclusive, kVdaShareExclusive,
       STG_E_SHAREVIOLATION, -1},
      // A reader leaves the write to whoever asks.
      {kVdaAccessRead, kVdaShareReading, kVdaAccessShared, kVdaShareDenyWrite, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstAccess << "/" << c.firstShare << " then "
                                    << c.secondAccess << "/" << c.secondShare);
    Use first;
    Open(first, c.firstAccess, c.firstShare);
    ASSERT_EQ(first.result, 0);
    EXPECT_EQ(Writes(first), c.firstAccess == kVdaAccessRead ? 0 : 1);
    Use second;
    Open(second, c.secondAccess, c.secondShare);
    EXPECT_EQ(second.result, c.second);
    EXPECT_EQ(second.handle == kVdaNoHandle, c.second != 0);
    if (second.handle != kVdaNoHandle) {
      EXPECT_EQ(Writes(second), c.secondWrites);
    }
  }
}

// The state words: a file nobody uses can be edited; while a use lasts it
// is in use for everybody else but not for the use itself; a use reading
// beside a writer sees it in use; read-only files say so first.
TEST_F(VdaFileUseTest, StateWordsTellOtherUsersAndReadOnlyFiles) {
  EXPECT_EQ(FileState(), 0u);
  {
    Use writer;
    Open(writer, kVdaAccessShared, kVdaShareDenyWrite);
    ASSERT_EQ(writer.result, 0);
    EXPECT_EQ(FileState(), kVdaStateInUse);
    EXPECT_EQ(UseState(writer), 0u);
    int32_t alone = -1;
    EXPECT_EQ(VdaFileUsedHere(path_.c_str(), writer.handle, &alone), 0);
    EXPECT_EQ(alone, 0) << "its own use is not counted";
    Use reader;
    Open(reader, kVdaAccessShared, kVdaShareDenyWrite);
    ASSERT_EQ(reader.result, 0);
    EXPECT_EQ(UseState(reader), kVdaStateInUse);
    EXPECT_EQ(UseState(writer), kVdaStateInUse) << "somebody else reads it now";
    int32_t here = -1;
    EXPECT_EQ(VdaFileUsedHere(path_.c_str(), kVdaNoHandle, &here), 0);
    EXPECT_EQ(here, 1);
    EXPECT_EQ(VdaFileUsedHere(path_.c_str(), writer.handle, &here), 0);
    EXPECT_EQ(here, 1) << "the reader is here as well";
  }
  EXPECT_EQ(FileState(), 0u) << "the locks went with the uses";
  int32_t here = -1;
  EXPECT_EQ(VdaFileUsedHere(path_.c_str(), kVdaNoHandle, &here), 0);
  EXPECT_EQ(here, 0);
  fs::permissions(linuxPath_, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(FileState(), kVdaStateReadOnlyFile);
  uint32_t state = 0;
  EXPECT_EQ(VdaFileState(win::WindowsPathFromLinux(linuxPath_ + ".none").c_str(), &state),
            STG_E_FILENOTFOUND);
  VdaHandle none = 5;
  EXPECT_EQ(VdaOpenFileUse(win::WindowsPathFromLinux(linuxPath_ + ".none").c_str(), kVdaAccessRead,
                           kVdaShareReading, &none),
            STG_E_FILENOTFOUND);
  EXPECT_EQ(none, kVdaNoHandle);
  // A file whose folder is missing, or below a file, is a missing path.
  for (const std::string& below : {linuxPath_ + ".none/file", linuxPath_ + "/file"}) {
    SCOPED_TRACE(below);
    EXPECT_EQ(VdaFileState(win::WindowsPathFromLinux(below).c_str(), &state), kVdaErrPathNotFound);
    EXPECT_EQ(VdaOpenFileUse(win::WindowsPathFromLinux(below).c_str(), kVdaAccessRead,
                             kVdaShareReading, &none),
              kVdaErrPathNotFound);
  }
}

// Another process holding the file to itself keeps this one out; when it
// ends, the file is free again.
TEST_F(VdaFileUseTest, AnotherProcessesUseKeepsThisOneOut) {
  int ready[2];
  int finish[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(finish), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    VdaHandle use = kVdaNoHandle;
    const char opened =
        VdaOpenFileUse(path_.c_str(), kVdaAccessExclusive, kVdaShareExclusive, &use) == 0 ? 'y'
                                                                                          : 'n';
    (void)!write(ready[1], &opened, 1);
    char done = 0;
    (void)!read(finish[0], &done, 1);
    _exit(0);
  }
  char opened = 0;
  ASSERT_EQ(read(ready[0], &opened, 1), 1);
  EXPECT_EQ(opened, 'y');
  EXPECT_EQ(FileState(), kVdaStateInUse);
  int32_t here = -1;
  EXPECT_EQ(VdaFileUsedHere(path_.c_str(), kVdaNoHandle, &here), 0);
  EXPECT_EQ(here, 0) << "the user is another program";
  Use refused;
  Open(refused, kVdaAccessShared, kVdaShareDenyWrite);
  EXPECT_EQ(refused.result, STG_E_SHAREVIOLATION);
  const char done = 'x';
  ASSERT_EQ(write(finish[1], &done, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  for (int fd : {ready[0], ready[1], finish[0], finish[1]}) close(fd);
  EXPECT_EQ(FileState(), 0u);
  Use taken;
  Open(taken, kVdaAccessShared, kVdaShareDenyWrite);
  EXPECT_EQ(taken.result, 0);
  EXPECT_EQ(Writes(taken), 1);
}

// A file replaced by a rename (as a commit does) is free for others until
// the use is renewed; then the use holds the new file as it held the old.
TEST_F(VdaFileUseTest, ARenewedUseHoldsTheFileThatReplacedTheOld) {
  Use use;
  Open(use, kVdaAccessShared, kVdaShareDenyWrite);
  ASSERT_EQ(use.result, 0);
  const std::string replacement = linuxPath_ + ".new";
  std::ofstream(replacement) << "plan 2";
  fs::rename(replacement, linuxPath_);
  EXPECT_EQ(FileState(), 0u);
  ASSERT_EQ(VdaRenewFileUse(use.handle), 0);
  EXPECT_EQ(FileState(), kVdaStateInUse);
  EXPECT_EQ(Writes(use), 1);
  Use second;
  Open(second, kVdaAccessShared, kVdaShareDenyWrite);
  ASSERT_EQ(second.result, 0);
  EXPECT_EQ(Writes(second), 0);
}

// The user who holds the write is told by the record its use wrote, and
// only while the use lasts and writes; a reading use records nobody.
TEST_F(VdaFileUseTest, TheHolderOfTheWriteIsToldByItsRecord) {
  const std::string record = (fs::path(linuxPath_).parent_path() /
                              ("." + fs::path(linuxPath_).filename().string() + ".holder"))
                                 .string();
  std::u16string user = u"x";
  EXPECT_EQ(VdaFileHolder(path_.c_str(), &user), kVdaErrNotFound);
  EXPECT_EQ(user, u"");
  {
    Use writer;
    Open(writer, kVdaAccessShared, kVdaShareDenyWrite);
    ASSERT_EQ(writer.result, 0);
    EXPECT_EQ(VdaFileHolder(path_.c_str(), &user), kVdaErrNotFound) << "no record yet";
    ASSERT_EQ(VdaRecordFileHolder(writer.handle, u"田中"), 0);
    EXPECT_TRUE(fs::exists(record));
    EXPECT_EQ(VdaFileHolder(path_.c_str(), &user), 0);
    EXPECT_EQ(user, u"田中");
    Use reader;
    Open(reader, kVdaAccessShared, kVdaShareDenyWrite);
    ASSERT_EQ(reader.result, 0);
    EXPECT_EQ(VdaRecordFileHolder(reader.handle, u"鈴木"), kVdaErrBadObject);
    EXPECT_EQ(VdaFileHolder(path_.c_str(), &user), 0);
    EXPECT_EQ(user, u"田中");
  }
  EXPECT_FALSE(fs::exists(record)) << "the record went with the use";
  // A record whose writer died without removing it names nobody.
  std::ofstream(record) << "suzuki";
  EXPECT_EQ(VdaFileHolder(path_.c_str(), &user), kVdaErrNotFound);
  fs::remove(record);
  EXPECT_EQ(VdaRecordFileHolder(12345, u"田中"), kVdaErrBadHandle);
}

// A fixed write state stands for every file until it is released; the
// file's own state is answered again afterwards.
TEST_F(VdaFileUseTest, AFixedWriteStateStandsForTheFileSystemsAnswer) {
  struct Reset {
    ~Reset() { BwVdaSetWriteState(std::nullopt); }
  } reset;
  Use writer;
  Open(writer, kVdaAccessShared, kVdaShareDenyWrite);
  ASSERT_EQ(writer.result, 0);
  EXPECT_EQ(UseState(writer), 0u);
  for (const uint32_t state :
       {kVdaStateProtectedDisk, kVdaStateReadOnlyFile, kVdaStateReadOnlyFolder}) {
    SCOPED_TRACE(state);
    BwVdaSetWriteState(state);
    EXPECT_EQ(FileState(), state) << "before the use's own lock";
    EXPECT_EQ(UseState(writer), state);
  }
  BwVdaSetWriteState(std::nullopt);
  EXPECT_EQ(UseState(writer), 0u);
  EXPECT_EQ(FileState(), kVdaStateInUse);
}

// The library's property question reaches the callback installed on the
// use, with its context, and comes back with the callback's answer; a use
// without one (or whose callback was removed) answers kVdaErrNotFound.
TEST_F(VdaFileUseTest, APropertyQuestionIsAnsweredByTheUsesCallback) {
  struct Asked {
    uint32_t property = 0;
    int32_t size = 0;
    int calls = 0;
  } asked;
  const VdaPropertyCallback answer = [](void* context, uint32_t property, int32_t size,
                                        void* out) -> int32_t {
    auto* seen = static_cast<Asked*>(context);
    seen->property = property;
    seen->size = size;
    ++seen->calls;
    if (size != 4) return static_cast<int32_t>(0x800F002Eu);
    const uint32_t value = 7;
    std::memcpy(out, &value, sizeof value);
    return 0;
  };
  Use use;
  Open(use, kVdaAccessShared, kVdaShareDenyWrite);
  ASSERT_EQ(use.result, 0);
  uint32_t out = 0;
  EXPECT_EQ(VdaAskFileProperty(use.handle, 0x3100000E, 4, &out), kVdaErrNotFound);
  ASSERT_EQ(VdaSetFilePropertyCallback(use.handle, answer, &asked), 0);
  EXPECT_EQ(VdaAskFileProperty(use.handle, 0x3100000E, 4, &out), 0);
  EXPECT_EQ(out, 7u);
  EXPECT_EQ(asked.property, 0x3100000Eu);
  EXPECT_EQ(asked.size, 4);
  EXPECT_EQ(VdaAskFileProperty(use.handle, 0x3100000E, 5, &out), static_cast<int32_t>(0x800F002Eu));
  EXPECT_EQ(asked.calls, 2);
  ASSERT_EQ(VdaSetFilePropertyCallback(use.handle, nullptr, &asked), 0);
  EXPECT_EQ(VdaAskFileProperty(use.handle, 0x3100000E, 4, &out), kVdaErrNotFound);
  EXPECT_EQ(asked.calls, 2);
  EXPECT_EQ(VdaSetFilePropertyCallback(12345, answer, &asked), kVdaErrBadHandle);
  EXPECT_EQ(VdaAskFileProperty(12345, 0x3100000E, 4, &out), kVdaErrBadHandle);
}

TEST_F(VdaFileUseTest, UnknownUsesAndPlannedFailuresAnswerAsTheLibrary) {
  EXPECT_EQ(VdaCloseFileUse(12345), kVdaErrBadHandle);
  EXPECT_EQ(VdaRenewFileUse(12345), kVdaErrBadHandle);
  int32_t writes = 0;
  EXPECT_EQ(VdaFileUseWrites(12345, &writes), kVdaErrBadHandle);
  BwVdaProbe().PlanFailure("VdaOpenFileUse", static_cast<int32_t>(STG_E_ACCESSDENIED));
  Use use;
  Open(use, kVdaAccessShared, kVdaShareDenyWrite);
  EXPECT_EQ(use.result, STG_E_ACCESSDENIED);
  EXPECT_EQ(use.handle, kVdaNoHandle);
}

// A print of a use's file runs between its begin and its end, once at a
// time.
TEST_F(VdaFileUseTest, APrintOfTheFileBeginsAndEndsOnceAtATime) {
  Use use;
  Open(use, kVdaAccessShared, kVdaShareDenyWrite);
  ASSERT_EQ(use.result, 0);
  EXPECT_EQ(VdaEndFilePrint(use.handle, 1), kVdaErrBadObject) << "no print runs";
  EXPECT_EQ(VdaBeginFilePrint(use.handle), 0);
  EXPECT_EQ(VdaBeginFilePrint(use.handle), kVdaErrBadObject) << "one runs already";
  EXPECT_EQ(VdaEndFilePrint(use.handle, 0), 0);
  EXPECT_EQ(VdaBeginFilePrint(use.handle), 0);
  EXPECT_EQ(VdaEndFilePrint(use.handle, 1), 0);
  EXPECT_EQ(VdaBeginFilePrint(12345), kVdaErrBadHandle);
  EXPECT_EQ(VdaEndFilePrint(12345, 1), kVdaErrBadHandle);
}

// An attribute written into a use's file reads back whole by its first
// word; a second write replaces it only with the replace flag.
TEST_F(VdaFileUseTest, AttributesOfTheFileReadBackByTheirFirstWord) {
  Use use;
  Open(use, kVdaAccessShared, kVdaShareDenyWrite);
  ASSERT_EQ(use.result, 0);
  const auto written = [](uint8_t last) {
    VdaObject object = nullptr;
    EXPECT_EQ(VdaCreateObject(1, kVdaTagAttribute, 6, &object), 0);
    auto* bytes = static_cast<uint8_t*>(object);
    bytes[0] = 0x0A, bytes[1] = 0x00, bytes[2] = 0x10, bytes[3] = 0x31, bytes[4] = 'P';
    bytes[5] = last;
    return object;
  };
  VdaObject first = written('1');
  EXPECT_EQ(VdaWriteObject(use.handle, first, kVdaWriteReplace), 0);
  VdaObject second = written('2');
  EXPECT_EQ(VdaWriteObject(use.handle, second, 0), kVdaErrBadName);
  VdaObject read = nullptr;
  ASSERT_EQ(VdaReadAttribute(use.handle, 0x3110000A, &read), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(read)[5], '1');
  VdaFreeObject(read);
  EXPECT_EQ(VdaWriteObject(use.handle, second, kVdaWriteReplace), 0);
  ASSERT_EQ(VdaReadAttribute(use.handle, 0x3110000A, &read), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(read)[5], '2');
  VdaFreeObject(read);
  EXPECT_EQ(VdaReadAttribute(use.handle, 0x3110000B, &read), kVdaErrNotFound);
  EXPECT_EQ(VdaWriteObject(12345, first, 0), kVdaErrBadHandle);
  VdaFreeObject(first);
  VdaFreeObject(second);
}

// A value the file already holds where its holder keeps it reads back like
// any other, but is no change of the use's attributes; a write of the
// user's is.
TEST_F(VdaFileUseTest, AKnownValueIsReadButIsNoChange) {
  Use use;
  Open(use, kVdaAccessShared, kVdaShareDenyWrite);
  ASSERT_EQ(use.result, 0);
  VdaObject heading = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagAttribute, 6, &heading), 0);
  auto* bytes = static_cast<uint8_t*>(heading);
  bytes[0] = 0x02, bytes[1] = 0x00, bytes[2] = 0x00, bytes[3] = 0x31, bytes[4] = 'H';
  EXPECT_EQ(VdaWriteObject(use.handle, heading, kVdaWriteReplace | kVdaWriteKnown), 0);
  EXPECT_EQ(VdaFileAttributesChanged(use.handle), 0);
  VdaObject read = nullptr;
  ASSERT_EQ(VdaReadAttribute(use.handle, 0x31000002, &read), 0);
  EXPECT_EQ(static_cast<const uint8_t*>(read)[4], 'H');
  VdaFreeObject(read);
  bytes[4] = 'I';
  EXPECT_EQ(VdaWriteObject(use.handle, heading, kVdaWriteReplace), 0);
  EXPECT_EQ(VdaFileAttributesChanged(use.handle), 1);
  VdaFreeObject(heading);
}

}  // namespace
