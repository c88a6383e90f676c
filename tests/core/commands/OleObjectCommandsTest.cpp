// The commands on embedded objects: the object frame and insert-object
// dialogs (answered for the user), the sibling applications' classes
// inserted by ProgID when their class is registered, the verbs of the
// selected object, its conversion inside a document backup, and the reset
// of its aspect ratio.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLayer.h"
#include "ConvertDialog.h"
#include "FrameTestSupport.h"
#include "InsertObjectDialog.h"
#include "LinksDialog.h"
#include "ObjectFrameDialog.h"
#include "OleObjectCommands.h"
#include "ProcessStateGuard.h"
#include "bwpre/Errors.h"
#include "com/ComApi.h"
#include "outside/EmbedServer.h"
#include "win/Clipboard.h"
#include "win/ListControls.h"
#include "win/Registry.h"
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

  // Classes that read the edit item's data format, listed in the registry
  // in an order other than the sorted one of their user types, and the
  // item's own class.
  void RegisterConversionClasses() {
    struct Class {
      const char16_t* clsid;
      const char16_t* progId;
      const char16_t* userType;
      bool readWritable;
    };
    const Class classes[] = {
        {u"{B5200001-0000-0000-0000-000000000001}", u"PMR.WorkSheet", u"Work sheet", true},
        {u"{B5200001-0000-0000-0000-000000000002}", u"KRX.Document.1", u"Zebra image", true},
        {u"{B5200001-0000-0000-0000-000000000003}", u"BwCmd.Alpha", u"Alpha image", false},
    };
    for (const Class& c : classes) {
      const std::u16string key = std::u16string(u"CLSID\\") + c.clsid;
      const std::u16string progId = c.progId;
      win::RegWriteString(HKEY_CLASSES_ROOT, key, nullptr, c.userType);
      win::RegWriteString(HKEY_CLASSES_ROOT, key + u"\\Insertable", nullptr, u"");
      win::RegWriteString(HKEY_CLASSES_ROOT, key + u"\\ProgID", nullptr, c.progId);
      win::RegWriteString(HKEY_CLASSES_ROOT, progId + u"\\CLSID", nullptr, c.clsid);
      win::RegWriteString(HKEY_CLASSES_ROOT, key + u"\\Conversion\\Readable\\Main", nullptr,
                          kConversionFormat);
      if (c.readWritable) {
        win::RegWriteString(HKEY_CLASSES_ROOT, key + u"\\Conversion\\Readwritable\\Main", nullptr,
                            kConversionFormat);
      }
      conversionGuard_.AtEnd([key, progId] {
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
        RegDeleteTreeW(HKEY_CLASSES_ROOT, progId.c_str());
      });
    }
    item->Property(u"MainUserTypeName", coretest::TextValue(u"Work sheet"));
    item->Property(u"DocFormat",
                   LongValue(static_cast<int32_t>(RegisterClipboardFormatW(kConversionFormat))));
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  // The user's session with the convert dialog (its window made and
  // initialised by the run): the page, the class
  // clicked in its list (null keeps the object's own), the icon box
  // clicked, then OK. What the dialog read of the item is forgotten: the
  // log holds what the command did after.
  void ConvertThrough(int page, const char16_t* userType, bool asIcon) {
    reply = [this, page, userType, asIcon](CDialog& shown) -> INT_PTR {
      auto& dialog = dynamic_cast<core::CBxConvertDialog&>(shown);
      if (page != 0) dialog.SetActivePage(page);
      Pump();
      // The notifications the clicks send: the dialog's own clicks are the
      // convert dialog's tests'.
      HWND pageWindow = dialog.GetPage(page)->GetSafeHwnd();
      HWND list = GetDlgItem(pageWindow, 3024);
      if (userType) {
        const LRESULT at = SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(userType));
        EXPECT_GE(at, 0);
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
        SendMessageW(pageWindow, WM_COMMAND, MAKEWPARAM(3024, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
      }
      if (asIcon) {
        dialog.FindItem(3022)->SendMessage(BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(3022, BN_CLICKED), 0);
      }
      SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      ForgetCalls(*item);
      log.clear();
      return IDOK;
    };
  }

  static constexpr char16_t kConversionFormat[] = u"BwCmdConversionFormat";
  testsupport::ProcessStateGuard conversionGuard_;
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
    int page;
    const char16_t* clicked;  // null: the object's own class
    bool iconClicked;
    const char16_t* converted;  // null: nothing converted
    std::vector<std::u16string> log;
  };
  const Case cases[] = {
      // The sorted list shows "Alpha image", "Work sheet", "Zebra image";
      // the classes were listed in the registry's order.
      {0,
       u"Zebra image",
       false,
       u"KRX.Document.1",
       {u"xbwBackupStart", u"Convert", u"DisplayAsIcon", u"xbwUpdateOnEdit", u"xbwBackupFinalize"}},
      {0,
       u"Alpha image",
       false,
       u"BwCmd.Alpha",
       {u"xbwBackupStart", u"Convert", u"DisplayAsIcon", u"xbwUpdateOnEdit", u"xbwBackupFinalize"}},
      // The object's own class: nothing converted, the icon applied.
      {0,
       nullptr,
       true,
       nullptr,
       {u"xbwBackupStart", u"DisplayAsIcon", u"xbwUpdateOnEdit", u"xbwBackupFinalize"}},
      {1,
       u"Zebra image",
       false,
       u"KRX.Document.1",
       {u"xbwBackupStart", u"ActivateAs", u"DisplayAsIcon", u"xbwUpdateOnEdit",
        u"xbwBackupFinalize"}},
  };
  SelectObject(u"PMR.WorkSheet");
  RegisterConversionClasses();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << (c.clicked ? " clicked" : " own"));
    ConvertThrough(c.page, c.clicked, c.iconClicked);
    EXPECT_EQ(core::RunCommand(37), shared::kCommandDone);
    EXPECT_EQ(log, c.log);
    for (const char16_t* name : {u"Convert", u"ActivateAs"}) {
      for (const auto* call : item->CallsOf(name)) {
        ASSERT_NE(c.converted, nullptr);
        EXPECT_EQ(TextOf(call->args.at(0)), c.converted);
      }
    }
    const auto icon = item->CallsOf(u"DisplayAsIcon");
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0]->args.at(0).ToBoolean(), c.iconClicked);
    if (c.iconClicked) {
      // The class's icon source (it names none: OLE2.DLL's first) and its
      // full user type.
      ASSERT_EQ(icon[0]->args.size(), 4u);
      EXPECT_EQ(TextOf(icon[0]->args[1]), u"OLE2.DLL");
      EXPECT_EQ(icon[0]->args[2].ToLong(), 0);
      EXPECT_EQ(TextOf(icon[0]->args[3]), u"Work sheet");
    }
    const auto update = item->CallsOf(u"xbwUpdateOnEdit");
    ASSERT_EQ(update.size(), 1u);
    EXPECT_EQ(IntegersOf(*update[0]), std::vector<int32_t>{0});
    ForgetCalls(*item);
  }
  // A cancelled dialog lets the edit item go and changes nothing.
  reply = [this](CDialog&) -> INT_PTR {
    ForgetCalls(*item);
    log.clear();
    return IDCANCEL;
  };
  EXPECT_EQ(core::RunCommand(37), shared::kCommandCancelled);
  EXPECT_EQ(log, std::vector<std::u16string>{u"xbwReleaseEditItem"});
  // Nothing selected: no dialog.
  selected = nullptr;
  shownIds.clear();
  EXPECT_EQ(core::RunCommand(37), shared::kCommandCancelled);
  EXPECT_TRUE(shownIds.empty());
}

// An object shown as an icon: activated as another class on page 1 it
// shows its content (page 1 takes the icon box away); kept on page 0 it
// stays its own icon.
TEST_F(OleObjectCommands, AnIconObjectKeepsItsIconOnPageZeroAndShowsItsContentWhenActivatedAs) {
  SelectObject(u"PMR.WorkSheet");
  RegisterConversionClasses();
  item->Property(u"IconFileName", coretest::TextValue(u"C:\\icons\\sheet.dll"));
  item->Property(u"IconLabel", coretest::TextValue(u"Sheet"));
  item->Property(u"IconIndex", LongValue(2));
  // Read, the object answers that it shows as an icon; called, it is noted.
  item->On(u"DisplayAsIcon", [this](const auto& args, SprValue* result) {
    if (args.empty()) {
      shared::ScriptValue shown = LongValue(1);
      SprValueCopy(result, &shown);
      return;
    }
    log.emplace_back(u"DisplayAsIcon");
  });
  ConvertThrough(1, u"Zebra image", false);
  EXPECT_EQ(core::RunCommand(37), shared::kCommandDone);
  EXPECT_EQ(log, (std::vector<std::u16string>{u"xbwBackupStart", u"ActivateAs", u"DisplayAsIcon",
                                              u"xbwUpdateOnEdit", u"xbwBackupFinalize"}));
  std::vector<const coretest::FakeCall*> shown;
  for (const auto* call : item->CallsOf(u"DisplayAsIcon"))
    if (!call->args.empty()) shown.push_back(call);
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(shown[0]->args.size(), 1u);
  EXPECT_FALSE(shown[0]->args[0].ToBoolean());
  // Kept on page 0 with its own class, it stays an icon: its own.
  ForgetCalls(*item);
  ConvertThrough(0, nullptr, false);
  EXPECT_EQ(core::RunCommand(37), shared::kCommandDone);
  shown.clear();
  for (const auto* call : item->CallsOf(u"DisplayAsIcon"))
    if (!call->args.empty()) shown.push_back(call);
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_EQ(shown[0]->args.size(), 4u);
  EXPECT_TRUE(shown[0]->args[0].ToBoolean());
  EXPECT_EQ(TextOf(shown[0]->args[1]), u"C:\\icons\\sheet.dll");
  EXPECT_EQ(shown[0]->args[2].ToLong(), 2);
}

// The chosen class replaces the object's only when its ProgID differs in
// more than letter case.
TEST_F(OleObjectCommands, AProgIdDifferingOnlyInCaseIsNoConversion) {
  struct Case {
    const char16_t* clicked;  // null: the object's own class
    std::vector<std::u16string> log;
  };
  const Case cases[] = {
      {nullptr, {u"xbwBackupStart", u"DisplayAsIcon", u"xbwUpdateOnEdit", u"xbwBackupFinalize"}},
      {u"Zebra image",
       {u"xbwBackupStart", u"Convert", u"DisplayAsIcon", u"xbwUpdateOnEdit",
        u"xbwBackupFinalize"}},
  };
  SelectObject(u"pmr.worksheet");
  RegisterConversionClasses();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicked ? "clicked" : "own");
    ConvertThrough(0, c.clicked, false);
    EXPECT_EQ(core::RunCommand(37), shared::kCommandDone);
    EXPECT_EQ(log, c.log);
    ForgetCalls(*item);
  }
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
  RegisterConversionClasses();
  ConvertThrough(0, u"Zebra image", false);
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

namespace olelinkscommand {

// The links command hands the document's objects to the links dialog; the
// dialog's 終了 ends it with 1, after which the component's method 10004
// brings the document up to date.
TEST_F(OleObjectCommands, TheLinksCommandListsTheLinkedObjectsAndFinishesThroughTheComponent) {
  FakeScriptObject* linked[2] = {&Object(), &Object()};
  FakeScriptObject* embedded = &Object();
  for (FakeScriptObject* object : linked) {
    object->Property(u"OLEType", LongValue(1));
    object->Property(u"LinkFileName", coretest::TextValue(u"c:\\docs\\plan.sie"));
    object->Property(u"LinkItemName", coretest::TextValue(u""));
    object->Property(u"MainUserTypeName", coretest::TextValue(u"Stand-in"));
  }
  embedded->Property(u"OLEType", LongValue(0));
  FakeScriptObject* all[] = {linked[0], embedded, linked[1]};
  oleObjects->Property(u"Count", LongValue(3));
  oleObjects->On(u"Item", [all](const std::vector<const SprValue*>& args, SprValue* result) {
    AnswerObject(result, all[SprToInteger(args.at(0)) - 1]);
  });
  size_t rows = 0;
  reply = [&rows](CDialog& shown) -> INT_PTR {
    auto& dialog = dynamic_cast<core::CBxLinksDialog&>(shown);
    rows = dialog.Rows().size();
    // 終了: the dialog's own tests show it ends the dialog with 1.
    return IDOK;
  };
  EXPECT_EQ(core::EditLinks(), shared::kCommandDone);
  EXPECT_EQ(shownIds, std::vector<UINT>{30998});
  EXPECT_EQ(rows, 2u) << "the embedded object has no row";
  EXPECT_EQ(methods, std::vector<int32_t>{10004});
  // A run that does not end with 1 sends nothing.
  methods.clear();
  reply = [](CDialog&) -> INT_PTR { return IDCANCEL; };
  EXPECT_EQ(core::EditLinks(), shared::kCommandCancelled);
  EXPECT_TRUE(methods.empty());
  // A document that answers Nothing for its objects: no dialog, nothing
  // sent.
  document->On(u"OLEObjects", [](const auto&, SprValue* result) { AnswerObject(result, nullptr); });
  shownIds.clear();
  EXPECT_EQ(core::EditLinks(), shared::kCommandCancelled);
  EXPECT_TRUE(shownIds.empty());
  EXPECT_TRUE(methods.empty());
}

}  // namespace olelinkscommand
