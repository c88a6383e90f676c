// Persistence of an object in the storage its container gives it: IPersist
// (the object's class) and IPersistStorage (a new object, load, save and the
// storage hand-over rules of saving).
#pragma once

#include "com/Storage.h"
#include "com/Unknown.h"

inline constexpr IID IID_IPersist = com::MakeGuid("0000010C-0000-0000-C000-000000000046");
inline constexpr IID IID_IPersistStorage = com::MakeGuid("0000010A-0000-0000-C000-000000000046");

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};

struct IPersistStorage : IPersist {
  // S_OK when the object changed since it was last saved, else S_FALSE.
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* storage) = 0;
  virtual HRESULT Load(IStorage* storage) = 0;
  // sameAsLoad: storage is the one the object holds.
  virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;
  // Ends a save; newStorage (or null: keep the one held) is the storage the
  // object holds from now on.
  virtual HRESULT SaveCompleted(IStorage* newStorage) = 0;
  // The object lets go of its storage until SaveCompleted gives one back.
  virtual HRESULT HandsOffStorage() = 0;

 protected:
  ~IPersistStorage() = default;
};
