// CUserLineStyle: the macro object of a border's user-defined dash pattern:
// its length (1-32 pattern bits in use) and the pattern as a text of "0" and
// "1". The pattern itself is the 6-byte user line style the owning border
// keeps ({u16 length, 4 pattern bytes}; bit i is bit 7 - i mod 8 of pattern
// byte i div 8). Every put marks the line style as changed on the document,
// also when the value stays the same.
#pragma once

#include <cstddef>
#include <cstdint>

#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"

class CBorder;
class IAttributeDocument;

inline constexpr IID IID_IUserLineStyle = com::MakeGuid("205228ED-F42D-11D3-BBF9-00E0290F0CA4");

class CUserLineStyle : public CCmdTarget {
  DECLARE_DYNCREATE(CUserLineStyle)

 public:
  // The user line style as a border keeps it and figure records carry it.
  static constexpr size_t kStyleBytes = 6;

  CUserLineStyle();
  ~CUserLineStyle() override;

  IAttributeDocument* m_pDocument = nullptr;
  CBorder* m_pOwner = nullptr;

  // The document the members work on: while a border owns the style, the
  // border's as it is now (an owner that has lost its document leaves the
  // style unbound), else the one the style was given.
  IAttributeDocument* CurrentDocument();

  void GetLength(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetLength(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetPattern(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetPattern(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};
