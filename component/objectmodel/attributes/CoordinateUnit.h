// CCoordinateUnit: the document's coordinate system as macros see it: the
// unit coordinates are shown and entered in (millimetres, inches or a user
// unit of a mantissa, an exponent and a name), the directions of the axes,
// the origin, the digits shown, and conversions of coordinates and lengths
// between the units. It keeps nothing of its own: every member reads or
// writes the document's coordinate settings. Each document makes its own on
// the first request.
#pragma once

#include "com/Guid.h"
#include "shared/Binding.h"
#include "shared/InterfacePart.h"
#include "zidu/CmdTarget.h"

class IAttributeDocument;

inline constexpr IID IID_ICoordinateUnit = com::MakeGuid("205228F3-F42D-11D3-BBF9-00E0290F0CA4");

class CCoordinateUnit : public CCmdTarget {
  DECLARE_DYNCREATE(CCoordinateUnit)

 public:
  CCoordinateUnit();
  ~CCoordinateUnit() override;

  IAttributeDocument* m_pDocument = nullptr;

  void SetDocument(IAttributeDocument* document) { m_pDocument = document; }

  template <bool X>
  void GetDirection(shared::ArgFrame* frame, shared::ScriptValue* result);
  template <bool X>
  void SetDirection(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetMode(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetMode(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetExponent(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetExponent(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetName(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetName(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetMantissa(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SetMantissa(shared::ArgFrame* frame, shared::ScriptValue* result);
  template <bool X>
  void GetOriginalPoint(shared::ArgFrame* frame, shared::ScriptValue* result);
  template <bool X>
  void SetOriginalPoint(shared::ArgFrame* frame, shared::ScriptValue* result);
  template <int Index>
  void GetShownDigits(shared::ArgFrame* frame, shared::ScriptValue* result);
  void CalcScaleFigure(shared::ArgFrame* frame, shared::ScriptValue* result);
  template <bool X, bool Point>
  void ConvertUnit(shared::ArgFrame* frame, shared::ScriptValue* result);
  template <bool X>
  void ConvertUnitToSize(shared::ArgFrame* frame, shared::ScriptValue* result);

  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  // After a change of the user unit: the panes (and with the title the
  // coordinate window) show it, while the user unit is the one in use.
  void RefreshUserUnit(bool title);
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CCoordinateUnit* CreateCoordinateUnitObject(IAttributeDocument* document);
