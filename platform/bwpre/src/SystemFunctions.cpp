// The run time's functions "System" and "ExistFile", found by name after
// the functions of the registered libraries.
//
//   System(line)     starts the program of a command line and goes on at
//                    once; the line is split as the system splits command
//                    lines (blanks separate, double quotes group), its
//                    first word is the program and the rest its argument
//                    vector, so no shell ever reads the line. A program
//                    that cannot be found or started raises the
//                    illegal-call error (5).
//   ExistFile(path)  TRUE when the Windows path names a file or a folder;
//                    a program path "x.exe" also counts when its Linux
//                    stand-in "x" exists, as programs are found.
// A wrong argument count raises the wrong-number error (450).
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "Internal.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "win/Events.h"
#include "win/Paths.h"
#include "win/Process.h"
#include "win/Shell.h"
#include "win/Text.h"

namespace {

constexpr char16_t kProgramSuffix[] = u".exe";

const SprValue* OnlyArgument(const SprArgFrame* frame) {
  if (!frame || frame->count != 1) SprRaiseError(SprErrWrongArgumentCount);
  return SprStackAt(&SprValueStack, frame->first);
}

bool LinuxPathExists(std::u16string_view windowsPath) {
  const std::optional<std::string> path = win::LinuxPathFromWindows(windowsPath);
  struct stat info {};
  return path && ::stat(path->c_str(), &info) == 0;
}

bool EndsWithProgramSuffix(std::u16string_view path) {
  constexpr size_t n = std::size(kProgramSuffix) - 1;
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char16_t c = path[path.size() - n + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != kProgramSuffix[i]) return false;
  }
  return true;
}

}  // namespace

namespace bwpre {

void RunSystem(const SprArgFrame* frame, SprValue* result) {
  const std::u16string line = ValueText(OnlyArgument(frame));
  const std::optional<std::string> ansi = win::WideToAnsi(line);
  if (!ansi) SprRaiseError(SprErrIllegalCall);
  const std::vector<std::string> words = BwSplitCommandLine(*ansi);
  if (words.empty()) SprRaiseError(SprErrIllegalCall);
  PROCESS_INFORMATION started;
  const std::vector<std::string> arguments(words.begin() + 1, words.end());
  if (!CreateProcessA(words.front().c_str(), arguments, 0, nullptr, &started)) {
    SprRaiseError(SprErrIllegalCall);
  }
  // The program runs on by itself.
  if (started.hProcess) CloseHandle(started.hProcess);
  SprValueRelease(result);
}

void RunExistFile(const SprArgFrame* frame, SprValue* result) {
  const std::u16string path = ValueText(OnlyArgument(frame));
  bool exists = !path.empty() && LinuxPathExists(path);
  if (!exists && EndsWithProgramSuffix(path)) {
    exists = LinuxPathExists(std::u16string_view(path).substr(0, path.size() - 4));
  }
  SprValueRelease(result);
  result->tag = kSprBooleanTag;
  result->payload.u8 = exists ? 1 : 0;
}

}  // namespace bwpre
