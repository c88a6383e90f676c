// CDravDocMacrosSite: the document's macro holder. It holds the macro site
// (CMacrosSite of engine kind 2) whose engine keeps the document's macros,
// and answers whether the macros have changes not yet saved.
//
// Made with macros requested, it creates its site at once and makes the run
// time's global object "Document" the engine's parent. Made through its
// run-time creation it holds no site; its macros are never dirty.
#pragma once

#include "com/Persist.h"

class CDravDoc;
class CMacrosSite;

class CDravDocMacrosSite {
 public:
  static constexpr int kEngineKind = 2;
  static constexpr char16_t kParentObjectName[] = u"Document";

  CDravDocMacrosSite() = default;
  // The site's construction failure passes on as the framework's OLE
  // exception.
  CDravDocMacrosSite(CDravDoc* document, bool createSite);
  ~CDravDocMacrosSite();
  CDravDocMacrosSite(const CDravDocMacrosSite&) = delete;
  CDravDocMacrosSite& operator=(const CDravDocMacrosSite&) = delete;

  CDravDoc* GetDocument() const { return document_; }
  // Null while the holder has no site.
  CMacrosSite* GetSite() const { return site_; }

  // True when the engine keeps itself in a storage and reports unsaved
  // changes (IPersistStorage::IsDirty answers S_OK); false without a site.
  bool IsDirty() const;

 private:
  CDravDoc* document_ = nullptr;
  CMacrosSite* site_ = nullptr;  // owned
};
