// Reporting, deferring and raising the core's message codes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "../../../core/proxies/DocumentAccess.h"
#include "CoreAppTestSupport.h"
#include "CoreErrors.h"
#include "FakeScriptObject.h"
#include "RecordingDocumentAccess.h"
#include "zidu/Exceptions.h"

namespace {

using coretest::kComponentMessage;
using coretest::kFailure;
using coretest::kQuestion;
using coretest::MemberOf;
using coretest::TextOf;

// An information record with "PLACE01" = text.
void Info(shared::ScriptValue& record, const char16_t* text) {
  record.InitRecord();
  shared::OwnedScriptValue key;
  // A null text gives a record without "PLACE01": its only member is then "none", with an empty
  // text.
  key.InitFromScriptString(shared::CScriptString(text ? u"PLACE01" : u"none"));
  shared::ScriptValue value = coretest::TextValue(text ? text : u"");
  shared::AssignRuntimeSlot(record, key, value);
}

// Adds a recording component to the message records and answered boxes of `CoreTest`. The deferral
// state belongs to the core and not to the fixture, so a test can read the deferred record after
// its scope has ended, even when that end threw.
class CoreErrors : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    core::DocumentAccessReference() = &access;
  }
  void TearDown() override {
    // `access` is a member of the fixture and goes away with it, so the core must let go of its
    // address first.
    core::DocumentAccessReference() = nullptr;
    CoreTest::TearDown();
  }

  // The record the deferrals keep.
  const SprValue& Deferred() const { return core::DeferredErrorValue(); }

  coretest::RecordingDocumentAccess access;
};

TEST_F(CoreErrors, ZeroAndSilentCodesShowNothingAlsoWhileDeferred) {
  for (uint32_t code : {0u, 0x03010005u}) {
    EXPECT_EQ(core::ReportError(code, MB_OK, nullptr), 1);
    // The end of a scope raises only when something was deferred. No handler surrounds this one,
    // so a silent code that counted as an error would fail the test here.
    core::ErrorDeferralScope scope;
    EXPECT_EQ(core::ReportError(code, MB_OK, nullptr), 1);
    EXPECT_EQ(core::LastDeferredCode(), 0u);
  }
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(access.sets.empty());
  EXPECT_EQ(Deferred().tag, kSprEmptyTag);
}

TEST_F(CoreErrors, AMessageIsShownInAModalStateAndItsAnswerReturned) {
  answer = IDYES;
  shared::OwnedScriptValue info;
  Info(info, u"図面1");
  EXPECT_EQ(core::ReportError(kQuestion, MB_YESNO, &info), IDYES);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"save 図面1?");
  EXPECT_EQ(boxes[0].style, MB_YESNO);
  // Showing one box makes two sets on the component, code 2 and then code 3.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
  // Category 5 goes to the error form and answers 1.
  EXPECT_EQ(core::ReportError(kFailure, MB_YESNO, nullptr), 1);
  // The style that was asked for is replaced. The responder still answers IDYES, but the error
  // form does not pass that on, and the caller gets 1.
  EXPECT_EQ(boxes[1].style, MB_OK | MB_ICONSTOP);
}

TEST_F(CoreErrors, ACodeWithoutRecordShowsTheGeneralMessageOrTheRunTimesText) {
  // There is no record for this code and no current error that matches it, so the general message,
  // 0x02020BC2, stands in for it.
  EXPECT_EQ(core::ReportError(0x02021234, MB_OK, nullptr), 1);
  // The code of the run time's current error shows its text.
  SprSetMessageErrorInfo(u"", u"division by zero", 0, 11, static_cast<HRESULT>(0x02040077), u"", 0,
                         core::kCoreErrorFlags);
  // This code has no record either, but it equals the result of the current error. The message
  // 0x02030A6D is shown with that error's description in the place of %PLACE01%.
  EXPECT_EQ(core::ReportError(0x02040077, MB_OK, nullptr), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"general", u"run time: division by zero"}));
}

TEST_F(CoreErrors, ADeferralKeepsTheFirstErrorAndItsEndRaisesIt) {
  shared::OwnedScriptValue info;
  Info(info, u"A");
  try {
    // The scope stands inside the try block because its destructor is what throws.
    core::ErrorDeferralScope scope;
    EXPECT_EQ(core::ReportError(kQuestion, MB_YESNO, &info), 1);
    EXPECT_EQ(core::ReportError(kComponentMessage, MB_OK, nullptr), 1);
    // The last code moves on with every deferred report, while the kept record stays with the
    // first. After these two reports `LastDeferredCode` names the second and the exception carries
    // the first.
    EXPECT_EQ(core::LastDeferredCode(), kComponentMessage);
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Result()), kQuestion);
  }
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(core::ErrorDeferralDepth(), 0);
  // The end resets the depth and the last code before the exception arrives here, but leaves the
  // deferred record readable.
  EXPECT_EQ(core::LastDeferredCode(), 0u);
  EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"Category")), u"Question");
  EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"Message")), u"save A?");
  // Three numbers describe the same message: `Code` is its 0x101, `BwCode` its 41, and `ErrorCode`
  // the full 32-bit code it was reported with.
  EXPECT_EQ(MemberOf(Deferred(), u"Code")->payload.i32, 0x101);
  EXPECT_EQ(MemberOf(Deferred(), u"BwCode")->payload.i32, 41);
  EXPECT_EQ(MemberOf(Deferred(), u"ErrorCode")->payload.i32, static_cast<int32_t>(kQuestion));
  EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"HelpFile")), u"core.hlp");
  EXPECT_EQ(MemberOf(Deferred(), u"TopicID")->payload.i32, 501);
  const SprErrorRecord* raised = SprGetLastError();
  EXPECT_EQ(raised->category, u"Question");
  EXPECT_EQ(raised->description, u"save A?");
  // The run time's error names them differently: `code` matches the record's `Code`, and `number`
  // matches its `BwCode`.
  EXPECT_EQ(raised->code, 0x101);
  EXPECT_EQ(raised->number, 41);
  EXPECT_EQ(raised->helpFile, u"core.hlp");
  EXPECT_EQ(raised->helpContext, 501u);
  EXPECT_EQ(raised->flags, core::kCoreErrorFlags);
}

TEST_F(CoreErrors, AMessageCodeWithoutRecordIsDeferredAsAProgramError) {
  // Each turn opens a new outermost scope, which drops the error kept by the turn before. Without
  // that, the rule that the first error stays would hide the second and third codes.
  for (uint32_t code : {0x02029999u, 0x02039999u, 0x03069999u}) {
    SCOPED_TRACE(code);
    EXPECT_THROW(
        {
          core::ErrorDeferralScope scope;
          core::ReportError(code, MB_OK, nullptr);
        },
        CSprException);
    EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"Category")), u"ProgramError");
    EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"Message")), u"内部エラーが発生しました");
    // The error code becomes 0x8007000A for all three, and the reported code survives only in
    // `Code`. A handler that wants to know which message was missing has to look there.
    EXPECT_EQ(static_cast<uint32_t>(MemberOf(Deferred(), u"ErrorCode")->payload.i32), 0x8007000Au);
    EXPECT_EQ(MemberOf(Deferred(), u"BwCode")->payload.i32, 1);
    EXPECT_EQ(static_cast<uint32_t>(MemberOf(Deferred(), u"Code")->payload.i32), code);
    EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"HelpFile")), u"");
    EXPECT_EQ(MemberOf(Deferred(), u"TopicID")->payload.i32, 0);
    EXPECT_EQ(static_cast<uint32_t>(SprGetLastError()->result), 0x8007000Au);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(CoreErrors, OtherCodesAreDeferredWithTheRunTimesCurrentError) {
  try {
    core::ErrorDeferralScope scope;
    // The scope's begin cleared the error state; the run time fails now.
    SprSetMessageErrorInfo(u"Runtime", u"bad call", 5, 5, static_cast<HRESULT>(0x800A0005),
                           u"rt.hlp", 12, 0);
    // A small code such as 5 is not treated as a missing message: nothing turns into
    // "ProgramError", and the fields are taken from the error the run time has just set.
    core::ReportError(5, MB_OK, nullptr);
  } catch (const CSprException&) {
  }
  EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"Category")), u"Runtime");
  EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"Message")), u"bad call");
  EXPECT_EQ(MemberOf(Deferred(), u"Code")->payload.i32, 5);
  EXPECT_EQ(MemberOf(Deferred(), u"BwCode")->payload.i32, 5);
  EXPECT_EQ(static_cast<uint32_t>(MemberOf(Deferred(), u"ErrorCode")->payload.i32), 0x800A0005u);
  EXPECT_EQ(TextOf(*MemberOf(Deferred(), u"HelpFile")), u"rt.hlp");
  EXPECT_EQ(MemberOf(Deferred(), u"TopicID")->payload.i32, 12);
}

TEST_F(CoreErrors, NestedScopesClearOnlyAtTheOutermostBeginAndAnInnerEndRaises) {
  int raised = 0;
  try {
    core::ErrorDeferralScope outer;
    core::ReportError(kQuestion, MB_OK, nullptr);
    try {
      core::ErrorDeferralScope inner;
      EXPECT_EQ(core::ErrorDeferralDepth(), 2);
      EXPECT_EQ(MemberOf(Deferred(), u"BwCode")->payload.i32, 41);  // kept
      // A first error is already kept, so this report changes only the last code. The inner end
      // still raises, and what it throws is the outer scope's kQuestion.
      core::ReportError(kComponentMessage, MB_OK, nullptr);
    } catch (const CSprException& e) {
      ++raised;
      EXPECT_EQ(static_cast<uint32_t>(e.Result()), kQuestion);
    }
    // Catching the inner exception does not settle the deferral: the outer scope is still open and
    // raises the same error again at its own end, which makes two in all.
    EXPECT_EQ(core::ErrorDeferralDepth(), 1);
  } catch (const CSprException& e) {
    ++raised;
    EXPECT_EQ(static_cast<uint32_t>(e.Result()), kQuestion);
  }
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(core::ErrorDeferralDepth(), 0);
}

TEST_F(CoreErrors, AScopeEndingUnderAPassingExceptionLetsItGoOn) {
  try {
    core::ErrorDeferralScope scope;
    core::ReportError(kQuestion, MB_OK, nullptr);
    // The scope now ends while another exception is on its way. An exception leaving its
    // destructor at that point would terminate the program, so the deferred error is dropped, yet
    // the depth and the last code must still be reset.
    throw std::runtime_error("passing");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "passing");
  }
  EXPECT_EQ(core::ErrorDeferralDepth(), 0);
  EXPECT_EQ(core::LastDeferredCode(), 0u);
  EXPECT_FALSE(SprGetLastError()->pending);
  // The ordinary end raises.
  EXPECT_THROW(
      {
        core::ErrorDeferralScope scope;
        core::ReportError(kQuestion, MB_OK, nullptr);
      },
      CSprException);
}

TEST_F(CoreErrors, RaiseMacroErrorRaisesTheMessageOrRethrowsTheCurrentError) {
  shared::OwnedScriptValue info;
  Info(info, u"B");
  try {
    core::RaiseMacroError(kQuestion, &info);
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Result()), kQuestion);
    // `Number` gives the record's 41, not its 0x101, which is found in `code` of the run time's
    // error.
    EXPECT_EQ(e.Number(), 41);
  }
  const SprErrorRecord* error = SprGetLastError();
  EXPECT_EQ(error->category, u"Question");
  EXPECT_EQ(error->description, u"save B?");
  EXPECT_EQ(error->code, 0x101);
  EXPECT_EQ(error->helpFile, u"core.hlp");
  EXPECT_EQ(error->helpContext, 501u);
  EXPECT_EQ(error->flags, core::kCoreErrorFlags);

  // Already the current error: thrown as it is, not looked up again.
  SprSetMessageErrorInfo(u"Mine", u"as it was", 9, 8, static_cast<HRESULT>(kQuestion), u"", 0, 0);
  try {
    core::RaiseMacroError(kQuestion, &info);
  } catch (const CSprException& e) {
    // 8 is the number set just above; looking the message up again would have given 41 and
    // replaced the text with "save B?".
    EXPECT_EQ(e.Number(), 8);
  }
  EXPECT_EQ(SprGetLastError()->description, u"as it was");
  EXPECT_EQ(SprGetLastError()->category, u"Mine");
}

TEST_F(CoreErrors, ExceptionsBecomeCodesAndTheErrorStateIsCleared) {
  try {
    core::RaiseMacroError(kQuestion, nullptr);
  } catch (...) {
    // The conversion takes the exception from `std::current_exception`, which holds it only inside
    // a handler, so each call is made within its catch block.
    EXPECT_EQ(static_cast<uint32_t>(core::ErrorCodeFromException(std::current_exception())),
              kQuestion);
  }
  // Converting an exception also takes it as handled: the pending mark that the raise left on the
  // run time's error is gone.
  EXPECT_FALSE(SprGetLastError()->pending);
  try {
    AfxThrowMemoryException();
  } catch (...) {
    EXPECT_EQ(static_cast<uint32_t>(core::ErrorCodeFromException(std::current_exception())),
              0x800A0007u);
  }
  try {
    AfxThrowOleException(E_FAIL);
  } catch (...) {
    // An OLE exception does not keep its result: E_FAIL comes out as 1, whereas the run time's own
    // exception gives its full code.
    EXPECT_EQ(core::ErrorCodeFromException(std::current_exception()), 1);
  }
  EXPECT_FALSE(SprGetLastError()->pending);
}

TEST_F(CoreErrors, InformationRecordsAreCopiedFromRecordsAndReferencesToThem) {
  shared::OwnedScriptValue info;
  Info(info, u"C");
  shared::OwnedScriptValue target;
  EXPECT_EQ(core::ValueToInfoRecord(info, target), 1);
  EXPECT_EQ(target.tag, kSprOwnedRecordTag);
  EXPECT_EQ(TextOf(*MemberOf(target, u"PLACE01")), u"C");

  shared::ScriptValue reference;
  reference.tag = kSprByRefTag;
  // The reference only points at `info`; the record is reached through it and copied into the
  // target.
  reference.payload.ref = &info;
  shared::OwnedScriptValue viaReference;
  EXPECT_EQ(core::ValueToInfoRecord(reference, viaReference), 1);
  EXPECT_EQ(TextOf(*MemberOf(viaReference, u"PLACE01")), u"C");

  shared::ScriptValue number = coretest::LongValue(4);
  reference.payload.ref = &number;
  shared::OwnedScriptValue unchanged;
  unchanged.SetLong(9);
  // A plain value that is neither a record nor a reference is refused with 0.
  EXPECT_EQ(core::ValueToInfoRecord(number, unchanged), 0);
  // A reference to anything else is taken, and leaves the target as it is.
  EXPECT_EQ(core::ValueToInfoRecord(reference, unchanged), 1);
  // An answer of 1 therefore does not prove that the target holds a record. Callers that pass
  // references must look at the target itself.
  EXPECT_EQ(unchanged.payload.i32, 9);

  // A target that holds a record already lets it go for the new one.
  shared::OwnedScriptValue second;
  Info(second, u"D");
  EXPECT_EQ(core::ValueToInfoRecord(second, viaReference), 1);
  EXPECT_EQ(TextOf(*MemberOf(viaReference, u"PLACE01")), u"D");
}

}  // namespace
