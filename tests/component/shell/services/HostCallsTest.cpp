/*
 * Calls a fake script object through the by-name and by-id helpers and checks what reaches it and
 * what comes back. Arguments are converted onto the shared value stack, the object is invoked, and
 * the stack returns to its former depth, also when the invoke raises. An unknown member stops the
 * call before the invoke and answers false. Record members and the host's full-screen query are
 * tested as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FakeScriptObject.h"
#include "shell/services/HostCalls.h"
#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "bwpre/Stack.h"
#include "com/HResult.h"
#include "zidu/Exceptions.h"

namespace {

using shared::ScriptArg;
using shared::ScriptValue;
using HostCallsObject = testsupport::HostCallsObject;

// The payload is a union-like slot read according to the type, so type and member have to agree.
ScriptArg LongArg(int32_t value) {
  ScriptArg arg{kSprTypeLong, 0, {}};
  arg.payload.i32 = value;
  return arg;
}

// Stores the pointer without copying the text, so the text must outlive the argument. The cast is
// there because the payload holds a pointer to non-const.
ScriptArg TextArg(const char16_t* text) {
  ScriptArg arg{kSprTypeString, 0, {}};
  arg.payload.ptr = const_cast<char16_t*>(text);
  return arg;
}

TEST(HostCalls, UnknownMemberAnswersFalseInvokesNothingAndKeepsTheStackDepth) {
  HostCallsObject object;
  const ScriptArg a = LongArg(5), b = TextArg(u"mm");
  const ScriptArg* args[] = {&a, &b};
  // Taken as a starting depth and not assumed to be 0, since the stack is shared by the process.
  const uint32_t depth = SprValueStack.top;
  ScriptValue result;
  // A known value beforehand shows whether a failed get wrote to the result.
  result.SetLong(42);

  EXPECT_FALSE(PutPropertyByName(&object, u"Height", 2, args));
  EXPECT_FALSE(GetPropertyByName(&object, u"Height", &result, 2, args));
  EXPECT_FALSE(CallMethodByName(&object, u"Height", nullptr, 2, args));

  EXPECT_TRUE(object.invocations.empty());
  EXPECT_EQ(SprValueStack.top, depth);
  EXPECT_EQ(result.tag, kSprLongTag);  // an unknown get leaves the result as it was
  EXPECT_EQ(result.payload.i32, 42);
}

TEST(HostCalls, EachOperationInvokesWithItsFlagAndConvertedArgumentsThenUnwinds) {
  HostCallsObject object;
  object.answer = 640;
  const ScriptArg a = LongArg(5), b = TextArg(u"mm");
  const ScriptArg* args[] = {&a, &b};
  const uint32_t depth = SprValueStack.top;
  shared::OwnedScriptValue result;

  EXPECT_TRUE(PutPropertyByName(&object, u"Width", 2, args));
  EXPECT_TRUE(GetPropertyByName(&object, u"Width", &result, 2, args));
  EXPECT_EQ(result.payload.i32, 640);
  // The name may also be a script string, and a null result pointer drops the method's answer.
  EXPECT_TRUE(CallMethodByName(&object, shared::CScriptString(u"Run"), nullptr, 2, args));

  // Asserted, not expected, because the loop below indexes three invocations.
  ASSERT_EQ(object.invocations.size(), 3u);
  const DWORD flags[] = {kSprInvokePut, kSprInvokeGetByName, kSprInvokeMethod};
  for (size_t i = 0; i < 3; ++i) {
    const auto& seen = object.invocations[i];
    EXPECT_EQ(seen.flags, flags[i]);
    // Both arguments are on the stack during the invoke and are gone again by the final depth
    // check. Index 0 is the first argument, as passed.
    EXPECT_EQ(seen.stackTop, depth + 2);
    EXPECT_EQ(seen.args[0].tag, kSprLongTag);
    EXPECT_EQ(seen.args[0].payload.i32, 5);
    EXPECT_EQ(seen.args[1].tag, kSprOwnedStringTag);
    // A slot beyond the frame reads the shared empty value.
    EXPECT_EQ(seen.args[2].tag, kSprEmptyTag);
  }
  EXPECT_EQ(SprValueStack.top, depth);
}

TEST(HostCalls, ARaisingInvokeStillGivesTheStackBackAndPassesTheErrorOn) {
  HostCallsObject object;
  const ScriptArg a = LongArg(1);
  const ScriptArg* args[] = {&a};
  const uint32_t depth = SprValueStack.top;
  // The pushed argument has to be unwound on the way out of the exception, or later calls would
  // start from a deeper stack.
  EXPECT_THROW(CallMethodByName(&object, u"Fail", nullptr, 1, args), CSprException);
  EXPECT_EQ(SprValueStack.top, depth);
  // Catching the exception does not clear the error record, which would otherwise reach the next
  // test.
  SprClearErrorState();
}

TEST(HostCalls, ANullObjectArgumentBecomesNothingAndAnObjectGetsAReference) {
  HostCallsObject object, passed;
  ScriptArg none{kSprTypeObject, 0, {}};
  ScriptArg some{kSprTypeObject, 0, {}};
  // Converted to the interface before it becomes a plain pointer, since the interface's address
  // inside the object may differ from the object's own.
  some.payload.ptr = static_cast<IScriptObject*>(&passed);
  const ScriptArg* args[] = {&none, &some};
  EXPECT_TRUE(CallMethodByName(&object, u"Run", nullptr, 2, args));
  const auto& seen = object.invocations.at(0);
  // A null object is passed as the run time's Nothing object, so the callee does not meet a null
  // pointer.
  EXPECT_EQ(seen.args[0].payload.object, SprNothingObject);
  EXPECT_EQ(seen.args[1].tag, kSprOwnedObjectTag);
  EXPECT_EQ(seen.args[1].payload.object, &passed);
  EXPECT_EQ(passed.refs, 1u);  // the frame released its reference
}

TEST(HostCalls, GetPropertyByIdLooksTheNameUpInLocale2048) {
  HostCallsObject object;
  object.answer = 3;
  shared::OwnedScriptValue result;
  EXPECT_TRUE(GetPropertyById(&object, "Width", &result));
  EXPECT_EQ(object.lookupLocale, 2048u);
  ASSERT_EQ(object.invocations.size(), 1u);
  EXPECT_EQ(object.invocations[0].flags, kSprInvokeGetByName);
  EXPECT_EQ(result.payload.i32, 3);
  // The name is not found here, so the answer is false although the lookup itself works.
  EXPECT_FALSE(GetPropertyById(&object, "Height", &result));

  // A failed name lookup counts as an unknown member, except for lack of memory, which is raised
  // as an exception.
  object.idsAnswer = E_FAIL;
  EXPECT_FALSE(GetPropertyById(&object, "Width", &result));
  object.idsAnswer = E_OUTOFMEMORY;
  try {
    GetPropertyById(&object, "Width", &result);
    FAIL() << "no exception";
  } catch (CException* e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    e->Delete();
  }
}

// The key path is an array of arguments with its length, here the one key PaperName. The text is
// read back through a second value to show it was stored in the record.
TEST(HostCalls, RecordMembersAreWrittenAndReadByKeyPathOnlyOnRecords) {
  shared::OwnedScriptValue record;
  record.InitRecord();
  const ScriptArg key = TextArg(u"PaperName"), value = TextArg(u"A4");
  const ScriptArg* keys[] = {&key};
  SetRecordMember(&record, value, 1, keys);

  shared::OwnedScriptValue read;
  ASSERT_TRUE(GetRecordMember(record, &read, 1, keys));
  // Must hold before the payload is read as a text block.
  ASSERT_EQ(read.Type(), shared::ScriptType::String);
  EXPECT_EQ(std::u16string(static_cast<SprTextBlock*>(read.payload.ptr)->units), u"A4");

  ScriptValue notRecord;
  // A long is not a record: the read answers false and leaves the 77 in place.
  notRecord.SetLong(1);
  ScriptValue untouched;
  untouched.SetLong(77);
  EXPECT_FALSE(GetRecordMember(notRecord, &untouched, 1, keys));
  EXPECT_EQ(untouched.payload.i32, 77);
}

// The cases go from no host, through no member and a raising member, to the answers 0 and -1; -1
// is the script form of true.
TEST(HostCalls, DisplayFullScreenCountsOnlyATrueAnswer) {
  HostCallsObject host;
  EXPECT_FALSE(IsHostDisplayFullScreen(nullptr));
  EXPECT_FALSE(IsHostDisplayFullScreen(&host));  // no such member
  host.members[u"DisplayFullScreen"] = 11;       // a member that raises
  EXPECT_FALSE(IsHostDisplayFullScreen(&host));
  const SprErrorRecord* last = SprGetLastError();  // the error was cleared
  EXPECT_TRUE(last == nullptr || last->number == 0);
  host.members[u"DisplayFullScreen"] = 12;
  host.answer = 0;
  EXPECT_FALSE(IsHostDisplayFullScreen(&host));
  host.answer = -1;
  EXPECT_TRUE(IsHostDisplayFullScreen(&host));
}

}  // namespace
