/*
 * Starts the external find tools with a window handle written in decimal on their command line.
 * The full search gets the receiver's handle, and its process is then registered there so that its
 * results are heard; the quick search gets the main window's handle and is not registered.
 * Failures are raised as exceptions, caught in the two start functions and reported, and the
 * command still answers done.
 */
#include "FindToolCommands.h"

#include <exception>
#include <string>
#include <vector>

#include "../app/CoreErrors.h"
#include "../proxies/WellKnownProxies.h"
#include "FindResultWindow.h"
#include "bwmisc32/MiscString.h"
#include "bwpre/Errors.h"
#include "shared/CommandTableEntry.h"
#include "win/Events.h"
#include "win/Handles.h"
#include "win/Process.h"
#include "win/Shell.h"

namespace core {

namespace {

constexpr uint32_t kQuickFindCommand = 2953;
constexpr char16_t kFindToolSwitch[] = u"ZOZIZO.EXE /XAPLI";
constexpr char16_t kFindToolDocument[] = u":DRAVIK.Document.9";
constexpr char16_t kQuickFindSwitch[] = u"ZOZIZO.EXE /XQSFL";
// Each UTF-16 unit becomes at most three bytes, and the NUL follows.
constexpr size_t kBytesPerUnit = 3;

// Digits are plain ASCII, so widening them one by one is exact.
std::u16string Decimal(DWORD value) {
  std::u16string text;
  for (char c : std::to_string(value)) text += static_cast<char16_t>(c);
  return text;
}

HWND MainWindow() {
  return BwHandleFromValue<HWND>(static_cast<DWORD>(CApplicationProxy().GetHWnd()));
}

// Call this from a catch block only, as it takes the exception being handled.
void ReportStartFailure() {
  ErrorCodeFromException(std::current_exception());
  ReportError(kFindToolFailedCode, 1, nullptr);
}

}  // namespace

// Every failure raises an error, so a returned process id means that the program was started.
DWORD RunCommandLine(const shared::CScriptString& commandLine) {
  const size_t units = commandLine.View().size();
  if (units > kMostCommandLineCharacters) SprRaiseError(SprErrIllegalCall);
  // Ten units, for example, give 31 bytes, of which the conversion may fill 30; the last stays
  // zero and ends the text.
  std::vector<char> buffer(kBytesPerUnit * units + 1, 0);
  if (units > 0 && !MiscWideToMultiByte(commandLine.Text(), static_cast<int>(units), buffer.data(),
                                        static_cast<int>(buffer.size() - 1))) {
    SprRaiseError(SprErrIllegalCall);
  }
  const std::vector<std::string> words = BwSplitCommandLine(buffer.data());
  if (words.empty()) SprRaiseError(SprErrIllegalCall);
  STARTUPINFOA startup;
  PROCESS_INFORMATION started;
  // The first word is the program and the rest are its arguments.
  if (!CreateProcessA(words.front().c_str(), {words.begin() + 1, words.end()}, 0, &startup,
                      &started)) {
    SprRaiseError(SprErrIllegalCall);
  }
  // The tool runs on by itself.
  if (started.hProcess) CloseHandle(started.hProcess);
  // Closing the handles does not end the process, and its id can still be returned.
  if (started.hThread) CloseHandle(started.hThread);
  return started.dwProcessId;
}

int StartFindTool(uint32_t) {
  try {
    // The receiver must exist before the line is built, because its handle is part of it.
    CFindResultWindow* window = EnsureFindResultWindow(MainWindow());
    if (!window) SprRaiseError(SprErrIllegalCall);
    const std::u16string line =
        kFindToolSwitch + Decimal(BwHandleValue(window->GetSafeHwnd())) + kFindToolDocument;
    // The id is known only once the tool has started. If starting fails, nothing is registered and
    // the receiver stays for the next search.
    window->AcceptTool(RunCommandLine(shared::CScriptString(line.c_str())));
  } catch (...) {
    ReportStartFailure();
  }
  return shared::kCommandDone;
}

int StartQuickFindTool(uint32_t) {
  try {
    const std::u16string line = kQuickFindSwitch + Decimal(BwHandleValue(MainWindow()));
    RunCommandLine(shared::CScriptString(line.c_str()));
  } catch (...) {
    ReportStartFailure();
  }
  return shared::kCommandDone;
}

// Any number other than 2953 starts the full search.
int FindToolCommand(uint32_t command) {
  return command == kQuickFindCommand ? StartQuickFindTool(command) : StartFindTool(command);
}

}  // namespace core
