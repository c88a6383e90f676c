#include "DocumentMacroCommands.h"

#include "DravDoc.h"
#include "shared/DocumentError.h"

namespace {

CDocumentMacroCommands::Factory gFactory = nullptr;

}  // namespace

void CDocumentMacroCommands::InstallFactory(Factory factory) { gFactory = factory; }

std::unique_ptr<CDocumentMacroCommands> CDocumentMacroCommands::Create() {
  return gFactory ? gFactory() : nullptr;
}

void CDravDoc::CreateMacroCommands() {
  macroCommands_ = CDocumentMacroCommands::Create();
  if (macroCommands_ && !macroCommands_->Init(this, 1)) {
    macroCommands_.reset();
    ThrowDocumentError(kErrNotConnected);
  }
}

void CDravDoc::ReleaseMacroCommands() {
  if (macroCommands_) macroCommands_->Cleanup();
  macroCommands_.reset();
}
