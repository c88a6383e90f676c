// The proxies whose members the command layer reads directly: the
// application (root) object, the run time's collections of windows,
// documents and projects, and the setup, selection, embedded-object and
// shadow objects of the drawing component, each bound through the current
// document (or its window) as ComponentBinding.h describes.
#pragma once

#include <cstdint>

#include "ComponentBinding.h"
#include "DrawingAidProxies.h"
#include "ScriptObjectProxy.h"
#include "SelectionProxies.h"
#include "SetupProxyMembers.h"

namespace core {

// The root object of the run time. The quit logic sets "IsQuitFromUI"
// before it asks the root object to quit; start-up registers the window
// message of transparency editing through "RegisterMessage".
#define BW_APPLICATION_MEMBERS(X, XN) \
  X(ClientWidth, Get, kLong)          \
  X(ClientHeight, Get, kLong)         \
  X(RunEmbedded, Get, kLong)          \
  X(CanUnload, Put, kBool)            \
  XN(HWnd, u"hWnd", Get, kLong)       \
  X(Active, Put, kBool)               \
  X(Path, Get, kText)                 \
  X(DisplayFullScreen, Get, kBool)    \
  X(ToolBars, Get, kObject)           \
  X(WorkPlace, Get, kObject)          \
  X(CommandSet, Get, kObject)         \
  X(Quit, Method, kNone, kLong)       \
  X(IsQuitFromUI, GetPut, kBool)      \
  X(IsQuitFromMacro, Get, kBool)      \
  X(RegisterMessage, Method, kLong, kText)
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
#define BW_WINDOWS_MEMBERS(X) X(Current, GetPut, kObject)
class CWindowsProxy : public CScriptCollectionProxy {
 public:
  CWindowsProxy();
  BW_WINDOWS_MEMBERS(BW_PROXY_MEMBER)
};

// The cached "Documents" collection.
#define BW_DOCUMENTS_MEMBERS(X) \
  X(Count, Get, kLong)          \
  X(Current, GetPut, kObject)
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

// A macro project of the run time: "LoadObject" makes an object known to
// the project's macros under a name; "TemporaryChangeCurrent"(0) makes the
// project the current one and answers an object that puts the previous
// current project back when it is let go.
#define BW_MACRO_PROJECT_MEMBERS(X)            \
  X(LoadObject, Method, kNone, kText, kObject) \
  X(TemporaryChangeCurrent, Method, kObject, kLong)
class CMacroProjectProxy : public CScriptObjectProxy {
 public:
  CMacroProjectProxy() = default;
  // Takes over one reference of project (which may be null).
  explicit CMacroProjectProxy(IScriptObject* project) : CScriptObjectProxy(project) {}
  BW_MACRO_PROJECT_MEMBERS(BW_PROXY_MEMBER)
};

// The system's current project (Projects.SystemCurrent); empty when the
// collection or its project cannot be reached.
class CSystemProjectProxy : public CMacroProjectProxy {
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
  // Takes over one reference of a document's input setup (which may be
  // null).
  explicit CInputSetupProxy(IScriptObject* setup) { InitFromObject(setup, TRUE); }
  BW_INPUT_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

// The view window's layout setup ("LayoutSetup").
class CLayoutSetupProxy : public CScriptObjectProxy {
 public:
  CLayoutSetupProxy();
  BW_LAYOUT_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

}  // namespace core
