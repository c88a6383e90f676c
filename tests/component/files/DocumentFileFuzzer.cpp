// libFuzzer entry: every input is a file read twice, as a native document
// (loaded into a new document activated with its view in the host's
// container) and as a page-setup file (into a new collection). A crash, a
// sanitizer's report, a leak or an exception other than the component's
// errors ends the run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroValueObjects.h"
#include "bwvda/VdaStorage.h"
#include "files/DocumentFileContext.h"
#include "files/NativeDocument.h"
#include "objectmodel/PageSetupFile.h"
#include "objectmodel/PageSetups.h"
#include "win/Paths.h"
#include "win/Timer.h"
#include "zidu/Exceptions.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "document file fuzzer: %s\n", what);
  std::abort();
}

struct Process {
  LibraryInterfaceProbe* probe = nullptr;
  std::string path;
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
    made->path = testsupport::TempRoot() + "/input.bdd";
    return made;
  }();
  return *process;
}

// Runs one reader; the component's errors are what a damaged file may give.
template <class Read>
void Guarded(Read read) {
  try {
    read();
  } catch (const CSprException& e) {
    if ((static_cast<uint32_t>(e.Number()) & 0xFFFF0000u) != 0x2020000u) {
      Fail("a run-time error that is not a file error");
    }
    SprClearErrorState();
  } catch (CException* e) {
    e->Delete();
  }
}

void LoadAsDocument(Process& process) {
  BwUseManualClock(true);
  BwResetWindows();
  BwResetInput();
  *process.probe = LibraryInterfaceProbe{};
  {
    auto container = std::make_unique<host::ControlContainer>(400, 300);
    ViewTestDocument document(*container);
    CDravView* view = document.Activate();
    if (!view) Fail("the document does not activate");
    document->SetActiveView(view);
    DocumentFileContext context(file_command::kLoad, document.get());
    if (VdaOpenFile(win::WindowsPathFromLinux(process.path).c_str(), kVdaFileRead, &context.file) ==
        0) {
      shared::PageSetRecord set = document->GetPageSet();
      Guarded([&] { LoadNativeDocumentInto(context, &set); });
      VdaOrd61(context.file);
    }
  }
  SprClearErrorState();
  BwResetWindows();
  BwResetInput();
  BwUseManualClock(false);
}

void LoadAsPageSetupFile(Process& process) {
  auto* setups = new CPageSetups;
  Guarded([&] { LoadPageSetupFile(*setups, win::WindowsPathFromLinux(process.path)); });
  setups->InternalRelease();
  SprClearErrorState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Process& process = PrepareProcess();
  std::ofstream(process.path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  LoadAsDocument(process);
  LoadAsPageSetupFile(process);
  return 0;
}
