// The captions of the document windows, the menu bars and what a key
// assignment runs, and the application's view mode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ApplicationViewMode.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "KeyAssignedExecution.h"
#include "MenuBars.h"
#include "StartContext.h"
#include "StartupCommands.h"
#include "WindowCaptions.h"

namespace menubarstest {

using frametest::AnswerLong;
using frametest::AnswerObject;
using frametest::BooleanValue;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextOf;
using frametest::TextValue;
using shared::ScriptArg;

class WindowCaptions : public frametest::FrameTest {
 protected:
  // A document with its windows; the run time's "Documents" holds the
  // documents made so far.
  FakeScriptObject& MakeDocument(const char16_t* name, const char16_t* fullName, int windows) {
    // The collection is made with the first document. Its Item handler reads the open list through
    // the fixture, so documents added later are found without setting it up again.
    if (!documents) {
      documents = &Global(u"Documents");
      documents->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* r) {
        // Scripts count from 1 and the vector from 0. An index outside the list throws instead of
        // answering some other document.
        AnswerObject(r, open.at(static_cast<size_t>(SprToInteger(args.at(0)) - 1)));
      });
    }
    FakeScriptObject& document = Object();
    document.Property(u"Name", TextValue(name));
    document.Property(u"FullName", TextValue(fullName));
    // These starting values describe a saved, editable document in the plain format with no
    // read-only number, so its caption has no additions until a test changes one of them.
    document.Property(u"Type", TextValue(u"DravikV9.0"));
    document.Property(u"Saved", BooleanValue(true));
    document.Property(u"xbwReadOnlyNo", LongValue(0));
    document.Property(u"xbwWindowCount", LongValue(windows));
    FakeScriptObject& information = Object();
    information.Property(u"ReadOnly", BooleanValue(false));
    information.Property(u"Editable", BooleanValue(true));
    document.ObjectProperty(u"Information", &information);
    FakeScriptObject& collection = Object();
    collection.Property(u"Count", LongValue(windows));
    // The list is shared by the Item handler and windowsOf, so a test that reads a caption sees
    // the same window objects that the core writes to.
    auto list = std::make_shared<std::vector<FakeScriptObject*>>();
    for (int i = 0; i < windows; ++i) {
      FakeScriptObject& window = Object();
      // A marker text: a window that still shows it has not been given a caption by the core.
      window.Property(u"Caption", TextValue(u"untouched"));
      window.Property(u"WindowMode", LongValue(1));
      list->push_back(&window);
    }
    collection.On(u"Item", [list](const std::vector<const SprValue*>& args, SprValue* r) {
      AnswerObject(r, list->at(static_cast<size_t>(SprToInteger(args.at(0)) - 1)));
    });
    document.ObjectProperty(u"Windows", &collection);
    windowsOf[&document] = list;
    open.push_back(&document);
    // The count is a stored value, unlike Item, and has to be set again after each document.
    documents->Property(u"Count", LongValue(static_cast<int32_t>(open.size())));
    return document;
  }
  // Windows are counted from 0 here, whereas the collection's Item counts them from 1.
  std::u16string CaptionOf(FakeScriptObject& document, size_t window) {
    return TextOf(windowsOf.at(&document)->at(window)->Get(u"Caption"));
  }
  static void MakeReadOnly(FakeScriptObject& document) {
    FakeScriptObject& information = Information(document);
    // The change reaches the document because its property holds this same object, not a copy.
    information.Property(u"ReadOnly", BooleanValue(true));
  }
  static FakeScriptObject& Information(FakeScriptObject& document) {
    // The cast holds because MakeDocument stores a FakeScriptObject under this name.
    return *static_cast<FakeScriptObject*>(document.Get(u"Information").payload.object);
  }

  FakeScriptObject* documents = nullptr;
  std::vector<FakeScriptObject*> open;
  std::map<FakeScriptObject*, std::shared_ptr<std::vector<FakeScriptObject*>>> windowsOf;
};

TEST_F(WindowCaptions, ASecondReadOnlyCopyOfACompressedTemplateShowsItsNumberAndFormat) {
  FakeScriptObject& first = MakeDocument(u"hall.bdt", u"Z:\\hall.bdt", 1);
  first.Property(u"xbwReadOnlyNo", LongValue(1));
  // The full names differ in case alone, and the first copy already holds number 1, so the
  // read-only copy is expected to take 2.
  FakeScriptObject& second = MakeDocument(u"hall.bdt", u"z:\\HALL.BDT", 1);
  second.Property(u"Type", TextValue(u"DravikV9.0CompressTemplate"));
  MakeReadOnly(second);
  core::RefreshWindowCaptions(&second, false);
  EXPECT_EQ(second.Get(u"xbwReadOnlyNo").ToLong(), 2);
  // The other copy is of another spelling of the file: a name clash, so
  // both show their full names.
  EXPECT_EQ(CaptionOf(second, 0), u"z:\\HALL.BDT<2> - 保存形式/定型 (圧縮)");
  // Refreshing one document also rewrites the caption of the one it clashes with. That one keeps
  // its own number and, being of the plain type, shows no format.
  EXPECT_EQ(CaptionOf(first, 0), u"Z:\\hall.bdt<1>");
}

TEST_F(WindowCaptions, TitleNumberFormatAndUnsavedMarkInThisOrder) {
  FakeScriptObject& document = MakeDocument(u"hall.bdt", u"Z:\\hall.bdt", 1);
  // The type is written in lower case and still yields the template caption, so it is compared
  // without regard to case.
  document.Property(u"Type", TextValue(u"dravikv9.0compresstemplate"));
  document.Property(u"xbwReadOnlyNo", LongValue(2));
  core::UpdateWindowCaptions(&document, shared::CScriptString(u"hall.bdt"), nullptr);
  EXPECT_EQ(CaptionOf(document, 0), u"hall.bdt<2> - 保存形式/定型 (圧縮)");
  document.Property(u"Type", TextValue(u"DravikV9.0Compress"));
  // The unsaved mark comes last, after the format; the read-only number stays directly behind the
  // title.
  document.Property(u"Saved", BooleanValue(false));
  core::UpdateWindowCaptions(&document, shared::CScriptString(u"hall.bdt"), nullptr);
  EXPECT_EQ(CaptionOf(document, 0), u"hall.bdt<2> - 保存形式/通常 (圧縮) *");
}

TEST_F(WindowCaptions, TheSmallestFreeReadOnlyNumberIsTaken) {
  FakeScriptObject& a = MakeDocument(u"p.bdd", u"Z:\\p.bdd", 1);
  a.Property(u"xbwReadOnlyNo", LongValue(1));
  FakeScriptObject& b = MakeDocument(u"p.bdd", u"Z:\\p.bdd", 1);
  b.Property(u"xbwReadOnlyNo", LongValue(3));
  FakeScriptObject& c = MakeDocument(u"p.bdd", u"Z:\\p.bdd", 1);
  // ReadOnly remains false for this document: being not editable is enough to need a number.
  Information(c).Property(u"Editable", BooleanValue(false));
  core::RefreshWindowCaptions(&c, false);
  // Numbers 1 and 3 are in use, so the gap at 2 is filled instead of going on to 4.
  EXPECT_EQ(c.Get(u"xbwReadOnlyNo").ToLong(), 2);
  EXPECT_EQ(CaptionOf(c, 0), u"p.bdd<2>");
  // An outside tool's document counts as editable.
  c.Property(u"xbwBAM", BooleanValue(true));
  core::RefreshWindowCaptions(&c, false);
  // The number is given back as soon as the document counts as editable, and the caption loses its
  // suffix with it.
  EXPECT_EQ(c.Get(u"xbwReadOnlyNo").ToLong(), 0);
  EXPECT_EQ(CaptionOf(c, 0), u"p.bdd");
}

TEST_F(WindowCaptions, TheRemainingWindowsAreRenumberedWhenOneCloses) {
  FakeScriptObject& document = MakeDocument(u"plan.bdd", u"Z:\\plan.bdd", 3);
  FakeScriptObject* closing = windowsOf.at(&document)->at(1);
  // The closing window is still in the collection during this call. It must be passed over in the
  // numbering, so the third window becomes 2 and not 3.
  core::RefreshCaptionsOnWindowClose(&document, closing);
  EXPECT_EQ(CaptionOf(document, 0), u"plan.bdd:1");
  EXPECT_EQ(CaptionOf(document, 1), u"untouched");
  EXPECT_EQ(CaptionOf(document, 2), u"plan.bdd:2");
}

TEST_F(WindowCaptions, TheLastWindowOfAClashingDocumentGivesTheOtherItsPlainName) {
  FakeScriptObject& closing = MakeDocument(u"plan.bdd", u"Z:\\a\\plan.bdd", 1);
  // The two names differ in case and the files lie in different folders, yet they count as the
  // same name.
  FakeScriptObject& other = MakeDocument(u"PLAN.bdd", u"Z:\\b\\plan.bdd", 2);
  // The closing document is still listed among the open ones, so the core has to leave it out when
  // it looks for a clash; otherwise the other would go on showing its full name.
  core::RefreshCaptionsOnWindowClose(&closing, windowsOf.at(&closing)->at(0));
  // The plain name comes back with window numbers, as this document has two windows.
  EXPECT_EQ(CaptionOf(other, 0), u"PLAN.bdd:1");
  EXPECT_EQ(CaptionOf(other, 1), u"PLAN.bdd:2");
  EXPECT_EQ(CaptionOf(closing, 0), u"untouched");
}

TEST_F(WindowCaptions, ReferenceFigureEditingKeepsItsCaptionAndTransparentEditingNamesThePartner) {
  FakeScriptObject& document = MakeDocument(u"plan.bdd", u"Z:\\plan.bdd", 2);
  FakeScriptObject& editing = *windowsOf.at(&document)->at(0);
  editing.Property(u"WindowMode", LongValue(3));
  // The window in mode 3 is left out of the captioning but still counted, so its neighbour gets
  // number 2.
  core::UpdateWindowCaptions(&document, shared::CScriptString(u"plan.bdd"), nullptr);
  EXPECT_EQ(CaptionOf(document, 0), u"untouched");
  EXPECT_EQ(CaptionOf(document, 1), u"plan.bdd:2");
  // The title comes back marked for the caller that captions that window.
  shared::CScriptString title(u"plan.bdd:1");
  // The title is both input and output: the mark is appended to the text passed in, and writing it
  // to the window is left to the caller.
  core::ComposeWindowCaption(&document, &editing, title, 1, true);
  EXPECT_EQ(title.View(), u"plan.bdd:1-参照図形編集");
  EXPECT_EQ(CaptionOf(document, 0), u"untouched");
  document.Property(u"xdeVizarud9Exec", BooleanValue(true));
  document.Property(u"xdeVizarudName", TextValue(u"memo"));
  document.Property(u"Saved", BooleanValue(false));
  core::UpdateWindowCaptions(&document, shared::CScriptString(u"plan.bdd"), nullptr);
  // The partner's name takes the place of the title passed in, while the window number and the
  // unsaved mark are added as usual.
  EXPECT_EQ(CaptionOf(document, 1), u"透過編集-memo:2 *");
}

class MenuBars : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    MakeStatusBar({});
    status = &Global(u"DravStatus");
    // The handlers do nothing, since the tests read the recorded calls afterwards.
    for (const char16_t* name : {u"InformActivate", u"SetGrayoutMode", u"ResetGrayoutMode"}) {
      status->On(name, [](const auto&, SprValue*) {});
    }
    FakeScriptObject& menuBars = Global(u"MenuBars");
    menuBars.On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const SprValue& which = *args.at(0);
      // A menu asked for by name is recorded as it was spelled, one asked for by number as # and a
      // digit. One character is enough because the kinds in use lie below 10.
      const std::u16string key = SprTypeOf(which.tag) == kSprTypeString
                                     ? TextOf(which)
                                     : u"#" + std::u16string(1, u'0' + SprToInteger(&which));
      asked.push_back(key);
      FakeScriptObject& menu = Object();
      menu.On(u"Activate", [](const auto&, SprValue*) {});
      // The name is derived from the key, so an announcement shows which menu it belongs to.
      menu.Property(u"Name", TextValue((u"menu " + key).c_str()));
      AnswerObject(result, &menu);
    });
  }
  // The gray-out calls of the no-document mode: "Set" or "Reset".
  std::vector<std::u16string> ModeCalls() const {
    std::vector<std::u16string> calls;
    for (const coretest::FakeCall& call : status->calls) {
      // The recorded member names are in upper case, although the handlers above were set up in
      // mixed case.
      if (call.member == u"SETGRAYOUTMODE" || call.member == u"RESETGRAYOUTMODE") {
        // Both calls must carry the same mode number; checking it here covers each test that uses
        // this list.
        EXPECT_EQ(call.args.at(0).ToLong(), 0x02030021);
        calls.push_back(call.member == u"SETGRAYOUTMODE" ? u"Set" : u"Reset");
      }
    }
    return calls;
  }
  std::vector<std::u16string> Announced() const {
    std::vector<std::u16string> names;
    for (const auto* call : status->CallsOf(u"InformActivate")) {
      EXPECT_EQ(call->args.at(0).ToLong(), 4);
      names.push_back(TextOf(call->args.at(1)));
    }
    return names;
  }
  // Lists the values given to the status bar in call order, 1 for showing the function keys and 0
  // for hiding them.
  std::vector<int32_t> FunctionKeyBar() const {
    std::vector<int32_t> shown;
    for (const auto* call : statusBar->CallsOf(u"SetUseFunctionKey")) {
      shown.push_back(call->args.at(0).ToLong());
    }
    return shown;
  }

  FakeScriptObject* status = nullptr;
  std::vector<std::u16string> asked;
};

TEST_F(MenuBars, AKindIsActivatedAndAnnouncedWithTheFunctionKeyBarAndGrayOutMode) {
  // The expected menus hold only outside transparency editing; with that switch on, the same kinds
  // lead to other menus, as the next test shows.
  ASSERT_FALSE(core::IsTransparencyEditing());
  core::SetMenuBarByKind(1);
  core::SetMenuBarByKind(0);
  core::SetMenuBarByName(u"NoMDIChildMenu");
  core::SetMenuBarByName(u"MainMenu");
  core::SetMenuBarByName(u"nomdichildmenu");
  // Each request is passed on with the spelling it came in, including the lower-case one.
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"#1", u"#0", u"NoMDIChildMenu", u"MainMenu",
                                                u"nomdichildmenu"}));
  EXPECT_EQ(Announced(),
            (std::vector<std::u16string>{u"menu #1", u"menu #0", u"menu NoMDIChildMenu",
                                         u"menu MainMenu", u"menu nomdichildmenu"}));
  // The name of the frame without documents is compared exactly.
  EXPECT_EQ(ModeCalls(),
            (std::vector<std::u16string>{u"Reset", u"Set", u"Set", u"Reset", u"Reset"}));
  // The function key bar follows the gray-out mode: the two requests for the frame without
  // documents hide it, the other three show it.
  EXPECT_EQ(FunctionKeyBar(), (std::vector<int32_t>{1, 0, 0, 1, 1}));
}

TEST_F(MenuBars, TransparencyEditingSwitchesToTheFigureEditMenus) {
  // The transparency-editing switch stays set for the process: the check
  // runs in a process of its own.
  const auto switchAndCheck = [this] {
    SetCommandLine(u"/DEVIZARUD edit.doc");
    // Parsing this command line is what turns the switch on, so it must come before the menu
    // requests.
    core::ParseCommandLine(0);
    core::SetMenuBarByKind(1);
    core::SetMenuBarByKind(6);
    core::SetMenuBarByKind(0);
    core::SetMenuBarByName(u"MainMenu");
    // Kind 1 becomes 5, kind 6 becomes 7 and the main menu becomes the figure edit menu, while
    // kind 0 stays as it is.
    const bool switched = core::IsTransparencyEditing() &&
                          asked == std::vector<std::u16string>{u"#5", u"#7", u"#0", u"FigEditMenu"};
    // The outcome travels in the exit code, as failed expectations in the child process would not
    // reach the parent. Leaving this way also skips destructors and the fixture's teardown.
    std::_Exit(switched ? 0 : 1);
  };
  EXPECT_EXIT(switchAndCheck(), ::testing::ExitedWithCode(0), "");
}

class AssignedActions : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    library.On(u"MACLIB_RunSystemMacro", [](const auto&, SprValue*) {});
    // The queue mode is read while the statement runs; afterwards the core has already put it back
    // and the held state could no longer be seen.
    library.On(u"Tidy_Up", [this](const auto&, SprValue*) { queueAtStatement = QueueMode(); });
    SprRegisterLibrary(&library);
    workPlace = &Object();
    workPlace->Property(u"QueueMode", LongValue(0));
    root.ObjectProperty(u"WorkPlace", workPlace);
    // This is the one name the lookup can find; any other counts as unknown.
    SetSystemMacro(u"Known");
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue*) {
      methods.push_back(SprToInteger(args.at(0)));
    });
  }
  void TearDown() override {
    // The library is a member of the fixture, so the run time has to forget it, and its values
    // have to be released, before the base teardown.
    SprRevokeLibrary(&library);
    library.ReleaseValues();
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }
  int32_t QueueMode() const { return workPlace->Get(u"QueueMode").ToLong(); }
  int32_t Execute(const char16_t* native, int32_t kind, const ScriptArg& value) {
    shared::OwnedScriptValue result;
    // The 0 expected here says that the native ran without an error. The outcome of the action is
    // the separate number that is returned.
    EXPECT_EQ(Run(native, {ScriptArg::InitLong(kind), value}, &result), 0);
    return result.ToLong();
  }
  void GreyMacros(bool greyed) {
    FakeScriptObject& status = Global(u"DravStatus");
    status.On(u"GetGrayoutStatus",
              [greyed](const auto&, SprValue* r) { AnswerLong(r, greyed ? 0 : 1); });
  }

  FakeScriptObject library;
  FakeScriptObject* workPlace = nullptr;
  FakeScriptObject* document = nullptr;
  std::vector<int32_t> methods;
  // Starts at a value that the tests never give the queue mode, so a statement that did not run
  // cannot pass for one that did.
  int32_t queueAtStatement = -2;
};

TEST_F(AssignedActions, ASystemMacroWhileMacrosAreGreyedRunsNothing) {
  GreyMacros(true);
  // The refusal has an answer of its own, 111, and comes before anything is sent to the document
  // or the macro library.
  EXPECT_EQ(Execute(u"DRAV_EXECUTEMACRO", 1, ScriptArg::InitWideString(u"Known")), 111);
  EXPECT_TRUE(library.calls.empty());
  EXPECT_TRUE(methods.empty());
}

TEST_F(AssignedActions, ASystemMacroIsLookedUpAndRunAfterTheInputModeEnds) {
  GreyMacros(false);
  EXPECT_EQ(Execute(u"DRAV_EXECUTEMACRO", 1, ScriptArg::InitWideString(u"Known")), 101);
  // The document receives exactly one such call for the macro.
  EXPECT_EQ(methods, std::vector<int32_t>{5005});
  ASSERT_EQ(library.calls.size(), 1u);
  EXPECT_EQ(TextOf(library.calls[0].args.at(0)), u"Known");
  EXPECT_EQ(library.calls[0].args.at(1).ToLong(), 1);
  // A failed lookup answers -101 and still runs the macro library.
  EXPECT_EQ(Execute(u"DRAV_CB_KEYASSIGNEXECUTE", 1, ScriptArg::InitWideString(u"Unknown")), -101);
  // The count rises from 1 to 2, so the unknown name was handed on despite the negative answer.
  EXPECT_EQ(library.calls.size(), 2u);
}

// Held outside the fixture because the command handler is a plain function and cannot capture
// anything; -1 means that it has not run.
int32_t sourceDuringCommand = -1;
int RecordSource(uint32_t) {
  sourceDuringCommand = core::GetCommandSource();
  return shared::kCommandDone;
}

TEST_F(AssignedActions, ACommandRunsFromTheKeyAssignmentSourceAndAStatementWithTheQueueHeld) {
  const shared::CommandTableEntry entries[] = {{812, &RecordSource}};
  core::AddStandInCommandHandlers(entries);
  EXPECT_EQ(Execute(u"DRAV_CB_KEYASSIGNEXECUTE", 10, ScriptArg::InitLong(812)), 101);
  // The source is 2 only while the command runs. It must be back at 0 afterwards, or later
  // commands would seem to come from a key.
  EXPECT_EQ(sourceDuringCommand, 2);
  EXPECT_EQ(core::GetCommandSource(), 0);
  EXPECT_EQ(Execute(u"DRAV_EXECUTEMACRO", 20, ScriptArg::InitWideString(u"Tidy_Up")), 101);
  // The queue mode is 1 inside the statement and back at its starting value of 0 once the call
  // returns.
  EXPECT_EQ(queueAtStatement, 1);
  EXPECT_EQ(QueueMode(), 0);
  EXPECT_EQ(Execute(u"DRAV_EXECUTEMACRO", 3, ScriptArg::InitLong(0)), 101);
}

class ViewMode : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    for (int32_t command : {3512, 3368, 3511}) checks[command] = &ToolboxElement(command);
    toolBars->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      // The reference points into the map, so a toolbar made at the first request is stored there.
      // Later requests get the same object, and its Visible value lasts between mode switches.
      FakeScriptObject*& toolbar = toolbars[TextOf(*args.at(0))];
      if (!toolbar) {
        toolbar = &Object();
        toolbar->Property(u"Visible", BooleanValue(false));
      }
      AnswerObject(result, toolbar);
    });
    status = &Global(u"DravStatus");
    for (const char16_t* name : {u"SetGrayoutMode", u"ResetGrayoutMode"}) {
      status->On(name, [](const auto&, SprValue*) {});
    }
    // With no documents there is no window that could refuse a switch; tests that need one replace
    // this.
    Global(u"Documents").Property(u"Count", LongValue(0));
  }
  void TearDown() override {
    // The mode belongs to the process and outlives the fixture. It is reset while the fake objects
    // still exist, because the switch itself works on them.
    core::SetApplicationViewMode(core::kNormalViewMode, false);
    FrameTest::TearDown();
  }
  bool Shown(const char16_t* toolbar) {
    // The count is tested first so that a question about a toolbar does not add an empty entry to
    // the map; one that was never requested counts as hidden.
    return toolbars.count(toolbar) && toolbars[toolbar]->Get(u"Visible").ToBoolean();
  }
  bool Checked(int32_t command) {
    const shared::ScriptValue& checked = checks.at(command)->Get(u"Value");
    // The value is missing until the core writes it, and this counts as not checked.
    return !checked.IsMissing() && checked.ToBoolean();
  }

  std::map<int32_t, FakeScriptObject*> checks;
  std::map<std::u16string, FakeScriptObject*> toolbars;
  FakeScriptObject* status = nullptr;
};

TEST_F(ViewMode, EachModeShowsItsToolbarAndChecksItsCommand) {
  core::SetApplicationViewMode(core::kLayoutViewMode, false);
  EXPECT_EQ(core::ApplicationViewMode(), core::kLayoutViewMode);
  EXPECT_TRUE(Shown(u"レイアウト表示"));
  EXPECT_TRUE(Checked(3368));
  core::SetApplicationViewMode(core::kCatalogViewMode, false);
  // A switch also hides the toolbar of the mode it leaves.
  EXPECT_FALSE(Shown(u"レイアウト表示"));
  EXPECT_TRUE(Shown(u"カタログ表示"));
  EXPECT_TRUE(Checked(3511));
  std::vector<std::pair<std::u16string, int32_t>> modes;
  for (const coretest::FakeCall& call : status->calls) {
    modes.push_back({call.member, call.args.at(0).ToLong()});
  }
  // The two switches so far leave exactly these two calls. They are compared before the return to
  // the normal view, so that step has no part in the list.
  EXPECT_EQ(modes, (std::vector<std::pair<std::u16string, int32_t>>{
                       {u"SETGRAYOUTMODE", 0x0203002A}, {u"RESETGRAYOUTMODE", 0x0202003C}}));
  core::SetApplicationViewMode(core::kNormalViewMode, false);
  EXPECT_FALSE(Shown(u"カタログ表示"));
  EXPECT_TRUE(Checked(3512));
  EXPECT_EQ(core::ApplicationViewMode(), core::kNormalViewMode);
}

TEST_F(ViewMode, AWindowInReferenceFigureEditingRefusesTheSwitch) {
  FakeScriptObject& documents = Global(u"Documents");
  FakeScriptObject& document = Object();
  FakeScriptObject& windows = Object();
  FakeScriptObject& plain = Object();
  FakeScriptObject& editing = Object();
  plain.Property(u"WindowMode", LongValue(1));
  editing.Property(u"WindowMode", LongValue(3));
  windows.Property(u"Count", LongValue(2));
  // Starts as an empty value, so an object found here later must have been put there by the core.
  windows.Property(u"Current", shared::ScriptValue());
  windows.On(u"Item", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    // The window in reference figure editing is the second, so the core has to look beyond the
    // first window to find it.
    AnswerObject(result, SprToInteger(args.at(0)) == 1 ? &plain : &editing);
  });
  document.ObjectProperty(u"Windows", &windows);
  documents.Property(u"Count", LongValue(1));
  documents.On(u"Item", [&](const auto&, SprValue* result) { AnswerObject(result, &document); });
  core::SetApplicationViewMode(core::kLayoutViewMode, false);
  EXPECT_EQ(core::ApplicationViewMode(), core::kNormalViewMode);
  EXPECT_EQ(boxes.size(), 1u);
  // The refused switch still sets the toolbox checks, so the normal view's command ends up checked
  // and not the one that was asked for.
  EXPECT_TRUE(Checked(3512));
  EXPECT_FALSE(Checked(3368));
  EXPECT_FALSE(Shown(u"レイアウト表示"));
  const shared::ScriptValue& current = windows.Get(u"Current");
  // The tag is asserted first because the object field of the payload means something only for
  // this type.
  ASSERT_EQ(SprTypeOf(current.tag), kSprTypeObject);
  EXPECT_EQ(current.payload.object, &editing);
  // Once the editing ends the switch goes through.
  editing.Property(u"WindowMode", LongValue(1));
  core::SetApplicationViewMode(core::kLayoutViewMode, false);
  EXPECT_EQ(core::ApplicationViewMode(), core::kLayoutViewMode);
}

TEST_F(ViewMode, APageChangeInTheLayoutViewShowsThePage) {
  FakeScriptObject& layoutSetup = Object();
  layoutSetup.Property(u"ActivePage", LongValue(2));
  Global(u"Window").ObjectProperty(u"LayoutSetup", &layoutSetup);
  FakeScriptObject& page = EventArguments({LongValue(5)});
  Dispatch(nullptr, u"xbwChangePage", 1, &page);
  // In the normal view the event is ignored and the page stays at 2.
  EXPECT_EQ(layoutSetup.Get(u"ActivePage").ToLong(), 2);
  core::SetApplicationViewMode(core::kLayoutViewMode, false);
  Dispatch(nullptr, u"xbwChangePage", 1, &page);
  EXPECT_EQ(layoutSetup.Get(u"ActivePage").ToLong(), 5);
  layoutSetup.calls.clear();
  Dispatch(nullptr, u"xbwChangePage", 1, &page);
  // The list of puts was not cleared, so the single entry is the earlier change to 5. Repeating
  // the event for the page already shown writes nothing.
  EXPECT_TRUE(layoutSetup.puts.size() == 1u);
  // A page beyond 16 bits is no page.
  FakeScriptObject& huge = EventArguments({LongValue(70000)});
  Dispatch(nullptr, u"xbwChangePage", 1, &huge);
  // Cut down to 16 bits, 70000 would become page 4464 (70000 - 65536). The unchanged 5 shows that
  // the number is refused and not shortened.
  EXPECT_EQ(layoutSetup.Get(u"ActivePage").ToLong(), 5);
}

TEST_F(ViewMode, APageChangeInTheCatalogViewGoesToTheCatalogPaneAndThePageViews) {
  FakeScriptObject& windows = Global(u"Windows");
  FakeScriptObject& catalog = Object();
  FakeScriptObject& pageView = Object();
  FakeScriptObject& other = Object();
  FakeScriptObject& panes = Object();
  FakeScriptObject& pane = Object();
  FakeScriptObject& layoutSetup = Object();
  FakeScriptObject& otherSetup = Object();
  // The three windows differ in handle and page view flag: 77 is the catalog, 78 shows pages, and
  // 79 is neither and must be left alone.
  catalog.Property(u"xbwWindowHandle", LongValue(77));
  catalog.On(u"Panes", [&](const auto&, SprValue* result) { AnswerObject(result, &panes); });
  panes.On(u"Item", [&](const auto&, SprValue* result) { AnswerObject(result, &pane); });
  pane.Property(u"ViewPage", LongValue(1));
  pageView.Property(u"xbwWindowHandle", LongValue(78));
  pageView.Property(u"xbwPageDisplayView", BooleanValue(true));
  pageView.ObjectProperty(u"LayoutSetup", &layoutSetup);
  layoutSetup.Property(u"ActivePage", LongValue(1));
  other.Property(u"xbwWindowHandle", LongValue(79));
  other.Property(u"xbwPageDisplayView", BooleanValue(false));
  other.ObjectProperty(u"LayoutSetup", &otherSetup);
  otherSetup.Property(u"ActivePage", LongValue(1));
  FakeScriptObject* all[] = {&catalog, &pageView, &other};
  windows.Property(u"Count", LongValue(3));
  windows.On(u"Item", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    AnswerObject(result, all[SprToInteger(args.at(0)) - 1]);
  });
  // The handle tells the core which of the three windows is the catalog, so it is set before the
  // event is sent.
  core::SetCatalogWindowHandle(77);
  core::SetApplicationViewMode(core::kCatalogViewMode, false);
  FakeScriptObject& page = EventArguments({LongValue(4)});
  Dispatch(nullptr, u"xbwChangePage", 1, &page);
  EXPECT_EQ(pane.Get(u"ViewPage").ToLong(), 4);
  EXPECT_EQ(layoutSetup.Get(u"ActivePage").ToLong(), 4);
  // All pages start at 1, so a 1 here means that the event did not reach this window.
  EXPECT_EQ(otherSetup.Get(u"ActivePage").ToLong(), 1);
  // The catalog's panes are asked for with the argument left out.
  const auto panesCalls = catalog.CallsOf(u"Panes");
  ASSERT_EQ(panesCalls.size(), 1u);
  // The argument is present but marked as missing, which differs from a call with an empty
  // argument list.
  ASSERT_EQ(panesCalls[0]->args.size(), 1u);
  EXPECT_TRUE(panesCalls[0]->args[0].IsMissing());
  // The handle is kept by the core beyond this test, so it is set back for the tests that follow.
  core::SetCatalogWindowHandle(0);
}

}  // namespace menubarstest
