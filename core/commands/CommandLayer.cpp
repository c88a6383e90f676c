#include "CommandLayer.h"

#include <iterator>
#include <map>

#include "../app/FrameServices.h"
#include "../maclib/ToolbarElements.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

std::map<uint32_t, shared::CommandTableEntry>& CommandTable() {
  static std::map<uint32_t, shared::CommandTableEntry> table;
  return table;
}

int32_t& RunningArgument() {
  static int32_t argument = kCommandArgumentOfCommands;
  return argument;
}

// The running command's argument, given back to the command around it when
// the handler ends or throws.
class RunningArgumentScope {
 public:
  explicit RunningArgumentScope(int32_t argument) : outer_(RunningArgument()) {
    RunningArgument() = argument;
  }
  ~RunningArgumentScope() { RunningArgument() = outer_; }
  RunningArgumentScope(const RunningArgumentScope&) = delete;
  RunningArgumentScope& operator=(const RunningArgumentScope&) = delete;

 private:
  int32_t outer_;
};

}  // namespace

void AddCommandTableEntries(std::span<const shared::CommandTableEntry> entries) {
  for (const shared::CommandTableEntry& entry : entries) CommandTable()[entry.number] = entry;
}

const shared::CommandTableEntry* FindCommandTableEntry(uint32_t command) {
  auto it = CommandTable().find(command);
  return it == CommandTable().end() ? nullptr : &it->second;
}

int GetCommandGrayoutStatus(uint32_t command) {
  CScriptObjectProxy status(u"DravStatus");
  shared::OwnedScriptValue answer;
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(static_cast<int32_t>(command));
  const shared::ScriptArg* args[] = {&arg};
  if (TryCallMethodByName(status.Object(), u"GetGrayoutStatus", &answer, 1, args) != kCallDone) {
    return kGrayoutStatusNoStatusObject;
  }
  return answer.IsMissing() ? kGrayoutStatusNoStatusObject : answer.ToLong();
}

int RunCommand(uint32_t command, int32_t argument) {
  if (GetCommandGrayoutStatus(command) == 0) return shared::kCommandCancelled;
  const shared::CommandTableEntry* entry = FindCommandTableEntry(command);
  if (!entry || !entry->handler) return shared::kCommandCancelled;
  const RunningArgumentScope running(argument);
  return entry->handler(command);
}

int RunCommand(uint32_t command) { return RunCommand(command, kCommandArgumentOfCommands); }

int32_t RunningCommandArgument() { return RunningArgument(); }

int RunCommandQueued(uint32_t command) {
  const QueueBusyScope busy;
  return RunCommand(command);
}

void SetCommandCheckState(uint32_t command, bool on) {
  ForEachCommandElement(static_cast<int32_t>(command), [on](IScriptObject* element) {
    const shared::ScriptArg arg = shared::ScriptArg::InitBool(on);
    const shared::ScriptArg* args[] = {&arg};
    TryPutPropertyByName(element, u"Checked", 1, args);
  });
}

void ShowCommandHelp(uint32_t) {}

void PrintOut(IScriptObject* control, const PrintOutArguments& args) {
  if (!control) SprRaiseError(SprErrObjectRequired);
  using shared::ScriptArg;
  const ScriptArg values[] = {
      ScriptArg::InitLong(args.first),
      ScriptArg::InitLong(args.second),
      ScriptArg::InitShort(args.lastPage),
      ScriptArg::InitLong(args.fourth),
      ScriptArg::InitBool(args.pageNumbers),
      args.firstPageNumber ? ScriptArg::InitLong(*args.firstPageNumber) : shared::GetMissingArg(),
      ScriptArg::InitLong(args.seventh),
      ScriptArg::InitLong(args.eighth),
      ScriptArg::InitBool(args.printToFile),
  };
  const ScriptArg* list[std::size(values)];
  for (size_t i = 0; i < std::size(values); ++i) list[i] = &values[i];
  CallMethodByName(control, u"PrintOut", nullptr, static_cast<uint32_t>(std::size(values)), list);
}

void CommandLayerCleanup() { CommandTable().clear(); }

}  // namespace core
