// What the document knows of its numbered macro command object: it creates
// the object right after its undo manager exists, initialises it, hands it
// the commands its hidden member "MC" receives, and cleans it up before
// deleting it.
//
// The object's class lives with the command methods, which build on the
// document; that library installs the factory the document makes it with.
// A document made while no factory is installed has no command object, and
// "MC" then runs nothing.
#pragma once

#include <cstdint>
#include <memory>

class CDravDoc;
struct IMacroCommandArgs;
struct IMacroCommandResult;

class CDocumentMacroCommands {
 public:
  virtual ~CDocumentMacroCommands() = default;
  // 0 when it cannot serve the document (the document then fails with
  // 0x20209B9); 1 otherwise.
  virtual int Init(CDravDoc* document, int reset) = 0;
  virtual void Cleanup() = 0;
  virtual void Execute(int32_t number, IMacroCommandArgs* args, IMacroCommandResult* result) = 0;
  // A macro run ended: the figure commands draw and store again (draw-only
  // mode ends) and the turtle marker is hidden.
  virtual void EndMacroRun() = 0;

  using Factory = std::unique_ptr<CDocumentMacroCommands> (*)();
  static void InstallFactory(Factory factory);
  static std::unique_ptr<CDocumentMacroCommands> Create();
};

struct IUnknown;

// What "MC" does with its command: asks the two macro objects for the
// argument and result interfaces (either failing raises 0x2020BC2), runs
// the command when the document has a command object, and releases both
// interfaces on every way out, errors included.
void RunDocumentMacroCommand(CDocumentMacroCommands* commands, int32_t number, IUnknown* args,
                             IUnknown* result);
