// Stand-in for the host program: registers both deliverables, creates each of
// their COM classes by ProgID as the host does, and reports what it found.
// Then it starts the application core as the real host does, with the
// arguments that are not its own options as the application's command line
// (switches such as /P, /NOLOGO or /HLINK, and the documents to open), and
// reports the document windows the start opened. Having no user, it closes
// each dialog the core shows (such as the start dialog) as Esc would.
//
// With "--png FILE" it then opens a document window (a top-level window of
// 640 x 480 pixels, or the size "--size WxH" gives, up to 8192 a side), creates a document
// control in it and activates it in place, which makes the document's view
// control in the window; it shows the page and writes the window to FILE as
// a PNG. "--sample" first asks the figure store for its fixed set of sample
// figures, which the new document's first page then shows, and once the
// control is active switches its rulers on as a container's script would,
// through the document's "DisplayRuler" property. A document named on the
// command line (an argument that is not a switch) is loaded into the
// control through its "xbwLoad" member by name before the picture is
// taken, and "--save-as FILE" saves the shown document through "xbwSaveAs"
// after it; a refusal of either is reported and fails the run.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "ControlContainer.h"
#include "DocumentFiles.h"
#include "HostCore.h"
#include "bwfdm/FdmSample.h"
#include "bwpre/Errors.h"
#include "bwpre/ScriptObject.h"
#include "bwpre/Stack.h"
#include "com/ComApi.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/Paths.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "win/Windows.h"
#include "zidu/Dialog.h"

namespace {

using RegisterFn = HRESULT (*)();

bool RegisterLibrary(const char16_t* module) {
  HMODULE lib = LoadLibraryW(module);
  std::string name = win::WideToUtf8(module);
  if (!lib) {
    std::printf("%s: cannot load (error %u)\n", name.c_str(), GetLastError());
    return false;
  }
  auto reg = reinterpret_cast<RegisterFn>(GetProcAddress(lib, "DllRegisterServer"));
  HRESULT hr = reg ? reg() : E_FAIL;
  std::printf("%s: DllRegisterServer 0x%08X\n", name.c_str(), static_cast<unsigned>(hr));
  FreeLibrary(lib);
  return SUCCEEDED(hr);
}

constexpr const char16_t* kProgIds[] = {
    u"BW.Dravik.Ctrl.3", u"BW.Dravik.View.3",          u"BW.DravikCustomInterface.3",
    u"BW.DravCommand.3", u"BW.DravLibraryInterface.4", u"BW.DravLibrary.4",
};

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
// A window picture is held in memory whole: sizes beyond a large screen are
// refused rather than allocated.
constexpr int kMaxPictureSide = 8192;

struct Options {
  const char* pngPath = nullptr;
  const char* saveAsPath = nullptr;
  bool sample = false;
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  std::vector<std::string> application;  // the application's command line
};

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      options->pngPath = argv[++i];
    } else if (std::strcmp(argv[i], "--save-as") == 0 && i + 1 < argc) {
      options->saveAsPath = argv[++i];
    } else if (std::strcmp(argv[i], "--sample") == 0) {
      options->sample = true;
    } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &options->width, &options->height) != 2 ||
          options->width <= 0 || options->height <= 0 || options->width > kMaxPictureSide ||
          options->height > kMaxPictureSide) {
        return false;
      }
    } else if (std::strncmp(argv[i], "--", 2) == 0) {
      return false;  // the host's own options begin with "--"
    } else {
      options->application.push_back(argv[i]);
    }
  }
  return true;
}

// Registers this program as the application, so that a further start the
// core passes on runs it.
void RegisterApplicationProgram() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return;
  const std::u16string program =
      win::WindowsPathFromLinux(std::string(buf, static_cast<size_t>(n)));
  const std::u16string key = std::u16string(kAppPathsKey) + u"DRAVIK11.EXE";
  RegSetValueW(HKEY_LOCAL_MACHINE, key.c_str(), REG_SZ, program.c_str(),
               static_cast<DWORD>((program.size() + 1) * sizeof(char16_t)));
}

bool StartCore(const Options& options) {
  const std::optional<std::u16string> commandLine = host::CommandLineOf(options.application);
  if (!commandLine) {
    std::printf("core NOT STARTED: an argument holds a double quote\n");
    return false;
  }
  host::HostCore core(*commandLine);
  // The stand-in has no user at its keyboard: a dialog the core shows (the
  // start dialog of a start without files) is closed as Esc closes it
  // rather than left waiting in its modal loop for a user who never comes.
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  const bool started = core.Start();
  std::printf("core %s: %zu document window(s)%s\n", started ? "started" : "NOT STARTED",
              core.DocumentWindowCount(), core.QuitRequested() ? ", quit requested" : "");
  if (!started) return false;
  // The window closes: at the core's own quit request, or as the user
  // closes it once the start is done (the stand-in has no user to wait for).
  const bool closed = core.Close();
  std::printf(closed ? "application ended\n" : "close refused: the application goes on\n");
  return closed;
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Puts a boolean property of the control by name, through the control's
// run-time object as a container's script does; false when the control has
// no such object or member or the put raises.
bool PutControlBoolean(IOleObject* control, const char16_t* name, bool value) {
  IScriptObject* script = nullptr;
  if (FAILED(control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&script))))
    return false;
  bool done = false;
  const LONG id = script->GetMemberId(name);
  if (id != kSprUnknownMember) {
    const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
    SprValue argument = SprEmptyValue;
    argument.tag = kSprBooleanTag;
    argument.payload.i32 = value ? -1 : 0;
    *SprStackAt(&SprValueStack, first) = argument;
    SprArgFrame frame{first, 1, 0, 0};
    SprValue result = SprEmptyValue;
    try {
      script->InvokeMember(id, name, kSprInvokePut, &frame, &result);
      done = true;
    } catch (...) {
      SprClearErrorState();
    }
    SprStackUnwind(&SprValueStack, first);
    SprValueRelease(&result);
  }
  script->Release();
  return done;
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char folder[4096];
  return getcwd(folder, sizeof folder) ? std::string(folder) + "/" + path : path;
}

// The document the command line names: its first argument that is not a
// switch (switches begin with "/", which a full path does too: an existing
// file counts as a document), as a full Windows path.
std::optional<std::u16string> NamedDocument(const Options& options) {
  for (const std::string& argument : options.application) {
    struct stat st {};
    if (!argument.empty() && (argument[0] != '/' || stat(argument.c_str(), &st) == 0)) {
      return win::WindowsPathFromLinux(AbsolutePath(argument));
    }
  }
  return std::nullopt;
}

// Shows a new document in a document window and writes the window as a PNG.
bool ShowDocument(const Options& options) {
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(u"BW.Dravik.Ctrl.3", &clsid))) return false;
  if (options.sample) BwFdmPutSampleOnNextView();
  host::ControlContainer container(options.width, options.height);
  RECT client{};
  GetClientRect(container.Window(), &client);
  HRESULT hr = E_FAIL;
  host::ControlSite* site = container.CreateControl(clsid, client, &hr);
  std::printf("document window %dx%d: document control %s (0x%08X)\n", options.width,
              options.height, site ? "shown" : "NOT SHOWN", static_cast<unsigned>(hr));
  if (!site) return false;
  PumpMessages();
  // The window comes up active and its document view takes the focus, as
  // when the user opens a document: the view becomes the document's active
  // view, whose window layout a save keeps and a load restores.
  if (HWND view = GetWindow(container.Window(), GW_CHILD)) SetFocus(view);
  PumpMessages();
  if (const std::optional<std::u16string> document = NamedDocument(options)) {
    const int32_t error = host::LoadDocumentFile(site->Object(), *document);
    std::printf("%s: %s (0x%08X)\n", win::WideToUtf8(*document).c_str(),
                error ? "NOT LOADED" : "loaded", static_cast<unsigned>(error));
    if (error) return false;
    PumpMessages();
  }
  if (options.sample && !PutControlBoolean(site->Object(), u"DisplayRuler", true)) {
    std::printf("rulers NOT SHOWN\n");
    return false;
  }
  RedrawWindow(container.Window(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  const bool written = BwWriteWindowPng(container.Window(), options.pngPath);
  std::printf("%s: %s\n", options.pngPath, written ? "written" : "NOT WRITTEN");
  if (written && options.saveAsPath) {
    const std::u16string name = win::WindowsPathFromLinux(AbsolutePath(options.saveAsPath));
    const int32_t error = host::SaveDocumentFileAs(site->Object(), name);
    std::printf("%s: %s (0x%08X)\n", options.saveAsPath, error ? "NOT SAVED" : "saved",
                static_cast<unsigned>(error));
    return error == 0;
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::printf(
        "usage: dravik-host [--png FILE [--size WxH] [--sample] [--save-as FILE]] [application "
        "arguments]\n");
    return 2;
  }
  std::printf("registry: %s\n", BwRegistryFilePath().c_str());
  // The macro engines come with the product: a document's macros are made
  // and read by them. The macro host's document helper and utility check
  // the files the open and save dialogs name. The picture control shows
  // the pictures of the dialogs that preview one; the file viewer the
  // template thumbnails.
  bool ok = RegisterLibrary(u"BWDRAV11.dll") && RegisterLibrary(u"D11COM.dll") &&
            RegisterLibrary(u"BWMACROS.dll") && RegisterLibrary(u"BWMACHOST.dll") &&
            RegisterLibrary(u"BWPICT.dll") && RegisterLibrary(u"BWFLVW.dll");
  CoInitialize(nullptr);
  for (const char16_t* progId : kProgIds) {
    CLSID clsid{};
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    IUnknown* object = nullptr;
    if (SUCCEEDED(hr))
      hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                            reinterpret_cast<void**>(&object));
    std::printf("%-28s %s %s (0x%08X)\n", win::WideToUtf8(progId).c_str(),
                win::WideToUtf8(com::GuidToString(clsid)).c_str(),
                object ? "created" : "NOT CREATED", static_cast<unsigned>(hr));
    if (object)
      object->Release();
    else
      ok = false;
  }
  std::printf(ok ? "all classes created\n" : "some classes failed\n");
  if (ok) {
    RegisterApplicationProgram();
    ok = StartCore(options);
  }
  if (ok && options.pngPath) ok = ShowDocument(options);
  CoUninitialize();
  return ok ? 0 : 1;
}
