// A line attribute (a weight of 0.5 mm) applied to 30,000 selected lines
// and polylines as EC 6022's command runs it (through the selection
// manager: the undo record with its copies of the figures, every figure
// read whole, changed and written back), then its undo and its redo,
// against reading and replacing the same records with the figure store's
// own calls (FdmReadPageFigure and FdmReplaceFigure, one pass per step).
// Each value is the median of its runs; the target is a ratio of at most
// 3. It runs in a pane as the pane tests do, so it needs the test support:
// configure without BW_TESTS=OFF.
//
// 30,000 is the most figures a page holds (the commands that add figures
// refuse to pass it with 0x2020CAA), and a selection holds the figures of
// one page, so no selection is larger; a larger count is refused.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchLines.h"
#include "BenchTiming.h"
#include "PaneFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "edit/AttributeCommands.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/HeldObject.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kPageFigureLimit = 30000;
// The page's limit unless BW_ATTRIBUTE_BENCH_FIGURES gives a smaller count.
const int kFigures = [] {
  const char* count = std::getenv("BW_ATTRIBUTE_BENCH_FIGURES");
  const int n = count ? std::atoi(count) : 0;
  return n > 0 ? n : kPageFigureLimit;
}();
constexpr int kRuns = 3;
constexpr double kTarget = 3.0;
constexpr int kSteps = 3;  // apply, undo, redo
constexpr uint16_t kHalfMillimetre = 20;

class AttributeBench : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    ASSERT_LE(kFigures, kPageFigureLimit)
        << "a page holds at most " << kPageFigureLimit << " figures";
    page_ = pane->GetCurrentPage();
    for (int n = 0; n < kFigures; ++n) {
      std::vector<uint8_t> record = bench::LineOf(n, 300);
      ASSERT_EQ(doc->AppendFigure(page_, record.data()), 1);
    }
    CSelectionManager* manager = doc->GetSelectionManager();
    manager->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n = 0; n < kFigures; ++n) ASSERT_EQ(manager->AddToWorkingSelection(page_, n), 1);
    manager->CommitWorkingSelection(1, 1);
    ASSERT_EQ(manager->GetSelectionCount(CSelectionManager::kCurrentSlot), kFigures);
  }

  // The command's apply, undo and redo; the total of the medians.
  double CommandSteps() {
    HeldObject<CBorder> border(CreateBorderObject(doc));
    border->m_color = CBorder::kMixedColor;
    border->m_lineStyle = CBorder::kMixedLineStyle;
    border->m_weight = 0.5;
    std::vector<double> apply, undo, redo;
    for (int i = 0; i < kRuns; ++i) {
      CApplyAttributesCommand command(doc, border.get(), 0);
      int done = 0;
      apply.push_back(Milliseconds(
          [&] { done = doc->GetSelectionManager()->ExecuteCommand(command, nullptr); }));
      if (done != 1 || !Weighed(kHalfMillimetre)) return -1;
      undo.push_back(Milliseconds([&] { doc->GetUndoManager()->Undo(0); }));
      if (!Weighed(0)) return -1;
      redo.push_back(Milliseconds([&] { doc->GetUndoManager()->Redo(); }));
      if (!Weighed(kHalfMillimetre)) return -1;
      doc->GetUndoManager()->Undo(0);
      doc->GetUndoManager()->ClearAll();
    }
    std::printf("apply %10.2f ms  undo %10.2f ms  redo %10.2f ms\n", Median(apply), Median(undo),
                Median(redo));
    return Median(apply) + Median(undo) + Median(redo);
  }

  // Whether the first and the last figure carry the weight.
  bool Weighed(uint16_t weight) {
    for (int n : {0, kFigures - 1}) {
      std::vector<uint8_t> record(figures::kMaxPolylineRecordBytes);
      if (doc->ReadFigure(page_, n, record.data(), static_cast<int>(record.size()),
                          FDM_PART_WHOLE) != 1 ||
          shared::ReadU16LE(record.data() + figures::kWeightAt) != weight) {
        std::printf("figure %d does not weigh %u\n", n, weight);
        return false;
      }
    }
    return true;
  }

  // One pass of the store's read and replace over the same figures, once
  // per step of the command.
  double StoreSteps() {
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    HFDM store = doc->GetStore();
    std::vector<uint8_t> record(shared::kMaxSimpleFigureBytes);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      times.push_back(Milliseconds([&] {
        for (int step = 0; step < kSteps; ++step) {
          FdmSelectEditPage(store, &set, page_);
          for (int n = 0; n < kFigures; ++n) {
            FdmReadPageFigure(store, &set, page_, n, record.data(), static_cast<int>(record.size()),
                              FDM_PART_WHOLE, nullptr);
            shared::PutU16LE(record.data() + figures::kWeightAt, step == 1 ? 0 : kHalfMillimetre);
            FdmReplaceFigure(store, n, record.data());
          }
        }
      }));
    }
    return Median(times);
  }

  int page_ = 0;
};

TEST_F(AttributeBench, LineAttributeUndoAndRedoAgainstTheStoresReadAndReplace) {
  double command = -1;
  try {
    command = CommandSteps();
  } catch (const CSprException& e) {
    std::printf("the command raised 0x%X\n", static_cast<unsigned>(e.Number()));
  }
  const double store = StoreSteps();
  std::printf("\nstore read and replace, 3 passes of %d figures %10.2f ms\n", kFigures, store);
  std::printf("line attribute, undo and redo over %d figures   %10.2f ms\n", kFigures, command);
  bench::PrintRatio(command, store, kTarget);
}

}  // namespace
