// A drawing view held without keeping it alive: the reference answers the
// view while it lives and null once it is destroyed. Each view carries a
// serial number of its own, so a later view made at the same address is
// not taken for the one referred to.
#pragma once

#include <cstdint>

class CDravView;

class CDravViewRef {
 public:
  CDravViewRef() = default;
  explicit CDravViewRef(CDravView* view);

  CDravView* Get() const;

 private:
  CDravView* view_ = nullptr;
  uint64_t serial_ = 0;
};
