// A copy and a paste of 10,000 selected figures, as EC 2022 and 2023 run
// them (the figures written as a native document into the data source's
// storage, put on the clipboard, read back into a page set and placed on
// the page in one undo group), against appending the same records to the
// page twice with the figure store's FdmAppendFigure alone. The page is the
// one the drawing benchmarks share (BenchmarkPage.h: lines, polylines,
// Bezier curves, ellipses, fills and text frames in equal shares). Each
// value is the median of its runs; the target is a ratio of at most 10. It
// runs in a pane as the pane tests do, so it needs the test support:
// configure without BW_TESTS=OFF.
#include <cstdio>
#include <vector>

#include "BenchTiming.h"
#include "BenchmarkPage.h"
#include "PaneFixture.h"
#include "bwfdm/FdmStore.h"
#include "edit/ClipboardCommands.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "win/Clipboard.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 5;
constexpr double kTarget = 10.0;
constexpr size_t kReadBytes = 28000;

class ClipboardBench : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
    page_ = pane->GetCurrentPage();
    for (const benchpage::Figure& f : benchpage::MakeFigures()) {
      std::vector<uint8_t> record = benchpage::RecordOf(Store(), f);
      ASSERT_EQ(doc->AppendFigure(page_, record.data()), 1);
      records_.push_back(record);
    }
  }
  void TearDown() override {
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
    PaneTest::TearDown();
  }
  void SelectOriginals() {
    CSelectionManager* manager = doc->GetSelectionManager();
    manager->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n = 0; n < benchpage::kFigures; ++n) manager->AddToWorkingSelection(page_, n);
    manager->CommitWorkingSelection(1, 1);
  }
  // The pasted figures go again, so that every run pastes on the same page.
  void RemovePasted() {
    for (int n = doc->GetFigureCount(page_) - 1; n >= benchpage::kFigures; --n) {
      doc->DeleteFigure(page_, n);
    }
    doc->GetUndoManager()->ClearAll();
  }

  double CopyAndPaste() {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      SelectOriginals();
      int copied = 0;
      int pasted = 0;
      times.push_back(Milliseconds([&] {
        CCopyCommand copy(doc);
        copied = doc->GetSelectionManager()->ExecuteCommand(copy, nullptr);
        CPasteCommand paste(doc, 0, CPasteCommand::kNoPlacement, std::nullopt, 0);
        pasted = doc->GetSelectionManager()->ExecuteCreateCommand(paste, 1, 0);
      }));
      if (copied != 1 || pasted != 1 || doc->GetFigureCount(page_) != 2 * benchpage::kFigures) {
        std::printf("the copy and paste failed\n");
        return -1;
      }
      RemovePasted();
    }
    return Median(times);
  }

  // The same records appended twice with the store's call alone.
  double StoreAppends() {
    shared::PageSetRecord scratch{};
    doc->CreatePageSet(&scratch, doc->GetPageCount(), doc->GetBackPageCount());
    const FDMPAGESET set = ToStorePageSet(scratch);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      FdmSelectEditPage(Store(), &set, 1);
      times.push_back(Milliseconds([&] {
        for (int twice = 0; twice < 2; ++twice) {
          for (std::vector<uint8_t>& record : records_) FdmAppendFigure(Store(), record.data());
        }
      }));
      for (int n = FdmGetFigureCount(Store(), &set, 1) - 1; n >= 0; --n) {
        FdmSelectEditPage(Store(), &set, 1);
        FdmDeleteFigure(Store(), n);
      }
    }
    doc->FreePageSet(&scratch);
    return Median(times);
  }

  int page_ = 0;
  std::vector<std::vector<uint8_t>> records_;
};

TEST_F(ClipboardBench, CopyAndPasteAgainstTheStoresAppends) {
  const double store = StoreAppends();
  const double command = CopyAndPaste();
  std::printf("\nFdmAppendFigure of 10,000 records twice %10.2f ms\n", store);
  std::printf("copy and paste of 10,000 figures        %10.2f ms\n", command);
  bench::PrintRatio(command, store, kTarget);
}

}  // namespace
