// The drawing component's document access object as the core's tests see
// it: every code exchange and execution is kept.
#pragma once

#include <utility>
#include <vector>

#include "QuietDocumentAccess.h"

namespace coretest {

class RecordingDocumentAccess final : public QuietDocumentAccess {
 public:
  HRESULT GetByCode(LONG code, void*) override {
    gets.push_back(code);
    return 0;
  }
  HRESULT SetByCode(LONG code, void* in) override {
    sets.emplace_back(code, in);
    return 0;
  }
  HRESULT ExecuteByCode(LONG code, void* first, void*) override {
    executes.emplace_back(code, first);
    return 1;
  }

  std::vector<LONG> Codes() const {
    std::vector<LONG> codes;
    for (const auto& set : sets) codes.push_back(set.first);
    return codes;
  }

  std::vector<std::pair<LONG, void*>> sets;
  std::vector<LONG> gets;
  // The code and first argument of each ExecuteByCode.
  std::vector<std::pair<LONG, void*>> executes;
};

}  // namespace coretest
