// CSprEnumBase: the run time's enumerator base. A derived enumerator supplies
// four item operations; the base turns them into IEnumVARIANT.
//
// Next hands out each item as a VARIANT: objects as VT_DISPATCH (the item's
// reference passes to the VARIANT), booleans, bytes, shorts, longs and
// doubles as their VARIANT types, the empty value as VT_EMPTY; other values
// are released and handed out as VT_EMPTY.
//
// SprEnumerate takes a collection's enumerator (its member -4) for code that
// walks a collection: SprEnumFetch fills one value at a time (0) and answers
// -1 at the end.
#pragma once

#include "bwpre/ScriptObject.h"
#include "bwpre/Value.h"
#include "com/EnumVariant.h"
#include "zidu/CmdTarget.h"

class CSprEnumBase : public CCmdTarget {
  DECLARE_DYNAMIC(CSprEnumBase)

 public:
  CSprEnumBase();
  ~CSprEnumBase() override;

  // The enumerator interface, without a new reference.
  IEnumVARIANT* GetEnumInterface() { return &m_xEnumVARIANT; }

 protected:
  // Skips n items; FALSE when fewer were left.
  virtual BOOL SkipItems(ULONG n) = 0;
  virtual void ResetItems() = 0;
  // A new enumerator at the same position (one reference), or null.
  virtual CSprEnumBase* CloneItems() = 0;
  // Stores the next item (owned) into item and moves on; FALSE past the end.
  virtual BOOL NextItem(SprValue* item) = 0;

  BEGIN_INTERFACE_PART(EnumVARIANT, IEnumVARIANT)
  HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) override;
  HRESULT Skip(ULONG count) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumVARIANT** copy) override;
  END_INTERFACE_PART(EnumVARIANT)

  DECLARE_INTERFACE_MAP()
};

class SprEnumerator;
// The enumerator of a collection (its member -4 read as a property).
SprEnumerator* SprEnumerate(IScriptObject* collection);
// 0 with the next item in value (released first), -1 at the end.
int SprEnumFetch(SprEnumerator* enumerator, SprValue* value);
// Moves the enumerator back before its first item.
void SprEnumReset(SprEnumerator* enumerator);
void SprEnumRelease(SprEnumerator* enumerator);
