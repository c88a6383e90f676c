/*
 * Checks how figure objects are created, either from a kind code with subtype and special type or
 * from a finished record. The tests compare the runtime class name of the result, so they pin the
 * mapping from record data to class. For composites the subtype is looked at as well, and the
 * special type is read from a parameter block attached to the record. Kinds without a class, and
 * null records, give a null pointer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/EllipseFigure.h"
#include "figures/FigureClasses.h"
#include "figures/FigureObjectFactory.h"
#include "figures/LineFigure.h"
#include "figures/PointFigures.h"
#include "RecordBuilders.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace {

using namespace figtest;

// Answers a printable word for a null pointer so that the tables can expect "null" like a class
// name.
const char* ClassName(const std::unique_ptr<CFigureObject>& figure) {
  return figure ? figure->GetRuntimeClass()->m_lpszClassName : "null";
}

class FigureObjectFactoryTest : public testing::Test {
 protected:
  // A composite of the subtype with a special-figure type under key 5.
  Bytes CompositeOf(uint8_t subtype, uint16_t specialType) {
    // The buffer has the maximum composite size because the block is attached in place and the
    // record grows. The special type goes into the first two parameter bytes, low byte first, so
    // 27 is stored as 27, 0, 0, 0.
    Bytes r(shared::kMaxCompositeBytes, 0);
    figures::InitCompositeRecord(r.data());
    r[figures::kCompositeSubtypeAt] = subtype;
    const uint8_t parameters[4] = {static_cast<uint8_t>(specialType),
                                   static_cast<uint8_t>(specialType >> 8), 0, 0};
    EXPECT_TRUE(figures::SetAttachedBlock(document_.FigureStore(), r.data(),
                                          figures::kParametersKey, parameters));
    return r;
  }
  TestFigureDocument document_;
};

TEST_F(FigureObjectFactoryTest, KindCodesPickTheirClasses) {
  struct Case {
    int kind;
    const char* name;
  };
  // Two kinds can share a class, as 20 and 22 do, while 15 and 21 get different ones. The kinds 2,
  // 8, 14 and 31 must create nothing.
  const Case cases[] = {{0, "CPointFigure"},
                        {1, "CLineFigure"},
                        {4, "CEllipseFigure"},
                        {5, "CPointSetFigure"},
                        {6, "CPolylineFigure"},
                        {9, "CBezierFigure"},
                        {10, "CFillFigure"},
                        {11, "CCompositeFigure"},
                        {12, "CReferenceFigure"},
                        {13, "CPasteFrameFigure"},
                        {14, "null"},
                        {15, "CImageFrameFigure"},
                        {20, "CTextFrameFigure"},
                        {21, "CLargeImageFrameFigure"},
                        {22, "CTextFrameFigure"},
                        {2, "null"},
                        {8, "null"},
                        {31, "null"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    auto figure = CreateFigureObject(&document_, c.kind, 0, 0);
    EXPECT_STREQ(ClassName(figure), c.name);
    if (figure) {
      // The factory binds the document itself, so a caller need not call SetDocument before using
      // the figure.
      EXPECT_EQ(figure->Document(), &document_);
    }
  }
}

// The two image frame kinds start differently: kind 15 already owns a record whose kind bits can
// be read, while kind 21 has a null record, so its bytes must not be touched right after creation.
TEST_F(FigureObjectFactoryTest, ImageFrameStartsAsAnEmptyKind15Record) {
  auto figure = CreateFigureObject(&document_, 15, 0, 0);
  ASSERT_TRUE(figure);
  EXPECT_EQ(figure->GetRecord()[2] & 0x1F, 15);
  auto large = CreateFigureObject(&document_, 21, 0, 0);
  EXPECT_EQ(large->GetRecord(), nullptr);
}

// Both records carry the special type 27, but it counts only for the special-figure subtype; for a
// measure line the type reads as 0. A special figure whose type is 0 falls back to the plain
// composite class.
TEST_F(FigureObjectFactoryTest, MeasureLineSubtypeWinsOverTheSpecialType) {
  Bytes measure = CompositeOf(figures::kMeasureLine, 27);
  EXPECT_STREQ(ClassName(CreateFigureObjectFromRecord(&document_, measure.data())),
               "CMeasureLineFigure");
  EXPECT_STREQ(ClassName(CreateFigureObject(&document_, 11, 10, 27)), "CMeasureLineFigure");
  Bytes special = CompositeOf(figures::kSpecialFigure, 27);
  EXPECT_EQ(GetCompositeFigureType(special.data()), 27);
  EXPECT_EQ(GetCompositeFigureType(measure.data()), 0);
  Bytes plainSpecial = CompositeOf(figures::kSpecialFigure, 0);
  EXPECT_STREQ(ClassName(CreateFigureObjectFromRecord(&document_, plainSpecial.data())),
               "CCompositeFigure");
}

TEST_F(FigureObjectFactoryTest, FromRecordCopiesTheRecord) {
  Bytes line = Line(1, 2, 3, 4);
  auto figure = CreateFigureObjectFromRecord(&document_, line.data());
  ASSERT_TRUE(figure);
  EXPECT_EQ(std::memcmp(figure->GetRecord(), line.data(), line.size()), 0);
  Bytes composite = CompositeOf(figures::kPlainGroup, 0);
  auto group = CreateFigureObjectFromRecord(&document_, composite.data());
  ASSERT_TRUE(group);
  // Only the used part is compared, since the source buffer is padded to the maximum size.
  EXPECT_EQ(std::memcmp(group->GetRecord(), composite.data(), group->GetRecordSize()), 0);
  EXPECT_EQ(CreateFigureObjectFromRecord(&document_, nullptr), nullptr);
  Bytes kind14 = Raw(14, 40);
  EXPECT_EQ(CreateFigureObjectFromRecord(&document_, kind14.data()), nullptr);
}

// Setting a record has to fail when the store answers size 0 for it, instead of copying an unknown
// number of bytes.
TEST_F(FigureObjectFactoryTest, ARecordLongerThanTheObjectIsRefused) {
  CLineFigure figure;
  figure.SetDocument(&document_);
  Bytes longPolyline = PolylineOf(3, 7000);
  // The store does not size a record past its kind's limit, so the figure
  // never reserves room for it.
  EXPECT_EQ(FdmGetRecordSize(document_.FigureStore(), longPolyline.data(), 1), 0);
  EXPECT_FALSE(figure.SetRecord(longPolyline.data()));
}

}  // namespace
