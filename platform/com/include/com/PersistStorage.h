// IPersistStorage: an object that keeps itself in a storage (an embedded
// object, a macro engine). IsDirty answers S_OK while the object has
// changes not yet saved, S_FALSE otherwise.
#pragma once

#include "com/Storage.h"

inline constexpr IID IID_IPersist = com::MakeGuid("0000010C-0000-0000-C000-000000000046");
inline constexpr IID IID_IPersistStorage = com::MakeGuid("0000010A-0000-0000-C000-000000000046");

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;

 protected:
  ~IPersist() = default;
};

struct IPersistStorage : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT InitNew(IStorage* storage) = 0;
  virtual HRESULT Load(IStorage* storage) = 0;
  virtual HRESULT Save(IStorage* storage, BOOL sameAsLoad) = 0;
  virtual HRESULT SaveCompleted(IStorage* storage) = 0;
  virtual HRESULT HandsOffStorage() = 0;

 protected:
  ~IPersistStorage() = default;
};
