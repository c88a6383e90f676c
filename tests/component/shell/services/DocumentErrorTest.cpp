/*
 * Checks what RaiseDocumentError leaves in the run time's error record and how the two throwing
 * functions leave. The record outlives a call, so the tests that read it clear it before raising
 * and again at the end. Help contexts are derived from the code as passed in, while the recorded
 * number is the completed one.
 */
#include <gtest/gtest.h>

#include "shell/services/DocumentError.h"
#include "bwpre/Errors.h"
#include "zidu/Exceptions.h"

namespace {

TEST(DocumentErrorTest, RecordsTheCodeWithHelpFileContextFlagsAndResult) {
  SprClearErrorState();
  RaiseDocumentError(0x2020BE9);
  const SprErrorRecord* e = SprGetLastError();
  EXPECT_TRUE(e->pending);
  EXPECT_EQ(e->number, 0x2020BE9);
  // 0x2020BE9 + 0x30000 = 0x2050BE9.
  EXPECT_EQ(e->helpContext, 0x2050BE9u);
  EXPECT_EQ(e->helpFile, u"DRAV_ERR.HLP");
  EXPECT_EQ(e->flags, 0x60000u);
  EXPECT_EQ(e->result, static_cast<HRESULT>(0x8000FFFF));
  EXPECT_EQ(e->description, u"");
  SprClearErrorState();
}

TEST(DocumentErrorTest, ThrowRecordsAndLeavesAsTheRunTimesException) {
  SprClearErrorState();
  try {
    ThrowDocumentError(0x20209B9);
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    EXPECT_EQ(e.Number(), 0x20209B9);
    EXPECT_EQ(SprGetLastError()->helpContext, 0x20509B9u);
  }
  SprClearErrorState();
}

// The number is completed to 0x2020BE9, but the context comes from the short code: 0xBE9 + 0x30000
// = 0x30BE9.
TEST(DocumentErrorTest, ACodeWithoutItsHighHalfKeepsItsOwnHelpContext) {
  SprClearErrorState();
  RaiseDocumentError(0x0BE9);
  EXPECT_EQ(SprGetLastError()->number, 0x2020BE9);
  EXPECT_EQ(SprGetLastError()->helpContext, 0x30BE9u);
  SprClearErrorState();
}

// Recording nothing for such a code would let the following throw raise a
// stale error: the component's not-connected error is recorded instead.
TEST(DocumentErrorTest, CodesAtOrBelowZeroRecordTheNotConnectedError) {
  for (int32_t code : {0, -5}) {
    SprClearErrorState();
    RaiseDocumentError(code);
    EXPECT_EQ(SprGetLastError()->number, 0x20209B9) << code;
    EXPECT_EQ(SprGetLastError()->helpContext, 0x20509B9u);
  }
  SprClearErrorState();
}

TEST(DocumentErrorTest, MemoryExhaustionIsTheOutOfMemoryException) {
  try {
    ThrowMemoryException();
    FAIL() << "no exception";
  } catch (CException* e) {
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CMemoryException)));
    // This exception is thrown as a pointer, so the handler has to delete it.
    e->Delete();
  }
}

}  // namespace
