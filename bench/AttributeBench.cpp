// A line attribute (a weight of 0.5 mm) applied to 100,000 selected lines
// and polylines as EC 6022's command runs it (through the selection
// manager: the undo record with its copies of the figures, every figure
// read whole, changed and written back), then its undo and its redo,
// against reading and replacing the same records with the figure store's
// own calls (FdmReadPageFigure and FdmReplaceFigure, one pass per step).
// Each value is the median of its runs; the target is a ratio of at most
// 3. It runs in a pane as the pane tests do, so it needs the test support:
// configure without BW_TESTS=OFF.
//
// A page holds at most 30,000 figures (the commands that add figures
// refuse to pass it with 0x2020CAA) and a selection holds the figures of
// one page, numbered in 16 bits: the 100,000 figures lie on four pages
// (30,000, 30,000, 30,000 and 10,000), and each step runs once per page,
// its page's figures selected. BW_ATTRIBUTE_BENCH_FIGURES gives another
// count, spread the same way.
#include <algorithm>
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
const int kFigures = [] {
  const char* count = std::getenv("BW_ATTRIBUTE_BENCH_FIGURES");
  const int n = count ? std::atoi(count) : 0;
  return n > 0 ? n : 100000;
}();
constexpr int kRuns = 3;
constexpr double kTarget = 3.0;
constexpr int kSteps = 3;  // apply, undo, redo
constexpr uint16_t kHalfMillimetre = 20;

// The figures of one page of the benchmark.
struct BenchPage {
  int page;
  int count;
};

class AttributeBench : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    const int first = pane->GetCurrentPage();
    for (int placed = 0; placed < kFigures; placed += kPageFigureLimit) {
      const BenchPage page{first + static_cast<int>(pages_.size()),
                           std::min(kPageFigureLimit, kFigures - placed)};
      for (int n = 0; n < page.count; ++n) {
        std::vector<uint8_t> record = bench::LineOf(n, 300);
        ASSERT_EQ(doc->AppendFigure(page.page, record.data()), 1);
      }
      pages_.push_back(page);
    }
  }

  // The page's figures, all of them, as the current selection.
  bool Select(const BenchPage& page) {
    CSelectionManager* manager = doc->GetSelectionManager();
    manager->ClearSlot(CSelectionManager::kCurrentSlot);
    manager->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n = 0; n < page.count; ++n) {
      if (manager->AddToWorkingSelection(static_cast<int16_t>(page.page), n) != 1) return false;
    }
    manager->CommitWorkingSelection(1, 1);
    return manager->GetSelectionCount(CSelectionManager::kCurrentSlot) == page.count;
  }

  // The command's apply, undo and redo on every page; the total of the
  // medians of the pages' sums.
  double CommandSteps() {
    HeldObject<CBorder> border(CreateBorderObject(doc));
    border->m_color = CBorder::kMixedColor;
    border->m_lineStyle = CBorder::kMixedLineStyle;
    border->m_weight = 0.5;
    std::vector<double> apply, undo, redo;
    for (int i = 0; i < kRuns; ++i) {
      double applied = 0, undone = 0, redone = 0;
      for (const BenchPage& page : pages_) {
        if (!Select(page)) {
          std::printf("the figures of page %d cannot be selected\n", page.page);
          return -1;
        }
        CApplyAttributesCommand command(doc, border.get(), 0);
        int done = 0;
        applied += Milliseconds(
            [&] { done = doc->GetSelectionManager()->ExecuteCommand(command, nullptr); });
        if (done != 1 || !Weighed(page, kHalfMillimetre)) return -1;
        undone += Milliseconds([&] { doc->GetUndoManager()->Undo(0); });
        if (!Weighed(page, 0)) return -1;
        redone += Milliseconds([&] { doc->GetUndoManager()->Redo(); });
        if (!Weighed(page, kHalfMillimetre)) return -1;
        doc->GetUndoManager()->Undo(0);
        doc->GetUndoManager()->ClearAll();
      }
      apply.push_back(applied);
      undo.push_back(undone);
      redo.push_back(redone);
    }
    std::printf("apply %10.2f ms  undo %10.2f ms  redo %10.2f ms\n", Median(apply), Median(undo),
                Median(redo));
    return Median(apply) + Median(undo) + Median(redo);
  }

  // Whether the first and the last figure of the page carry the weight.
  bool Weighed(const BenchPage& page, uint16_t weight) {
    for (int n : {0, page.count - 1}) {
      std::vector<uint8_t> record(figures::kMaxPolylineRecordBytes);
      if (doc->ReadFigure(page.page, n, record.data(), static_cast<int>(record.size()),
                          FDM_PART_WHOLE) != 1 ||
          shared::ReadU16LE(record.data() + figures::kWeightAt) != weight) {
        std::printf("figure %d of page %d does not weigh %u\n", n, page.page, weight);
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
          for (const BenchPage& page : pages_) {
            FdmSelectEditPage(store, &set, page.page);
            for (int n = 0; n < page.count; ++n) {
              FdmReadPageFigure(store, &set, page.page, n, record.data(),
                                static_cast<int>(record.size()), FDM_PART_WHOLE, nullptr);
              shared::PutU16LE(record.data() + figures::kWeightAt, step == 1 ? 0 : kHalfMillimetre);
              FdmReplaceFigure(store, n, record.data());
            }
          }
        }
      }));
    }
    return Median(times);
  }

  std::vector<BenchPage> pages_;
};

TEST_F(AttributeBench, LineAttributeUndoAndRedoAgainstTheStoresReadAndReplace) {
  double command = -1;
  try {
    command = CommandSteps();
  } catch (const CSprException& e) {
    std::printf("the command raised 0x%X\n", static_cast<unsigned>(e.Number()));
  }
  const double store = StoreSteps();
  std::printf("\nstore read and replace, 3 passes of %d figures on %zu pages %10.2f ms\n", kFigures,
              pages_.size(), store);
  std::printf("line attribute, undo and redo over %d figures   %10.2f ms\n", kFigures, command);
  bench::PrintRatio(command, store, kTarget);
}

}  // namespace
