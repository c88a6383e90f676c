// The stand-in of the maker's image editor "KRX.EXE": it takes a picture
// path (after the switch "/BwImageEdit" and before the title when the
// caller edits pictures) and "edits" the bitmap file by inverting its
// pixel bytes.
//
// What it does is steered by the environment, so tests pick a behaviour:
// BW_KRX_ACTION "edit" (the default) edits and ends; "signal" edits, then
// signals the named event of the path (every "\" a "/") and stays until
// BW_KRX_LINGER_MS (default 10000) have passed; "linger" waits that long
// first, then edits and ends; "handoff" ends at once without editing, as an
// editor that hands the picture to its running instance. BW_KRX_ARGS_FILE, when set, receives the
// arguments it got, one a line.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "win/Events.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

constexpr char kSwitch[] = "/BwImageEdit";
constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kRowsOffsetAt = 10;
constexpr int kDefaultLingerMs = 10000;

int LingerMs() {
  const char* text = std::getenv("BW_KRX_LINGER_MS");
  return text ? std::atoi(text) : kDefaultLingerMs;
}

bool EditPicture(const std::string& windowsPath) {
  const std::optional<std::string> path = win::LinuxPathFromWindows(win::Utf8ToWide(windowsPath));
  if (!path) return false;
  std::vector<char> bytes;
  {
    std::ifstream in(*path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (bytes.size() < kFileHeaderBytes) return false;
  size_t rowsAt = 0;
  for (int i = 3; i >= 0; --i) {
    rowsAt = rowsAt << 8 | static_cast<unsigned char>(bytes[kRowsOffsetAt + i]);
  }
  for (size_t i = rowsAt; i < bytes.size(); ++i) bytes[i] = static_cast<char>(~bytes[i]);
  std::ofstream out(*path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

void SignalEvent(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  const std::optional<std::string> ansi = win::WideToAnsi(win::Utf8ToWide(name));
  if (!ansi) return;
  HANDLE event = OpenEventA(EVENT_MODIFY_STATE, FALSE, ansi->c_str());
  if (!event) return;
  SetEvent(event);
  CloseHandle(event);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const char* record = std::getenv("BW_KRX_ARGS_FILE")) {
    std::ofstream out(record, std::ios::trunc);
    for (const std::string& arg : args) out << arg << '\n';
  }
  if (args.empty()) return 2;
  const std::string picture = args[0] == kSwitch && args.size() > 1 ? args[1] : args[0];
  const std::string action = std::getenv("BW_KRX_ACTION") ? std::getenv("BW_KRX_ACTION") : "edit";
  if (action == "handoff") return 0;
  if (action == "linger") std::this_thread::sleep_for(std::chrono::milliseconds(LingerMs()));
  if (!EditPicture(picture)) return 1;
  if (action == "signal") {
    SignalEvent(picture);
    std::this_thread::sleep_for(std::chrono::milliseconds(LingerMs()));
  }
  return 0;
}
