// What the test facilities of a stand-in module offer about its own entries:
// failures planned for them ("the next call of entry E answers R") and the
// log of the calls made, with their integer arguments. Each stand-in keeps
// one probe for its entries; its facilities pass the requests on.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

struct StandInCall {
  std::string entry;
  std::vector<int64_t> args;
};

class StandInProbe {
 public:
  // The call of entry after skip further calls answers result.
  void PlanFailure(std::string entry, int32_t result, int skip = 0) {
    std::lock_guard lock(mutex_);
    plans_.push_back({std::move(entry), result, skip});
  }
  // The planned answer of this call of entry (the plan is used up), or
  // nothing when none is due.
  std::optional<int32_t> TakeFailure(std::string_view entry) {
    std::lock_guard lock(mutex_);
    for (auto it = plans_.begin(); it != plans_.end(); ++it) {
      if (it->entry != entry) continue;
      if (it->skip > 0) {
        --it->skip;
        return std::nullopt;
      }
      const int32_t result = it->result;
      plans_.erase(it);
      return result;
    }
    return std::nullopt;
  }
  void Record(std::string_view entry, std::vector<int64_t> args = {}) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::string(entry), std::move(args)});
  }
  std::vector<StandInCall> Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Forgets the plans and the log.
  void Reset() {
    std::lock_guard lock(mutex_);
    plans_.clear();
    calls_.clear();
  }

 private:
  struct Plan {
    std::string entry;
    int32_t result;
    int skip;
  };
  mutable std::mutex mutex_;
  std::vector<Plan> plans_;
  std::vector<StandInCall> calls_;
};

}  // namespace win
