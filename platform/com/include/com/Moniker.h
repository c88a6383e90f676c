// Monikers: names of objects and of places inside them, kept in streams.
// The system builds file monikers (a path), item monikers (an item inside
// the object named before it, with its delimiter) and composites of them,
// saves a moniker into a stream with its class identifier in front
// (OleSaveToStream) and loads one back (OleLoadFromStream).
//
// Persistent forms (all integers little-endian; "ANSI" is code page 932):
// - item moniker: u32 byte length of the delimiter, the delimiter in ANSI
//   with its NUL; u32 byte length of the item, the item in ANSI with its
//   NUL. A text that does not convert to ANSI exactly has its UTF-16 units
//   after the NUL, counted in the length.
// - file moniker: u16 count of leading "..\" steps (0), u32 byte length of
//   the path, the path in ANSI with its NUL, u16 0xFFFF, u16 0xDEAD, 20
//   zero bytes, u32 size of the UTF-16 part: 0 when the ANSI path is exact,
//   else 6 + the path's bytes, followed by u32 the path's bytes, u16 3 and
//   the path in UTF-16 without NUL.
// - composite moniker: u32 count of parts, then each part as
//   OleSaveToStream writes it. Composites never nest: composing flattens.
// Display names: the path, the delimiter followed by the item, the parts'
// names one after the other.
#pragma once

#include "com/Persist.h"
#include "com/Storage.h"

inline constexpr IID IID_IPersistStream = com::MakeGuid("00000109-0000-0000-C000-000000000046");
inline constexpr IID IID_IMoniker = com::MakeGuid("0000000F-0000-0000-C000-000000000046");
inline constexpr CLSID CLSID_FileMoniker = com::MakeGuid("00000303-0000-0000-C000-000000000046");
inline constexpr CLSID CLSID_ItemMoniker = com::MakeGuid("00000304-0000-0000-C000-000000000046");
inline constexpr CLSID CLSID_CompositeMoniker =
    com::MakeGuid("00000309-0000-0000-C000-000000000046");

struct IPersistStream : IPersist {
  virtual HRESULT IsDirty() = 0;
  virtual HRESULT Load(IStream* stream) = 0;
  virtual HRESULT Save(IStream* stream, BOOL clearDirty) = 0;
  virtual HRESULT GetSizeMax(ULARGE_INTEGER* size) = 0;

 protected:
  ~IPersistStream() = default;
};

// The monikers here do not read the binding context they are given
// (com/BindCtx.h); it may be null.
struct IBindCtx;
struct IMoniker;

inline constexpr IID IID_IEnumMoniker = com::MakeGuid("00000102-0000-0000-C000-000000000046");

// The parts of a moniker, one after the other.
struct IEnumMoniker : IUnknown {
  // Up to count parts, each with a reference for the caller; S_FALSE when
  // fewer were left.
  virtual HRESULT Next(ULONG count, IMoniker** parts, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumMoniker** copy) = 0;

 protected:
  ~IEnumMoniker() = default;
};

// The kinds of the system's monikers (IMoniker::IsSystemMoniker).
inline constexpr DWORD MKSYS_NONE = 0;
inline constexpr DWORD MKSYS_GENERICCOMPOSITE = 1;
inline constexpr DWORD MKSYS_FILEMONIKER = 2;
inline constexpr DWORD MKSYS_ITEMMONIKER = 4;

struct IMoniker : IPersistStream {
  // The display name in task memory (CoTaskMemFree); left is ignored.
  virtual HRESULT GetDisplayName(IBindCtx* bindContext, IMoniker* left, LPOLESTR* name) = 0;
  // S_OK when other is a moniker of the same class naming the same thing
  // (names compared without regard to case), else S_FALSE.
  virtual HRESULT IsEqual(IMoniker* other) = 0;
  // The parts of a composite (forward from the left, else from the right);
  // a simple moniker has no parts: S_OK and a null enumerator.
  virtual HRESULT Enum(BOOL forward, IEnumMoniker** parts) = 0;
  // S_OK and its MKSYS_ kind for a moniker of the system.
  virtual HRESULT IsSystemMoniker(DWORD* kind) = 0;
  // The object the moniker names, answering iid, with a reference; left is
  // the moniker composed before this one (null for none). An object that
  // runs under the moniker (com/RunningObjectTable.h) is answered as it is.
  // Otherwise a file moniker reads the compound file's object from a copy
  // on memory (the file stays untouched; left must be null); an item
  // moniker binds left and asks its IOleItemContainer for the item, and
  // an object without one stands for every item of its own (an item
  // without left names nothing: MK_E_NOOBJECT); a composite binds its last
  // part with the parts before it as left.
  virtual HRESULT BindToObject(IBindCtx* context, IMoniker* left, REFIID iid, void** object) = 0;

 protected:
  ~IMoniker() = default;
};
using LPMONIKER = IMoniker*;

HRESULT CreateFileMoniker(LPCOLESTR path, IMoniker** moniker);
// Any delimiter and item are taken as they are.
HRESULT CreateItemMoniker(LPCOLESTR delimiter, LPCOLESTR item, IMoniker** moniker);
// left then right; with one of them null, the other (with a reference).
HRESULT CreateGenericComposite(IMoniker* left, IMoniker* right, IMoniker** composite);

// The object's class identifier (WriteClassStm), then its own data. A null
// object writes the null class identifier.
HRESULT OleSaveToStream(IPersistStream* object, IStream* stream);
// Reads a class identifier and makes the object: the three moniker classes
// here, any other class through CoCreateInstance; then loads it.
HRESULT OleLoadFromStream(IStream* stream, REFIID iid, void** object);
