// The print command and the print jobs: the print method the dialog's
// values choose with its arguments and the printer options, the region
// print of the component's "StartPartPrint" event, the dialog's outcome
// (the divided kind, a printer that cannot answer, a paper the printer
// does not know, the printer kept or restored, the fonts of a changed
// printer dropped), a macro's standard-function call waiting for the
// region, and DRAV_DOCUMENTPRINTOUT.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "CommandEvents.h"
#include "CommandLayer.h"
#include "CommonDialogFonts.h"
#include "FontListCache.h"
#include "FrameTestSupport.h"
#include "HelpContext.h"
#include "OldMacroLibrary.h"
#include "PrintCommands.h"
#include "PrintDialog.h"
#include "ProcessHandles.h"
#include "ProcessStateGuard.h"
#include "RecordingScriptObject.h"
#include "StatusElements.h"
#include "StdFunctionWait.h"
#include "SystemServices.h"
#include "bwpre/Errors.h"
#include "zidu/Dialog.h"

namespace {

using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using coretest::FakeScriptObject;
using coretest::IntegersOf;
using coretest::kMissing;
using coretest::LongValue;
using frametest::AnswerLong;
using frametest::AnswerObject;
using shared::ScriptArg;

// Forgets the calls of a fake, letting go of the values they carried.
void ForgetCalls(FakeScriptObject& object) {
  for (coretest::FakeCall& call : object.calls) {
    for (shared::ScriptValue& arg : call.args) arg.Clear();
  }
  object.calls.clear();
}

// The values of a call's arguments, the missing ones and texts as NaN.
std::vector<double> ValuesOf(const coretest::FakeCall& call) {
  std::vector<double> values;
  for (const shared::ScriptValue& v : call.args) {
    values.push_back(v.IsMissing() || v.Type() == shared::ScriptType::String ? NAN : v.ToReal());
  }
  return values;
}

class PrintCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    core::SetOldMacroKeptValue(45, 0);
    core::SetCurrentHelpId(0);
    const core::MessageRecord records[] = {
        {0x01040A34, 4, u"Error", u"no printer", 0xA34, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    for (const char16_t* method :
         {u"xbwTackPrintOut", u"xbwExpandPrintOut", u"xbwLayoutPrintOut", u"xbwPartPrintOut"}) {
      document->On(method, [](const auto&, SprValue*) {});
    }
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      sent.push_back(SprToInteger(args.at(0)));
      AnswerLong(result, 1);
    });
    document->Property(u"BackGroundPageNumber", LongValue(-8));
    control = &Object();
    control->On(u"PrintOut", [](const auto&, SprValue*) {});
    document->ObjectProperty(u"Control", control);
    pageSetup = &Object();
    document->ObjectProperty(u"PageSetup", pageSetup);
    Style(u"A4", false);
    FakeScriptObject& window = Global(u"Window");
    FakeScriptObject& panes = Object();
    pane = &Object();
    window.On(u"Panes", [&panes](const auto&, SprValue* result) { AnswerObject(result, &panes); });
    panes.On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    Show(3, 1);
    FakeScriptObject& engine = Global(u"MacroEngine");
    engine.On(u"CreateObject", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const std::u16string progId = coretest::TextOf(*args.at(0));
      if (progId == u"BW.PaperInformations.1") papers.ToObjectValue(result);
      if (progId == u"BW.PrinterSetup.1") printer.ToObjectValue(result);
    });
    papers.idHandlers[2] = [this](const RecordedCall&, SprValue* result) {
      paper.ToObjectValue(result);
    };
    paper.idHandlers[7] = [this](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetLong(tack ? 2 : 1);
    };
    paper.idHandlers[8] = [](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetLong(3);
    };
    paper.idHandlers[9] = [](const RecordedCall&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetLong(4);
    };
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      EXPECT_EQ(dialog.GetTemplateId(), 177u);
      auto& sheet = dynamic_cast<core::CPrintDialog&>(dialog);
      shownKinds.push_back(sheet.dividedPreset         ? 5
                           : sheet.layoutCommandPreset ? 4
                           : sheet.regionPreset        ? 1
                                                       : sheet.specialKind - 1);
      return reply ? reply(sheet) : IDCANCEL;
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::SetOldMacroKeptValue(core::kPrintKindRequestCode, 0);
    core::SetCurrentHelpId(0);
    core::TakeRefreshFlag();
    core::ReleaseProcessHandles();
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  void Style(const char16_t* paperName, bool divided) {
    shared::OwnedScriptValue style;
    style.InitRecord();
    const auto set = [&style](const char16_t* key, const ScriptArg& value) {
      const ScriptArg name = ScriptArg::InitWideString(key);
      const ScriptArg* keys[] = {&name};
      shared::SetRecordMember(&style, value, 1, keys);
    };
    set(u"PaperName", ScriptArg::InitWideString(paperName));
    set(u"IsDevide", ScriptArg::InitBool(divided));
    set(u"PageNumberPosition", ScriptArg::InitShort(7));
    shared::ScriptValue held;
    held.Copy(style);
    pageSetup->Property(u"TextDrawingStyle", held);
  }
  void Show(int32_t page, int32_t kind) {
    pane->Property(u"ViewPage", LongValue(page));
    pane->Property(u"EditPageMode", LongValue(kind));
  }
  // The one call of a document method, as values.
  std::vector<double> Call(const char16_t* method) {
    const auto calls = document->CallsOf(method);
    EXPECT_EQ(calls.size(), 1u) << "calls of the method";
    return calls.empty() ? std::vector<double>{} : ValuesOf(*calls[0]);
  }
  // Command 10 with the user's choices made in the print dialog and OK.
  int PrintWith(std::function<void(core::CPrintDialog&)> choose) {
    reply = [choose](core::CPrintDialog& sheet) -> INT_PTR {
      choose(sheet);
      return IDOK;
    };
    const int answer = core::RunCommand(10);
    reply = nullptr;
    return answer;
  }
  // How often the component method was sent through "EC" (the command
  // layer sends its own around a command).
  size_t Sent(int32_t method) const { return std::count(sent.begin(), sent.end(), method); }
  size_t PrintCalls() {
    size_t n = control->CallsOf(u"PrintOut").size();
    for (const char16_t* method :
         {u"xbwTackPrintOut", u"xbwExpandPrintOut", u"xbwLayoutPrintOut", u"xbwPartPrintOut"}) {
      n += document->CallsOf(method).size();
    }
    return n;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* control = nullptr;
  FakeScriptObject* pageSetup = nullptr;
  FakeScriptObject* pane = nullptr;
  RecordingScriptObject papers, paper, printer;
  bool tack = false;
  std::vector<int32_t> sent;
  std::vector<int32_t> shownKinds;
  std::function<INT_PTR(core::CPrintDialog&)> reply;
};

// The nine arguments every print method begins with, for a dialog of pages
// 2 to 5 of normal pages, 3 copies, page numbers, reverse printing, odd
// pages and printing to a file.
void Choose(core::CPrintDialog& d) {
  d.targetPage = 1;
  d.fromPage = 2;
  d.toPage = 5;
  d.copies = 3;
  d.pageNumber = TRUE;
  d.reversePrint = TRUE;
  d.pageType = 2;
  d.printToFile = TRUE;
  d.outputPaperName = u"B5";
}
const std::vector<double> kNine = {1, 2, 5, 3, 1, NAN, 1, 2, 1};

void ExpectValues(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    if (std::isnan(expected[i])) {
      EXPECT_TRUE(std::isnan(actual[i])) << "argument " << i;
    } else {
      EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "argument " << i;
    }
  }
}

std::vector<double> Plus(std::vector<double> first, std::vector<double> more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

TEST_F(PrintCommands, TheSpecialKindChoosesThePrintMethodAndItsArguments) {
  EXPECT_EQ(PrintWith(Choose), shared::kCommandDone);
  ASSERT_EQ(control->CallsOf(u"PrintOut").size(), 1u);
  ExpectValues(ValuesOf(*control->CallsOf(u"PrintOut")[0]), kNine);

  // Scale mode 1 (to the paper) sends Ratio missing, mode 2 the ratio.
  for (int16_t scaleMode : {1, 2}) {
    SCOPED_TRACE(scaleMode);
    ForgetCalls(*document);
    EXPECT_EQ(PrintWith([scaleMode](core::CPrintDialog& fit) {
                Choose(fit);
                fit.specialKind = 2;
                fit.scaleMode = scaleMode;
                fit.scaleRatio = 150;
              }),
              shared::kCommandDone);
    const auto expand = document->CallsOf(u"xbwExpandPrintOut");
    ASSERT_EQ(expand.size(), 1u);
    EXPECT_EQ(coretest::TextOf(expand[0]->args.at(9)), u"B5");
    if (scaleMode == 1) {
      EXPECT_TRUE(expand[0]->args.at(10).IsMissing());
    } else {
      EXPECT_EQ(expand[0]->args.at(10).Type(), shared::ScriptType::Short);
      EXPECT_EQ(expand[0]->args.at(10).ToLong(), 150);
    }
  }

  EXPECT_EQ(PrintWith([](core::CPrintDialog& layout) {
              Choose(layout);
              layout.specialKind = 3;
              layout.hDivision = 2;
              layout.vDivision = 3;
              layout.layoutMargins = {10, 20, 5, 0};
              layout.layoutTarget = 2;
              layout.planeInfo = 1;
              layout.marginFrame = 1;
            }),
            shared::kCommandDone);
  const auto laid = document->CallsOf(u"xbwLayoutPrintOut");
  ASSERT_EQ(laid.size(), 1u);
  EXPECT_EQ(coretest::TextOf(laid[0]->args.at(9)), u"B5");
  ExpectValues(ValuesOf(*laid[0]),
               Plus(kNine, {NAN, 2, 3, 1000.0, 2000.0, 500.0, 0.0, 2, 1, 0, 1}));
  EXPECT_EQ(laid[0]->args.at(12).Type(), shared::ScriptType::Double);
}

TEST_F(PrintCommands, ATackPaperAlwaysPrintsThroughTheTackMethod) {
  struct Case {
    int16_t range, special;
  };
  for (const Case& c :
       {Case{core::kPrintPageRange, core::kSpecialNone}, Case{core::kPrintPart, core::kSpecialNone},
        Case{core::kPrintPageRange, core::kSpecialLayout},
        Case{core::kPrintPageRange, core::kSpecialScale}}) {
    SCOPED_TRACE(testing::Message() << c.range << " " << c.special);
    ForgetCalls(*document);
    ForgetCalls(*control);
    sent.clear();
    // The document's paper is a tack-seal paper (paper type 2).
    tack = true;
    EXPECT_EQ(PrintWith([&c](core::CPrintDialog& d) {
                EXPECT_TRUE(d.isTackPaper);
                Choose(d);
                d.tackSealStart = 4;
                d.printRange = c.range;
                d.specialKind = c.special;
              }),
              shared::kCommandDone);
    ExpectValues(Call(u"xbwTackPrintOut"), Plus(kNine, {4}));
    EXPECT_EQ(PrintCalls(), 1u);
    EXPECT_EQ(Sent(1110), 0u) << "no region drag";
  }
}

TEST_F(PrintCommands, ThePrinterOptionsAreWrittenBeforePrinting) {
  for (int16_t monochrome : {0, 1}) {
    SCOPED_TRACE(monochrome);
    printer.ForgetCalls();
    ForgetCalls(*control);
    EXPECT_EQ(PrintWith([monochrome](core::CPrintDialog& d) {
                Choose(d);
                d.postScriptMode = 3;
                d.gradationMode = 2;
                d.monochrome = monochrome;
              }),
              shared::kCommandDone);
    // The page is printed with them.
    ASSERT_EQ(control->CallsOf(u"PrintOut").size(), 1u);
    const RecordedCall* put = nullptr;
    for (const RecordedCall& call : printer.calls) {
      if (call.id == 11) put = &call;
    }
    ASSERT_NE(put, nullptr);
    const shared::ScriptValue& options = put->args.back();
    const auto member = [&options](const char16_t* key) {
      return static_cast<const shared::ScriptValue*>(coretest::MemberOf(options, key));
    };
    ASSERT_NE(member(u"ColorMode"), nullptr);
    EXPECT_EQ(member(u"ColorMode")->Type(), shared::ScriptType::Long);
    EXPECT_EQ(member(u"ColorMode")->ToLong(), monochrome + 1);
    EXPECT_EQ(member(u"PostScriptMode")->Type(), shared::ScriptType::Short);
    EXPECT_EQ(member(u"PostScriptMode")->ToLong(), 3);
    EXPECT_EQ(member(u"GradationMode")->Type(), shared::ScriptType::Short);
    EXPECT_EQ(member(u"GradationMode")->ToLong(), 2);
  }
}

TEST_F(PrintCommands, APartRangeWaitsForTheDraggedRegion) {
  core::CPrintDialog d;
  Choose(d);
  d.printRange = core::kPrintPart;
  d.copies = 7;
  core::ExecutePrint(d);
  EXPECT_EQ(PrintCalls(), 0u);
  EXPECT_EQ(sent, std::vector<int32_t>{core::kBeginPartPrintMethod});
  EXPECT_EQ(core::GetCurrentHelpId(), 10);
  EXPECT_TRUE(core::TakeRefreshFlag());
  EXPECT_EQ(core::PartPrintCopies(), 7);
  EXPECT_EQ(core::PartPrintToFile(), 1);
  // The dragged region then prints with those copies.
  EXPECT_EQ(core::OnStartPartPrint(1.0, 2.0, 3.5, 4.25, 0.5, 0.75), 1);
  ExpectValues(Call(u"xbwPartPrintOut"), {1, 3, 200, 425, 100, 350, 50, 75, 7, 1});
}

// Run by a macro's standard-function call, the print command that chose a
// part range tells the macro 3 (the command goes on in the region drag),
// so the macro waits in the nested loop until the component's
// "StartPartPrint" event of the dragged region prints it and ends the wait
// with 1; printing a page range tells it nothing and the macro does not
// wait.
TEST_F(PrintCommands, APartRangeRunByAMacroTellsTheWaitingCallThree) {
  FakeScriptObject& workPlace = Object();
  int waits = 0;
  int32_t reported = -1;
  int32_t ended = 0;
  workPlace.Property(u"RevolveDepth", LongValue(0));
  workPlace.On(u"Revolve", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    if (!args.empty()) {
      ended = SprToInteger(args.back());
      return;
    }
    ++waits;
    reported = core::StdFunctionReportedValue();
    // The user drags out the region during the wait.
    std::vector<shared::ScriptValue> values;
    for (double d : {1.0, 2.0, 3.5, 4.25, 0.0, 0.0}) {
      values.emplace_back();
      values.back().SetDouble(d);
    }
    FakeScriptObject& arguments = EventArguments(std::move(values));
    Dispatch(nullptr, u"StartPartPrint", 6, &arguments);
    AnswerLong(result, ended);
  });
  workPlace.On(u"Dispel", [](const auto&, SprValue*) {});
  root.ObjectProperty(u"WorkPlace", &workPlace);
  struct Case {
    int16_t range;
    int waits;
    int32_t reported;
    size_t regionDrags, regionsPrinted;
    int32_t answer;
  };
  const Case cases[] = {
      {core::kPrintPageRange, 0, -1, 0, 0, 1},
      {core::kPrintPart, 1, 3, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.range);
    waits = 0;
    reported = -1;
    sent.clear();
    ForgetCalls(*document);
    reply = [&c](core::CPrintDialog& sheet) -> INT_PTR {
      Choose(sheet);
      sheet.printRange = c.range;
      return IDOK;
    };
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"DRAV_STDFUNCTIONMACRO", {ScriptArg::InitLong(10)}, &result), 0);
    EXPECT_EQ(waits, c.waits);
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(Sent(1110), c.regionDrags);
    EXPECT_EQ(document->CallsOf(u"xbwPartPrintOut").size(), c.regionsPrinted);
    EXPECT_EQ(result.ToLong(), c.answer);
    // The wait is over: nothing is left reported for the next call.
    EXPECT_EQ(core::StdFunctionReportedValue(), 0);
  }
}

TEST_F(PrintCommands, TheRegionPrintScalesByAHundredAndRefusesEmptyOrDamagedRegions) {
  EXPECT_EQ(core::OnStartPartPrint(1.0, 2.0, 3.5, 4.25, 9.999, -1.005), 1);
  const std::vector<double> call = Call(u"xbwPartPrintOut");
  ASSERT_EQ(call.size(), 10u);
  ExpectValues({call.begin(), call.begin() + 8}, {1, 3, 200, 425, 100, 350, 999, -100});
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x1, y1, x2, y2, px, py;
  };
  const Case refused[] = {
      {1.0, 2.0, 1.001, 4.0, 0, 0},   // no width after x 100
      {1.0, 2.0, 3.0, 2.0, 0, 0},     // no height
      {3.0, 2.0, 1.0, 4.0, 0, 0},     // corners the wrong way
      {1.0, 2.0, 3.0e8, 4.0, 0, 0},   // beyond 32 bits
      {1.0, 2.0, 3.0, 4.0, NAN, 0},   // not a number
      {-inf, 2.0, 3.0, 4.0, 0, 0},    // infinite
      {1.0, 2.0, 3.0, 4.0, 0, -3e7},  // a position beyond 32 bits
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(testing::Message() << c.x1 << " " << c.x2 << " " << c.px << " " << c.py);
    ForgetCalls(*document);
    EXPECT_EQ(core::OnStartPartPrint(c.x1, c.y1, c.x2, c.y2, c.px, c.py), 2);
    EXPECT_EQ(PrintCalls(), 0u);
  }
  // On a background page: TargetPage 2 and the page with the background
  // offset.
  ForgetCalls(*document);
  Show(5, 2);
  EXPECT_EQ(core::OnStartPartPrint(0, 0, 1, 1, 0, 0), 1);
  const std::vector<double> background = Call(u"xbwPartPrintOut");
  ASSERT_GE(background.size(), 2u);
  EXPECT_EQ(background[0], 2);
  EXPECT_EQ(background[1], -3);
}

// The dialog's starting state by print kind: the first tab, the special
// kind and the three preset flags. Kinds 1 to 3 come from the macro's
// request, 5 from divided printing, 4 from command 2017; any other request
// is kind 0.
TEST_F(PrintCommands, ThePrintKindPresetsTheDialog) {
  struct Preset {
    int16_t firstTab, specialKind;
    BOOL region, layoutCommand, divided;
  };
  struct Case {
    uint32_t command;
    int16_t request;
    bool dividedPrinting;
    Preset preset;
  };
  const Case cases[] = {
      {10, 0, false, {0, 1, FALSE, FALSE, FALSE}}, {10, 1, false, {0, 1, TRUE, FALSE, FALSE}},
      {10, 2, false, {2, 2, FALSE, FALSE, FALSE}}, {10, 3, false, {2, 3, FALSE, FALSE, FALSE}},
      {10, 4, false, {0, 1, FALSE, FALSE, FALSE}}, {10, 7, false, {0, 1, FALSE, FALSE, FALSE}},
      {10, 2, true, {0, 1, FALSE, FALSE, TRUE}},   {2017, 0, false, {2, 3, FALSE, TRUE, FALSE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " request " << c.request);
    core::SetOldMacroKeptValue(45, c.request);
    Style(u"A4", c.dividedPrinting);
    Preset seen{-1, -1, -1, -1, -1};
    reply = [&seen](core::CPrintDialog& sheet) -> INT_PTR {
      seen = {sheet.firstTab, sheet.specialKind, sheet.regionPreset, sheet.layoutCommandPreset,
              sheet.dividedPreset};
      return IDCANCEL;
    };
    // 2017 refuses divided printing before any dialog.
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandCancelled);
    EXPECT_EQ(seen.firstTab, c.preset.firstTab);
    EXPECT_EQ(seen.specialKind, c.preset.specialKind);
    EXPECT_EQ(seen.region, c.preset.region);
    EXPECT_EQ(seen.layoutCommand, c.preset.layoutCommand);
    EXPECT_EQ(seen.divided, c.preset.divided);
    EXPECT_EQ(core::OldMacroKeptValue(45), c.command == 10 ? 0 : c.request);
  }
}

// Command 2017 prints the layout through the dialog of kind 4: done after
// OK, cancelled after any other end.
TEST_F(PrintCommands, LayoutPrintingRunsTheDialogOfItsKind) {
  reply = [](core::CPrintDialog& sheet) -> INT_PTR {
    Choose(sheet);
    return IDOK;
  };
  EXPECT_EQ(core::RunCommand(2017), shared::kCommandDone);
  EXPECT_EQ(shownKinds.back(), 4);
  // Kind 4 presets the layout print.
  EXPECT_EQ(document->CallsOf(u"xbwLayoutPrintOut").size(), 1u);
  EXPECT_EQ(PrintCalls(), 1u);
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(2017), shared::kCommandCancelled);
  EXPECT_EQ(shownKinds.back(), 4);
}

// The region print as the user does it: command 10 with the part range,
// then the component's "StartPartPrint" event with the dragged rectangle,
// which the event dispatcher hands to the region print.
TEST_F(PrintCommands, TheDraggedRegionPrintsThroughTheComponentsEvent) {
  EXPECT_EQ(PrintWith([](core::CPrintDialog& d) {
              Choose(d);
              d.printRange = core::kPrintPart;
              d.copies = 4;
            }),
            shared::kCommandDone);
  EXPECT_EQ(PrintCalls(), 0u);
  EXPECT_EQ(Sent(1110), 1u);
  EXPECT_EQ(core::GetCurrentHelpId(), 10);
  const auto real = [](double d) {
    shared::ScriptValue v;
    v.SetDouble(d);
    return v;
  };
  struct Case {
    std::vector<double> event;
    int32_t shown, editPageMode;
    std::vector<double> printed;  // empty: nothing printed
  };
  const Case cases[] = {
      {{1.0, 2.0, 3.5, 4.25, 0.5, 0.75}, 3, 1, {1, 3, 200, 425, 100, 350, 50, 75, 4, 1}},
      // A background page: TargetPage 2, the page with the background
      // offset (5 + -8).
      {{1.0, 2.0, 3.5, 4.25, 0, 0}, 5, 2, {2, -3, 200, 425, 100, 350, 0, 0, 4, 1}},
      // No width after x 100.
      {{1.0, 2.0, 1.001, 4.0, 0, 0}, 3, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.event[2] << " on " << c.shown);
    ForgetCalls(*document);
    Show(c.shown, c.editPageMode);
    std::vector<shared::ScriptValue> values;
    for (double d : c.event) values.push_back(real(d));
    FakeScriptObject& arguments = EventArguments(std::move(values));
    Dispatch(nullptr, u"StartPartPrint", 6, &arguments);
    if (c.printed.empty()) {
      EXPECT_EQ(PrintCalls(), 0u);
    } else {
      ExpectValues(Call(u"xbwPartPrintOut"), c.printed);
    }
  }
  // A print method that fails is reported once; nothing else is printed.
  document->On(u"xbwPartPrintOut",
               [](const auto&, SprValue*) { SprRaiseError(SprErrTypeMismatch); });
  boxes.clear();
  Show(3, 1);
  std::vector<shared::ScriptValue> values;
  for (double d : {1.0, 2.0, 3.5, 4.25, 0.0, 0.0}) values.push_back(real(d));
  FakeScriptObject& arguments = EventArguments(std::move(values));
  Dispatch(nullptr, u"StartPartPrint", 6, &arguments);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(core::OnStartPartPrint(1.0, 2.0, 3.5, 4.25, 0, 0), 2);
}

TEST_F(PrintCommands, DividedPrintingOpensTheDividedKindAndTheRequestIsReset) {
  shared::ScriptValue request = LongValue(2);
  // Code 45 of DRAV_OLDMACIF keeps the print kind a macro asks for.
  ASSERT_EQ(Run(u"DRAV_OLDMACIF", {ScriptArg::InitLong(45), ScriptArg::InitByRef(&request)}), 0);
  Style(u"A4", true);
  EXPECT_EQ(core::RunCommand(10), shared::kCommandCancelled);
  EXPECT_EQ(shownKinds, std::vector<int32_t>{5});
  EXPECT_EQ(core::OldMacroKeptValue(core::kPrintKindRequestCode), 0);
  // Without divided printing the request selects the kind once.
  Style(u"A4", false);
  core::SetOldMacroKeptValue(core::kPrintKindRequestCode, 3);
  core::RunCommand(10);
  core::RunCommand(10);
  EXPECT_EQ(shownKinds, (std::vector<int32_t>{5, 2, 0}));
}

TEST_F(PrintCommands, APrinterThatCannotAnswerOrAnUnknownPaperShowsNoDialog) {
  printer.idHandlers[3] = [](const RecordedCall&, SprValue*) { SprRaiseError(SprErrTypeMismatch); };
  EXPECT_EQ(core::RunCommand(10), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no printer"});
  EXPECT_TRUE(shownKinds.empty());
  printer.idHandlers.erase(3);
  boxes.clear();
  Style(u"no such paper", false);
  EXPECT_EQ(core::RunCommand(10), shared::kCommandCancelled);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(shownKinds.empty());
}

TEST_F(PrintCommands, TheDialogIsPresetFromTheDocumentAndItsOutcomeDecidesTheAnswer) {
  Show(2, 2);
  tack = true;
  core::CPrintDialog preset;
  struct Case {
    INT_PTR result;
    bool settingsUntouched, printerUntouched;
    int answer;
    bool restored;
  };
  const Case cases[] = {
      {IDCANCEL, true, true, 2, false},
      {IDCANCEL, false, false, 1, false},  // the focused "終了"
      {IDCANCEL, false, true, 2, true},    // closed another way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.settingsUntouched << c.printerUntouched);
    printer.ForgetCalls();
    reply = [&](core::CPrintDialog& sheet) -> INT_PTR {
      preset.outputPaperName = sheet.outputPaperName;
      preset.isTackPaper = sheet.isTackPaper;
      preset.pageNumber = sheet.pageNumber;
      preset.currentPage = sheet.currentPage;
      preset.editPageMode = sheet.editPageMode;
      preset.tackSealCount = sheet.tackSealCount;
      sheet.printerName = u"Old printer";
      sheet.settingsUntouched = c.settingsUntouched;
      sheet.printerUntouched = c.printerUntouched;
      return c.result;
    };
    EXPECT_EQ(core::RunCommand(10), c.answer);
    bool restored = false;
    for (const RecordedCall& call : printer.calls) {
      if (call.id == 4 && call.flags == kSprInvokePut) {
        restored = true;
        EXPECT_EQ(coretest::TextOf(call.args.back()), u"Old printer");
      }
    }
    EXPECT_EQ(restored, c.restored);
  }
  EXPECT_EQ(preset.outputPaperName, u"A4");
  EXPECT_TRUE(preset.isTackPaper);
  EXPECT_TRUE(preset.pageNumber);
  EXPECT_EQ(preset.editPageMode, 2);
  EXPECT_EQ(preset.currentPage, -6);
  EXPECT_EQ(preset.tackSealCount, 12);
}

// After the user changed the printer or its settings in the dialog, the
// fonts made for the former printer are dropped whatever the end: printed
// (OK), kept through the focused "終了" (1) or restored by another close
// (2). Without a change they stay.
TEST_F(PrintCommands, AChangedPrinterDropsTheFontCachesHoweverTheDialogEnds) {
  testsupport::ProcessStateGuard state;
  state.Reset([] {
    core::TheFontListCache().Clear();
    core::DropApplicationFontCache();
    core::DropCommonDialogFontCache();
  });
  struct Case {
    const char* end;
    INT_PTR result;
    bool settingsUntouched, printerUntouched;
    int answer;
    bool dropped;
  };
  const Case cases[] = {
      {"OK, unchanged", IDOK, true, true, 1, false},
      {"cancelled, unchanged", IDCANCEL, true, true, 2, false},
      {"OK after a change", IDOK, false, true, 1, true},
      {"the focused 終了", IDCANCEL, false, false, 1, true},
      {"closed another way", IDCANCEL, false, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    const HFONT library = core::ApplicationLibraryFont();
    const HFONT dialogs = core::CommonDialogFont();
    ASSERT_NE(library, nullptr);
    ASSERT_NE(dialogs, nullptr);
    ASSERT_NE(core::TheFontListCache().GetList(0, 0, 0, 0), nullptr);
    reply = [&](core::CPrintDialog& sheet) -> INT_PTR {
      Choose(sheet);
      sheet.printerName = u"Old printer";
      sheet.settingsUntouched = c.settingsUntouched;
      sheet.printerUntouched = c.printerUntouched;
      return c.result;
    };
    EXPECT_EQ(core::RunCommand(10), c.answer);
    EXPECT_EQ(GetObjectType(library), c.dropped ? 0u : OBJ_FONT);
    EXPECT_EQ(GetObjectType(dialogs), c.dropped ? 0u : OBJ_FONT);
    EXPECT_EQ(core::TheFontListCache().Count(), c.dropped ? 0 : 1);
    // Made anew for the next use.
    EXPECT_NE(core::ApplicationLibraryFont(), nullptr);
  }
}

// Closed another way after a change, the dialog puts the former printer
// back only when it knew one: an empty name puts nothing.
TEST_F(PrintCommands, AnUnknownFormerPrinterIsNotPutBack) {
  for (const char16_t* former : {u"", u"Old printer"}) {
    SCOPED_TRACE(std::u16string(former).size());
    printer.ForgetCalls();
    reply = [former](core::CPrintDialog& sheet) -> INT_PTR {
      sheet.printerName = former;
      sheet.settingsUntouched = FALSE;
      sheet.printerUntouched = TRUE;
      return IDCANCEL;
    };
    EXPECT_EQ(core::RunCommand(10), shared::kCommandCancelled);
    std::vector<std::u16string> putBack;
    for (const RecordedCall& call : printer.calls) {
      if (call.id == 4 && call.flags == kSprInvokePut) {
        putBack.push_back(coretest::TextOf(call.args.back()));
      }
    }
    EXPECT_EQ(putBack,
              *former ? std::vector<std::u16string>{former} : std::vector<std::u16string>{});
  }
}

TEST_F(PrintCommands, TheMacroFunctionPrintsThroughTheControlAndRefusesAnOverflow) {
  EXPECT_EQ(Run(u"DRAV_DOCUMENTPRINTOUT",
                {ScriptArg::InitLong(2), ScriptArg::InitLong(3), ScriptArg::InitLong(4),
                 ScriptArg::InitLong(1), ScriptArg::InitBool(true)}),
            0);
  ASSERT_EQ(control->CallsOf(u"PrintOut").size(), 1u);
  EXPECT_EQ(IntegersOf(*control->CallsOf(u"PrintOut")[0]),
            (std::vector<int32_t>{2, 3, 4, 1, 1, kMissing, 0, 0, 0}));
  ForgetCalls(*control);
  EXPECT_EQ(Run(u"DRAV_DOCUMENTPRINTOUT",
                {ScriptArg::InitLong(1), ScriptArg::InitLong(1), ScriptArg::InitLong(9),
                 ScriptArg::InitLong(2), ScriptArg::InitBool(false), ScriptArg::InitLong(5),
                 ScriptArg::InitBool(true), ScriptArg::InitLong(3), ScriptArg::InitBool(true)}),
            0);
  ASSERT_EQ(control->CallsOf(u"PrintOut").size(), 1u);
  EXPECT_EQ(IntegersOf(*control->CallsOf(u"PrintOut")[0]),
            (std::vector<int32_t>{1, 1, 9, 2, 0, 5, 1, 3, 1}));
  ForgetCalls(*control);
  // An explicit empty sixth argument sends it missing too; the arguments go
  // as short, long, long, long, bool, -, bool, short, bool.
  EXPECT_EQ(Run(u"DRAV_DOCUMENTPRINTOUT",
                {ScriptArg::InitLong(1), ScriptArg::InitLong(2), ScriptArg::InitLong(3),
                 ScriptArg::InitLong(1), ScriptArg::InitBool(true), ScriptArg::InitMissing(),
                 ScriptArg::InitBool(false), ScriptArg::InitLong(2), ScriptArg::InitBool(false)}),
            0);
  ASSERT_EQ(control->CallsOf(u"PrintOut").size(), 1u);
  const coretest::FakeCall& call = *control->CallsOf(u"PrintOut")[0];
  EXPECT_EQ(IntegersOf(call), (std::vector<int32_t>{1, 2, 3, 1, 1, kMissing, 0, 2, 0}));
  using shared::ScriptType;
  const ScriptType types[] = {ScriptType::Short,   ScriptType::Long,    ScriptType::Long,
                              ScriptType::Long,    ScriptType::Boolean, ScriptType::Empty,
                              ScriptType::Boolean, ScriptType::Short,   ScriptType::Boolean};
  for (size_t i = 0; i < 9; ++i) {
    if (i != 5) EXPECT_EQ(call.args.at(i).Type(), types[i]) << "argument " << i;
  }
  ForgetCalls(*control);
  EXPECT_EQ(Run(u"DRAV_DOCUMENTPRINTOUT", {ScriptArg::InitLong(70000), ScriptArg::InitLong(1)}),
            static_cast<int32_t>(0x800A0000u | SprErrOverflow));
  EXPECT_TRUE(control->calls.empty());
}

}  // namespace
