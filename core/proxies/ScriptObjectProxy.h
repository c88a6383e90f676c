// Proxies of run-time objects: a proxy is the core's typed handle on one
// object of the macro run time (the current drawing document, its view
// window, the run time's collections, the component's attribute and setup
// objects). It holds the object's IScriptObject pointer and turns the
// object's members into member functions (ProxyMembers.h).
//
// A proxy without an object is valid: it is what binding an unusable
// object (null, or one that reports it is not live) leaves. Every member
// on it raises the OLE exception E_UNEXPECTED from the by-name layer, so
// callers test the object first or run inside a handler.
//
// References: a proxy given an object together with the right to release
// it (autoRelease, ownsReference) releases it when it ends, and also at
// once when the object turns out unusable, so that no reference is lost.
#pragma once

#include <cstdint>

#include "DocumentProxyMembers.h"
#include "ProxyMembers.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/SprEnumBase.h"
#include "shared/ScriptValue.h"

namespace core {

// 1 when object is null or reports that it is not a live object.
int IsScriptObjectUnusable(IScriptObject* object);
// object when it is usable; otherwise null, and an owned reference of the
// unusable object released.
IScriptObject* UsableObjectOrRelease(IScriptObject* object, BOOL owned);
// Releases the interface in slot and clears the slot; answers what Release
// answered, 0 for an empty slot.
template <typename Interface>
ULONG ReleaseAndClearInterface(Interface*& slot) {
  if (!slot) return 0;
  Interface* held = slot;
  slot = nullptr;
  return held->Release();
}

class CScriptObjectProxy {
 public:
  // No object; autoRelease set.
  CScriptObjectProxy() = default;
  // Takes over one reference of object (which may be null).
  explicit CScriptObjectProxy(IScriptObject* object) { InitFromObject(object, TRUE); }
  // Binds the run time's global object of that name (null on failure).
  explicit CScriptObjectProxy(const char16_t* globalName);
  ~CScriptObjectProxy() { ReleaseObject(); }
  CScriptObjectProxy(const CScriptObjectProxy&) = delete;
  CScriptObjectProxy& operator=(const CScriptObjectProxy&) = delete;

  // Holds object, or nothing when it is unusable; autoRelease as given. The
  // proxy's previous object is released first.
  void InitFromObject(IScriptObject* object, BOOL autoRelease);
  // Releases the object when autoRelease is set, then forgets it.
  void ReleaseObject();

  IScriptObject* Object() const { return object_; }
  BOOL AutoRelease() const { return autoRelease_; }
  bool IsNull() const { return object_ == nullptr; }

  // The object property name, AddRef'd, or null when it cannot be read.
  IScriptObject* GetObjectProperty(const char16_t* name) const;

 protected:
  IScriptObject* ProxyTarget() const { return object_; }

 private:
  IScriptObject* object_ = nullptr;
  BOOL autoRelease_ = TRUE;
};

// The members every collection of the run time has: its default member
// (dispatch id 0) with an index or a key gives one element, "Remove" takes
// one out by index or key.
#define BW_COLLECTION_MEMBERS(X, XI)                        \
  XI(DefaultItem, kSprDefaultMember, Method, kObject, kAny) \
  X(Remove, Method, kNone, kAny)

// A collection of the run time, walked through its enumerator.
class CScriptCollectionProxy : public CScriptObjectProxy {
 public:
  BW_COLLECTION_MEMBERS(BW_PROXY_MEMBER, BW_PROXY_ID_MEMBER)

  CScriptCollectionProxy() = default;
  // Takes over one reference of object (which may be null).
  explicit CScriptCollectionProxy(IScriptObject* object) { InitFromObject(object, TRUE); }
  ~CScriptCollectionProxy();

  // Holds object (nothing when unusable) with autoRelease as given, and no
  // enumerator yet.
  void InitFromObject(IScriptObject* object, BOOL autoRelease);
  // The collection's "_NewEnum" as an interface, AddRef'd.
  IUnknown* GetNewEnum() const;
  // The next element, AddRef'd; null at the end and for a member of null,
  // which ends the walk. The enumerator is taken on the first call. Without
  // a collection it raises E_UNEXPECTED.
  IScriptObject* Next();
  // Starts the walk again: the enumerator taken is reset.
  void Reset();

 private:
  SprEnumerator* enumerator_ = nullptr;
};

// A proxy whose base never releases: it releases its object itself when it
// owns the reference (the document and window proxies).
class COwnedReferenceProxy : public CScriptObjectProxy {
 public:
  ~COwnedReferenceProxy() { ReleaseObject(); }

  // Holds object (nothing when unusable) and whether its reference is
  // owned; the previous object is released first when it was owned.
  void InitFromObject(IScriptObject* object, BOOL ownsReference);
  // Releases the object when the reference is owned, then forgets it.
  void ReleaseObject();
  BOOL OwnsReference() const { return ownsReference_; }

 protected:
  COwnedReferenceProxy() = default;

 private:
  BOOL ownsReference_ = FALSE;
};

// The current drawing document ("Document"), or a given document.
class CDocumentProxy : public COwnedReferenceProxy {
 public:
  // Binds the global object "Document" and owns that reference.
  CDocumentProxy();
  CDocumentProxy(IScriptObject* document, BOOL ownsReference) {
    InitFromObject(document, ownsReference);
  }

  BW_DOCUMENT_PROPERTIES(BW_PROXY_MEMBER)
  BW_DOCUMENT_SUB_OBJECTS(BW_PROXY_MEMBER)
  BW_DOCUMENT_METHODS(BW_PROXY_MEMBER)

  // The document's "Control" and "PageSetup" objects, AddRef'd, or null
  // when they cannot be read (the print target and the boot options read
  // them).
  IScriptObject* GetControl() const { return GetObjectProperty(u"Control"); }
  IScriptObject* GetPageSetup() const { return GetObjectProperty(u"PageSetup"); }

  // The document's "EC"(number as a 16-bit value, a, b): the component
  // carries out its numbered method. The answer is converted with the
  // overflow check; errors pass to the caller.
  int16_t ExecuteCommand(int16_t number, const shared::ScriptArg& a,
                         const shared::ScriptArg& b) const;
};

// The members of the view window: its mode, visibility, panes (the whole
// collection: the optional argument omitted), its document and its layout
// setup; the joining of its panes, its animation, popup menu and the page
// catalog it may show ("ChangeVariationView": arrangement, page, 99).
#define BW_WINDOW_MEMBERS(X, XN)                                 \
  X(Caption, GetPut, kText)                                      \
  X(CanUnload, Put, kBool)                                       \
  X(WindowMode, Get, kShort)                                     \
  XN(XbwPageDisplayView, u"xbwPageDisplayView", Get, kBool)      \
  XN(XbwWindowHandle, u"xbwWindowHandle", GetValue)              \
  X(Visible, Put, kBool)                                         \
  X(Panes, MethodOmitted, kObject)                               \
  X(Parent, Get, kObject)                                        \
  X(LayoutSetup, Get, kObject)                                   \
  X(xbwRunAnimation, GetPut, kBool)                              \
  X(JointH, Put, kBool)                                          \
  X(JointV, Put, kBool)                                          \
  X(xbwTrackPopupMenu, Method, kBool)                            \
  X(ChangeVariationView, Method, kShort, kShort, kShort, kShort) \
  X(xbwViewStyle, Put, kShort)

// The view window of the current document ("Window"), or a given window.
// Same reference rules as the document proxy.
class CWindowProxy : public COwnedReferenceProxy {
 public:
  // Binds the global object "Window" and owns that reference.
  CWindowProxy();
  CWindowProxy(IScriptObject* window, BOOL ownsReference) { InitFromObject(window, ownsReference); }

  BW_WINDOW_MEMBERS(BW_PROXY_MEMBER, BW_PROXY_NAMED_MEMBER)
};

}  // namespace core
