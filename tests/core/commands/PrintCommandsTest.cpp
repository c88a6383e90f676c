// The print command and the print jobs: the print method the dialog's
// values choose with its arguments and the printer options, the region
// print of the component's "StartPartPrint" event, the dialog's outcome
// (the divided kind, a printer that cannot answer, a paper the printer
// does not know, the printer kept or restored), and DRAV_DOCUMENTPRINTOUT.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CommandEvents.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "HelpContext.h"
#include "OldMacroLibrary.h"
#include "PrintCommands.h"
#include "PrintDialog.h"
#include "ProcessHandles.h"
#include "RecordingScriptObject.h"
#include "StatusElements.h"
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
    core::SetOldMacroKeptValue(core::kPrintKindRequestCode, 0);
    core::SetCurrentHelpId(0);
    const core::MessageRecord records[] = {
        {core::kNoPrinterMessage, 4, u"Error", u"no printer", 0xA34, 1, u"", 0},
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
  core::CPrintDialog plain;
  Choose(plain);
  core::ExecutePrint(plain);
  ASSERT_EQ(control->CallsOf(u"PrintOut").size(), 1u);
  ExpectValues(ValuesOf(*control->CallsOf(u"PrintOut")[0]), kNine);

  core::CPrintDialog fit;
  Choose(fit);
  fit.specialKind = core::kSpecialScale;
  fit.scaleMode = core::kScaleToPaper;
  fit.scaleRatio = 150;
  core::ExecutePrint(fit);
  const auto expand = document->CallsOf(u"xbwExpandPrintOut");
  ASSERT_EQ(expand.size(), 1u);
  EXPECT_EQ(coretest::TextOf(expand[0]->args.at(9)), u"B5");
  EXPECT_TRUE(expand[0]->args.at(10).IsMissing());
  ForgetCalls(*document);
  fit.scaleMode = core::kScaleByRatio;
  core::ExecutePrint(fit);
  EXPECT_EQ(Call(u"xbwExpandPrintOut").at(10), 150);

  core::CPrintDialog layout;
  Choose(layout);
  layout.specialKind = core::kSpecialLayout;
  layout.hDivision = 2;
  layout.vDivision = 3;
  layout.layoutMargins = {10, 20, 5, 0};
  layout.layoutTarget = 2;
  layout.planeInfo = 1;
  layout.marginFrame = 1;
  core::ExecutePrint(layout);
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
    sent.clear();
    core::CPrintDialog d;
    Choose(d);
    d.isTackPaper = TRUE;
    d.tackSealStart = 4;
    d.printRange = c.range;
    d.specialKind = c.special;
    core::ExecutePrint(d);
    ExpectValues(Call(u"xbwTackPrintOut"), Plus(kNine, {4}));
    EXPECT_EQ(PrintCalls(), 1u);
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(PrintCommands, ThePrinterOptionsAreWrittenBeforePrinting) {
  for (int16_t monochrome : {0, 1}) {
    SCOPED_TRACE(monochrome);
    printer.ForgetCalls();
    core::CPrintDialog d;
    Choose(d);
    d.postScriptMode = 3;
    d.gradationMode = 2;
    d.monochrome = monochrome;
    core::ExecutePrint(d);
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

TEST_F(PrintCommands, DividedPrintingOpensTheDividedKindAndTheRequestIsReset) {
  shared::ScriptValue request = LongValue(2);
  ASSERT_EQ(Run(u"DRAV_OLDMACIF",
                {ScriptArg::InitLong(core::kPrintKindRequestCode), ScriptArg::InitByRef(&request)}),
            0);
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
  EXPECT_EQ(Run(u"DRAV_DOCUMENTPRINTOUT", {ScriptArg::InitLong(70000), ScriptArg::InitLong(1)}),
            static_cast<int32_t>(0x800A0000u | SprErrOverflow));
  EXPECT_TRUE(control->calls.empty());
}

}  // namespace
