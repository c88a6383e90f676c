// CSelectionRecordReader: reads the figures of a selection one after
// another for a pass that only looks at them (counters, summaries, tests
// over every selected figure). Each record comes whole, up to the composite
// limit, with the bytes past the record zero, exactly as
// CSelection::ReadRecord gives it; but the reader keeps its buffer, and a
// read clears again only the bytes the store copied for the previous
// record, instead of the whole composite limit for every figure. The buffer
// is made at the first read: a selection keeps a reader of its own.
//
// Each store read locks the page set and checks its index, which costs
// more than the copy of a small record. A pass reader that goes on past its
// first reads over a selection holding a fair share of the page therefore
// reads the page's entries in one store call and hands the rest out of
// them. It is made for one pass and used while the page does not change;
// a reader kept across changes of the page (AddFigure's) reads each figure
// from the store.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CSelection;

class CSelectionRecordReader {
 public:
  enum class Reach { kPass, kEachFigure };

  // figures: how many figures the pass reads, the selection's count when
  // not given (a pass that adds the figures it reads knows more).
  explicit CSelectionRecordReader(const CSelection& selection, Reach reach = Reach::kPass,
                                  int figures = -1);

  // Figure n's record, valid until the next Read; nullptr when it cannot be
  // read.
  const uint8_t* Read(int n);

 private:
  // Reads the page's entries and where each begins; false (and figure by
  // figure from then on) when the store refuses or the page is too large
  // for the selection.
  bool ReadPage();
  // Figure n's record out of the page's entries; nullptr when n is not on
  // the page.
  const uint8_t* ReadFromPage(int n);

  const CSelection& selection_;
  std::vector<uint8_t> buffer_;
  // The leading bytes of the buffer that may be other than zero.
  size_t used_ = 0;
  Reach reach_;
  int figures_;
  int reads_ = 0;
  enum class PageState { kNotRead, kRead, kRefused } pageState_ = PageState::kNotRead;
  std::unique_ptr<uint8_t[]> page_;
  uint32_t pageBytes_ = 0;
  std::vector<uint32_t> entryAt_;
};
