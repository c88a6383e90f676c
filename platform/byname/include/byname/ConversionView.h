// The view record the conversion library "bwtrfd.dll" draws a page set
// through: the caller's figure store and a view of it (FdmOpenView) whose
// page slot, zoom, planes and background pages the caller has set. The
// library moves the view's origin to the corner of the rectangle it is
// asked for and draws into a bitmap of its own, on white.
#pragma once

#include <cstdint>

namespace byname {

struct ConversionView {
  void* store = nullptr;  // HFDM
  int32_t view = 0;
};

// The error kinds the conversion entries answer beside a result of 0.
namespace conversion_error {
inline constexpr int32_t kCancelled = 0;
inline constexpr int32_t kUnreadableFile = 1;
inline constexpr int32_t kFailed = 2;
inline constexpr int32_t kWriteFailed = 3;
inline constexpr int32_t kTooLarge = 4;
inline constexpr int32_t kNoConverter = 5;
}  // namespace conversion_error

}  // namespace byname
