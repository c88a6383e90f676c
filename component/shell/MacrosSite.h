// CMacrosSite: the holder of one instance of the outside macro engine.
// It creates the engine by the ProgID of its kind, gives it a private
// compound file in memory, starts it empty or loads it from a copy of a
// document's storage, saves it back into a document's storage, and sets
// the engine's named properties "Parent", "ReadOnly" and "Saved".
//
// Engine kinds: 1 "BW.Macros.1", 2 "BW.Macros.2"; any other kind has no
// ProgID and fails at the class lookup. The run-time creation builds a site
// of kind 1.
//
// Construction failures throw the framework's OLE exception with the COM
// error and leave nothing allocated.
#pragma once

#include "com/Persist.h"
#include "com/Variant.h"
#include "zidu/CmdTarget.h"

struct IScriptObject;

class CMacrosSite : public CCmdTarget {
  DECLARE_DYNCREATE(CMacrosSite)

 public:
  static constexpr int kDefaultKind = 1;
  // Names of the engine's elements in a document's storage: a storage
  // whose name starts with these 11 characters is the engine's.
  static constexpr char16_t kBaseStorageName[] = u"BaseStorage";
  static constexpr size_t kBaseStorageNameLength = 11;

  CMacrosSite() : CMacrosSite(kDefaultKind) {}
  // A site with a new, empty engine.
  explicit CMacrosSite(int kind);
  // A site whose engine is loaded from a copy of source; a read-only engine
  // has its "ReadOnly" set before it loads.
  CMacrosSite(IStorage* source, BOOL readOnly, int kind);
  // Lets go of the engine: when another holder still keeps it alive, it is
  // left without parent and hands off its storage.
  ~CMacrosSite() override;

  // The engine (no added reference).
  IScriptObject* GetEngine() const { return engine_; }
  // The engine's storage interface, null when it has none.
  IPersistStorage* GetEnginePersistence() const { return persist_; }

  // The engine saves into its private storage, which is then copied into
  // target, replacing the engine's elements there: 0, or the first failing
  // COM code. The target's own elements of the engine stay until the copy
  // has succeeded, so a failed save leaves the macros saved before.
  HRESULT Save(IStorage* target);

  // The engine's properties; the engine's answers are ignored. Parent takes
  // the object as a dispatch value (the long 0 for none).
  void SetParent(IUnknown* object);
  void SetReadOnly();
  void SetSaved();

 private:
  void CreatePrivateStorage();
  void CreateEngine(int kind);
  // Releases, in order, the engine persistence, the engine, the private
  // storage and the memory block, and throws the OLE exception of hr.
  [[noreturn]] void FailConstruction(HRESULT hr);
  void PutProperty(const char16_t* name, VARIANT* value);

  IScriptObject* engine_ = nullptr;
  IPersistStorage* persist_ = nullptr;
  ILockBytes* memory_ = nullptr;
  IStorage* private_ = nullptr;
};
