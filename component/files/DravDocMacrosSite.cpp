#include "DravDocMacrosSite.h"

CDravDocMacrosSite::CDravDocMacrosSite(IUnknown* engine) : engine_(engine) {
  if (engine_) engine_->AddRef();
}

CDravDocMacrosSite::~CDravDocMacrosSite() {
  if (engine_) engine_->Release();
}

bool CDravDocMacrosSite::IsDirty() const {
  if (!engine_) return false;
  IPersistStorage* persist = nullptr;
  if (FAILED(engine_->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)))) {
    return false;
  }
  const bool dirty = persist->IsDirty() == S_OK;
  persist->Release();
  return dirty;
}
