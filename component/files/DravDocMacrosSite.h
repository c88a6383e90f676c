// CDravDocMacrosSite: the document's macro holder. It holds the macro
// engine of the document's macros (the engine object of its one macro
// site) and answers whether the macros have changes not yet saved. The
// file code makes it; making the engine's site comes with the macro engine
// site.
#pragma once

#include "com/Persist.h"

class CDravDocMacrosSite {
 public:
  // A holder without a site: its macros are never dirty.
  CDravDocMacrosSite() = default;
  // Holds engine (adding a reference) as its site's engine.
  explicit CDravDocMacrosSite(IUnknown* engine);
  ~CDravDocMacrosSite();
  CDravDocMacrosSite(const CDravDocMacrosSite&) = delete;
  CDravDocMacrosSite& operator=(const CDravDocMacrosSite&) = delete;

  // True when the engine keeps itself in a storage and reports unsaved
  // changes (IPersistStorage::IsDirty answers S_OK); false without a site.
  bool IsDirty() const;

 private:
  IUnknown* engine_ = nullptr;
};
