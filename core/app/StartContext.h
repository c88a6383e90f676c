// The starts of the application: the command line split into a start
// context by the run time's parser, driven by the core's switch table.
//
// Context 0 is this process's own start; context 1 the latest further
// start handed to the running instance. Both live for the process.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr int32_t kOwnStart = 0;
inline constexpr int32_t kFurtherStart = 1;
inline constexpr size_t kStartContextCount = 2;

// The switches without a value, in the order of the context's flags.
enum class StartSwitch : size_t {
  Print,
  NoLogo,
  Exist,
  MF,
  MFL,
  MFLPlus,
  MFLMinus,
  MD,
  MDL,
  MDLPlus,
  MDLMinus,
  TSR,
  Embedding,
  Automation,
  EditNew,
  EditAsk,
  EditText,
  Count,
};
inline constexpr size_t kStartSwitchCount = static_cast<size_t>(StartSwitch::Count);

// Option numbers of GetCommandLineOptionNumber and GetStartOption.
enum StartOption : int32_t {
  kOptionPrint = 1,
  kOptionNoLogo = 2,
  kOptionExist = 3,
  kOptionMF = 4,
  kOptionMD = 8,
  kOptionEditText = 16,
  kOptionEditAsk = 17,
  kOptionAC = 18,
  kOptionMacroFile = 19,
  kOptionEditTool = 20,
  kOptionEditParam = 21,
  kOptionEditExecMode = 22,
  kOptionEditClient = 23,
  kOptionHLink = 24,
  kOptionDeVizArud = 26,
};
inline constexpr int32_t kLastSwitchOption = 17;

struct StartTextOption {
  int32_t given = 0;
  shared::CScriptString text;
};

struct StartNumberOption {
  int32_t given = 0;
  int32_t value = 0;
};

struct StartContext {
  std::array<int32_t, kStartSwitchCount> flags{};
  StartTextOption ac;
  StartTextOption macroFile;
  StartTextOption editTool;
  StartTextOption editParam;
  StartTextOption editExecMode;
  StartTextOption editClient;
  StartTextOption hlink;  // the built text
  StartNumberOption windowState;
  StartNumberOption x;
  StartNumberOption y;
  StartNumberOption height;
  StartNumberOption width;
  int32_t itemCount = 0;
  shared::OwnedScriptValue items;  // a record: keys 1..count, each a text
  StartTextOption deVizArud;

  int32_t Flag(StartSwitch which) const { return flags[static_cast<size_t>(which)]; }
};

// The context of a context number (0 or 1; callers pass no other).
StartContext& GetStartContext(int32_t context);

// Clears the context: flags and given-flags 0, texts the shared empty
// text, numbers 0, the plain items an empty record.
void ResetStartContext(int32_t context);

// Registers the command server with the run time, then parses the root
// object's "CommandLine" into the context: 0 on success (also when the run
// time offers no registration, in which case nothing is parsed and the
// context stays as it was), else the code of the failed run-time call (1
// for a missing object or member). The context is reset before the
// command line is read. A switch value that is no number where one is
// wanted raises the run time's conversion error.
int32_t ParseCommandLine(int32_t context);

// The field of an option number: 1-15 the first fifteen switch flags, 16
// the BWEDITTEXT flag, 17 the BWEDITASK flag; 0 for other numbers.
int32_t GetStartOption(int32_t option, int32_t context);
// The option number of a switch name (upper-cased, compared without regard
// to case and width); 0 for an unknown name and for X, Y, H, W and WS.
int32_t GetCommandLineOptionNumber(const char16_t* name);
// 1 when EXIST was given and nothing else of note: no other switch 1-17,
// no plain item and none of AC, M, BWEDITTOOL, HLINK, BWEDITPARM, X, Y,
// H, W, BWEDITEXECMODE and BWEDITCLIENT.
int IsExistOnlyStart(int32_t context);

// Set by every DEVIZARUD switch parsed, never cleared by a reset: the
// application edits a transparency for a word-processor partner.
bool IsTransparencyEditing();

// Ends the registration of the command server with the run time and lets
// go of the registration (the application's unload).
void EndPrintTargetRegistration();

}  // namespace core
