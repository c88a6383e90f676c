// The host stand-in starting the core as the real host does: the command
// server made by its ProgID, the start-up natives called by name, and the
// component holding the settings the core persisted.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "bwmisc32/MiscSystemInfo.h"
#include "bwpre/CommandLine.h"
#include "bwpre/Errors.h"
#include "com/ComApi.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentAccess.h"
#include "shared/SettingsBlocks.h"
#include "win/MessageBox.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "win/Timer.h"

namespace {

using shared::settings::InputLineBlock;

// The host's tests run the registered deliverables as a start of the
// program does; what a test changes of the process is undone after it.
class HostStartup : public ::testing::Test {
 protected:
  void TearDown() override { state_.Release(); }

  // Registers both deliverables and starts COM on the thread; the user's
  // stored settings start and end empty, as on a first start.
  void StartDeliverables() { ASSERT_TRUE(hosttest::StartDeliverables(state_)); }

  testsupport::ProcessStateGuard state_;
};

std::vector<uint8_t> LongBytes(int32_t v) {
  std::vector<uint8_t> bytes(4);
  shared::PutI32LE(bytes.data(), v);
  return bytes;
}

TEST_F(HostStartup, TheHostStartsTheCoreAndTheComponentHoldsTheStoredRecord) {
  ASSERT_NO_FATAL_FAILURE(StartDeliverables());

  // The input line attributes (record 5025): colour, line style, weight
  // with one decimal, the user line style's length and its four bytes.
  hosttest::StoreRecordField(5025, u"1", REG_DWORD, LongBytes(0x123456));
  hosttest::StoreRecordField(5025, u"2", REG_DWORD, LongBytes(3));
  hosttest::StoreRecordField(5025, u"3", REG_BINARY, {6, 0, 1, 0, 5, 0, 0, 0});
  hosttest::StoreRecordField(5025, u"4", REG_DWORD, LongBytes(12));
  hosttest::StoreRecordField(5025, u"5", REG_DWORD, LongBytes(0xF0));
  hosttest::StoreRecordField(5025, u"8", REG_DWORD, LongBytes(0x0F));

  {
    host::HostCore core(u"/NOLOGO");
    ASSERT_TRUE(hosttest::StartHost(core));
    EXPECT_EQ(core.DocumentWindowCount(), 1u);
    EXPECT_TRUE(core.QuitRequests().empty());

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(u"BW.DravikCustomInterface.3", &clsid), S_OK);
    IDocumentAccess* access = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDocumentAccess,
                               reinterpret_cast<void**>(&access)),
              S_OK);
    std::array<uint8_t, InputLineBlock::kSize> block{};
    EXPECT_EQ(access->GetByCode(InputLineBlock::kCode, block.data()), S_OK);
    access->Release();

    std::array<uint8_t, InputLineBlock::kSize> expected{};
    shared::PutI32LE(&expected[InputLineBlock::kColor], 0x123456);
    shared::PutI32LE(&expected[InputLineBlock::kLineStyle], 3);
    shared::PutF64LE(&expected[InputLineBlock::kWeight], 0.5);
    shared::PutU16LE(&expected[InputLineBlock::kUserStyleLength], 12);
    expected[InputLineBlock::kUserStylePattern] = 0xF0;
    expected[InputLineBlock::kUserStylePattern + 3] = 0x0F;
    EXPECT_EQ(block, expected);
  }
}

// The host offers the run time's timers as the root's "Timers" and hands a
// fired one to the core; its unload empties them.
TEST_F(HostStartup, AFiredTimerReachesTheCoreAndTheUnloadEmptiesTheTimers) {
  ASSERT_NO_FATAL_FAILURE(StartDeliverables());
  std::vector<std::u16string> shown;
  BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
    shown.emplace_back(text);
    return IDOK;
  });
  state_.AtEnd([] { BwSetMessageBoxResponder(nullptr); });
  MiscSetFreeResources(3);
  state_.AtEnd([] { MiscSetFreeResources(std::nullopt); });
  BwUseManualClock(true);
  state_.AtEnd([] { BwUseManualClock(false); });
  {
    host::HostCore core(u"/NOLOGO");
    ASSERT_TRUE(hosttest::StartHost(core));
    IScriptObject* timers = core.Root().Property(u"Timers").payload.object;
    ASSERT_NE(timers, nullptr);
    shared::OwnedScriptValue added;
    const shared::ScriptArg name = shared::ScriptArg::InitWideString(u"xbwMaxCheckTimer");
    const shared::ScriptArg* nameArgs[] = {&name};
    ASSERT_TRUE(shared::CallMethodByName(timers, u"Add", &added, 1, nameArgs));
    IScriptObject* check = added.GetObject();
    for (const auto& [member, value] : {std::pair{u"Interval", shared::ScriptArg::InitLong(30000)},
                                        std::pair{u"Enable", shared::ScriptArg::InitBool(true)}}) {
      const shared::ScriptArg* args[] = {&value};
      ASSERT_TRUE(shared::PutPropertyByName(check, member, 1, args));
    }
    check->Release();
    BwAdvanceClock(30000);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 11), u"システムリソースの容量");

    ASSERT_TRUE(core.Unload());
    shared::OwnedScriptValue count;
    ASSERT_TRUE(shared::GetPropertyByName(timers, u"Count", &count));
    EXPECT_EQ(count.ToLong(), 0);
  }
}

// The host passes its document window's own events to the core by name:
// the run's first window lays the palettes out and clears "FirstOpen", the
// window's caption is made from the document's name, and its size and
// activation reach the core; the window brought activation to the
// application, which the host tells the core once the start has returned.
TEST_F(HostStartup, TheDocumentWindowsEventsReachTheCore) {
  ASSERT_NO_FATAL_FAILURE(StartDeliverables());
  {
    host::HostCore core(u"/NOLOGO");
    // The core tells the status object of each window's size and
    // activation, (3, kind, window handle) and (2, 1, window handle), and
    // of the application's activation, (1, 1, 0).
    std::vector<std::vector<int32_t>> informed;
    static_cast<host::HostObject*>(core.Root().Property(u"DravStatus").payload.object)
        ->SetMethod(u"InformActivate", [&informed](const auto& args, SprValue*) {
          if (args.size() != 3) return;  // a menu bar's name
          std::vector<int32_t> values;
          for (const SprValue* arg : args) values.push_back(SprToInteger(arg));
          informed.push_back(values);
        });
    ASSERT_TRUE(hosttest::StartHost(core));
    ASSERT_EQ(core.DocumentWindowCount(), 1u);
    IScriptObject* window = core.Root().Property(u"Window").payload.object;
    ASSERT_NE(window, nullptr);
    shared::OwnedScriptValue handle;
    ASSERT_TRUE(shared::GetPropertyByName(window, u"xbwWindowHandle", &handle));
    const std::vector<std::vector<int32_t>> sizedThenActivated = {
        {3, 0, handle.ToLong()}, {2, 1, handle.ToLong()}, {1, 1, 0}};
    EXPECT_EQ(informed, sizedThenActivated);
    shared::OwnedScriptValue caption;
    ASSERT_TRUE(shared::GetPropertyByName(window, u"Caption", &caption));
    shared::CScriptString text;
    caption.ToScriptString(text);
    IScriptObject* document = core.Root().Property(u"Document").payload.object;
    shared::OwnedScriptValue name;
    ASSERT_TRUE(shared::GetPropertyByName(document, u"Name", &name));
    shared::CScriptString nameText;
    name.ToScriptString(nameText);
    ASSERT_FALSE(nameText.View().empty());
    EXPECT_EQ(text.View().substr(0, nameText.View().size()), nameText.View());
    shared::OwnedScriptValue counted;
    ASSERT_TRUE(shared::GetPropertyByName(document, u"xbwWindowCount", &counted));
    EXPECT_EQ(counted.ToLong(), 1);

    // The control's document changes: its event "xbwEditMark" reaches the
    // core, which marks the unsaved document's caption.
    static_cast<host::HostObject*>(document)->SetBoolean(u"Saved", false);
    IOleObject* control = core.DocumentControl(0);
    ASSERT_NE(control, nullptr);
    IScriptObject* drawing = nullptr;
    ASSERT_EQ(control->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&drawing)), S_OK);
    const shared::ScriptArg notSaved = shared::ScriptArg::InitBool(false);
    const shared::ScriptArg* notSavedArgs[] = {&notSaved};
    ASSERT_TRUE(shared::PutPropertyByName(drawing, u"Saved", 1, notSavedArgs));
    drawing->Release();
    ASSERT_TRUE(shared::GetPropertyByName(window, u"Caption", &caption));
    shared::CScriptString marked;
    caption.ToScriptString(marked);
    EXPECT_EQ(marked.View(), std::u16string(text.View()) + u" *");
  }
  DWORD firstOpen = 1;
  DWORD size = sizeof firstOpen;
  HKEY key = nullptr;
  ASSERT_EQ(
      RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\State",
                    0, KEY_READ, &key),
      ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, u"FirstOpen", nullptr, nullptr,
                             reinterpret_cast<BYTE*>(&firstOpen), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(firstOpen, 0u);
}

// A document closed while its own control fires an event (as a macro the
// event runs may close it): its window goes at once, and the control, still
// firing, goes only once the event is over.
TEST_F(HostStartup, ADocumentClosedFromItsOwnControlsEventGoesAfterTheEvent) {
  ASSERT_NO_FATAL_FAILURE(StartDeliverables());
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  IScriptObject* document = core.Root().Property(u"Document").payload.object;
  ASSERT_NE(document, nullptr);
  IScriptObject* drawing = nullptr;
  ASSERT_EQ(core.DocumentControl(0)->QueryInterface(IID_IScriptObject,
                                                    reinterpret_cast<void**>(&drawing)),
            S_OK);
  constexpr int32_t kCloseUnasked = 3;
  std::optional<size_t> windowsInEvent;
  core.ObserveComponentEvents([&](host::ControlSite&, std::u16string_view event, DISPPARAMS&) {
    if (event != u"xbwEditMark" || windowsInEvent) return;
    const shared::ScriptArg reason = shared::ScriptArg::InitLong(kCloseUnasked);
    const shared::ScriptArg* reasonArgs[] = {&reason};
    shared::OwnedScriptValue ignored;
    EXPECT_EQ(shared::TryCallMethodByName(document, u"Close", &ignored, 1, reasonArgs),
              shared::kCallDone);
    windowsInEvent = core.DocumentWindowCount();
  });
  // The drawing changes: the control fires "xbwEditMark".
  const shared::ScriptArg notSaved = shared::ScriptArg::InitBool(false);
  const shared::ScriptArg* notSavedArgs[] = {&notSaved};
  EXPECT_TRUE(shared::PutPropertyByName(drawing, u"Saved", 1, notSavedArgs));
  drawing->Release();
  core.ObserveComponentEvents(nullptr);
  EXPECT_EQ(windowsInEvent, std::optional<size_t>(0));
  EXPECT_EQ(core.DocumentWindowCount(), 0u);
}

// The run time's DeleteFile raises the file error of the reason a file
// could not be deleted.
TEST_F(HostStartup, TheRootsDeleteFileRaisesTheErrorOfItsReason) {
  ASSERT_NO_FATAL_FAILURE(StartDeliverables());
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(testsupport::TempRoot()) / "host-delete-file";
  fs::remove_all(folder);
  fs::create_directories(folder / "sub");
  state_.AtEnd([folder] { fs::remove_all(folder); });
  std::ofstream(folder / "plan.bdd") << "plan";
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  struct Case {
    fs::path path;
    int error;
  };
  const Case cases[] = {
      {folder / "plan.bdd", shared::kCallDone},
      {folder / "plan.bdd", SprErrFileNotFound},
      {folder / "missing" / "plan.bdd", SprErrPathNotFound},
      {folder / "sub", SprErrPermissionDenied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const std::u16string path = win::WindowsPathFromLinux(c.path.string());
    const shared::ScriptArg name = shared::ScriptArg::InitWideString(path.c_str());
    const shared::ScriptArg* args[] = {&name};
    shared::OwnedScriptValue ignored;
    // A raised run-time error comes back as its result code.
    const int expected = c.error == shared::kCallDone
                             ? shared::kCallDone
                             : static_cast<int>(kSprRuntimeErrorFacility | uint32_t(c.error));
    EXPECT_EQ(shared::TryCallMethodByName(&core.Root(), u"DeleteFile", &ignored, 1, args),
              expected);
  }
  EXPECT_FALSE(fs::exists(folder / "plan.bdd"));
  EXPECT_TRUE(fs::is_directory(folder / "sub"));
}

// A handler the unload reaches may open a further document window (here
// the host's "Quit", which the core calls when an outside tool's last
// document goes): the unload goes on over the windows it holds then and
// unloads the new one as well.
TEST_F(HostStartup, AWindowOpenedWhileUnloadingIsUnloadedToo) {
  ASSERT_NO_FATAL_FAILURE(StartDeliverables());
  {
    host::HostCore core(u"/NOLOGO");
    ASSERT_TRUE(hosttest::StartHost(core));
    ASSERT_EQ(core.DocumentWindowCount(), 1u);
    // The host's document was handed over by an outside tool.
    static_cast<host::HostObject*>(core.Root().Property(u"Document").payload.object)
        ->SetBoolean(u"xbwBAM", true);
    IScriptObject* documents = core.Root().Property(u"Documents").payload.object;
    int quits = 0;
    IScriptObject* opened = nullptr;
    core.Root().SetMethod(u"Quit", [&](const auto&, SprValue*) {
      if (quits++ > 0) return;
      shared::OwnedScriptValue added;
      shared::CallMethodByName(documents, u"Add", &added, 0, nullptr);
      // The unload query of the new window puts it back to TRUE.
      opened = core.Root().Property(u"Window").payload.object;
      const shared::ScriptArg no = shared::ScriptArg::InitBool(false);
      const shared::ScriptArg* noArgs[] = {&no};
      shared::PutPropertyByName(opened, u"CanUnload", 1, noArgs);
    });
    ASSERT_TRUE(core.Unload());
    EXPECT_EQ(core.DocumentWindowCount(), 2u);
    EXPECT_EQ(quits, 1);
    ASSERT_NE(opened, nullptr);
    shared::OwnedScriptValue canUnload;
    ASSERT_TRUE(shared::GetPropertyByName(opened, u"CanUnload", &canUnload));
    EXPECT_NE(canUnload.ToLong(), 0);
  }
}

bool RegistryFileHolds(const std::string& text) {
  BwRegistryFlush();
  std::ifstream file(BwRegistryFilePath());
  const std::string content((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
  return content.find(text) != std::string::npos;
}

// Closing the host's window asks the core first: while a window edits a
// reference figure the application goes on (nothing unloads); once the
// core lets it end, it unloads and the registry file holds the component
// records the unload saved.
TEST_F(HostStartup, TheApplicationEndsOnlyWhenTheCoreLetsItUnload) {
  ASSERT_NO_FATAL_FAILURE(StartDeliverables());
  std::vector<std::u16string> shown;
  BwSetMessageBoxResponder([&](HWND, std::u16string_view text, std::u16string_view, UINT) {
    shown.emplace_back(text);
    return IDOK;
  });
  state_.AtEnd([] { BwSetMessageBoxResponder(nullptr); });
  const std::string savedRecord = "Dravik\\11.0\\USER\\Dialog2\\5025]";
  {
    host::HostCore core(u"/NOLOGO");
    ASSERT_TRUE(hosttest::StartHost(core));
    auto* window = static_cast<host::HostObject*>(core.Root().Property(u"Window").payload.object);
    ASSERT_NE(window, nullptr);
    window->SetLong(u"WindowMode", 3);
    // What the start stored goes: only the unload stores it again.
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\Dialog2");
    ASSERT_FALSE(RegistryFileHolds(savedRecord));
    EXPECT_FALSE(core.Close());
    EXPECT_FALSE(shown.empty());
    EXPECT_FALSE(RegistryFileHolds(savedRecord));
    window->SetLong(u"WindowMode", 0);
    EXPECT_TRUE(core.Close());
    EXPECT_TRUE(RegistryFileHolds(savedRecord));
  }
}

// Started with /P alone the application asks to quit (Quit 3) and the
// host closes its window at once.
TEST_F(HostStartup, APrintStartAloneQuitsByItself) {
  ASSERT_NO_FATAL_FAILURE(StartDeliverables());
  {
    host::HostCore core(u"/P");
    ASSERT_TRUE(hosttest::StartHost(core));
    EXPECT_EQ(core.QuitRequests(), std::vector<int32_t>{3});
    EXPECT_TRUE(core.Close());
  }
}

TEST_F(HostStartup, TheCommandLineKeepsItemsWhole) {
  EXPECT_EQ(host::CommandLineOf({"/P", "two words.bdd", "", "/HLINK", "a/b"}),
            u"/P \"two words.bdd\" \"\" /HLINK a/b");
  EXPECT_EQ(host::CommandLineOf({"/"}), u"Z:\\");
}

// A name cannot bring switches of its own into the start: the items the
// run time's parser finds are the arguments given, and an argument whose
// double quote would end its quoted stretch is refused.
TEST_F(HostStartup, ANameCannotAddSwitchesToTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    bool refused;
  };
  const Case cases[] = {
      {{"/P", "a b.bdd", "c\td.bdd"}, false},
      {{"x /M evil.mac.bdd"}, false},
      {{"a\" /M \"evil.mac"}, true},
      {{"plain.bdd", "a\"b.bdd"}, true},
  };
  for (const Case& c : cases) {
    const std::optional<std::u16string> line = host::CommandLineOf(c.arguments);
    EXPECT_EQ(!line, c.refused) << c.arguments.back();
    if (!line) continue;
    std::vector<std::u16string> expected, items;
    for (const std::string& argument : c.arguments) expected.push_back(win::Utf8ToWide(argument));
    for (const SprCommandLineItem& item : SprSplitCommandLine(*line)) items.push_back(item.text);
    EXPECT_EQ(items, expected) << c.arguments.back();
  }
}

// An argument wholly in double quotes is a quoted item of the command line:
// a name even when it begins with "/", as a further start hands on a name
// that was quoted; any other double quote is refused as before.
TEST_F(HostStartup, AnArgumentInDoubleQuotesIsANameEvenWithASlash) {
  struct Item {
    std::u16string text;
    bool switchMarked;
    bool operator==(const Item&) const = default;
  };
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::vector<Item>> items;  // none: refused
  };
  const Case cases[] = {
      {{"\"/NOTES/PLAN.BDD\"", "/P"},
       std::vector<Item>{{u"/NOTES/PLAN.BDD", false}, {u"/P", true}}},
      {{"\"/NOTES/MY PLAN.BDD\""}, std::vector<Item>{{u"/NOTES/MY PLAN.BDD", false}}},
      {{"/HLINK", "\"/X\""}, std::vector<Item>{{u"/HLINK", true}, {u"/X", false}}},
      {{"\"/\""}, std::vector<Item>{{u"Z:\\", false}}},  // an existing Linux path, converted
      {{"\"\""}, std::vector<Item>{{u"", false}}},
      {{"\""}, std::nullopt},
      {{"\"a\" /M \"evil.mac\""}, std::nullopt},
      {{"\"/X\"Y\""}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.back());
    const std::optional<std::u16string> line = host::CommandLineOf(c.arguments);
    ASSERT_EQ(line.has_value(), c.items.has_value());
    if (!line) continue;
    std::vector<Item> items;
    for (const SprCommandLineItem& item : SprSplitCommandLine(*line)) {
      items.push_back({item.text, item.switchMarked});
    }
    EXPECT_EQ(items, *c.items);
  }
}

}  // namespace
