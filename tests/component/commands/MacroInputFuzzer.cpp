// libFuzzer entry: every input is a hostile macro run (MacroInputExerciser.h)
// on a new document activated with its view in the host's container, as
// the view tests make one. A crash, a sanitizer's report, a leak or an
// exception other than the errors a macro sees ends the run.
//
// The process is prepared once: its own temporary folder, which is also
// the working folder, so that files a command writes under a relative name
// stay inside it; the macro value classes; and the stand-in of the core's
// library interface that the view registers with.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "shell/DravControlApp.h"
#include "MacroInputExerciser.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroValueObjects.h"
#include "win/Timer.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "macro input fuzzer: %s\n", what);
  std::abort();
}

// One record of every figure kind (the figure store's seed corpus), the
// starting points of figure data arguments.
std::vector<std::vector<uint8_t>> FigureRecords() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(BW_FIGURE_RECORDS_DIR)) {
    if (entry.path().filename().string().rfind("kind", 0) == 0) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::vector<uint8_t>> records;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    records.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return records;
}

struct Process {
  LibraryInterfaceProbe* probe = nullptr;
  std::vector<std::vector<uint8_t>> records = FigureRecords();
};

Process& PrepareProcess() {
  static Process* process = [] {
    if (!testsupport::MakeTempRoot() || ::chdir(testsupport::TempRoot().c_str()) != 0) {
      Fail("no temporary folder");
    }
    if (FAILED(RegisterMacroValueClasses())) Fail("the macro value classes do not register");
    if (FAILED(CoInitialize(nullptr))) Fail("COM does not start");
    HMODULE standIn = LoadLibraryW(u"bwtestlibif.dll");
    if (!standIn) Fail("no library interface stand-in");
    using EntryFn = HRESULT (*)();
    if (reinterpret_cast<EntryFn>(GetProcAddress(standIn, "DllRegisterServer"))() != S_OK) {
      Fail("the library interface stand-in does not register");
    }
    auto* made = new Process;
    made->probe = reinterpret_cast<LibraryInterfaceProbeFn>(
        GetProcAddress(standIn, "BwLibraryInterfaceProbe"))();
    return made;
  }();
  return *process;
}

// A document activated with its view for one input; the window system, the
// input state and the program-wide settings are as they were before it.
class ActiveDocument {
 public:
  explicit ActiveDocument(Process& process) : settings_(TheDravApp().Settings()) {
    BwUseManualClock(true);
    BwResetWindows();
    BwResetInput();
    *process.probe = LibraryInterfaceProbe{};
    container_ = std::make_unique<host::ControlContainer>(400, 300);
    document_ = std::make_unique<ViewTestDocument>(*container_);
    view_ = document_->Activate();
    if (!view_) Fail("the document does not activate");
    (*document_)->SetActiveView(view_);
  }
  ~ActiveDocument() {
    document_.reset();
    container_.reset();
    TheDravApp().MutableSettings() = settings_;
    SprClearErrorState();
    BwResetWindows();
    BwResetInput();
    BwUseManualClock(false);
  }
  ActiveDocument(const ActiveDocument&) = delete;
  ActiveDocument& operator=(const ActiveDocument&) = delete;

  CDravDoc* Document() const { return document_->get(); }
  CDravView* View() const { return view_; }

 private:
  ProgramSettings settings_;
  std::unique_ptr<host::ControlContainer> container_;
  std::unique_ptr<ViewTestDocument> document_;
  CDravView* view_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Process& process = PrepareProcess();
  ActiveDocument active(process);
  macrofuzz::MacroInputExerciser run(active.Document(), active.View(), process.records);
  run.Play(data, size);
  return 0;
}
