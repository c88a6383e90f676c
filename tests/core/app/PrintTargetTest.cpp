// What the command server object answers the host about the container's
// standard commands and printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "CommandLayer.h"
#include "CoreAppTestSupport.h"
#include "DocumentAccess.h"
#include "DravCom.h"
#include "FakeScriptObject.h"
#include "RecordingDocumentAccess.h"

namespace {

using core::PrintTargetCommand;
using coretest::FakeScriptObject;
using coretest::RegisteredGlobal;

// A command handler is a plain function with no context argument, so what ran is kept at file
// level instead of in the fixture. SetUp empties it, or commands from one test would show up in
// the next.
std::vector<uint32_t> printRan;
// The answer RecordPrint gives for whichever command ran. SetUp puts it back to done, because one
// test switches it to cancelled.
int commandResult = shared::kCommandDone;

int RecordPrint(uint32_t command) {
  printRan.push_back(command);
  return commandResult;
}

// Sets up a server whose commands 6, 9, 10 and 12 all go to RecordPrint, so the numbers in
// printRan tell which one a host id was mapped to. The status object is prepared here, but a test
// has to register it as DravStatus before it has any effect.
class PrintTarget : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    printRan.clear();
    commandResult = shared::kCommandDone;
    server_ = static_cast<CDravCom*>(RUNTIME_CLASS(CDravCom)->CreateObject());
    const shared::CommandTableEntry entries[] = {
        {6, &RecordPrint}, {9, &RecordPrint}, {10, &RecordPrint}, {12, &RecordPrint}};
    core::AddStandInCommandHandlers(entries);
    status_.On(u"GetGrayoutStatus", [this](const std::vector<const SprValue*>& args, SprValue* r) {
      r->tag = kSprLongTag;
      // Answers 0 for a command listed in greyed_ and 1 for the rest.
      r->payload.i32 = std::count(greyed_.begin(), greyed_.end(), SprToInteger(args[0])) ? 0 : 1;
    });
    core::DocumentAccessReference() = &access_;
  }
  void TearDown() override {
    // The access object is a member of the fixture, so the pointer to it must be cleared before
    // the fixture is destroyed.
    core::DocumentAccessReference() = nullptr;
    // Gives back the reference that CreateObject returned; the object is reference counted and
    // must not be deleted directly.
    server_->ExternalRelease();
    CoreTest::TearDown();
  }
  core::IDocumentPrintTarget& Target() { return server_->m_xPrintTarget; }

  CDravCom* server_ = nullptr;
  FakeScriptObject status_;
  // Holds internal command numbers, not the ids the host uses: 10 greys the command behind host id
  // 6, while host id 10 runs command 9 and stays enabled.
  std::vector<int32_t> greyed_;
  coretest::RecordingDocumentAccess access_;
};

TEST_F(PrintTarget, QueryStatusMarksMappedCommandsSupportedAndEnabled) {
  greyed_ = {10};
  RegisteredGlobal global(u"DravStatus", &status_);
  // The flags start at 77 so that an entry QueryStatus failed to write would be noticed, including
  // those whose answer is 0.
  PrintTargetCommand commands[] = {{4, 77}, {5, 77}, {6, 77}, {7, 77}, {8, 77}, {10, 77}};
  EXPECT_EQ(Target().QueryStatus(nullptr, 6, commands, nullptr), S_OK);
  // Supported is 1 and enabled adds 2. Id 6 maps to the greyed command 10 and gets 1; id 7 has no
  // command and gets 0.
  const DWORD expected[] = {3, 3, 1, 0, 3, 3};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(commands[i].flags, expected[i]) << commands[i].id;
  // With a command group every entry is 0.
  const GUID group = com::MakeGuid("00000000-0000-0000-0000-000000000001");
  EXPECT_EQ(Target().QueryStatus(&group, 6, commands, nullptr), S_OK);
  for (const PrintTargetCommand& command : commands) EXPECT_EQ(command.flags, 0u);
  EXPECT_TRUE(printRan.empty());
}

TEST_F(PrintTarget, ExecRunsTheMappedCommandOrAnswersWhyNot) {
  struct Mapping {
    DWORD id;
    uint32_t command;
  };
  // Ids 4 and 5 share command 6. No DravStatus is registered during this loop, and the commands
  // run all the same.
  for (const Mapping& m :
       {Mapping{4, 6}, Mapping{5, 6}, Mapping{6, 10}, Mapping{8, 12}, Mapping{10, 9}}) {
    SCOPED_TRACE(m.id);
    printRan.clear();
    EXPECT_EQ(Target().Exec(nullptr, m.id, core::kExecDefault, nullptr, nullptr), S_OK);
    EXPECT_EQ(Target().Exec(nullptr, m.id, core::kExecPromptUser, nullptr, nullptr), S_OK);
    EXPECT_EQ(printRan, (std::vector<uint32_t>{m.command, m.command}));
  }
  // None of the calls from here to the empty check below may reach a handler, not even the help
  // request for id 6 that answers S_OK.
  printRan.clear();
  EXPECT_EQ(Target().Exec(nullptr, 6, core::kExecDoNotPrompt, nullptr, nullptr),
            static_cast<HRESULT>(0x80040100));
  EXPECT_EQ(Target().Exec(nullptr, 7, core::kExecDefault, nullptr, nullptr),
            static_cast<HRESULT>(0x80040100));
  EXPECT_EQ(Target().Exec(nullptr, 7, core::kExecShowHelp, nullptr, nullptr),
            static_cast<HRESULT>(0x80040102));
  EXPECT_EQ(Target().Exec(nullptr, 6, core::kExecShowHelp, nullptr, nullptr), S_OK);
  EXPECT_EQ(Target().Exec(nullptr, 6, 7, nullptr, nullptr), static_cast<HRESULT>(0x8000FFFF));
  const GUID group = com::MakeGuid("00000000-0000-0000-0000-000000000001");
  EXPECT_EQ(Target().Exec(&group, 6, core::kExecDefault, nullptr, nullptr),
            static_cast<HRESULT>(0x80040104));
  EXPECT_TRUE(printRan.empty());

  // The handler does run here and records 12; its cancelled result is what becomes the error code.
  commandResult = shared::kCommandCancelled;
  EXPECT_EQ(Target().Exec(nullptr, 8, core::kExecDefault, nullptr, nullptr),
            static_cast<HRESULT>(0x80040103));
  greyed_ = {12};
  RegisteredGlobal global(u"DravStatus", &status_);
  EXPECT_EQ(Target().Exec(nullptr, 8, core::kExecDefault, nullptr, nullptr),
            static_cast<HRESULT>(0x80040101));
  // The single 12 comes from the cancelled call. The greyed command was refused before its handler
  // was reached, otherwise there would be two entries.
  EXPECT_EQ(printRan, std::vector<uint32_t>{12});
}

// Adds a fake document that answers page setup, page count and PrintOut. Each test registers it as
// the global Document itself, so the registration ends with the test body, before TearDown.
class PrintTargetDocument : public PrintTarget {
 protected:
  void SetUp() override {
    PrintTarget::SetUp();
    shared::ScriptValue style;
    style.InitRecord();
    shared::OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(u"PageNumberPosition"));
    shared::ScriptValue position = coretest::LongValue(5);
    shared::AssignRuntimeSlot(style, key, position);
    pageSetup_.Property(u"TextDrawingStyle", style);
    control_.On(u"PrintOut", [this](const std::vector<const SprValue*>&, SprValue*) {
      // Counts the device hand-overs made so far. A count of 1 during PrintOut means the device
      // was set and not yet taken back.
      printSets_ = access_.sets.size();
      if (failPrint_) SprRaiseError(SprErrIllegalCall);
    });
    document_.ObjectProperty(u"PageSetup", &pageSetup_);
    document_.ObjectProperty(u"Control", &control_);
    document_.On(u"LastFigurePageNumber",
                 [](const std::vector<const SprValue*>& args, SprValue* r) {
                   r->tag = kSprShortTag;
                   r->payload.i16 = SprToInteger(args[0]) == 0 ? 6 : -9;
                 });
  }

  FakeScriptObject pageSetup_;
  FakeScriptObject control_;
  FakeScriptObject document_;
  size_t printSets_ = 0;
  bool failPrint_ = false;
};

TEST_F(PrintTargetDocument, PageInfoAnswersTheFirstPageAndTheLastFigurePage) {
  RegisteredGlobal global(u"Document", &document_);
  // Both results are optional, so a call with two null pointers still succeeds.
  EXPECT_EQ(Target().GetPageInfo(nullptr, nullptr), S_OK);
  EXPECT_EQ(Target().SetInitialPageNum(3), S_OK);
  LONG first = 0;
  LONG pages = 0;
  EXPECT_EQ(Target().GetPageInfo(&first, &pages), S_OK);
  EXPECT_EQ(first, 3);
  // The fake answers 6 for argument 0 and -9 for others, so this also checks which argument was
  // passed.
  EXPECT_EQ(pages, 6);
}

TEST_F(PrintTargetDocument, PrintWithUserInterfaceRunsThePrintCommandOnly) {
  RegisteredGlobal global(u"Document", &document_);
  EXPECT_EQ(Target().Print(core::kPrintMayShowUserInterface, nullptr, nullptr, nullptr, nullptr, 2,
                           nullptr, nullptr),
            S_OK);
  // Command 10 is the one host id 6 runs, so printing with a user interface takes the same route
  // as that id.
  EXPECT_EQ(printRan, std::vector<uint32_t>{10});
  EXPECT_TRUE(control_.CallsOf(u"PrintOut").empty());
  EXPECT_TRUE(access_.sets.empty());
}

TEST_F(PrintTargetDocument, PrintWithoutUserInterfaceHandsTheDeviceOverAroundPrintOut) {
  RegisteredGlobal global(u"Document", &document_);
  int device = 0;
  LONG printed = 0;
  LONG last = 0;
  EXPECT_EQ(
      Target().Print(core::kPrintToFile, &device, nullptr, nullptr, nullptr, 3, &printed, &last),
      S_OK);
  EXPECT_TRUE(printRan.empty());
  ASSERT_EQ(control_.CallsOf(u"PrintOut").size(), 1u);
  const auto& args = control_.CallsOf(u"PrintOut")[0]->args;
  ASSERT_EQ(args.size(), 9u);
  // The third value is the last figure page, the sixth the first page number passed to Print, and
  // the ninth is 1 because of kPrintToFile.
  const int32_t expected[] = {1, 1, 6, 1, 1, 3, 0, 1, 1};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(SprToInteger(&args[i]), expected[i]) << i;
  EXPECT_EQ(printSets_, 1u);  // the device was handed over before printing
  EXPECT_EQ(access_.sets, (std::vector<std::pair<LONG, void*>>{{44, &device}, {44, nullptr}}));
  EXPECT_EQ(printed, 6);
  // The last page number is first + printed - 1, here 3 + 6 - 1 = 8.
  EXPECT_EQ(last, 8);
  LONG first = 0;
  // Print keeps its first page number, so a later GetPageInfo reports 3 without a call to
  // SetInitialPageNum.
  Target().GetPageInfo(&first, nullptr);
  EXPECT_EQ(first, 3);
}

// The host chooses the first page number; the last page's number is held
// to the 32-bit range instead of overflowing.
TEST_F(PrintTargetDocument, TheLastPageNumberOfAnExtremeFirstPageStaysInRange) {
  RegisteredGlobal global(u"Document", &document_);
  struct Case {
    LONG first;
    LONG last;
  };
  // With 6 pages the last number is first + 5. 2147483643 + 5 is one past the largest LONG and is
  // held at 2147483647; -5 + 5 gives 0 and needs no limit.
  const Case cases[] = {{2147483647, 2147483647}, {2147483643, 2147483647}, {-5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    LONG printed = 0;
    LONG last = 0;
    EXPECT_EQ(Target().Print(0, nullptr, nullptr, nullptr, nullptr, c.first, &printed, &last),
              S_OK);
    EXPECT_EQ(printed, 6);
    EXPECT_EQ(last, c.last);
  }
}

TEST_F(PrintTargetDocument, AFailingPrintOutStillTakesTheDeviceBack) {
  RegisteredGlobal global(u"Document", &document_);
  failPrint_ = true;
  int device = 0;
  // The script error passes through Print to the caller, yet the null hand-over below must still
  // have happened, or the access object would keep a pointer to a device the host may destroy.
  EXPECT_THROW(Target().Print(0, &device, nullptr, nullptr, nullptr, 1, nullptr, nullptr),
               CSprException);
  EXPECT_EQ(access_.sets, (std::vector<std::pair<LONG, void*>>{{44, &device}, {44, nullptr}}));
  // Printing to the printer: bit 6 clear.
  EXPECT_EQ(SprToInteger(&control_.CallsOf(u"PrintOut")[0]->args[8]), 0);
}

}  // namespace
