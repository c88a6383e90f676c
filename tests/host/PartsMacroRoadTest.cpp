// A part called from the clip window's list brings its figures and its
// macros, as the host sees it: command 3555 through DRAV_STDFUNCTION runs
// the list dialog, the user calls part 1 of the stock parts file, the core
// has a parts control load that part's figures into the document's work
// page set, names the part and has the document paste it (2051); the
// document's paste event, passed on by the host as it passes every
// component event, makes the core copy the part's figure macro into the
// document's macros and run its paste statement through the macro
// execution library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ClipWindowListEditDialog.h"
#include "HostRoad.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "outside/MacroEngine.h"
#include "outside/MacroHostObjects.h"
#include "outside/PartsControl.h"
#include "outside/PartsFile.h"
#include "win/MessageBox.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "zidu/Dialog.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kClipWindowListCommand = 3555;
constexpr int32_t kCommandDone = 1;
// Where the core finds the stock parts file: the common profile folder of
// the maker's setup, and the file's name in it.
constexpr char16_t kSetupFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";
constexpr char16_t kCommonProfileValue[] = u"CommonProfileDravik11";
constexpr char kStockPartsFileName[] = "Dr11_stk.ptm";
constexpr char16_t kStatementCall[] =
    u"Bw.MacroExecLibrary.2.MACLIB_RunStatement(\"Call Greet\", 1)";

class PartsMacroRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    hosttest::RoadTest::SetUp();
    folder_ = testsupport::TempRoot() + "/parts-macro-road";
    state_.Reset([this] { fs::remove_all(folder_); });
    fs::create_directories(folder_);
    // The outside objects of macro hosting, registered as an installed
    // system has them, and taken out of the class registry again at the end.
    ASSERT_TRUE(recorder_.Ready());
    // The macro engines, which make and keep a document's macros, come with
    // the product as the host registers them.
    ASSERT_EQ(hosttest::CallModuleEntry(outside::kMacroEngineModule, "DllRegisterServer"), S_OK);
    state_.AtEnd(
        [] { hosttest::CallModuleEntry(outside::kMacroEngineModule, "DllUnregisterServer"); });
    state_.AtEnd(
        [] { hosttest::CallModuleEntry(outside::kMacroHostModule, "DllUnregisterServer"); });
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
    state_.AtEnd([this] { parts_.reset(); });
    parts_ = std::make_unique<outside::PartsControlClass>();
    state_.Reset([] { RegDeleteValueKey(); });
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kSetupFolderKey, kCommonProfileValue,
                                    win::WindowsPathFromLinux(folder_) + u"\\"));
  }

  static void RegDeleteValueKey() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupFolderKey, 0, KEY_ALL_ACCESS, &key) == 0) {
      RegDeleteValueW(key, kCommonProfileValue);
      RegCloseKey(key);
    }
  }

  // The stock parts file: part 1 carries the figures, the figure macro M1
  // and a paste statement.
  void WriteStockFile(std::vector<std::vector<uint8_t>> figures) const {
    outside::PartsFile file;
    file.title = "Clips";
    outside::PartRecord part;
    part.name = "Door";
    part.macros = {{outside::kFigureMacroKind, "M1", "MsgBox \"door\""}};
    part.pasteFlags = outside::kPastePresent;
    part.pasteText = "Call Greet";
    part.figures = std::move(figures);
    file.parts = {part};
    const std::vector<uint8_t> bytes = outside::WritePartsFile(file).value();
    std::ofstream(folder_ + "/" + kStockPartsFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

  // The document's macro of that name read back through its
  // "DocumentMacros"; empty when there is none.
  static std::u16string DocumentMacroScript(IScriptObject* drawing, const char16_t* name) {
    shared::OwnedScriptValue macros;
    if (!shared::GetPropertyByName(drawing, u"DocumentMacros", &macros)) return u"";
    IScriptObject* collection = macros.GetObject();
    if (!collection) return u"";
    const shared::ScriptArg key = shared::ScriptArg::InitWideString(name);
    const shared::ScriptArg* args[] = {&key};
    shared::OwnedScriptValue macro;
    std::u16string script;
    IScriptObject* found = nullptr;
    if (shared::TryCallMethodByName(collection, u"Item", &macro, 1, args) == shared::kCallDone) {
      found = macro.GetObject();
    }
    if (found) {
      shared::OwnedScriptValue text;
      if (shared::TryGetPropertyByName(found, u"Script", &text) == shared::kCallDone) {
        shared::CScriptString value;
        text.ToScriptString(value);
        script = value.View();
      }
      found->Release();
    }
    collection->Release();
    return script;
  }

  static size_t Count(const std::u16string& text, std::u16string_view part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) {
      ++count;
    }
    return count;
  }

  // The kinds of the figures on the road's page, in page order.
  static std::vector<int> PageKinds() {
    HFDM store = nullptr;
    FDMPAGESET pageSet{};
    int page = 0;
    std::vector<int> kinds;
    if (!BwFdmSamplePage(&store, &pageSet, &page)) return kinds;
    const int count = FdmGetFigureCount(store, &pageSet, page);
    for (int n = 0; n < count; ++n) {
      int kind = -1, size = 0;
      FdmGetFigureInfo(store, &pageSet, page, n, &kind, &size);
      kinds.push_back(kind);
    }
    return kinds;
  }

  std::string folder_;
  outside::MacroHostRecorder recorder_;
  std::unique_ptr<outside::PartsControlClass> parts_;
};

// The document's view command that follows a paste of a part: the view
// fires the paste event for the first selected figure.
constexpr UINT kPartsInsertedCommand = 32788;

TEST_F(PartsMacroRoad, ACalledPartPlacesItsFiguresBringsItsMacroAndRunsItsStatementOnce) {
  int listShown = 0;
  BwSetDialogResponder([&listShown](CDialog& dialog) -> INT_PTR {
    if (dialog.GetTemplateId() != core::kClipWindowListEditDialogId) return IDCANCEL;
    ++listShown;
    // The user selects the first clip and presses "呼び出し(&C)".
    static_cast<core::CClipWindowListEditDialog&>(dialog).m_calledPart = 1;
    return IDCANCEL;
  });
  std::vector<std::u16string> boxes;
  BwSetMessageBoxResponder([&boxes](HWND, std::u16string_view text, std::u16string_view, UINT) {
    boxes.emplace_back(text);
    return IDOK;
  });
  state_.AtEnd([] { BwSetMessageBoxResponder(nullptr); });
  std::optional<host::HostCore> host(std::in_place, u"/NOLOGO");
  host::HostCore& core = *host;
  const hosttest::RoadDocument road = hosttest::StartSampleRoad(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND view = GetWindow(road.window, GW_CHILD);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(DocumentMacroScript(road.drawing, u"M1").empty());
  // The part is the sample's first figure (a line), kept in the file.
  const std::vector<std::vector<uint8_t>> page = hosttest::PageFigures();
  const std::vector<int> kindsBefore = PageKinds();
  ASSERT_FALSE(page.empty());
  ASSERT_EQ(kindsBefore.size(), page.size());
  WriteStockFile({page.front()});
  int pasteEvents = 0;
  core.ObserveComponentEvents(
      [&pasteEvents](host::ControlSite&, std::u16string_view name, DISPPARAMS&) {
        if (name == u"xbwMacroByPasteParts") ++pasteEvents;
      });
  recorder_.Clear();

  // The part is loaded, named and pasted (2051), whose view command then
  // fires the paste event.
  EXPECT_EQ(hosttest::StandardFunction(kClipWindowListCommand), kCommandDone);
  hosttest::PumpMessages();
  EXPECT_EQ(listShown, 1);
  EXPECT_EQ(pasteEvents, 1);
  // The part's figure is on the page, read back from the store, and
  // nothing was reported: the file was read, the figure placed and the
  // macro stored without a message.
  std::vector<int> kindsAfter = PageKinds();
  ASSERT_EQ(kindsAfter.size(), kindsBefore.size() + 1);
  EXPECT_EQ(kindsAfter.back(), kindsBefore.front());
  const std::vector<std::vector<uint8_t>> placed = hosttest::PageFigures();
  ASSERT_EQ(placed.size(), page.size() + 1);
  EXPECT_EQ(placed.back().size(), page.front().size());
  EXPECT_TRUE(boxes.empty()) << std::string(boxes.front().begin(), boxes.front().end());
  EXPECT_EQ(DocumentMacroScript(road.drawing, u"M1"), u"MsgBox \"door\"");
  const std::u16string log = recorder_.Log();
  EXPECT_EQ(Count(log, kStatementCall), 1u) << std::string(log.begin(), log.end());
  const size_t controlsMade = parts_->Made().size();

  // Nothing stays pending: the next paste event (of a part the core did
  // not name) reads no parts file and runs no statement.
  ASSERT_GT(hosttest::SelectAllFigures(road.drawing), 0);
  SendMessageW(view, WM_COMMAND, kPartsInsertedCommand, 0);
  hosttest::PumpMessages();
  EXPECT_EQ(pasteEvents, 2);
  EXPECT_EQ(parts_->Made().size(), controlsMade);
  EXPECT_EQ(Count(recorder_.Log(), kStatementCall), 1u);
  EXPECT_EQ(PageKinds().size(), kindsAfter.size());

  hosttest::EndRoadDocument(core, road.drawing);
  // The document's macro engine, made for the part's macro, held the
  // document as its parent: once the host has let the document go,
  // nothing keeps the component loaded.
  host.reset();
  hosttest::PumpMessages();
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleW(u"BWDRAV11.dll"), nullptr) << "the component stays loaded";
}

}  // namespace
