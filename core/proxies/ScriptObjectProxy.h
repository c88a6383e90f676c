// Proxies of run-time objects: each binds one object by name (or takes a
// given one) and releases it when it goes. A proxy is empty when the object
// is Nothing or unusable; every member swallows run-time errors and answers
// its default then.
//
// Least form of the proxies: the members the core's frame uses now
// (the document's last figure page, its page-setup record and its control);
// the full set follows with the by-name layer.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

// 1 when object is null or reports that it is not a live object.
int IsScriptObjectUnusable(IScriptObject* object);

class CScriptObjectProxy {
 public:
  // Takes over one reference of object (which may be null).
  explicit CScriptObjectProxy(IScriptObject* object);
  // Binds the run time's global object of that name.
  explicit CScriptObjectProxy(const char16_t* globalName);
  ~CScriptObjectProxy();
  CScriptObjectProxy(const CScriptObjectProxy&) = delete;
  CScriptObjectProxy& operator=(const CScriptObjectProxy&) = delete;

  IScriptObject* Object() const { return object_; }
  bool IsNull() const { return object_ == nullptr; }

  // The object property name, AddRef'd, or null.
  IScriptObject* GetObjectProperty(const char16_t* name) const;

 private:
  IScriptObject* object_;
};

// The current "Document".
class CDocumentProxy : public CScriptObjectProxy {
 public:
  CDocumentProxy() : CScriptObjectProxy(u"Document") {}
  // "LastFigurePageNumber"(kind) as a 16-bit value; 0 without a document.
  int16_t GetLastFigurePageNumber(int16_t kind) const;
  // The document's "Control" object, AddRef'd, or null.
  IScriptObject* GetControl() const { return GetObjectProperty(u"Control"); }
  // The document's "PageSetup" object, AddRef'd, or null.
  IScriptObject* GetPageSetup() const { return GetObjectProperty(u"PageSetup"); }
};

// A document's page setup.
class CPageSetupProxy : public CScriptObjectProxy {
 public:
  explicit CPageSetupProxy(IScriptObject* pageSetup) : CScriptObjectProxy(pageSetup) {}
  // Member "PageNumberPosition" of the record "TextDrawingStyle" as a
  // 16-bit value; 0 when it cannot be read.
  int16_t GetPageNumberPosition() const;
};

}  // namespace core
