// The parts windows' commands: the clip window shown, docked, floated and
// hidden by its persisted flag, opened first by the commands that work in
// it, and the selection registered as a new part of the stock parts file
// whose name passes over the names the file holds; the palettes' view
// layout. The parts control is the recording stand-in; its answers (the
// error cell, the next part number, the names the file holds) are the
// test's.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "ClipWindowListEditDialog.h"
#include "CommandDialogs.h"
#include "CommandLayer.h"
#include "CoreHelpers.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "PartsFileDialog.h"
#include "PartsFileHelpers.h"
#include "PartsListEditDialog.h"
#include "PartsMacros.h"
#include "PartsMoveCopyDialog.h"
#include "PartsPaletteCommands.h"
#include "RefFigureListEditDialog.h"
#include "com/ComApi.h"
#include "outside/RecordingControl.h"
#include "win/Files.h"
#include "win/Paths.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace partspalette {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using outside::RecordedControlCall;

constexpr uint32_t kClipWindow = 369;

// The component's failure as its methods raise it.
[[noreturn]] void RaiseComponentError(uint32_t code) {
  SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(code), u"", 0, 0);
  SprThrowPendingError();
}

constexpr uint32_t kPartsPalette = 172;
constexpr uint32_t kRefFigurePalette = 209;

class PartsPaletteCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {0x02010EB9, 4, u"Error", u"name taken", 0xEB9, 1, u"", 0},
        {0x02010E9E, 4, u"Error", u"control refused", 0xE9E, 1, u"", 0},
        {0x0203125D, 4, u"Error", u"registration refused", 0x125D, 1, u"", 0},
        {0x0203125F, 4, u"Error", u"no stock file", 0x125F, 1, u"", 0},
        {0x0203124E, 1, u"Question", u"empty the clip window?", 0x124E, 1, u"", 0},
        {0x02030D40, 4, u"Error", u"no clip window in place", 0xD40, 1, u"", 0},
        {0x02021255, 4, u"Error", u"nothing to register", 0x1255, 1, u"", 0},
        {0x02020BC0, 4, u"Error", u"component failed", 0xBC0, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BwPartsCommandsMain";
    RegisterClassW(&wc);
    main = CreateWindowExW(0, u"BwPartsCommandsMain", u"", WS_POPUP, 0, 0, 400, 300, nullptr,
                           nullptr, nullptr, nullptr);
    root.Property(u"hWnd", LongValue(static_cast<int32_t>(BwHandleValue(main))));
    document = &OpenDocument();
    document->Property(u"xbwDocObject", BooleanValue(false));
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue*) {
      const int32_t method = SprToInteger(args.at(0));
      methods.push_back(method);
      if (method == failingMethod) {
        RaiseComponentError(failingCode);
      }
    });
    setup = &Object();
    for (const char16_t* name : {u"PartsMouseCenterX", u"PartsMouseCenterY", u"PartsAffineCenterX",
                                 u"PartsAffineCenterY"}) {
      setup->Property(name, LongValue(0));
    }
    setup->Property(u"RefFigCount", LongValue(3));
    document->ObjectProperty(u"EditSetup", setup);
    document->On(u"WorkWMM", [](const std::vector<const SprValue*>& args, SprValue* result) {
      frametest::AnswerLong(result, 100 * SprToInteger(args.at(0)));
    });
    document->Property(u"WorkNormalPageNumber", LongValue(1));
    document->Property(u"WorkBackPageNumber", LongValue(0));
    document->Property(u"WorkPage", LongValue(1));
    range = &Object();
    range->Property(u"Count", LongValue(0));
    document->On(u"Range",
                 [this](const auto&, SprValue* result) { frametest::AnswerObject(result, range); });
    // The document's window, beside which the clip window docks.
    view = CreateWindowExW(0, u"BwPartsCommandsMain", u"", WS_POPUP, 0, 0, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
    window = &Global(u"Window");
    window->Property(u"xbwWindowHandle", LongValue(static_cast<int32_t>(BwHandleValue(view))));
    // A maximised window: the clip window floats (docking is the first
    // test's).
    window->Property(u"WindowState", LongValue(2));
    window->Property(u"Width", LongValue(400));
    stockFile = win::WindowsPathFromLinux(::testing::TempDir() + "n131b_stock.ptm");
    DeleteFileW(stockFile.c_str());
    core::SetStockFilePaths(shared::CScriptString(u"C:\\stock.ppt"),
                            shared::CScriptString(stockFile.c_str()));
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::DestroyAllDialogs();
    core::DestroyFactoryDialogs();
    core::CommandLayerCleanup();
    DeleteFileW(stockFile.c_str());
    DestroyWindow(view);
    DestroyWindow(main);
    FrameTest::TearDown();
  }

  // The clip window's parts control answering as a parts file whose part
  // names are taken: the next part number is next, a registration under a
  // taken name fails with the control's code 0x02010EB9.
  outside::RecordingControl* AnswerAsPartsFile(outside::RecordingControl* control) {
    control->Respond(35, [this](std::vector<VARIANT*>& args, VARIANT* result) {
      *args.at(0)->plVal = 0;
      result->vt = VT_I4;
      result->lVal = next;
    });
    control->Respond(67, [this](std::vector<VARIANT*>& args, VARIANT* result) {
      const auto* name = reinterpret_cast<const char16_t*>(args.at(2)->plVal);
      registeredNames.push_back(name);
      partNumbers.push_back(args.at(1)->lVal);
      *args.at(0)->plVal = refusal != 0 ? refusal : taken.count(name) ? 0x02010EB9 : 0;
      result->vt = VT_BOOL;
      result->boolVal = VARIANT_TRUE;
    });
    for (DISPID id : {38, 39}) {
      control->Respond(id, [](std::vector<VARIANT*>& args, VARIANT*) { *args.at(0)->plVal = 0; });
    }
    return control;
  }
  outside::RecordingControl* ClipControl() {
    auto* clip = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(kClipWindow));
    if (!clip || !clip->PartsControl()) return nullptr;
    return static_cast<outside::RecordingControl*>(clip->PartsControl()->GetControlUnknown());
  }
  static std::vector<DISPID> MethodIds(const outside::RecordingControl& control) {
    std::vector<DISPID> ids;
    for (const RecordedControlCall& call : control.Calls()) {
      if (call.flags == DISPATCH_METHOD) ids.push_back(call.id);
    }
    return ids;
  }
  // The property puts (id and value) in order.
  static std::vector<std::pair<DISPID, LONG>> Puts(const outside::RecordingControl& control) {
    std::vector<std::pair<DISPID, LONG>> puts;
    for (const RecordedControlCall& call : control.Calls()) {
      if (call.flags != DISPATCH_PROPERTYPUT || call.args.empty()) continue;
      VARIANT value;
      VariantInit(&value);
      VariantChangeType(&value, &call.args.back().value, 0, VT_I4);
      puts.emplace_back(call.id, value.lVal);
    }
    return puts;
  }

  HWND main = nullptr;
  HWND view = nullptr;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* setup = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* window = nullptr;
  std::u16string stockFile;
  outside::RecordingControlClass controls{CBWparts::kClsid};
  std::vector<int32_t> methods;
  int32_t failingMethod = 0;
  uint32_t failingCode = 0;
  LONG next = 5;
  LONG refusal = 0;
  std::set<std::u16string> taken;
  std::vector<std::u16string> registeredNames;
  std::vector<LONG> partNumbers;
  std::vector<UINT> shownIds;
  std::function<INT_PTR(CDialog&)> reply;
};

// The clip window follows its persisted flag: shown it closes, hidden it
// opens docked beside a normal window or floating beside any other; the
// flag is inverted each time.
TEST_F(PartsPaletteCommands, TheClipWindowClosesWhenShownAndOpensDockedOrFloating) {
  for (int32_t state : {1, 2}) {
    SCOPED_TRACE(state);
    window->Property(u"WindowState", LongValue(state));
    window->Property(u"Width", LongValue(400));
    ASSERT_EQ(core::GetPartsPaletteShown(), 0);
    EXPECT_EQ(core::RunCommand(3349), shared::kCommandDone);
    EXPECT_EQ(core::GetPartsPaletteShown(), 1);
    ASSERT_NE(core::FindDialogWindow(kClipWindow), nullptr);
    // Docked beside a normal window, the window gives up the palette's
    // width; a floating palette leaves it alone.
    const int32_t width = window->Get(u"Width").ToLong();
    if (state == 1) {
      EXPECT_LT(width, 400);
      // The narrowed window's resize comes back to the placement once.
      core::PlacePartsPalette(core::kPlacePaletteBesideWindow, 0, nullptr);
    } else {
      EXPECT_EQ(width, 400);
    }
    EXPECT_EQ(core::RunCommand(3349), shared::kCommandDone);
    EXPECT_EQ(core::GetPartsPaletteShown(), 0);
    EXPECT_EQ(core::FindDialogWindow(kClipWindow), nullptr);
  }
  // An in-place server's embedded document keeps the clip window and the
  // flag as they are.
  document->Property(u"xbwDocObject", BooleanValue(true));
  document->Property(u"xbwInplaceServer", BooleanValue(true));
  boxes.clear();
  EXPECT_EQ(core::RunCommand(3349), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no clip window in place"});
  EXPECT_EQ(core::GetPartsPaletteShown(), 0);
  EXPECT_EQ(core::FindDialogWindow(kClipWindow), nullptr);
}

// Emptying, saving and registering open the clip window first when it is
// closed; emptying asks first and only the answer 5 empties it, saving
// saves into the file and title the file dialog chose.
TEST_F(PartsPaletteCommands, TheClipWindowCommandsOpenItFirst) {
  for (int userAnswer : {5, 6}) {
    SCOPED_TRACE(userAnswer);
    core::DestroyAllDialogs();
    core::SetPartsPaletteShown(0);
    answer = userAnswer;
    boxes.clear();
    EXPECT_EQ(core::RunCommand(3428), shared::kCommandDone);
    auto* clip = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(kClipWindow));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(core::GetPartsPaletteShown(), 1);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"empty the clip window?"});
    EXPECT_EQ(clip->ClipWindowClears(), userAnswer == 5 ? 1 : 0);
  }

  core::DestroyAllDialogs();
  core::SetPartsPaletteShown(0);
  reply = [](CDialog& dialog) -> INT_PTR {
    auto& files = dynamic_cast<core::CPartsFileDialog&>(dialog);
    files.m_path = u"C:\\PARTS\\KEEP.PTM";
    files.m_title = u"keep";
    return IDOK;
  };
  EXPECT_EQ(core::RunCommand(3430), shared::kCommandDone);
  auto* clip = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(kClipWindow));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(shownIds, std::vector<UINT>{31036});
  using Save = std::pair<std::u16string, std::u16string>;
  EXPECT_EQ(clip->ClipWindowSaves(), (std::vector<Save>{{u"C:\\PARTS\\KEEP.PTM", u"keep"}}));
  // A cancelled file dialog saves nothing.
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(3430), shared::kCommandCancelled);
  EXPECT_EQ(clip->ClipWindowSaves().size(), 1u);

  core::DestroyAllDialogs();
  core::SetPartsPaletteShown(0);
  failingMethod = 2050;
  failingCode = 0x02020BC0;
  EXPECT_EQ(core::RunCommand(3688), shared::kCommandCancelled);
  EXPECT_NE(core::FindDialogWindow(kClipWindow), nullptr);
  EXPECT_EQ(core::GetPartsPaletteShown(), 1);
}

// A registration whose name 5 is taken registers under the name 6, the
// part keeping its number 5; the work area goes to the control first and
// the part is finished, redrawn and made current.
TEST_F(PartsPaletteCommands, ATakenNameRegistersUnderTheNextNumberKeepingThePartNumber) {
  ASSERT_EQ(core::RunCommand(3349), shared::kCommandDone);
  outside::RecordingControl* control = AnswerAsPartsFile(ClipControl());
  ASSERT_NE(control, nullptr);
  control->ForgetCalls();
  setup->Property(u"PartsMouseCenterX", LongValue(11));
  setup->Property(u"PartsMouseCenterY", LongValue(12));
  setup->Property(u"PartsAffineCenterX", LongValue(13));
  setup->Property(u"PartsAffineCenterY", LongValue(14));
  taken = {u"5"};
  next = 5;

  EXPECT_EQ(core::RunCommand(3688), shared::kCommandDone);
  EXPECT_EQ(registeredNames, (std::vector<std::u16string>{u"5", u"6"}));
  EXPECT_EQ(partNumbers, (std::vector<LONG>{5, 5}));
  EXPECT_TRUE(boxes.empty());
  // The stock file did not exist: it is made (38) and shown (property 1)
  // before the registration; then 35, the work area (17, 21, 18), the two
  // tries (67), the finish (39) and the redraw (29).
  EXPECT_EQ(MethodIds(*control), (std::vector<DISPID>{38, 35, 17, 21, 18, 67, 67, 39, 29}));
  EXPECT_EQ(methods, std::vector<int32_t>{2050});
  const auto& calls = control->Calls();
  auto registration = std::find_if(calls.begin(), calls.end(),
                                   [](const RecordedControlCall& c) { return c.id == 67; });
  ASSERT_NE(registration, calls.end());
  ASSERT_EQ(registration->args.size(), 8u);
  EXPECT_EQ(registration->args[3].value.iVal, 2);
  std::vector<int16_t> centres;
  for (size_t i = 4; i < 8; ++i) centres.push_back(registration->args[i].value.iVal);
  EXPECT_EQ(centres, (std::vector<int16_t>{11, 12, 13, 14}));
  const auto puts = Puts(*control);
  ASSERT_FALSE(puts.empty());
  EXPECT_EQ(puts.back(), (std::pair<DISPID, LONG>{56, 5}));
}

// The selected figures' macros go into the new part: a figure macro the
// document holds as entry o of kind 1 of the control's current part, an
// edit macro as entry o of kind 2 of the new part; a name the document
// does not hold writes nothing.
TEST_F(PartsPaletteCommands, TheSelectionsMacrosAreWrittenIntoTheNewPart) {
  ASSERT_EQ(core::RunCommand(3349), shared::kCommandDone);
  outside::RecordingControl* control = AnswerAsPartsFile(ClipControl());
  ASSERT_NE(control, nullptr);
  // The control's current part (property 56 with the error cell).
  VARIANT args[2];
  args[1].vt = VT_I4;
  args[1].lVal = 0;
  args[0].vt = VT_I4;
  args[0].lVal = 7;
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS put{args, &putId, 2, 1};
  ASSERT_EQ(control->Invoke(56, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
            S_OK);
  control->ForgetCalls();
  // Figure 1 names figure macro "M1" and edit macro "E9" (not held), figure
  // 2 edit macro "E2".
  range->Property(u"Count", LongValue(2));
  const auto names = [](std::u16string first, std::u16string second) {
    return [first, second](const std::vector<const SprValue*>& args, SprValue* result) {
      const std::u16string& name = SprToInteger(args.at(0)) == 1 ? first : second;
      static_cast<shared::ScriptValue*>(result)->InitFromScriptString(
          shared::CScriptString(name.c_str()));
    };
  };
  range->On(u"xbwGetFigMacroOne", names(u"M1", u""));
  range->On(u"xbwGetEditMacroOne", names(u"E9", u"E2"));
  FakeScriptObject& macros = Object();
  std::map<std::u16string, FakeScriptObject*> held;
  for (const char16_t* name : {u"M1", u"E2"}) {
    FakeScriptObject& macro = Object();
    macro.Property(u"Script", coretest::TextValue((std::u16string(u"Sub ") + name).c_str()));
    held[name] = &macro;
  }
  macros.On(u"_Default", [&held](const std::vector<const SprValue*>& args, SprValue*) {
    if (!held.count(coretest::TextOf(*args.at(0)))) SprRaiseError(SprErrIllegalCall);
  });
  macros.On(u"Item", [&held](const std::vector<const SprValue*>& args, SprValue* result) {
    frametest::AnswerObject(result, held.at(coretest::TextOf(*args.at(0))));
  });
  document->ObjectProperty(u"DocumentMacros", &macros);

  EXPECT_EQ(core::RunCommand(3688), shared::kCommandDone);
  struct Written {
    LONG part;
    LONG entry;
    int16_t kind;
    std::u16string text;
    bool operator==(const Written&) const = default;
  };
  std::vector<Written> written;
  for (const RecordedControlCall& call : control->Calls()) {
    if (call.id != 75 || call.flags != DISPATCH_PROPERTYPUT) continue;
    ASSERT_EQ(call.args.size(), 5u);
    written.push_back({call.args[1].value.lVal, call.args[2].value.lVal, call.args[3].value.iVal,
                       std::u16string(com::BstrView(call.args[4].value.bstrVal))});
  }
  EXPECT_EQ(written, (std::vector<Written>{{7, 1, 1, u"Sub M1"}, {5, 2, 2, u"Sub E2"}}));
  // The part is finished only after its macros.
  const std::vector<DISPID> ids = MethodIds(*control);
  EXPECT_EQ(ids.back(), 29);
}

// A control that refuses every name stops once the name number passes 100,
// reporting the control's code, and finishes nothing.
TEST_F(PartsPaletteCommands, AControlRefusingEveryNameStopsPastTheLastNumber) {
  ASSERT_EQ(core::RunCommand(3349), shared::kCommandDone);
  outside::RecordingControl* control = AnswerAsPartsFile(ClipControl());
  ASSERT_NE(control, nullptr);
  for (int n = 0; n <= 200; ++n)
    taken.insert(std::u16string(u"") + [n] {
      const std::string digits = std::to_string(n);
      return std::u16string(digits.begin(), digits.end());
    }());
  next = 98;
  EXPECT_EQ(core::RunCommand(3688), shared::kCommandCancelled);
  EXPECT_EQ(registeredNames, (std::vector<std::u16string>{u"98", u"99", u"100"}));
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"name taken"});
  const std::vector<DISPID> ids = MethodIds(*control);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 39), 0);
}

// The control's refusal shows the core's message; another code is shown as
// the control's own; a part number past 100 registers nothing; "nothing
// to register" from the component is not shown again.
TEST_F(PartsPaletteCommands, FailuresOfTheRegistrationAreReportedOnce) {
  ASSERT_EQ(core::RunCommand(3349), shared::kCommandDone);
  outside::RecordingControl* control = AnswerAsPartsFile(ClipControl());
  ASSERT_NE(control, nullptr);
  struct Case {
    LONG refusal;
    LONG next;
    uint32_t failingCode;
    std::vector<std::u16string> shown;
    size_t tries;
  };
  const Case cases[] = {
      {0x02010E9E, 5, 0, {u"registration refused"}, 1},
      {0x02010EA2, 5, 0, {u"no such part"}, 1},
      {0, 101, 0, {}, 0},
      {0, 5, 0x02021255, {}, 0},
      {0, 5, 0x02020BC0, {u"component failed"}, 0},
  };
  const core::MessageRecord missing[] = {
      {0x02010EA2, 4, u"Error", u"no such part", 0xEA2, 1, u"", 0}};
  core::InstallMessageRecords(missing);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << std::hex << c.refusal << " " << c.next << " " << c.failingCode);
    boxes.clear();
    registeredNames.clear();
    control->ForgetCalls();
    refusal = c.refusal;
    next = c.next;
    failingMethod = c.failingCode != 0 ? 2050 : 0;
    failingCode = c.failingCode;
    EXPECT_EQ(core::RunCommand(3688), shared::kCommandCancelled);
    EXPECT_EQ(Texts(), c.shown);
    EXPECT_EQ(registeredNames.size(), c.tries);
    const std::vector<DISPID> ids = MethodIds(*control);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 39), 0);
  }
}

// The view styles 0 to 3 put properties 12 and 10 and redraw; style 2 is
// 12 = 2, 10 = 1.
TEST_F(PartsPaletteCommands, ViewStylesPutTheLayoutAndRedraw) {
  ASSERT_EQ(core::RunCommand(1812), shared::kCommandDone);
  auto* palette = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(kPartsPalette));
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(palette->PartsControl(), nullptr);
  auto* control =
      static_cast<outside::RecordingControl*>(palette->PartsControl()->GetControlUnknown());
  using Put = std::pair<DISPID, LONG>;
  const std::vector<Put> expected[] = {
      {{12, 1}, {10, 1}}, {{12, 1}, {10, 2}}, {{12, 2}, {10, 1}}, {{12, 2}, {10, 2}}};
  for (int32_t style = 0; style < 4; ++style) {
    SCOPED_TRACE(style);
    control->ForgetCalls();
    core::SetPartsViewStyle(style, palette->PartsControl());
    EXPECT_EQ(Puts(*control), expected[style]);
    EXPECT_EQ(MethodIds(*control), std::vector<DISPID>{29});
  }
  // The palette command closes the open palette again.
  EXPECT_EQ(core::RunCommand(1812), shared::kCommandDone);
  EXPECT_EQ(core::FindDialogWindow(kPartsPalette), nullptr);
}

// A reference figure is shown in the open palette only up to the
// document's count, with the palette's view layout put back.
TEST_F(PartsPaletteCommands, SelectingAReferenceFigureKeepsThePalettesLayout) {
  ASSERT_EQ(core::RunCommand(2748), shared::kCommandDone);
  auto* palette = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(kRefFigurePalette));
  ASSERT_NE(palette, nullptr);
  auto* control =
      static_cast<outside::RecordingControl*>(palette->PartsControl()->GetControlUnknown());
  palette->PartsControl()->SetShort12(2);
  palette->PartsControl()->SetShort10(2);
  control->ForgetCalls();
  core::SelectRefFigureInPalette(4);
  EXPECT_TRUE(Puts(*control).empty());
  core::SelectRefFigureInPalette(3);
  using Put = std::pair<DISPID, LONG>;
  EXPECT_EQ(Puts(*control), (std::vector<Put>{{12, 1}, {10, 1}, {56, 3}, {12, 2}, {10, 2}}));
}

// The list editing commands answer 1 only when their dialog ended with 2;
// the parts list runs in mode 1, the reference-figure list in mode 2.
TEST_F(PartsPaletteCommands, ListEditingAnswersOneWhenTheListChanged) {
  int32_t mode = 0;
  for (INT_PTR end : {2, 1}) {
    SCOPED_TRACE(end);
    reply = [&mode, end](CDialog& dialog) -> INT_PTR {
      if (auto* parts = dynamic_cast<core::CPartsListEditDialog*>(&dialog)) mode = parts->m_mode;
      if (auto* figures = dynamic_cast<core::CRefFigureListEditDialog*>(&dialog)) {
        mode = figures->m_mode;
      }
      return end;
    };
    const int expected = end == 2 ? shared::kCommandDone : shared::kCommandCancelled;
    EXPECT_EQ(core::RunCommand(2029), expected);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(core::RunCommand(2228), expected);
    EXPECT_EQ(mode, 2);
  }
  shownIds.clear();
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(3009), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(3555), shared::kCommandDone);
  EXPECT_EQ(shownIds, (std::vector<UINT>{317, 383}));
}

}  // namespace partspalette

namespace partspalette {

// The move and copy dialog starts from the record's default value 1 and
// the command answers 1 only after OK.
TEST_F(PartsPaletteCommands, MoveAndCopyOffersTheRecordsValueAndAnswersByTheEndCode) {
  // The dialog's value is stored after every run, a cancelled one too, and
  // offered at the next; the record's default is 1.
  struct Run {
    INT_PTR end;
    int32_t chosen;
    int32_t offered;
  };
  const Run runs[] = {{IDOK, 2, 1}, {IDCANCEL, 3, 2}, {IDOK, 1, 3}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.offered);
    int32_t offered = 0;
    reply = [&offered, &run](CDialog& dialog) -> INT_PTR {
      auto& moveCopy = dynamic_cast<core::CPartsMoveCopyDialog&>(dialog);
      offered = moveCopy.m_value;
      moveCopy.m_value = run.chosen;
      return run.end;
    };
    EXPECT_EQ(core::RunCommand(2728),
              run.end == IDOK ? shared::kCommandDone : shared::kCommandCancelled);
    EXPECT_EQ(offered, run.offered);
  }
}

// The parts palette's own file history: the files of the saved history,
// each an existing file, the palette's combo box and its control.
class PartsPaletteFiles : public PartsPaletteCommands {
 protected:
  void SetUp() override {
    PartsPaletteCommands::SetUp();
    for (int i = 1; i <= 4; ++i) {
      const std::string linux =
          ::testing::TempDir() + "n131r_palette_" + std::to_string(i) + ".ptm";
      FILE* file = std::fopen(linux.c_str(), "wb");
      ASSERT_NE(file, nullptr);
      std::fclose(file);
      files.push_back(win::WindowsPathFromLinux(linux));
    }
    SaveHistory({files[0], files[1], files[2], files[3]});
  }
  void TearDown() override {
    for (const std::u16string& file : files) DeleteFileW(file.c_str());
    PartsPaletteCommands::TearDown();
  }

  static void SaveHistory(const std::vector<std::u16string>& entries) {
    core::PartsFileTexts history;
    for (size_t i = 0; i < entries.size(); ++i) history[i].SetText(entries[i].c_str());
    core::SetPartsFileList(history);
  }
  static std::vector<std::u16string> Entries(const core::PartsFileTexts& history) {
    std::vector<std::u16string> entries;
    for (const shared::CScriptString& entry : history) {
      if (entry.Length() != 0) entries.emplace_back(entry.View());
    }
    return entries;
  }
  static std::vector<std::u16string> SavedHistory() {
    core::PartsFileTexts history;
    core::GetPartsFileList(history);
    return Entries(history);
  }
  static std::vector<std::u16string> ComboItems(HWND combo) {
    std::vector<std::u16string> items;
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::u16string text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0)), u'\0');
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      items.push_back(text);
    }
    return items;
  }
  core::CPartsWindow* OpenPalette() {
    EXPECT_EQ(core::RunCommand(1812), shared::kCommandDone);
    auto* palette = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(kPartsPalette));
    if (!palette || !palette->PartsControl() || !palette->FileCombo()) {
      ADD_FAILURE() << "the parts palette opens with its combo box and control";
      return nullptr;
    }
    return palette;
  }
  static outside::RecordingControl& Recording(core::CPartsWindow& palette) {
    return *static_cast<outside::RecordingControl*>(palette.PartsControl()->GetControlUnknown());
  }
  static std::u16string ShownFile(core::CPartsWindow& palette) {
    return palette.PartsControl()->GetText1().str();
  }
  // DRAV_OLDMACIF(17, path): the path made the current parts file.
  int32_t MakeCurrent(const std::u16string& path) {
    shared::ScriptValue variable = coretest::TextValue(path.c_str());
    EXPECT_EQ(Run(u"DRAV_OLDMACIF",
                  {shared::ScriptArg::InitLong(17), shared::ScriptArg::InitByRef(&variable)}),
              0);
    const int32_t answer = variable.ToLong();
    variable.Clear();
    return answer;
  }

  std::vector<std::u16string> files;
};

// The palette opens on the history's first file, listed with the others in
// its combo box, at part 1; a path third in the history, made current,
// moves to the front of the palette's history and of the saved one, the
// combo loses its entry 3 and gains the path on top, and the control
// shows it, redrawn. The same path in other letter case changes nothing.
TEST_F(PartsPaletteFiles, APathMadeCurrentLeadsThePalettesHistoryAndCombo) {
  core::CPartsWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(ComboItems(palette->FileCombo()), files);
  EXPECT_EQ(ShownFile(*palette), files[0]);
  LONG cell = 0;
  EXPECT_EQ(palette->PartsControl()->GetLong56(&cell), 1);
  EXPECT_TRUE(Texts().empty());

  outside::RecordingControl& control = Recording(*palette);
  control.ForgetCalls();
  EXPECT_EQ(MakeCurrent(files[2]), 1);
  const std::vector<std::u16string> moved = {files[2], files[0], files[1], files[3]};
  EXPECT_EQ(Entries(palette->FileHistory()), moved);
  EXPECT_EQ(SavedHistory(), moved);
  EXPECT_EQ(ComboItems(palette->FileCombo()), moved);
  EXPECT_EQ(ShownFile(*palette), files[2]);
  EXPECT_EQ(MethodIds(control), std::vector<DISPID>{29});

  std::u16string upper = files[2];
  for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  ASSERT_NE(upper, files[2]);
  EXPECT_EQ(MakeCurrent(upper), 1);
  EXPECT_EQ(Entries(palette->FileHistory()), moved);
  EXPECT_EQ(ComboItems(palette->FileCombo()), moved);
  EXPECT_EQ(ShownFile(*palette), files[2]);
}

// Without the palette a path made current only leads the saved history.
TEST_F(PartsPaletteFiles, WithoutThePaletteOnlyTheSavedHistoryChanges) {
  EXPECT_EQ(MakeCurrent(files[3]), 1);
  EXPECT_EQ(SavedHistory(), (std::vector<std::u16string>{files[3], files[0], files[1], files[2]}));
  EXPECT_EQ(core::FindDialogWindow(kPartsPalette), nullptr);
}

// Refilling the palette's list takes the saved history as it is now: the
// combo lists its entries alone and the control shows its first file.
TEST_F(PartsPaletteFiles, RefillingTheListTakesTheSavedHistoryAgain) {
  core::RefillPartsFileList();  // no palette: nothing to fill
  EXPECT_EQ(SavedHistory(), files);
  core::CPartsWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  SaveHistory({files[1], files[3]});
  Recording(*palette).ForgetCalls();
  core::RefillPartsFileList();
  const std::vector<std::u16string> refilled = {files[1], files[3]};
  EXPECT_EQ(ComboItems(palette->FileCombo()), refilled);
  EXPECT_EQ(Entries(palette->FileHistory()), refilled);
  EXPECT_EQ(SavedHistory(), refilled);
  EXPECT_EQ(ShownFile(*palette), files[1]);
  EXPECT_EQ(MethodIds(Recording(*palette)), std::vector<DISPID>{29});
}

// A palette opened on a history whose first file is gone shows the
// missing-file message and no file; the history keeps its entries.
TEST_F(PartsPaletteFiles, APaletteOnAMissingFileShowsNoFile) {
  const core::MessageRecord records[] = {
      {0x02010E9D, 4, u"Error", u"no parts file", 0xE9D, 1, u"", 0},
  };
  core::InstallMessageRecords(records);
  SaveHistory({u"C:\\gone\\none.ptm", files[0]});
  core::CPartsWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no parts file"});
  EXPECT_EQ(ShownFile(*palette), u"");
  EXPECT_EQ(SavedHistory(), (std::vector<std::u16string>{u"C:\\gone\\none.ptm", files[0]}));
}

// The parts dialog 206 of command 2309 opens after the input mode was left
// (method 5005), showing the most recent parts file; a file made current
// while it is open is shown in its combo box.
TEST_F(PartsPaletteFiles, ThePasteMacroDialogFollowsTheCurrentFile) {
  std::u16string shownAtStart;
  std::u16string shownAfter;
  std::vector<int32_t> methodsBefore;
  reply = [&](CDialog& dialog) -> INT_PTR {
    auto& macros = dynamic_cast<core::CPartsMacroDialog&>(dialog);
    EXPECT_TRUE(macros.EditsMacroSet());
    methodsBefore = methods;
    shownAtStart = macros.ShownPartsFile();
    MakeCurrent(files[1]);
    shownAfter = macros.ShownPartsFile();
    return IDOK;
  };
  EXPECT_EQ(core::RunCommand(2309), shared::kCommandDone);
  EXPECT_EQ(shownIds, std::vector<UINT>{206});
  // (The dialog manager leaves the input mode before this dialog too.)
  ASSERT_FALSE(methodsBefore.empty());
  EXPECT_EQ(std::count(methodsBefore.begin(), methodsBefore.end(), 5005),
            static_cast<std::ptrdiff_t>(methodsBefore.size()));
  EXPECT_EQ(shownAtStart, files[0]);
  EXPECT_EQ(shownAfter, files[1]);
  EXPECT_EQ(SavedHistory()[0], files[1]);
}

// The old-macro code 1 reloads the open reference-figure palette (nothing
// when it is closed); code 28 switches the open parts palette to the kind
// and view style it stores.
TEST_F(PartsPaletteFiles, OldMacroCodesReachTheOpenPalettes) {
  auto settings = [this](int32_t code, shared::ScriptValue value) {
    EXPECT_EQ(Run(u"DRAV_OLDMACIF",
                  {shared::ScriptArg::InitLong(code), shared::ScriptArg::InitByRef(&value)}),
              0);
    value.Clear();
  };
  settings(1, shared::ScriptValue());
  ASSERT_EQ(core::RunCommand(2748), shared::kCommandDone);
  auto* figures = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(kRefFigurePalette));
  ASSERT_NE(figures, nullptr);
  settings(1, shared::ScriptValue());
  EXPECT_EQ(figures->RefFigureReloads(), 1);

  core::CPartsWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  auto view = [](int32_t kind, int32_t style) {
    shared::ScriptValue record;
    record.InitRecord();
    for (int32_t i = 1; i <= 2; ++i) {
      const shared::ScriptArg key = shared::ScriptArg::InitLong(i);
      const shared::ScriptArg* keys[] = {&key};
      shared::TrySetRecordMember(&record, shared::ScriptArg::InitLong(i == 1 ? kind : style), 1,
                                 keys);
    }
    return record;
  };
  using Put = std::pair<DISPID, LONG>;
  Recording(*palette).ForgetCalls();
  settings(28, view(2, 2));
  EXPECT_EQ(Puts(Recording(*palette)), (std::vector<Put>{{3, 2}, {12, 2}, {10, 1}}));
  EXPECT_EQ(MethodIds(Recording(*palette)), std::vector<DISPID>{29});
  Recording(*palette).ForgetCalls();
  settings(28, view(1, 4));
  EXPECT_TRUE(Recording(*palette).Calls().empty());

  // Code 27 reads the open palette's display kind from its control (the
  // stored kind is 2 too, so the control is made to differ), code 2
  // redraws it.
  palette->SetDisplayKind(1);
  shared::ScriptValue answer;
  EXPECT_EQ(Run(u"DRAV_OLDMACIF",
                {shared::ScriptArg::InitLong(27), shared::ScriptArg::InitByRef(&answer)}),
            0);
  const shared::ScriptArg first = shared::ScriptArg::InitLong(1);
  const shared::ScriptArg* keys[] = {&first};
  shared::OwnedScriptValue kind;
  shared::TryGetRecordMember(answer, &kind, 1, keys);
  EXPECT_EQ(kind.ToLong(), 1);
  answer.Clear();
  Recording(*palette).ForgetCalls();
  settings(2, shared::ScriptValue());
  EXPECT_EQ(MethodIds(Recording(*palette)), std::vector<DISPID>{29});
}

// The palettes' small operations act only on an open window: enabling a
// palette's control, selecting a part of the parts palette, redrawing the
// clip window for the file it shows (any file for none), dispatch 69 in
// mode 1 and the parts-file dialog's end.
TEST_F(PartsPaletteFiles, TheSmallPaletteOperationsReachOnlyOpenWindows) {
  core::EnablePaletteControl(core::kPartsPaletteKind, false);
  core::SelectPartInPartsPalette(4);
  core::RedrawClipWindowShowing(nullptr);
  core::CPartsWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  outside::RecordingControl& control = Recording(*palette);
  control.ForgetCalls();
  core::EnablePaletteControl(core::kPartsPaletteKind, false);
  core::EnablePaletteControl(core::kRefFigurePaletteKind, true);  // not open
  core::SelectPartInPartsPalette(4);
  using Put = std::pair<DISPID, LONG>;
  EXPECT_EQ(Puts(control), (std::vector<Put>{{DISPID_ENABLED, 0}, {56, 4}}));

  ASSERT_EQ(core::RunCommand(3349), shared::kCommandDone);  // the clip window opens
  outside::RecordingControl* clip = ClipControl();
  ASSERT_NE(clip, nullptr);
  auto* clipWindow = dynamic_cast<core::CPartsWindow*>(core::FindDialogWindow(kClipWindow));
  clipWindow->PartsControl()->SetText1(u"C:\\Stock\\Dr11_stk.ptm");
  struct Case {
    const char16_t* file;
    size_t redraws;
  };
  for (const Case& c :
       {Case{u"c:\\stock\\DR11_STK.PTM", 1}, Case{u"C:\\Other.ptm", 0}, Case{nullptr, 1}}) {
    clip->ForgetCalls();
    core::RedrawClipWindowShowing(c.file);
    EXPECT_EQ(MethodIds(*clip).size(), c.redraws);
  }

  // Dispatch 69: mode 1 passes the values and answers the control's code,
  // reported; other modes call nothing.
  const core::MessageRecord records[] = {
      {0x02010EB9, 4, u"Error", u"name taken", 0xEB9, 1, u"", 0},
  };
  core::InstallMessageRecords(records);
  LONG errorCode = 0;
  control.Respond(69, [&errorCode](std::vector<VARIANT*>& args, VARIANT*) {
    *args.at(0)->plVal = errorCode;
    *args.at(2)->plVal = 77;
  });
  LONG reference = 0;
  control.ForgetCalls();
  EXPECT_EQ(core::CallPartsControl69(2, *palette->PartsControl(), 3, &reference, true), 0);
  EXPECT_TRUE(control.Calls().empty());
  EXPECT_EQ(core::CallPartsControl69(1, *palette->PartsControl(), 3, &reference, true), 0);
  EXPECT_EQ(reference, 77);
  EXPECT_EQ(MethodIds(control), (std::vector<DISPID>{69, 29}));
  errorCode = 0x02010EB9;
  control.ForgetCalls();
  EXPECT_EQ(core::CallPartsControl69(1, *palette->PartsControl(), 3, &reference, true), 0x02010EB9);
  EXPECT_EQ(MethodIds(control), std::vector<DISPID>{69});
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"name taken"});

  for (INT_PTR end : {IDOK, IDCANCEL, 5}) {
    reply = [end](CDialog&) { return end; };
    core::CPartsFileDialog dialog;
    EXPECT_EQ(core::RunPartsFileDialog(dialog), end == IDCANCEL ? 2 : 1);
  }
}

// "呼び出し(&C)" of the clip window's list names the stock file's part
// for the macros of its paste, and the component pastes it (2051).
TEST_F(PartsPaletteCommands, ACalledClipWindowPartIsPendingForItsPaste) {
  reply = [](CDialog& dialog) -> INT_PTR {
    dynamic_cast<core::CClipWindowListEditDialog&>(dialog).m_calledPart = 3;
    return IDCANCEL;
  };
  EXPECT_EQ(core::RunCommand(3555), shared::kCommandDone);
  ASSERT_FALSE(methods.empty());
  EXPECT_EQ(methods.back(), 2051);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), 2051), 1);
  EXPECT_TRUE(core::HasPendingPartsMacroSource());
  core::OnPasteParts();  // the paste event forgets it
  EXPECT_FALSE(core::HasPendingPartsMacroSource());

  methods.clear();
  reply = nullptr;  // closed without a call
  EXPECT_EQ(core::RunCommand(3555), shared::kCommandDone);
  EXPECT_EQ(std::count(methods.begin(), methods.end(), 2051), 0);
  EXPECT_FALSE(core::HasPendingPartsMacroSource());
}

// After a registration into the clip window's file the parts palette's
// control is redrawn too when it shows that file (case aside); a stock
// file that cannot be made is reported (0x0203125F) and registers
// nothing; a failed finish (39) is reported and nothing is redrawn.
TEST_F(PartsPaletteFiles, TheRegistrationRedrawsAPaletteShowingTheClipWindowsFile) {
  core::CPartsWindow* palette = OpenPalette();
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(core::RunCommand(3349), shared::kCommandDone);
  outside::RecordingControl* clip = AnswerAsPartsFile(ClipControl());
  ASSERT_NE(clip, nullptr);
  std::u16string upper = stockFile;
  for (char16_t& c : upper) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  struct Case {
    std::u16string shown;
    size_t paletteRedraws;
  };
  for (const Case& c : {Case{upper, 1}, Case{files[0], 0}}) {
    palette->PartsControl()->SetText1(c.shown.c_str());
    Recording(*palette).ForgetCalls();
    EXPECT_EQ(core::RunCommand(3688), shared::kCommandDone);
    EXPECT_EQ(MethodIds(Recording(*palette)).size(), c.paletteRedraws);
  }

  const core::MessageRecord records[] = {
      {0x02010F86, 4, u"Error", u"not written", 0xF86, 1, u"", 0},
      {0x02010E9C, 4, u"Error", u"unreadable", 0xE9C, 1, u"", 0},
      {0x0203125F, 4, u"Error", u"no stock file", 0x125F, 1, u"", 0},
  };
  core::InstallMessageRecords(records);
  DeleteFileW(stockFile.c_str());
  clip->Respond(38, [](std::vector<VARIANT*>& args, VARIANT*) { *args.at(0)->plVal = 0x02010F86; });
  clip->ForgetCalls();
  registeredNames.clear();
  EXPECT_EQ(core::RunCommand(3688), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no stock file"});
  EXPECT_TRUE(registeredNames.empty());

  clip->Respond(38, [](std::vector<VARIANT*>& args, VARIANT*) { *args.at(0)->plVal = 0; });
  clip->Respond(39, [](std::vector<VARIANT*>& args, VARIANT*) { *args.at(0)->plVal = 0x02010F86; });
  boxes.clear();
  clip->ForgetCalls();
  EXPECT_EQ(core::RunCommand(3688), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"unreadable"});
  const std::vector<DISPID> ids = MethodIds(*clip);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 29), 0);
}

}  // namespace partspalette
