// The document's attribute readers and its figure objects' store errors.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

// Deleter that lets a unique_ptr own a document through its reference count: InternalRelease gives
// up the reference held since construction instead of calling delete on the object.
struct ReleaseAttributeDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using AttributeDocPtr = std::unique_ptr<CDravDoc, ReleaseAttributeDoc>;

// Makes a document ready for use. InitializeData runs before the pointer is handed out, so a test
// can ask for the first page or append figures at once.
AttributeDocPtr NewAttributeDocument() {
  AttributeDocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

// Builds a little-endian record with plane 1 in its first word, the kind word at offset 2 and its
// own byte length at offset 4. The rest stays zero, so a test sets just the fields it is about.
// The length must be at least 6, or the header writes would run past the buffer.
std::vector<uint8_t> AttributeRecord(uint16_t kindWord, uint16_t length) {
  std::vector<uint8_t> r(length, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, kindWord);
  shared::PutU16LE(r.data() + 4, length);
  return r;
}

// A 32-byte line with six pattern bytes behind it gives the length 38. Bit 0x80 at offset 6 goes
// with that pattern, and the style then reads as 0 although the low bits hold 5. The stored weight
// 8 comes out as 0.2.
TEST(DravDocFigureObjectsTest, LineAttributesOfAUserStyleLine) {
  AttributeDocPtr doc = NewAttributeDocument();
  std::vector<uint8_t> line = AttributeRecord(0x6001, 38);
  line[6] = 0x85;
  shared::PutU16LE(line.data() + 8, 8);
  const uint8_t pattern[6] = {6, 5, 4, 3, 2, 1};
  std::copy_n(pattern, 6, line.data() + 32);
  CBorder border;
  int present = 0;
  ASSERT_TRUE(doc->GetLineAttributes(line.data(), &border, &present));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(border.m_lineStyle, 0);
  EXPECT_DOUBLE_EQ(border.m_weight, 0.2);
  EXPECT_TRUE(std::equal(pattern, pattern + 6, border.m_userLineStyle));

  std::vector<uint8_t> point = AttributeRecord(0x6000, 24);
  // Starting from 1 proves that the call itself writes the 0. A point is a valid record without
  // line attributes, so the call succeeds and reports absence through the flag, while a null
  // record makes the call fail.
  present = 1;
  EXPECT_TRUE(doc->GetLineAttributes(point.data(), &border, &present));
  EXPECT_EQ(present, 0);
  EXPECT_FALSE(doc->GetLineAttributes(nullptr, &border, &present));
}

// An old spline (kind 8) of n points whose second list holds m points,
// with its user line style behind both lists and the per-point bytes.
std::vector<uint8_t> OldSplineRecord(int n, int m, bool pointBytes, const uint8_t pattern[6]) {
  // The first list starts at 18 with 8 bytes a point, then come a 2-byte count, the second list
  // and the optional per-point bytes, padded to an even number. For n = 2 and m = 3 that is 18 +
  // 16 + 2 + 24 = 60, or 62 with the point bytes.
  const int styleAt = 18 + 8 * n + 2 + 8 * m + (pointBytes ? n + (n & 1) : 0);
  std::vector<uint8_t> r = AttributeRecord(0x6008, static_cast<uint16_t>(styleAt + 6));
  // Bit 0x0080 marks the user line style and bit 0x8000 the per-point bytes. The second must agree
  // with the size worked out above, or a reader would look for the pattern in the wrong place.
  shared::PutU16LE(r.data() + 6, static_cast<uint16_t>(0x0080 | (pointBytes ? 0x8000 : 0)));
  shared::PutU16LE(r.data() + 8, 4);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) shared::PutI32LE(r.data() + 18 + 8 * i, 100 * i);
  const int secondAt = 18 + 8 * n;
  shared::PutU16LE(r.data() + secondAt, static_cast<uint16_t>(m));
  // Defining points whose bytes are no line style: 0x11 everywhere.
  std::fill_n(r.data() + secondAt + 2, 8 * m, uint8_t{0x11});
  std::copy_n(pattern, 6, r.data() + styleAt);
  return r;
}

// A fill whose outline is an old spline reads the outline's user line style
// from behind the spline's second point list (and its per-point bytes), as
// the store gives the fill back.
TEST(DravDocFigureObjectsTest, AnOldSplineOutlinesLineStyleFollowsItsSecondList) {
  AttributeDocPtr doc = NewAttributeDocument();
  const uint8_t pattern[6] = {3, 0, 0xF0, 0x0F, 0xAA, 0x55};
  for (bool pointBytes : {false, true}) {
    SCOPED_TRACE(pointBytes);
    const std::vector<uint8_t> spline = OldSplineRecord(2, 3, pointBytes, pattern);
    // The outline record sits inside the fill from offset 46, so the fill's size is 46 plus the
    // whole spline: 112 bytes, or 114 with the point bytes.
    std::vector<uint8_t> fill(46 + spline.size(), 0);
    InitFigureRecordHeader(10, fill.data());
    figures::InitFillRecord(fill.data());
    std::copy(spline.begin(), spline.end(), fill.begin() + 46);
    // Written after the two initialisers, so that the length in the header covers the embedded
    // outline and its trailing pattern.
    shared::PutU16LE(fill.data() + 4, static_cast<uint16_t>(fill.size()));
    shared::PutU16LE(fill.data() + 6, 1);
    const int page = doc->GetFirstPageIndex();
    ASSERT_EQ(doc->AppendFigure(page, fill.data()), 1);
    std::vector<uint8_t> stored(CDravDoc::kFigureRecordBytes, 0);
    // Both passes append to the same document, so the new figure is the last on the page: index 0
    // in the first pass, 1 in the second.
    const int index = doc->GetFigureCount(page) - 1;
    ASSERT_GT(doc->ReadFigure(page, index, stored.data(), int(stored.size()), FDM_PART_WHOLE), 0);

    CBorder border;
    int present = 0;
    ASSERT_TRUE(doc->GetLineAttributes(stored.data(), &border, &present));
    EXPECT_EQ(present, 1);
    EXPECT_EQ(border.m_lineStyle, 0);
    EXPECT_TRUE(std::equal(pattern, pattern + 6, border.m_userLineStyle));
  }
}

TEST(DravDocFigureObjectsTest, CompositesAnswerThroughTheirObjects) {
  AttributeDocPtr doc = NewAttributeDocument();
  std::vector<uint8_t> group(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(group.data());
  CBorder border;
  int present = 1;
  EXPECT_TRUE(doc->GetLineAttributes(group.data(), &border, &present));
  EXPECT_EQ(present, 0);
  figures::DotAttributes dots;
  present = 1;
  EXPECT_TRUE(doc->GetDotAttributes(group.data(), &dots, &present));
  EXPECT_EQ(present, 0);
}

// Fills and composites tell their interior through their objects; any
// other kind has none to tell.
TEST(DravDocFigureObjectsTest, FillAttributesComeFromFillsAndComposites) {
  AttributeDocPtr doc = NewAttributeDocument();
  std::vector<uint8_t> ellipse = AttributeRecord(0x6004, 34);
  shared::PutI16LE(ellipse.data() + 24, 40);
  shared::PutI16LE(ellipse.data() + 26, 40);
  shared::PutU16LE(ellipse.data() + 30, 23040);
  CCompositeFigure group;
  group.SetDocument(doc.get());
  ASSERT_TRUE(group.AddChild(ellipse.data(), 0, 0, 1));
  CFillFigure fill;
  fill.SetDocument(doc.get());
  ASSERT_TRUE(fill.SetOutline(ellipse.data()));
  const std::vector<uint8_t> line = AttributeRecord(0x6001, 32);
  struct Case {
    const uint8_t* record;
    int present;
    int16_t type;
  };
  for (const Case& c :
       {Case{group.GetRecord(), 1, 0}, Case{fill.GetRecord(), 1, CInterior::kPatternInterior},
        Case{ellipse.data(), 0, 2}, Case{line.data(), 0, 2}}) {
    CInterior interior;
    // The type 2 and the flag 5 are markers set before each call. The ellipse and line rows expect
    // the 2 to survive, which shows that the interior is left alone when there is none, while the
    // flag must be overwritten in every row.
    interior.m_interiorType = 2;
    int present = 5;
    EXPECT_TRUE(doc->GetFillAttributes(c.record, &interior, &present));
    EXPECT_EQ(present, c.present);
    EXPECT_EQ(interior.m_interiorType, c.type);
  }
  CInterior interior;
  int present = 5;
  EXPECT_FALSE(doc->GetFillAttributes(nullptr, &interior, &present));
  // The flag is cleared even when the call fails for want of a record.
  EXPECT_EQ(present, 0);
  EXPECT_FALSE(doc->GetFillAttributes(ellipse.data(), nullptr, nullptr));
}

TEST(DravDocFigureObjectsTest, DotAttributesReportTheStoredSizePlusOne) {
  AttributeDocPtr doc = NewAttributeDocument();
  // Everything behind the header is zero here, so the weight 1 expected below is the stored 0 plus
  // one.
  std::vector<uint8_t> point = AttributeRecord(0x6000, 24);
  figures::DotAttributes dots;
  int present = 0;
  ASSERT_TRUE(doc->GetDotAttributes(point.data(), &dots, &present));
  EXPECT_EQ(present, 1);
  EXPECT_EQ(dots.weight, 1);
  EXPECT_EQ(dots.dotStyle, 1);
}

TEST(DravDocFigureObjectsTest, LoadFigureObjectReadsTheStoredFigure) {
  AttributeDocPtr doc = NewAttributeDocument();
  const int page = doc->GetFirstPageIndex();
  std::vector<uint8_t> line = AttributeRecord(0x6001, 32);
  shared::PutI32LE(line.data() + 16, 123);
  ASSERT_TRUE(doc->AppendFigure(page, line.data()));
  std::unique_ptr<CFigureObject> figure =
      doc->LoadFigureObject(&doc->GetPageSet(), page, 0, FDM_PART_WHOLE);
  ASSERT_TRUE(figure);
  EXPECT_STREQ(figure->GetRuntimeClass()->m_lpszClassName, "CLineFigure");
  EXPECT_EQ(shared::ReadI32LE(figure->GetRecord() + 16), 123);
  // The cast converts the document to its interface pointer, the type the figure hands back.
  EXPECT_EQ(figure->Document(), static_cast<IFigureDocument*>(doc.get()));

  std::vector<uint8_t> group(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(group.data());
  // The class of a composite follows from its subtype byte, not from the kind alone. Set here, it
  // makes the loader build a CMeasureLineFigure.
  group[figures::kCompositeSubtypeAt] = figures::kMeasureLine;
  ASSERT_TRUE(doc->AppendFigure(page, group.data()));
  figure = doc->LoadFigureObject(&doc->GetPageSet(), page, 1, FDM_PART_WHOLE);
  ASSERT_TRUE(figure);
  EXPECT_STREQ(figure->GetRuntimeClass()->m_lpszClassName, "CMeasureLineFigure");
  // The page holds two figures, so index 5 is out of range and gives a null pointer, not an
  // exception.
  EXPECT_EQ(doc->LoadFigureObject(&doc->GetPageSet(), page, 5, FDM_PART_WHOLE), nullptr);
}

TEST(DravDocFigureObjectsTest, ARefusedMoveRaisesTheStoreError) {
  AttributeDocPtr doc = NewAttributeDocument();
  std::vector<uint8_t> line = AttributeRecord(0x6001, 32);
  shared::PutI32LE(line.data() + 24, 10);  // x of the second point
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(doc.get(), line.data());
  ASSERT_TRUE(figure);
  // The first point's x, 0, can still move by INT32_MAX, but the second would reach 10 +
  // INT32_MAX, which no 32-bit coordinate holds. The move must throw and not wrap around.
  EXPECT_ANY_THROW(figure->Move(FDMPOINT{INT32_MAX, 0}));
}

TEST(DravDocFigureObjectsTest, UngroupingInsertsTheChildrenIntoThePage) {
  AttributeDocPtr doc = NewAttributeDocument();
  const int page = doc->GetFirstPageIndex();
  std::vector<uint8_t> first = AttributeRecord(0x6001, 32);
  ASSERT_TRUE(doc->AppendFigure(page, first.data()));
  CCompositeFigure group;
  group.SetDocument(doc.get());
  shared::PutU16LE(group.GetRecord(), 0x0002);  // plane 2
  std::vector<uint8_t> line = AttributeRecord(0x6001, 32);
  shared::PutI32LE(line.data() + 24, 77);
  ASSERT_TRUE(group.AddChild(line.data(), 0, 0, 1));
  // The temporary record dies at the end of this statement, so the group has to keep its own copy
  // of the bytes until the children are written below.
  ASSERT_TRUE(group.AddChild(AttributeRecord(0x6000, 24).data(), 0, 0, 1));
  EXPECT_EQ(group.WriteChildrenToStore(page, 0, 0), 2);
  ASSERT_EQ(doc->GetFigureCount(page), 3);
  std::unique_ptr<CFigureObject> inserted =
      doc->LoadFigureObject(&doc->GetPageSet(), page, 0, FDM_PART_WHOLE);
  ASSERT_TRUE(inserted);
  // The 77 tells the child from the line already on the page, whose x is 0 there: the children
  // went in at index 0, ahead of it.
  EXPECT_EQ(shared::ReadI32LE(inserted->GetRecord() + 24), 77);
  // The child's own record says plane 1, so the 2 shows that it took over the group's plane on
  // insertion.
  EXPECT_EQ(inserted->GetPlaneNumber(), 2);
}

TEST(DravDocFigureObjectsTest, TheDocumentKeepsOneShapeInfo) {
  AttributeDocPtr doc = NewAttributeDocument();
  CShapeInfo* info = doc->GetShapeInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_shapeType, CShapeInfo::kNoShapeType);
  // Compares the pointers, not the contents: a second call must return the same object and not a
  // fresh one.
  EXPECT_EQ(doc->GetShapeInfo(), info);
}

}  // namespace
