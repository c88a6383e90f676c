// A program on the other side of named events and file mappings:
//   write <mapping> <event> <text>  puts text at the start of the open
//                                   mapping, then sets the event;
//   hold <mapping> <event> <text>   makes a mapping holding text, sets the
//                                   event and waits to be ended.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "win/Events.h"
#include "win/FileMapping.h"

namespace {

constexpr auto kHoldTime = std::chrono::seconds(30);

bool SetNamedEvent(const char* name) {
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
  if (!event) return false;
  const bool set = SetEvent(event);
  CloseHandle(event);
  return set;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string mode = argv[1];
  const std::string text = argv[4];
  HANDLE mapping = nullptr;
  if (mode == "write") {
    mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, argv[2]);
  } else if (mode == "hold") {
    mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                 static_cast<DWORD>(text.size()), argv[2]);
  }
  if (!mapping) return 3;
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0);
  if (!view) return 4;
  std::memcpy(view, text.data(), text.size());
  UnmapViewOfFile(view);
  if (!SetNamedEvent(argv[3])) return 5;
  if (mode == "hold") std::this_thread::sleep_for(kHoldTime);
  CloseHandle(mapping);
  return 0;
}
