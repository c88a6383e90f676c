// The host's quit and unload questions: refusals with their boxes and
// codes, the start-up history, the first-run marker, the hidden-dialog
// record, the toolbar layout, and the documents' close confirmation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ApplicationQuit.h"
#include "CloseDocuments.h"
#include "DocumentWindowEvents.h"
#include "FrameTestSupport.h"
#include "RecordStoreSupport.h"
#include "StartContext.h"
#include "win/Events.h"
#include "win/Registry.h"
#include "win/Window.h"

namespace quittest {

using frametest::AnswerLong;
using frametest::AnswerObject;
using frametest::BooleanValue;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextValue;
using shared::ScriptArg;

constexpr char16_t kHistoryKey[] =
    u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\Template\\History";
constexpr char16_t kFirstRunKey[] =
    u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\User\\DravCol\\1.0\\Dialog";

std::optional<DWORD> RegistryLong(const char16_t* path, const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG status =
      RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::optional<DWORD>(value) : std::nullopt;
}

std::optional<std::u16string> RegistryText(const char16_t* path, const char16_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  char16_t text[512] = {};
  DWORD size = sizeof text - sizeof(char16_t);
  const LONG status =
      RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? std::optional<std::u16string>(text) : std::nullopt;
}

class ApplicationQuit : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {0x02020BC2, 4, u"Error", u"general", 0xBC2, 1, u"", 0},
        {core::kSaveChangesQuestion, 1, u"Question", u"save %PLACE01%?", 0x9DE, 2, u"", 0},
    };
    core::InstallMessageRecords(records);
    BwSetMessageBoxResponder(
        [this](HWND, std::u16string_view text, std::u16string_view caption, UINT style) {
          boxes.push_back({std::u16string(text), std::u16string(caption), style});
          const int given = answers.empty() ? answer : answers.front();
          if (!answers.empty()) answers.erase(answers.begin());
          return given;
        });
    status = &Global(u"DravStatus");
    status->On(u"GetGrayoutStatus", [this](const auto& args, SprValue* result) {
      AnswerLong(result, greyed.count(SprToInteger(args.at(0))) ? 0 : 1);
    });
    for (const char16_t* name : {u"CanUnload", u"Active", u"IsQuitFromMacro", u"IsQuitFromUI"}) {
      root.Property(name, BooleanValue(false));
    }
    root.Property(u"hWnd", LongValue(0));
    documents = &Global(u"Documents");
    documents->Property(u"Count", LongValue(0));
    documents->Property(u"Current", shared::ScriptValue());
    documents->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const int32_t i = SprToInteger(args.at(0));
      if (i >= 1 && static_cast<size_t>(i) <= list.size()) AnswerObject(result, list[i - 1]);
    });
    window = &Global(u"Window");
    window->Property(u"Caption", TextValue(u"plan *"));
    toolBars = &Global(u"ToolBars");
    toolBars->On(u"SaveLayout", [](const auto&, SprValue*) {});
    toolBars->On(u"Item", [](const auto&, SprValue*) {});
  }
  void TearDown() override {
    core::SetQuitRefusalCode(0);
    FrameTest::TearDown();
  }

  // A document of the collection; the first is the run time's "Document".
  FakeScriptObject& AddDocument(const std::u16string& fullName, bool saved,
                                const std::u16string& path = u"Z:\\docs") {
    FakeScriptObject& document = list.empty() ? Global(u"Document") : Object();
    document.Property(u"FullName", TextValue(fullName.c_str()));
    document.Property(u"Path", TextValue(path.c_str()));
    document.Property(u"Saved", BooleanValue(saved));
    document.On(u"EC", [](const auto&, SprValue*) {});
    FakeScriptObject& range = Object();
    range.On(u"ClearSelect", [](const auto&, SprValue*) {});
    document.ObjectProperty(u"Range", &range);
    list.push_back(&document);
    documents->Property(u"Count", LongValue(static_cast<int32_t>(list.size())));
    return document;
  }
  // A window of the document in that mode.
  FakeScriptObject& AddWindow(FakeScriptObject& document, int32_t mode) {
    FakeScriptObject& made = Object();
    made.Property(u"WindowMode", LongValue(mode));
    FakeScriptObject& windows = Object();
    windows.Property(u"Count", LongValue(1));
    windows.On(u"Item", [&made](const auto&, SprValue* result) { AnswerObject(result, &made); });
    document.ObjectProperty(u"Windows", &windows);
    return made;
  }
  bool CanUnload() { return root.Get(u"CanUnload").ToBoolean(); }
  std::vector<IScriptObject*> CurrentPuts() {
    std::vector<IScriptObject*> puts;
    for (const coretest::FakeCall* call : documents->CallsOf(u"Current")) {
      if (call->flags == kSprInvokePut) puts.push_back(call->args.back().payload.object);
    }
    return puts;
  }

  FakeScriptObject* status = nullptr;
  FakeScriptObject* documents = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* toolBars = nullptr;
  std::vector<FakeScriptObject*> list;
  std::set<int32_t> greyed;
  std::vector<int> answers;
};

// With transparency editing on, the quit is refused with its box, owned by
// the application window. The switch stays set for the process: the check
// runs in a process of its own.
TEST_F(ApplicationQuit, TransparencyEditingRefusesTheQuitWithItsBox) {
  const auto quitAndCheck = [this] {
    SetCommandLine(u"/DEVIZARUD edit.doc");
    core::ParseCommandLine(0);
    root.Property(u"CanUnload", BooleanValue(true));
    Run(u"DRAV_ONQUERYLOGOFF", {});
    const bool refused = boxes.size() == 1 && boxes[0].text == core::kTransparencyQuitText &&
                         boxes[0].caption == u"Dravik" && boxes[0].style == 0x1030 && !CanUnload();
    std::_Exit(refused ? 0 : 1);
  };
  EXPECT_EXIT(quitAndCheck(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ApplicationQuit, GreyedCloseOrQuitRefusesWithoutABox) {
  AddDocument(u"Z:\\docs\\a.bdd", false);
  for (int32_t command : {14, 4}) {
    SCOPED_TRACE(command);
    greyed = {command};
    boxes.clear();
    EXPECT_EQ(Run(u"DRAV_ONQUERYLOGOFF", {}), 0);
    EXPECT_FALSE(CanUnload());
    EXPECT_TRUE(boxes.empty());
  }
}

// Two unsaved documents and the answer No: the quit is refused and no
// start-up history is written; another answer goes on and writes it.
TEST_F(ApplicationQuit, UnsavedDocumentsAnsweredNoRefuseAndWriteNoHistory) {
  AddDocument(u"Z:\\docs\\a.bdd", false);
  AddDocument(u"Z:\\docs\\b.bdd", false);
  answer = 7;
  Run(u"DRAV_ONQUERYLOGOFF", {});
  EXPECT_FALSE(CanUnload());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, core::kUnsavedQuitText);
  EXPECT_EQ(boxes[0].style, 0x134u);
  EXPECT_EQ(RegistryLong(kHistoryKey, u"PreFileNumber"), std::nullopt);

  answer = 6;
  Run(u"DRAV_ONQUERYLOGOFF", {});
  EXPECT_TRUE(CanUnload());
  EXPECT_EQ(RegistryLong(kHistoryKey, u"PreFileNumber"), 2u);
}

// An unload a macro asked for, with a window editing a reference figure:
// the code is kept for the macro and nothing is shown.
TEST_F(ApplicationQuit, AMacrosUnloadWithAReferenceEditingWindowKeepsTheCode) {
  FakeScriptObject& document = AddDocument(u"Z:\\docs\\a.bdd", true);
  AddWindow(document, 3);
  root.Property(u"IsQuitFromMacro", BooleanValue(true));
  root.Property(u"CanUnload", BooleanValue(true));
  EXPECT_EQ(Run(u"DRAV_ONQUERYUNLOADAPP", {ScriptArg::InitLong(1)}), 0);
  EXPECT_FALSE(CanUnload());
  EXPECT_EQ(core::QuitRefusalCode(), core::kReferenceEditingUnloadRefused);
  EXPECT_TRUE(boxes.empty());
}

// Ten documents that may close: nine names in the history (the first one
// gives way), a document without a path is not listed; the first-run
// marker and the hidden-dialog record are written.
TEST_F(ApplicationQuit, TheUnloadKeepsNineNamesTheMarkerAndTheHiddenDialogs) {
  AddDocument(u"Z:\\nowhere.bdd", true, u"");
  for (int i = 1; i <= 10; ++i) {
    const std::string digits = std::to_string(i);
    AddDocument(u"Z:\\docs\\d" + std::u16string(digits.begin(), digits.end()) + u".bdd", true);
  }
  core::HiddenDialogIds().fill(core::kHiddenDialogListEnd);
  core::HiddenDialogIds()[0] = 172;
  core::HiddenDialogIds()[1] = 224;
  EXPECT_EQ(Run(u"DRAV_ONQUERYUNLOADAPP", {ScriptArg::InitLong(1)}), 0);
  EXPECT_TRUE(CanUnload());
  EXPECT_EQ(RegistryLong(kHistoryKey, u"PreFileNumber"), 9u);
  for (int i = 1; i <= 9; ++i) {
    const std::string value = std::to_string(i);
    const std::string name = std::to_string(i + 1);
    EXPECT_EQ(RegistryText(kHistoryKey, std::u16string(value.begin(), value.end()).c_str()),
              u"Z:\\docs\\d" + std::u16string(name.begin(), name.end()) + u".bdd");
  }
  EXPECT_EQ(RegistryLong(kFirstRunKey, u"FirstFlag"), 1u);
  // Record 5019: a block of 80 bytes (an 82-byte block with its length),
  // the twenty entries as they stood.
  const auto stored = coretest::StoredBytes(core::kHiddenDialogsRecord, 1);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 84u);
  EXPECT_EQ(shared::ReadU16LE(&(*stored)[0]), 5);
  EXPECT_EQ(shared::ReadU16LE(&(*stored)[2]), 80);
  EXPECT_EQ(shared::ReadI32LE(&(*stored)[4]), 172);
  EXPECT_EQ(shared::ReadI32LE(&(*stored)[8]), 224);
  for (size_t i = 2; i < 20; ++i) EXPECT_EQ(shared::ReadI32LE(&(*stored)[4 + 4 * i]), -1);
  EXPECT_EQ(core::HiddenDialogIds()[0], core::kHiddenDialogListEnd);
}

// A document edited for the word processor tells its master, at the
// unload, that the editing ended (2, 0) when the master accepted the
// document, else that it failed (0, 0).
TEST_F(ApplicationQuit, TheMasterOfTransparentEditingLearnsHowTheEditingEnded) {
  static std::vector<std::pair<WPARAM, LPARAM>> heard;
  const WNDPROC proc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == RegisterWindowMessageW(u"BWTransparencyEdit")) {
      heard.emplace_back(wParam, lParam);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  };
  HWND master = BwCreateOutsideWindow(static_cast<DWORD>(getpid()) + 1, proc);
  FakeScriptObject& document = AddDocument(u"Z:\\docs\\figure.doc", true);
  document.Property(u"xdeVizarud9Exec", BooleanValue(true));
  document.Property(u"xbwTEMngMasterWnd", LongValue(static_cast<int32_t>(BwHandleValue(master))));
  document.Property(u"xbwTEMngMessageID",
                    LongValue(static_cast<int32_t>(RegisterWindowMessageW(u"BWTransparencyEdit"))));
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "accepted" : "not accepted");
    heard.clear();
    document.Property(u"xbwTEMngIACorRT", BooleanValue(accepted));
    EXPECT_EQ(Run(u"DRAV_ONQUERYUNLOADAPP", {ScriptArg::InitLong(1)}), 0);
    const std::pair<WPARAM, LPARAM> told{accepted ? 2 : 0, 0};
    EXPECT_EQ(heard, (std::vector<std::pair<WPARAM, LPARAM>>{told}));
  }
  DestroyWindow(master);
}

// With the print switch of this start the toolbar layout is not saved.
TEST_F(ApplicationQuit, ThePrintStartKeepsTheToolbarLayoutUnsaved) {
  AddDocument(u"Z:\\docs\\a.bdd", true);
  for (bool print : {false, true}) {
    SCOPED_TRACE(print);
    SetCommandLine(print ? u"/P a.bdd" : u"a.bdd");
    core::ParseCommandLine(0);
    const size_t saved = toolBars->CallsOf(u"SaveLayout").size();
    Run(u"DRAV_ONQUERYUNLOADAPP", {ScriptArg::InitLong(1)});
    EXPECT_EQ(toolBars->CallsOf(u"SaveLayout").size() - saved, print ? 0u : 1u);
  }
}

// Kind 1 with three unsaved documents: cancel on the second leaves the
// third unasked and makes the first current again.
TEST_F(ApplicationQuit, CancelOnTheSecondDocumentLeavesTheThirdAndRestoresTheFirst) {
  FakeScriptObject& first = AddDocument(u"Z:\\docs\\a.bdd", false);
  AddDocument(u"Z:\\docs\\b.bdd", false);
  FakeScriptObject& third = AddDocument(u"Z:\\docs\\c.bdd", false);
  answers = {6, 2};
  EXPECT_EQ(core::ConfirmCloseAllDocuments(core::kCloseAsking), 0);
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(core::QuitRefusalCode(), core::kSaveRefused);
  const std::vector<IScriptObject*> puts = CurrentPuts();
  ASSERT_FALSE(puts.empty());
  EXPECT_EQ(puts.back(), &first);
  for (IScriptObject* put : puts) EXPECT_NE(put, &third);
  EXPECT_TRUE(third.CallsOf(u"Save").empty());
}

// Kind 3 closes unsaved documents without a message; a saved document is
// never asked, whatever the kind.
TEST_F(ApplicationQuit, DiscardingAsksNothingAndSavedDocumentsAreNeverAsked) {
  AddDocument(u"Z:\\docs\\a.bdd", false);
  EXPECT_EQ(core::ConfirmCloseAllDocuments(core::kCloseDiscarding), 1);
  EXPECT_TRUE(boxes.empty());
  list[0]->Property(u"Saved", BooleanValue(true));
  const size_t madeCurrent = CurrentPuts().size();
  for (int32_t kind : {1, 2, 3, 7}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(core::ConfirmCloseDocument(list[0], kind), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(CurrentPuts().size(), madeCurrent);
  }
}

// A document an outside tool handed over is released and the tool told
// through the named event of its full name ("\\" made "/").
TEST_F(ApplicationQuit, TheOutsideToolLearnsThroughItsEventThatTheDocumentClosed) {
  FakeScriptObject& document = AddDocument(u"Z:\\docs\\a.bdd", true);
  document.Property(u"xbwBAM", BooleanValue(true));
  document.Property(u"xbwSpecialBAM", BooleanValue(false));
  document.Property(u"xbwFullName", TextValue(u"C:\\tool\\plan.bdd"));
  document.On(u"xbwReleaseDocumentHandle", [](const auto&, SprValue*) {});
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "C:/tool/plan.bdd");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(Run(u"DRAV_ONQUERYUNLOADAPP", {ScriptArg::InitLong(1)}), 0);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
  EXPECT_EQ(document.CallsOf(u"xbwReleaseDocumentHandle").size(), 1u);
  EXPECT_TRUE(document.Get(u"xbwSpecialBAM").ToBoolean());
  CloseHandle(event);
}

}  // namespace quittest
