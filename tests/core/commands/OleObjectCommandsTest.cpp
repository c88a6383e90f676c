// The commands on embedded objects: the object frame and insert-object
// dialogs (answered for the user), the sibling applications' classes
// inserted by ProgID when their class is registered, the verbs of the
// selected object, its conversion inside a document backup, and the reset
// of its aspect ratio.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLayer.h"
#include "ConvertObjectDialog.h"
#include "FrameTestSupport.h"
#include "InsertObjectDialog.h"
#include "ObjectFrameDialog.h"
#include "OleObjectCommands.h"
#include "ProcessStateGuard.h"
#include "bwpre/Errors.h"
#include "com/ComApi.h"
#include "outside/EmbedServer.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::IntegersOf;
using coretest::kMissing;
using coretest::LongValue;
using coretest::TextOf;
using frametest::AnswerLong;
using frametest::AnswerObject;

constexpr char16_t kNoObjectText[] = u"no object made";
constexpr char16_t kNotRegisteredText[] = u"class not registered";

class OleObjectCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {0x02020B18, 4, u"Error", kNoObjectText, 0xB18, 1, u"", 0},
        {0x020311B1, 4, u"Error", kNotRegisteredText, 0x11B1, 2, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    oleObjects = &Object();
    document->On(u"OLEObjects",
                 [this](const auto&, SprValue* result) { AnswerObject(result, oleObjects); });
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue*) {
      methods.push_back(SprToInteger(args.at(0)));
    });
    for (const char16_t* name :
         {u"xbwBackupStart", u"xbwBackupFinalize", u"xbwBackupRecover", u"Redraw"}) {
      Log(*document, name);
    }
    range = &Object();
    document->ObjectProperty(u"Range", range);
    Log(*range, u"ClearSelect");
    range->On(u"IsSelectedElement",
              [this](const std::vector<const SprValue*>& args, SprValue* result) {
                AnswerLong(result, SprToInteger(args.at(0)) == selectedElement ? 1 : 0);
              });
    window = &Global(u"Window");
    panes = &Object();
    pane = &Object();
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    pane->Property(u"ViewPage", LongValue(3));
    // The component answers Nothing when no object is selected or made.
    oleObjects->On(u"SelectedOLEObject",
                   [this](const auto&, SprValue* result) { AnswerObject(result, selected); });
    for (const char16_t* name : {u"Add", u"AddFromFile"}) {
      oleObjects->On(name, [this](const auto&, SprValue* result) { AnswerObject(result, made); });
    }
    made = &Object();
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(dialog.GetTemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // Drops the calls noted so far (their texts released).
  static void ForgetCalls(FakeScriptObject& object) {
    for (coretest::FakeCall& call : object.calls) {
      for (shared::ScriptValue& arg : call.args) arg.Clear();
    }
    object.calls.clear();
  }
  // Notes each call of the member in the shared log.
  void Log(FakeScriptObject& object, const char16_t* name) {
    object.On(name, [this, name](const auto&, SprValue*) { log.emplace_back(name); });
  }
  // An object selected in the document, with an edit item of its own.
  FakeScriptObject& SelectObject(const char16_t* progId) {
    selected = &Object();
    selected->Property(u"ProgID", coretest::TextValue(progId));
    item = &Object();
    item->Property(u"ProgID", coretest::TextValue(progId));
    selected->On(u"xbwCreateEditItem",
                 [this](const auto&, SprValue* result) { AnswerObject(result, item); });
    for (const char16_t* name : {u"xbwReleaseEditItem", u"DoVerb", u"SetDefaultRatio"}) {
      Log(*selected, name);
    }
    selected->Property(u"Verbs", LongValue(2));
    for (const char16_t* name : {u"Convert", u"ActivateAs", u"DisplayAsIcon", u"xbwUpdateOnEdit"}) {
      Log(*item, name);
    }
    return *selected;
  }
  template <typename Dialog, typename Fill>
  void Reply(Fill fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      fill(dynamic_cast<Dialog&>(dialog));
      return IDOK;
    };
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* oleObjects = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  FakeScriptObject* selected = nullptr;
  FakeScriptObject* item = nullptr;
  FakeScriptObject* made = nullptr;
  int32_t selectedElement = 0;
  std::vector<std::u16string> log;
  std::vector<int32_t> methods;
  std::function<INT_PTR(CDialog&)> reply;
  std::vector<UINT> shownIds;
};

// A sibling application's command inserts a new object of its class on the
// displayed page, placed by the component, when the class is registered;
// otherwise it says so and inserts nothing.
TEST_F(OleObjectCommands, ASiblingClassIsInsertedOnlyWhenItsProgIDIsRegistered) {
  struct Case {
    uint32_t command;
    const char16_t* progId;
  };
  const Case cases[] = {
      {2713, u"KRX.Document.1"}, {2714, u"BXW.Document"},    {2715, u"PMR.WorkSheet"},
      {2716, u"BWOrnat.Art"},    {2717, u"ZADA.Document.3"}, {3336, u"BWKALO.Document"},
  };
  testsupport::ProcessStateGuard guard;
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  guard.AtEnd(CoUninitialize);
  constexpr CLSID kSibling = com::MakeGuid("7D3E2A10-4C5B-4E61-9F72-0A1B2C3D4E5F");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ForgetCalls(*oleObjects);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandCancelled);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{kNotRegisteredText});
    EXPECT_TRUE(oleObjects->CallsOf(u"Add").empty());

    const StandInEmbedProgID registered(c.progId, kSibling);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_TRUE(boxes.empty());
    const auto adds = oleObjects->CallsOf(u"Add");
    ASSERT_EQ(adds.size(), 1u);
    const std::vector<shared::ScriptValue>& args = adds[0]->args;
    ASSERT_EQ(args.size(), 10u);
    EXPECT_EQ(args[0].ToLong(), 3);
    for (size_t i = 1; i <= 4; ++i) EXPECT_TRUE(args[i].IsMissing()) << i;
    EXPECT_EQ(TextOf(args[5]), c.progId);
    EXPECT_EQ(SprTypeOf(args[6].tag), static_cast<uint32_t>(kSprTypeBoolean));
    EXPECT_FALSE(args[6].ToBoolean());
    EXPECT_EQ(TextOf(args[7]), u"");
    EXPECT_EQ(args[8].ToLong(), 0);
    EXPECT_TRUE(args[9].IsMissing());
  }
}

// A displayed page that cannot be read puts the new object on page 1.
TEST_F(OleObjectCommands, AnUnreadablePagePutsTheNewObjectOnPageOne) {
  testsupport::ProcessStateGuard guard;
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  guard.AtEnd(CoUninitialize);
  const StandInEmbedProgID registered(u"PMR.WorkSheet",
                                      com::MakeGuid("7D3E2A11-4C5B-4E61-9F72-0A1B2C3D4E5F"));
  pane->On(u"ViewPage", [](const auto&, SprValue*) { SprRaiseError(SprErrIllegalCall); });
  EXPECT_EQ(core::RunCommand(2715), shared::kCommandDone);
  const auto adds = oleObjects->CallsOf(u"Add");
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0]->args.at(0).ToLong(), 1);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OleObjectCommands, TheVerbCommandsRunTheirVerbOnTheSelectedObjectOnly) {
  // Without a selected object verb 7 (command 240) does nothing.
  EXPECT_EQ(core::RunCommand(240), shared::kCommandDone);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(boxes.empty());
  SelectObject(u"PMR.WorkSheet");
  const std::pair<uint32_t, int32_t> verbs[] = {{234, 1}, {240, 7}, {249, 16}};
  for (const auto& [command, verb] : verbs) {
    SCOPED_TRACE(command);
    ForgetCalls(*selected);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    const auto calls = selected->CallsOf(u"DoVerb");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(IntegersOf(*calls[0]), std::vector<int32_t>{verb});
  }
  // 38 reads the verbs, then runs the default verb (its argument omitted).
  ForgetCalls(*selected);
  EXPECT_EQ(core::RunCommand(38), shared::kCommandDone);
  ASSERT_EQ(selected->calls.size(), 2u);
  EXPECT_EQ(selected->calls[0].member, u"VERBS");
  EXPECT_EQ(selected->calls[1].member, u"DOVERB");
  EXPECT_EQ(IntegersOf(selected->calls[1]), std::vector<int32_t>{kMissing});
}

// A selected picture or element of kind 40 or 38 has its ratio reset by
// the component's methods 6094, 6097 and 6095; an embedded object by its
// own "SetDefaultRatio" and a redraw, whose failures are reported.
TEST_F(OleObjectCommands, TheAspectRatioResetTakesTheComponentsMethodsForItsOwnElements) {
  SelectObject(u"PMR.WorkSheet");
  for (const int32_t kind : {38, 40}) {
    SCOPED_TRACE(kind);
    selectedElement = kind;
    methods.clear();
    log.clear();
    EXPECT_EQ(core::RunCommand(1793), shared::kCommandDone);
    EXPECT_EQ(methods, (std::vector<int32_t>{6094, 6097, 6095}));
    EXPECT_TRUE(selected->CallsOf(u"SetDefaultRatio").empty());
  }
  selectedElement = 0;
  methods.clear();
  log.clear();
  EXPECT_EQ(core::RunCommand(1793), shared::kCommandDone);
  EXPECT_TRUE(methods.empty());
  EXPECT_EQ(log, (std::vector<std::u16string>{u"SetDefaultRatio", u"Redraw"}));
  // A failing call is reported and stops the command.
  selected->On(u"SetDefaultRatio",
               [](const auto&, SprValue*) { SprRaiseError(SprErrIllegalCall); });
  log.clear();
  EXPECT_EQ(core::RunCommand(1793), shared::kCommandCancelled);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(log.empty());
  // Nothing selected: nothing to reset.
  selected = nullptr;
  boxes.clear();
  EXPECT_EQ(core::RunCommand(1793), shared::kCommandCancelled);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OleObjectCommands, AConversionIsOneBackupStepOfTheChosenAction) {
  struct Case {
    core::ConvertAction action;
    const char16_t* chosen;
    std::vector<std::u16string> log;
    bool asIcon;
  };
  const Case cases[] = {
      {core::ConvertAction::Convert,
       u"KRX.Document.1",
       {u"xbwBackupStart", u"Convert", u"DisplayAsIcon", u"xbwUpdateOnEdit", u"xbwBackupFinalize"},
       false},
      // The same class (compared without regard to case) is not converted.
      {core::ConvertAction::ConvertAsIcon,
       u"pmr.worksheet",
       {u"xbwBackupStart", u"DisplayAsIcon", u"xbwUpdateOnEdit", u"xbwBackupFinalize"},
       true},
      {core::ConvertAction::ActivateAs,
       u"KRX.Document.1",
       {u"xbwBackupStart", u"ActivateAs", u"DisplayAsIcon", u"xbwUpdateOnEdit",
        u"xbwBackupFinalize"},
       false},
      {core::ConvertAction::ActivateAsIcon,
       u"KRX.Document.1",
       {u"xbwBackupStart", u"ActivateAs", u"DisplayAsIcon", u"xbwUpdateOnEdit",
        u"xbwBackupFinalize"},
       true},
  };
  SelectObject(u"PMR.WorkSheet");
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    log.clear();
    ForgetCalls(*item);
    std::u16string offered;
    Reply<core::CConvertObjectDialog>([&](core::CConvertObjectDialog& d) {
      offered = d.m_progId;
      d.m_action = c.action;
      d.m_progId = c.chosen;
      d.m_iconFile = u"icons.dll";
      d.m_iconIndex = 4;
      d.m_iconLabel = u"Sheet";
    });
    EXPECT_EQ(core::RunCommand(37), shared::kCommandDone);
    EXPECT_EQ(offered, u"PMR.WorkSheet");
    EXPECT_EQ(log, c.log);
    const auto icon = item->CallsOf(u"DisplayAsIcon");
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0]->args.at(0).ToBoolean(), c.asIcon);
    if (c.asIcon) {
      ASSERT_EQ(icon[0]->args.size(), 4u);
      EXPECT_EQ(TextOf(icon[0]->args[1]), u"icons.dll");
      EXPECT_EQ(icon[0]->args[2].ToLong(), 4);
      EXPECT_EQ(TextOf(icon[0]->args[3]), u"Sheet");
    }
    const auto update = item->CallsOf(u"xbwUpdateOnEdit");
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(IntegersOf(*update[0]), std::vector<int32_t>{0});
  }
  // A cancelled dialog lets the edit item go and changes nothing.
  log.clear();
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(37), shared::kCommandCancelled);
  EXPECT_EQ(log, std::vector<std::u16string>{u"xbwReleaseEditItem"});
  // Nothing selected: no dialog.
  selected = nullptr;
  shownIds.clear();
  EXPECT_EQ(core::RunCommand(37), shared::kCommandCancelled);
  EXPECT_TRUE(shownIds.empty());
}

// A conversion that fails after the backup began puts the document back,
// lets the edit item go and passes its error on (reported once by the
// command layer).
TEST_F(OleObjectCommands, AFailingConversionRecoversTheBackupThenReleasesTheEditItem) {
  SelectObject(u"PMR.WorkSheet");
  item->On(u"Convert", [this](const auto&, SprValue*) {
    log.emplace_back(u"Convert");
    SprRaiseError(SprErrIllegalCall);
  });
  Reply<core::CConvertObjectDialog>(
      [](core::CConvertObjectDialog& d) { d.m_progId = u"KRX.Document.1"; });
  EXPECT_EQ(core::RunCommand(37), shared::kCommandCancelled);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"xbwBackupStart", u"Convert", u"xbwBackupRecover",
                                              u"xbwReleaseEditItem"}));
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(OleObjectCommands, TheObjectFrameDialogInsertsANewObjectOrOneFromAFile) {
  Reply<core::CObjectFrameDialog>([](core::CObjectFrameDialog& d) {
    d.m_progId = u"KRX.Document.1";
    d.m_displayAsIcon = true;
    d.m_iconFile = u"krx.exe";
    d.m_iconIndex = 2;
    d.m_iconLabel = u"Text";
  });
  EXPECT_EQ(core::RunCommand(85), shared::kCommandDone);
  EXPECT_EQ(shownIds, std::vector<UINT>{core::kObjectFrameDialogId});
  EXPECT_EQ(log, std::vector<std::u16string>{u"ClearSelect"});
  auto adds = oleObjects->CallsOf(u"Add");
  ASSERT_EQ(adds.size(), 1u);
  ASSERT_EQ(adds[0]->args.size(), 10u);
  EXPECT_EQ(adds[0]->args[0].ToLong(), 3);
  EXPECT_EQ(TextOf(adds[0]->args[5]), u"KRX.Document.1");
  EXPECT_TRUE(adds[0]->args[6].ToBoolean());
  EXPECT_EQ(TextOf(adds[0]->args[7]), u"krx.exe");
  EXPECT_EQ(adds[0]->args[8].ToLong(), 2);
  EXPECT_EQ(TextOf(adds[0]->args[9]), u"Text");
  EXPECT_TRUE(boxes.empty());

  // From a file, linked; the component makes no object: said, still done.
  made = nullptr;
  Reply<core::CObjectFrameDialog>([](core::CObjectFrameDialog& d) {
    d.m_fromFile = true;
    d.m_link = true;
    d.m_filePath = u"Z:\\sheet.pmr";
  });
  EXPECT_EQ(core::RunCommand(85), shared::kCommandDone);
  const auto files = oleObjects->CallsOf(u"AddFromFile");
  ASSERT_EQ(files.size(), 1u);
  ASSERT_EQ(files[0]->args.size(), 11u);
  EXPECT_EQ(TextOf(files[0]->args[5]), u"Z:\\sheet.pmr");
  EXPECT_TRUE(files[0]->args[6].ToBoolean());
  EXPECT_FALSE(files[0]->args[7].ToBoolean());
  EXPECT_EQ(Texts(), std::vector<std::u16string>{kNoObjectText});
  EXPECT_EQ(oleObjects->CallsOf(u"Add").size(), 1u);

  // Cancelled: nothing inserted.
  reply = nullptr;
  ForgetCalls(*oleObjects);
  EXPECT_EQ(core::RunCommand(85), shared::kCommandCancelled);
  EXPECT_TRUE(oleObjects->CallsOf(u"Add").empty());
  EXPECT_TRUE(oleObjects->CallsOf(u"AddFromFile").empty());
}

TEST_F(OleObjectCommands, TheInsertObjectDialogGetsTheCollectionAndFinishesThroughTheComponent) {
  IScriptObject* given = nullptr;
  std::u16string own;
  Reply<core::CInsertObjectDialog>([&](core::CInsertObjectDialog& d) {
    given = d.m_oleObjects;
    own = d.m_ownProgId;
  });
  EXPECT_EQ(core::RunCommand(36), shared::kCommandDone);
  EXPECT_EQ(given, oleObjects);
  EXPECT_EQ(own, u"DRAVIK.Document.9");
  EXPECT_EQ(methods, std::vector<int32_t>{10004});
  methods.clear();
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(36), shared::kCommandCancelled);
  EXPECT_TRUE(methods.empty());
}

TEST_F(OleObjectCommands, APictureFileIsInsertedAtThePointOrTheFailureReported) {
  EXPECT_EQ(core::InsertPictureFromFile(12.5, 40.0, u"Z:\\a.png"), 1);
  EXPECT_EQ(log, std::vector<std::u16string>{u"ClearSelect"});
  const auto files = oleObjects->CallsOf(u"AddFromFile");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0]->args[0].ToLong(), 3);
  EXPECT_EQ(files[0]->args[1].ToReal(), 12.5);
  EXPECT_EQ(files[0]->args[2].ToReal(), 40.0);
  EXPECT_TRUE(files[0]->args[3].IsMissing());
  EXPECT_EQ(TextOf(files[0]->args[5]), u"Z:\\a.png");
  made = nullptr;
  EXPECT_EQ(core::InsertPictureFromFile(0, 0, u"Z:\\b.png"), 0);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{kNoObjectText});
  boxes.clear();
  oleObjects->On(u"AddFromFile", [](const auto&, SprValue*) { SprRaiseError(SprErrIllegalCall); });
  EXPECT_EQ(core::InsertPictureFromFile(0, 0, u"Z:\\c.png"), 0);
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
