/*
 * Checks the run time's error record and the exceptions thrown along with it. Setting error
 * information fills the record, a throw turns the pending record into an exception carrying its
 * number and result, and the record stays readable after the catch until it is cleared or
 * replaced. Because that state is shared, the tests run in a fixture that resets it, and some
 * clear it in between to tell one step's effect from the next.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "ProcessStateGuard.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "win/WinTypes.h"
#include "zidu/Exceptions.h"

namespace {

constexpr int32_t kNotConnected = 0x20209B9;
constexpr uint32_t kNotConnectedContext = 0x20509B9;
constexpr uint32_t kComponentFlags = 0x60000;

// The run time's error record is process-wide: each test starts and ends
// with none pending, whatever ran before it.
class Errors : public ::testing::Test {
 protected:
  void SetUp() override { state_.Reset(SprClearErrorState); }
  void TearDown() override { state_.Release(); }

 private:
  testsupport::ProcessStateGuard state_;
};

// What a raise of a component error does: record, then throw.
[[noreturn]] void RaiseNotConnected(bool* continued) {
  SprSetErrorInfo(0, u"", E_UNEXPECTED, 0, kNotConnected, u"DRAV_ERR.HLP", kNotConnectedContext,
                  kComponentFlags);
  // Uses the record just set and must not return. The flag passed in would show it if control came
  // back.
  SprThrowPendingError();
  *continued = true;
}

TEST_F(Errors, DocumentErrorRecordCarriesHelpFileAndContextAndThrows) {
  bool continued = false;
  try {
    RaiseNotConnected(&continued);
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), kNotConnected);
    EXPECT_EQ(e.Result(), E_UNEXPECTED);
  }
  EXPECT_FALSE(continued);
  const SprErrorRecord* record = SprGetLastError();
  EXPECT_TRUE(record->pending);
  EXPECT_EQ(record->number, kNotConnected);
  EXPECT_EQ(record->helpFile, u"DRAV_ERR.HLP");
  EXPECT_EQ(record->helpContext, kNotConnectedContext);
  EXPECT_EQ(record->flags, kComponentFlags);
  EXPECT_EQ(record->description, u"");

  SprClearErrorState();
  EXPECT_FALSE(SprGetLastError()->pending);
  EXPECT_EQ(SprGetLastError()->number, 0);
  EXPECT_EQ(SprGetLastError()->helpFile, u"");
}

TEST_F(Errors, RuntimeErrorNamesTheArgumentBeingRead) {
  // Stands in for a conversion that was reading argument 2 when it failed. The raise adds that
  // position to the description, giving "Overflow (argument 2)".
  SprArgPosition = {0, 2};
  try {
    SprRaiseError(SprErrOverflow);
    FAIL() << "the raise returned";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrOverflow);
    EXPECT_EQ(static_cast<uint32_t>(e.Result()), 0x800A0006u);
  }
  EXPECT_EQ(SprGetLastError()->description, u"Overflow (argument 2)");
  SprClearErrorState();
  // Clearing also resets the position; otherwise a later, unrelated error would name argument 2 as
  // well.
  EXPECT_EQ(SprArgPosition.argument, 0u);
}

TEST_F(Errors, ThrowWithNothingPendingRaisesIllegalCall) {
  try {
    // Depends on the reset in SetUp: with no error pending, the throw raises an illegal call of
    // its own.
    SprThrowPendingError();
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), SprErrIllegalCall);
  }
}

TEST_F(Errors, ExceptionsMapToErrorNumbers) {
  try {
    SprRaiseError(SprErrTypeMismatch);
  } catch (...) {
    EXPECT_EQ(SprExceptionToError(std::current_exception()), SprErrTypeMismatch);
  }
  EXPECT_EQ(SprExceptionToError(std::make_exception_ptr(std::bad_alloc())), SprErrOutOfMemory);
  EXPECT_EQ(SprGetLastError()->number, SprErrOutOfMemory);
  // An exception without a matching error number gives -1 and leaves the record alone, so it still
  // shows the out-of-memory error from the step before.
  EXPECT_EQ(SprExceptionToError(std::make_exception_ptr(std::runtime_error("x"))), -1);
  EXPECT_EQ(SprGetLastError()->number, SprErrOutOfMemory);
  // Without this, the number left by the bad_alloc step would satisfy the last check even if the
  // next conversion recorded nothing.
  SprClearErrorState();
  try {
    AfxThrowMemoryException();
  } catch (...) {
    EXPECT_EQ(SprExceptionToError(std::current_exception()), SprErrOutOfMemory);
  }
  EXPECT_EQ(SprGetLastError()->number, SprErrOutOfMemory);
}

TEST_F(Errors, AMessageErrorKeepsCategoryAndCodes) {
  // The numeric arguments all differ, so a value stored in the wrong field shows up in the checks
  // below.
  SprSetMessageErrorInfo(u"Warning", u"text", 0x1234, 17, static_cast<HRESULT>(0x02030101),
                         u"h.hlp", 9, 0x70000);
  const SprErrorRecord* record = SprGetLastError();
  EXPECT_TRUE(record->pending);
  EXPECT_EQ(record->category, u"Warning");
  EXPECT_EQ(record->description, u"text");
  EXPECT_EQ(record->code, 0x1234);
  EXPECT_EQ(record->number, 17);
  EXPECT_EQ(static_cast<uint32_t>(record->result), 0x02030101u);
  EXPECT_EQ(record->helpFile, u"h.hlp");
  EXPECT_EQ(record->helpContext, 9u);
  EXPECT_EQ(record->flags, 0x70000u);
  // The run time's own errors have no category and their number as code.
  try {
    // The raise replaces the whole message error: the category "Warning" is gone, and the code is
    // now the error's own number instead of 0x1234.
    SprRaiseError(SprErrOverflow);
  } catch (const CSprException&) {
  }
  EXPECT_EQ(SprGetLastError()->category, u"");
  EXPECT_EQ(SprGetLastError()->code, SprErrOverflow);
}

// A failed file statement raises the run-time error of the system's reason.
TEST_F(Errors, FileErrorsFollowTheSystemsReason) {
  struct Case {
    LONG systemError;
    int32_t number;
    const char16_t* description;
  };
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, 53, u"File not found"},
      {ERROR_PATH_NOT_FOUND, 76, u"Path not found"},
      {ERROR_ACCESS_DENIED, 70, u"Permission denied"},
      {ERROR_INVALID_PARAMETER, 75, u"Path/File access error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Translating the system's code only yields a number and raises nothing; the raise that
    // follows supplies the description checked at the end.
    const int32_t number = SprFileErrorOf(static_cast<uint32_t>(c.systemError));
    EXPECT_EQ(number, c.number);
    try {
      SprRaiseError(number);
    } catch (const CSprException& e) {
      EXPECT_EQ(e.Number(), c.number);
    }
    EXPECT_EQ(SprGetLastError()->description, c.description);
    // Each case starts with no pending error and no argument position, so the descriptions compare
    // without an added argument number.
    SprClearErrorState();
  }
}

}  // namespace
