// Registering parts and reference figures with the centre picked by the
// mouse (the component's events reopen the right dialog), reference-figure
// editing in a window of its own whose caption says so, and the measured
// values shown in the measure palette with the document's unit. The
// component's events come through the core's event dispatcher as the host
// sends them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "EditModeStatus.h"
#include "FactoryDialogs.h"
#include "FigureRegistrationDialog.h"
#include "FrameTestSupport.h"
#include "PartsRegistrationCommands.h"
#include "PartsRegistrationDialog.h"
#include "RefFigureRegistrationDialog.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace partsregistration {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerObject;

[[noreturn]] void RaiseComponentError(uint32_t code) {
  SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(code), u"", 0, 0);
  SprThrowPendingError();
}

class PartsRegistrationCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {0x02021255, 4, u"Error", u"nothing to register", 0x1255, 1, u"", 0},
        {0x02020BC0, 4, u"Error", u"component failed", 0xBC0, 1, u"", 0},
        {0x02020E95, 1, u"Question", u"end editing?", 0xE95, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue*) {
      const int32_t method = SprToInteger(args.at(0));
      // The input mode left before a command or a modal dialog (5005) is
      // the command layer's, not the handlers'.
      if (method != 5005) methods.push_back(method);
      if (method == failingMethod) RaiseComponentError(failingCode);
    });
    setup = &Object();
    for (const char16_t* name : {u"PartsMouseCenterX", u"PartsMouseCenterY", u"PartsAffineCenterX",
                                 u"PartsAffineCenterY"}) {
      setup->Property(name, LongValue(0));
    }
    setup->Property(u"RefFigCount", LongValue(0));
    document->ObjectProperty(u"EditSetup", setup);
    window = &Global(u"Window");
    window->Property(u"WindowMode", LongValue(1));
    window->Property(u"Caption", TextValue(u"A.bdd"));
    application = &root;
    root.Property(u"IsQuitFromUI", BooleanValue(false));
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The document's windows: "Add" makes a new window whose caption is the
  // document window's; "Current" is kept.
  void MakeWindows(std::vector<FakeScriptObject*> existing) {
    windows = &Object();
    all = existing;
    auto enumerator = std::make_shared<frametest::FakeEnumerator>(
        std::vector<IScriptObject*>(existing.begin(), existing.end()));
    enumerators.push_back(enumerator);
    windows->On(u"_NewEnum", [enumerator](const auto&, SprValue* result) {
      enumerator->Reset();
      enumerator->AddRef();
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = enumerator.get();
    });
    windows->ObjectProperty(u"Current", window);
    windows->On(u"Add", [this](const auto&, SprValue* result) {
      added = &Object();
      added->Property(u"Caption", TextValue(TextOf(window->Get(u"Caption")).c_str()));
      added->Property(u"WindowMode", LongValue(3));
      AnswerObject(result, added);
    });
    document->ObjectProperty(u"Windows", windows);
  }
  // A window of the document in reference-figure editing.
  FakeScriptObject& EditingWindow() {
    FakeScriptObject& editing = Object();
    editing.Property(u"WindowMode", LongValue(3));
    editing.Property(u"Caption", TextValue(u"A.bdd-参照図形編集"));
    editing.On(u"Close", [this](const std::vector<const SprValue*>& args, SprValue*) {
      closes.push_back(SprToInteger(args.at(0)));
    });
    return editing;
  }
  template <typename Dialog>
  void Reply(std::function<INT_PTR(Dialog&)> answer) {
    reply = [answer](CDialog& dialog) -> INT_PTR { return answer(dynamic_cast<Dialog&>(dialog)); };
  }
  void SendEvent(const char16_t* name, std::vector<shared::ScriptValue> values) {
    const auto count = static_cast<int32_t>(values.size());
    Dispatch(document, name, count, &EventArguments(std::move(values)));
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* setup = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* windows = nullptr;
  FakeScriptObject* added = nullptr;
  FakeScriptObject* application = nullptr;
  std::vector<FakeScriptObject*> all;
  std::vector<int32_t> methods;
  std::vector<int32_t> closes;
  int32_t failingMethod = 0;
  uint32_t failingCode = 0;
  std::vector<UINT> shownIds;
  std::function<INT_PTR(CDialog&)> reply;
};

// The editing window's caption is the document window's with the editing
// suffix; a modified document's " *" stays at the end. Only " *" is that
// mark: a caption of one character, or one ending in "*" without the
// blank, keeps every character.
TEST_F(PartsRegistrationCommands, TheEditingWindowsCaptionKeepsTheModifiedMarkAtTheEnd) {
  const struct {
    const char16_t* caption;
    const char16_t* editing;
  } cases[] = {
      {u"A.bdd *", u"A.bdd-参照図形編集 *"},
      {u"A.bdd", u"A.bdd-参照図形編集"},
      {u"*", u"*-参照図形編集"},
      {u"A*", u"A*-参照図形編集"},
      {u" *", u"-参照図形編集 *"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.caption, c.caption + std::char_traits<char16_t>::length(c.caption)));
    core::DestroyAllDialogs();
    methods.clear();
    window->Property(u"Caption", TextValue(c.caption));
    MakeWindows({window});
    ASSERT_EQ(core::RunDialogById(350, nullptr, nullptr), 1);
    EXPECT_EQ(core::RunCommand(2032), shared::kCommandDone);
    EXPECT_FALSE(IsWindowEnabled(core::FindDialogWindow(350)->GetSafeHwnd()));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(TextOf(added->Get(u"Caption")), c.editing);
    EXPECT_EQ(methods, std::vector<int32_t>{8002});
    // The reference-figure palette opens with the editing; the effects
    // palette is not usable meanwhile.
    EXPECT_NE(core::FindDialogWindow(209), nullptr);
  }
}

// Ending the editing from another window makes the editing window current
// first; a changed reference figure asks, and only 5 ends: the component
// leaves the editing, the application closes the window as the user would,
// and a transparently edited document's window gets its partner's name.
TEST_F(PartsRegistrationCommands, EndingTheEditingAsksForAChangedFigureAndClosesItsWindow) {
  for (int userAnswer : {6, 5}) {
    SCOPED_TRACE(userAnswer);
    FakeScriptObject& editing = EditingWindow();
    MakeWindows({window, &editing});
    document->Property(u"EditedReferFig", BooleanValue(true));
    document->Property(u"xdeVizarud9Exec", BooleanValue(true));
    document->Property(u"xdeVizarudName", TextValue(u"B.bdd"));
    methods.clear();
    closes.clear();
    boxes.clear();
    answer = userAnswer;
    ASSERT_EQ(core::RunDialogById(350, nullptr, nullptr), 1);
    const HWND effects = core::FindDialogWindow(350)->GetSafeHwnd();
    const int result = core::RunCommand(2032);
    // The effects palette is usable again only once the editing ended.
    EXPECT_EQ(IsWindowEnabled(effects) != FALSE, userAnswer == 5);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"end editing?"});
    // The editing window was made current before the question.
    IScriptObject* current = windows->Get(u"Current").GetObject();
    EXPECT_EQ(current, static_cast<IScriptObject*>(&editing));
    if (current) current->Release();
    if (userAnswer == 5) {
      EXPECT_EQ(result, shared::kCommandDone);
      EXPECT_EQ(methods, std::vector<int32_t>{8003});
      EXPECT_EQ(closes, std::vector<int32_t>{3});
      EXPECT_TRUE(root.Get(u"IsQuitFromUI").ToBoolean());
      EXPECT_EQ(TextOf(editing.Get(u"Caption")), u"透過編集-B.bdd");
    } else {
      EXPECT_EQ(result, shared::kCommandCancelled);
      EXPECT_TRUE(methods.empty());
      EXPECT_TRUE(closes.empty());
      EXPECT_EQ(TextOf(editing.Get(u"Caption")), u"A.bdd-参照図形編集");
    }
    EXPECT_EQ(added, nullptr);
  }
}

// DecideCenterRefer reopens the figure registration (262) after its mouse
// button, and the reference figure registration (208) after that dialog
// asked for the mouse; each pick starts the component's centre picking.
TEST_F(PartsRegistrationCommands, DecideCenterReferReopensTheDialogThatAskedForTheMouse) {
  MakeWindows({window});
  // Screen button 7: the component prepares (8004), dialog 262 ends with its
  // mouse-position button.
  reply = [](CDialog& dialog) -> INT_PTR {
    auto& figure = dynamic_cast<core::CFigureRegistrationDialog&>(dialog);
    figure.m_pickWithMouse = 1;
    return core::CFigureRegistrationDialog::kMousePositionButton;
  };
  SendEvent(u"ScreenButtonClick", {LongValue(7), LongValue(0), LongValue(0)});
  EXPECT_EQ(shownIds, std::vector<UINT>{262});
  EXPECT_EQ(methods, (std::vector<int32_t>{8004, 10002}));
  int32_t reopenedPick = 0;
  reply = [&reopenedPick](CDialog& dialog) -> INT_PTR {
    reopenedPick = dynamic_cast<core::CFigureRegistrationDialog&>(dialog).m_pickWithMouse;
    return IDCANCEL;
  };
  SendEvent(u"DecideCenterRefer", {});
  EXPECT_EQ(shownIds, (std::vector<UINT>{262, 262}));
  EXPECT_EQ(reopenedPick, 1);

  // Command 2031: the component prepares (2054), dialog 208 asks for the
  // mouse; its event reopens 208.
  shownIds.clear();
  methods.clear();
  std::vector<std::pair<int32_t, int32_t>> modeAndPick;
  reply = [&modeAndPick](CDialog& dialog) -> INT_PTR {
    auto& figure = dynamic_cast<core::CRefFigureRegistrationDialog&>(dialog);
    modeAndPick.emplace_back(figure.m_mode, figure.m_pickWithMouse);
    figure.m_pickWithMouse = 1;
    return IDCANCEL;
  };
  EXPECT_EQ(core::RunCommand(2031), shared::kCommandDone);
  EXPECT_EQ(methods, (std::vector<int32_t>{2054, 10002}));
  SendEvent(u"DecideCenterRefer", {});
  EXPECT_EQ(shownIds, (std::vector<UINT>{208, 208}));
  EXPECT_EQ(modeAndPick, (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {1, 1}}));
  // Cancelled without the mouse: nothing more starts.
  methods.clear();
  reply = [](CDialog&) -> INT_PTR { return IDCANCEL; };
  EXPECT_EQ(core::RunCommand(2031), shared::kCommandCancelled);
  EXPECT_EQ(methods, std::vector<int32_t>{2054});
}

// The parts registration that asks for the mouse puts its centres into the
// edit setup and starts the picking (10001); DecideCenterParts reopens it
// with the picked centres in their order.
TEST_F(PartsRegistrationCommands, DecideCenterPartsReopensThePartsDialogWithThePickedCentres) {
  reply = [](CDialog& dialog) -> INT_PTR {
    auto& parts = dynamic_cast<core::CPartsRegistrationDialog&>(dialog);
    parts.m_pickWithMouse = 1;
    parts.m_mouseCenterX = 21;
    parts.m_mouseCenterY = 22;
    parts.m_affineCenterX = 23;
    parts.m_affineCenterY = 24;
    return IDCANCEL;
  };
  EXPECT_EQ(core::RunCommand(2028), shared::kCommandDone);
  EXPECT_EQ(methods, (std::vector<int32_t>{2050, 10001}));
  std::vector<int32_t> centres;
  for (const char16_t* name :
       {u"PartsMouseCenterX", u"PartsMouseCenterY", u"PartsAffineCenterX", u"PartsAffineCenterY"}) {
    centres.push_back(setup->Get(name).ToLong());
  }
  EXPECT_EQ(centres, (std::vector<int32_t>{21, 22, 23, 24}));

  std::vector<int32_t> shown;
  reply = [&shown](CDialog& dialog) -> INT_PTR {
    auto& parts = dynamic_cast<core::CPartsRegistrationDialog&>(dialog);
    shown = {parts.m_pickWithMouse, parts.m_mode,          parts.m_mouseCenterX,
             parts.m_mouseCenterY,  parts.m_affineCenterX, parts.m_affineCenterY};
    return IDOK;
  };
  methods.clear();
  SendEvent(u"DecideCenterParts", {LongValue(31), LongValue(32), LongValue(33), LongValue(34)});
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 1, 31, 32, 33, 34}));
  EXPECT_EQ(methods, std::vector<int32_t>{2050});
  EXPECT_EQ(shownIds, (std::vector<UINT>{198, 198}));
}

// Method 2050's "nothing to register" answers 2 without a report; another
// failure is reported once; neither opens the dialog.
TEST_F(PartsRegistrationCommands, NothingToRegisterIsNotReportedAgain) {
  failingMethod = 2050;
  for (uint32_t code : {0x02021255u, 0x02020BC0u}) {
    SCOPED_TRACE(code);
    failingCode = code;
    boxes.clear();
    EXPECT_EQ(core::RunCommand(2028), shared::kCommandCancelled);
    const std::vector<std::u16string> expected =
        code == 0x02021255u ? std::vector<std::u16string>{}
                            : std::vector<std::u16string>{u"component failed"};
    EXPECT_EQ(Texts(), expected);
  }
  EXPECT_TRUE(shownIds.empty());
}

// The measured value and the unit: millimetres, inches or the unit's own
// name, an area's unit in "(...)2"; the measured row or the running total
// by the target; nothing without the palette.
TEST_F(PartsRegistrationCommands, MeasuredValuesShowWithTheDocumentsUnit) {
  FakeScriptObject& unit = Object();
  unit.Property(u"Name", TextValue(u"尺"));
  document->ObjectProperty(u"CoordinateUnit", &unit);
  // No palette: the event shows nothing and fails nothing.
  unit.Property(u"Mode", LongValue(1));
  SendEvent(u"Measure", {LongValue(2), LongValue(1), TextValue(u"12.5")});
  ASSERT_EQ(core::RunDialogById(226, nullptr, nullptr), 1);
  auto* palette = dynamic_cast<core::CMeasurePalette*>(core::FindDialogWindow(226));
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->LabelText(1006), u"");
  const struct {
    int32_t mode;
    int32_t kind;
    int32_t target;
    int label;
    const char16_t* shown;
  } cases[] = {
      {1, 2, 1, 1006, u"12.5 (mm)2"}, {1, 1, 1, 1006, u"12.5 mm"}, {2, 1, 2, 1005, u"12.5 inch"},
      {3, 2, 2, 1005, u"12.5 (尺)2"}, {4, 1, 1, 1006, u"12.5 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.kind << " " << c.target);
    unit.Property(u"Mode", LongValue(c.mode));
    SendEvent(u"Measure", {LongValue(c.kind), LongValue(c.target), TextValue(u"12.5")});
    EXPECT_EQ(palette->LabelText(c.label), c.shown);
  }
}

// Screen button 5 runs the figure number dialog; 6 opens the
// reference-figure palette, or only brings it forward when it is open.
TEST_F(PartsRegistrationCommands, ScreenButtonsRunTheNumberDialogAndShowThePalette) {
  SendEvent(u"ScreenButtonClick", {LongValue(5), LongValue(0), LongValue(0)});
  EXPECT_EQ(shownIds, std::vector<UINT>{260});
  SendEvent(u"ScreenButtonClick", {LongValue(6), LongValue(0), LongValue(0)});
  CBxDialog* palette = core::FindDialogWindow(209);
  ASSERT_NE(palette, nullptr);
  SendEvent(u"ScreenButtonClick", {LongValue(6), LongValue(0), LongValue(0)});
  EXPECT_EQ(core::FindDialogWindow(209), palette);
  EXPECT_EQ(core::CFactoryDialog::ObjectsAlive(209), 1);
}

// Command 2448 runs the component's method 2064 and 2528 its measuring
// (2036), which names its mode in the status bar; a failure of either is
// reported once and the command still answers 1.
TEST_F(PartsRegistrationCommands, TheMethodCommandsAnswerOneAndReportFailures) {
  MakeStatusBar({u"InputMode"});
  const struct {
    uint32_t command;
    int32_t method;
  } cases[] = {{2448, 2064}, {2528, 2036}};
  for (const auto& c : cases) {
    for (bool fails : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.command << " " << fails);
      methods.clear();
      boxes.clear();
      Element(u"InputMode").Property(u"Caption", TextValue(u""));
      failingMethod = fails ? c.method : 0;
      failingCode = 0x02020BC0;
      EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
      EXPECT_EQ(methods, std::vector<int32_t>{c.method});
      EXPECT_EQ(Texts(), fails ? std::vector<std::u16string>{u"component failed"}
                               : std::vector<std::u16string>{});
      const bool named = c.command == 2528 && !fails;
      EXPECT_EQ(Caption(u"InputMode"), named ? u"ﾒｼﾞｬ" : u"");
    }
  }
}

// The measure mode (edit mode 1003) opens the measure palette and leaving
// it closes the palette again; other modes leave it closed.
TEST_F(PartsRegistrationCommands, TheMeasureModeOpensAndClosesTheMeasurePalette) {
  constexpr uint32_t kMeasurePalette = 226;
  core::OnChangeEditMode(101, 100);
  EXPECT_EQ(core::FindDialogWindow(kMeasurePalette), nullptr);
  core::OnChangeEditMode(1003, 101);
  EXPECT_NE(dynamic_cast<core::CMeasurePalette*>(core::FindDialogWindow(kMeasurePalette)), nullptr);
  core::OnChangeEditMode(100, 1003);
  EXPECT_EQ(core::FindDialogWindow(kMeasurePalette), nullptr);
  core::OnChangeEditMode(101, 100);
  EXPECT_EQ(core::FindDialogWindow(kMeasurePalette), nullptr);
}

// Screen button 4 starts reference-figure editing (the component's 8002
// in a new window); 7 whose preparation (8004) fails reports it once and
// runs no dialog; buttons outside 4 to 7 do nothing.
TEST_F(PartsRegistrationCommands, ScreenButtonsStartEditingAndStopAtAFailedPreparation) {
  MakeWindows({window});
  SendEvent(u"ScreenButtonClick", {LongValue(4), LongValue(0), LongValue(0)});
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(methods, std::vector<int32_t>{8002});
  EXPECT_EQ(TextOf(added->Get(u"Caption")), u"A.bdd-参照図形編集");

  methods.clear();
  failingMethod = 8004;
  failingCode = 0x02020BC0;
  SendEvent(u"ScreenButtonClick", {LongValue(7), LongValue(0), LongValue(0)});
  EXPECT_EQ(methods, std::vector<int32_t>{8004});
  EXPECT_TRUE(shownIds.empty());
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"component failed"});

  methods.clear();
  boxes.clear();
  for (int32_t button : {3, 8}) {
    SendEvent(u"ScreenButtonClick", {LongValue(button), LongValue(0), LongValue(0)});
  }
  EXPECT_TRUE(methods.empty());
  EXPECT_TRUE(shownIds.empty());
  EXPECT_TRUE(Texts().empty());
}

// A picked centre reopens its registration dialog with the palette
// windows disabled, for the parts (DecideCenterParts) and the reference
// figures (DecideCenterRefer) alike.
TEST_F(PartsRegistrationCommands, APickedCentreReopensItsDialogWithThePalettesDisabled) {
  ASSERT_EQ(core::RunDialogById(350, nullptr, nullptr), 1);
  const HWND effects = core::FindDialogWindow(350)->GetSafeHwnd();
  struct Case {
    const char16_t* event;
    std::vector<shared::ScriptValue> values;
    UINT dialog;
  };
  Case cases[] = {
      {u"DecideCenterParts", {LongValue(1), LongValue(2), LongValue(3), LongValue(4)}, 198},
      {u"DecideCenterRefer", {}, 208},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    EnableWindow(effects, TRUE);
    shownIds.clear();
    bool enabledMeanwhile = true;
    reply = [&enabledMeanwhile, effects](CDialog&) -> INT_PTR {
      enabledMeanwhile = IsWindowEnabled(effects) != FALSE;
      return IDOK;
    };
    SendEvent(c.event, std::move(c.values));
    EXPECT_EQ(shownIds, std::vector<UINT>{c.dialog});
    EXPECT_FALSE(enabledMeanwhile);
  }
}

}  // namespace partsregistration
