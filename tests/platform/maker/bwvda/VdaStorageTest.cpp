// The typed-data library's document files: elements opened and created by
// descriptor, byte transfers at the stream's position, the commit through a
// temporary file, the figure-data version property and planned failures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwvda/VdaData.h"
#include "bwvda/VdaStorage.h"
#include "com/Storage.h"
#include "win/Paths.h"

namespace {

// A descriptor naming an element by name or number pair.
struct Descriptor {
  // Made by the constructor and freed by the destructor, so a call may use it only while the
  // descriptor is in scope.
  VdaObject object = nullptr;
  Descriptor(uint32_t kind, std::u16string_view name, int32_t type, uint16_t first = 0,
             uint16_t second = 0) {
    // A fatal assertion cannot be used in a constructor, so a failure here is reported without
    // stopping.
    EXPECT_EQ(VdaCreateObject(1, kVdaTagElement, kVdaDescriptorBytes, &object), 0);
    // The descriptor is a plain block of bytes with fields at fixed offsets. Copying the bytes
    // puts each value in place without assuming that its offset is aligned for its type.
    auto* bytes = static_cast<uint8_t*>(object);
    std::memcpy(bytes + kVdaDescriptorKindAt, &kind, 4);
    for (size_t i = 0; i < name.size(); ++i) {
      // Unit i goes two bytes further on for each step; no terminator is written here.
      std::memcpy(bytes + kVdaDescriptorNameAt + 2 * i, &name[i], 2);
    }
    std::memcpy(bytes + kVdaDescriptorTypeAt, &type, 4);
    std::memcpy(bytes + kVdaDescriptorFirstNumberAt, &first, 2);
    std::memcpy(bytes + kVdaDescriptorSecondNumberAt, &second, 2);
  }
  ~Descriptor() { VdaFreeObject(object); }
};

class VdaStorageTest : public testing::Test {
 protected:
  // Each test starts with no planned failures, no transfer limit (-1) and no file. The count of
  // open handles is taken as a baseline for TearDown, since other code may hold some already.
  void SetUp() override {
    BwVdaProbe().Reset();
    BwVdaSetTransferLimit(-1);
    handles_ = BwVdaOpenHandleCount();
    // The path contains the running test's name, so tests do not meet in one file.
    linuxPath_ = testsupport::TempRoot() + "/vda-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".bdd";
    std::filesystem::remove(linuxPath_);
    path_ = win::WindowsPathFromLinux(linuxPath_);
  }
  void TearDown() override {
    BwVdaSetTransferLimit(-1);
    BwVdaProbe().Reset();
    // A test that leaves a stream, storage or file open fails here even if its own checks passed,
    // so new tests must close all they open.
    EXPECT_EQ(BwVdaOpenHandleCount(), handles_) << "every handle closed";
    std::filesystem::remove(linuxPath_);
  }

  // Creates a stream by name below a file or storage handle. The caller owns the handle and closes
  // it with VdaOrd73; files and storages are closed with VdaOrd61.
  VdaHandle CreateStream(VdaHandle parent, std::u16string_view name) {
    Descriptor d(kVdaDescribeCreateByName, name, kVdaElementStream);
    VdaHandle h = 7;
    EXPECT_EQ(VdaOrd72(parent, d.object, kVdaModeCreateStream, &h), 0);
    return h;
  }
  // Hands the result back unchecked, because some tests expect the opening to fail.
  VdaResult OpenStream(VdaHandle parent, std::u16string_view name, VdaHandle* h) {
    Descriptor d(kVdaDescribeOpenByName, name, kVdaElementStream);
    return VdaOrd72(parent, d.object, kVdaModeOpenStream, h);
  }
  // Writes one file: storage "Info" holding stream "Data" with bytes.
  void WriteFile(const std::vector<uint8_t>& bytes, bool commit) {
    // The elements are closed from the inside out, stream before storage before file, and the
    // commit comes once both elements are closed but while the file is still open. With commit
    // false the same steps run, and closing the file must then discard them. A failed assertion
    // leaves only this helper, not the test that called it.
    VdaHandle file = kVdaNoHandle;
    ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
    Descriptor d(kVdaDescribeCreateByName, u"Info", kVdaElementStorage);
    VdaHandle info = kVdaNoHandle;
    ASSERT_EQ(VdaOrd60(file, d.object, kVdaModeCreateStorage, &info), 0);
    VdaHandle data = CreateStream(info, u"Data");
    uint32_t done = 0;
    ASSERT_EQ(VdaOrd80(data, bytes.data(), static_cast<uint32_t>(bytes.size()),
                       kVdaTransferAtPosition, &done),
              0);
    EXPECT_EQ(done, bytes.size());
    EXPECT_EQ(VdaOrd73(data), 0);
    EXPECT_EQ(VdaOrd61(info), 0);
    if (commit) {
      EXPECT_EQ(VdaCommitFile(file), 0);
    }
    EXPECT_EQ(VdaOrd61(file), 0);
  }
  std::vector<uint8_t> ReadBack() {
    // Opens the path afresh, so the bytes come from the file on disk and not from handles the
    // writer used.
    VdaHandle file = kVdaNoHandle;
    EXPECT_EQ(VdaOpenFile(path_.c_str(), kVdaFileRead, &file), 0);
    Descriptor d(kVdaDescribeOpenByName, u"Info", kVdaElementStorage);
    VdaHandle info = kVdaNoHandle;
    EXPECT_EQ(VdaOrd60(file, d.object, kVdaModeOpenStorage, &info), 0);
    VdaHandle data = kVdaNoHandle;
    EXPECT_EQ(OpenStream(info, u"Data", &data), 0);
    uint32_t size = 0;
    // Moving to the end reports the position there, which is the stream's size.
    EXPECT_EQ(VdaOrd76(data, 0, kVdaSeekFromEnd, &size), 0);
    // The read starts at the current position, so without going back to the start it would find
    // nothing. The null says that the new position is not wanted.
    EXPECT_EQ(VdaOrd76(data, 0, kVdaSeekFromStart, nullptr), 0);
    std::vector<uint8_t> bytes(size);
    uint32_t done = 0;
    EXPECT_EQ(VdaOrd78(data, bytes.data(), size, kVdaTransferAtPosition, &done), 0);
    EXPECT_EQ(done, size);
    VdaOrd73(data);
    VdaOrd61(info);
    VdaOrd61(file);
    return bytes;
  }

  std::string linuxPath_;
  std::u16string path_;
  int handles_ = 0;
};

TEST_F(VdaStorageTest, ACommittedFileReadsBackByName) {
  WriteFile({1, 2, 3, 4, 5}, true);
  EXPECT_EQ(ReadBack(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  // The system's own check also accepts the file, so the commit wrote a real compound file.
  EXPECT_EQ(StgIsStorageFile(path_.c_str()), S_OK);
}

TEST_F(VdaStorageTest, AFileClosedWithoutCommitLeavesTheOldFileWhole) {
  WriteFile({9, 8, 7}, true);
  // This opens the existing file for creation and closes it without a commit, so creation alone
  // must not empty or replace the target.
  WriteFile({1, 1, 1, 1, 1, 1}, false);
  EXPECT_EQ(ReadBack(), (std::vector<uint8_t>{9, 8, 7}));
}

// A file opened to be changed keeps what it held; a stream rewritten in it
// reaches the file only with the commit, and a missing file is not made.
TEST_F(VdaStorageTest, AFileOpenedToBeChangedIsWrittenOnlyByTheCommit) {
  VdaHandle file = kVdaNoHandle;
  // Opening for change needs an existing file: it answers file not found, gives a null handle and
  // leaves nothing on disk.
  EXPECT_EQ(VdaOpenFile(path_.c_str(), kVdaFileChange, &file), STG_E_FILENOTFOUND);
  EXPECT_EQ(file, kVdaNoHandle);
  EXPECT_FALSE(std::filesystem::exists(linuxPath_));
  WriteFile({9, 8, 7}, true);
  // The order matters. The pass without a commit must still find {9, 8, 7}; after the committed
  // pass the file holds {5, 5}.
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit);
    ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileChange, &file), 0);
    Descriptor d(kVdaDescribeOpenByName, u"Info", kVdaElementStorage);
    VdaHandle info = kVdaNoHandle;
    ASSERT_EQ(VdaOrd60(file, d.object, kVdaModeOpenStorage, &info), 0);
    // "Data" exists already, so creating it again replaces it. After the commit only two bytes are
    // read back, with no third byte left from the old content.
    VdaHandle data = CreateStream(info, u"Data");
    const uint8_t bytes[] = {5, 5};
    uint32_t done = 0;
    ASSERT_EQ(VdaOrd80(data, bytes, 2, kVdaTransferAtPosition, &done), 0);
    EXPECT_EQ(VdaOrd73(data), 0);
    EXPECT_EQ(VdaOrd61(info), 0);
    if (commit) EXPECT_EQ(VdaCommitFile(file), 0);
    EXPECT_EQ(VdaOrd61(file), 0);
    const std::vector<uint8_t> expected =
        commit ? std::vector<uint8_t>{5, 5} : std::vector<uint8_t>{9, 8, 7};
    EXPECT_EQ(ReadBack(), expected);
  }
}

TEST_F(VdaStorageTest, TheCommitReplacesTheFileThroughATemporaryFile) {
  WriteFile({9, 8, 7}, true);
  WriteFile({4, 4}, true);
  EXPECT_EQ(ReadBack(), (std::vector<uint8_t>{4, 4}));
  // No temporary file is left beside the target.
  int files = 0;
  // Counts the files whose names hold the start of this test's name. The target itself is one, so
  // a temporary file named after it and left behind would make two.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(linuxPath_).parent_path())) {
    if (entry.path().filename().string().find("vda-TheCommit") != std::string::npos) ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST_F(VdaStorageTest, ElementsNamedByANumberPairAreDistinct) {
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
  // Both pairs share the first number 2 and differ in the second. Each stream stores its own
  // second number as its only byte, so if the pairs named one element, reading back would give 10
  // for both or fail.
  for (uint16_t second : {9, 10}) {
    Descriptor d(kVdaDescribeCreateByNumber, u"", kVdaElementStream, 2, second);
    VdaHandle s = kVdaNoHandle;
    ASSERT_EQ(VdaOrd72(file, d.object, kVdaModeCreateStream, &s), 0);
    const uint8_t b = static_cast<uint8_t>(second);
    uint32_t done = 0;
    EXPECT_EQ(VdaOrd80(s, &b, 1, kVdaTransferAtPosition, &done), 0);
    VdaOrd73(s);
  }
  for (uint16_t second : {9, 10}) {
    Descriptor d(kVdaDescribeOpenByNumber, u"", kVdaElementStream, 2, second);
    VdaHandle s = kVdaNoHandle;
    ASSERT_EQ(VdaOrd72(file, d.object, kVdaModeOpenStream, &s), 0);
    uint8_t b = 0;
    uint32_t done = 0;
    EXPECT_EQ(VdaOrd78(s, &b, 1, kVdaTransferAtPosition, &done), 0);
    EXPECT_EQ(b, second);
    VdaOrd73(s);
  }
  VdaOrd61(file);
}

TEST_F(VdaStorageTest, MissingElementsAndFilesAnswerFileNotFound) {
  // A value that is no null handle shows that the failed opening resets it; the stream handle
  // below is tested in the same way.
  VdaHandle file = 5;
  EXPECT_EQ(VdaOpenFile(path_.c_str(), kVdaFileRead, &file), STG_E_FILENOTFOUND);
  EXPECT_EQ(file, kVdaNoHandle);
  WriteFile({1}, true);
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileRead, &file), 0);
  VdaHandle s = 5;
  EXPECT_EQ(OpenStream(file, u"Nothing", &s), STG_E_FILENOTFOUND);
  EXPECT_EQ(s, kVdaNoHandle);
  VdaOrd61(file);
}

TEST_F(VdaStorageTest, ClosedHandlesAndForeignObjectsAreRefused) {
  WriteFile({1}, true);
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileRead, &file), 0);
  ASSERT_EQ(VdaOrd61(file), 0);
  // The number is still in the variable, but the first close ended the handle, so a second close
  // is refused and not taken as done.
  EXPECT_EQ(VdaOrd61(file), kVdaErrBadHandle);
  uint32_t done = 0;
  uint8_t b = 0;
  EXPECT_EQ(VdaOrd78(file, &b, 1, kVdaTransferAtPosition, &done), kVdaErrBadHandle);
  VdaHandle s = kVdaNoHandle;
  // Both arguments are wrong here, a closed handle and an address that is no library object. The
  // answer names the object, so it is checked before the handle.
  EXPECT_EQ(VdaOrd72(file, &b, kVdaModeOpenStream, &s), kVdaErrBadObject);
}

TEST_F(VdaStorageTest, TheTransferLimitShowsAShortWrite) {
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
  VdaHandle s = CreateStream(file, u"Short");
  // Set only after the stream exists, and lifted again by TearDown.
  BwVdaSetTransferLimit(3);
  const uint8_t bytes[8] = {};
  uint32_t done = 0;
  // A short write still answers 0: of eight bytes asked for, three are written. Only the count
  // tells, so callers must compare it with the size they passed.
  EXPECT_EQ(VdaOrd80(s, bytes, 8, kVdaTransferAtPosition, &done), 0);
  EXPECT_EQ(done, 3u);
  VdaOrd73(s);
  VdaOrd61(file);
}

TEST_F(VdaStorageTest, PlannedFailuresAreAnsweredByEntryName) {
  // The plan is tied to one entry name, so opening the file in between neither fails nor uses it
  // up.
  BwVdaProbe().PlanFailure("VdaOrd72", kVdaErrorBase + 0x22);
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
  Descriptor d(kVdaDescribeCreateByName, u"S", kVdaElementStream);
  VdaHandle s = 3;
  EXPECT_EQ(VdaOrd72(file, d.object, kVdaModeCreateStream, &s), kVdaErrorBase + 0x22);
  EXPECT_EQ(s, kVdaNoHandle);
  // The failure is spent after one call, and the same descriptor serves again for the call that
  // succeeds.
  EXPECT_EQ(VdaOrd72(file, d.object, kVdaModeCreateStream, &s), 0);
  VdaOrd73(s);
  VdaOrd61(file);
}

// A stream made below a storage interface is an element of the file like
// any other; a planned failure, a kind other than a stream and an empty
// name make none.
TEST_F(VdaStorageTest, AStreamIsCreatedBelowAStorageInterface) {
  constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
  IStorage* root = nullptr;
  ASSERT_EQ(VdaOrd71(file, kVdaInterfaceWrite, &root), 0);
  IStream* stream = nullptr;
  ASSERT_EQ(VdaCreateStreamOnStorage(root, u"Data", kCreate, 0, 0, kVdaElementStream, &stream), 0);
  ASSERT_NE(stream, nullptr);
  const uint8_t bytes[3] = {7, 8, 9};
  ULONG written = 0;
  // Written through the stream interface itself, without a library handle; the bytes are read back
  // by handle at the end.
  EXPECT_EQ(stream->Write(bytes, 3, &written), S_OK);
  stream->Release();
  struct Case {
    const char16_t* name;
    int32_t kind;
    bool planned;
    VdaResult result;
  };
  const Case refused[] = {{u"Planned", kVdaElementStream, true, kVdaErrorBase + 0x22},
                          {u"Storage", kVdaElementStorage, false, kVdaErrBadObject},
                          {u"", kVdaElementStream, false, kVdaErrBadName}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.result);
    if (c.planned) BwVdaProbe().PlanFailure("VdaCreateStreamOnStorage", c.result);
    // Any non-null pointer will do, to show that a refused call sets the out to null; it is not
    // used as a stream.
    stream = reinterpret_cast<IStream*>(root);
    EXPECT_EQ(VdaCreateStreamOnStorage(root, c.name, kCreate, 0, 0, c.kind, &stream), c.result);
    EXPECT_EQ(stream, nullptr);
    // An empty name cannot be looked up, so only the other two are searched for, directly in the
    // storage, to show that no element was made.
    if (*c.name) {
      IStream* made = nullptr;
      EXPECT_EQ(root->OpenStream(c.name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &made),
                STG_E_FILENOTFOUND);
      if (made) made->Release();
    }
  }
  // The reference from VdaOrd71 is separate from the file handle: it is released here, and the
  // handle still needs its own close.
  root->Release();
  ASSERT_EQ(VdaCommitFile(file), 0);
  VdaOrd61(file);

  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileRead, &file), 0);
  Descriptor d(kVdaDescribeOpenByName, u"Data", kVdaElementStream);
  VdaHandle data = kVdaNoHandle;
  ASSERT_EQ(VdaOrd72(file, d.object, kVdaModeOpenStream, &data), 0);
  uint8_t read[4] = {};
  uint32_t done = 0;
  // Four bytes are asked for and the stream holds three, so a read that reaches the end succeeds
  // with the smaller count.
  EXPECT_EQ(VdaOrd78(data, read, 4, kVdaTransferAtPosition, &done), 0);
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(std::vector<uint8_t>(read, read + 3), std::vector<uint8_t>(bytes, bytes + 3));
  VdaOrd73(data);
  VdaOrd61(file);
}

// The element calls are logged with their descriptors' fields.
TEST_F(VdaStorageTest, ElementCallsAreLoggedWithTheirDescriptors) {
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
  Descriptor byNumber(kVdaDescribeCreateByNumber, u"", kVdaElementStream, 2, 9);
  auto* bytes = static_cast<uint8_t*>(byNumber.object);
  const uint16_t option = 2;
  // Written by hand because the constructor takes no option.
  std::memcpy(bytes + kVdaDescriptorOptionAt, &option, 2);
  VdaHandle s = kVdaNoHandle;
  ASSERT_EQ(VdaOrd72(file, byNumber.object, kVdaModeCreateStream, &s), 0);
  VdaOrd73(s);
  Descriptor storage(kVdaDescribeOpenByName, u"Missing", kVdaElementStorage);
  VdaHandle h = kVdaNoHandle;
  EXPECT_EQ(VdaOrd60(file, storage.object, kVdaModeOpenStorage, &h), STG_E_FILENOTFOUND);
  std::vector<std::vector<int64_t>> logged;
  for (const win::StandInCall& call : BwVdaProbe().Calls()) {
    // The log holds all calls in order; opening and closing are filtered out to leave the two
    // element calls.
    if (call.entry == "VdaOrd72" || call.entry == "VdaOrd60") logged.push_back(call.args);
  }
  // Each row is the handle and mode of the call, then the descriptor's kind, type, first number,
  // second number and option. The second call is logged although it found nothing, and its option
  // is 0 without having been written, so that field starts at zero in a new object.
  const std::vector<std::vector<int64_t>> expected = {
      {file, kVdaModeCreateStream, kVdaDescribeCreateByNumber, kVdaElementStream, 2, 9, 2},
      {file, kVdaModeOpenStorage, kVdaDescribeOpenByName, kVdaElementStorage, 0, 0, 0}};
  EXPECT_EQ(logged, expected);
  VdaOrd61(file);
}

TEST_F(VdaStorageTest, TheFormatVersionPropertyReadsBackAtItsOffsets) {
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
  Descriptor d(kVdaDescribeCreateByName, u"FigureData", kVdaElementStorage);
  VdaHandle data = kVdaNoHandle;
  ASSERT_EQ(VdaOrd60(file, d.object, kVdaModeCreateStorage, &data), 0);
  VdaObject property = nullptr;
  // A new storage has no version until one is set, and asking for it is answered as file not
  // found.
  EXPECT_EQ(VdaOrd184(data, 0, kVdaFormatProperty, &property, 0), STG_E_FILENOTFOUND);
  ASSERT_EQ(VdaSetFormatVersion(data, 1, 0), 0);
  ASSERT_EQ(VdaOrd184(data, 0, kVdaFormatProperty, &property, 0), 0);
  // Both start with values other than the expected 1 and 0, so a copy from a wrong offset is less
  // likely to pass.
  uint16_t major = 0, minor = 9;
  std::memcpy(&major, static_cast<uint8_t*>(property) + kVdaFormatMajorAt, 2);
  std::memcpy(&minor, static_cast<uint8_t*>(property) + kVdaFormatMinorAt, 2);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 0);
  // The property is an object of its own that the caller frees, apart from the storage handle.
  VdaFreeObject(property);
  VdaOrd61(data);
  VdaOrd61(file);
}

TEST_F(VdaStorageTest, TheStorageInterfaceOfAHandleIsTheElementItself) {
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
  VdaHandle s = CreateStream(file, u"Seen");
  VdaOrd73(s);
  IStorage* storage = nullptr;
  ASSERT_EQ(VdaOrd71(file, kVdaInterfaceRead, &storage), 0);
  IStream* stream = nullptr;
  // The stream was created through the handle and the file has not been committed, yet the
  // interface finds it: both work on the same open storage and not on a copy.
  EXPECT_EQ(storage->OpenStream(u"Seen", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream),
            S_OK);
  if (stream) stream->Release();
  storage->Release();
  VdaOrd61(file);
}

TEST_F(VdaStorageTest, AFixedStorageClockStampsEveryNewStorage) {
  const FILETIME fixed{0x12345678, 0x01D00000};
  // Set before anything is created, since the times are stamped when a storage is made.
  BwSetStorageClock(&fixed);
  VdaHandle file = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFile(path_.c_str(), kVdaFileCreate, &file), 0);
  Descriptor d(kVdaDescribeCreateByName, u"Info", kVdaElementStorage);
  VdaHandle info = kVdaNoHandle;
  ASSERT_EQ(VdaOrd60(file, d.object, kVdaModeCreateStorage, &info), 0);
  IStorage* storage = nullptr;
  ASSERT_EQ(VdaOrd71(info, kVdaInterfaceRead, &storage), 0);
  STATSTG stat{};
  // Leaving out the name means there is no string in the result to be freed.
  EXPECT_EQ(storage->Stat(&stat, STATFLAG_NONAME), S_OK);
  // One half of each time is compared: the low word of the creation time and the high word of the
  // modification time.
  EXPECT_EQ(stat.ctime.dwLowDateTime, fixed.dwLowDateTime);
  EXPECT_EQ(stat.mtime.dwHighDateTime, fixed.dwHighDateTime);
  storage->Release();
  // Null ends the fixed time, so that it does not reach the tests that follow.
  BwSetStorageClock(nullptr);
  VdaOrd61(info);
  VdaOrd61(file);
}

}  // namespace
