// Inserting a file into the current document: the plane letters of a
// selection, the input plane's letter, the text insert's code set, the
// point insert armed by BeginPointInsert and done at the user's click in
// the view (with and without the point), also for a macro's standard
// function waiting for the click, and a failing insert reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../core/commands/CommandLayer.h"
#include "../../../core/commands/HelpContext.h"
#include "InsertCommands.h"
#include "SavingTestSupport.h"
#include "StatusElements.h"
#include "StdFunctionWait.h"
#include "shared/ByNameCalls.h"

namespace insertcommandstest {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using shared::ScriptArg;

// A plane selection record whose members hold 1 for the planes given.
void ChoosePlanes(shared::ScriptValue& record, std::initializer_list<int32_t> planes) {
  record.InitRecord();
  for (int32_t plane = 1; plane <= 14; ++plane) {
    const ScriptArg key = ScriptArg::InitLong(plane);
    const ScriptArg* keys[] = {&key};
    const int32_t chosen = std::find(planes.begin(), planes.end(), plane) != planes.end() ? 1 : 0;
    shared::SetRecordMember(&record, ScriptArg::InitLong(chosen), 1, keys);
  }
}

class InsertCommands : public savingtest::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    pane = &ShowCurrentPane(2);
    for (const char16_t* name :
         {u"InsertDocumentOverlap", u"InsertDocumentPage", u"InsertDocumentText", u"InsertReferFig",
          u"LoadFormat", u"EC"}) {
      document->On(name, [](const auto&, SprValue*) {});
    }
    editSetup = &Object();
    editSetup->Property(u"PointCommand", LongValue(0));
    editSetup->Property(u"PointMode", LongValue(0));
    document->ObjectProperty(u"EditSetup", editSetup);
    state_.AtEnd(core::ResetPointInsert);
  }

  // The user's click in the view: the component's "MousePoint" event of
  // kind 1 with one point.
  void Click(double x, double y) {
    shared::ScriptValue at[2];
    at[0].SetDouble(x);
    at[1].SetDouble(y);
    FakeScriptObject& click = EventArguments({LongValue(1), LongValue(1), at[0], at[1]});
    Dispatch(nullptr, u"MousePoint", 4, &click);
  }

  FakeScriptObject* editSetup = nullptr;
  FakeScriptObject* pane = nullptr;
};

TEST_F(InsertCommands, PagesPlanesAndTheInputPlaneBecomeTheirTexts) {
  core::filefront::DocumentRequest request(core::filefront::DocumentRequest::kInsert);
  ChoosePlanes(*request.PlaneSelection(), {1, 3, 14});
  request.path = u"Z:\\docs\\source.bdd";
  request.insertKind = core::kInsertPages;
  request.sourcePageKind = 2;
  request.sourceStartPage = 1;
  request.sourceEndPage = 3;
  request.inputPageKind = 1;
  request.inputPage = 4;
  request.useInputPlane = 1;
  request.inputPlane = 15;
  EXPECT_EQ(core::InsertDocumentWorker(request), 0u);
  EXPECT_EQ(SentArguments(u"InsertDocumentPage"),
            (std::vector<std::u16string>{u"Z:\\docs\\source.bdd", u"", u"B1", u"B3", u"P4", u"ACN",
                                         u"P"}));

  // An empty selection is every plane; without the input plane it is
  // left out.
  request.PlaneSelection()->Clear();
  request.PlaneSelection()->SetEmpty();
  request.useInputPlane = 0;
  EXPECT_EQ(core::InsertDocumentWorker(request), 0u);
  EXPECT_EQ(SentArguments(u"InsertDocumentPage"),
            (std::vector<std::u16string>{u"Z:\\docs\\source.bdd", u"", u"B1", u"B3", u"P4",
                                         u"ABCDEFGHIJKLMN", u"(missing)"}));
}

TEST_F(InsertCommands, ATextInsertWithoutACodeSetLetsTheComponentDetectIt) {
  for (const auto& [given, sent] : {std::pair{u"", u"Auto"}, std::pair{u"utf-8", u"utf-8"}}) {
    EXPECT_EQ(core::InsertText(u"Z:\\docs\\notes.txt", given), 0u);
    EXPECT_EQ(SentArguments(u"InsertDocumentText"),
              (std::vector<std::u16string>{u"Z:\\docs\\notes.txt", sent}));
  }
}

TEST_F(InsertCommands, ReferenceFiguresAndPrintStylesAreTakenWithTheirSwitches) {
  EXPECT_EQ(core::InsertReferenceFigures(u"Z:\\docs\\refer.bdd", u"pw"), 0u);
  EXPECT_EQ(SentArguments(u"InsertReferFig"),
            (std::vector<std::u16string>{u"Z:\\docs\\refer.bdd", u"pw"}));
  EXPECT_EQ(core::LoadFormatFrom(u"Z:\\docs\\style.bdd", u"", true, false, true), 0u);
  EXPECT_EQ(SentArguments(u"LoadFormat"),
            (std::vector<std::u16string>{u"Z:\\docs\\style.bdd", u"", u"True", u"False", u"True"}));
  // A refused load comes back as its error code.
  document->On(u"LoadFormat", [](const auto&, SprValue*) { SprRaiseError(SprErrFileNotFound); });
  EXPECT_NE(core::LoadFormatFrom(u"Z:\\docs\\style.bdd", u"", true, true, true), 0u);
}

// The click inserts on the page the pane shows; the point goes only when
// the armed insert uses it.
TEST_F(InsertCommands, APointInsertPassesThePointOnlyWhenItUsesIt) {
  struct Case {
    BOOL usePoint;
    std::u16string x, y;
  };
  for (const Case& c : {Case{0, u"(missing)", u"(missing)"}, Case{1, u"12.5", u"-40"}}) {
    SCOPED_TRACE(c.usePoint);
    editSetup->puts.clear();
    core::filefront::DocumentRequest request(core::filefront::DocumentRequest::kInsert);
    request.path = u"Z:\\docs\\stamp.bdd";
    request.sourcePageKind = 1;
    request.password = u"pw";
    request.sourceStartPage = 2;
    request.sourceEndPage = 2;
    request.usePoint = c.usePoint;
    core::BeginPointInsert(request);
    EXPECT_EQ(editSetup->puts, (std::vector<std::u16string>{u"POINTCOMMAND", u"POINTMODE"}));
    EXPECT_EQ(document->CallsOf(u"InsertDocumentOverlap").size(), c.usePoint ? 1u : 0u)
        << "nothing is inserted before the click";
    pane->Property(u"ViewPage", LongValue(-5));
    Click(12.5, -40);
    EXPECT_EQ(SentArguments(u"InsertDocumentOverlap"),
              (std::vector<std::u16string>{u"Z:\\docs\\stamp.bdd", u"pw", c.x, c.y, u"P2", u"P2",
                                           u"B3", u"ABCDEFGHIJKLMN", u"(missing)"}));
  }
  const auto ec = document->CallsOf(u"EC");
  ASSERT_FALSE(ec.empty());
  EXPECT_EQ(ec.back()->args.at(0).ToLong(), 2035);
}

TEST_F(InsertCommands, AFailingPointInsertIsReportedAndAnUnarmedClickInsertsNothing) {
  Click(1, 1);
  EXPECT_TRUE(document->CallsOf(u"InsertDocumentOverlap").empty());
  document->On(u"InsertDocumentOverlap",
               [](const auto&, SprValue*) { SprRaiseError(SprErrFileNotFound); });
  core::BeginPointInsert(
      core::filefront::DocumentRequest(core::filefront::DocumentRequest::kInsert));
  Click(1, 1);
  EXPECT_EQ(boxes.size(), 1u);
}

// A macro's standard function whose command arms the point insert: the
// call waits until the user's click, the component's "MousePoint" event
// of kind 1, inserts there and ends the wait with 1, or with 2 after a
// failed insert.
class PointInsertFromAMacro : public InsertCommands {
 protected:
  void SetUp() override {
    InsertCommands::SetUp();
    state_.AtEnd(core::CommandLayerCleanup);
    state_.AtEnd([] { core::TakeRefreshFlag(); });
    state_.AtEnd([helpId = core::GetCurrentHelpId()] { core::SetCurrentHelpId(helpId); });
    state_.Keep(running);
    running = this;
    const shared::CommandTableEntry entries[] = {{kArmCommand, &ArmPointInsert}};
    core::AddStandInCommandHandlers(entries);
    // The nested loop of the wait: the user clicks while it runs.
    workPlace->On(u"Revolve", [this](const auto& args, SprValue* result) {
      if (!args.empty()) {
        revolvePuts.push_back(SprToInteger(args.back()));
        return;
      }
      ++waits;
      Click(12, -40);
      frametest::AnswerLong(result, revolvePuts.empty() ? 0 : revolvePuts.back());
    });
  }

  // The command the macro runs: arms an insert that uses the point, and
  // notes what a running call was told.
  static int ArmPointInsert(uint32_t) {
    core::filefront::DocumentRequest request(core::filefront::DocumentRequest::kInsert);
    request.path = u"Z:\\docs\\stamp.bdd";
    request.sourcePageKind = 1;
    request.sourceStartPage = 1;
    request.sourceEndPage = 1;
    request.usePoint = 1;
    core::BeginPointInsert(request);
    running->reported = core::StdFunctionReportedValue();
    return shared::kCommandDone;
  }

  // Runs the command as a macro's standard function; its answer.
  int32_t RunStandardFunction() {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"DRAV_STDFUNCTIONMACRO", {ScriptArg::InitLong(kArmCommand)}, &result), 0);
    return result.ToLong();
  }

  static constexpr uint32_t kArmCommand = 4000;
  static inline PointInsertFromAMacro* running = nullptr;
  int32_t reported = 0;
  int waits = 0;
  std::vector<int32_t> revolvePuts;
};

TEST_F(PointInsertFromAMacro, TheCallWaitsForTheClickAndEndsWithOneAfterTheInsert) {
  core::SetCurrentHelpId(0);
  EXPECT_EQ(RunStandardFunction(), core::kInsertSucceeded);
  EXPECT_EQ(reported, core::kInsertWaitsForPoint);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(revolvePuts, std::vector<int32_t>{core::kInsertSucceeded});
  EXPECT_EQ(SentArguments(u"InsertDocumentOverlap"),
            (std::vector<std::u16string>{u"Z:\\docs\\stamp.bdd", u"", u"12", u"-40", u"P1", u"P1",
                                         u"P2", u"ABCDEFGHIJKLMN", u"(missing)"}));
  EXPECT_EQ(core::GetCurrentHelpId(), 1739);
  EXPECT_TRUE(core::TakeRefreshFlag()) << "the next command refresh is suppressed";
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PointInsertFromAMacro, AFailedInsertEndsTheWaitWithTwoAndIsReported) {
  document->On(u"InsertDocumentOverlap",
               [](const auto&, SprValue*) { SprRaiseError(SprErrFileNotFound); });
  EXPECT_EQ(RunStandardFunction(), core::kInsertFailed);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(revolvePuts, std::vector<int32_t>{core::kInsertFailed});
  EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace insertcommandstest
