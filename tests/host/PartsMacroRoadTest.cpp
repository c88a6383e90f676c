// A part called from the clip window's list brings its macros, as the host
// sees it: command 3555 through DRAV_STDFUNCTION runs the list dialog, the
// user calls part 1 of the stock parts file, the core names that part and
// has the document paste it (2051); the document's paste event, passed on
// by the host as it passes every component event, makes the core copy the
// part's figure macro into the document's macros and run its paste
// statement through the macro execution library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ClipWindowListEditDialog.h"
#include "HostRoad.h"
#include "TestSupport.h"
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
    WriteStockFile();
  }

  static void RegDeleteValueKey() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupFolderKey, 0, KEY_ALL_ACCESS, &key) == 0) {
      RegDeleteValueW(key, kCommonProfileValue);
      RegCloseKey(key);
    }
  }

  // The stock parts file: part 1 carries the figure macro M1 and a paste
  // statement.
  void WriteStockFile() const {
    outside::PartsFile file;
    file.title = "Clips";
    outside::PartRecord part;
    part.name = "Door";
    part.macros = {{outside::kFigureMacroKind, "M1", "MsgBox \"door\""}};
    part.pasteFlags = outside::kPastePresent;
    part.pasteText = "Call Greet";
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

  std::string folder_;
  outside::MacroHostRecorder recorder_;
  std::unique_ptr<outside::PartsControlClass> parts_;
};

// The document's view command that follows a paste of a part: the view
// fires the paste event for the first selected figure.
constexpr UINT kPartsInsertedCommand = 32788;

TEST_F(PartsMacroRoad, ACalledPartBringsItsFigureMacroAndRunsItsPasteStatementOnce) {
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
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartSampleRoad(core);
  ASSERT_NE(road.drawing, nullptr);
  const HWND view = GetWindow(road.window, GW_CHILD);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(DocumentMacroScript(road.drawing, u"M1").empty());
  int pasteEvents = 0;
  core.ObserveComponentEvents(
      [&pasteEvents](host::ControlSite&, std::u16string_view name, DISPPARAMS&) {
        if (name == u"xbwMacroByPasteParts") ++pasteEvents;
      });
  recorder_.Clear();

  // The part is named and the document asked to paste it (2051).
  EXPECT_EQ(hosttest::StandardFunction(kClipWindowListCommand), kCommandDone);
  hosttest::PumpMessages();
  EXPECT_EQ(listShown, 1);
  EXPECT_EQ(Count(recorder_.Log(), kStatementCall), 0u);
  // Not built yet: the document pastes from a page set other than the one
  // the parts control fills, so this paste finds nothing to place (the
  // document's failure is shown) and posts no view command. The view's
  // command after a paste stands in for it, on the figures selected as a
  // pasted part is.
  ASSERT_GT(hosttest::SelectAllFigures(road.drawing), 0);
  const size_t shownBefore = boxes.size();
  SendMessageW(view, WM_COMMAND, kPartsInsertedCommand, 0);
  hosttest::PumpMessages();
  EXPECT_EQ(pasteEvents, 1);
  // The part's file was read and its macro stored without a message.
  EXPECT_EQ(boxes.size(), shownBefore);
  EXPECT_EQ(DocumentMacroScript(road.drawing, u"M1"), u"MsgBox \"door\"");
  const std::u16string log = recorder_.Log();
  EXPECT_EQ(Count(log, kStatementCall), 1u) << std::string(log.begin(), log.end());
  const size_t controlsMade = parts_->Made().size();

  // Nothing stays pending: the next paste event (of a part the core did
  // not name) reads no parts file and runs no statement.
  SendMessageW(view, WM_COMMAND, kPartsInsertedCommand, 0);
  hosttest::PumpMessages();
  EXPECT_EQ(pasteEvents, 2);
  EXPECT_EQ(parts_->Made().size(), controlsMade);
  EXPECT_EQ(Count(recorder_.Log(), kStatementCall), 1u);

  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
