/*
 * Creates, runs and releases a document's macro command object, which comes from a factory
 * installed at run time. The factory has to be in place before CreateMacroCommands runs, as the
 * object is made there. A command reaches the object only after both macro objects have given
 * their interfaces.
 */
#include "shell/DocumentMacroCommands.h"

#include "shell/DravDoc.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/DocumentError.h"

namespace {

CDocumentMacroCommands::Factory gFactory = nullptr;

constexpr shared::DocumentErrorCode kErrNoMacroInterface = 0x2020BC2;

// One interface reference, released when the holder goes.
template <class Interface>
class InterfaceRef {
 public:
  InterfaceRef(IUnknown* object, const IID& iid) {
    void* found = nullptr;
    // Stays null for a null object or a refused interface, so get() has to be tested before use.
    if (object && object->QueryInterface(iid, &found) == S_OK) {
      interface_ = static_cast<Interface*>(found);
    }
  }
  ~InterfaceRef() {
    if (interface_) interface_->Release();
  }
  InterfaceRef(const InterfaceRef&) = delete;
  InterfaceRef& operator=(const InterfaceRef&) = delete;
  Interface* get() const { return interface_; }

 private:
  Interface* interface_ = nullptr;
};

}  // namespace

void CDocumentMacroCommands::InstallFactory(Factory factory) { gFactory = factory; }

std::unique_ptr<CDocumentMacroCommands> CDocumentMacroCommands::Create() {
  return gFactory ? gFactory() : nullptr;
}

void CDravDoc::CreateMacroCommands() {
  macroCommands_ = CDocumentMacroCommands::Create();
  if (macroCommands_ && !macroCommands_->Init(this, 1)) {
    // The refused object is dropped before the error is raised, so the document does not keep it.
    macroCommands_.reset();
    ThrowDocumentError(kErrNotConnected);
  }
}

void CDravDoc::ReleaseMacroCommands() {
  if (macroCommands_) macroCommands_->Cleanup();
  macroCommands_.reset();
}

void RunDocumentMacroCommand(CDocumentMacroCommands* commands, int32_t number, IUnknown* args,
                             IUnknown* result) {
  InterfaceRef<IMacroCommandArgs> argsRef(args, IID_IMacroCommandArgs);
  if (!argsRef.get()) ThrowDocumentError(kErrNoMacroInterface);
  InterfaceRef<IMacroCommandResult> resultRef(result, IID_IMacroCommandResult);
  if (!resultRef.get()) ThrowDocumentError(kErrNoMacroInterface);
  // Without a command object the two interface checks above still raise their errors.
  if (commands) commands->Execute(number, argsRef.get(), resultRef.get());
}
