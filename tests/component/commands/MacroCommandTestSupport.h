// What the numbered macro command tests share: a document made as the
// application makes one, and the document error an action raises.
#pragma once

#include <functional>
#include <memory>

#include "DravDoc.h"
#include "MacroCommandSet.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroValueObjects.h"

// The macro environment's record and figure data classes, registered once
// for every test of the program.
inline const bool kMacroValueClassesRegistered = SUCCEEDED(RegisterMacroValueClasses());

struct MacroTestDocumentRelease {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using MacroTestDocument = std::unique_ptr<CDravDoc, MacroTestDocumentRelease>;

inline MacroTestDocument NewMacroTestDocument() {
  MacroTestDocument doc(new CDravDoc);
  doc->InitializeData();
  return doc;
}

inline CMacroCommandSet* MacroCommandsOf(CDravDoc* doc) {
  return dynamic_cast<CMacroCommandSet*>(doc->GetMacroCommandSet());
}

// The document error code the action raised; 0 when it raised none.
inline uint32_t MacroRaised(const std::function<void()>& action) {
  try {
    action();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return static_cast<uint32_t>(e.Number());
  }
  return 0;
}
