// A data object with one element that records are written to and read
// from, each from the element's start, as the document file hands its
// elements to the record writers and readers.
#pragma once

#include <cstdint>
#include <vector>

#include "files/RecordBuffer.h"
#include "bwvda/VdaData.h"

namespace panetest {

class VdaElement {
 public:
  VdaElement() : data_(VdaCreateData()), element_(VdaCreateElement(data_, "Pag")) {}
  ~VdaElement() {
    BwVdaSetTransferLimit(-1);
    VdaDestroyData(data_);
  }
  VdaElement(const VdaElement&) = delete;
  VdaElement& operator=(const VdaElement&) = delete;
  StreamElement* Writer() { return &writer_; }
  StreamElement* Reader() { return &reader_; }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes(static_cast<size_t>(VdaGetElementSize(element_)));
    VdaReadElementBytes(element_, 0, bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
  }
  void Put(const std::vector<uint8_t>& bytes) {
    VdaWriteElementBytes(element_, VdaGetElementSize(element_), bytes.data(),
                         static_cast<int32_t>(bytes.size()));
  }

 private:
  HVDADATA data_;
  HVDAELEM element_;
  StreamElement writer_{element_, 0};
  StreamElement reader_{element_, 0};
};

}  // namespace panetest
