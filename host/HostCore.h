// The host starting the application core as the real host does: it makes
// the command server object "BW.DravCommand.3", makes the core's library
// of natives callable by name, gives the run time its root object (with
// the command line the host was started with), and runs the start-up
// natives in the order of the host's start-up macro:
// DRAV_INITIALIZEEXECUTEOPTION (0), DRAV_INITIALIZEAPPLICATION,
// DRAV_INITCOMPLETE, DRAV_BOOTOPTIONEXECUTE (0).
//
// The root object offers what the core reads of it: "CommandLine", "Path",
// "RunEmbedded", "RunAutomation", "IsStationaryManager", "WorkPlace",
// "Documents" (whose "Add" and "Open" open a document window with the
// component's document control, "Item" and "Current" give its documents), "Windows", "Projects"
// (the loaded "Dravcom"), "MacroEngine" (whose "CreateObject" makes a class of the COM class
// registry by its ProgID), "DravStatus", "Document" (the current one), "Window" (the current
// document window, whose "Panes" are the panes of the view its control shows), "Quit" and the
// switches the start options set; "Timers", the run time's timers, whose fired timers the host
// hands to DRAV_ONTIMER; and the run time's registration of the command server.
//
// Each document window's own events (Load, ReSize with its kind, width
// and height, Activate; QueryUnLoad and UnLoad as it goes) and the events
// of its document control reach the core by name through
// DRAV_ONDOCUMENTSDELEGATE.
//
// The host's hidden application window passes the system's word that
// activation came to the application or left it (WM_ACTIVATEAPP) on to the
// started core: DRAV_ONACTIVATEAPP or DRAV_ONDEACTIVATEAPP.
//
// Closing the host's window asks the core first (DRAV_ONQUERYUNLOADAPP):
// the application ends only when the root's "CanUnload" comes back TRUE,
// and then unloads (the windows' own events, then DRAV_ONUNLOADAPP). A
// "Quit" the core asks for closes the window the same way. The
// application unloads at the latest when the host ends after a start.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ControlContainer.h"
#include "HostObject.h"
#include "NestedLoops.h"

namespace host {

class HostCore {
 public:
  explicit HostCore(std::u16string commandLine);
  ~HostCore();
  HostCore(const HostCore&) = delete;
  HostCore& operator=(const HostCore&) = delete;

  // False (with the reason on standard error) when the command server
  // cannot be made or a start-up native fails.
  bool Start();
  // DRAV_ONUNLOADAPP, once; false when the native fails.
  bool Unload();
  // The window closed by the user (closeMode 1: unsaved documents are
  // asked about): true when the core let the application end and it
  // unloaded; false when it refused, and the application goes on.
  bool Close(int32_t closeMode = 1);
  // Whether the core asked the host to quit.
  bool QuitRequested() const { return !quits_.empty(); }

  size_t DocumentWindowCount() const { return windows_.size(); }
  // The document control of the index-th window (0 first), or null.
  IOleObject* DocumentControl(size_t index) const;
  // The "Quit" requests the core made (their arguments).
  const std::vector<int32_t>& QuitRequests() const { return quits_; }
  HostObject& Root() { return root_; }
  // Sees every event of the document controls first, as a container's sink
  // does, before the core gets it (tests watch the host's events so).
  void ObserveComponentEvents(EventHandler observer) { observer_ = std::move(observer); }

 private:
  HostObject* OpenDocumentWindow(const std::u16string& fullName);
  // The document's "Close"(reason): the document is asked (QueryClose
  // with the reason) and, when it may close, its window is unloaded and
  // closed with its control. False when the document refused.
  bool CloseDocumentWindow(HostObject* document, int32_t reason);
  // Makes the last open document the current one (none when none is open).
  void UpdateCurrentDocument();
  // Registers the document's control in the running object table under a
  // file moniker of fullName, in place of its previous registration.
  void RegisterRunning(HostObject* document, ControlContainer* container,
                       const std::u16string& fullName);
  void RevokeRunning();
  bool CallNativeWith(const char16_t* name, const std::vector<SprValue>& args);
  bool CallNative(const char16_t* name, const std::vector<int32_t>& args);
  static void OnTimer(IScriptObject* timer);
  void CreateApplicationWindow();
  static LRESULT ApplicationWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OnActivateApp(bool active);
  // A document window's own event, sent by name as the real host does.
  void SendWindowEvent(HostObject* window, const char16_t* event,
                       const std::vector<SprValue>& values = {});
  // An event of the document's control, passed on with the document as
  // its object and the event's arguments in their order.
  void SendComponentEvent(HostObject* document, std::u16string_view event, DISPPARAMS& params);
  bool IsOpen(const HostObject* document) const;
  // Destroys the closed windows that waited, when no control event is
  // being handled.
  void ReleaseClosingWindows();

  std::u16string commandLine_;
  HostObject root_;
  HostObject workPlace_;
  NestedLoops nestedLoops_;
  HostObject documents_;
  HostObject windowsCollection_;
  HostObject projects_;
  HostObject applicationProject_;
  HostObject currentProjectHolder_;
  // The objects loaded into the application project, each a library of
  // the run time until the host ends.
  std::vector<IScriptObject*> loadedObjects_;
  HostObject macroEngine_;
  HostObject status_;
  std::vector<std::unique_ptr<ControlContainer>> windows_;
  std::vector<std::unique_ptr<HostObject>> documentObjects_;
  // Each document's registration in the running object table.
  std::map<HostObject*, DWORD> runningDocuments_;
  // The view windows and each document's collection of them.
  std::vector<std::unique_ptr<HostObject>> windowObjects_;
  // The run-time objects of closed documents: the core may still hold a
  // reference to one, so they stay until the host ends, answering nothing
  // of the control they had.
  std::vector<std::unique_ptr<HostObject>> closedObjects_;
  // How many control events are being handled now, and the closed
  // documents' windows that wait for none to be: a document closed from
  // its own control's event keeps its control and window (hidden) until
  // the control has returned from firing it.
  int eventDepth_ = 0;
  std::vector<std::unique_ptr<ControlContainer>> closingWindows_;
  std::vector<int32_t> quits_;
  EventHandler observer_;
  IUnknown* server_ = nullptr;
  IScriptObject* library_ = nullptr;
  IScriptObject* timers_ = nullptr;
  HWND applicationWindow_ = nullptr;
  // How many natives run now, and the activation that changed meanwhile.
  int nativeDepth_ = 0;
  std::optional<bool> pendingActivation_;
  bool started_ = false;
  bool unloaded_ = false;
};

// The command line of a start: the arguments joined with blanks, each
// that holds a blank or is empty in double quotes; an argument that names
// an existing file or folder by its absolute Linux path is given in its
// Windows form. An argument wholly in double quotes (none inside) is a
// quoted item, its inside taken as above: a name even when it begins with
// "/" (a further start hands such names on so). None when an argument
// holds any other double quote: the command line has no way to keep one
// inside an item, and the rest of such a name would be read as further
// switches and items.
std::optional<std::u16string> CommandLineOf(const std::vector<std::string>& arguments);

}  // namespace host
