// GlobalMemoryStatus over /proc/meminfo, with the available physical memory
// a test may set.
#include <atomic>
#include <fstream>
#include <sstream>
#include <string>

#include "win/GlobalMemory.h"

namespace {

constexpr SIZE_T kBytesPerKilobyte = 1024;

// The override for available physical memory, in bytes. 0 means none is set, so storing 0 brings
// the figure from /proc/meminfo back.
std::atomic<SIZE_T>& SetAvailable() {
  static std::atomic<SIZE_T> bytes{0};
  return bytes;
}

// The value of a "Name:  123 kB" line in bytes; 0 when it is missing.
SIZE_T MeminfoBytes(const std::string& text, const std::string& name) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // The name must start the line and be followed by its colon, so a longer name with the same
    // beginning does not match.
    if (line.rfind(name + ":", 0) != 0) continue;
    std::istringstream fields(line.substr(name.size() + 1));
    SIZE_T kilobytes = 0;
    fields >> kilobytes;
    return kilobytes * kBytesPerKilobyte;
  }
  return 0;
}

}  // namespace

void GlobalMemoryStatus(LPMEMORYSTATUS status) {
  if (!status) return;
  std::ifstream file("/proc/meminfo");
  std::stringstream text;
  text << file.rdbuf();
  const std::string meminfo = text.str();
  *status = MEMORYSTATUS{};
  status->dwLength = sizeof(MEMORYSTATUS);
  status->dwTotalPhys = MeminfoBytes(meminfo, "MemTotal");
  status->dwAvailPhys = MeminfoBytes(meminfo, "MemAvailable");
  // Page file figures count memory and swap together: 8 GB of memory with 2 GB of swap gives 10
  // GB.
  status->dwTotalPageFile = status->dwTotalPhys + MeminfoBytes(meminfo, "SwapTotal");
  status->dwAvailPageFile = status->dwAvailPhys + MeminfoBytes(meminfo, "SwapFree");
  status->dwTotalVirtual = status->dwTotalPageFile;
  status->dwAvailVirtual = status->dwAvailPageFile;
  // Applied after the page file sums, which therefore keep the system's own figures.
  if (const SIZE_T set = SetAvailable().load()) status->dwAvailPhys = set;
  // Keeps available within total, so the load below cannot drop under zero.
  if (status->dwTotalPhys < status->dwAvailPhys) status->dwTotalPhys = status->dwAvailPhys;
  constexpr SIZE_T kPercent = 100;
  // With 8000 total and 3000 available, the integer division gives 37 and the load is 63.
  status->dwMemoryLoad =
      status->dwTotalPhys
          ? static_cast<DWORD>(kPercent - status->dwAvailPhys * kPercent / status->dwTotalPhys)
          : 0;
}

void BwSetAvailablePhysicalMemory(SIZE_T bytes) { SetAvailable().store(bytes); }
