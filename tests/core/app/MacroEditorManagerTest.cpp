// The macro editor manager and the ME_ natives: the defaults without an
// outside edit manager, the requests forwarded to one, the run test with
// its two refusal texts, the end of editing and the application
// information record.
#include <gtest/gtest.h>

#include "DialogManager.h"
#include "MacroEditorManager.h"
#include "MacroHostingTestSupport.h"
#include "bwpre/Record.h"
#include "outside/MacroEditManager.h"

namespace editormanagertest {

using coretest::FakeScriptObject;
using coretest::TextOf;
using coretest::TextValue;
using shared::ScriptArg;

class MacroEditorManager : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    RegisterOutsideObjects();
  }
  // Takes the outside edit manager out of the class registry.
  void WithoutEditManager() { RegDeleteTreeW(HKEY_CLASSES_ROOT, outside::kMacroEditManagerProgId); }
  shared::OwnedScriptValue& Call(const char16_t* name, std::vector<ScriptArg> args = {}) {
    answerValue.Clear();
    answerValue.SetEmpty();
    EXPECT_EQ(Run(name, std::move(args), &answerValue), 0) << std::u16string(name).size();
    return answerValue;
  }
  size_t GrayoutCalls(const char16_t* name, uint32_t mode) const {
    return static_cast<size_t>(std::count_if(grayout.begin(), grayout.end(), [&](const auto& c) {
      return c.first == name && c.second == mode;
    }));
  }

  shared::OwnedScriptValue answerValue;
};

TEST_F(MacroEditorManager, WithoutTheOutsideEditManagerTheRequestsAnswerTheirDefaults) {
  WithoutEditManager();
  FakeScriptObject& macro = Object();
  struct Case {
    const char16_t* native;
    bool objectArgument;
    int32_t tag;
    int32_t value;
  };
  const Case cases[] = {
      {u"ME_COUNTMACAPPS", false, kSprTypeLong, 0},
      {u"ME_COUNTDOCMACAPPS", true, kSprTypeLong, 0},
      {u"ME_MACKIND", true, kSprTypeLong, -1},
      {u"ME_QUERYCLOSEMACAPPS", false, kSprTypeBoolean, 1},
      {u"ME_QUERYCLOSEDOCMACAPPS", true, kSprTypeBoolean, 1},
      {u"ME_QUERYCLOSESYSMACAPPS", false, kSprTypeBoolean, 1},
      {u"ME_QUERYDISPOSEDOCMACAPPS", true, kSprTypeBoolean, 1},
      {u"ME_SAVEMACAPPS", false, kSprTypeBoolean, 0},
      {u"ME_SAVEDOCMACAPPS", true, kSprTypeBoolean, 0},
      {u"ME_CHKREADONLY", false, kSprTypeBoolean, 0},
      {u"ME_QUERYENDSESSIONMACAPPS", false, kSprTypeLong, 0},
      {u"ME_CHKSYNTAX", true, kSprTypeEmpty, 0},
      {u"ME_SEARCHMACAPP", true, kSprTypeEmpty, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.native).size());
    std::vector<ScriptArg> args;
    if (c.objectArgument) args.push_back(ScriptArg::InitObject(&macro));
    const shared::OwnedScriptValue& value = Call(c.native, std::move(args));
    ASSERT_EQ(SprTypeOf(value.tag), static_cast<uint32_t>(c.tag));
    if (c.tag != kSprTypeEmpty) EXPECT_EQ(value.ToLong() != 0, c.value != 0);
    if (c.tag == kSprTypeLong) EXPECT_EQ(value.ToLong(), c.value);
  }
  EXPECT_EQ(recorder.Log().find(u"BW.MacroEditManager.2"), std::u16string::npos);
}

// With the outside edit manager the requests reach it in its operations
// and answer what it answers; the manager is attached once.
TEST_F(MacroEditorManager, TheRequestsReachTheOutsideEditManager) {
  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"CountMacroApps", 3);
  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"GetMacroKind", 2);
  FakeScriptObject& macro = Object();
  EXPECT_EQ(Call(u"ME_COUNTMACAPPS").ToLong(), 3);
  EXPECT_EQ(Call(u"ME_MACKIND", {ScriptArg::InitObject(&macro)}).ToLong(), 2);
  Call(u"ME_SHOWSRC", {ScriptArg::InitObject(&macro), ScriptArg::InitLong(12),
                       ScriptArg::InitLong(4), ScriptArg::InitWideString(u"ignored")});
  EXPECT_FALSE(Call(u"ME_QUERYCLOSEMACAPPS").ToBoolean());
  EXPECT_EQ(recorder.Log(),
            u"BW.MacroEditManager.2.Attach(host)\n"
            u"BW.MacroEditManager.2.CountMacroApps()\n"
            u"BW.MacroEditManager.2.GetMacroKind(object)\n"
            u"BW.MacroEditManager.2.ShowSource(object, 12, 4, 0, 0)\n"
            u"BW.MacroEditManager.2.QueryCloseMacroApps()\n");
  core::DestroyMacroEditorManager();
  EXPECT_NE(recorder.Log().find(u"BW.MacroEditManager.2.Detach()"), std::u16string::npos);
}

// The end of an edit leaves gray-out mode 0x0202008A only when no macro
// application is open any more; a start enters it every time.
TEST_F(MacroEditorManager, TheEndOfEditingLeavesTheModeOnlyAtZeroOpenApplications) {
  FakeScriptObject& macro = Object();
  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"CountMacroApps", 1);
  Call(u"ME_NOTIFYSTARTEDIT", {ScriptArg::InitObject(&macro)});
  Call(u"ME_NOTIFYEDITMAC", {ScriptArg::InitObject(&macro)});
  EXPECT_EQ(GrayoutCalls(u"SetGrayoutMode", core::kMacroEditingGrayoutMode), 1u);
  EXPECT_EQ(GrayoutCalls(u"ResetGrayoutMode", core::kMacroEditingGrayoutMode), 0u);
  // The editor calls its host as the native does.
  auto hostOf = reinterpret_cast<outside::EditorHostFn>(
      GetProcAddress(LoadLibraryW(outside::kMacroHostModule), outside::kEditorHostEntry));
  ASSERT_NE(hostOf, nullptr);
  outside::IMacroEditorHost* host = hostOf();
  ASSERT_NE(host, nullptr);
  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"CountMacroApps", 0);
  host->NotifyEditEnd(&macro);
  EXPECT_EQ(GrayoutCalls(u"ResetGrayoutMode", core::kMacroEditingGrayoutMode), 1u);
}

// A modal dialog open and the debugger's project current: both refusals,
// the dialog's first; nothing refuses otherwise.
TEST_F(MacroEditorManager, TheRunTestAnswersBothRefusalsTheDialogFirst) {
  EXPECT_EQ(SprTypeOf(Call(u"ME_CANRUN").tag), static_cast<uint32_t>(kSprTypeEmpty));
  FakeScriptObject& debugProject = Object();
  debugProject.Property(u"Name", TextValue(u"bwmacdbg"));
  projects->ObjectProperty(u"DebugProject", &debugProject);
  core::RaiseModalDialogDepth();
  const std::u16string text = TextOf(Call(u"ME_CANRUN"));
  core::LowerModalDialogDepth();
  EXPECT_EQ(text, std::u16string(core::kDialogOpenRefusal) + core::kDebuggingRefusal);
  EXPECT_EQ(text, u"ダイアログを開いています。マクロをデバッグ中です。");
}

// The application information: its members in their order, "AppID"
// 0x30000 and the two missing values last.
TEST_F(MacroEditorManager, TheApplicationInformationHasItsKeysInOrder) {
  shared::OwnedScriptValue& record = Call(u"ME_GETAPPINFORMATION");
  ASSERT_EQ(SprTypeOf(record.tag), static_cast<uint32_t>(kSprTypeRecord));
  const char16_t* keys[] = {u"AppID", u"OldStyleMacroCaption", u"FormTlb", u"TemplatePath",
                            u"SMFC",  u"SMFCFileName"};
  std::vector<std::u16string> found;
  for (const SprRecordEntry* at = SprArrayFirst(&record.payload); at; at = SprArrayNext(at)) {
    found.push_back(TextOf(*SprCursorKey(at)));
  }
  ASSERT_EQ(found.size(), std::size(keys));
  for (size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(found[i], keys[i]);
  shared::OwnedScriptValue id;
  const ScriptArg key = ScriptArg::InitWideString(u"AppID");
  const ScriptArg* path[] = {&key};
  ASSERT_EQ(shared::TryGetRecordMember(record, &id, 1, path), 0);
  EXPECT_EQ(id.ToLong(), 0x30000);
}

// A debug request runs once the native has returned: the macro is
// debugged inside gray-out mode 0x0202008B and then goes back to its
// editor.
TEST_F(MacroEditorManager, ADebugRequestDebugsTheMacroThenHandsItToTheEditor) {
  FakeScriptObject& macro = Object();
  Call(u"ME_POSTDEBUG", {ScriptArg::InitObject(&macro)});
  EXPECT_TRUE(libraryCalls.empty());
  recorder.Clear();
  BwAdvanceClock(10);
  EXPECT_EQ(libraryCalls, std::vector<std::u16string>{u"MACLIB_DebugMacroObject"});
  EXPECT_EQ(GrayoutCalls(u"SetGrayoutMode", core::kDebuggerGrayoutMode), 1u);
  EXPECT_EQ(GrayoutCalls(u"ResetGrayoutMode", core::kDebuggerGrayoutMode), 1u);
  EXPECT_EQ(recorder.Log(), u"BW.MacroEditManager.2.EditMacro(object, Nothing)\n");
}

}  // namespace editormanagertest
