#include "HostCore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "DocumentFiles.h"
#include "bwpre/AutomationObject.h"
#include "bwpre/Convert.h"
#include "bwpre/Errors.h"
#include "bwpre/HostRegistration.h"
#include "bwpre/Record.h"
#include "bwpre/Stack.h"
#include "bwpre/Timers.h"
#include "com/ComApi.h"
#include "com/EnumVariant.h"
#include "com/Moniker.h"
#include "com/RunningObjectTable.h"
#include "win/Files.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "win/Windows.h"

namespace host {

namespace {

constexpr char16_t kCommandServerProgId[] = u"BW.DravCommand.3";
constexpr char16_t kDocumentControlProgId[] = u"BW.Dravik.Ctrl.3";
constexpr char16_t kCommandServerProject[] = u"DRAVCOM";
constexpr char16_t kApplicationProject[] = u"DRAVIK11";
constexpr int kDocumentWidth = 640;
constexpr int kDocumentHeight = 480;
// The kind of a ReSize: the window was sized in its normal state.
constexpr int32_t kResizedNormal = 0;
// A document's "Close" without a reason asks about unsaved changes; a
// refused close raises the run time's code for it.
constexpr int32_t kCloseAsking = 1;
constexpr int32_t kCloseRefused = 0x02040DF3;

// The host whose core receives fired timers (one host a process).
HostCore* timerHost = nullptr;

constexpr char16_t kApplicationWindowClass[] = u"BwHostApplication";

SprValue LongValue(int32_t n) {
  SprValue v = SprEmptyValue;
  v.tag = kSprLongTag;
  v.payload.i32 = n;
  return v;
}

// The name of the n-th new document of the run.
std::u16string NewDocumentName(size_t n) {
  std::u16string name = u"図面";
  for (char c : std::to_string(n)) name += static_cast<char16_t>(c);
  return name;
}

SprValue TextValue(std::u16string_view text) {
  SprValue value = SprEmptyValue;
  SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(text.size() + 1));
  std::copy(text.begin(), text.end(), block->units);
  block->units[text.size()] = 0;
  value.tag = kSprOwnedStringTag;
  value.payload.ptr = block;
  return value;
}

// The run-time object of the container's control, with a reference for
// the caller; null without one.
IScriptObject* SiteControl(ControlContainer* container) {
  ControlSite* site = container->Site(0);
  IScriptObject* control = nullptr;
  if (site && site->Object()) {
    site->Object()->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&control));
  }
  return control;
}

// The file name of a Windows path.
std::u16string NameOfPath(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

std::u16string ProgramFolder() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return u"";
  const std::string path(buf, static_cast<size_t>(n));
  return win::WindowsPathFromLinux(path.substr(0, path.rfind('/'))) + u"\\";
}

// The enumerator a document's window collection hands out ("_NewEnum"):
// each of the windows once, as the run time's objects they are.
class WindowEnumerator final : public IEnumVARIANT {
 public:
  explicit WindowEnumerator(std::vector<IScriptObject*> windows) : windows_(std::move(windows)) {
    for (IScriptObject* window : windows_) window->AddRef();
  }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IEnumVARIANT) {
      *object = static_cast<IEnumVARIANT*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT Next(ULONG count, VARIANT* values, ULONG* fetched) override {
    ULONG n = 0;
    for (; n < count && next_ < windows_.size(); ++n, ++next_) {
      windows_[next_]->AddRef();
      values[n].vt = VT_UNKNOWN;
      values[n].punkVal = windows_[next_];
    }
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    const size_t left = windows_.size() - next_;
    next_ += std::min<size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumVARIANT** copy) override {
    auto* made = new WindowEnumerator(windows_);
    made->next_ = next_;
    *copy = made;
    return S_OK;
  }

 private:
  ~WindowEnumerator() {
    for (IScriptObject* window : windows_) window->Release();
  }
  std::vector<IScriptObject*> windows_;
  size_t next_ = 0;
  ULONG refs_ = 1;
};

}  // namespace

HostCore::HostCore(std::u16string commandLine) : commandLine_(std::move(commandLine)) {
  root_.otherInterface = [](REFIID iid) -> IUnknown* {
    return iid == IID_ISprHostRegistration ? SprHostRegistration() : nullptr;
  };
  root_.SetText(u"CommandLine", commandLine_);
  root_.SetText(u"Path", ProgramFolder());
  for (const char16_t* name :
       {u"RunEmbedded", u"RunAutomation", u"IsStationaryManager", u"DisplayFullScreen",
        u"IsQuitFromUI", u"IsQuitFromMacro", u"CanUnload", u"Active", u"RunDeVizArud"}) {
    root_.SetBoolean(name, false);
  }
  root_.SetLong(u"WindowState", 0);
  root_.SetLong(u"hWnd", 0);
  workPlace_.SetBoolean(u"QueueMode", false);
  nestedLoops_.Install(workPlace_);
  root_.SetObject(u"WorkPlace", &workPlace_);
  SprValue macros = SprEmptyValue;
  SprArrayInit(&macros.payload);
  macros.tag = kSprOwnedRecordTag;
  root_.SetProperty(u"SystemMacros", macros);
  SprValueRelease(&macros);
  root_.SetMethod(u"Quit", [this](const auto& args, SprValue*) {
    quits_.push_back(args.empty() ? 0 : SprToInteger(args[0]));
  });
  root_.SetMethod(u"RegisterMessage", [](const auto& args, SprValue* result) {
    *result = LongValue(
        args.empty() ? 0 : static_cast<int32_t>(RegisterWindowMessageW(TextOf(*args[0]).c_str())));
  });

  documents_.SetLong(u"Count", 0);
  documents_.SetMethod(u"Add", [this](const auto&, SprValue* result) {
    StoreObject(result, OpenDocumentWindow(u""));
  });
  documents_.SetMethod(u"Open", [this](const auto& args, SprValue* result) {
    StoreObject(result, OpenDocumentWindow(args.empty() ? u"" : TextOf(*args[0])));
  });
  documents_.SetMethod(u"Item", [this](const auto& args, SprValue* result) {
    const int32_t index = args.empty() ? 0 : SprToInteger(args[0]);
    if (index < 1 || static_cast<size_t>(index) > documentObjects_.size()) return;
    StoreObject(result, documentObjects_[static_cast<size_t>(index - 1)].get());
  });
  documents_.SetObject(u"Current", nullptr);
  root_.SetObject(u"Documents", &documents_);
  windowsCollection_.SetLong(u"WindowState", 0);
  root_.SetObject(u"Windows", &windowsCollection_);
  projects_.SetMethod(u"GetLoadedObject", [this](const auto& args, SprValue* result) {
    std::u16string name = args.empty() ? u"" : TextOf(*args[0]);
    for (char16_t& c : name) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    const bool server = name == kCommandServerProject;
    StoreObject(result, server ? library_ : nullptr);
  });
  // The application's own macro project: the objects the core loads into
  // it (the macro execution library among them) answer the project's
  // macros by their functions' names, and it can be made current for a
  // while.
  projects_.SetMethod(u"", [this](const auto& args, SprValue* result) {
    std::u16string name = args.empty() ? u"" : TextOf(*args[0]);
    for (char16_t& c : name) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    if (name == kApplicationProject) StoreObject(result, &applicationProject_);
  });
  applicationProject_.SetMethod(u"LoadObject", [this](const auto& args, SprValue*) {
    if (args.size() < 2) return;
    const SprValue* held = SprValueResolve(args[1]);
    if (SprTypeOf(held->tag) != kSprTypeObject || !held->payload.object ||
        held->payload.object == SprNothingObject) {
      return;
    }
    IScriptObject* object = held->payload.object;
    for (IScriptObject* loaded : loadedObjects_) {
      if (loaded == object) return;
    }
    object->AddRef();
    loadedObjects_.push_back(object);
    SprRegisterLibrary(object);
  });
  applicationProject_.SetMethod(u"TemporaryChangeCurrent", [this](const auto&, SprValue* result) {
    StoreObject(result, &currentProjectHolder_);
  });
  root_.SetObject(u"Projects", &projects_);
  macroEngine_.SetProperty(u"REFERENCELIST", SprEmptyValue);
  // The run time's CreateObject: the class the COM class registry names.
  macroEngine_.SetMethod(u"CreateObject", [](const auto& args, SprValue* result) {
    if (args.empty()) SprRaiseError(SprErrArgumentNotOptional);
    IScriptObject* made = SprCreateObject(TextOf(*args[0]).c_str());
    StoreObject(result, made);
    made->Release();
  });
  root_.SetObject(u"MacroEngine", &macroEngine_);
  // The run time's DeleteFile(path): a file that cannot be deleted raises
  // the run time's file error for the reason it could not.
  root_.SetMethod(u"DeleteFile", [](const auto& args, SprValue*) {
    if (args.empty()) SprRaiseError(SprErrArgumentNotOptional);
    if (!DeleteFileW(TextOf(*args[0]).c_str())) SprRaiseError(SprFileErrorOf(GetLastError()));
  });
  status_.SetMethod(u"GetGrayoutStatus",
                    [](const auto&, SprValue* result) { *result = LongValue(1); });
  status_.SetMethod(u"CheckGrayoutMode", [](const auto&, SprValue*) {});
  status_.SetMethod(u"SetHostNames", [](const auto&, SprValue*) {});
  root_.SetObject(u"DravStatus", &status_);
  root_.SetObject(u"Document", nullptr);
  // The run time's "Pane": the current window's current pane, asked anew
  // at each call, so it follows the window and the pane the user works in.
  root_.SetMethod(u"Pane", [this](const auto&, SprValue* result) {
    // Each step's reference goes also when a later step raises.
    struct Held {
      IScriptObject* object = nullptr;
      ~Held() {
        if (object) object->Release();
      }
    } window, panes, pane;
    window.object = PropertyObject(&root_, u"Window");
    if (window.object) panes.object = PropertyObject(window.object, u"Panes");
    if (panes.object) pane.object = PropertyObject(panes.object, u"Current");
    StoreObject(result, pane.object);
  });
  timers_ = SprTimers();
  root_.SetObject(u"Timers", timers_);
  timerHost = this;
  SprSetTimerHandler(&HostCore::OnTimer);
  CreateApplicationWindow();
}

void HostCore::CreateApplicationWindow() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &HostCore::ApplicationWindowProc;
  wc.lpszClassName = kApplicationWindowClass;
  RegisterClassExW(&wc);  // a second registration fails harmlessly
  // Never shown: it only hears what the system tells the application as a
  // whole.
  applicationWindow_ = CreateWindowExW(0, kApplicationWindowClass, u"", WS_POPUP, 0, 0, 0, 0,
                                       nullptr, nullptr, nullptr, nullptr);
  SetWindowLongPtrW(applicationWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT HostCore::ApplicationWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* core = reinterpret_cast<HostCore*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_ACTIVATEAPP && core) {
    core->OnActivateApp(wParam != FALSE);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void HostCore::OnActivateApp(bool active) {
  // Only a started core that has not unloaded hears of it. The run time
  // runs one macro at a time: activation that changes while a native runs
  // (the document window the core opens at the start takes it) reaches the
  // core once that native has returned, with the state it ended in.
  if (!started_ || unloaded_) return;
  if (nativeDepth_ > 0) {
    pendingActivation_ = active;
    return;
  }
  CallNative(active ? u"DRAV_ONACTIVATEAPP" : u"DRAV_ONDEACTIVATEAPP", {});
}

HostCore::~HostCore() {
  if (started_) Unload();
  if (applicationWindow_) DestroyWindow(applicationWindow_);
  RevokeRunning();
  SprSetTimerHandler(nullptr);
  timerHost = nullptr;
  SprClearTimers();
  // The run time lets the command server go as the application unloads.
  SprHostRegistration()->Revoke();
  if (library_) {
    SprRevokeLibrary(library_);
    library_->Release();
  }
  for (IScriptObject* loaded : loadedObjects_) {
    SprRevokeLibrary(loaded);
    loaded->Release();
  }
  SprSetGlobalObject(nullptr);
  if (server_) server_->Release();
  if (timers_) timers_->Release();
  for (HostObject* object :
       {&root_, &workPlace_, &documents_, &windowsCollection_, &projects_, &applicationProject_,
        &currentProjectHolder_, &macroEngine_, &status_}) {
    object->ReleaseValues();
  }
  for (auto& document : documentObjects_) document->ReleaseValues();
  for (auto& window : windowObjects_) window->ReleaseValues();
  for (auto& closed : closedObjects_) closed->ReleaseValues();
  // Each container holds its document object as the control's host object:
  // the containers go while the document objects are still there.
  closingWindows_.clear();
  windows_.clear();
}

void HostCore::RegisterRunning(HostObject* document, ControlContainer* container,
                               const std::u16string& fullName) {
  IRunningObjectTable* table = nullptr;
  if (FAILED(GetRunningObjectTable(0, &table))) return;
  auto previous = runningDocuments_.find(document);
  if (previous != runningDocuments_.end()) {
    table->Revoke(previous->second);
    runningDocuments_.erase(previous);
  }
  ControlSite* site = container->Site(0);
  IMoniker* moniker = nullptr;
  DWORD cookie = 0;
  if (site && site->Object() && !fullName.empty() &&
      SUCCEEDED(CreateFileMoniker(fullName.c_str(), &moniker)) &&
      SUCCEEDED(table->Register(0, site->Object(), moniker, &cookie))) {
    runningDocuments_[document] = cookie;
  }
  if (moniker) moniker->Release();
  table->Release();
}

void HostCore::RevokeRunning() {
  IRunningObjectTable* table = nullptr;
  if (SUCCEEDED(GetRunningObjectTable(0, &table))) {
    for (const auto& [document, cookie] : runningDocuments_) table->Revoke(cookie);
    table->Release();
  }
  runningDocuments_.clear();
}

HostObject* HostCore::OpenDocumentWindow(const std::u16string& fullName) {
  ReleaseClosingWindows();
  auto container = std::make_unique<ControlContainer>(kDocumentWidth, kDocumentHeight);
  auto document = std::make_unique<HostObject>();
  // The control's host object is its document object: while the document
  // hands its public file members to the core (xbwDravik), the control
  // passes this object to the command server's function as the document.
  // A run-time object is handed on as the dispatch interface it mimics.
  VARIANT hostObject;
  VariantInit(&hostObject);
  hostObject.vt = VT_DISPATCH;
  hostObject.pdispVal = reinterpret_cast<IDispatch*>(static_cast<IScriptObject*>(document.get()));
  container->SetCustomAmbient(kBwAmbientHostObject, hostObject);
  IScriptObject* drawing = nullptr;
  CLSID clsid{};
  if (SUCCEEDED(CLSIDFromProgID(kDocumentControlProgId, &clsid))) {
    RECT client{};
    GetClientRect(container->Window(), &client);
    ControlSite* site = container->CreateControl(clsid, client);
    // A named document is read into the new control, as the core's
    // document wrapper does.
    if (site && !fullName.empty()) {
      if (const int32_t error = LoadDocumentFile(site->Object(), fullName)) {
        std::printf("%s: NOT LOADED (error 0x%08X)\n", win::WideToUtf8(fullName).c_str(),
                    static_cast<unsigned>(error));
      }
    }
    if (site && site->Object()) {
      site->Object()->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing));
    }
  }
  // The document answers its control's drawing members beside its own, so
  // the core reaches the drawing through the document an event names.
  document->SetInner(drawing);
  // "Control" is the control itself, as a container's extended control
  // answers it: the core prints through the control's own members.
  if (drawing) document->SetObject(u"Control", drawing);
  if (drawing) drawing->Release();
  document->SetMethod(u"xbwStockPrinterInformation", [](const auto&, SprValue*) {});
  // The core registers the document under its file after a load or a save
  // as, so that a link to that file finds the running document.
  ControlContainer* registering = container.get();
  HostObject* registered = document.get();
  document->SetMethod(u"RegisterMonikerRot",
                      [this, registering, registered](const auto& args, SprValue*) {
                        if (args.empty()) SprRaiseError(SprErrArgumentNotOptional);
                        RegisterRunning(registered, registering, TextOf(*args[0]));
                      });
  // The full name is the control's own, so that it follows a save as.
  document->SetForward(u"FullName", [registering] { return SiteControl(registering); });
  // The name follows the control's file (a save as renames the document);
  // a document without one keeps the name it was opened under.
  const std::u16string openedName =
      fullName.empty() ? NewDocumentName(documentObjects_.size() + 1) : NameOfPath(fullName);
  document->SetMethod(u"Name", [registering, openedName](const auto&, SprValue* result) {
    std::u16string name = openedName;
    if (IScriptObject* control = SiteControl(registering)) {
      const std::u16string file = PropertyText(control, u"FullName");
      if (!file.empty()) name = NameOfPath(file);
      control->Release();
    }
    *result = TextValue(name);
  });
  // Whether the document is saved is the control's own, so that a change
  // of its drawing makes the close ask first.
  document->SetForward(u"Saved", [registering] { return SiteControl(registering); });
  document->SetLong(u"xbwWindowCount", 0);
  HostObject* closing = document.get();
  document->SetMethod(u"Close", [this, closing](const auto& args, SprValue*) {
    const int32_t reason = args.empty() ? kCloseAsking : SprToInteger(args[0]);
    if (!CloseDocumentWindow(closing, reason)) {
      SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(kCloseRefused), u"", 0, 0);
      SprThrowPendingError();
    }
  });
  // The document's one window, and the document's collection of it.
  auto window = std::make_unique<HostObject>();
  window->SetObject(u"Parent", document.get());
  window->SetText(u"Caption", u"");
  window->SetLong(u"WindowState", 0);
  window->SetLong(u"WindowMode", 0);
  window->SetLong(u"xbwWindowHandle", static_cast<int32_t>(BwHandleValue(container->Window())));
  window->SetBoolean(u"CanUnload", true);
  // The window's panes are the view's own: "Panes" goes to the view the
  // document control shows ("xbwWindow", which answers while the control
  // is not hosted by the application), asked at each call, so every pane
  // object and every value it answers is the component's.
  ControlContainer* shown = container.get();
  window->SetForward(u"Panes", [shown]() -> IScriptObject* {
    IScriptObject* control = SiteControl(shown);
    if (!control) return nullptr;
    IScriptObject* view = PropertyObject(control, u"xbwWindow");
    control->Release();
    return view;
  });
  auto windows = std::make_unique<HostObject>();
  windows->SetLong(u"Count", 1);
  HostObject* theWindow = window.get();
  windows->SetMethod(
      u"Item", [theWindow](const auto&, SprValue* result) { StoreObject(result, theWindow); });
  windows->SetObject(u"Current", theWindow);
  windows->SetMethod(u"_NewEnum", [theWindow](const auto&, SprValue* result) {
    result->tag = kSprOwnedInterfaceTag;
    result->payload.unknown = static_cast<IEnumVARIANT*>(new WindowEnumerator({theWindow}));
  });
  document->SetObject(u"Windows", windows.get());
  HostObject* made = document.get();
  windows_.push_back(std::move(container));
  documentObjects_.push_back(std::move(document));
  windowObjects_.push_back(std::move(window));
  windowObjects_.push_back(std::move(windows));
  UpdateCurrentDocument();
  SendWindowEvent(theWindow, u"Load");
  SendWindowEvent(
      theWindow, u"ReSize",
      {LongValue(kResizedNormal), LongValue(kDocumentWidth), LongValue(kDocumentHeight)});
  SendWindowEvent(theWindow, u"Activate");
  windows_.back()->SetEventHandler(
      [this, made](ControlSite& site, std::u16string_view event, DISPPARAMS& params) {
        struct Handling {
          int& depth;
          explicit Handling(int& d) : depth(d) { ++depth; }
          ~Handling() { --depth; }
        } handling(eventDepth_);
        if (observer_) observer_(site, event, params);
        // The observer may have closed the document; its core then has
        // nothing more to hear of it.
        if (IsOpen(made)) SendComponentEvent(made, event, params);
      });
  return made;
}

void HostCore::UpdateCurrentDocument() {
  documents_.SetLong(u"Count", static_cast<int32_t>(documentObjects_.size()));
  windowsCollection_.SetLong(u"Count", static_cast<int32_t>(windows_.size()));
  HostObject* document = documentObjects_.empty() ? nullptr : documentObjects_.back().get();
  // Each document's window comes before its collection of windows.
  HostObject* window =
      windowObjects_.size() < 2 ? nullptr : windowObjects_[windowObjects_.size() - 2].get();
  windowsCollection_.SetObject(u"Current", window);
  documents_.SetObject(u"Current", document);
  root_.SetObject(u"Document", document);
  root_.SetObject(u"Window", window);
  root_.SetLong(u"hWnd", windows_.empty()
                             ? 0
                             : static_cast<int32_t>(BwHandleValue(windows_.front()->Window())));
}

bool HostCore::CloseDocumentWindow(HostObject* document, int32_t reason) {
  const auto documentAt =
      std::find_if(documentObjects_.begin(), documentObjects_.end(),
                   [document](const auto& held) { return held.get() == document; });
  if (documentAt == documentObjects_.end()) return true;  // closed already
  const size_t index = static_cast<size_t>(documentAt - documentObjects_.begin());
  HostObject* window = windowObjects_[2 * index].get();
  // The document is asked (its QueryClose with the reason); its window
  // then unloads.
  document->SetBoolean(u"CanClose", true);
  SendWindowEvent(document, u"QueryClose", {LongValue(reason)});
  if (SprToInteger(&document->Property(u"CanClose")) == 0) return false;
  SendWindowEvent(window, u"UnLoad");
  // The unload may have opened or closed documents: find it again.
  const auto stillAt =
      std::find_if(documentObjects_.begin(), documentObjects_.end(),
                   [document](const auto& held) { return held.get() == document; });
  if (stillAt == documentObjects_.end()) return true;
  const size_t at = static_cast<size_t>(stillAt - documentObjects_.begin());
  if (auto running = runningDocuments_.find(document); running != runningDocuments_.end()) {
    IRunningObjectTable* table = nullptr;
    if (SUCCEEDED(GetRunningObjectTable(0, &table))) {
      table->Revoke(running->second);
      table->Release();
    }
    runningDocuments_.erase(running);
  }
  // The members that reach the control go before it does; "Close" itself
  // runs now and stays as it is.
  for (const char16_t* member : {u"FullName", u"Saved"}) {
    document->SetForward(member, [] { return static_cast<IScriptObject*>(nullptr); });
  }
  document->SetMethod(u"Name", [](const auto&, SprValue*) {});
  document->SetMethod(u"RegisterMonikerRot", [](const auto&, SprValue*) {});
  windowObjects_[2 * at]->SetForward(u"Panes",
                                     [] { return static_cast<IScriptObject*>(nullptr); });
  std::unique_ptr<ControlContainer> container = std::move(windows_[at]);
  windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(at));
  for (size_t i = 0; i < 2; ++i) {
    closedObjects_.push_back(std::move(windowObjects_[2 * at]));
    windowObjects_.erase(windowObjects_.begin() + static_cast<std::ptrdiff_t>(2 * at));
  }
  closedObjects_.push_back(std::move(documentObjects_[at]));
  documentObjects_.erase(documentObjects_.begin() + static_cast<std::ptrdiff_t>(at));
  document->ReleaseValues();
  UpdateCurrentDocument();
  // Closed from a control's event, the control is still firing it: the
  // window goes out of sight now and with its control once the event is
  // over, or the control would go on inside freed memory.
  ShowWindow(container->Window(), SW_HIDE);
  closingWindows_.push_back(std::move(container));
  ReleaseClosingWindows();
  return true;
}

bool HostCore::IsOpen(const HostObject* document) const {
  return std::any_of(documentObjects_.begin(), documentObjects_.end(),
                     [document](const auto& held) { return held.get() == document; });
}

void HostCore::ReleaseClosingWindows() {
  if (eventDepth_ > 0) return;
  // Moved out first: a control's last events, fired as it goes, find the
  // list as it stands.
  std::vector<std::unique_ptr<ControlContainer>> closing = std::move(closingWindows_);
  closingWindows_.clear();
  for (auto& container : closing) container->SetEventHandler(nullptr);
  closing.clear();
}

namespace {

// The event's arguments as the core reads them: the default member with
// an index from 1 answers that argument.
class EventArguments {
 public:
  explicit EventArguments(const std::vector<SprValue>& values) : values_(values) {
    object_.SetMethod(u"", [this](const auto& args, SprValue* result) {
      const int32_t index = args.empty() ? 0 : SprToInteger(args[0]);
      if (index < 1 || static_cast<size_t>(index) > values_.size()) {
        SprRaiseError(SprErrIllegalCall);
      }
      SprValueCopy(result, &values_[static_cast<size_t>(index - 1)]);
    });
  }
  ~EventArguments() { object_.ReleaseValues(); }
  EventArguments(const EventArguments&) = delete;
  EventArguments& operator=(const EventArguments&) = delete;
  HostObject& Object() { return object_; }

 private:
  const std::vector<SprValue>& values_;
  HostObject object_;
};

}  // namespace

void HostCore::SendWindowEvent(HostObject* window, const char16_t* event,
                               const std::vector<SprValue>& values) {
  SprValue target = SprEmptyValue;
  StoreObject(&target, window);
  SprValue name = TextValue(event);
  EventArguments arguments(values);
  SprValue argumentObject = SprEmptyValue;
  StoreObject(&argumentObject, &arguments.Object());
  CallNativeWith(u"DRAV_ONDOCUMENTSDELEGATE",
                 {target, name, LongValue(static_cast<int32_t>(values.size())), argumentObject});
  SprValueRelease(&target);
  SprValueRelease(&name);
  SprValueRelease(&argumentObject);
}

IOleObject* HostCore::DocumentControl(size_t index) const {
  if (index >= windows_.size()) return nullptr;
  ControlSite* site = windows_[index]->Site(0);
  return site ? site->Object() : nullptr;
}

void HostCore::SendComponentEvent(HostObject* document, std::u16string_view event,
                                  DISPPARAMS& params) {
  std::vector<SprValue> values(params.cArgs, SprEmptyValue);
  try {
    // The arguments come last first.
    for (UINT i = 0; i < params.cArgs; ++i) {
      SprValueFromVariant(params.rgvarg[params.cArgs - 1 - i], &values[i]);
    }
    SendWindowEvent(document, std::u16string(event).c_str(), values);
  } catch (const CSprException& e) {
    std::fprintf(stderr, "%s: argument not passed (run-time error %d)\n",
                 win::WideToUtf8(std::u16string(event)).c_str(), e.Number());
    SprClearErrorState();
  }
  for (SprValue& value : values) SprValueRelease(&value);
}

bool HostCore::CallNative(const char16_t* name, const std::vector<int32_t>& args) {
  std::vector<SprValue> values;
  for (int32_t arg : args) values.push_back(LongValue(arg));
  return CallNativeWith(name, values);
}

bool HostCore::CallNativeWith(const char16_t* name, const std::vector<SprValue>& args) {
  ++nativeDepth_;
  const uint32_t first =
      SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
  SprValue call = SprEmptyValue;
  SprValue result = SprEmptyValue;
  bool done = true;
  try {
    for (size_t i = 0; i < args.size(); ++i) {
      SprValueCopy(SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)), &args[i]);
    }
    SprArgFrame frame{first, static_cast<uint16_t>(args.size()), 0, 0};
    const std::u16string text(name);
    SprTextBlock* block = SprStringAlloc(static_cast<uint32_t>(text.size() + 1));
    std::copy(text.begin(), text.end(), block->units);
    SprFrameEnter(&call, block);
    SprStringFree(block);
    const SprCallRequest request{&result, &frame};
    SprFrameCall(&call, &request);
  } catch (const CSprException& e) {
    std::fprintf(stderr, "%s: run-time error %d\n", win::WideToUtf8(name).c_str(), e.Number());
    SprClearErrorState();
    done = false;
  } catch (...) {
    std::fprintf(stderr, "%s: failed\n", win::WideToUtf8(name).c_str());
    SprClearErrorState();
    done = false;
  }
  SprStackUnwind(&SprValueStack, first);
  SprValueRelease(&call);
  SprValueRelease(&result);
  if (--nativeDepth_ == 0 && pendingActivation_) {
    const bool active = *pendingActivation_;
    pendingActivation_.reset();
    OnActivateApp(active);
  }
  return done;
}

bool HostCore::Start() {
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(kCommandServerProgId, &clsid);
  if (SUCCEEDED(hr)) {
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                          reinterpret_cast<void**>(&server_));
  }
  if (FAILED(hr) || !server_ ||
      FAILED(server_->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&library_)))) {
    std::fprintf(stderr, "%s: cannot be made (0x%08X)\n",
                 win::WideToUtf8(kCommandServerProgId).c_str(), static_cast<unsigned>(hr));
    return false;
  }
  SprRegisterLibrary(library_);
  SprSetGlobalObject(&root_);
  started_ = true;
  return CallNative(u"DRAV_INITIALIZEEXECUTEOPTION", {0}) &&
         CallNative(u"DRAV_INITIALIZEAPPLICATION", {}) && CallNative(u"DRAV_INITCOMPLETE", {}) &&
         CallNative(u"DRAV_BOOTOPTIONEXECUTE", {0});
}

bool HostCore::Unload() {
  if (unloaded_) return true;
  unloaded_ = true;
  // The windows go first, as the host's frame closes them. A handler may
  // open a further window, which adds to the list: it is walked by index and
  // the new window is unloaded as well.
  for (size_t i = 0; i < windowObjects_.size(); ++i) {
    HostObject* object = windowObjects_[i].get();
    if (SprTypeOf(object->Property(u"Parent").tag) == kSprTypeObject) {
      SendWindowEvent(object, u"QueryUnLoad");
      SendWindowEvent(object, u"UnLoad");
    }
  }
  const bool unloaded = CallNative(u"DRAV_ONUNLOADAPP", {});
  BwRegistryFlush();
  return unloaded;
}

bool HostCore::Close(int32_t closeMode) {
  if (unloaded_) return true;
  root_.SetBoolean(u"CanUnload", false);
  if (!CallNative(u"DRAV_ONQUERYUNLOADAPP", {closeMode})) return false;
  if (SprToInteger(&root_.Property(u"CanUnload")) == 0) return false;
  return Unload();
}

void HostCore::OnTimer(IScriptObject* timer) {
  if (!timerHost) return;
  SprValue value = SprEmptyValue;
  StoreObject(&value, timer);
  timerHost->CallNativeWith(u"DRAV_ONTIMER", {value});
  SprValueRelease(&value);
}

std::optional<std::u16string> CommandLineOf(const std::vector<std::string>& arguments) {
  std::u16string line;
  for (const std::string& given : arguments) {
    const bool quotedItem = given.size() >= 2 && given.front() == '"' && given.back() == '"';
    const std::string argument = quotedItem ? given.substr(1, given.size() - 2) : given;
    if (argument.find('"') != std::string::npos) return std::nullopt;
    if (!line.empty()) line += u' ';
    struct stat info {};
    std::u16string text =
        !argument.empty() && argument[0] == '/' && ::stat(argument.c_str(), &info) == 0
            ? win::WindowsPathFromLinux(argument)
            : win::Utf8ToWide(argument);
    const bool quote =
        quotedItem || text.empty() || text.find_first_of(u" \t") != std::u16string::npos;
    if (quote) line += u'"';
    line += text;
    if (quote) line += u'"';
  }
  return line;
}

}  // namespace host
