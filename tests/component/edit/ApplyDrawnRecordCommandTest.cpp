// The join of a drawn record to its targets, against records whose point
// count says more than their length holds (records read from a file).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "AppFixture.h"
#include "ApplyDrawnRecordCommand.h"
#include "DravDoc.h"
#include "EditDocument.h"
#include "FigureRecord.h"
#include "Selection.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

// An open polyline record of the given points whose count word says count.
std::vector<uint8_t> ApplyTestPolyline(const std::vector<FDMPOINT>& points, uint16_t count) {
  std::vector<uint8_t> record(figures::kListPointsAt + 8 * points.size());
  shared::PutU16LE(record.data() + figures::kKindWordAt,
                   static_cast<uint16_t>(shared::FigureKind::Polyline));
  shared::PutU16LE(record.data() + figures::kLengthAt, static_cast<uint16_t>(record.size()));
  shared::PutU16LE(record.data() + figures::kCountAt, count);
  for (size_t i = 0; i < points.size(); ++i) {
    shared::PutI32LE(record.data() + figures::kListPointsAt + 8 * i, points[i].x);
    shared::PutI32LE(record.data() + figures::kListPointsAt + 8 * i + 4, points[i].y);
  }
  return record;
}

// One page with one figure: the record the test gives, copied as it is.
class ApplyTestFigures final : public IEditDocument {
 public:
  explicit ApplyTestFigures(std::vector<uint8_t> record) : record_(std::move(record)) {}
  int ReadFigure(int, int index, uint8_t* buffer, int size, int) override {
    if (index != 0 || static_cast<int>(record_.size()) > size) return 0;
    std::memcpy(buffer, record_.data(), record_.size());
    return 1;
  }
  int InsertFigure(int, int, uint8_t*) override { return ++inserted; }
  int DeleteFigure(int, int) override { return 1; }
  int inserted = 0;

 private:
  std::vector<uint8_t> record_;
};

class ApplyDrawnRecordCommandTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc.reset(new CDravDoc);
    doc->InitializeData();
    page = doc->GetFirstPageIndex();
    // The target is figure 0 of the document; the command reads it through
    // the test's figure access.
    std::vector<uint8_t> line(32, 0);
    line[0] = 1;
    shared::PutU16LE(line.data() + 2, 0x6001);
    shared::PutU16LE(line.data() + 4, 32);
    ASSERT_EQ(doc->AppendFigure(page, line.data()), 1);
    target = std::make_unique<CSelection>(doc.get());
    target->InitForPage(static_cast<int16_t>(page));
    ASSERT_NE(target->AddFigure(0, kItemAtTail, 1), nullptr);
  }
  void TearDown() override {
    target.reset();
    doc.reset();
    AppTest::TearDown();
  }

  struct Release {
    void operator()(CDravDoc* d) const { d->InternalRelease(); }
  };
  std::unique_ptr<CDravDoc, Release> doc;
  int page = 0;
  std::unique_ptr<CSelection> target;
};

TEST_F(ApplyDrawnRecordCommandTest, ARecordCountingMorePointsThanItHoldsIsNoTarget) {
  const std::vector<FDMPOINT> points{{0, 0}, {100, 0}};
  ApplyTestFigures figures(ApplyTestPolyline(points, 60000));
  CApplyDrawnRecordCommand command(doc.get(), &figures, 4);
  command.SetTarget(target.get());
  std::vector<uint8_t> drawn = ApplyTestPolyline({{100, 0}, {100, 100}}, 2);
  EXPECT_EQ(command.Execute(drawn.data()), 1);
  EXPECT_EQ(command.GetResult(), 0);
  EXPECT_EQ(command.CancelsAfterExecute(), 1);
  EXPECT_EQ(figures.inserted, 0);
  // The drawn record is checked alike.
  ApplyTestFigures fitting(ApplyTestPolyline(points, 2));
  CApplyDrawnRecordCommand second(doc.get(), &fitting, 4);
  second.SetTarget(target.get());
  std::vector<uint8_t> overcounted = ApplyTestPolyline({{100, 0}, {100, 100}}, 60000);
  EXPECT_EQ(second.Execute(overcounted.data()), 1);
  EXPECT_EQ(second.GetResult(), 0);
  EXPECT_EQ(fitting.inserted, 0);
  // A sound pair joins.
  EXPECT_EQ(second.Execute(drawn.data()), 1);
  EXPECT_EQ(second.GetResult(), 1);
  EXPECT_EQ(second.CancelsAfterExecute(), 0);
  EXPECT_EQ(fitting.inserted, 1);
}

}  // namespace
