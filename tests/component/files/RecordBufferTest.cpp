// The record buffer: the bytes of each put in both byte orders, the gets
// over a record read back from a document file's stream, a read longer than
// the reserved buffer, the capacity that writing never passes, and a stream
// that takes fewer bytes than it was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaData.h"
#include "bwvda/VdaStorage.h"
#include "com/Storage.h"
#include "files/DocStreams.h"
#include "files/RecordBuffer.h"
#include "win/Paths.h"
#include "zidu/Exceptions.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Runs one put on a fresh buffer and copies out only the Length() bytes stored, so a comparison
// checks how many bytes a put adds as well as their values.
Bytes Put(const std::function<void(CRecordBuffer&)>& put) {
  CRecordBuffer buffer;
  buffer.Reserve(CRecordBuffer::kDocumentCapacity);
  put(buffer);
  return Bytes(buffer.Data(), buffer.Data() + buffer.Length());
}

TEST(RecordBufferTest, EachPutStoresItsBytesInItsByteOrder) {
  struct Case {
    const char* what;
    std::function<void(CRecordBuffer&)> put;
    Bytes bytes;
  };
  // -1 shows the sign carried as four FF bytes, and 0x100 shows the byte order, since it must come
  // out as 00 00 01 00.
  const int32_t rect[4] = {1, -1, 0x100, 0};
  // The integer puts without LE in their name store the high byte first, but PutDouble stores the
  // low byte first: 1.0 is 0x3FF0000000000000 and ends in F0 3F. PutUnits fills up to the count it
  // is given with zero units, so one letter with a count of 2 takes four bytes.
  const Case cases[] = {
      {"u16 big-endian", [](CRecordBuffer& b) { b.PutU16(0x1234); }, {0x12, 0x34}},
      {"u16 little-endian", [](CRecordBuffer& b) { b.PutU16LE(0x1234); }, {0x34, 0x12}},
      {"u32 big-endian", [](CRecordBuffer& b) { b.PutU32(0x01020304); }, {1, 2, 3, 4}},
      {"u32 little-endian", [](CRecordBuffer& b) { b.PutU32LE(0x01020304); }, {4, 3, 2, 1}},
      {"double", [](CRecordBuffer& b) { b.PutDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {"u8", [](CRecordBuffer& b) { b.PutU8(0xAB); }, {0xAB}},
      {"pair", [](CRecordBuffer& b) { b.PutU32Pair(1, 2); }, {0, 0, 0, 1, 0, 0, 0, 2}},
      {"rectangle",
       [&](CRecordBuffer& b) { b.PutRect(rect); },
       {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 0, 0}},
      {"units padded", [](CRecordBuffer& b) { b.PutUnits(u"A", 2); }, {0, 0x41, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Put(c.put), c.bytes);
  }
}

TEST(RecordBufferTest, APutPastTheCapacityThrowsTheMemoryExceptionAndStoresNothing) {
  CRecordBuffer buffer;
  // Five bytes hold the PutU32 and one byte more, so the two-byte put below fits only in part.
  buffer.Reserve(5);
  buffer.PutU32(7);
  bool thrown = false;
  try {
    buffer.PutU16(1);
  } catch (CMemoryException*) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  // The length is still 4, so the refused put did not leave its first byte behind.
  EXPECT_EQ(buffer.Length(), 4u);
  // The buffer stays usable after the exception, and a put that ends exactly at the capacity is
  // accepted.
  buffer.PutU8(9);
  EXPECT_EQ(buffer.Length(), 5u);
}

class RecordBufferStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    // The transfer limit lives outside the fixture, so it is set to -1 both before and after each
    // test; one test lowers it to 5.
    BwVdaSetTransferLimit(-1);
    path_ = testsupport::TempRoot() + "/record-buffer.bdd";
    ASSERT_EQ(VdaOpenFile(win::WindowsPathFromLinux(path_).c_str(), kVdaFileCreate, &file_), 0);
    CreateDocStream(file_, u"Record", &stream_, kDocStreamPlain);
  }
  void TearDown() override {
    BwVdaSetTransferLimit(-1);
    SprClearErrorState();
    // The stream's handle is given up before the file's, and the file is removed from disk only
    // after both.
    VdaOrd73(stream_);
    VdaOrd61(file_);
    std::filesystem::remove(path_);
  }
  // Writing and reading share the handle's one position, so without this a read would start after
  // the record just written.
  void Rewind() { VdaOrd76(stream_, 0, kVdaSeekFromStart, nullptr); }

  std::string path_;
  // TearDown runs even when the assertion in SetUp fails, so both handles need a defined value
  // from the start.
  VdaHandle file_ = kVdaNoHandle;
  VdaHandle stream_ = kVdaNoHandle;
};

TEST_F(RecordBufferStreamTest, ARecordWrittenReadsBackFieldByField) {
  CRecordBuffer out;
  out.Reserve(CRecordBuffer::kDocumentCapacity);
  out.PutU16(0xBEEF);
  out.PutI32(-5);
  out.PutDouble(2.5);
  out.PutUnits(u"Plan", 17);
  out.PutU16LE(0x0102);
  // The 17 units take 34 bytes although "Plan" fills only four of them, which makes the record 50
  // bytes, the length read back below.
  EXPECT_EQ(out.WriteTo(stream_), 2u + 4 + 8 + 34 + 2);
  EXPECT_EQ(out.Length(), 0u) << "the buffer is ready for the next record";
  Rewind();
  CRecordBuffer in;
  in.Reserve(CRecordBuffer::kDocumentCapacity);
  ASSERT_EQ(in.ReadFrom(stream_, 50), 50u);
  EXPECT_EQ(in.GetU16(), 0xBEEF);
  EXPECT_EQ(in.GetI32(), -5);
  EXPECT_EQ(in.GetDouble(), 2.5);
  // The text ends at its first zero unit, yet the get steps over all 34 bytes, from 14 to 48,
  // where the next field begins.
  EXPECT_EQ(in.GetUnits(17), u"Plan");
  EXPECT_EQ(in.GetU16LE(), 0x0102);
  EXPECT_EQ(in.GetU32(), 0u) << "past the record's end";
}

TEST_F(RecordBufferStreamTest, AReadLongerThanTheReservedBufferStillReadsWhole) {
  const Bytes bytes = [] {
    Bytes b(300);
    // The values wrap after 255, so byte 256 is 0 again.
    for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
    return b;
  }();
  uint32_t done = 0;
  // Writes to the stream directly, so that only the reading side of the buffer is under test.
  VdaOrd80(stream_, bytes.data(), 300, kVdaTransferAtPosition, &done);
  Rewind();
  CRecordBuffer in;
  // The reserved size limits puts but not ReadFrom, which takes in 300 bytes here.
  in.Reserve(10);
  ASSERT_EQ(in.ReadFrom(stream_, 300), 300u);
  Bytes read(300);
  in.GetBytes(read.data(), 300);
  EXPECT_EQ(read, bytes);
}

TEST_F(RecordBufferStreamTest, AShortReadAnswersZero) {
  CRecordBuffer out;
  out.Reserve(8);
  out.PutU32(1);
  out.WriteTo(stream_);
  Rewind();
  CRecordBuffer in;
  in.Reserve(CRecordBuffer::kDocumentCapacity);
  // The stream holds 4 of the 12 bytes asked for, and the answer is 0, not 4: a partial record
  // counts as none.
  EXPECT_EQ(in.ReadFrom(stream_, 12), 0u);
}

TEST_F(RecordBufferStreamTest, AStreamTakingFewerBytesRaisesMediumFull) {
  CRecordBuffer out;
  out.Reserve(CRecordBuffer::kDocumentCapacity);
  out.PutU32Pair(1, 2);
  // The record is 8 bytes, so the write ends 3 bytes short.
  BwVdaSetTransferLimit(5);
  int32_t raised = 0;
  try {
    out.WriteTo(stream_);
  } catch (const CSprException& e) {
    raised = e.Number();
  }
  EXPECT_EQ(raised, 0x2020CCD);
}

TEST_F(RecordBufferStreamTest, AFailingLibraryCallRaisesItsTranslatedError) {
  CRecordBuffer out;
  out.Reserve(4);
  out.PutU32(1);
  // Here the library call itself fails, and the exception carries the program's own number instead
  // of the HRESULT. It is the same number as for the short write above.
  BwVdaProbe().PlanFailure("VdaOrd80", STG_E_MEDIUMFULL);
  int32_t raised = 0;
  try {
    out.WriteTo(stream_);
  } catch (const CSprException& e) {
    raised = e.Number();
  }
  // Reset before the check, so the planned failure cannot reach later calls.
  BwVdaProbe().Reset();
  EXPECT_EQ(raised, 0x2020CCD);
}

TEST_F(RecordBufferStreamTest, AMissingStreamRaisesFileNotFoundAndLeavesNoHandle) {
  // A value other than kVdaNoHandle, so the check below proves that the failed open overwrote it.
  VdaHandle h = 3;
  int32_t raised = 0;
  try {
    OpenDocStream(file_, u"Nothing", &h);
  } catch (const CSprException& e) {
    raised = e.Number();
  }
  EXPECT_EQ(raised, 0x2020CC9);
  EXPECT_EQ(h, kVdaNoHandle);
  DocElement element(DocElement::Kind::kStream);
  // The Try form answers a missing stream with false instead of an exception, and the same element
  // can be used for another try.
  EXPECT_FALSE(TryOpenDocStream(file_, u"Nothing", &element));
  EXPECT_FALSE(element.IsOpen());
  VdaHandle other = kVdaNoHandle;
  CreateDocStream(file_, u"Other", &other, kDocStreamTable);
  VdaOrd73(other);
  EXPECT_TRUE(TryOpenDocStream(file_, u"Other", &element));
  EXPECT_TRUE(element.IsOpen());
}

// A stream made by its number pair is found again by the same pair only.
TEST_F(RecordBufferStreamTest, AStreamMadeByNumberIsOpenedByTheSamePair) {
  VdaHandle made = kVdaNoHandle;
  CreateDocStreamByNumber(file_, 2, 9, &made, kDocStreamPlain);
  ASSERT_NE(made, kVdaNoHandle);
  CRecordBuffer out;
  out.Reserve(4);
  out.PutU32(0x01020304);
  EXPECT_EQ(out.WriteTo(made), 4u);
  VdaOrd73(made);
  VdaHandle opened = kVdaNoHandle;
  OpenDocStreamByNumber(file_, 2, 9, &opened);
  ASSERT_NE(opened, kVdaNoHandle);
  CRecordBuffer in;
  in.Reserve(4);
  ASSERT_EQ(in.ReadFrom(opened, 4), 4u);
  EXPECT_EQ(in.GetU32(), 0x01020304u);
  VdaOrd73(opened);
  VdaHandle other = 3;
  int32_t raised = 0;
  try {
    // The same two numbers in the other order name a different stream, so this fails like a
    // missing name.
    OpenDocStreamByNumber(file_, 9, 2, &other);
  } catch (const CSprException& e) {
    raised = e.Number();
  }
  EXPECT_EQ(raised, 0x2020CC9);
  EXPECT_EQ(other, kVdaNoHandle);
}

}  // namespace
