// The proxies whose members the command layer reads directly: the
// application (root) object, the run time's collections of windows,
// documents and projects, and the setup, selection, embedded-object and
// shadow objects of the drawing component, each bound through the current
// document (or its window) as ComponentBinding.h describes.
#pragma once

#include <cstdint>

#include "ComponentBinding.h"
#include "ScriptObjectProxy.h"
#include "SetupProxyMembers.h"

namespace core {

// The root object of the run time.
#define BW_APPLICATION_MEMBERS(X, XN) \
  XN(HWnd, u"hWnd", Get, kLong)       \
  X(Active, Put, kBool)               \
  X(Path, Get, kText)                 \
  X(DisplayFullScreen, Get, kBool)    \
  X(ToolBars, Get, kObject)           \
  X(WorkPlace, Get, kObject)          \
  X(CommandSet, Get, kObject)         \
  X(Quit, Method, kNone, kLong)
class CApplicationProxy : public CScriptObjectProxy {
 public:
  CApplicationProxy();
  BW_APPLICATION_MEMBERS(BW_PROXY_MEMBER, BW_PROXY_NAMED_MEMBER)
};

// The root object's "RunEmbedded", read with the guarded get; false when
// it cannot be read.
bool GetRunEmbedded();

// The cached "Windows" collection of the run time; "Current" is the
// current window.
#define BW_WINDOWS_MEMBERS(X) X(Current, Get, kObject)
class CWindowsProxy : public CScriptCollectionProxy {
 public:
  CWindowsProxy();
  BW_WINDOWS_MEMBERS(BW_PROXY_MEMBER)
};

// The cached "Documents" collection.
#define BW_DOCUMENTS_MEMBERS(X) X(Count, Get, kLong)
class CDocumentsProxy : public CScriptCollectionProxy {
 public:
  CDocumentsProxy();
  BW_DOCUMENTS_MEMBERS(BW_PROXY_MEMBER)
};

// The cached "Projects" collection.
#define BW_PROJECTS_MEMBERS(X)               \
  X(GetLoadedObject, Method, kObject, kText) \
  X(SystemCurrent, Get, kObject)
class CProjectsProxy : public CScriptCollectionProxy {
 public:
  CProjectsProxy();
  BW_PROJECTS_MEMBERS(BW_PROXY_MEMBER)
};

// The system's current project (Projects.SystemCurrent); empty when the
// collection or its project cannot be reached.
class CSystemProjectProxy : public CScriptObjectProxy {
 public:
  CSystemProjectProxy();
};

// The document's edit setup ("EditSetup").
class CEditSetupProxy : public CScriptObjectProxy {
 public:
  CEditSetupProxy();
  BW_EDIT_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

// The document's input setup ("InputSetup").
class CInputSetupProxy : public CScriptObjectProxy {
 public:
  CInputSetupProxy();
  BW_INPUT_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

// The view window's layout setup ("LayoutSetup").
class CLayoutSetupProxy : public CScriptObjectProxy {
 public:
  CLayoutSetupProxy();
  BW_LAYOUT_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

// The selection: the document's method "Range"; "Count" is the number of
// selected figures.
#define BW_RANGE_MEMBERS(X) X(Count, Get, kLong)
class CRangeProxy : public CScriptObjectProxy {
 public:
  CRangeProxy();
  BW_RANGE_MEMBERS(BW_PROXY_MEMBER)
};

// The document's embedded objects: "OLEObjects" with its argument omitted.
class COLEObjectsProxy : public CScriptObjectProxy {
 public:
  COLEObjectsProxy();
};

// The document's shadow-creation object ("GetCreateShadow").
class CCreateShadowProxy {
 public:
  CCreateShadowProxy();
  ~CCreateShadowProxy();
  CCreateShadowProxy(const CCreateShadowProxy&) = delete;
  CCreateShadowProxy& operator=(const CCreateShadowProxy&) = delete;

  IScriptObject* Object() const { return object_; }
  BOOL AutoRelease() const { return autoRelease_; }

 private:
  BOOL autoRelease_ = TRUE;
  IScriptObject* object_ = nullptr;
};

// The document's collections, bound with their optional argument omitted
// so that they hold the whole collection (the pages: PageProxies.h). Least
// forms: the binding; the members of assist lines and view objects follow
// with their own tables.
class CAsLinesProxy : public CScriptCollectionProxy {
 public:
  CAsLinesProxy();
};

class CViewObjsProxy : public CScriptCollectionProxy {
 public:
  CViewObjsProxy();
};

}  // namespace core
