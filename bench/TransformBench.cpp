// A rotation of 10,000 selected figures in place, as the edit command runs
// it (EC 6003's command through the selection manager: the targets
// prepared, the undo group with its saved figures, every figure read,
// turned, checked and written back, the finish pass), against the figure
// store's FdmTransformFigure of the same records alone (each record turned
// in memory by the same matrix). The page is the one the drawing
// benchmarks share (BenchmarkPage.h: lines, polylines, Bezier curves,
// ellipses, fills and text frames in equal shares). Each value is the
// median of its runs; the target is a ratio of at most 4. It runs in a
// pane as the pane tests do, so it needs the test support: configure
// without BW_TESTS=OFF.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "BenchTiming.h"
#include "BenchmarkPage.h"
#include "PaneFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/RotateCommand.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionManager.h"
#include "shell/DravDoc.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 5;
// A quarter turn about the page's middle.
constexpr int32_t kQuarterTurn = 5760;
constexpr double kTarget = 4.0;
constexpr size_t kReadBytes = 28000;

class TransformBench : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    page_ = pane->GetCurrentPage();
    for (const benchpage::Figure& f : benchpage::MakeFigures()) {
      std::vector<uint8_t> record = benchpage::RecordOf(Store(), f);
      ASSERT_EQ(doc->AppendFigure(page_, record.data()), 1);
    }
    CSelectionManager* manager = doc->GetSelectionManager();
    manager->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n = 0; n < benchpage::kFigures; ++n) {
      ASSERT_EQ(manager->AddToWorkingSelection(page_, n), 1);
    }
    manager->CommitWorkingSelection(1, 1);
    ASSERT_EQ(manager->GetSelectionCount(CSelectionManager::kCurrentSlot), benchpage::kFigures);
  }

  FDMPOINT Middle() const {
    return {benchpage::kPageLeft + benchpage::kPageWidth / 2,
            benchpage::kPageTop + benchpage::kPageHeight / 2};
  }

  // The command's run over the whole selection.
  double CommandRotation() {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      CRotateCommand command(doc, kQuarterTurn, Middle(), 0, 0, 1, 1);
      int done = 0;
      times.push_back(Milliseconds(
          [&] { done = doc->GetSelectionManager()->ExecuteCommand(command, nullptr); }));
      if (done != 1) {
        std::printf("the rotation failed\n");
        return -1;
      }
    }
    return Median(times);
  }

  // The same turn of the same records in memory, the store's call alone.
  double StoreRotation() {
    std::vector<std::vector<uint8_t>> records;
    for (int n = 0; n < benchpage::kFigures; ++n) {
      std::vector<uint8_t> record(kReadBytes);
      if (doc->ReadFigure(page_, n, record.data(), static_cast<int>(record.size()),
                          FDM_PART_WHOLE) <= 0) {
        return -1;
      }
      record.resize(figures::RecordByteSize(Store(), record.data()));
      records.push_back(std::move(record));
    }
    const double theta = kQuarterTurn * std::numbers::pi / 11520;
    const FDMPOINT r = Middle();
    FDMMATRIX matrix;
    FdmMatrixIdentity(&matrix);
    matrix.m00 = std::cos(theta);
    matrix.m01 = -std::sin(theta);
    matrix.m02 = r.x - matrix.m00 * r.x - matrix.m01 * r.y;
    matrix.m10 = std::sin(theta);
    matrix.m11 = std::cos(theta);
    matrix.m12 = r.y - matrix.m10 * r.x - matrix.m11 * r.y;
    matrix.rotation = 90;
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      times.push_back(Milliseconds([&] {
        for (std::vector<uint8_t>& record : records) {
          FdmTransformFigure(Store(), record.data(), &matrix);
        }
      }));
    }
    return Median(times);
  }

  int page_ = 0;
};

TEST_F(TransformBench, RotationInPlaceAgainstTheStoresTransform) {
  const double store = StoreRotation();
  const double command = CommandRotation();
  std::printf("\nFdmTransformFigure of 10,000 records %10.2f ms\n", store);
  std::printf("rotation command over 10,000 figures %10.2f ms\n", command);
  bench::PrintRatio(command, store, kTarget);
}

}  // namespace
