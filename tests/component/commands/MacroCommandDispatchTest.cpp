// The numbered macro command dispatcher: every number of the command list
// reaches a method of its own, unknown numbers and missing interfaces are
// refused, and the command object lives with the document.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "DocumentMemberCalls.h"
#include "objectmodel/attributes/Interior.h"
#include "MacroCommandTestSupport.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscError.h"
#include "bwpre/Errors.h"
#include "bwpre/MacroCommandObjects.h"
#include "zidu/Exceptions.h"

namespace {

// The command numbers, in the order the command list gives its topics.
constexpr int32_t kListedNumbers[] = {
    1,    3,    5,    10,   13,   15,   17,   18,   25,   26,   27,   28,   29,   30,   31,   32,
    34,   35,   38,   41,   43,   45,   47,   49,   53,   55,   56,   58,   60,   62,   64,   65,
    66,   67,   68,   69,   70,   72,   73,   75,   77,   79,   81,   83,   85,   87,   90,   91,
    94,   99,   100,  105,  107,  108,  109,  110,  111,  112,  113,  115,  116,  118,  121,  123,
    124,  126,  130,  131,  132,  133,  134,  135,  136,  137,  140,  141,  142,  143,  144,  146,
    148,  149,  150,  151,  152,  154,  158,  160,  162,  164,  167,  174,  177,  178,  179,  180,
    182,  184,  187,  189,  190,  191,  194,  195,  196,  200,  202,  205,  206,  285,  289,  290,
    292,  297,  298,  299,  300,  301,  302,  303,  310,  312,  315,  318,  319,  320,  321,  322,
    323,  324,  325,  326,  327,  328,  329,  330,  331,  332,  335,  336,  337,  338,  339,  340,
    341,  342,  343,  344,  345,  346,  347,  348,  349,  350,  351,  352,  355,  356,  358,  359,
    360,  361,  362,  363,  364,  366,  367,  368,  369,  373,  374,  375,  376,  377,  380,  381,
    382,  383,  384,  385,  386,  387,  388,  389,  390,  391,  392,  395,  396,  397,  398,  400,
    403,  406,  409,  411,  415,  417,  420,  422,  424,  426,  428,  429,  430,  432,  433,  434,
    435,  436,  437,  438,  442,  443,  444,  447,  449,  450,  451,  452,  453,  454,  459,  460,
    461,  462,  464,  466,  467,  468,  471,  472,  474,  475,  481,  482,  483,  485,  486,  487,
    488,  489,  490,  492,  494,  496,  500,  501,  502,  503,  504,  505,  506,  507,  508,  509,
    510,  511,  512,  513,  514,  515,  516,  517,  518,  522,  523,  524,  526,  527,  531,  533,
    535,  539,  540,  541,  543,  546,  550,  551,  552,  555,  557,  558,  559,  566,  568,  570,
    571,  572,  573,  574,  575,  576,  578,  579,  582,  583,  584,  587,  588,  591,  592,  593,
    595,  598,  600,  601,  602,  604,  605,  612,  614,  615,  616,  618,  627,  629,  631,  633,
    635,  637,  639,  640,  641,  642,  643,  644,  645,  646,  647,  649,  650,  651,  653,  655,
    657,  658,  659,  663,  664,  665,  666,  667,  668,  669,  671,  672,  674,  676,  677,  678,
    679,  680,  681,  682,  683,  684,  687,  688,  690,  693,  695,  699,  700,  701,  702,  704,
    706,  711,  713,  714,  717,  746,  768,  1082, 1097, 1098, 1102, 1103, 1104, 1105, 1319, 1336,
    1387, 1393, 1422, 1423, 1425, 1426, 1427, 1428, 1429, 1441, 1447, 1448, 1463, 1514, 1517, 1518,
    1519, 1520, 1521, 1528, 1529, 1530, 1532, 1533, 1534, 1535, 1540, 1841, 1844, 1850, 1871, 1901,
};

// Deleter that gives up one reference through Release instead of calling delete. An object fresh
// from new carries the test's single reference, so a unique_ptr with this deleter owns exactly
// that one, and any reference still held elsewhere keeps the object alive.
template <class T>
struct ComRelease {
  void operator()(T* object) const { object->Release(); }
};
using ArgsPtr = std::unique_ptr<MacroCommandArgs, ComRelease<MacroCommandArgs>>;
using ResultPtr = std::unique_ptr<MacroCommandResult, ComRelease<MacroCommandResult>>;

// The commands reach the component's program-wide state (a run of every
// number shows the coordinate window, for one): each test starts the
// component afresh and shuts it down after.
class MacroCommandDispatchTest : public ::testing::Test {
 protected:
  // The shutdown is registered only after the restart has returned, so a restart that throws
  // leaves no shutdown queued for this test.
  void SetUp() override {
    RestartComponent();
    state_.AtEnd(ShutDownComponent);
  }
  // Runs after the test body has returned, so documents and command objects that are locals of the
  // body are already destroyed when the guard is released.
  void TearDown() override { state_.Release(); }

 private:
  testsupport::ProcessStateGuard state_;
};

TEST_F(MacroCommandDispatchTest, TheTableHoldsEveryListedNumberOnceWithAMethodOfItsOwn) {
  // A set drops repeats, so its size equals the length of the array only when no number occurs
  // twice: 26 rows of 16 make 416.
  std::set<int32_t> listed(std::begin(kListedNumbers), std::end(kListedNumbers));
  ASSERT_EQ(listed.size(), 416u) << "the list names 416 distinct numbers";
  ASSERT_EQ(CMacroCommandSet::kCommandCount, 416);

  // The table is read through a plain pointer with no end marker in use here. kCommandCount is the
  // only bound, which is why it is asserted before the loop.
  const CMacroCommandSet::CommandEntry* table = CMacroCommandSet::CommandTable();
  std::vector<int32_t> inTable;
  std::set<std::string> methods;
  for (int i = 0; i < CMacroCommandSet::kCommandCount; ++i) {
    inTable.push_back(table[i].number);
    // Pointers to member functions have no ordering that std::set could use, so each one is copied
    // byte for byte into a string of its own size. Two entries with the same method give equal
    // strings and collapse into one, which makes the size check below fail.
    std::string bytes(sizeof(table[i].method), '\0');
    std::memcpy(bytes.data(), &table[i].method, sizeof(table[i].method));
    methods.insert(bytes);
  }
  // The comparison as sets would hide a repeat in the table by itself, but 416 entries that cover
  // 416 distinct numbers leave no room for one. The sortedness check can therefore accept equal
  // neighbours without missing anything.
  EXPECT_EQ(std::set<int32_t>(inTable.begin(), inTable.end()), listed);
  EXPECT_TRUE(std::is_sorted(inTable.begin(), inTable.end()));
  EXPECT_EQ(methods.size(), 416u) << "two numbers share one method";
  // The range runs past both ends of the list, whose lowest number is 1 and highest 1901. It thus
  // covers -1, 0 and 1902 as well as every gap, such as 2 or 1899, where FindCommand has to return
  // null.
  for (int32_t number = -1; number <= 1902; ++number) {
    EXPECT_EQ(CMacroCommandSet::FindCommand(number) != nullptr, listed.count(number) == 1)
        << number;
  }
}

TEST_F(MacroCommandDispatchTest, EveryNumberReachesItsMethodAndLeavesNoInterfaceBehind) {
  MacroTestDocument doc = NewMacroTestDocument();
  CMacroCommandSet* commands = MacroCommandsOf(doc.get());
  ASSERT_NE(commands, nullptr);
  // The application's current interior, which a run without arguments may
  // change (406 turns "no fill" into a pattern fill), is put back after.
  HeldObject<CInterior> interior(CreateInteriorObject(doc.get()));
  // The contents are copied into a separate object. Keeping only the document's pointer would not
  // do, since a command may change that very object in place.
  interior->CopyFrom(*doc->GetInterior());
  // The topics built so far; every other number is a method still pending.
  const std::set<int32_t> built = {3,   449, 539, 582, 35,  38,  43,  87,  110,  111, 112,
                                   123, 184, 189, 191, 202, 289, 321, 322, 343,  346, 352,
                                   360, 366, 369, 395, 396, 400, 461, 468, 481,  482, 485,
                                   486, 487, 488, 489, 579, 666, 684, 700, 1447, 1448};
  // Commands built by topic: some refuse missing arguments with 0x2020BE9
  // themselves (their own tests show that they are reached).
  const std::set<int32_t> builtByTopic = {
      // Edit operations and reference figures.
      13, 15, 41, 45, 70, 91, 94, 99, 105, 137, 144, 146, 150, 162, 164, 180, 200, 292, 436, 447,
      475, 533, 566, 595, 604, 618, 665, 669, 688, 693, 711, 713, 1082, 1901,
      // Measure lines, their settings and the turtle.
      25, 34, 62, 64, 65, 66, 67, 68, 69, 297, 302, 312, 409, 460, 492, 494, 496, 500, 501, 502,
      503, 504, 505, 506, 507, 508, 509, 510, 511, 512, 513, 514, 515, 516, 517, 570, 571, 615, 667,
      668, 671,
      // Selection, figures on pages and composites, transforms.
      10, 60, 90, 116, 124, 190, 195, 290, 303, 345, 348, 349, 350, 387, 388, 428, 429, 518, 524,
      587, 616, 650, 651, 653, 657, 658, 659, 664, 714, 1540,
      // Attributes, special figures, OLE verbs, paste-to-fit, switches.
      1, 5, 53, 55, 56, 58, 107, 140, 141, 142, 143, 148, 149, 187, 196, 205, 298, 300, 335, 336,
      337, 344, 1336, 351, 358, 361, 367, 397, 403, 406, 415, 462, 466, 467, 541, 543, 546, 559,
      568, 572, 573, 574, 584, 588, 683, 1514, 1517, 1518, 1519, 1520, 1521, 1528, 1529, 1530, 1532,
      1533, 1534, 1535,
      // Pages and planes, views, grid and display.
      118, 527, 158, 531, 29, 319, 575, 380, 174, 338, 30, 417, 363, 177, 339, 663, 390, 576, 381,
      605, 383, 557, 377, 374, 375, 438, 522, 523, 373, 526, 26, 27, 135, 555, 640, 385, 17, 558,
      28, 318, 340, 179, 600, 601, 602, 641, 642, 643, 644, 645, 452, 450, 178, 341, 315, 552, 376,
      113, 332, 398, 359, 578, 382, 639, 442, 1441, 746, 115, 435, 437, 459, 471, 687, 535, 18, 152,
      768, 483, 598, 717, 167,
      // Slide show, print and page setup.
      672, 674, 676, 677, 678, 679, 680, 681, 682, 1097, 1098, 1102, 1103, 1104, 1105, 1319, 1422,
      1423, 1425, 1427, 1428, 1429, 1841, 1844, 1850, 1871,
      // Text frame editing, text attributes, text search and document files.
      182, 342, 31, 32, 47, 49, 72, 73, 75, 77, 79, 81, 83, 85, 100, 108, 109, 121, 126, 130, 131,
      132, 133, 134, 136, 151, 154, 160, 194, 206, 285, 299, 301, 310, 320, 323, 324, 325, 326, 327,
      328, 329, 330, 331, 347, 355, 356, 362, 364, 368, 384, 386, 389, 391, 392, 411, 420, 422, 424,
      426, 430, 432, 433, 434, 443, 444, 451, 453, 454, 464, 472, 474, 490, 540, 550, 551, 583, 591,
      592, 593, 612, 614, 627, 629, 631, 633, 635, 637, 646, 647, 649, 655, 690, 695, 699, 701, 702,
      704, 706, 1387, 1393, 1426, 1463};
  for (int32_t number : kListedNumbers) {
    SCOPED_TRACE(number);
    // Both objects are new for each number, so the reset count belongs to one command alone. The
    // argument list is empty, which means commands that need arguments fail early, each with its
    // own code.
    ArgsPtr args(new MacroCommandArgs({}));
    ResultPtr result(new MacroCommandResult);
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args.get(), result.get()); });
    // How strictly the code is judged depends on the two sets. Number 13 is in builtByTopic, so
    // its code is not checked at all; number 3 is in built, so any code but 0x2020BE9 passes; a
    // number in neither set must give exactly 0x2020BC2.
    if (!builtByTopic.count(number)) {
      EXPECT_NE(code, 0x2020BE9u) << "refused as unknown";
    }
    if (!built.count(number) && !builtByTopic.count(number)) {
      EXPECT_EQ(code, 0x2020BC2u);
    }
    // These hold whether the command finished or raised. One reset is due per run, and the command
    // object must have dropped both pointers, because args and result are released at the end of
    // this pass and a kept pointer would dangle into the next.
    EXPECT_EQ(result->ResetCount(), 1);
    EXPECT_EQ(commands->GetArgs(), nullptr);
    EXPECT_EQ(commands->GetResult(), nullptr);
  }
  // The EXPECT checks in the loop do not leave the test on failure, so the interior is restored
  // even when some numbers fail.
  doc->GetInterior()->CopyFrom(*interior);
}

TEST_F(MacroCommandDispatchTest, UnknownNumbersAreRefusedAfterOnlyAReset) {
  MacroTestDocument doc = NewMacroTestDocument();
  CMacroCommandSet* commands = MacroCommandsOf(doc.get());
  ASSERT_NE(commands, nullptr);
  // 2 and 4 are gaps between listed numbers, while -1, 0 and 1902 lie just outside the list on
  // either side.
  for (int32_t number : {0, 2, 4, 1902, -1}) {
    SCOPED_TRACE(number);
    // Some commands also answer missing arguments with 0x2020BE9. Passing four integers makes sure
    // the refusal is due to the number.
    ArgsPtr args(new MacroCommandArgs({int32_t{0}, int32_t{1}, int32_t{2}, int32_t{3}}));
    ResultPtr result(new MacroCommandResult);
    EXPECT_EQ(MacroRaised([&] { commands->Execute(number, args.get(), result.get()); }),
              0x2020BE9u);
    EXPECT_EQ(result->ResetCount(), 1);
    // The monostate alternative means that no return value was set. Together with the two empty
    // lists it shows that nothing was written to the result after the reset.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result->ReturnValue().value));
    EXPECT_TRUE(result->ArrayElements().empty());
    EXPECT_TRUE(result->ArgValues().empty());
    EXPECT_EQ(commands->GetArgs(), nullptr);
    EXPECT_EQ(commands->GetResult(), nullptr);
  }
}

TEST_F(MacroCommandDispatchTest, AMissingInterfaceOrDocumentIsRefusedBeforeAnyReset) {
  MacroTestDocument doc = NewMacroTestDocument();
  CMacroCommandSet* commands = MacroCommandsOf(doc.get());
  ASSERT_NE(commands, nullptr);
  ArgsPtr args(new MacroCommandArgs({int32_t{0}, int32_t{1}, int32_t{2}, int32_t{3}}));
  ResultPtr result(new MacroCommandResult);
  // Number 110 with these four arguments is a call that succeeds when everything is present, so
  // the null pointer is the only possible reason for the refusal.
  EXPECT_EQ(MacroRaised([&] { commands->Execute(110, nullptr, result.get()); }), 0x2020BE9u);
  EXPECT_EQ(MacroRaised([&] { commands->Execute(110, args.get(), nullptr); }), 0x2020BE9u);
  // Default-constructed and never given to Init, so it has no document although both interfaces
  // are valid.
  CMacroCommandSet unattached;
  EXPECT_EQ(MacroRaised([&] { unattached.Execute(110, args.get(), result.get()); }), 0x2020BE9u);
  // The same result went into the first and the third call, so zero covers both. An unknown number
  // differs here: it is refused only after one reset.
  EXPECT_EQ(result->ResetCount(), 0);
}

TEST_F(MacroCommandDispatchTest, TheDocumentMakesItsCommandObjectOverItsUndoManager) {
  MacroTestDocument doc = NewMacroTestDocument();
  CMacroCommandSet* commands = MacroCommandsOf(doc.get());
  ASSERT_NE(commands, nullptr);
  EXPECT_EQ(commands->GetDocument(), doc.get());
  EXPECT_EQ(commands->GetUndoManager(), doc->GetUndoManager());
  EXPECT_NE(commands->GetUndoManager(), nullptr);
  EXPECT_EQ(commands->GetDrawMode(), 0);
  EXPECT_EQ(commands->GetDrawOnly(), 0);

  // Init reports success as 1 and failure as 0. A failed call leaves the document null and does
  // not spoil the object: the same one is then attached to a real document and takes over that
  // document's undo manager.
  CMacroCommandSet fresh;
  EXPECT_EQ(fresh.Init(nullptr, 1), 0);
  EXPECT_EQ(fresh.GetDocument(), nullptr);
  EXPECT_EQ(fresh.Init(doc.get(), 1), 1);
  EXPECT_EQ(fresh.GetUndoManager(), doc->GetUndoManager());
}

TEST_F(MacroCommandDispatchTest, FigureStoreCodesBecomeDocumentErrors) {
  // One row of the mapping: the store's code, the second code that goes with it, and the document
  // error expected from the pair.
  struct Case {
    uint32_t store;
    int32_t utility;
    int32_t expected;  // 0: the class library's memory exception
  };
  // The second code decides only in the 0xFFFF0001 rows: -252 gives 0x2020BB2, -249 gives the
  // general 0x20209B9 and -255 gives 0. Store codes 3 and 7 have no error of their own and also
  // end at 0x20209B9.
  const Case cases[] = {
      {1, 0, 0x20209BD},
      {2, 0, 0x20209BD},
      {4, 0, 0x2020BAD},
      {5, 0, 0x2020BAE},
      {8, 0, 0x2020BAF},
      {9, 0, 0x2020BB0},
      {3, 0, 0x20209B9},
      {7, 0, 0x20209B9},
      {0xFFFF0001, -252, 0x2020BB2},
      {0xFFFF0001, -250, 0x2020BB2},
      {0xFFFF0001, -254, 0x2020BB2},
      {0xFFFF0001, -249, 0x20209B9},
      {0xFFFF0001, 0, 0x20209B9},
      {0xFFFF0001, -255, 0},
      {0xFFFFFFFF, -65535, 0},
  };
  for (const Case& c : cases) {
    // The stream is switched back to decimal for the second code, as hex would print -252 as
    // ffffff04.
    SCOPED_TRACE(testing::Message() << std::hex << c.store << " " << std::dec << c.utility);
    EXPECT_EQ(CMacroCommandSet::MapFigureStoreError(c.store, c.utility), c.expected);
  }
}

TEST_F(MacroCommandDispatchTest, TheStoresLastErrorIsRaisedAsItsDocumentError) {
  MacroTestDocument doc = NewMacroTestDocument();
  CMacroCommandSet* commands = MacroCommandsOf(doc.get());
  ASSERT_NE(commands, nullptr);
  // A count asked of a page the store does not have fails with its own code.
  FdmGetFigureCount(doc->GetStore(), nullptr, 1);
  // A precondition for the checks below, which would mean nothing without a recorded error. The
  // error must also outlast being read, since it is looked at here, mapped next and raised last
  // with no new failure in between.
  ASSERT_EQ(FdmGetLastError(doc->GetStore()), FDM_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(commands->FigureStoreErrorCode(), 0x20209B9);
  EXPECT_EQ(MacroRaised([&] { commands->RaiseFigureStoreError(); }), 0x20209B9u);
}

// The references an object holds besides the test's own one.
ULONG ExtraReferences(IUnknown* object) {
  // Release returns the count that remains, and the AddRef before it keeps the object from being
  // destroyed. With one leaked reference the count goes from 2 to 3 and back to 2, and taking off
  // the test's own leaves 1.
  object->AddRef();
  return object->Release() - 1;
}

// The document's member "MC" called by name, as a macro calls it, runs the
// numbered command of its command set with the two objects.
TEST_F(MacroCommandDispatchTest, TheMacroMemberRunsTheCommandAndReleasesBothInterfacesOnEveryPath) {
  MacroTestDocument doc = NewMacroTestDocument();
  ASSERT_NE(doc->GetMacroCommandSet(), nullptr);
  // Both objects are shared by all the cases, so a reference leaked in one case would also show up
  // in those that follow.
  ArgsPtr args(new MacroCommandArgs({int32_t{0}, int32_t{1}, int32_t{2}, int32_t{3}}));
  ResultPtr result(new MacroCommandResult);
  struct Case {
    const char* name;
    int32_t number;
    IUnknown* args;
    IUnknown* result;
    int32_t code;
  };
  // The interface slots are plain IUnknown pointers, which lets a case pass the wrong kind of
  // object. The argument object in the result slot, or the reverse, gives 0x2020BC2, whereas an
  // unknown number and the failing 111 both give 0x2020BE9.
  const Case cases[] = {
      {"runs", 110, args.get(), result.get(), 0},
      {"command fails", 111, args.get(), result.get(), 0x2020BE9},
      {"unknown number", 2, args.get(), result.get(), 0x2020BE9},
      {"no result interface", 110, args.get(), args.get(), 0x2020BC2},
      {"no argument interface", 110, result.get(), result.get(), 0x2020BC2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shared::OwnedScriptValue none;
    EXPECT_EQ(
        membercalls::Call(
            doc.get(), u"MC", kSprInvokeMethod,
            {membercalls::L(c.number), membercalls::I(c.args), membercalls::I(c.result)}, &none),
        c.code);
    // The temporaries that made up the call are gone by now, so a count above zero means that the
    // call itself kept a reference.
    EXPECT_EQ(ExtraReferences(args.get()), 0u);
    EXPECT_EQ(ExtraReferences(result.get()), 0u);
  }
  // The table ends with refused calls, so 110 is run once more to leave a return value that can be
  // read.
  shared::OwnedScriptValue none;
  ASSERT_EQ(
      membercalls::Call(
          doc.get(), u"MC", kSprInvokeMethod,
          {membercalls::L(110), membercalls::I(args.get()), membercalls::I(result.get())}, &none),
      0);
  // With the arguments 0, 1, 2 and 3 the command returns this text. std::get throws if the variant
  // holds another type, so a return value that is not a string fails the test too.
  EXPECT_EQ(std::get<std::u16string>(result->ReturnValue().value), u"R1G2B3");
  // A null first argument is passed over quietly, in contrast to Execute on an unattached command
  // set, which raises 0x2020BE9.
  ASSERT_NO_THROW(RunDocumentMacroCommand(nullptr, 110, args.get(), result.get()))
      << "a document without a command object runs nothing";
}

}  // namespace
