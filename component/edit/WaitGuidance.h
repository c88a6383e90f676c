// The wait guidance the container shows while a long edit runs: 1 when the
// object is made, 0 on every way out.
#pragma once

#include "shell/DravDoc.h"

class WaitGuidance {
 public:
  explicit WaitGuidance(CDravDoc* document) : document_(document) {
    if (document_) document_->FireWaitGuidance(kOn);
  }
  ~WaitGuidance() {
    if (document_) document_->FireWaitGuidance(kOff);
  }
  WaitGuidance(const WaitGuidance&) = delete;
  WaitGuidance& operator=(const WaitGuidance&) = delete;

 private:
  static constexpr LONG kOn = 1;
  static constexpr LONG kOff = 0;
  CDravDoc* document_;
};
