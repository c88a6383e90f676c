// Frame and reference figures working on a real document: a reference
// reads the figure it shows from page 0 of the document's page set, and a
// paste frame asks the document's view about its activation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "figures/CompositeFigure.h"
#include "shell/DravDoc.h"
#include "figures/FigureRecord.h"
#include "figures/PasteFrameFigure.h"
#include "figures/ReferenceFigure.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"

namespace {

struct ReleaseFrameDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using FrameDocPtr = std::unique_ptr<CDravDoc, ReleaseFrameDoc>;

FrameDocPtr NewFrameDocument() {
  FrameDocPtr doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

TEST(DravDocFrameFiguresTest, ReferenceReadsItsSourceFromPageZero) {
  FrameDocPtr doc = NewFrameDocument();
  CCompositeFigure group;
  group.SetDocument(doc.get());
  group.ResetRecord();
  std::vector<uint8_t> line(32, 0);
  InitFigureRecordHeader(1, line.data());
  shared::PutU16LE(line.data() + 4, 32);
  shared::PutI32LE(line.data() + 16, 100);
  shared::PutI32LE(line.data() + 20, 200);
  shared::PutI32LE(line.data() + 24, 500);
  shared::PutI32LE(line.data() + 28, 600);
  ASSERT_TRUE(group.AddChild(line.data(), 0, 0, 1));
  ASSERT_EQ(doc->AppendFigure(0, group.GetRecord()), 1);

  CReferenceFigure reference;
  reference.SetDocument(doc.get());
  ASSERT_EQ(reference.SetReference(0, {1000, 1000}, 1, 100.0, 100.0, 0), 1);
  const uint8_t* r = reference.GetRecord();
  EXPECT_EQ(r[0], 1);  // no active pane: plane 1
  EXPECT_EQ(shared::ReadI32LE(r + 10), 1000 - 300);
  EXPECT_EQ(shared::ReadI32LE(r + 14), 1000 - 400);
  EXPECT_EQ(shared::ReadI32LE(r + 26), 800);
  EXPECT_EQ(shared::ReadI32LE(r + 38), 1200);
  // Page 0 holds one figure only.
  EXPECT_EQ(reference.SetReference(1, {0, 0}, 1, 100.0, 100.0, 0), 0);
}

TEST(DravDocFrameFiguresTest, PasteFrameWithoutViewOrItem) {
  FrameDocPtr doc = NewFrameDocument();
  CPasteFrameFigure frame;
  frame.SetDocument(doc.get());
  EXPECT_EQ(frame.GetEmbedAppName(), u"なし");
  EXPECT_EQ(frame.GetFrameSubKind(), -1);
  try {
    frame.Activate();
    FAIL() << "no error raised";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), CPasteFrameFigure::kErrActivationFailed);
  }
}

}  // namespace
