// The object side of items inside an object: an object that names parts
// of itself by item names (the item monikers composed after its own
// moniker) answers IOleItemContainer, and binding an item moniker asks it
// for the object of the item.
#pragma once

#include "com/Moniker.h"

inline constexpr IID IID_IOleItemContainer = com::MakeGuid("0000011C-0000-0000-C000-000000000046");

// How long a bind may take (GetObject's speed): the system binds without a
// limit.
inline constexpr DWORD BINDSPEED_INDEFINITE = 1;

// The object names no such item.
inline constexpr HRESULT MK_E_NOOBJECT = MakeHResult(0x800401E5u);

struct IOleItemContainer : IUnknown {
  // The object of the item, answering iid, with a reference;
  // MK_E_NOOBJECT when the object names no such item.
  virtual HRESULT GetObject(LPOLESTR item, DWORD speed, IBindCtx* context, REFIID iid,
                            void** object) = 0;

 protected:
  ~IOleItemContainer() = default;
};
