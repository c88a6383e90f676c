/*
 * Checks the run time's records, which hold members under number or text keys. In these tests
 * SprInvokeMember writes a value along a path of keys, creating the records in between, and
 * SprInvokeMethod reads one, answering 1 when it is found and 0 when not. The slot functions reach
 * one member directly. Results that own something are released by the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RuntimeTestValues.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"

namespace {

using namespace bwpretest;

// Starts as an empty record: the array is set up before the tag marks the value as an owned
// record, which the release at the end relies on.
struct OwnedRecord {
  SprValue value = SprEmptyValue;
  OwnedRecord() {
    SprArrayInit(&value.payload);
    value.tag = kSprOwnedRecordTag;
  }
  ~OwnedRecord() { SprValueRelease(&value); }
};

TEST(Record, MembersByKeyPathsOfNumbersAndNames) {
  OwnedRecord record;
  Released name(Text(u"Style"));
  Released size(Text(u"Size"));
  SprValue path[] = {name.value, Long(2), size.value};
  Released twelve(Long(12));
  SprInvokeMember(&record.value, 3, path, &twelve.value);

  SprValue result = SprEmptyValue;
  ASSERT_EQ(SprInvokeMethod(&record.value, 3, path, &result), 1);
  EXPECT_EQ(result.tag, kSprLongTag);
  EXPECT_EQ(result.payload.i32, 12);

  // The intermediate members are records of their own.
  ASSERT_EQ(SprInvokeMethod(&record.value, 1, path, &result), 1);
  EXPECT_EQ(result.tag, kSprOwnedRecordTag);
  EXPECT_EQ(SprArrayCount(&result.payload), 1u);
  SprValueRelease(&result);

  // A number key given as a double finds the same member; another name does not.
  SprValue asDouble[] = {name.value, Double(2.0), size.value};
  EXPECT_EQ(SprInvokeMethod(&record.value, 3, asDouble, &result), 1);
  Released lower(Text(u"style"));
  SprValue otherCase[] = {lower.value, Long(2), size.value};
  EXPECT_EQ(SprInvokeMethod(&record.value, 3, otherCase, &result), 0);
  SprValue missing[] = {name.value, Long(3)};
  EXPECT_EQ(SprInvokeMethod(&record.value, 2, missing, &result), 0);
}

TEST(Record, WritingThroughAMemberThatIsNoRecordRaises) {
  OwnedRecord record;
  SprValue one = Long(1);
  SprValue first[] = {Long(1)};
  SprInvokeMember(&record.value, 1, first, &one);
  SprValue deeper[] = {Long(1), Long(2)};
  // Member 1 holds a long, so the path can't go on through it, and the long is not replaced by a
  // record.
  EXPECT_THROW(SprInvokeMember(&record.value, 2, deeper, &one), CSprException);
  SprValue badKey[] = {SprEmptyValue};
  EXPECT_THROW(SprInvokeMember(&record.value, 1, badKey, &one), CSprException);
}

TEST(Record, MembersKeepTheirOrderAndSlots) {
  OwnedRecord record;
  // The address is kept while 101 more members are added, which would expose a table that moves
  // its entries as it grows.
  SprValue* first = SprArraySlotAt(&record.value, 5);
  *first = Long(50);
  Released key(Text(u"B"));
  for (int i = 0; i < 100; ++i) *SprArraySlotAt(&record.value, 100 + i) = Long(i);
  *SprArraySlotFor(&record.value, &key.value) = Long(7);
  EXPECT_EQ(SprArraySlotAt(&record.value, 5), first);  // did not move
  std::vector<int32_t> keys;
  for (const SprRecordEntry* c = SprArrayFirst(&record.value.payload); c; c = SprArrayNext(c)) {
    if (SprTypeOf(SprCursorKey(c)->tag) == kSprTypeLong)
      keys.push_back(SprCursorKey(c)->payload.i32);
  }
  // The number keys are 5 and 100 to 199, which makes 101. The text key B is skipped by the loop
  // but included in the count of 102 below.
  ASSERT_EQ(keys.size(), 101u);
  EXPECT_EQ(keys.front(), 5);
  EXPECT_EQ(keys.back(), 199);
  EXPECT_EQ(SprArrayCount(&record.value.payload), 102u);
}

TEST(Record, CopiesAreDeepAndIndependent) {
  OwnedRecord record;
  Released text(Text(u"abc"));
  SprValue key[] = {Long(1)};
  SprInvokeMember(&record.value, 1, key, &text.value);
  SprValue copy = SprEmptyValue;
  SprArrayCopy(&copy, &record.value);
  Released other(Text(u"xyz"));
  // Overwrites the original only after the copy was made, so a copy sharing its members would read
  // xyz.
  SprInvokeMember(&record.value, 1, key, &other.value);
  SprValue read = SprEmptyValue;
  ASSERT_EQ(SprInvokeMethod(&copy, 1, key, &read), 1);
  EXPECT_EQ(TextOf(read), u"abc");
  SprValueRelease(&read);
  SprValueRelease(&copy);
}

}  // namespace
