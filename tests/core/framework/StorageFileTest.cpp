// The file-information object over the typed-data library: opening and
// closing, error numbers, and attributes through the file and its element.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BxFileInfo.h"
#include "ProcessStateGuard.h"
#include "StorageFile.h"
#include "TestSupport.h"
#include "bwdoc/DocProp.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaData.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaLibrary.h"
#include "com/Storage.h"
#include "win/ByteOrder.h"
#include "win/Paths.h"

namespace {

// Gives each test a small plain file of its own and checks at the end that the test left no file
// use or element open. Tests reach the file through CStorageFile or through a use from OpenUse,
// which they close themselves.
class StorageFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clears the library's record of calls and its planned failures, so that none passes from one
    // test to another.
    guard_.Reset([] { BwVdaProbe().Reset(); });
    // Counted before the test opens anything, so the check at the end compares with this number
    // and not with zero.
    uses_ = VdaFileUseCount();
    linuxPath_ = testsupport::TempRoot() + "/storage-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name() + ".bdd";
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // a test opens it.
    std::ofstream(linuxPath_) << "plan";
    path_ = win::WindowsPathFromLinux(linuxPath_).c_str();
    guard_.AtEnd([this] {
      EXPECT_EQ(VdaFileUseCount(), uses_) << "every use closed";
      EXPECT_EQ(VdaAttributeElementCount(), 0) << "every element closed";
      std::filesystem::remove(linuxPath_);
    });
  }
  // The steps left for the end use `uses_` and `linuxPath_`. `guard_` is declared before them and
  // so destroyed after them, which is why it has to be released here while they still exist.
  void TearDown() override { guard_.Release(); }

  // A use of the test's file, as a document bound to its file holds one.
  VdaHandle OpenUse() {
    VdaHandle use = kVdaNoHandle;
    // An expectation and not an assertion, because a function that returns a value cannot leave
    // through ASSERT_EQ. If the opening fails, the failure is noted and the caller gets the handle
    // as the library left it.
    EXPECT_EQ(VdaOpenFileUse(path_, kVdaAccessShared, kVdaShareDenyWrite, &use), 0);
    return use;
  }

  testsupport::ProcessStateGuard guard_;
  int uses_ = 0;
  std::string linuxPath_;
  CBxWString path_;
};

TEST(StorageErrors, LibraryStatusesMapToTheirErrorNumbers) {
  struct Case {
    uint32_t status;
    int error;
  };
  // Statuses with the top bit set are failures, the others success, so 0, 1 and 0x7FFFFFFF give 0.
  // Several statuses may share a number, as 0x80030008 and 0x8007000E share -6. A failure without
  // a number of its own, such as 0x800F0001, gives -255.
  const Case cases[] = {
      {0x80030002, -13},
      {0x80030008, -6},
      {0x8007000E, -6},
      {0x80030050, -34},
      {0x80030057, -37},
      {0x800300FC, -1},
      {0x800F0022, -1},
      {0x80030106, -17},
      {0x800706F9, -25},
      {0x800F0000, -8},
      {0x800F0006, -24},
      {0x800F0007, -4},
      {0x800F000D, -5},
      {0x800F000E, -31},
      {0x800F0016, -11},
      {0x800F001C, -16},
      {0x800F001E, -2},
      {0x800F001F, -3},
      {0x800F0021, -19},
      {0x800F0025, -15},
      {0x800F0029, -20},
      {0x800F002B, -23},
      {0x800F002C, -21},
      {0x800F002D, -22},
      {0x800F0033, -30},
      {0x800F0034, -27},
      {0x800F0035, -28},
      {0x800F0036, -29},
      {0x800F0037, -33},
      {0x800F0038, -32},
      {0x800F003A, -36},
      {0x800FF000, -35},
      {0x80004005, -255},
      {0x800F0001, -255},
      {0, 0},
      {1, 0},
      {0x7FFFFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.status);
    // The table holds unsigned values because a literal such as 0x80030002 does not fit a signed
    // 32-bit integer. The cast gives the library's own result type.
    EXPECT_EQ(MapStorageError(static_cast<VdaResult>(c.status)), c.error);
  }
}

TEST_F(StorageFileTest, ABadModeIsRefusedWithoutALibraryCall) {
  CStorageFile file;
  // Making the object already uses the library, so the record is cleared after that and holds just
  // what Open does.
  BwVdaProbe().Reset();
  EXPECT_EQ(file.Open(path_, 12, 2), -255);
  EXPECT_EQ(file.Open(path_, 0x40, 2), -255);
  EXPECT_TRUE(BwVdaProbe().Calls().empty());
  EXPECT_EQ(file.Close(), -7);
}

TEST_F(StorageFileTest, OpenAnswersWhetherTheFileCanBeEditedAndPassesItsFlags) {
  CStorageFile first;
  BwVdaProbe().Reset();
  // Open has two good answers: 1 when the file can be edited, 0 when it is open but cannot be.
  EXPECT_EQ(first.Open(path_, 0x22, 2), 1);
  const auto calls = BwVdaProbe().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].entry, "VdaOpenFileByFlags");
  EXPECT_EQ(calls[0].args, (std::vector<int64_t>{-1, 0x20000025}));
  // The refused second Open must leave the first file alone, as the Close of `first` further down
  // still gives 0.
  EXPECT_EQ(first.Open(path_, 2, 2), -255) << "a file is open already";
  CStorageFile second;
  // `first` has to stay open up to here. The same arguments gave it 1, and the 0 comes from its
  // hold on the file.
  EXPECT_EQ(second.Open(path_, 2, 2), 0) << "another use holds the write";
  CStorageFile reader;
  BwVdaProbe().Reset();
  EXPECT_EQ(reader.Open(path_, 0x32, 1), 0);
  EXPECT_EQ(BwVdaProbe().Calls()[0].args, (std::vector<int64_t>{-1, 0x10000024}));
  EXPECT_EQ(first.Close(), 0);
  EXPECT_EQ(second.Close(), 0);
  EXPECT_EQ(reader.Close(), 0);
  // A file whose folder is missing: the path is not found (-3); a missing
  // file in a folder that exists is not found (-13).
  CStorageFile missing;
  EXPECT_EQ(missing.Open(CBxWString(u"Z:\\no-such-folder\\x.bdd"), 2, 2), -3);
  EXPECT_EQ(missing.Open(CBxWString((std::u16string(path_.str()) + u".none").c_str()), 2, 2), -13);
}

TEST_F(StorageFileTest, LibraryFailuresOfOpenBecomeErrorNumbers) {
  struct Case {
    uint32_t status;
    int error;
  };
  for (const Case& c : {Case{0x8007000E, -6}, Case{0x80030008, -6}, Case{0x800F0007, -4}}) {
    SCOPED_TRACE(c.error);
    // A planned failure serves for one call of the named entry, after which the entry works again.
    // It is planned before the call under test, so nothing in between may call the same entry.
    BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(c.status));
    CStorageFile file;
    EXPECT_EQ(file.Open(path_, 2, 2), c.error);
    EXPECT_EQ(file.Close(), -7) << "nothing was opened";
  }
  // The state flag cannot be read: the file is closed again.
  BwVdaProbe().PlanFailure("VdaGetFileStateWord", static_cast<int32_t>(0x800F0007));
  // The file itself opens here and the step after it fails. Open then has to give the file back
  // before it reports -4, or the count of uses would stay one higher.
  CStorageFile file;
  EXPECT_EQ(file.Open(path_, 2, 2), -4);
  EXPECT_EQ(VdaFileUseCount(), uses_);
}

TEST_F(StorageFileTest, CloseOnAnAttachedHandleClosesNothingOfTheFileAndResetsTheObject) {
  const VdaHandle use = OpenUse();
  {
    // The object lives in a block of its own, so that its destructor has run as well before the
    // use is checked below.
    CStorageFile file;
    file.Attach(use);
    // Setting the text opens the attribute element by itself; no OpenAttributeElement comes before
    // it.
    ASSERT_EQ(file.SetText31000005(CBxWString(u"題名")), 0);
    EXPECT_TRUE(file.HasWritten());
    EXPECT_EQ(VdaAttributeElementCount(), 1);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.FileHandle(), kVdaNoHandle);
    EXPECT_FALSE(file.HasWritten());
    EXPECT_EQ(VdaAttributeElementCount(), 0) << "its own element is closed";
    // After the first Close the object has nothing open, so a second one answers -7 and not 0.
    EXPECT_EQ(file.Close(), -7);
  }
  int32_t writes = -1;
  // The count is not compared. That the call succeeds shows that the handle is still known to the
  // library.
  EXPECT_EQ(VdaFileUseWrites(use, &writes), 0) << "the use is still open";
  VdaObject attribute = nullptr;
  // The text written through the element is found in the file through the test's own use, so
  // closing the object did not lose it.
  EXPECT_EQ(VdaReadAttribute(use, 0x31000005, &attribute), 0);
  VdaFreeObject(attribute);
  VdaCloseFileUse(use);
}

TEST_F(StorageFileTest, ABusyObjectAnswersMinusTen) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  file.SetBusy(true);
  EXPECT_EQ(file.Close(), -10);
  EXPECT_EQ(file.CloseStream(), -10);
  // A free object that already has a file open answers -255 to Open. Here it answers -10, so the
  // busy test comes first.
  EXPECT_EQ(file.Open(path_, 2, 2), -10);
  // None of the refused calls dropped the file, and once the object is free again the same file
  // closes normally.
  EXPECT_NE(file.FileHandle(), kVdaNoHandle);
  file.SetBusy(false);
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(StorageFileTest, AProtectedAttributeReadThroughTheElementGivesMinus26) {
  const VdaHandle use = OpenUse();
  CStorageFile file;
  file.Attach(use);
  // Opened for writing, so that the two attributes can be set through it and read back through the
  // same element.
  ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementWrite), 0);
  const char16_t text[] = u"秘";
  // Bit 5 of the sixth byte of the request: 0x2000 in its type word.
  ASSERT_EQ(file.SetAttribute(0x31000005, 0x200C, sizeof text, text), 0);
  // The same type word and text under a code that starts with 2. It differs from the one above in
  // the code alone, which shows that the refusal depends on both the bit and the code.
  ASSERT_EQ(file.SetAttribute(0x21000005, 0x200C, sizeof text, text), 0);
  CBxWString out(u"before");
  EXPECT_EQ(file.GetText31000005(out), -26);
  // A refused read leaves the caller's text as it was.
  EXPECT_EQ(out.str(), u"before");
  EXPECT_EQ(file.GetAttributeText(out, 0x21000005, CStorageFile::kRouteElement), 0)
      << "only the 0x3xxxxxxx codes are protected";
  EXPECT_EQ(out.str(), u"秘");
  // Read directly from the file the attribute is not refused.
  EXPECT_EQ(file.GetAttributeText(out, 0x31000005, CStorageFile::kRouteFile), 0);
  EXPECT_EQ(file.Close(), 0);
  VdaCloseFileUse(use);
}

TEST_F(StorageFileTest, ThePrinterNameTheDocumentsFileKeepsReadsBackAsText) {
  const VdaHandle use = OpenUse();
  // The attribute as the page setup writes it into the document's open
  // file: the code, then the name in 100 UTF-16 units.
  VdaObject object = nullptr;
  // The object takes 4 bytes for the code and 200 for the 100 units of the name.
  ASSERT_EQ(VdaCreateObject(1, kVdaTagAttribute, 4 + 200, &object), 0);
  auto* bytes = static_cast<uint8_t*>(object);
  win::PutU32LE(bytes, 0x3110000A);
  const std::u16string name = u"Office レーザー";
  // The name has 11 units and so fills 22 of the 200 bytes. The text read back has to end there
  // and not run on to the hundredth unit.
  for (size_t i = 0; i < name.size(); ++i) win::PutU16LE(bytes + 4 + 2 * i, name[i]);
  ASSERT_EQ(VdaWriteObject(use, object, kVdaWriteReplace), 0);
  VdaFreeObject(object);

  CStorageFile file;
  file.Attach(use);
  CBxWString read;
  EXPECT_EQ(file.GetText3110000A(read), 0);
  EXPECT_EQ(read.str(), name);
  EXPECT_EQ(file.Close(), 0);
  VdaCloseFileUse(use);
}

TEST_F(StorageFileTest, TextsRoundTripThroughTheFileAndTheTranslatedCodes) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  // The translated route reads the code the file keeps the text under.
  ASSERT_EQ(file.SetAttributeText(CBxWString(u"作成者"), 0x10000001, CStorageFile::kRouteFile), 0);
  CBxWString out;
  EXPECT_EQ(file.GetText31000011(out), 0);
  EXPECT_EQ(out.str(), u"作成者");
  EXPECT_EQ(file.GetAttributeText(out, 0x10000001, CStorageFile::kRouteFile), 0);
  EXPECT_EQ(out.str(), u"作成者");
  // An empty text is not a missing one. Reading it gives 0 and empties the target, while an
  // attribute that is not there gives -11.
  ASSERT_EQ(file.SetAttributeText(CBxWString(), 0x1000000C, CStorageFile::kRouteFile), 0);
  out = u"before";
  EXPECT_EQ(file.GetText31000002(out), 0);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(file.GetText31000013(out), -11) << "a missing attribute";
  // A route number that is none of the known ones is refused as a bad argument.
  EXPECT_EQ(file.GetAttributeText(out, 0x10000001, 7), -255);
  EXPECT_FALSE(file.HasWritten()) << "nothing went through the element";
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(StorageFileTest, TheNumberOf3100000AIsDividedBy100000) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementWrite), 0);
  std::array<uint8_t, 8> value{};
  // 1234567890123 / 100000 is 12345678.90123, and the fraction is cut off. The value does not fit
  // 32 bits, so a read of its low half alone would give another number.
  const uint64_t stored = 1234567890123;
  // The value is stored as 64 bits with the low half first.
  win::PutU32LE(value.data(), static_cast<uint32_t>(stored));
  win::PutU32LE(value.data() + 4, static_cast<uint32_t>(stored >> 32));
  ASSERT_EQ(file.SetAttribute(0x3100000A, 20, 8, value.data()), 0);
  int64_t number = 0;
  EXPECT_EQ(file.GetNumber3100000A(&number), 0);
  EXPECT_EQ(number, 12345678);
  // The same bytes cut to 4. The getter must refuse them, because it would otherwise read 4 bytes
  // past the value.
  ASSERT_EQ(file.SetAttribute(0x3100000A, 20, 4, value.data()), 0);
  EXPECT_EQ(file.GetNumber3100000A(&number), -255) << "a value shorter than 64 bits";
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(StorageFileTest, WithoutAFileTheElementCannotBeOpened) {
  CStorageFile file;
  int flag = 0;
  EXPECT_EQ(file.GetStateFlag(&flag), -7);
  // Each call has its own answer when there is no file: -7 from the state flag and from
  // SetAttribute, -9 from opening the element.
  EXPECT_EQ(file.OpenAttributeElement(CStorageFile::kElementRead), -9);
  // Also without a file, yet -255 and not -9, so the mode is checked before the file.
  EXPECT_EQ(file.OpenAttributeElement(5), -255);
  CBxWString out;
  // The getter tries to open the element itself and passes on the -9 it meets.
  EXPECT_EQ(file.GetText3110000A(out), -9);
  EXPECT_EQ(file.SetAttribute(0x31000005, 12, 0, nullptr), -7);
  // OpenUse does not use this entry, so the failure waits for the OpenAttributeElement below. That
  // answers -9 again, not the -4 which this status has in the table of errors.
  BwVdaProbe().PlanFailure("VdaOpenAttributeElement", static_cast<int32_t>(0x800F0007));
  const VdaHandle use = OpenUse();
  file.Attach(use);
  EXPECT_EQ(file.OpenAttributeElement(CStorageFile::kElementRead), -9);
  EXPECT_EQ(file.Close(), 0);
  VdaCloseFileUse(use);
}

TEST_F(StorageFileTest, RawValuesAndObjectsComeBackAsTheLibrarysObjects) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementWrite), 0);
  // A list of object references: its first word the count (none here).
  VdaObject list = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagList, 4, &list), 0);
  ASSERT_EQ(file.SetAttribute(0x3110000D, 0, 4, list), 0);
  // The object can be freed at once: SetAttribute has written its value, and the caller still owns
  // the object it passed.
  VdaFreeObject(list);
  const uint8_t value[] = {7, 0, 0, 0};
  ASSERT_EQ(file.SetAttribute(0x31000009, 3, sizeof value, value), 0);
  struct Case {
    uint32_t code;
    int (CStorageFile::*get)(VdaObject*);
    uint8_t first;
  };
  // The getters hand over an object of the library, which the caller frees. One value came from a
  // library object and one from plain bytes, and both come back in the same form.
  for (const Case& c : {Case{0x3110000D, &CStorageFile::GetObject3110000D, 0},
                        Case{0x31000009, &CStorageFile::GetValue31000009, 7}}) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    VdaObject read = nullptr;
    ASSERT_EQ((file.*c.get)(&read), 0);
    uint32_t size = 0;
    ASSERT_EQ(VdaGetAttributeSize(read, &size), 0);
    // The size counts the 4 bytes of the code and the 4 of the value, so the value starts at byte
    // 4.
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(win::ReadU32LE(static_cast<const uint8_t*>(read)), c.code);
    EXPECT_EQ(static_cast<const uint8_t*>(read)[4], c.first);
    VdaFreeObject(read);
  }
  // A pointer that is not null and is not followed. It shows that a failed read sets the result to
  // null and does not leave it as it was.
  VdaObject missing = reinterpret_cast<VdaObject>(1);
  EXPECT_EQ(file.GetValue3100000E(&missing), -11);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(file.Close(), 0);
}

// Counts the calls recorded since the probe was last reset, so a test resets it just before the
// step it wants to count.
int CallsOf(std::string_view entry) {
  int count = 0;
  for (const auto& call : BwVdaProbe().Calls()) count += call.entry == entry ? 1 : 0;
  return count;
}

// A value of 0x10000008: its first word says which times it holds, the
// times lie at its fifth and ninth words (16 bytes each, SYSTEMTIME order).
std::vector<uint8_t> TimesValue(uint32_t present, size_t size = 48) {
  // The two times lie at bytes 16 to 31 and 32 to 47, which makes 48 bytes. A smaller size leaves
  // out the words that no longer fit: at 31 bytes the last word of the first time is missing.
  std::vector<uint8_t> value(size);
  if (size >= 4) win::PutU32LE(value.data(), present);
  // The third number is the day of the week, before the day: 29 February 2024 was a Thursday, 4.
  const uint16_t first[] = {2024, 2, 4, 29, 9, 15, 30, 250};
  const uint16_t second[] = {2026, 12, 3, 16, 15, 40, 27, 0};
  for (size_t i = 0; i < 8; ++i) {
    if (16 + 2 * i + 2 <= size) win::PutU16LE(value.data() + 16 + 2 * i, first[i]);
    if (32 + 2 * i + 2 <= size) win::PutU16LE(value.data() + 32 + 2 * i, second[i]);
  }
  return value;
}

// Takes the date and time out of a record for comparing. The day of the week and the milliseconds
// of the source are left out.
std::array<uint16_t, 6> DateOf(const VdaRecord& record) {
  return {win::ReadU16LE(record.data() + kVdaRecordYear),
          win::ReadU16LE(record.data() + kVdaRecordMonth),
          win::ReadU16LE(record.data() + kVdaRecordDay),
          win::ReadU16LE(record.data() + kVdaRecordHour),
          win::ReadU16LE(record.data() + kVdaRecordMinute),
          win::ReadU16LE(record.data() + kVdaRecordSecond)};
}

TEST_F(StorageFileTest, TheTwoTimesOf10000008AreChosenByTheirSelectorBits) {
  CStorageFile file;
  VdaRecord record{};
  EXPECT_EQ(file.GetRecord10000008(&record, 64), -7);
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  // 64 marks the first time as present and 512 the second. The same numbers serve as selectors
  // when a time is asked for.
  std::vector<uint8_t> value = TimesValue(64 | 512);
  ASSERT_EQ(file.SetAttribute(0x10000008, 0, static_cast<uint32_t>(value.size()), value.data()), 0);
  ASSERT_EQ(file.GetRecord10000008(&record, 64), 0);
  EXPECT_EQ(DateOf(record), (std::array<uint16_t, 6>{2024, 2, 29, 9, 15, 30}));
  EXPECT_EQ(win::ReadU16LE(record.data() + kVdaRecordHoldsTime), 1);
  ASSERT_EQ(file.GetRecord10000008(&record, 512), 0);
  EXPECT_EQ(DateOf(record), (std::array<uint16_t, 6>{2026, 12, 16, 15, 40, 27}));

  // A time whose bit the first word lacks is not there.
  value = TimesValue(64);
  ASSERT_EQ(file.SetAttribute(0x10000008, 0, static_cast<uint32_t>(value.size()), value.data()), 0);
  // Filled with a pattern, so that a failed call which wrote even a part of the record is noticed.
  record.fill(0xEE);
  const VdaRecord kept = record;
  EXPECT_EQ(file.GetRecord10000008(&record, 512), -255);
  EXPECT_EQ(record, kept);
  // The selector must be exactly one of the two bits. Both together, 576, are refused even though
  // each is good alone.
  for (int selector : {0, 1, 128, 64 | 512}) {
    SCOPED_TRACE(selector);
    BwVdaProbe().Reset();
    EXPECT_EQ(file.GetRecord10000008(&record, selector), -255);
    EXPECT_TRUE(BwVdaProbe().Calls().empty()) << "refused before any library call";
  }
  EXPECT_EQ(record, kept);
  EXPECT_EQ(file.Close(), 0);
}

// The library keeps the times of every file it can ask the file system
// about; one that answers it has none gives the empty record.
TEST_F(StorageFileTest, AMissing10000008GivesTheEmptyRecord) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  for (int selector : {64, 512}) {
    VdaRecord record;
    record.fill(0xEE);
    BwVdaProbe().PlanFailure("VdaReadFileAttribute", kVdaErrNotFound);
    // The read reports success here, and the record comes back zeroed over the pattern. That
    // differs from a value that is there but lacks the asked bit, which gives -255 and keeps the
    // record.
    ASSERT_EQ(file.GetRecord10000008(&record, selector), 0);
    EXPECT_EQ(record, VdaRecord{});
  }
  // Any other failure of the read is the caller's to see.
  BwVdaProbe().PlanFailure("VdaReadFileAttribute", static_cast<int32_t>(0x8007000E));
  VdaRecord record{};
  EXPECT_EQ(file.GetRecord10000008(&record, 64), -6);
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(StorageFileTest, ATimesValueTooShortForTheTimeItNamesIsRefused) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  struct Case {
    size_t size;
    int selector;
    int result;
  };
  // The value is exactly as long as it says; the last time ends at 48.
  const Case cases[] = {
      {0, 64, -255}, {3, 64, -255},   {4, 64, -255},   {31, 64, -255},
      {32, 64, 0},   {32, 512, -255}, {47, 512, -255}, {48, 512, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes, selector " << c.selector);
    const std::vector<uint8_t> value = TimesValue(64 | 512, c.size);
    // Kept in a block of its own size, so that a read past it is seen.
    auto block = std::make_unique<uint8_t[]>(std::max<size_t>(c.size, 1));
    std::copy(value.begin(), value.end(), block.get());
    ASSERT_EQ(file.SetAttribute(0x10000008, 0, static_cast<uint32_t>(c.size), block.get()), 0);
    VdaRecord record{};
    EXPECT_EQ(file.GetRecord10000008(&record, c.selector), c.result);
  }
  // A sub-record that holds no time: the library's refusal, as an error.
  std::vector<uint8_t> value = TimesValue(64 | 512);
  // The first time starts at byte 16 with its year, so the month is the word at 18.
  win::PutU16LE(value.data() + 16 + 2, 13);  // month 13
  ASSERT_EQ(file.SetAttribute(0x10000008, 0, static_cast<uint32_t>(value.size()), value.data()), 0);
  VdaRecord record{};
  EXPECT_EQ(file.GetRecord10000008(&record, 64), -24);
  // The second time of the same value is still good, so a bad time spoils just itself.
  EXPECT_EQ(file.GetRecord10000008(&record, 512), 0);
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(StorageFileTest, TheRecordOf3100000BIsReadThroughTheElement) {
  const VdaHandle use = OpenUse();
  CStorageFile file;
  file.Attach(use);
  ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementWrite), 0);
  VdaRecord record{};
  EXPECT_EQ(file.GetRecord3100000B(&record), -11) << "a missing attribute";
  const std::vector<uint8_t> times = TimesValue(512);
  // Passes the second time alone, the 16 bytes from offset 32. This attribute holds a bare time,
  // without the leading word of bits that 0x10000008 has.
  ASSERT_EQ(file.SetAttribute(0x3100000B, 0, 16, times.data() + 32), 0);
  BwVdaProbe().Reset();
  ASSERT_EQ(file.GetRecord3100000B(&record), 0);
  EXPECT_EQ(DateOf(record), (std::array<uint16_t, 6>{2026, 12, 16, 15, 40, 27}));
  EXPECT_EQ(CallsOf("VdaReadFileAttribute"), 0) << "not read from the file";
  EXPECT_EQ(CallsOf("VdaReadElementAttribute"), 1);
  // Cut to 12 bytes the time lacks its last two words, the seconds and the milliseconds.
  ASSERT_EQ(file.SetAttribute(0x3100000B, 0, 12, times.data() + 32), 0);
  EXPECT_EQ(file.GetRecord3100000B(&record), -24) << "no time";
  // An unknown route and a missing record are both refused as bad arguments, although the file and
  // its element are open.
  EXPECT_EQ(file.GetAttributeRecord(&record, 0x3100000B, 0, 9), -255);
  EXPECT_EQ(file.GetAttributeRecord(nullptr, 0x3100000B, 0, 1), -255);
  EXPECT_EQ(file.Close(), 0);
  VdaCloseFileUse(use);
}

TEST_F(StorageFileTest, TheFolderTextIsConvertedForShowing) {
  CStorageFile file;
  CBxWString out(u"before");
  EXPECT_EQ(file.GetConvertedText31000012(out), -7);
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  EXPECT_EQ(file.GetConvertedText31000012(out), -11) << "a missing attribute";
  // The file keeps the folder under the translated code.
  ASSERT_EQ(file.SetAttributeText(CBxWString(u"/srv/図面"), 0x10000002, CStorageFile::kRouteFile),
            0);
  BwVdaProbe().Reset();
  ASSERT_EQ(file.GetConvertedText31000012(out), 0);
  // The stored Linux path is shown as a Windows path on drive Z:, with backslashes.
  EXPECT_EQ(out.str(), u"Z:\\srv\\図面");
  const auto calls = BwVdaProbe().Calls();
  ASSERT_EQ(CallsOf("VdaConvertText"), 1);
  // The record also holds the calls that read the attribute, so the one conversion is picked out
  // by its name.
  for (const auto& call : calls) {
    if (call.entry == "VdaConvertText") EXPECT_EQ(call.args, (std::vector<int64_t>{1, 0}));
  }
  BwVdaProbe().PlanFailure("VdaConvertText", static_cast<int32_t>(0x8007000E));
  out = u"before";
  // The attribute is read but its conversion fails. The caller gets the mapped error, and the text
  // it had is kept.
  EXPECT_EQ(file.GetConvertedText31000012(out), -6);
  EXPECT_EQ(out.str(), u"before");
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(StorageFileTest, QueryStateAnswersWhetherTheFilesAttributesChanged) {
  CStorageFile file;
  EXPECT_EQ(file.QueryState(), -7);
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  BwVdaProbe().Reset();
  // A file just opened counts as unchanged. The text set below, though written through the
  // element, turns the answer to 1.
  EXPECT_EQ(file.QueryState(), 0);
  EXPECT_EQ(CallsOf("VdaFileAttributesChanged"), 1);
  ASSERT_EQ(file.SetText31000005(CBxWString(u"題名")), 0);
  EXPECT_EQ(file.QueryState(), 1);
  struct Case {
    int32_t result;
    int error;
  };
  // The plan can set a result that is no failure status: 2 is neither yes nor no, and the object
  // answers -255 to it rather than pass it on.
  for (const Case& c : {Case{static_cast<int32_t>(0x800F0007), -4}, Case{2, -255},
                        Case{static_cast<int32_t>(0x80030008), -6}}) {
    SCOPED_TRACE(c.result);
    BwVdaProbe().PlanFailure("VdaFileAttributesChanged", c.result);
    EXPECT_EQ(file.QueryState(), c.error);
  }
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(file.QueryState(), -7);
}

TEST_F(StorageFileTest, TestStateAnswersWhetherTheElementIsOfTheGivenFile) {
  const VdaHandle sameFile = OpenUse();
  const std::string otherPath = linuxPath_ + ".other";
  std::ofstream(otherPath) << "plan";
  VdaHandle otherFile = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileUse(win::WindowsPathFromLinux(otherPath).c_str(), kVdaAccessRead,
                           kVdaShareReading, &otherFile),
            0);
  CStorageFile file;
  // Opened for reading, so the good answer is 0 here and the element is opened for reading as
  // well.
  ASSERT_EQ(file.Open(path_, 2, 1), 0);
  EXPECT_EQ(file.TestState(sameFile), -7) << "no element yet";
  ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementRead), 0);
  EXPECT_EQ(file.TestState(file.FileHandle()), 1);
  // This handle is another use of the same file, and it answers 1 like the object's own. What
  // counts is the file and not the handle.
  EXPECT_EQ(file.TestState(sameFile), 1);
  EXPECT_EQ(file.TestState(otherFile), 0);
  EXPECT_EQ(file.TestState(kVdaNoHandle), -255) << "an unknown handle";
  // As with QueryState, a result of 2 is not passed on but becomes -255, while a failure status
  // becomes its mapped number.
  BwVdaProbe().PlanFailure("VdaElementIsOfFile", 2);
  EXPECT_EQ(file.TestState(sameFile), -255);
  BwVdaProbe().PlanFailure("VdaElementIsOfFile", static_cast<int32_t>(0x8007000E));
  EXPECT_EQ(file.TestState(sameFile), -6);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(file.TestState(sameFile), -7);
  VdaCloseFileUse(otherFile);
  VdaCloseFileUse(sameFile);
  // The fixture removes just its own file, so the second one is removed here, after its use has
  // been closed.
  std::filesystem::remove(otherPath);
}

// The calls of the library with the flags and modes they carry.
std::vector<int64_t> ArgsOf(const char* entry) {
  // Gives the arguments of the first recorded call of that name, or an empty list if there is
  // none. Without a reset before the step, an older call would answer.
  for (const auto& call : BwVdaProbe().Calls()) {
    if (call.entry == entry) return call.args;
  }
  return {};
}

TEST_F(StorageFileTest, ReadsAndWritesCarryTheLibrarysFlagsAndElementModes) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  const int64_t handle = file.FileHandle();
  BwVdaProbe().Reset();
  ASSERT_EQ(file.SetAttributeText(CBxWString(u"ab"), 0x10000001, CStorageFile::kRouteFile), 0);
  // The last number is the size in bytes: "ab" is two UTF-16 units, so 4, without a NUL.
  EXPECT_EQ(ArgsOf("VdaWriteFileAttribute"), (std::vector<int64_t>{handle, 0x10000, 4}));
  CBxWString out;
  ASSERT_EQ(file.GetAttributeText(out, 0x10000001, CStorageFile::kRouteFile), 0);
  EXPECT_EQ(ArgsOf("VdaReadFileAttribute"), (std::vector<int64_t>{handle, 0x100000, 0x10000001}));

  BwVdaProbe().Reset();
  ASSERT_EQ(file.GetAttributeText(out, 0x10000001, CStorageFile::kRouteElement), 0);
  // Reading by this route opens the element when none is open, with mode 0x82. The write further
  // down opens it with mode 4.
  EXPECT_EQ(ArgsOf("VdaOpenAttributeElement"), (std::vector<int64_t>{0x82, handle}));
  const std::vector<int64_t> read = ArgsOf("VdaReadElementAttribute");
  // The size is checked by an assertion first, because the arguments are then read by index.
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1], 0x100000);
  // The element opened for reading has to go, so that the write below opens one of its own and its
  // mode can be seen. The first argument of the close shows that it was the same element the read
  // used.
  ASSERT_EQ(file.CloseStream(), 0);
  EXPECT_EQ(ArgsOf("VdaCloseAttributeElement"), (std::vector<int64_t>{read[0]}));

  BwVdaProbe().Reset();
  ASSERT_EQ(file.SetText31000005(CBxWString(u"題")), 0);
  EXPECT_EQ(ArgsOf("VdaOpenAttributeElement"), (std::vector<int64_t>{4, handle}));
  const std::vector<int64_t> written = ArgsOf("VdaWriteElementAttribute");
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[1], 0x10000);
  EXPECT_EQ(written[2], 2) << "one UTF-16 unit, without its NUL";
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(StorageFileTest, WithoutVersionOneOfTheLibraryNothingOpens) {
  // The failing answer comes first: it serves one call, while the changed version stays set until
  // the guard puts it back.
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "the version is not answered" : "version 2");
    if (fails) {
      BwVdaProbe().PlanFailure("VdaGetVersion", static_cast<int32_t>(0x800F0000));
    } else {
      BwVdaSetVersion(2);
      guard_.AtEnd([] { BwVdaSetVersion(kVdaVersion); });
    }
    // The version is asked while the object is made, which is why the plan stands before this line
    // and the record is cleared after it.
    CStorageFile file;
    BwVdaProbe().Reset();
    EXPECT_EQ(file.Open(path_, 2, 2), -255);
    EXPECT_TRUE(BwVdaProbe().Calls().empty());
    // The library itself still opens the file, so the test has a good handle and it is the object
    // that declines it.
    const VdaHandle use = OpenUse();
    file.Attach(use);
    EXPECT_EQ(file.FileHandle(), kVdaNoHandle) << "nor is a handle taken";
    EXPECT_EQ(file.Close(), -7);
    VdaCloseFileUse(use);
  }
}

TEST_F(StorageFileTest, AFailedCloseReportsItsErrorAndKeepsWhatItCouldNotClose) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementRead), 0);
  BwVdaProbe().PlanFailure("VdaCloseAttributeElement", static_cast<int32_t>(0x800F0007));
  // The failed close must not forget the element. It stays counted, and the next call closes it.
  EXPECT_EQ(file.CloseStream(), -4);
  EXPECT_EQ(VdaAttributeElementCount(), 1) << "the element is kept";
  EXPECT_EQ(file.CloseStream(), 0);
  EXPECT_EQ(VdaAttributeElementCount(), 0);

  // The element is already closed, so Close gets as far as the file and fails there. It keeps the
  // handle, and a second Close succeeds.
  BwVdaProbe().PlanFailure("VdaCloseFileUse", static_cast<int32_t>(0x80030008));
  EXPECT_EQ(file.Close(), -6);
  EXPECT_NE(file.FileHandle(), kVdaNoHandle) << "the file is kept";
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(file.FileHandle(), kVdaNoHandle);
}

TEST_F(StorageFileTest, TheTranslatingRouteReadsTheCodesTheFileKeepsTextsUnder) {
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  struct Case {
    uint32_t asked;
    uint32_t kept;
  };
  // Two asked codes may lead to the same kept one, as 0x30000001 and 0x30000003 both lead to
  // 0x10000009. 0x31000016 stands for the codes that are read as they are.
  const Case cases[] = {
      {0x30000001, 0x10000009}, {0x30000003, 0x10000009}, {0x31000002, 0x1000000C},
      {0x31000011, 0x10000001}, {0x31000012, 0x10000002}, {0x31000013, 0x10000003},
      {0x31000016, 0x31000016},  // not translated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.asked);
    const CBxWString text(u"値");
    ASSERT_EQ(file.SetAttributeText(text, c.kept, CStorageFile::kRouteFile), 0);
    BwVdaProbe().Reset();
    CBxWString out;
    ASSERT_EQ(file.GetAttributeText(out, c.asked, CStorageFile::kRouteTranslated), 0);
    EXPECT_EQ(out.str(), u"値");
    // The result alone would not show the translation, so the code that reached the library is
    // compared too.
    EXPECT_EQ(ArgsOf("VdaReadFileAttribute"),
              (std::vector<int64_t>{file.FileHandle(), 0x100000, c.kept}));
    // Emptied after its round, so that a later round reading this code by mistake finds an empty
    // text and not the expected one.
    ASSERT_EQ(file.SetAttributeText(CBxWString(), c.kept, CStorageFile::kRouteFile), 0);
  }
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(StorageFileTest, EachNamedTextIsReadByItsRouteAndWrittenThroughTheElement) {
  const VdaHandle use = OpenUse();
  CStorageFile file;
  file.Attach(use);
  using Getter = int (CStorageFile::*)(CBxWString&);
  struct Case {
    Getter get;
    uint32_t kept;  // the code the file keeps the text under
    const char* read;
  };
  // The first five are read from the file, three of them under a translated code. The last five
  // are read through the element under their own code.
  const Case cases[] = {
      {&CStorageFile::GetText31000011, 0x10000001, "VdaReadFileAttribute"},
      {&CStorageFile::GetText31000013, 0x10000003, "VdaReadFileAttribute"},
      {&CStorageFile::GetText31000002, 0x1000000C, "VdaReadFileAttribute"},
      {&CStorageFile::GetText31000016, 0x31000016, "VdaReadFileAttribute"},
      {&CStorageFile::GetText31000017, 0x31000017, "VdaReadFileAttribute"},
      {&CStorageFile::GetText31000004, 0x31000004, "VdaReadElementAttribute"},
      {&CStorageFile::GetText31000005, 0x31000005, "VdaReadElementAttribute"},
      {&CStorageFile::GetText31000008, 0x31000008, "VdaReadElementAttribute"},
      {&CStorageFile::GetText3110000A, 0x3110000A, "VdaReadElementAttribute"},
      {&CStorageFile::GetText31100008, 0x31100008, "VdaReadElementAttribute"},
  };
  // Opened before the texts are written to the file. The getters that use the element must still
  // find them, so it does not work from a copy taken when it was opened.
  ASSERT_EQ(file.OpenAttributeElement(CStorageFile::kElementWrite), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.kept);
    ASSERT_EQ(file.SetAttributeText(CBxWString(u"文"), c.kept, CStorageFile::kRouteFile), 0);
    BwVdaProbe().Reset();
    CBxWString out;
    ASSERT_EQ((file.*c.get)(out), 0);
    EXPECT_EQ(out.str(), u"文");
    // The text would be the same by either route, so the count of the named call shows which one
    // was taken.
    EXPECT_EQ(CallsOf(c.read), 1);
  }
  using Setter = int (CStorageFile::*)(const CBxWString&);
  const std::pair<Setter, uint32_t> setters[] = {
      {&CStorageFile::SetText31000002, 0x31000002},
      {&CStorageFile::SetText31000016, 0x31000016},
      {&CStorageFile::SetText31000005, 0x31000005},
      {&CStorageFile::SetText31100008, 0x31100008},
  };
  for (const auto& [set, code] : setters) {
    SCOPED_TRACE(testing::Message() << std::hex << code);
    BwVdaProbe().Reset();
    ASSERT_EQ((file.*set)(CBxWString(u"書")), 0);
    EXPECT_EQ(CallsOf("VdaWriteElementAttribute"), 1);
    VdaObject kept = nullptr;
    // Read straight from the file through the test's own use and not by a getter, so the check
    // does not depend on the object that wrote the text.
    ASSERT_EQ(VdaReadAttribute(use, code, &kept), 0);
    // The text starts after the 4 bytes of the code; comparing its one unit is enough here.
    EXPECT_EQ(win::ReadU16LE(static_cast<const uint8_t*>(kept) + 4), u'書');
    VdaFreeObject(kept);
  }
  EXPECT_EQ(file.Close(), 0);
  VdaCloseFileUse(use);
}

TEST_F(StorageFileTest, AHeadingWrittenThroughTheElementIsTheOneTheTranslatingRouteReads) {
  // The properties dialog sets the heading; the file dialog shows it.
  CStorageFile file;
  ASSERT_EQ(file.Open(path_, 2, 2), 1);
  // Written through the element under 0x31000002, while the getter below asks the file for
  // 0x1000000C. Both codes must therefore lead to one stored text.
  ASSERT_EQ(file.SetText31000002(CBxWString(u"見出し")), 0);
  CBxWString out;
  ASSERT_EQ(file.GetText31000002(out), 0);
  EXPECT_EQ(out.str(), u"見出し");
  // And a text the file keeps under its own code is the element's too.
  ASSERT_EQ(file.SetAttributeText(CBxWString(u"作成者"), 0x10000001, CStorageFile::kRouteFile), 0);
  // The other direction: stored in the file under 0x10000001 and read through the element as
  // 0x31000011.
  ASSERT_EQ(file.GetAttributeText(out, 0x31000011, CStorageFile::kRouteElement), 0);
  EXPECT_EQ(out.str(), u"作成者");
  EXPECT_EQ(file.Close(), 0);
}

// Each usable object holds one use of the library from its making to its
// end, and closes the file and element it leaves open; an object whose
// library does not start (or is not version 1) holds none and ends none.
TEST_F(StorageFileTest, AnObjectHoldsTheLibrarysUseForItsLife) {
  // A use held elsewhere shows a stray end of use.
  ASSERT_EQ(VdaInitialize(), 1);
  guard_.AtEnd([] { VdaTerminate(); });
  // Taken after the extra use above, so the later comparisons look at what the objects add and
  // take away.
  const int before = VdaUseCount();
  {
    CStorageFile plain;
    CBxFileInfo info;
    EXPECT_TRUE(plain.IsUsable());
    EXPECT_TRUE(info.IsUsable());
    // One use for each of the two objects; opening a file afterwards is counted separately.
    EXPECT_EQ(VdaUseCount(), before + 2);
    ASSERT_EQ(info.Open(path_, 2, 2), 1);
    ASSERT_EQ(info.OpenAttributeElement(CStorageFile::kElementRead), 0);
    // The block ends with the file and its element still open, so the destructor has to close
    // both. The fixture's check at the end covers the file use.
    ASSERT_EQ(VdaAttributeElementCount(), 1);
  }
  EXPECT_EQ(VdaUseCount(), before);
  EXPECT_EQ(VdaAttributeElementCount(), 0);

  // Planned before the object is made, because its constructor is what starts the library.
  BwVdaProbe().PlanFailure("VdaInitialize", -3);
  {
    CStorageFile refused;
    EXPECT_FALSE(refused.IsUsable());
    EXPECT_EQ(refused.Open(path_, 2, 2), -255);
    EXPECT_EQ(VdaUseCount(), before);
  }
  EXPECT_EQ(VdaUseCount(), before) << "no use ended that was not started";

  BwVdaSetVersion(2);
  guard_.AtEnd([] { BwVdaSetVersion(kVdaVersion); });
  // Cleared before the object is made and looked at after it is gone, so the calls of both its
  // constructor and its destructor are in the record.
  BwVdaProbe().Reset();
  {
    CStorageFile other;
    EXPECT_FALSE(other.IsUsable());
  }
  for (const auto& call : BwVdaProbe().Calls()) {
    // With the wrong version the library is not even started, so there must be no matching end
    // either.
    EXPECT_NE(call.entry, "VdaInitialize");
    EXPECT_NE(call.entry, "VdaTerminate");
  }
  EXPECT_EQ(VdaUseCount(), before);
}

}  // namespace

namespace bx_file_info_test {

namespace fs = std::filesystem;

// Gives each test an empty folder, where it makes the documents and plain files it needs by name.
// At the end it checks that the test closed its file uses, then removes the folder.
class BxFileInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] { BwVdaProbe().Reset(); });
    uses_ = VdaFileUseCount();
    folder_ = testsupport::TempRoot() + "/bxfileinfo-" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(folder_);
    guard_.AtEnd([this] {
      EXPECT_EQ(VdaFileUseCount(), uses_) << "every use closed";
      fs::remove_all(folder_);
    });
  }
  // As in the fixture above, the steps left for the end read `uses_` and `folder_`, which are
  // destroyed before `guard_`. They must run here.
  void TearDown() override { guard_.Release(); }

  // A container file of the name holding the document properties of the
  // password (none when empty), as a document saved with it keeps them.
  CBxWString Document(const std::string& name, const char16_t* password) {
    const std::u16string path = win::WindowsPathFromLinux(folder_ + "/" + name);
    IStorage* root = nullptr;
    EXPECT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(path.c_str()),
                               STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
              S_OK);
    // The failed expectation does not end this function, so it returns an empty path and does not
    // go on with a null storage.
    if (!root) return CBxWString();
    HDOCPROP properties = DocPropCreate();
    if (password) {
      EXPECT_EQ(DocPropSetPassword(properties, password), 0);
    }
    // Properties are written even when no password is set. Such a file differs from one made by
    // Plain, which is no container and has no properties.
    EXPECT_EQ(DocPropWriteToStorage(properties, root), 0);
    DocPropFree(properties);
    EXPECT_EQ(root->Commit(0), S_OK);
    // The storage was opened for exclusive use, so it has to be released before a test can open
    // the file.
    root->Release();
    return CBxWString(path.c_str());
  }
  CBxWString Plain(const std::string& name) {
    std::ofstream(folder_ + "/" + name) << "plain";
    return CBxWString(win::WindowsPathFromLinux(folder_ + "/" + name).c_str());
  }

  testsupport::ProcessStateGuard guard_;
  int uses_ = 0;
  std::string folder_;
};

// The password test opens the file's own properties: the right password
// opens it (1), another does not (0); a file without a password, or one
// that keeps no properties at all, takes any.
TEST_F(BxFileInfoTest, ThePasswordTestAnswersWhetherThePasswordOpensTheFile) {
  struct Case {
    const char* name;
    const char16_t* stored;  // null: no password; "": no container
    const char16_t* typed;
    int opens;
    int protectedFile;
  };
  // A stored password has to match whole: the first of its two characters and the empty text both
  // fail. The document without a password and the plain file accept what is typed and are not
  // protected.
  const Case cases[] = {
      {"locked.bdd", u"秘密", u"秘密", 1, 1}, {"locked.bdd", u"秘密", u"秘", 0, 1},
      {"locked.bdd", u"秘密", u"", 0, 1},     {"open.bdd", nullptr, u"anything", 1, 0},
      {"plain.bbd", u"", u"anything", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Null and the empty string mean different things here: null makes a container without a
    // password, the empty string a plain file.
    const CBxWString path = c.stored && !*c.stored ? Plain(c.name) : Document(c.name, c.stored);
    CBxFileInfo info;
    // Asked before a file is open, to show that neither test takes that state for a wrong password
    // or an unprotected file.
    EXPECT_EQ(info.CheckPassword(CBxWString(c.typed)), kStorageNothingOpen);
    EXPECT_EQ(info.IsProtected(), kStorageNothingOpen);
    // 0 and 1 both mean that the file is open, and this test does not depend on whether it can be
    // edited.
    ASSERT_GE(info.OpenFile(path, 0, 1), 0);
    EXPECT_EQ(info.CheckPassword(CBxWString(c.typed)), c.opens);
    EXPECT_EQ(info.IsProtected(), c.protectedFile);
    EXPECT_EQ(info.Close(), 0);
  }
}

// Properties the library did not write are not taken for a file without a
// password: the test answers the library's error.
TEST_F(BxFileInfoTest, DamagedPropertiesAnswerTheirError) {
  const std::u16string path = win::WindowsPathFromLinux(folder_ + "/damaged.bdd");
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(path.c_str()),
                             STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
            S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(root->CreateStream(kDocPropStreamName, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE,
                               0, 0, &stream),
            S_OK);
  // Four bytes under the name of the properties' stream, in place of what DocPropWriteToStorage
  // would have put there.
  const uint8_t cut[] = {0xFF, 0xFF, 0xFF, 0x7F};
  ULONG written = 0;
  stream->Write(cut, sizeof cut, &written);
  // The stream is released before its storage is committed and released, and the storage before
  // the object opens the file.
  stream->Release();
  root->Commit(0);
  root->Release();
  CBxFileInfo info;
  ASSERT_GE(info.OpenFile(CBxWString(path.c_str()), 0, 1), 0);
  EXPECT_EQ(info.CheckPassword(CBxWString(u"x")), kDocPropErrDamaged);
  EXPECT_EQ(info.IsProtected(), kDocPropErrDamaged);
  EXPECT_EQ(info.Close(), 0);
}

// The kind text is the library's kind of the open file; a file of no kind
// it knows answers -13.
TEST_F(BxFileInfoTest, TheKindTextIsTheKindOfTheOpenFile) {
  CBxFileInfo info;
  CBxWString kind(u"left over");
  EXPECT_EQ(info.GetKindText(kind), kStorageNothingOpen);
  ASSERT_GE(info.OpenFile(Document("a.bdt", nullptr), 0, 1), 0);
  ASSERT_EQ(info.GetKindText(kind), 0);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(kind)), u"DravikV9.0Template");
  // The object keeps one file at a time, so the first is closed before the next is opened.
  info.Close();
  ASSERT_GE(info.OpenFile(Plain("b.bdd"), 0, 1), 0);
  EXPECT_EQ(info.GetKindText(kind), -13) << "a document that is no container";
  info.Close();
}

// Attached to the use a document holds of its file, the object answers
// for that file (its path, kind and password) and leaves the use open when
// it closes.
TEST_F(BxFileInfoTest, AttachedToADocumentsUseItAnswersForThatFile) {
  const CBxWString path = Document("bound.bdd", u"pw");
  // This use belongs to the test, as it would to a document. The object borrows it, and the last
  // line closes it.
  VdaHandle use = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileUse(path, kVdaAccessShared, kVdaShareDenyWrite, &use), 0);
  CBxFileInfo info;
  EXPECT_EQ(info.AttachDocument(kVdaNoHandle), kStorageNothingOpen);
  EXPECT_EQ(info.AttachDocument(use + 1000), kStorageBadArgument) << "a handle nobody opened";
  // Neither refused attach leaves a trace, so the object can still take the good handle below.
  EXPECT_TRUE(info.IsFree());
  ASSERT_EQ(info.AttachDocument(use), 0);
  EXPECT_FALSE(info.IsFree());
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(info.Path())),
            std::u16string(static_cast<LPCWSTR>(path)));
  CBxWString kind;
  ASSERT_EQ(info.GetKindText(kind), 0);
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(kind)), u"DravikV9.0");
  EXPECT_EQ(info.CheckPassword(CBxWString(u"pw")), 1);
  // The password is compared with regard to case.
  EXPECT_EQ(info.CheckPassword(CBxWString(u"PW")), 0);
  EXPECT_EQ(info.Close(), 0);
  EXPECT_TRUE(info.IsFree());
  uint32_t state = 0;
  EXPECT_EQ(VdaFileUseState(use, &state), 0) << "the document's use is still open";
  EXPECT_EQ(VdaCloseFileUse(use), 0);
}

// A file that goes from its place while it is open is not taken for one
// that keeps no properties: the password and protection tests answer the
// error of the missing file (-13), not "any password opens it".
TEST_F(BxFileInfoTest, AFileGoneWhileOpenAnswersItsErrorNotAnyPassword) {
  struct Case {
    const char* how;
    bool attached;
    void (*remove)(const std::string& folder, const std::string& file);
  };
  // Each function takes the file away in its own manner. They capture nothing, so they convert to
  // the plain function pointer of the case and get the folder and the file as arguments.
  const Case cases[] = {
      {"removed", false, [](const std::string&, const std::string& file) { fs::remove(file); }},
      {"renamed", false,
       [](const std::string&, const std::string& file) { fs::rename(file, file + ".old"); }},
      {"folder removed", false,
       [](const std::string& folder, const std::string&) { fs::remove_all(folder); }},
      {"attached, removed", true,
       [](const std::string&, const std::string& file) { fs::remove(file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // The round that removes the whole folder leaves none behind, so it is made again here; where
    // it exists, the call changes nothing.
    fs::create_directories(folder_);
    const CBxWString path = Document("locked.bdd", u"pw");
    CBxFileInfo info;
    VdaHandle use = kVdaNoHandle;
    if (c.attached) {
      ASSERT_EQ(VdaOpenFileUse(path, kVdaAccessShared, kVdaShareDenyWrite, &use), 0);
      ASSERT_EQ(info.AttachDocument(use), 0);
    } else {
      ASSERT_GE(info.OpenFile(path, 0, 1), 0);
    }
    // The same wrong password gives 0 while the file is in place, so the -13 below comes from its
    // removal.
    ASSERT_EQ(info.CheckPassword(CBxWString(u"wrong")), 0) << "in place";
    c.remove(folder_, folder_ + "/locked.bdd");
    EXPECT_EQ(info.CheckPassword(CBxWString(u"wrong")), -13);
    // Even the right password answers -13, since there are no properties left to try it on.
    EXPECT_EQ(info.CheckPassword(CBxWString(u"pw")), -13);
    EXPECT_EQ(info.IsProtected(), -13);
    // Closing still succeeds: the use of the file is given back although the file has gone from
    // its place.
    EXPECT_EQ(info.Close(), 0);
    // The attached use outlives the object's Close, so the test closes it. In the other rounds
    // `use` was not set.
    if (use != kVdaNoHandle) EXPECT_EQ(VdaCloseFileUse(use), 0);
  }
}

// A close refused while the object is busy leaves the file open with its
// path, so the object still answers for that file and closes it later.
TEST_F(BxFileInfoTest, ACloseRefusedWhileBusyKeepsThePath) {
  const CBxWString path = Document("kept.bdd", u"pw");
  CBxFileInfo info;
  ASSERT_GE(info.OpenFile(path, 0, 1), 0);
  info.SetBusy(true);
  // The refusal must come before the path is dropped, or the object would hold an open file whose
  // path it no longer knows.
  EXPECT_EQ(info.Close(), kStorageBusy);
  info.SetBusy(false);
  EXPECT_FALSE(info.IsFree());
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(info.Path())),
            std::u16string(static_cast<LPCWSTR>(path)));
  EXPECT_EQ(info.CheckPassword(CBxWString(u"pw")), 1) << "still the same file";
  // A further call on the same file, showing that more than the password test works after the
  // refused close.
  EXPECT_EQ(info.CheckAccess(0), 0);
  EXPECT_EQ(info.Close(), 0);
  EXPECT_TRUE(info.IsFree());
  // A close that succeeds does clear the path, so the next file does not start with the old one.
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(info.Path())), u"");
}

}  // namespace bx_file_info_test
