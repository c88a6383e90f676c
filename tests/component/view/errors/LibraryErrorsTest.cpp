/*
 * Checks how the last errors of the figure store, memory block, graphics and file libraries turn
 * into one of two outcomes, a memory exception or a numbered document error. The table tests give
 * codes straight to the mapping functions. The last test makes two of the libraries fail and lets
 * the raising functions read the error they stored. That error is replaced by a later failure, so
 * the failing call has to come right before the raise.
 */
#include <gtest/gtest.h>

#include <new>

#include "shell/services/DocumentError.h"
#include "view/errors/LibraryErrors.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "bwmisc32/MiscError.h"
#include "bwpre/Errors.h"
#include "zidu/Exceptions.h"

namespace {

// Outcomes are compared whole, so a memory outcome must also leave its number at 0.
constexpr LibraryErrorOutcome kMemory{true, 0};
constexpr LibraryErrorOutcome Code(uint32_t code) { return {false, code}; }

TEST(LibraryErrorsTest, FigureStoreTable) {
  struct Case {
    int32_t lastError;
    LibraryErrorOutcome outcome;
  };
  // Codes without a row of their own get the general number 0x20209B9, and so does 0. Of the
  // negative codes -65535 means memory, while its neighbour -65536 is already general.
  const Case cases[] = {
      {0, Code(0x20209B9)},  {1, kMemory},
      {2, kMemory},          {3, Code(0x20209B9)},
      {4, Code(0x2020BAD)},  {5, Code(0x2020BAE)},
      {6, Code(0x20209B9)},  {7, Code(0x20209B9)},
      {8, Code(0x2020BAF)},  {9, Code(0x2020BB0)},
      {10, Code(0x20209B9)}, {-65535, kMemory},
      {-255, kMemory},       {-252, Code(0x2020BB2)},
      {-1, Code(0x20209B9)}, {-65536, Code(0x20209B9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastError);
    EXPECT_EQ(MapFigureStoreError(c.lastError), c.outcome);
  }
}

TEST(LibraryErrorsTest, MemoryBlockTable) {
  struct Case {
    int32_t lastError;
    LibraryErrorOutcome outcome;
  };
  // This table is not the figure store's: -254 and -250 join -252 here, and -249 and -256 on
  // either side fall to the general number.
  const Case cases[] = {{-65535, kMemory},       {-255, kMemory},         {-254, Code(0x2020BB2)},
                        {-252, Code(0x2020BB2)}, {-250, Code(0x2020BB2)}, {-249, Code(0x20209B9)},
                        {-256, Code(0x20209B9)}, {0, Code(0x20209B9)},    {7, Code(0x20209B9)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastError);
    EXPECT_EQ(MapMemoryBlockError(c.lastError), c.outcome);
  }
}

TEST(LibraryErrorsTest, GraphicsTable) {
  // Code 4 means memory only together with the flag; either one alone gives the general number.
  EXPECT_EQ(MapGraphicsError(true, 4), kMemory);
  EXPECT_EQ(MapGraphicsError(true, 3), Code(0x20209B9));
  EXPECT_EQ(MapGraphicsError(false, 4), Code(0x20209B9));
}

TEST(LibraryErrorsTest, FileTableByKindAndDirection) {
  struct Case {
    int32_t kind;
    uint32_t reading;
    uint32_t writing;
  };
  // The direction matters for some kinds only: 6 gives 0x2020CE6 for reading and 0x2020CD8 for
  // writing, while 7 gives the same both ways.
  const Case cases[] = {
      {0, 0x2020CE9, 0x2020CE9},   {1, 0x2020CDF, 0x2020CDF},  {2, 0x2020CE0, 0x2020CE0},
      {3, 0x2020CCD, 0x2020CCD},   {4, 0x20209BD, 0x20209BD},  {5, 0x2020CE6, 0x2020CD8},
      {6, 0x2020CE6, 0x2020CD8},   {7, 0x2020CCF, 0x2020CCF},  {8, 0x2020CE7, 0x2020CE8},
      {9, 0x2020CE7, 0x2020CE8},   {14, 0x2020CE7, 0x2020CE8}, {15, 0x2020C67, 0x2020C67},
      {16, 0x20210F1, 0x20210F1},  {17, 0x2020CCF, 0x2020CCF}, {18, 0x2020CE7, 0x2020CE8},
      {100, 0x2020CE7, 0x2020CE8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(MapFileError(c.kind, false), Code(c.reading));
    EXPECT_EQ(MapFileError(c.kind, true), Code(c.writing));
  }
}

TEST(LibraryErrorsTest, RaisingReadsTheLibrariesLastErrors) {
  HFDM store = FdmCreateStore();
  uint8_t record[8] = {};
  FdmReadFigure(store, 0, record, sizeof record, 15);  // no page chosen: code 7
  try {
    RaiseFigureStoreError(store);
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x20209B9u);
    // The help context is the error number plus 0x30000, here 0x20509B9.
    EXPECT_EQ(SprGetLastError()->helpContext, 0x20209B9u + 0x30000u);
  }
  FdmDestroyStore(store);

  // One byte over the largest block size makes the creation fail with a memory code.
  MiscBlockCreate(kMiscMaxBlockBytes + 1, 1);
  // The memory exception is thrown as a pointer and the numbered one as an object, so a handler
  // for one does not catch the other.
  EXPECT_THROW(RaiseMemoryBlockError(), CMemoryException*);
  // Asking for the size of block 0 replaces the stored memory error, and the same raise now gives
  // a number.
  MiscBlockSize(0);
  try {
    RaiseMemoryBlockError();
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BB2u);
  }
  EXPECT_THROW(RaiseGraphicsError(true, 4), CMemoryException*);
  EXPECT_THROW(RaiseFileError(6, false), CSprException);
}

}  // namespace
