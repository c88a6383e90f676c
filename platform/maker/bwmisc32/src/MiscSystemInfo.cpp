/*
 * Answers queries about free resources, free virtual memory, environment kinds and the user name.
 * A value fixed through a setter wins; otherwise the answer is a default or is taken from the
 * running system. Passing an empty optional to a setter removes the fixed value. The fixed values
 * are plain process-wide variables without a lock, so callers must not set and query them from
 * several threads at once.
 */
#include "bwmisc32/MiscSystemInfo.h"

#include <pwd.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "win/Text.h"

namespace {

constexpr int32_t kAllResourcesFree = 100;

std::optional<int32_t> fixedResources;
std::optional<uint32_t> fixedVirtualMemory;
std::map<int32_t, int32_t> fixedEnvAnswers;
std::optional<std::u16string> fixedUserName;

std::u16string LoginName() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(16384);
  // The call can succeed without finding an entry, hence the test of found. The name points into
  // buffer and is converted before that goes away.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name) {
    return win::Utf8ToWide(found->pw_name);
  }
  return {};
}

uint32_t MeasuredVirtualMemory() {
  struct sysinfo info {};
  if (sysinfo(&info) != 0) return std::numeric_limits<uint32_t>::max();
  // The counts are in units of mem_unit bytes; widening first keeps the product from overflowing
  // 32 bits.
  const unsigned long long bytes =
      (static_cast<unsigned long long>(info.freeram) + info.freeswap) * info.mem_unit;
  // Larger amounts stop at the 32-bit limit: 6 GiB free is reported as 4294967295.
  return static_cast<uint32_t>(
      std::min<unsigned long long>(bytes, std::numeric_limits<uint32_t>::max()));
}

}  // namespace

int32_t MiscGetFreeResources(int32_t) { return fixedResources.value_or(kAllResourcesFree); }

uint32_t MiscGetFreeVirtualMemory() {
  return fixedVirtualMemory ? *fixedVirtualMemory : MeasuredVirtualMemory();
}

void MiscSetFreeResources(std::optional<int32_t> percent) { fixedResources = percent; }
void MiscSetFreeVirtualMemory(std::optional<uint32_t> bytes) { fixedVirtualMemory = bytes; }

int32_t MiscEnvQuery(int32_t kind) {
  auto it = fixedEnvAnswers.find(kind);
  return it == fixedEnvAnswers.end() ? 0 : it->second;
}

void MiscSetEnvQueryAnswer(int32_t kind, std::optional<int32_t> answer) {
  if (answer) {
    fixedEnvAnswers[kind] = *answer;
  } else {
    fixedEnvAnswers.erase(kind);
  }
}

std::u16string MiscGetUserName() {
  std::u16string name = fixedUserName ? *fixedUserName : LoginName();
  // The limit applies to a fixed name as well as to the login name.
  if (name.size() > kMiscMostUserNameUnits) name.resize(kMiscMostUserNameUnits);
  return name;
}

void MiscSetUserName(std::optional<std::u16string> name) { fixedUserName = std::move(name); }
