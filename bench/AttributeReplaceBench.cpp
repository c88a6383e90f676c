// A line colour replaced over 100 pages of 1,000 figures (lines and
// polylines on the first 100 of a document's pages, background pages
// first; the pages behind stay empty) as EC 2080 replaces it over all pages (the line replacer with
// the search and replace sets: every page walked, the matches of each page
// gathered and saved for undo, each match read whole, changed and written
// back), against reading and replacing the same records with the figure
// store's own calls (FdmReadFigure and FdmReplaceFigure, one pass). The
// replacement runs without its question to the host, which no one answers
// here. Each value is the median of its runs; the target is a ratio of at
// most 3. It runs in a pane as the pane tests do, so it needs the test
// support: configure without BW_TESTS=OFF.
#include <cstdio>
#include <vector>

#include "BenchLines.h"
#include "BenchTiming.h"
#include "PaneFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "edit/AttributeReplacer.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "objectmodel/attributes/Border.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kPages = 100;
constexpr int kFiguresPerPage = 1000;
constexpr int kRuns = 3;
constexpr double kTarget = 3.0;
constexpr uint32_t kFirstColour = 0x803000;
constexpr uint32_t kSecondColour = 0x0000C0;
constexpr int kColourAt = 10;

class AttributeReplaceBench : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    ASSERT_EQ(Slots().size(), static_cast<size_t>(kPages));
    for (int slot : Slots()) {
      for (int n = 0; n < kFiguresPerPage; ++n) {
        std::vector<uint8_t> record = bench::LineOf(n, 100, kFirstColour);
        ASSERT_EQ(doc->AppendFigure(slot, record.data()), 1);
      }
    }
  }

  // The pages with figures: all pages run from the first background page
  // to the last page.
  std::vector<int> Slots() const {
    std::vector<int> slots;
    for (int slot = doc->GetFirstBackPageIndex();
         slot <= doc->GetLastPageIndex() && slots.size() < kPages; ++slot) {
      slots.push_back(slot);
    }
    return slots;
  }

  // The search set finds the colour `from`, the replace set gives `to`;
  // every other value is -1 (any, unchanged).
  void SetPatterns(uint32_t from, uint32_t to) {
    for (CBorder* border : {doc->GetSearchBorder(), doc->GetReplaceBorder()}) {
      border->m_lineStyle = CBorder::kMixedLineStyle;
      border->m_weight = CBorder::kMixedWeight;
    }
    doc->GetSearchBorder()->m_color = from;
    doc->GetReplaceBorder()->m_color = to;
  }

  // The replacer over all pages, the colour back and forth, one run each.
  double ReplacerRuns() {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      const bool forth = i % 2 == 0;
      SetPatterns(forth ? kFirstColour : kSecondColour, forth ? kSecondColour : kFirstColour);
      CBorderReplacer replacer(doc);
      replacer.BindSearchPattern(doc);
      replacer.BindReplacePattern(doc);
      int done = 0;
      times.push_back(Milliseconds(
          [&] { done = replacer.Replace(nullptr, CAttributeReplacer::kAllPages, 0, 0, 0); }));
      if (done != 1 || !Coloured(forth ? kSecondColour : kFirstColour)) return -1;
      doc->GetUndoManager()->ClearAll();
    }
    return Median(times);
  }

  // Whether the first figure of the first page with figures and the last
  // of the last carry the colour.
  bool Coloured(uint32_t colour) {
    const int slots[] = {Slots().front(), Slots().back()};
    for (int i = 0; i < 2; ++i) {
      std::vector<uint8_t> record(figures::kMaxPolylineRecordBytes);
      const int n = i == 0 ? 0 : kFiguresPerPage - 1;
      if (doc->ReadFigure(slots[i], n, record.data(), static_cast<int>(record.size()),
                          FDM_PART_WHOLE) != 1 ||
          shared::ReadU32LE(record.data() + kColourAt) != colour) {
        std::printf("figure %d of slot %d is not coloured 0x%06X\n", n, slots[i], colour);
        return false;
      }
    }
    return true;
  }

  // One pass of the store's read and replace over the same figures.
  double StoreRuns() {
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    HFDM store = doc->GetStore();
    std::vector<uint8_t> record(shared::kMaxSimpleFigureBytes);
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      const uint32_t colour = i % 2 == 0 ? kSecondColour : kFirstColour;
      times.push_back(Milliseconds([&] {
        for (int slot : Slots()) {
          FdmSelectPage(store, &set, slot);
          FdmSelectEditPage(store, &set, slot);
          for (int n = 0; n < kFiguresPerPage; ++n) {
            FdmReadFigure(store, n, record.data(), static_cast<int>(record.size()),
                          FDM_PART_WHOLE);
            shared::PutU32LE(record.data() + kColourAt, colour);
            FdmReplaceFigure(store, n, record.data());
          }
        }
      }));
    }
    return Median(times);
  }
};

TEST_F(AttributeReplaceBench, ALineColourOverAllPagesAgainstTheStoresReadAndReplace) {
  double replacer = -1;
  try {
    replacer = ReplacerRuns();
  } catch (const CSprException& e) {
    std::printf("the replacement raised 0x%X\n", static_cast<unsigned>(e.Number()));
  }
  const double store = StoreRuns();
  std::printf("\nstore read and replace, %d pages of %d figures %10.2f ms\n", kPages,
              kFiguresPerPage, store);
  std::printf("line colour replaced over the same pages        %10.2f ms\n", replacer);
  bench::PrintRatio(replacer, store, kTarget);
}

}  // namespace
