/*
 * Holds a bounded stock of mapped pages as a list of address ranges. Keep adds pages and joins
 * them with their neighbours, while Take and TakeAt cut pages from the front of a range, by size
 * or by address. All three lock the one mutex of a single process-wide Kept.
 */
#include "MiscKeptPages.h"

#include <sys/mman.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace misc {
namespace {

struct Range {
  uint8_t* start;
  size_t bytes;
  uint8_t* end() const { return start + bytes; }
};

class Kept {
 public:
  uint8_t* Take(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The smallest range that holds them leaves the larger ones whole.
    auto best = ranges_.end();
    for (auto r = ranges_.begin(); r != ranges_.end(); ++r) {
      if (r->bytes >= bytes && (best == ranges_.end() || r->bytes < best->bytes)) best = r;
    }
    return best == ranges_.end() ? nullptr : TakeHead(best, bytes);
  }

  bool TakeAt(uint8_t* end, size_t more) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = std::find_if(ranges_.begin(), ranges_.end(),
                              [&](const Range& r) { return r.start == end && r.bytes >= more; });
    if (found == ranges_.end()) return false;
    TakeHead(found, more);
    return true;
  }

  void Keep(uint8_t* pages, size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // total_ never exceeds the limit, so the subtraction cannot wrap. With 30 MiB kept, a gift of
    // 4 MiB keeps its first 2 MiB and unmaps the rest.
    size_t keeping = std::min(bytes, kKeptPagesBytes - total_);
    if (keeping < bytes) munmap(pages + keeping, bytes - keeping);
    if (keeping == 0) return;
    total_ += keeping;
    Range given{pages, keeping};
    // Neighbouring ranges join, so that a content can later grow through
    // all of them.
    std::erase_if(ranges_, [&](const Range& r) {
      if (r.end() == given.start) {
        given = {r.start, r.bytes + given.bytes};
        return true;
      }
      if (given.end() == r.start) {
        given.bytes += r.bytes;
        return true;
      }
      return false;
    });
    ranges_.push_back(given);
  }

 private:
  // The caller holds the mutex and has checked that the range has enough bytes. The rest of the
  // range begins right behind the taken pages, where TakeAt can find it when their holder grows.
  uint8_t* TakeHead(std::vector<Range>::iterator range, size_t bytes) {
    uint8_t* taken = range->start;
    range->start += bytes;
    range->bytes -= bytes;
    if (range->bytes == 0) ranges_.erase(range);
    total_ -= bytes;
    return taken;
  }

  std::mutex mutex_;
  std::vector<Range> ranges_;
  size_t total_ = 0;
};

Kept& TheKept() {
  static auto* kept = new Kept;  // outlives every block freed at exit
  return *kept;
}

}  // namespace

uint8_t* TakeKeptPages(size_t bytes) { return TheKept().Take(bytes); }
bool TakeKeptPagesAt(uint8_t* end, size_t more) { return TheKept().TakeAt(end, more); }
void KeepPages(uint8_t* pages, size_t bytes) { TheKept().Keep(pages, bytes); }

}  // namespace misc
