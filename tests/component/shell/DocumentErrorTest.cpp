/*
 * Checks that a positive code is thrown as a document exception carrying the full code, help file
 * and help context, that zero or less throws nothing, and that the memory helper throws
 * std::bad_alloc.
 */
#include <gtest/gtest.h>

#include <new>

#include "DocumentError.h"

namespace {

TEST(DocumentErrorTest, RaisesTheCodeWithHelpFileAndContext) {
  try {
    // The short code 0xBAE comes out widened to 0x2020BAE.
    RaiseDocumentError(0xBAE);
    FAIL() << "no exception";
  } catch (const CDocumentErrorException& e) {
    EXPECT_EQ(e.Code(), 0x2020BAEu);
    EXPECT_EQ(e.HelpFile(), u"DRAV_ERR.HLP");
    EXPECT_EQ(e.HelpContext(), 0x2020BAEu + 0x30000u);
  }
  EXPECT_THROW(RaiseDocumentError(0x2020B21), CDocumentErrorException);
}

TEST(DocumentErrorTest, CodesAtOrBelowZeroRaiseNothing) {
  EXPECT_NO_THROW(RaiseDocumentError(0));
  EXPECT_NO_THROW(RaiseDocumentError(-5));
}

TEST(DocumentErrorTest, MemoryExceptionIsTheOutOfMemoryException) {
  EXPECT_THROW(ThrowMemoryException(), std::bad_alloc);
}

}  // namespace
