// A document of 100,000 figures opened and saved through the core's file
// front end, against the drawing component's own "Load" and "Save" called
// by name alone.
//
// The host starts with one document whose first page holds 100,000 lines
// and saves it once by name into FOLDER/plan.bdd. Each run works on copies
// of that file, since an opened document keeps its use of its file. One
// run of the front end opens its copy as a file dropped on the frame
// (DRAV_ONDROPFILES: the document file helper's look at the file, then the
// load into a new window) and saves the opened document with command 5 (the overwrite
// save: the path check, the document file helper's look at the file, then
// the save in place). One run of the peer calls "Load"(the copy) and then
// "Save" on the first document by name. The program prints the medians of
// 5 runs of each and their ratio (target: at most 1.2), and each side's
// parts: the front end's open, the new window's first paint (which the
// save command would make before it runs) and save; the peer's Load, Save
// and its window's repaint, made after the timing so that the front end's
// next open does not pay for it. The last two lines give the ratio with
// the peer's repaint counted in (each side paints once what it loaded) and
// without any paint.
//
//   bench_document_front_end FOLDER
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "HostCore.h"
#include "HostObject.h"
#include "bwfdm/FdmSample.h"
#include "com/ComApi.h"
#include "com/OleControl.h"
#include "outside/MacroHostObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptString.h"
#include "win/ByteOrder.h"
#include "win/MessageBox.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace {

using Clock = std::chrono::steady_clock;
using shared::ScriptArg;

constexpr int kFigures = 100000;
constexpr int kRuns = 5;
constexpr double kTargetRatio = 1.2;
constexpr int32_t kPageOrigin = -16384;
constexpr int32_t kSaveCommand = 5;

// A two-point line on plane A, 0.2 mm wide.
std::vector<uint8_t> Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  constexpr uint16_t kPolylineKind = 6, kKindFlags = 0x6000, kWeight = 20;
  std::vector<uint8_t> bytes(18 + 8 * 2, 0);
  bytes[0] = 1;
  win::PutU16LE(&bytes[2], kKindFlags | kPolylineKind);
  win::PutU16LE(&bytes[4], static_cast<uint16_t>(bytes.size()));
  win::PutU16LE(&bytes[8], kWeight);
  win::PutU16LE(&bytes[16], 2);
  win::PutI32LE(&bytes[18], x1);
  win::PutI32LE(&bytes[22], y1);
  win::PutI32LE(&bytes[26], x2);
  win::PutI32LE(&bytes[30], y2);
  return bytes;
}

HRESULT CallModuleEntry(const char16_t* module, const char* entry) {
  HMODULE lib = LoadLibraryW(module);
  if (!lib) return E_FAIL;
  auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(lib, entry));
  const HRESULT hr = fn ? fn() : E_FAIL;
  FreeLibrary(lib);
  return hr;
}

IScriptObject* Drawing(IOleObject* control) {
  IScriptObject* drawing = nullptr;
  if (control) control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing));
  return drawing;
}

// The call by name; false (with its error code on standard error) when it
// failed.
bool Call(IScriptObject* object, const char16_t* name, std::vector<ScriptArg> args) {
  std::vector<const ScriptArg*> pointers;
  for (const ScriptArg& arg : args) pointers.push_back(&arg);
  shared::OwnedScriptValue result;
  const int code = shared::TryCallMethodByName(
      object, name, &result, static_cast<uint32_t>(pointers.size()), pointers.data());
  if (code != shared::kCallDone)
    std::fprintf(stderr, "%s: 0x%08X\n", win::WideToUtf8(name).c_str(), code);
  return code == shared::kCallDone;
}

void PutFlag(IScriptObject* object, const char16_t* name, bool value) {
  const ScriptArg arg = ScriptArg::InitBool(value);
  const ScriptArg* args[] = {&arg};
  shared::TryPutPropertyByName(object, name, 1, args);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The timed parts of each run, in the order given.
class Runs {
 public:
  explicit Runs(size_t parts) : parts_(parts) {}
  void Add(const std::vector<double>& times) {
    for (size_t i = 0; i < parts_.size(); ++i) parts_[i].push_back(times[i]);
  }
  double Last(size_t part) const { return parts_[part].back(); }
  double MedianOf(size_t part) const { return Median(parts_[part]); }
  // The median over the runs of the sum of the parts named.
  double MedianSum(std::initializer_list<size_t> which) const {
    std::vector<double> sums(parts_[0].size(), 0.0);
    for (size_t part : which) {
      for (size_t run = 0; run < sums.size(); ++run) sums[run] += parts_[part][run];
    }
    return Median(sums);
  }

 private:
  std::vector<std::vector<double>> parts_;
};

// Paints every window whose paint is pending, as the message loop would.
void PaintPendingWindows() {
  constexpr int kMostPaints = 1000;
  MSG message;
  for (int i = 0; i < kMostPaints && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
       ++i) {
    DispatchMessageW(&message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "bench-document-front-end";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = std::filesystem::absolute(folder) / "plan.bdd";
  const std::u16string path = win::WindowsPathFromLinux(file.string());

  for (const char16_t* module : {u"BWDRAV11.dll", u"D11COM.dll"}) {
    if (CallModuleEntry(module, "DllRegisterServer") != S_OK) {
      std::fprintf(stderr, "a module does not register\n");
      return 1;
    }
  }
  if (FAILED(CoInitialize(nullptr))) return 1;
  // The document utility and the document file helper the front end asks.
  outside::MacroHostRecorder outsideObjects;
  if (!outsideObjects.Ready()) {
    std::fprintf(stderr, "the macro hosting module's objects are missing\n");
    return 1;
  }
  // A dialog would mean the save went another way than the overwrite save.
  int dialogs = 0;
  BwSetDialogResponder([&dialogs](CDialog&) -> INT_PTR {
    ++dialogs;
    return IDCANCEL;
  });

  // A message the front end shows is printed and answered OK.
  BwSetMessageBoxResponder([](HWND, std::u16string_view text, std::u16string_view, UINT) {
    std::fprintf(stderr, "message shown: %s\n", win::WideToUtf8(std::u16string(text)).c_str());
    return 1;
  });
  std::vector<std::vector<uint8_t>> lines;
  lines.reserve(kFigures);
  for (int i = 0; i < kFigures; ++i) {
    const int32_t x = kPageOrigin + 1000 + (i * 37) % 6000;
    const int32_t y = kPageOrigin + 1000 + (i * 91) % 9000;
    lines.push_back(Line(x, y, x + 400, y + 300));
  }
  BwFdmPutFiguresOnNextView(std::move(lines));

  int status = 0;
  {
    host::HostCore core(u"/NOLOGO");
    if (!core.Start() || core.DocumentWindowCount() != 1u) {
      std::fprintf(stderr, "the host does not start\n");
      return 1;
    }
    IScriptObject* first = Drawing(core.DocumentControl(0));
    if (!first) return 1;
    core.Root().SetObject(u"Document", first);
    // Both sides call the component's members for the file work itself.
    PutFlag(first, u"xbwDravik", false);
    const bool made =
        Call(first, u"SaveAs",
             {ScriptArg::InitWideString(path.c_str()), ScriptArg::InitWideString(u""),
              ScriptArg::InitMissing(), ScriptArg::InitMissing(), ScriptArg::InitLong(1),
              ScriptArg::InitWideString(u"DravikV9.0"), ScriptArg::InitLong(0)});
    if (!made || !std::filesystem::exists(file)) {
      std::fprintf(stderr, "the document could not be saved\n");
      return 1;
    }

    // The peer works on a copy: the front end's windows keep their use of
    // the first file.
    const std::filesystem::path copy = std::filesystem::absolute(folder) / "peer.bdd";
    std::filesystem::copy_file(file, copy);
    const std::u16string copyPath = win::WindowsPathFromLinux(copy.string());

    // Each run of the front end opens a copy of its own: the windows it
    // opened before keep their use of their files.
    std::u16string runPath;
    host::HostObject files;
    files.SetLong(u"Count", 1);
    files.SetMethod(u"Item", [&runPath](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->InitFromScriptString(
          shared::CScriptString(runPath.c_str()));
    });
    // The front end's parts: open, the new window's first paint, save; the
    // peer's: Load, Save, and its window's repaint (not in its time).
    enum : size_t { kOpen, kFirstPaint, kSave };
    enum : size_t { kLoad, kSaveByName, kRepaint };
    Runs frontEnd(3), peer(3);
    PaintPendingWindows();
    for (int run = 0; run < kRuns; ++run) {
      const size_t windows = core.DocumentWindowCount();
      const std::filesystem::path runFile =
          std::filesystem::absolute(folder) / ("run" + std::to_string(run + 1) + ".bdd");
      std::filesystem::copy_file(file, runFile);
      runPath = win::WindowsPathFromLinux(runFile.string());
      const auto writtenBefore = std::filesystem::last_write_time(runFile);
      const auto start = Clock::now();
      const ScriptArg none = ScriptArg::InitLong(0);
      const ScriptArg list = ScriptArg::InitObject(&files);
      const ScriptArg* dropArgs[] = {&none, &list};
      shared::OwnedScriptValue ignored;
      shared::RunNamedFunction(u"DRAV_ONDROPFILES", &ignored, 2, dropArgs);
      IScriptObject* opened = core.DocumentWindowCount() == windows + 1
                                  ? Drawing(core.DocumentControl(windows))
                                  : nullptr;
      if (!opened) {
        std::fprintf(stderr, "the front end opened no window\n");
        status = 1;
        break;
      }
      const auto openEnd = Clock::now();
      // The new window's first paint, which the save command would
      // otherwise make before it runs (a command first brings the screen
      // up to date): timed here so that it shows as a part of its own.
      PaintPendingWindows();
      const auto paintEnd = Clock::now();
      PutFlag(opened, u"xbwDravik", false);
      core.Root().SetObject(u"Document", opened);
      const ScriptArg command = ScriptArg::InitLong(kSaveCommand);
      const ScriptArg* commandArgs[] = {&command};
      shared::OwnedScriptValue saved;
      shared::RunNamedFunction(u"DRAV_STDFUNCTION", &saved, 1, commandArgs);
      const auto saveEnd = Clock::now();
      frontEnd.Add(
          {Seconds(start, openEnd), Seconds(openEnd, paintEnd), Seconds(paintEnd, saveEnd)});
      std::fprintf(stderr, "run %d: front end open %.3f s, first paint %.3f s, save %.3f s\n",
                   run + 1, frontEnd.Last(kOpen), frontEnd.Last(kFirstPaint), frontEnd.Last(kSave));
      core.Root().SetObject(u"Document", first);
      opened->Release();
      if (saved.ToLong() != 1 || dialogs != 0 ||
          std::filesystem::last_write_time(runFile) == writtenBefore) {
        std::fprintf(stderr, "the front end's save did not save in place\n");
        status = 1;
        break;
      }

      const auto peerStart = Clock::now();
      const bool loaded = Call(first, u"Load", {ScriptArg::InitWideString(copyPath.c_str())});
      const auto loadEnd = Clock::now();
      const bool savedByName = Call(first, u"Save", {});
      const auto peerEnd = Clock::now();
      // The peer's window shows what it loaded at its next paint; it is
      // made here, outside both timings, rather than at the front end's
      // next open, which would otherwise pay for it.
      PaintPendingWindows();
      const auto repaintEnd = Clock::now();
      peer.Add(
          {Seconds(peerStart, loadEnd), Seconds(loadEnd, peerEnd), Seconds(peerEnd, repaintEnd)});
      std::fprintf(stderr, "run %d: peer Load %.3f s, Save %.3f s (its window's repaint %.3f s)\n",
                   run + 1, peer.Last(kLoad), peer.Last(kSaveByName), peer.Last(kRepaint));
      if (!loaded || !savedByName) {
        std::fprintf(stderr, "the component's load or save failed\n");
        status = 1;
        break;
      }
    }
    first->Release();
    if (status == 0) {
      const double ours = frontEnd.MedianSum({kOpen, kFirstPaint, kSave});
      const double theirs = peer.MedianSum({kLoad, kSaveByName});
      std::printf("front end open + first paint + save (median of %d): %.3f s\n", kRuns, ours);
      std::printf("  open %.3f s, the new window's first paint %.3f s, save %.3f s\n",
                  frontEnd.MedianOf(kOpen), frontEnd.MedianOf(kFirstPaint),
                  frontEnd.MedianOf(kSave));
      std::printf("component Load + Save by name (median of %d): %.3f s\n", kRuns, theirs);
      std::printf("  Load %.3f s, Save %.3f s; its window's repaint afterwards %.3f s\n",
                  peer.MedianOf(kLoad), peer.MedianOf(kSaveByName), peer.MedianOf(kRepaint));
      std::printf("ratio: %.2f (target at most %.1f)\n", ours / theirs, kTargetRatio);
      // The same work on both sides: each window painted once with what
      // was loaded into it.
      std::printf("ratio with the peer's repaint counted in: %.2f\n",
                  ours / peer.MedianSum({kLoad, kSaveByName, kRepaint}));
      std::printf("ratio of open + save alone (no paint on either side): %.2f\n",
                  frontEnd.MedianSum({kOpen, kSave}) / theirs);
      std::fflush(stdout);
    }
  }
  BwSetDialogResponder(nullptr);
  CoUninitialize();
  return status;
}
