#include "files/DravDocMacrosSite.h"

#include "shell/MacrosSite.h"
#include "bwpre/ScriptObject.h"

CDravDocMacrosSite::CDravDocMacrosSite(CDravDoc* document, bool createSite) : document_(document) {
  if (!createSite) return;
  site_ = new CMacrosSite(kEngineKind);
  if (IScriptObject* parent = SprObjectOfName(kParentObjectName)) {
    site_->SetParent(parent);
    parent->Release();
  }
}

CDravDocMacrosSite::~CDravDocMacrosSite() {
  if (site_) site_->InternalRelease();
}

bool CDravDocMacrosSite::IsDirty() const {
  IPersistStorage* persist = site_ ? site_->GetEnginePersistence() : nullptr;
  return persist && persist->IsDirty() == S_OK;
}
