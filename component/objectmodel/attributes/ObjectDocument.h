// IObjectDocument: what every macro-bound object asks of the document it is
// bound to, whether it is a setup, a style or an attribute object: its
// Application and Parent results and the user-unit conversions. The setup
// and the attribute interfaces both build on it, so the document control
// answers each of these once for all objects.
#pragma once

#include <cstdint>

#include "shared/Binding.h"
#include "shared/ScriptValue.h"

class CDravDoc;

class IObjectDocument {
 public:
  // The container's application object (empty when there is none) and the
  // document's own macro object, as owned object results.
  virtual void ReturnApplicationObject(shared::ScriptValue* result) = 0;
  virtual void ReturnDocumentObject(shared::ScriptValue* result) = 0;

  // An internal length (1/40 mm) in the document's user unit.
  virtual double LengthToUser(int32_t length) const = 0;
  // A length in the user unit as an internal length (the absolute scale of
  // the axis), rounded half away from zero; 0x2020BAE beyond 32 bits.
  virtual int32_t LengthToInternalX(double length) const = 0;
  virtual int32_t LengthToInternalY(double length) const = 0;
  // User coordinates as internal ones (origin and axis reversal applied),
  // rounded as above.
  virtual int32_t FromUserX(double value) const = 0;
  virtual int32_t FromUserY(double value) const = 0;

 protected:
  ~IObjectDocument() = default;
};

// The interface of an object's document: setup and attribute objects keep
// the interface itself; the document-level objects (pages, page setups,
// assist lines, ...) keep the document control, whose conversion the
// document side defines.
inline IObjectDocument& ObjectDocumentOf(IObjectDocument* document) { return *document; }
IObjectDocument& ObjectDocumentOf(CDravDoc* document);

// Application and Parent of an object whose parent is its document, after
// the handler prologue (no document: 0x20209B9).
template <typename C>
void GetBoundApplication(C& object, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(object.m_pDocument);
  ObjectDocumentOf(object.m_pDocument).ReturnApplicationObject(result);
}

template <typename C>
void GetBoundDocument(C& object, shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(object.m_pDocument);
  ObjectDocumentOf(object.m_pDocument).ReturnDocumentObject(result);
}
