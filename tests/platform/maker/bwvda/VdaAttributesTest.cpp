// File attributes through the file and through its attribute element.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaFileUse.h"
#include "com/Storage.h"
#include "win/Paths.h"

namespace {

// Shared ground for the tests on one file: SetUp makes a plain file and TearDown closes what is
// left in file_ and checks that no attribute element remains open. A test that closes file_ itself
// must set it back to kVdaNoHandle, or TearDown would close the same handle again.
class VdaAttributesTest : public testing::Test {
 protected:
  void SetUp() override {
    BwVdaProbe().Reset();
    // The running test's name is part of the file name, so tests of different names do not share a
    // file or find each other's attributes.
    linuxPath_ = testsupport::TempRoot() + "/attributes-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".bdd";
    std::ofstream(linuxPath_) << "plan";
    path_ = win::WindowsPathFromLinux(linuxPath_);
  }
  void TearDown() override {
    // Closing the file also ends the elements opened on it, so this has to come before the element
    // count is checked. An element on another use must be gone by then through the test itself.
    if (file_ != kVdaNoHandle) VdaCloseFileUse(file_);
    EXPECT_EQ(VdaAttributeElementCount(), 0);
    BwVdaProbe().Reset();
    std::filesystem::remove(linuxPath_);
  }

  // A request for code with a type word; the caller frees it.
  static VdaObject Request(uint32_t code, uint32_t word) {
    VdaObject request = nullptr;
    // A request is an attribute object whose first word is the code and whose second is the type
    // word. Reads through an element write the kept type word back into that second word.
    EXPECT_EQ(VdaCreateObject(1, kVdaTagAttribute, kVdaRequestBytes, &request), 0);
    auto* bytes = static_cast<uint8_t*>(request);
    std::memcpy(bytes, &code, 4);
    std::memcpy(bytes + 4, &word, 4);
    return request;
  }
  static uint32_t WordAt(VdaObject object, size_t at) {
    uint32_t word = 0;
    // Copied byte by byte, so the offset need not be aligned for a 32-bit read.
    std::memcpy(&word, static_cast<const uint8_t*>(object) + at, 4);
    return word;
  }

  std::string linuxPath_;
  std::u16string path_;
  VdaHandle file_ = kVdaNoHandle;
};

TEST_F(VdaAttributesTest, OpenFlagsChooseWritingAndTheStateWordSaysWhetherTheUseWrites) {
  // The flags add up to 0x25, the value the probe is expected to have recorded as the second
  // argument at the end of the test.
  ASSERT_EQ(
      VdaOpenFileByFlags(-1, 0x20 | kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);
  // Starts away from 0, so the 0 expected of a writing use must have been written by the call.
  uint32_t state = 0xFFFF;
  EXPECT_EQ(VdaGetFileStateWord(file_, &state), 0);
  EXPECT_EQ(state, 0u);
  VdaHandle reader = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileByFlags(-1, 0x20 | kVdaOpenAttributes, path_.c_str(), &reader), 0);
  EXPECT_EQ(VdaGetFileStateWord(reader, &state), 0);
  EXPECT_EQ(state & kVdaStateReadsOnly, kVdaStateReadsOnly);
  VdaCloseFileUse(reader);
  // The probe was reset in SetUp, so its first call is the writing open above. Its arguments hold
  // the numbers, -1 and the flags, and not the path.
  const auto calls = BwVdaProbe().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].entry, "VdaOpenFileByFlags");
  EXPECT_EQ(calls[0].args, (std::vector<int64_t>{-1, 0x25}));
}

TEST_F(VdaAttributesTest, AnAttributeWrittenThroughTheElementIsReadThroughTheFileAndTheElement) {
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);
  VdaHandle writer = kVdaNoHandle;
  ASSERT_EQ(VdaOpenAttributeElement(kVdaAttributeWrite, file_, 0, nullptr, &writer, 0), 0);
  // The second word is the type word, which is kept with the value and checked again below.
  VdaObject request = Request(0x31000005, 0x200C);
  const char16_t text[] = u"題";
  // sizeof counts the terminating zero, so one character makes 4 bytes, and the comparison after
  // the read covers the terminator too.
  ASSERT_EQ(VdaWriteElementAttribute(writer, 0x10000, request, text, sizeof text), 0);
  VdaFreeObject(request);

  VdaObject direct = nullptr;
  // The object read back holds the code in its first 4 bytes and the value from offset 4 on.
  ASSERT_EQ(VdaReadFileAttribute(file_, 0x100000, 0x31000005, &direct, 0), 0);
  EXPECT_EQ(WordAt(direct, 0), 0x31000005u);
  EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(direct) + 4, text, sizeof text), 0);
  VdaFreeObject(direct);

  // The type word is left at 0 here, so the 0x200C found after the read can only have come from
  // the kept attribute.
  request = Request(0x31000005, 0);
  VdaObject read = nullptr;
  ASSERT_EQ(VdaReadElementAttribute(writer, 0x100000, request, &read, 0), 0);
  EXPECT_EQ(WordAt(request, 4), 0x200Cu) << "the kept type word comes back in the request";
  VdaFreeObject(read);
  VdaFreeObject(request);

  // Nothing was written under this code. The output still holds the pointer freed above, so the
  // check for null shows that a failed read clears it.
  request = Request(0x31000099, 0);
  EXPECT_EQ(VdaReadElementAttribute(writer, 0x100000, request, &read, 0), kVdaErrNotFound);
  EXPECT_EQ(read, nullptr);
  VdaFreeObject(request);
  EXPECT_EQ(VdaCloseAttributeElement(writer), 0);
  // The first close ended the handle, so a second one is an error and not a silent success.
  EXPECT_EQ(VdaCloseAttributeElement(writer), kVdaErrBadHandle);
}

// The file's times are the library's own: a use that wrote none reads the
// file system's last write as local time at the ninth word (and the
// creation time at the fifth), both bits set in the first word; the
// record of the update time gives its fields. Times a program wrote win.
TEST_F(VdaAttributesTest, TheFilesTimesAreItsLastWriteUnlessAProgramWroteThem) {
  // Years count from 1900 and months from 0, so 2 is March. With tm_isdst at -1, mktime works out
  // itself whether daylight saving applies, which keeps the local hour at 9 in any time zone.
  struct tm local {};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 5;
  local.tm_hour = 9;
  local.tm_min = 7;
  local.tm_sec = 30;
  local.tm_isdst = -1;
  const time_t when = mktime(&local);
  // The first entry is the access time and the second the last write, which is the one the
  // attribute is expected to show.
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, linuxPath_.c_str(), times, 0), 0);
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);

  VdaObject read = nullptr;
  ASSERT_EQ(VdaReadFileAttribute(file_, 0x100000, kVdaFileTimesCode, &read, 0), 0);
  uint32_t size = 0;
  ASSERT_EQ(VdaGetAttributeSize(read, &size), 0);
  // The code word, eight words of 4 bytes, then the update time: 4 + 32 + 16 = 52 bytes. The ninth
  // word after the code therefore starts at offset 36, and the fifth, where the creation time
  // lies, at 20.
  ASSERT_EQ(size, 4 + 32 + kVdaTimeBytes);
  EXPECT_EQ(WordAt(read, 0), kVdaFileTimesCode);
  EXPECT_EQ(WordAt(read, 4), kVdaCreationTimeBit | kVdaUpdateTimeBit);
  VdaRecord record{};
  ASSERT_EQ(VdaConvertToRecord(static_cast<const uint8_t*>(read) + 4 + 32, kVdaTimeBytes, &record),
            0);
  // Puts a 16-bit field together from two bytes, low byte first.
  auto field = [&](size_t at) { return record[at] | (record[at + 1] << 8); };
  EXPECT_EQ(field(kVdaRecordYear), 2024);
  EXPECT_EQ(field(kVdaRecordMonth), 3);
  EXPECT_EQ(field(kVdaRecordDay), 5);
  EXPECT_EQ(field(kVdaRecordHour), 9);
  EXPECT_EQ(field(kVdaRecordMinute), 7);
  EXPECT_EQ(field(kVdaRecordSecond), 30);
  EXPECT_EQ(field(kVdaRecordDayOfWeek), 2) << "a Tuesday";
  // The creation time holds a time too.
  EXPECT_EQ(VdaConvertToRecord(static_cast<const uint8_t*>(read) + 4 + 16, kVdaTimeBytes, &record),
            0);
  VdaFreeObject(read);

  VdaObject request = Request(kVdaFileTimesCode, 0);
  // Four words, so the read gives 4 + 16 = 20 bytes where it gave 52 before: the written value
  // replaces the library's own as a whole and is not merged with it.
  const uint32_t written[] = {kVdaUpdateTimeBit, 1, 2, 3};
  ASSERT_EQ(VdaWriteFileAttribute(file_, 0x10000, request, written, sizeof written), 0);
  VdaFreeObject(request);
  ASSERT_EQ(VdaReadFileAttribute(file_, 0x100000, kVdaFileTimesCode, &read, 0), 0);
  ASSERT_EQ(VdaGetAttributeSize(read, &size), 0);
  EXPECT_EQ(size, 4 + sizeof written);
  VdaFreeObject(read);
}

TEST_F(VdaAttributesTest, AReadingElementRefusesWritesAndGoesWithItsFile) {
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path_.c_str(), &file_), 0);
  VdaHandle reader = kVdaNoHandle;
  ASSERT_EQ(VdaOpenAttributeElement(kVdaAttributeRead, file_, 0, nullptr, &reader, 0), 0);
  // The same request serves both writes below, so their different results come from the handle
  // used and not from the request.
  VdaObject request = Request(0x31000005, 12);
  const uint8_t data[] = {1, 0};
  // The refusal follows from the element's reading mode. The file was not opened for writing
  // either, and still takes the write on the next call.
  EXPECT_EQ(VdaWriteElementAttribute(reader, 0x10000, request, data, 2), kVdaAccessDenied);
  // Through the file the write is taken.
  EXPECT_EQ(VdaWriteFileAttribute(file_, 0x10000, request, data, 2), 0);
  VdaFreeObject(request);
  EXPECT_EQ(VdaAttributeElementCount(), 1);
  VdaCloseFileUse(file_);
  // TearDown must not close this handle a second time.
  file_ = kVdaNoHandle;
  EXPECT_EQ(VdaAttributeElementCount(), 0);
  uint32_t state = 0;
  // The element's handle ended with its file, although the test did not close it.
  EXPECT_EQ(VdaGetElementStateWord(reader, &state), kVdaErrBadHandle);
}

TEST_F(VdaAttributesTest, AUseCountsAsChangedOnceAnAttributeIsWrittenThroughIt) {
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);
  VdaHandle writer = kVdaNoHandle;
  ASSERT_EQ(VdaOpenAttributeElement(kVdaAttributeWrite, file_, 0, nullptr, &writer, 0), 0);
  // A second use of the same file, there to show that the changed flag belongs to a use and not to
  // the file.
  VdaHandle other = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path_.c_str(), &other), 0);
  EXPECT_EQ(VdaFileAttributesChanged(file_), 0);
  EXPECT_EQ(VdaElementAttributesChanged(writer), 0);
  // A read changes nothing.
  VdaObject read = nullptr;
  // The code has no value yet, and the failed read must leave the flag at 0 as well.
  EXPECT_EQ(VdaReadFileAttribute(file_, 0x100000, 0x31000005, &read, 0), kVdaErrNotFound);
  EXPECT_EQ(VdaFileAttributesChanged(file_), 0);

  VdaObject request = Request(0x31000005, 12);
  const uint8_t data[] = {'a', 0};
  ASSERT_EQ(VdaWriteElementAttribute(writer, 0x10000, request, data, 2), 0);
  VdaFreeObject(request);
  // The write went through the element, yet it counts for the use the element was opened on. Both
  // report 1.
  EXPECT_EQ(VdaFileAttributesChanged(file_), 1);
  EXPECT_EQ(VdaElementAttributesChanged(writer), 1);
  EXPECT_EQ(VdaFileAttributesChanged(other), 0) << "each use counts its own writes";

  // A typed object written into the file (as the page setup keeps the
  // printer's name) changes the use too.
  VdaObject object = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagAttribute, 8, &object), 0);
  // The first word of an attribute object is its code, here 0x3110000A with its low byte first.
  // The length is given as 4 because the literal contains a zero byte.
  std::memcpy(object, "\x0A\x00\x10\x31", 4);
  ASSERT_EQ(VdaWriteObject(other, object, kVdaWriteReplace), 0);
  VdaFreeObject(object);
  // This use stayed at 0 when the first one wrote, and its own write is what turns it to 1.
  EXPECT_EQ(VdaFileAttributesChanged(other), 1);

  EXPECT_EQ(VdaCloseAttributeElement(writer), 0);
  // Once the handle is closed the answer is an error and not the last known flag, so a caller has
  // to ask before closing.
  EXPECT_EQ(VdaElementAttributesChanged(writer), kVdaErrBadHandle);
  VdaCloseFileUse(other);
  EXPECT_EQ(VdaFileAttributesChanged(other), kVdaErrBadHandle);
}

TEST_F(VdaAttributesTest, AnElementBelongsToEveryUseOfItsFileAndToNoOther) {
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);
  VdaHandle element = kVdaNoHandle;
  ASSERT_EQ(VdaOpenAttributeElement(kVdaAttributeRead, file_, 0, nullptr, &element, 0), 0);
  VdaHandle sameFile = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path_.c_str(), &sameFile), 0);
  // The same file reached through a link is still the same file.
  const std::string linked = linuxPath_ + ".link";
  // Creating the link would throw if one were left over from an earlier run that stopped halfway.
  std::filesystem::remove(linked);
  std::filesystem::create_symlink(linuxPath_, linked);
  VdaHandle throughLink = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, win::WindowsPathFromLinux(linked).c_str(),
                               &throughLink),
            0);
  const std::string otherPath = linuxPath_ + ".other";
  // The other file has the same contents as the first, so equal bytes must not be enough to count
  // as the same file.
  std::ofstream(otherPath) << "plan";
  VdaHandle otherFile = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, win::WindowsPathFromLinux(otherPath).c_str(),
                               &otherFile),
            0);

  // The answer 0 means that the element is of that file and 1 that it is not, the reverse of a
  // truth value. Bad handles give an error code instead.
  EXPECT_EQ(VdaElementIsOfFile(element, file_), 0);
  EXPECT_EQ(VdaElementIsOfFile(element, sameFile), 0);
  EXPECT_EQ(VdaElementIsOfFile(element, throughLink), 0);
  EXPECT_EQ(VdaElementIsOfFile(element, otherFile), 1);
  EXPECT_EQ(VdaElementIsOfFile(element, kVdaNoHandle), kVdaErrBadHandle);
  EXPECT_EQ(VdaElementIsOfFile(file_, file_), kVdaErrBadHandle) << "a file is no element";

  // The uses are closed before the other file and the link are removed. The element is left for
  // last and is still open after them, since it was opened on file_.
  VdaCloseFileUse(otherFile);
  VdaCloseFileUse(throughLink);
  VdaCloseFileUse(sameFile);
  std::filesystem::remove(otherPath);
  std::filesystem::remove(linked);
  EXPECT_EQ(VdaCloseAttributeElement(element), 0);
}

TEST_F(VdaAttributesTest, TheElementsCodesOfTheFilesTextsNameTheTextsTheFileKeeps) {
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);
  VdaHandle writer = kVdaNoHandle;
  ASSERT_EQ(VdaOpenAttributeElement(kVdaAttributeWrite, file_, 0, nullptr, &writer, 0), 0);
  // Two codes for the same text: the one used through an element and the one under which the file
  // keeps it.
  struct Case {
    uint32_t element;
    uint32_t kept;
  };
  // The first two rows lead to the same kept code, so the second row overwrites what the first one
  // left.
  const Case cases[] = {
      {0x30000001, 0x10000009}, {0x30000003, 0x10000009}, {0x31000002, 0x1000000C},
      {0x31000011, 0x10000001}, {0x31000012, 0x10000002}, {0x31000013, 0x10000003},
  };
  // Counted up before each of the two writes in a round, so the six rows write 1 to 12. As no
  // value repeats, a stale text from an earlier write cannot pass for the new one.
  uint8_t byte = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.element);
    // Written through the element under its code, read from the file under
    // the file's: the code asked for comes back in the first word.
    ++byte;
    VdaObject request = Request(c.element, 12);
    ASSERT_EQ(VdaWriteElementAttribute(writer, 0x10000, request, &byte, 1), 0);
    VdaFreeObject(request);
    VdaObject read = nullptr;
    ASSERT_EQ(VdaReadFileAttribute(file_, 0x100000, c.kept, &read, 0), 0);
    EXPECT_EQ(WordAt(read, 0), c.kept);
    EXPECT_EQ(static_cast<const uint8_t*>(read)[4], byte);
    VdaFreeObject(read);
    // And back: written under the file's code, read under the element's.
    ++byte;
    request = Request(c.kept, 12);
    ASSERT_EQ(VdaWriteFileAttribute(file_, 0x10000, request, &byte, 1), 0);
    VdaFreeObject(request);
    // The request asks with type word 0, so the 12 checked below has to come from the write made
    // under the file's code.
    request = Request(c.element, 0);
    ASSERT_EQ(VdaReadElementAttribute(writer, 0x100000, request, &read, 0), 0);
    EXPECT_EQ(WordAt(request, 4), 12u) << "the type word goes with the text";
    EXPECT_EQ(WordAt(read, 0), c.element);
    EXPECT_EQ(static_cast<const uint8_t*>(read)[4], byte);
    VdaFreeObject(read);
    VdaFreeObject(request);
    // The direct read of the file accepts the element's code as well and finds the same text.
    ASSERT_EQ(VdaReadAttribute(file_, c.element, &read), 0);
    EXPECT_EQ(static_cast<const uint8_t*>(read)[4], byte);
    VdaFreeObject(read);
  }
  // Other codes stay apart.
  VdaObject read = nullptr;
  // These two codes differ in the same way as the pairs above but have no row in the table.
  // Neither finds anything after the writes, so the pairing holds for particular codes and not for
  // a whole range.
  EXPECT_EQ(VdaReadFileAttribute(file_, 0x100000, 0x31000016, &read, 0), kVdaErrNotFound);
  EXPECT_EQ(VdaReadFileAttribute(file_, 0x100000, 0x10000016, &read, 0), kVdaErrNotFound);
  EXPECT_EQ(VdaCloseAttributeElement(writer), 0);
}

}  // namespace

namespace {

// A container file at the fixture's path holding one stream "Body" with
// "plan"; the attributes a use writes then outlive the use.
class VdaKeptAttributesTest : public VdaAttributesTest {
 protected:
  void SetUp() override {
    // The base has to run first: it sets path_ and writes the plain file that STGM_CREATE then
    // replaces with a container.
    VdaAttributesTest::SetUp();
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(path_.c_str()),
                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    IStream* body = nullptr;
    ASSERT_EQ(storage->CreateStream(u"Body", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                    0, &body),
              S_OK);
    ULONG written = 0;
    body->Write("plan", 4, &written);
    // The stream and then the storage are released, as both were opened for exclusive use and
    // would block the opens in the tests.
    body->Release();
    storage->Release();
  }

  void WriteThroughElement(VdaHandle file, uint32_t code, uint32_t word, const void* data,
                           uint32_t size) {
    // Opens a writing element on the given use, writes one value and closes the element again, so
    // the caller has only the file to close. A failed ASSERT returns from this helper alone and
    // does not stop the calling test.
    VdaHandle writer = kVdaNoHandle;
    ASSERT_EQ(VdaOpenAttributeElement(kVdaAttributeWrite, file, 0, nullptr, &writer, 0), 0);
    VdaObject request = Request(code, word);
    EXPECT_EQ(VdaWriteElementAttribute(writer, 0x10000, request, data, size), 0);
    VdaFreeObject(request);
    EXPECT_EQ(VdaCloseAttributeElement(writer), 0);
  }

  std::string BodyText() {
    // Reads the stream through the storage calls and not through the attribute library, for an
    // independent view of the file. A file that is no container gives the marker text and a
    // missing stream gives an empty text, so a failed comparison tells the two apart.
    IStorage* storage = nullptr;
    if (StgOpenStorage(reinterpret_cast<LPCOLESTR>(path_.c_str()), nullptr,
                       STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &storage) != S_OK)
      return "(no container)";
    IStream* body = nullptr;
    std::string text;
    if (storage->OpenStream(u"Body", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &body) == S_OK) {
      char buffer[16] = {};
      ULONG read = 0;
      body->Read(buffer, sizeof buffer, &read);
      // Takes only the bytes that were read, as the stream holds no terminating zero. The buffer
      // limits the text to 16 bytes, enough for the 4 written in SetUp.
      text.assign(buffer, read);
      body->Release();
    }
    storage->Release();
    return text;
  }
};

TEST_F(VdaKeptAttributesTest, AContainerFileKeepsTheAttributesALaterUseReads) {
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);
  const char16_t author[] = u"山田";
  WriteThroughElement(file_, 0x31000004, 0x200C, author, sizeof author);
  // Six 16-bit words, 12 bytes in all, compared as raw bytes after the file is opened again.
  const uint16_t date[] = {2024, 3, 5, 9, 7, 0};
  VdaObject request = Request(0x10000008, 7);
  ASSERT_EQ(VdaWriteFileAttribute(file_, 0x10000, request, date, sizeof date), 0);
  VdaFreeObject(request);
  // The use has to be closed before the next open, so that what is read afterwards comes from the
  // container and not from a use still in memory.
  ASSERT_EQ(VdaCloseFileUse(file_), 0);
  file_ = kVdaNoHandle;

  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path_.c_str(), &file_), 0);
  VdaObject read = nullptr;
  ASSERT_EQ(VdaReadFileAttribute(file_, 0x100000, 0x31000004, &read, 0), 0);
  uint32_t size = 0;
  ASSERT_EQ(VdaGetAttributeSize(read, &size), 0);
  // Two characters and the terminating zero take 6 bytes, and the code word in front makes 10.
  ASSERT_EQ(size, 4 + sizeof author);
  EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(read) + 4, author, sizeof author), 0);
  VdaFreeObject(read);
  // The type word and the alias codes come back as a fresh use asks.
  VdaHandle reader = kVdaNoHandle;
  ASSERT_EQ(VdaOpenAttributeElement(kVdaAttributeRead, file_, 0, nullptr, &reader, 0), 0);
  // Asked with type word 0, so the 7 must have been kept in the file beside the value.
  request = Request(0x10000008, 0);
  ASSERT_EQ(VdaReadElementAttribute(reader, 0x100000, request, &read, 0), 0);
  EXPECT_EQ(WordAt(request, 4), 7u);
  EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(read) + 4, date, sizeof date), 0);
  VdaFreeObject(read);
  VdaFreeObject(request);
  EXPECT_EQ(VdaCloseAttributeElement(reader), 0);
  EXPECT_EQ(VdaFileAttributesChanged(file_), 0) << "read from the file, not written by this use";
  // The use is closed before BodyText opens the container, which asks for it with writing by
  // others denied.
  ASSERT_EQ(VdaCloseFileUse(file_), 0);
  file_ = kVdaNoHandle;
  EXPECT_EQ(BodyText(), "plan") << "the file's own streams stay as they were";
}

// While another use has the file open, the file is not replaced under it:
// that use keeps the file it holds locked, and the attributes go with the
// writing use.
TEST_F(VdaKeptAttributesTest, AFileAnotherUseHoldsIsNotReplacedUnderIt) {
  // Opened before the writing use and closed after it, so it holds the file at the moment the
  // writer closes.
  VdaHandle other = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path_.c_str(), &other), 0);
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);
  const uint8_t data[] = {1, 2};
  VdaObject request = Request(0x31000004, 0);
  ASSERT_EQ(VdaWriteFileAttribute(file_, 0x10000, request, data, sizeof data), 0);
  VdaFreeObject(request);
  // The inode number identifies the file itself. Had a new file been put in place under the same
  // name, the number would differ after the close.
  struct stat before {};
  ASSERT_EQ(stat(linuxPath_.c_str(), &before), 0);
  ASSERT_EQ(VdaCloseFileUse(file_), 0);
  file_ = kVdaNoHandle;
  struct stat after {};
  ASSERT_EQ(stat(linuxPath_.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file the other use holds stays in place";
  uint32_t state = 0;
  // Closing the writer must not hide the remaining use: the state asked for by path still says
  // that the file is in use.
  ASSERT_EQ(VdaFileState(path_.c_str(), &state), 0);
  EXPECT_EQ(state, kVdaStateInUse) << "the other use is still seen";
  EXPECT_EQ(VdaCloseFileUse(other), 0);
}

TEST_F(VdaKeptAttributesTest, WritesOfAUseWithoutTheWriteGoWithTheUse) {
  // Opened without kVdaOpenWrite. The write below is accepted all the same, but it lasts only as
  // long as the use, even though a container could keep it.
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path_.c_str(), &file_), 0);
  const uint8_t data[] = {1, 2};
  VdaObject request = Request(0x31000004, 0);
  ASSERT_EQ(VdaWriteFileAttribute(file_, 0x10000, request, data, sizeof data), 0);
  VdaFreeObject(request);
  ASSERT_EQ(VdaCloseFileUse(file_), 0);
  file_ = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path_.c_str(), &file_), 0);
  VdaObject read = nullptr;
  // The file is the same container as in the tests above, so the missing attribute comes from the
  // open flags and not from the kind of file.
  EXPECT_EQ(VdaReadFileAttribute(file_, 0x100000, 0x31000004, &read, 0), kVdaErrNotFound);
}

TEST_F(VdaAttributesTest, APlainFileKeepsAttributesOnlyWhileItsUseIsOpen) {
  // Here the use does ask to write, but the fixture's file is plain text with no place for
  // attributes, so they end when the use is closed.
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes | kVdaOpenWrite, path_.c_str(), &file_), 0);
  const uint8_t data[] = {1, 2};
  VdaObject request = Request(0x31000004, 0);
  ASSERT_EQ(VdaWriteFileAttribute(file_, 0x10000, request, data, sizeof data), 0);
  VdaFreeObject(request);
  ASSERT_EQ(VdaCloseFileUse(file_), 0);
  file_ = kVdaNoHandle;
  // Read as raw bytes after the close, so anything the library had added to the 4 bytes from SetUp
  // would show.
  std::ifstream in(linuxPath_, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "plan") << "bytes untouched";
  ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path_.c_str(), &file_), 0);
  VdaObject read = nullptr;
  EXPECT_EQ(VdaReadFileAttribute(file_, 0x100000, 0x31000004, &read, 0), kVdaErrNotFound);
}

}  // namespace
