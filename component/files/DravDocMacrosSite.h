// CDravDocMacrosSite: the document's macro holder. It holds the macro site
// (CMacrosSite of engine kind 2) whose engine keeps the document's macros,
// answers whether the macros have changes not yet saved, and keeps them in
// the document's compound file:
//
//   storage "DocumentMacro"
//     storage "Macros"        the engine's own storage
//     storage "V6Data"        only while a macro block of older product
//       stream "Data"         versions is kept: that block byte for byte
//
// The obsolete element "BaseStorage0" is removed by every save. The loader
// finds a kept block inside "DocumentMacro", where the saver puts it, and
// directly under the root in files of older versions, so a save and a load
// keep it. A save that fails after "Macros" was created removes that
// half-written element again, so no broken macros are left in the file.
//
// Made with macros requested, it creates its site at once and makes the run
// time's global object "Document" the engine's parent. Made through its
// run-time creation it holds no site; its macros are never dirty.
#pragma once

#include <cstdint>
#include <vector>

#include "com/Persist.h"
#include "shared/DocumentErrorCode.h"

class CDravDoc;
class CMacrosSite;
struct IStorage;

class CDravDocMacrosSite {
 public:
  static constexpr int kEngineKind = 2;
  static constexpr char16_t kParentObjectName[] = u"Document";
  static constexpr char16_t kMacroStorage[] = u"DocumentMacro";
  static constexpr char16_t kEngineStorage[] = u"Macros";
  static constexpr char16_t kOlderBlockStorage[] = u"V6Data";
  static constexpr char16_t kOlderBlockStream[] = u"Data";
  static constexpr char16_t kObsoleteStorage[] = u"BaseStorage0";
  // A save that failed for any other reason than a mapped storage error.
  static constexpr shared::DocumentErrorCode kErrSaveFailed = 0x2020CF2;
  static constexpr shared::DocumentErrorCode kErrCannotRead = 0x20209BD;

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
  // Sets the engine's "Saved" when it reports changes.
  void MarkSavedIfDirty();

  // Writes "DocumentMacro" into the root storage: 0, or the error code of
  // the failure (storage results mapped, anything else 0x2020CF2).
  shared::DocumentErrorCode SaveToStorage(IStorage* root);
  // Reads the macros of the root storage; a file without "DocumentMacro"
  // gets a new, empty engine whose "Parent" is "Document". 0, or 0x20209BD
  // when the engine's storage or the kept block cannot be read.
  shared::DocumentErrorCode LoadFromStorage(IStorage* root);

  // The older macro block kept byte for byte (empty when none).
  const std::vector<uint8_t>& GetKeptBlock() const { return keptBlock_; }

 private:
  // Replaces the site by a new one, loaded from source when given, whose
  // engine's parent is "Document".
  void CreateSite(IStorage* source);
  void ReleaseSite();
  // Reads a whole stream into the kept block; false when it cannot.
  bool KeepOlderBlock(IStorage* parent);

  CDravDoc* document_ = nullptr;
  CMacrosSite* site_ = nullptr;  // owned
  std::vector<uint8_t> keptBlock_;
};
