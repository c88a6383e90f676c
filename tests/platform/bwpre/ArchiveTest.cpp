/*
 * Writes run-time values to byte archives, reads them back, and compares the bytes, the members
 * and the exceptions raised. Writing takes two passes over the same value: a counting archive
 * finds the size, then a buffer archive of that size takes the bytes. Reading reports bad input
 * with an MFC dispatch exception, which the helpers turn into a plain code to compare. The last
 * two tests drive the archives directly, without a value.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RuntimeTestValues.h"
#include "bwpre/Archive.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "bwpre/ScriptObject.h"
#include "zidu/Exceptions.h"

namespace {

using namespace bwpretest;

// Releases its value at the end of the scope, also when a failed assertion leaves the test early.
// Don't copy one: both copies would release the same payload.
struct OwnedValue {
  SprValue value = SprEmptyValue;
  ~OwnedValue() { SprValueRelease(&value); }
};

// Expects an empty value, because an earlier payload would be overwritten without being released.
void MakeRecord(SprValue* v) {
  SprArrayInit(&v->payload);
  v->tag = kSprOwnedRecordTag;
}

// Takes over key and member and releases both on return, so callers pass fresh values and do not
// release them.
void Put(SprValue* record, SprValue key, SprValue member) {
  Released k(key);
  Released m(member);
  SprInvokeMember(record, 1, &k.value, &m.value);
}

std::vector<uint8_t> Write(const SprValue& value) {
  SprCountingArchive counter;
  SprArchiveWriteValue(&counter, &value);
  std::vector<uint8_t> bytes(counter.Size());
  SprBufferWriteArchive writer(bytes.data(), counter.Size());
  SprArchiveWriteValue(&writer, &value);
  // Both passes must agree: a smaller count here would leave unwritten zeros at the end of the
  // result.
  EXPECT_EQ(writer.Written(), counter.Size());
  return bytes;
}

void Read(const std::vector<uint8_t>& bytes, SprValue* value) {
  SprBufferReadArchive reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  SprArchiveReadValue(&reader, value, SprArchiveReadDefault);
}

// The code of the dispatch exception a read raises; 0 when none.
uint32_t ReadFailure(const std::vector<uint8_t>& bytes) {
  // Declared outside the try block so that whatever a failed read left in it is still released.
  OwnedValue value;
  try {
    Read(bytes, &value.value);
  } catch (COleDispatchException* e) {
    // The code is copied out first, since Delete frees the MFC exception.
    const auto code = static_cast<uint32_t>(e->m_scError);
    e->Delete();
    return code;
  }
  return 0;
}

TEST(Archive, ARecordOfEveryKeptKindComesBackAsItWas) {
  OwnedValue record;
  MakeRecord(&record.value);
  Put(&record.value, Text(u"Name"), Text(u"図面"));
  Put(&record.value, Long(3), Double(2.5));
  Put(&record.value, Text(u"On"), Boolean(true));
  SprValue small = SprEmptyValue;
  small.tag = kSprShortTag;
  small.payload.i16 = -7;
  Put(&record.value, Text(u"Small"), small);
  OwnedValue bytes;
  const uint8_t data[] = {1, 2, 0, 255};
  SprValueFromBytes(&bytes.value, data, sizeof data);
  SprValue key = Text(u"Bytes");
  // Called directly rather than through Put, which would release the bytes that their OwnedValue
  // releases as well.
  SprInvokeMember(&record.value, 1, &key, &bytes.value);
  SprValueRelease(&key);
  OwnedValue inner;
  MakeRecord(&inner.value);
  Put(&inner.value, Long(1), Long(-40));
  SprValue innerKey = Text(u"Inner");
  SprInvokeMember(&record.value, 1, &innerKey, &inner.value);
  SprValueRelease(&innerKey);

  const std::vector<uint8_t> archived = Write(record.value);
  OwnedValue back;
  Read(archived, &back.value);
  ASSERT_EQ(back.value.tag, kSprOwnedRecordTag);
  EXPECT_EQ(SprArrayCount(&back.value.payload), 6u);
  // Written again, the record gives the same bytes: nothing was lost or
  // reordered.
  EXPECT_EQ(Write(back.value), archived);

  Released name(Text(u"Name"));
  Released inner2(Text(u"Inner"));
  OwnedValue got;
  ASSERT_EQ(SprInvokeMethod(&back.value, 1, &name.value, &got.value), 1);
  EXPECT_EQ(TextOf(got.value), u"図面");
  // Two keys step into the nested record: "Inner" finds the inner record, then 1 finds -40 in it.
  SprValue path[] = {inner2.value, Long(1)};
  ASSERT_EQ(SprInvokeMethod(&back.value, 2, path, &got.value), 1);
  EXPECT_EQ(got.value.payload.i32, -40);
  // The number is a key, not a position: 2.5 was the second member put in, under key 3.
  SprValue three = Long(3);
  ASSERT_EQ(SprInvokeMethod(&back.value, 1, &three, &got.value), 1);
  EXPECT_EQ(got.value.payload.f64, 2.5);
}

TEST(Archive, TheFormIsTypeCodeThenPayload) {
  SprValue value = Long(0x01020304);
  // The type code is a little-endian u32, here 5, and the number follows in the same byte order.
  EXPECT_EQ(Write(value), (std::vector<uint8_t>{5, 0, 0, 0, 4, 3, 2, 1}));
  Released text(Text(u"ab"));
  // The text's count is in UTF-16 units, 2 for "ab", and no terminator is written.
  EXPECT_EQ(Write(text.value), (std::vector<uint8_t>{14, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 0}));
}

TEST(Archive, ObjectsCannotBeKept) {
  SprValue nothing = SprEmptyValue;
  nothing.tag = SprValueTypeTable[kSprTypeObject] | kSprTagBorrowed;
  nothing.payload.object = SprNothingObject;
  SprCountingArchive counter;
  try {
    SprArchiveWriteValue(&counter, &nothing);
    FAIL() << "an object was archived";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrTypeMismatch);
  }
  // The raised error would otherwise stay in the run time's state for the tests that follow.
  SprClearErrorState();
}

TEST(Archive, TruncatedOrMalformedBytesRaiseTheBadFormatDispatchException) {
  OwnedValue record;
  MakeRecord(&record.value);
  Put(&record.value, Text(u"Key"), Text(u"value"));
  const std::vector<uint8_t> archived = Write(record.value);
  // Tries every shorter prefix, from no bytes at all to one byte short.
  for (size_t cut = 0; cut < archived.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(ReadFailure(std::vector<uint8_t>(archived.begin(), archived.begin() + cut)),
              kSprArchiveBadFormat);
  }
  // An unknown type code, a key that is no number or name, a count the
  // bytes cannot hold.
  EXPECT_EQ(ReadFailure({16, 0, 0, 0}), kSprArchiveBadFormat);
  // One member whose key has type code 7 and eight payload bytes; the value after it is well
  // formed, so only the key can be refused.
  EXPECT_EQ(ReadFailure({19, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}),
            kSprArchiveBadFormat);
  // The count claims 0x7FFFFFFF units, and no bytes follow it.
  EXPECT_EQ(ReadFailure({14, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}), kSprArchiveBadFormat);
}

TEST(Archive, RecordsNestedTooDeeplyAreRefused) {
  std::vector<uint8_t> bytes;
  // The <= makes one record more than the allowed depth.
  for (uint32_t i = 0; i <= kSprArchiveMaxDepth; ++i) {
    // A record of one member keyed 1 whose value follows.
    for (uint8_t b : {19, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0}) bytes.push_back(b);
  }
  // A complete innermost value ends the chain, so the refusal comes from the depth and not from
  // missing bytes.
  for (uint8_t b : {1, 0, 0, 0}) bytes.push_back(b);
  EXPECT_EQ(ReadFailure(bytes), kSprArchiveBadFormat);
}

// The code of the dispatch exception that step raises; 0 when none.
template <typename Step>
uint32_t Failure(Step step) {
  try {
    step();
  } catch (COleDispatchException* e) {
    const auto code = static_cast<uint32_t>(e->m_scError);
    e->Delete();
    return code;
  }
  return 0;
}

TEST(Archive, ReserveCountsInTheFirstPassAndHandsOutTheBufferInTheSecond) {
  SprCountingArchive counter;
  // A counting archive has no buffer, so a caller gets null in the first pass and must not write
  // through it.
  EXPECT_EQ(counter.Reserve(5), nullptr);
  counter.AddBlockNode();
  EXPECT_EQ(counter.Size(), 5u + 16u);

  // The 0xEE filling shows at the end that Reserve itself writes nothing into the bytes it hands
  // out.
  std::vector<uint8_t> bytes(counter.Size(), 0xEE);
  SprBufferWriteArchive writer(bytes.data(), counter.Size());
  EXPECT_EQ(writer.Reserve(5), bytes.data());
  writer.AddBlockNode();
  EXPECT_EQ(writer.Written(), 21u);
  // The block node: the run time's 12-byte image, then the word 1.
  EXPECT_EQ(std::memcmp(bytes.data() + 5, SprArchiveBlockImage(), 12), 0);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 17, bytes.end()),
            (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(bytes[0], 0xEE) << "reserved bytes are the writer's to fill";
}

TEST(Archive, ASecondPassReservingMoreThanWasCountedRaisesTheOverflow) {
  // A value that writes more in the second pass than it counted in the
  // first: larger than what is left, and larger than the whole buffer.
  struct Case {
    uint32_t first;
    uint32_t second;
  };
  // The last case guards against wrapping: 8 + 0xFFFFFFFF is 7 in 32 bits, which would seem to fit
  // in a buffer of 8.
  for (const Case& c : {Case{4, 5}, Case{4, 16}, Case{0, 9}, Case{8, 0xFFFFFFFF}}) {
    SCOPED_TRACE(c.second);
    // The writer is told of 8 of the 9 bytes; the ninth would show a write past the end.
    std::vector<uint8_t> bytes(9, 0);
    SprBufferWriteArchive writer(bytes.data(), 8);
    ASSERT_EQ(writer.Reserve(c.first), bytes.data());
    EXPECT_EQ(Failure([&] { writer.Reserve(c.second); }), kSprArchiveBadFormat);
    EXPECT_EQ(writer.Written(), c.first) << "a refused request takes nothing";
    EXPECT_EQ(bytes[8], 0);
  }
  // Twelve bytes would hold the node's image but not the word after it, and the node is refused as
  // a whole.
  std::vector<uint8_t> bytes(12, 0);
  SprBufferWriteArchive small(bytes.data(), 12);
  EXPECT_EQ(Failure([&] { small.AddBlockNode(); }), kSprArchiveBadFormat);
  EXPECT_EQ(small.Written(), 0u);
}

}  // namespace
