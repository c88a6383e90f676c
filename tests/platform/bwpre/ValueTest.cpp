/*
 * Checks the rules that tagged script values and growing text blocks keep: who owns a payload,
 * what a copy makes anew, and which error a wrong type raises. The value tests build a value, pass
 * it through the run time's copy, release and conversion functions, and compare tags, pointers,
 * bytes or reference counts. Ownership is written in the tag, so a plain struct copy has to lose
 * that mark before both values can be released. Conversions that fail also set the run time's
 * error state, which the tests clear before they end.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "RuntimeTestValues.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Value.h"

namespace {

using namespace bwpretest;

// Counts references but never deletes itself, so a test can keep it as a local and read the count
// at any time. The count starts at 1 for the test's own reference.
class CountedUnknown : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++count; }
  ULONG Release() override { return --count; }
  ULONG count = 1;
};

// Runs the conversion and turns a thrown error into its number; 0 means nothing was thrown. As f
// is a plain function pointer, the lambdas passed in cannot capture and get their value as the
// argument.
int32_t ValueErrorOf(void (*f)(const SprValue*), const SprValue& v) {
  try {
    f(&v);
  } catch (const CSprException& e) {
    return e.Number();
  }
  return 0;
}

TEST(Value, ShallowCopyOfOwnedTextDropsOwnershipAndFullCopyIsPrivate) {
  Released owned(Text(u"abc"));
  SprValue shallow = owned.value;
  // The struct copy shares the text with the owner; with the ownership mark left on, both releases
  // would free the same block.
  shallow.tag &= kSprTagCopyMask;
  EXPECT_EQ(shallow.tag, 0x0080000Eu);
  SprValueRelease(&shallow);  // owns nothing: frees nothing

  SprValue copy = SprEmptyValue;
  // Unlike the struct copy, this one allocates its own block, so it has to be released by itself.
  // The release also sets the tag back to empty.
  SprValueCopy(&copy, &owned.value);
  EXPECT_EQ(copy.tag, kSprOwnedStringTag);
  EXPECT_NE(copy.payload.ptr, owned.value.payload.ptr);
  EXPECT_EQ(TextOf(copy), u"abc");
  SprValueRelease(&copy);
  EXPECT_EQ(copy.tag, kSprEmptyTag);
}

TEST(Value, CopyOfAReferenceCopiesTheReferredValue) {
  Released target(Text(u"referred"));
  SprValue ref = SprEmptyValue;
  ref.tag = kSprByRefTag;
  // The reference only points at the target, which must outlive it. Copying goes through to the
  // text behind it, so the copy owns a text and is no reference.
  ref.payload.ref = &target.value;
  SprValue copy = SprEmptyValue;
  SprValueCopy(&copy, &ref);
  EXPECT_EQ(copy.tag, kSprOwnedStringTag);
  EXPECT_EQ(TextOf(copy), u"referred");
  SprValueRelease(&copy);
}

TEST(Value, InterfaceValuesHoldOneReferenceEach) {
  CountedUnknown object;
  SprValue borrowed = SprEmptyValue;
  // Masking the tag makes a value that holds the object without owning a reference, so it needs no
  // release.
  borrowed.tag = kSprOwnedInterfaceTag & kSprTagCopyMask;
  borrowed.payload.unknown = &object;
  SprValue owned = SprEmptyValue;
  SprValueCopy(&owned, &borrowed);
  EXPECT_EQ(owned.tag, kSprOwnedInterfaceTag);
  EXPECT_EQ(object.count, 2u);
  SprValueRelease(&owned);
  EXPECT_EQ(object.count, 1u);

  // The conversion adds a reference for the caller even when the value itself is only borrowed:
  // the count goes from 1 to 2 until got is released.
  IUnknown* got = SprValueToUnknown(&borrowed);
  EXPECT_EQ(got, &object);
  EXPECT_EQ(object.count, 2u);
  got->Release();
}

TEST(Value, BinaryValuesCopyTheirBytes) {
  const unsigned char data[] = {1, 2, 3, 4, 5};
  SprValue value = SprEmptyValue;
  SprValueFromBytes(&value, data, sizeof data);
  EXPECT_EQ(value.tag, kSprOwnedBinaryTag);
  EXPECT_EQ(value.payload.binary.length, 5u);
  SprBytesHolder holder{};
  SprValueToBytes(&value, &holder);
  // The kind tells the caller that the bytes are a separate block, to be freed apart from the
  // value.
  EXPECT_EQ(holder.kind, kSprBytesOwned);
  ASSERT_EQ(holder.length, 5u);
  EXPECT_EQ(std::memcmp(holder.bytes, data, 5), 0);
  EXPECT_NE(holder.bytes, value.payload.binary.data);
  SprBytesFree(holder.length, holder.bytes);
  SprValueRelease(&value);
  SprValue text = Text(u"x");
  EXPECT_EQ(ValueErrorOf(
                [](const SprValue* v) {
                  SprBytesHolder h{};
                  SprValueToBytes(v, &h);
                },
                text),
            SprErrTypeMismatch);
  SprValueRelease(&text);
  SprClearErrorState();
}

TEST(Value, NothingIsNoValidReference) {
  SprValue nothing = SprEmptyValue;
  SprNothingObject->ToObjectValue(&nothing);
  EXPECT_EQ(nothing.tag, SprValueTypeTable[kSprTypeObject] | kSprTagBorrowed);
  EXPECT_EQ(nothing.tag, 0x40880010u);
  EXPECT_EQ(SprValueIsValidRef(&nothing), 0);
  EXPECT_EQ(SprNothingObject->GetMemberId(u"Anything"), -1);
  // Nothing and an empty value both lack an object and raise "object required"; a number is of the
  // wrong type altogether and raises a mismatch.
  EXPECT_EQ(ValueErrorOf([](const SprValue* v) { SprValueToDispatch(v)->Release(); }, nothing),
            SprErrObjectRequired);
  EXPECT_EQ(ValueErrorOf([](const SprValue* v) { SprValueToUnknown(v)->Release(); }, SprEmptyValue),
            SprErrObjectRequired);
  SprValue number = Long(1);
  EXPECT_EQ(SprValueIsValidRef(&number), 1);
  EXPECT_EQ(ValueErrorOf([](const SprValue* v) { SprValueToUnknown(v)->Release(); }, number),
            SprErrTypeMismatch);
  SprValueRelease(&nothing);  // borrowed: releases nothing
  SprClearErrorState();
}

TEST(Value, TextBlocksGrowAndAppend) {
  // The count includes the closing null: it starts at 1, "ab" makes it 3, two characters of "cdef"
  // 5, and "xy" 7.
  SprStringHolder holder{kSprStringOwned, SprStringAlloc(1)};
  SprStringAppend(&holder, u"ab");
  SprStringAppendChars(&holder, u"cdef", 2);
  SprTextBlock* tail = SprStringAlloc(3);
  tail->units[0] = u'x';
  tail->units[1] = u'y';
  SprStringAppendString(&holder, tail);
  SprStringFree(tail);
  EXPECT_EQ(holder.block->count, 7u);
  EXPECT_EQ(std::u16string(holder.block->units), u"abcdxy");
  SprStringFree(holder.block);
}

// A holder may append its own text: the text is read before the block moves.
TEST(Value, TextBlockAppendsItself) {
  SprStringHolder holder{kSprStringOwned, SprStringAlloc(1)};
  SprStringAppend(&holder, u"abc");
  SprStringAppendString(&holder, holder.block);
  // The source lies inside the block that is about to grow. From "abcabc" it takes "bc", which
  // brings the count from 7 to 9.
  SprStringAppendChars(&holder, holder.block->units + 1, 2);
  EXPECT_EQ(holder.block->count, 9u);
  EXPECT_EQ(std::u16string(holder.block->units), u"abcabcbc");
  SprStringFree(holder.block);
}

}  // namespace
