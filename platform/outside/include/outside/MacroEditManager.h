// The outside macro editor as the system meets it: the edit manager
// "BW.MacroEditManager.2" of the module "BWMACHOST.dll", made in process
// with the interface IMacroEditManager, to which the core attaches its
// callback interface IMacroEditorHost. The operations are listed in their
// interface order after IUnknown's three; objects are the run time's
// objects, texts UTF-16 and null-terminated.
//
// The stand-in records `BW.MacroEditManager.2.Operation(arguments)` in the
// module's log (see MacroHostObjects.h) and answers each operation with a
// result the scripted answer of that operation's name (0, or null, when
// none). Its entry BwOutsideEditorHost answers the callback interface the
// core attached (null when none is).
#pragma once

#include "com/Guid.h"
#include "com/Unknown.h"

struct SprValue;

namespace outside {

inline constexpr const char16_t* kMacroEditManagerProgId = u"BW.MacroEditManager.2";
inline constexpr IID kMacroEditManagerIid = com::MakeGuid("3C116620-DC85-11D2-B821-0060083A3D4C");
inline constexpr IID kMacroEditorHostIid = com::MakeGuid("3C116621-DC85-11D2-B821-0060083A3D4C");

// The core's side, called by the editor. Objects answered are AddRef'd.
struct IMacroEditorHost : IUnknown {
  virtual IUnknown* GetSystemMacros() = 0;                // 1
  virtual IUnknown* GetDocumentMacros() = 0;              // 2
  virtual LONG RunMacro(IUnknown* macro) = 0;             // 3
  virtual void NotifyStartEdit(IUnknown* macro) = 0;      // 4
  virtual void NotifyEditEnd(IUnknown* macro) = 0;        // 5
  virtual void PostDebug(IUnknown* macro) = 0;            // 6
  virtual BOOL CanRunMacro(SprValue* text) = 0;           // 7
  virtual IUnknown* GetMacroFrame(IUnknown* object) = 0;  // 8
  virtual void GetAppInformation(SprValue* value) = 0;    // 9
};

// The editor's side, called by the core. Objects answered are AddRef'd.
struct IMacroEditManager : IUnknown {
  virtual void Attach(IMacroEditorHost* host) = 0;                                   // 1
  virtual HRESULT Detach() = 0;                                                      // 2
  virtual void EditMacro(IUnknown* macro, IUnknown* frame) = 0;                      // 3
  virtual void SaveMacroAs(const char16_t* name, LONG kind, IUnknown* macro) = 0;    // 4
  virtual BOOL QueryCloseMacroApps() = 0;                                            // 5
  virtual BOOL QueryCloseDocumentMacroApps(IUnknown* document) = 0;                  // 6
  virtual void QuerySaveDocumentMacros(IUnknown* document) = 0;                      // 7
  virtual BOOL QueryCloseSystemMacroApps() = 0;                                      // 8
  virtual LONG QueryEndSessionMacroApps() = 0;                                       // 9
  virtual LONG CloseMacroApps() = 0;                                                 // 10
  virtual void CloseDocumentMacroApps(IUnknown* document) = 0;                       // 11
  virtual void RegisterMacroApp(IUnknown* application, IUnknown* macro) = 0;         // 12
  virtual BOOL SaveMacroApps() = 0;                                                  // 13
  virtual BOOL SaveDocumentMacroApps(IUnknown* document) = 0;                        // 14
  virtual BOOL QueryDisposeDocumentMacroApps(IUnknown* document) = 0;                // 15
  virtual void UnregisterMacroApp(IUnknown* application, LONG kind) = 0;             // 16
  virtual void Reserved17() = 0;                                                     // 17
  virtual LONG CountMacroApps() = 0;                                                 // 18
  virtual LONG IsDocumentMacroAppOpen(IUnknown* document) = 0;                       // 19
  virtual void DisposeGomiApps() = 0;                                                // 20
  virtual void Reserved21() = 0;                                                     // 21
  virtual IUnknown* SearchMacroApp(IUnknown* macro) = 0;                             // 22
  virtual void ShowSource(IUnknown* macro, LONG line, LONG column, LONG, LONG) = 0;  // 23
  virtual LONG ShowSourceByProject(IUnknown* project, LONG line, LONG column, LONG,
                                   LONG) = 0;                         // 24
  virtual IUnknown* GetMacroFromProject(IUnknown* project) = 0;       // 25
  virtual LONG GetMacroKind(IUnknown* macro) = 0;                     // 26
  virtual IUnknown* ExistMacro(const char16_t* name, LONG kind) = 0;  // 27
  virtual BOOL CheckReadOnly(const char16_t* name, LONG kind) = 0;    // 28
};

using EditorHostFn = IMacroEditorHost* (*)();
inline constexpr const char kEditorHostEntry[] = "BwOutsideEditorHost";

}  // namespace outside
