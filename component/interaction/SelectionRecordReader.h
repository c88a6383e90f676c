// CSelectionRecordReader: reads the figures of a selection one after
// another for a pass that only looks at them (counters, summaries, tests
// over every selected figure). Each record comes whole, up to the composite
// limit, with the bytes past the record zero, exactly as
// CSelection::ReadRecord gives it; but the reader keeps its buffer, and a
// read clears again only the bytes the store copied for the previous
// record, instead of the whole composite limit for every figure. The buffer
// is made at the first read: a selection keeps a reader of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CSelection;

class CSelectionRecordReader {
 public:
  explicit CSelectionRecordReader(const CSelection& selection);

  // Figure n's record, valid until the next Read; nullptr when it cannot be
  // read.
  const uint8_t* Read(int n);

 private:
  const CSelection& selection_;
  std::vector<uint8_t> buffer_;
  // The leading bytes of the buffer that may be other than zero.
  size_t used_ = 0;
};
