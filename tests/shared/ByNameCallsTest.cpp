// The shared by-name layer: calls by name and by id, their guarded forms,
// named functions, function values and record members.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BindingTestSupport.h"
#include "RecordingScriptObject.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "shared/ByNameCalls.h"
#include "zidu/Exceptions.h"

namespace {

using bindingtest::RecordingScriptObject;
using shared::ScriptArg;
using shared::ScriptValue;

// The error state and the scratch values outlive a test, so both are reset after each one; an
// error left pending would otherwise reach the checks of the next test.
class ByNameCalls : public ::testing::Test {
 protected:
  void TearDown() override {
    SprClearErrorState();
    shared::FreeScratchValues();
  }
};

// The four guarded forms, each on the member "M" with one argument.
struct GuardedForm {
  const char* what;
  std::function<int(IScriptObject*, const char16_t*)> call;
};

// The argument and its array are static because the lambdas use them after this function has
// returned. Static storage also lets the lambdas name them without a capture.
std::vector<GuardedForm> GuardedForms() {
  static const ScriptArg value = ScriptArg::InitLong(8);
  static const ScriptArg* args[] = {&value};
  return {
      {"get",
       [](IScriptObject* o, const char16_t* n) {
         shared::OwnedScriptValue result;
         return shared::TryGetPropertyByName(o, n, &result, 1, args);
       }},
      {"put", [](IScriptObject* o,
                 const char16_t* n) { return shared::TryPutPropertyByName(o, n, 1, args); }},
      {"call",
       [](IScriptObject* o, const char16_t* n) {
         return shared::TryCallMethodByName(o, n, nullptr, 1, args);
       }},
      {"put by reference",
       [](IScriptObject* o, const char16_t* n) {
         return shared::TryPutRefPropertyByName(o, n, 1, args);
       }},
  };
}

// Raises as a member's handler would.
void RaiseWith(HRESULT result, int32_t number) {
  // The result code and the number are set separately, so that a case can choose which of the two
  // becomes the answer. The throw then raises what was set.
  SprSetErrorInfo(0, u"failed", result, 0, number, nullptr, 0, 0);
  SprThrowPendingError();
}

TEST_F(ByNameCalls, GuardedCallsAnswerTheCaughtErrorsCodeAndClearTheErrorState) {
  struct Case {
    const char* what;
    std::function<void()> raise;
    int32_t code;
  };
  // The answer is the error's result code when that is above 0xFFFF, else its number. Result 0
  // with number 13 answers 13, while 0x02030A6D wins over its number 7. The memory exception is
  // mapped to run-time error 7 and answers 0x800A0007; the OLE exception has no such mapping and
  // answers 1.
  const Case cases[] = {
      {"run-time error 5", [] { SprRaiseError(SprErrIllegalCall); },
       static_cast<int32_t>(0x800A0005)},
      {"result code 0, number 13", [] { RaiseWith(0, 13); }, 13},
      {"a message code", [] { RaiseWith(0x02030A6D, 7); }, 0x02030A6D},
      {"out of memory", [] { AfxThrowMemoryException(); }, static_cast<int32_t>(0x800A0007)},
      {"an exception the run time cannot map", [] { AfxThrowOleException(E_FAIL); }, 1},
  };
  for (const GuardedForm& form : GuardedForms()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form.what) + ": " + c.what);
      RecordingScriptObject object;
      // The handler runs inside InvokeMember, while the argument frame is still on the value
      // stack, so the exception crosses that frame on its way to the guarded form. The depth check
      // below shows that the frame was unwound all the same.
      object.handlers[u"M"] = [&](const bindingtest::RecordedCall&, SprValue*) { c.raise(); };
      const uint32_t depth = SprValueStack.top;
      EXPECT_EQ(form.call(&object, u"M"), c.code);
      EXPECT_FALSE(SprGetLastError()->pending);
      EXPECT_EQ(SprGetLastError()->number, 0);
      EXPECT_EQ(SprValueStack.top, depth);
      EXPECT_EQ(form.call(&object, u"Other"), shared::kCallDone);
    }
  }
}

TEST_F(ByNameCalls, AnUnknownMemberOrNullObjectAnswersOneAndLeavesTheErrorStateAlone) {
  for (const GuardedForm& form : GuardedForms()) {
    SCOPED_TRACE(form.what);
    RecordingScriptObject object;
    object.unknown = {u"Nope"};
    // An error from before the call, set so that a form which cleared the state without having
    // caught anything would be noticed.
    SprSetErrorInfo(0, u"earlier", 0, 0, 91, nullptr, 0, 0);
    EXPECT_EQ(form.call(&object, u"Nope"), shared::kCallNoMember);
    EXPECT_EQ(form.call(nullptr, u"M"), shared::kCallNoMember);
    EXPECT_TRUE(SprGetLastError()->pending);
    EXPECT_EQ(SprGetLastError()->number, 91);
    // The unknown name is settled by the lookup, before anything is invoked.
    EXPECT_TRUE(object.calls.empty());
    SprClearErrorState();
  }
}

TEST_F(ByNameCalls, TheUnguardedFormsRaiseTheUnexpectedOleExceptionForANullObject) {
  ScriptValue result;
  const std::function<void()> calls[] = {
      [&] { shared::GetPropertyByName(nullptr, u"M", &result); },
      [&] { shared::PutPropertyByName(nullptr, u"M", 0, nullptr); },
      [&] { shared::CallMethodByName(nullptr, u"M", &result); },
      [&] { shared::PutRefPropertyByNameV(nullptr, u"M", 0, nullptr); },
      [&] { shared::GetPropertyById(nullptr, 3, &result); },
      [&] { shared::PutPropertyById(nullptr, 3, 0, nullptr); },
      [&] { shared::CallMethodById(nullptr, 3, &result); },
      [&] { shared::CallFunctionValue(nullptr, &result); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    try {
      calls[i]();
      ADD_FAILURE() << "no exception";
    } catch (CException* e) {
      // MFC throws a pointer, and the class is checked first because the cast below relies on it.
      // Delete then frees the exception, which the catcher owns.
      ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(COleException)));
      // E_UNEXPECTED, compared unsigned because the stored code is a signed number.
      EXPECT_EQ(static_cast<uint32_t>(static_cast<COleException*>(e)->m_sc), 0x8000FFFFu);
      e->Delete();
    }
  }
}

TEST_F(ByNameCalls, EachCallInvokesWithItsFlagsNameOrIdAndConvertedArguments) {
  RecordingScriptObject object;
  object.Answer(bindingtest::LongValue(640));
  const ScriptArg a = ScriptArg::InitShort(5), b = ScriptArg::InitWideString(u"mm");
  const ScriptArg* args[] = {&a, &b};
  shared::OwnedScriptValue result;
  struct Case {
    const char* what;
    std::function<void()> call;
    DWORD flags;
    LONG id;  // 0: by name
  };
  // The flags are bits: 1 call, 2 get, 4 put, 8 put by reference. A get by name sends 3, get and
  // call together, while a get by id sends 2 alone. InvokeByIdV passes on the flags it is given:
  // in its case the 2 before the result is the flags, the 2 after it the argument count.
  const Case cases[] = {
      {"get", [&] { EXPECT_TRUE(shared::GetPropertyByName(&object, u"Width", &result, 2, args)); },
       3, 0},
      {"put", [&] { EXPECT_TRUE(shared::PutPropertyByName(&object, u"Width", 2, args)); }, 4, 0},
      {"call", [&] { EXPECT_TRUE(shared::CallMethodByName(&object, u"Width", &result, 2, args)); },
       1, 0},
      {"put by reference",
       [&] { EXPECT_TRUE(shared::PutRefPropertyByNameV(&object, u"Width", 2, args)); }, 8, 0},
      {"get by id", [&] { shared::GetPropertyById(&object, 7, &result, 2, args); }, 2, 7},
      {"put by id", [&] { shared::PutPropertyById(&object, 7, 2, args); }, 4, 7},
      {"method by id", [&] { shared::CallMethodById(&object, 7, &result, 2, args); }, 1, 7},
      {"invoke by id", [&] { shared::InvokeByIdV(&object, 9, 2, &result, 2, args); }, 2, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    object.ForgetCalls();
    const uint32_t depth = SprValueStack.top;
    c.call();
    EXPECT_EQ(SprValueStack.top, depth);
    ASSERT_EQ(object.calls.size(), 1u);
    const bindingtest::RecordedCall& seen = object.calls[0];
    EXPECT_EQ(seen.flags, c.flags);
    if (c.id == 0) {
      EXPECT_EQ(seen.name, u"Width");
    } else {
      EXPECT_EQ(seen.name, u"");
      EXPECT_EQ(seen.id, c.id);
    }
    ASSERT_EQ(seen.args.size(), 2u);
    // The short keeps its own tag and is not widened to a long; the wide string arrives as text.
    EXPECT_EQ(seen.args[0].tag, kSprShortTag);
    EXPECT_EQ(seen.args[0].payload.i16, 5);
    EXPECT_EQ(bindingtest::TextOf(seen.args[1]), u"mm");
    if (c.flags != 4 && c.flags != 8) {
      EXPECT_EQ(result.payload.i32, 640);
    }
  }
}

// A get looks the name up before it touches the result, whereas a call empties the result even
// when the lookup then fails. A caller can therefore keep a default in the result of a get, but
// not in that of a call.
TEST_F(ByNameCalls, AGetLeavesTheResultAloneForAnUnknownNameACallEmptiesItFirst) {
  RecordingScriptObject object;
  object.unknown = {u"Nope"};
  ScriptValue result = bindingtest::TextValue(u"held");
  EXPECT_FALSE(shared::GetPropertyByName(&object, u"Nope", &result));
  EXPECT_EQ(bindingtest::TextOf(result), u"held");
  EXPECT_FALSE(shared::CallMethodByName(&object, u"Nope", &result));
  EXPECT_EQ(result.tag, kSprEmptyTag);
  EXPECT_TRUE(object.calls.empty());
  // A known get replaces what the result held.
  result = bindingtest::TextValue(u"held");
  object.Answer(bindingtest::LongValue(3));
  EXPECT_TRUE(shared::GetPropertyByName(&object, u"Known", &result));
  EXPECT_EQ(result.tag, kSprLongTag);
}

// Outer runs twice, by name and as a named function, and calls Inner both ways from inside. An
// answer kept in the scratch array would be lost when Inner makes that array grow to 64 values,
// because growth replaces the array while Outer's result pointer still refers to the old one.
TEST_F(ByNameCalls, ACallWithoutAResultAnswersIntoItsOwnValueSoNestedCallsCannotTouchIt) {
  RecordingScriptObject object;
  bool keptOwnAnswer = false;
  object.handlers[u"Inner"] = [](const bindingtest::RecordedCall&, SprValue* result) {
    // Grows the process-wide scratch array, which replaces it.
    shared::GetScratchValues(64);
    *result = bindingtest::TextValue(u"inner answer");
  };
  object.handlers[u"Outer"] = [&](const bindingtest::RecordedCall&, SprValue* result) {
    *result = bindingtest::TextValue(u"outer answer");
    shared::CallMethodByName(&object, u"Inner", nullptr);
    EXPECT_EQ(shared::RunNamedFunction(u"Inner", nullptr), shared::kCallDone);
    keptOwnAnswer = bindingtest::TextOf(*result) == u"outer answer";
  };
  // RunNamedFunction finds its functions through registered libraries, so the same object serves
  // as one. It is revoked at the end because it is a local of this test and must not stay
  // registered after it is destroyed.
  SprRegisterLibrary(&object);
  EXPECT_TRUE(shared::CallMethodByName(&object, u"Outer", nullptr));
  EXPECT_TRUE(keptOwnAnswer);
  keptOwnAnswer = false;
  EXPECT_EQ(shared::RunNamedFunction(u"Outer", nullptr), shared::kCallDone);
  EXPECT_TRUE(keptOwnAnswer);
  SprRevokeLibrary(&object);
}

TEST_F(ByNameCalls, NamedFunctionsAnswerTheirResultOrTheCaughtCode) {
  RecordingScriptObject library;
  library.unknown = {u"Missing"};
  library.Answer(bindingtest::LongValue(12));
  library.handlers[u"Fail"] = [](const bindingtest::RecordedCall&, SprValue*) {
    SprRaiseError(SprErrTypeMismatch);
  };
  SprRegisterLibrary(&library);
  const ScriptArg arg = ScriptArg::InitWideString(u"x.txt");
  const ScriptArg* args[] = {&arg};
  shared::OwnedScriptValue result;
  const uint32_t depth = SprValueStack.top;
  EXPECT_EQ(shared::RunNamedFunction(u"DeleteFile", &result, 1, args), shared::kCallDone);
  EXPECT_EQ(result.payload.i32, 12);
  ASSERT_EQ(library.calls.size(), 1u);
  EXPECT_EQ(library.calls[0].flags, kSprInvokeMethod);
  EXPECT_EQ(bindingtest::TextOf(library.calls[0].args[0]), u"x.txt");
  EXPECT_EQ(shared::RunNamedFunction(u"Fail", &result), static_cast<int32_t>(0x800A000D));
  // A missing function is a caught run-time error, number 35 (0x23) in 0x800A0023, and not
  // kCallNoMember as for a missing member of an object.
  EXPECT_EQ(shared::RunNamedFunction(u"Missing", nullptr), static_cast<int32_t>(0x800A0023));
  EXPECT_FALSE(SprGetLastError()->pending);
  // The unguarded form lets the exception out, so the test clears the error state by hand below.
  EXPECT_THROW(shared::RunNamedFunctionUnguarded(u"Fail", nullptr), CSprException);
  EXPECT_EQ(SprValueStack.top, depth);
  SprClearErrorState();
  SprRevokeLibrary(&library);
  // Back to one reference: registering, the calls and revoking left none behind.
  EXPECT_EQ(library.refs, 1);
}

TEST_F(ByNameCalls, AFunctionValueIsCalledThroughItsDefaultMember) {
  RecordingScriptObject function;
  function.Answer(bindingtest::DoubleValue(1.5));
  const ScriptArg arg = ScriptArg::InitLong(2);
  const ScriptArg* args[] = {&arg};
  // The result starts with owned text, so a call that overwrote it without releasing it would
  // leak.
  ScriptValue result = bindingtest::TextValue(u"released first");
  shared::CallFunctionValue(&function, &result, 1, args);
  EXPECT_EQ(result.payload.f64, 1.5);
  ASSERT_EQ(function.calls.size(), 1u);
  EXPECT_EQ(function.calls[0].id, kSprDefaultMember);
  EXPECT_EQ(function.calls[0].flags, kSprInvokeMethod);
  EXPECT_EQ(function.calls[0].args[0].payload.i32, 2);
}

// A read has three answers: read, not read when a key on the path is absent, and failed when the
// run time raised an error. A write answers 1 when the member was written and 0 when an error was
// caught.
TEST_F(ByNameCalls, RecordMembersByKeyPath) {
  shared::OwnedScriptValue record;
  record.InitRecord();
  const ScriptArg setup = ScriptArg::InitWideString(u"PageSetup");
  const ScriptArg paper = ScriptArg::InitWideString(u"PaperName");
  const ScriptArg other = ScriptArg::InitWideString(u"Copies");
  const ScriptArg* path[] = {&setup, &paper};
  // Written: 1; the record on the way is made.
  EXPECT_EQ(shared::TrySetRecordMember(&record, ScriptArg::InitWideString(u"A4"), 2, path), 1);
  shared::OwnedScriptValue read;
  EXPECT_EQ(shared::TryGetRecordMember(record, &read, 2, path), shared::kRecordRead);
  EXPECT_EQ(bindingtest::TextOf(read), u"A4");

  struct PathCase {
    std::vector<const ScriptArg*> keys;
    BOOL exists;
  };
  // Writing PaperName below PageSetup also made PageSetup a member in its own right, so the path
  // of one key is found as well.
  const PathCase paths[] = {
      {{&setup}, TRUE},
      {{&setup, &paper}, TRUE},
      {{&setup, &other}, FALSE},
      {{&other}, FALSE},
      // PaperName is no record, so nothing lies below it.
      {{&setup, &paper, &other}, FALSE},
  };
  for (const PathCase& c : paths) {
    SCOPED_TRACE(c.keys.size());
    EXPECT_EQ(shared::RecordPathExists(record, static_cast<uint32_t>(c.keys.size()), c.keys.data()),
              c.exists);
  }

  const ScriptArg* missing[] = {&setup, &other};
  EXPECT_EQ(shared::TryGetRecordMember(record, &read, 2, missing), shared::kRecordNotRead);
  // A key that is no number or name raises inside the run time.
  RecordingScriptObject key;
  const ScriptArg objectKey = ScriptArg::InitObject(&key);
  const ScriptArg* badPath[] = {&objectKey};
  EXPECT_EQ(shared::TryGetRecordMember(record, &read, 1, badPath), shared::kRecordFailed);
  EXPECT_EQ(shared::TrySetRecordMember(&record, ScriptArg::InitLong(1), 1, badPath), 0);
  EXPECT_FALSE(SprGetLastError()->pending);
  // No reference to the key object stays behind, although both calls failed.
  EXPECT_EQ(key.refs, 1);
  // Only records and arrays are read; anything else is left untouched.
  ScriptValue notRecord = bindingtest::LongValue(1);
  ScriptValue untouched = bindingtest::LongValue(77);
  EXPECT_FALSE(shared::GetRecordMember(notRecord, &untouched, 2, path));
  EXPECT_EQ(untouched.payload.i32, 77);
  // The keys went back out of the scratch values.
  EXPECT_EQ(shared::GetScratchValues(2)[0].tag, kSprEmptyTag);
  EXPECT_EQ(shared::GetScratchValues(2)[1].tag, kSprEmptyTag);
}

TEST_F(ByNameCalls, TheCurrentErrorCodeIsTheResultAboveFfffElseTheNumber) {
  struct Case {
    HRESULT result;
    int32_t number;
    int32_t code;
  };
  // The comparison is unsigned: 0x800A000D is negative as an HRESULT yet counts as above 0xFFFF.
  // The limit lies between 0x0000FFFF, which yields the number 321, and 0x00010000, which is
  // answered itself although the number is 4.
  const Case cases[] = {
      {static_cast<HRESULT>(0x02030A6D), 17, 0x02030A6D},
      {static_cast<HRESULT>(0x800A000D), 13, static_cast<int32_t>(0x800A000D)},
      {static_cast<HRESULT>(0x0000FFFF), 321, 321},
      {static_cast<HRESULT>(0x00010000), 4, 0x00010000},
      {0, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    SprSetErrorInfo(0, u"", c.result, 0, c.number, nullptr, 0, 0);
    EXPECT_EQ(shared::GetLastScriptErrorCode(), c.code);
  }
}

TEST_F(ByNameCalls, ScratchValuesGrowAreClearedAndFreed) {
  ScriptValue* values = shared::GetScratchValues(1);
  values[1] = bindingtest::TextValue(u"cleared");  // room for two from the start
  shared::ClearScratchValues(2);
  EXPECT_EQ(shared::GetScratchValues(2)[1].tag, kSprEmptyTag);
  // Growth can replace the array, so the pointer from the first request is not used from here on.
  shared::GetScratchValues(5)[4] = bindingtest::TextValue(u"freed");
  shared::FreeScratchValues();  // the owned text is released (a leak otherwise)
  EXPECT_EQ(shared::GetScratchValues(1)[0].tag, kSprEmptyTag);
}

}  // namespace
