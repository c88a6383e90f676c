// The document file functions as the drawing component (or a macro) calls
// them: the converted arguments reach the document's private member, and
// the saved state, the moniker and the error of no open document follow.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ApplicationViewMode.h"
#include "CoreErrors.h"
#include "DocumentFileNatives.h"
#include "MacroHostingTestSupport.h"
#include "ObjectEnumerator.h"
#include "TestSupport.h"

namespace documentfilenativestest {

using coretest::FakeCall;
using coretest::FakeScriptObject;
using coretest::TextOf;
using coretest::TextValue;
using shared::ScriptArg;

// The code of the error the last function raised to its caller: a code
// without message record here is raised as a program error carrying it.
uint32_t ReportedCode() {
  // ErrorCode is read first, and Code is consulted when the first value is kProgramErrorCode,
  // because then the number the function meant sits one member further in. A null from the lookup
  // that counts gives 0, so a caller comparing with a real code sees a failed check and not a null
  // dereference.
  const SprValue* code = coretest::MemberOf(core::DeferredErrorValue(), u"ErrorCode");
  if (code && code->payload.i32 == core::kProgramErrorCode) {
    code = coretest::MemberOf(core::DeferredErrorValue(), u"Code");
  }
  return code ? static_cast<uint32_t>(code->payload.i32) : 0;
}

// Tests share one fake document, which they put last in the argument list of a run and then ask
// for its recorded calls and its Saved property. Documents.Count stands beside it as the switch
// for the error path: SetUp makes it 1, and tests set it to 0 to act as if no document were open.
class DocumentFileNatives : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    documents = &Global(u"Documents");
    documents->Property(u"Count", coretest::LongValue(1));
    document = &Object();
    document->Property(u"FullName", TextValue(u"Z:\\docs\\plan.bdd"));
    // Saved starts false, so a test that later finds it true knows the function under test set it.
    document->Property(u"Saved", coretest::BooleanValue(false));
    // The handler does nothing because tests look at the recorded call and its arguments, not at
    // an effect.
    document->On(u"RegisterMonikerRot", [](const auto&, SprValue*) {});
    for (const char16_t* name : {u"xbwSave", u"xbwSaveAs", u"xbwSaveCopyAs"}) {
      // The three save members answer 7. A fresh result reads as 0, so a 7 coming back from Run
      // shows that the member's own answer was handed through. Tag and payload are set together,
      // since the payload is read according to the tag.
      document->On(name, [](const auto&, SprValue* result) {
        result->tag = kSprLongTag;
        result->payload.i32 = 7;
      });
    }
  }

  // The seven save-as arguments with SavePlane and Readonly empty, then
  // the document.
  std::vector<ScriptArg> SaveAsArguments() {
    // Indexes 0 to 6 are the arguments proper and index 7 is the document. Tests overwrite single
    // positions, such as 0 for the file name or 4 and 6 for the values that have defaults, so the
    // order here must stay as it is.
    return {ScriptArg::InitWideString(u"Z:\\docs\\plan.bdd"),
            ScriptArg::InitWideString(u"note"),
            ScriptArg::InitMissing(),
            ScriptArg::InitMissing(),
            ScriptArg::InitMissing(),
            ScriptArg::InitWideString(u"DravikV9.0"),
            ScriptArg::InitMissing(),
            ScriptArg::InitObject(document)};
  }

  // Plain pointers to objects that SetUp obtains from the base fixture; nothing in this class
  // deletes them.
  FakeScriptObject* documents = nullptr;
  FakeScriptObject* document = nullptr;
};

TEST_F(DocumentFileNatives, SaveAsPassesPlaneOneAndFalseThenMarksSavedAndRegisters) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"XBWSAVEAS", SaveAsArguments(), &result), 0);
  EXPECT_EQ(result.ToLong(), 7);
  ASSERT_EQ(document->CallsOf(u"xbwSaveAs").size(), 1u);
  const auto& call = *document->CallsOf(u"xbwSaveAs")[0];
  // Seven arguments: the document is not passed on.
  ASSERT_EQ(call.args.size(), 7u);
  EXPECT_EQ(TextOf(call.args[0]), u"Z:\\docs\\plan.bdd");
  EXPECT_EQ(TextOf(call.args[1]), u"note");
  // Position 2 was given as missing and arrives still missing, whereas 4 and 6 were also missing
  // and arrive filled in. Defaults are thus applied by position, not to each gap.
  EXPECT_TRUE(call.args[2].IsMissing());
  // The type is checked apart from the value, because ToLong alone would not show that the default
  // was passed as a Long.
  EXPECT_EQ(call.args[4].Type(), shared::ScriptType::Long);
  EXPECT_EQ(call.args[4].ToLong(), 1);
  EXPECT_EQ(TextOf(call.args[5]), u"DravikV9.0");
  EXPECT_EQ(call.args[6].Type(), shared::ScriptType::Boolean);
  EXPECT_FALSE(call.args[6].ToBoolean());
  EXPECT_TRUE(document->Get(u"Saved").ToBoolean());
  ASSERT_EQ(document->CallsOf(u"RegisterMonikerRot").size(), 1u);
  EXPECT_EQ(TextOf(document->CallsOf(u"RegisterMonikerRot")[0]->args.at(0)), u"Z:\\docs\\plan.bdd");
}

TEST_F(DocumentFileNatives, AReferenceToADeadValueRaisesObjectRequiredBeforeAnything) {
  shared::OwnedScriptValue dead;
  // The value is of object kind but refers to no object. It is declared outside the argument list
  // because InitByRef takes its address, so it has to live until the run has ended.
  shared::MakeObjectValueOrNothing(dead, nullptr);
  std::vector<ScriptArg> args = SaveAsArguments();
  args[0] = ScriptArg::InitByRef(&dead);
  // Raised as the run time raises its own errors: its number in the low
  // word of the result code.
  EXPECT_EQ(Run(u"XBWSAVEAS", args) & 0xFFFF, SprErrObjectRequired);
  // No member call and an unchanged Saved show that the argument is examined before the first
  // effect on the document.
  EXPECT_TRUE(document->CallsOf(u"xbwSaveAs").empty());
  EXPECT_FALSE(document->Get(u"Saved").ToBoolean());
  // Nothing given as a value is passed on as it is.
  args[0] = ScriptArg::InitObject(nullptr);
  // The same absent object, now given directly and not through a reference, is accepted. The count
  // of 1 comes from this run alone, as the earlier one never reached the member.
  EXPECT_EQ(Run(u"XBWSAVEAS", args), 0);
  EXPECT_EQ(document->CallsOf(u"xbwSaveAs").size(), 1u);
}

TEST_F(DocumentFileNatives, SaveCopyAsKeepsTheSavedStateAndRegistersNothing) {
  std::vector<ScriptArg> args = SaveAsArguments();
  // 3 and true differ from the defaults 1 and false that save-as fills in, so finding them in the
  // call proves that given values are not replaced.
  args[4] = ScriptArg::InitLong(3);
  args[6] = ScriptArg::InitBool(true);
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"XBWSAVECOPYAS", args, &result), 0);
  EXPECT_EQ(result.ToLong(), 7);
  ASSERT_EQ(document->CallsOf(u"xbwSaveCopyAs").size(), 1u);
  const auto& call = *document->CallsOf(u"xbwSaveCopyAs")[0];
  EXPECT_EQ(call.args.at(4).ToLong(), 3);
  EXPECT_TRUE(call.args.at(6).ToBoolean());
  EXPECT_FALSE(document->Get(u"Saved").ToBoolean());
  EXPECT_TRUE(document->CallsOf(u"RegisterMonikerRot").empty());
}

TEST_F(DocumentFileNatives, SaveMarksSavedAndWithoutDocumentsReportsAndCallsNothing) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"XBWSAVE", {ScriptArg::InitObject(document)}, &result), 0);
  EXPECT_EQ(result.ToLong(), 7);
  EXPECT_TRUE(document->Get(u"Saved").ToBoolean());

  documents->Property(u"Count", coretest::LongValue(0));
  // The successful save above left Saved true. It is put back to false so that the check at the
  // end can show that neither refused call touched it.
  document->Property(u"Saved", coretest::BooleanValue(false));
  for (const char16_t* name : {u"XBWSAVE", u"XBWSAVEAS"}) {
    shared::OwnedScriptValue none;
    // XBWSAVE takes the document alone, while XBWSAVEAS takes its seven arguments and then the
    // document.
    std::vector<ScriptArg> args = std::u16string(name) == u"XBWSAVE"
                                      ? std::vector<ScriptArg>{ScriptArg::InitObject(document)}
                                      : SaveAsArguments();
    EXPECT_NE(Run(name, args, &none), 0);
    EXPECT_EQ(ReportedCode(), core::kNoOpenDocument);
    // The result was never filled in, so it reads 0 and not the 7 the save members would have
    // answered.
    EXPECT_EQ(none.ToLong(), 0);
  }
  // The single call is the one from the first half of the test, made while Count was still 1.
  EXPECT_EQ(document->CallsOf(u"xbwSave").size(), 1u);
  EXPECT_TRUE(document->CallsOf(u"xbwSaveAs").empty());
  EXPECT_FALSE(document->Get(u"Saved").ToBoolean());
}

TEST_F(DocumentFileNatives, AddMarksTheDocumentSavedAndAnswersItOrNothing) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"XBWADD", {ScriptArg::InitObject(document)}, &result), 0);
  ASSERT_EQ(result.Type(), shared::ScriptType::Object);
  // The pointers are compared, so the answer has to be the very object passed in. The cast brings
  // the fake to the interface type the payload holds.
  EXPECT_EQ(result.payload.object, static_cast<IScriptObject*>(document));
  EXPECT_TRUE(document->Get(u"Saved").ToBoolean());

  // A number is no document. The function still succeeds and answers a value of type Object
  // holding the nothing object, not an empty value.
  shared::OwnedScriptValue nothing;
  ASSERT_EQ(Run(u"XBWADD", {ScriptArg::InitLong(1)}, &nothing), 0);
  ASSERT_EQ(nothing.Type(), shared::ScriptType::Object);
  EXPECT_EQ(nothing.payload.object, SprNothingObject);
}

TEST_F(DocumentFileNatives, LoadsPassThePlaneLettersAndSetTheSavedState) {
  for (const char16_t* name : {u"xbwLoad", u"xbwLoadCopy"}) {
    document->On(name, [](const auto&, SprValue*) {});
  }
  struct Case {
    const char16_t* function;
    ScriptArg planes;
    const char16_t* passed;
    // The state expected after the run: true for the loads and for open, false for the copy.
    bool saved;
  };
  const Case cases[] = {
      {u"XBWLOAD", ScriptArg::InitMissing(), u"ABCDEFGHIJKLMN", true},
      {u"XBWLOAD", ScriptArg::InitWideString(u"AC"), u"AC", true},
      {u"XBWOPEN", ScriptArg::InitMissing(), u"ABCDEFGHIJKLMN", true},
      {u"XBWLOADCOPY", ScriptArg::InitMissing(), u"ABCDEFGHIJKLMN", false},
  };
  // The cases share one document, whose recorded calls add up from case to case, so the expected
  // totals are kept per member. XBWOPEN counts as a load because it reaches xbwLoad too: loads
  // ends at 3 and copies at 1.
  size_t loads = 0;
  size_t copies = 0;
  for (const Case& c : cases) {
    // A number made from the two text lengths marks the failing case: XBWLOAD with AC gives 7 * 10
    // + 2 = 72, and XBWLOADCOPY with the fourteen letters gives 11 * 10 + 14 = 124.
    SCOPED_TRACE(std::u16string(c.function).size() * 10 + std::u16string(c.passed).size());
    // Saved is preset to the opposite of what is expected, so each case passes only if the
    // function writes it. For XBWLOADCOPY this means that true is actively cleared to false.
    document->Property(u"Saved", coretest::BooleanValue(!c.saved));
    const bool copy = std::u16string(c.function) == u"XBWLOADCOPY";
    std::vector<ScriptArg> args{ScriptArg::InitWideString(u"Z:\\docs\\plan.bdd"),
                                ScriptArg::InitMissing(), c.planes, ScriptArg::InitMissing()};
    // The copy takes four arguments before the document and the loads take seven, so three more
    // are added here. The document has to be appended after them to stay last.
    if (!copy) {
      args.push_back(ScriptArg::InitMissing());
      args.push_back(ScriptArg::InitMissing());
      args.push_back(ScriptArg::InitMissing());
    }
    args.push_back(ScriptArg::InitObject(document));
    ASSERT_EQ(Run(c.function, args), 0);
    // Each function called its member once more.
    const auto made = document->CallsOf(copy ? u"xbwLoadCopy" : u"xbwLoad");
    // The counter is raised before the comparison, so the first load expects 1 call, the second 2,
    // and so on.
    ASSERT_EQ(made.size(), copy ? ++copies : ++loads);
    const FakeCall& call = *made.back();
    EXPECT_EQ(TextOf(call.args.at(2)), c.passed);
    if (!copy) {
      // Form and Forced as booleans, mode as an integer.
      EXPECT_EQ(call.args.at(4).Type(), shared::ScriptType::Boolean);
      EXPECT_EQ(call.args.at(6).Type(), shared::ScriptType::Long);
    }
    EXPECT_EQ(document->Get(u"Saved").ToBoolean(), c.saved);
  }
}

// With Count at 0 the same argument list is run through both functions. XBWOPEN reaches xbwLoad,
// while XBWLOAD is refused with kNoOpenDocument, and the call count stays at 1.
TEST_F(DocumentFileNatives, OpenLoadsWithoutAnyOpenDocument) {
  documents->Property(u"Count", coretest::LongValue(0));
  document->On(u"xbwLoad", [](const auto&, SprValue*) {});
  std::vector<ScriptArg> args(7, ScriptArg::InitMissing());
  args[0] = ScriptArg::InitWideString(u"Z:\\docs\\plan.bdd");
  args.push_back(ScriptArg::InitObject(document));
  ASSERT_EQ(Run(u"XBWOPEN", args), 0);
  EXPECT_EQ(document->CallsOf(u"xbwLoad").size(), 1u);
  EXPECT_NE(Run(u"XBWLOAD", args), 0);
  EXPECT_EQ(ReportedCode(), core::kNoOpenDocument);
  EXPECT_EQ(document->CallsOf(u"xbwLoad").size(), 1u);
}

TEST_F(DocumentFileNatives, EmptyArgumentsTakeTheirDefaults) {
  // (function, member, argument count before the document, where the
  // defaults show, what they pass).
  struct Case {
    const char16_t* function;
    const char16_t* member;
    size_t count;
    // checked and passed run in parallel: checked[i] is an argument position and passed[i] the
    // number expected there. For XBWSAVEAREA, position 4 must hold 1 and position 6 must hold 0.
    std::vector<size_t> checked;
    std::vector<int32_t> passed;
  };
  const Case cases[] = {
      {u"XBWLOADFORMAT", u"xbwLoadFormat", 5, {2, 3, 4}, {1, 0, 0}},
      {u"XBWSAVEAREA", u"xbwSaveArea", 7, {4, 6}, {1, 0}},
      {u"XBWSAVEPAGE", u"xbwSavePage", 9, {6, 8}, {1, 0}},
      {u"XBWSAVETEXT", u"xbwSaveText", 5, {4}, {0}},
      {u"XBWSAVEREFERFIG", u"xbwSaveReferFig", 6, {5}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.member).size());
    document->On(c.member, [](const auto&, SprValue*) {});
    std::vector<ScriptArg> args(c.count, ScriptArg::InitMissing());
    args[0] = ScriptArg::InitWideString(u"Z:\\docs\\plan.bdd");
    args.push_back(ScriptArg::InitObject(document));
    ASSERT_EQ(Run(c.function, args), 0);
    const auto calls = document->CallsOf(c.member);
    ASSERT_EQ(calls.size(), 1u);
    // The document is added to the run as one more argument but must not appear in the member
    // call, so the size equals count.
    ASSERT_EQ(calls[0]->args.size(), c.count);
    for (size_t i = 0; i < c.checked.size(); ++i) {
      EXPECT_EQ(calls[0]->args.at(c.checked[i]).ToLong(), c.passed[i]) << i;
    }
  }
  // The inserts pass their plane letters as the loads do.
  document->On(u"xbwInsertDocumentPage", [](const auto&, SprValue*) {});
  // Here even the first argument is missing. The letters are expected at position 5, whereas the
  // loads have them at position 2.
  std::vector<ScriptArg> args(7, ScriptArg::InitMissing());
  args.push_back(ScriptArg::InitObject(document));
  ASSERT_EQ(Run(u"XBWINSERTDOCUMENTPAGE", args), 0);
  ASSERT_EQ(document->CallsOf(u"xbwInsertDocumentPage").size(), 1u);
  EXPECT_EQ(TextOf(document->CallsOf(u"xbwInsertDocumentPage")[0]->args.at(5)), u"ABCDEFGHIJKLMN");
}

TEST_F(DocumentFileNatives, BackupWithoutDocumentsAnswersZeroSilently) {
  documents->Property(u"Count", coretest::LongValue(0));
  document->On(u"xbwSaveBackUp", [](const auto&, SprValue*) {});
  shared::OwnedScriptValue result;
  // Unlike XBWSAVE and XBWSAVEAS, which raise kNoOpenDocument in this state, the run returns 0 and
  // the member is left alone.
  EXPECT_EQ(Run(u"XBWSAVEBACKUP", {ScriptArg::InitObject(document)}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
  EXPECT_TRUE(document->CallsOf(u"xbwSaveBackUp").empty());
  // The same call with Count back at 1 reaches the member, which shows that the count alone held
  // it back before.
  documents->Property(u"Count", coretest::LongValue(1));
  EXPECT_EQ(Run(u"XBWSAVEBACKUP", {ScriptArg::InitObject(document)}, &result), 0);
  EXPECT_EQ(document->CallsOf(u"xbwSaveBackUp").size(), 1u);
}

// The current document's two windows: the first is its current one.
class DocumentWindowClosing : public DocumentFileNatives {
 protected:
  void SetUp() override {
    // The parent set-up comes first because it starts the base fixture that Global and Object
    // below belong to, and because it makes the document these tests also use.
    DocumentFileNatives::SetUp();
    FakeScriptObject& current = Global(u"Document");
    FakeScriptObject& windows = Object();
    for (int i = 0; i < 2; ++i) {
      FakeScriptObject& window = Object();
      window.On(u"Close", [](const auto&, SprValue*) {});
      open.push_back(&window);
    }
    windows.ObjectProperty(u"Current", open[0]);
    // A new enumerator is built for each request, so every walk starts at open[0]. AddRef gives
    // the receiver a reference of its own to release, while the unique_ptr keeps the object alive.
    // Assigning a new one destroys the last, so a walk must be over before the next _NewEnum.
    windows.On(u"_NewEnum", [this](const auto&, SprValue* result) {
      enumerator = std::make_unique<coretest::ObjectEnumerator>(
          std::vector<IScriptObject*>{open[0], open[1]});
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = enumerator.get();
      enumerator->AddRef();
    });
    current.ObjectProperty(u"Windows", &windows);
  }

  // The order matters to the tests: open[0] is the current window and open[1] is the other one.
  std::vector<FakeScriptObject*> open;
  std::unique_ptr<coretest::ObjectEnumerator> enumerator;
};

// Each close is one the user asked for: the application's IsQuitFromUI is
// true when the window closes.
TEST_F(DocumentWindowClosing, TheFlagKeepsTheCurrentWindowOrClosesAll) {
  std::vector<bool> askedByUser;
  for (FakeScriptObject* window : open) {
    // This handler takes the place of the empty one from SetUp. It notes the flag as it stands
    // during the close and then clears it, so a true for the next window can come only from the
    // function setting it again.
    window->On(u"Close", [this, &askedByUser](const auto&, SprValue*) {
      askedByUser.push_back(root.Get(u"IsQuitFromUI").ToBoolean());
      root.Property(u"IsQuitFromUI", coretest::BooleanValue(false));
    });
  }
  root.Property(u"IsQuitFromUI", coretest::BooleanValue(false));
  // With 1 the current window stays and open[1] is closed. With 0 both are closed, so the totals
  // become 1 for open[0] and 2 for open[1].
  ASSERT_EQ(Run(u"CLOSEWINDOWSOFDOC", {ScriptArg::InitLong(1)}), 0);
  EXPECT_TRUE(open[0]->CallsOf(u"Close").empty());
  ASSERT_EQ(open[1]->CallsOf(u"Close").size(), 1u);
  EXPECT_EQ(open[1]->CallsOf(u"Close")[0]->args.at(0).ToLong(), 3);
  ASSERT_EQ(Run(u"CLOSEWINDOWSOFDOC", {ScriptArg::InitLong(0)}), 0);
  EXPECT_EQ(open[0]->CallsOf(u"Close").size(), 1u);
  EXPECT_EQ(open[1]->CallsOf(u"Close").size(), 2u);
  // One entry comes from the first run and two from the second.
  EXPECT_EQ(askedByUser, (std::vector<bool>{true, true, true}));
}

TEST_F(DocumentWindowClosing, LoadClosesTheOtherWindowUnlessTheCatalogViewShows) {
  document->On(u"xbwLoad", [](const auto&, SprValue*) {});
  std::vector<ScriptArg> args(7, ScriptArg::InitMissing());
  args[0] = ScriptArg::InitWideString(u"Z:\\docs\\plan.bdd");
  args.push_back(ScriptArg::InitObject(document));
  // XBWOPEN runs first, while no window has been closed yet, to show that it leaves both alone.
  // XBWLOAD with the same arguments then closes open[1] and keeps the current window.
  ASSERT_EQ(Run(u"XBWOPEN", args), 0);
  EXPECT_TRUE(open[1]->CallsOf(u"Close").empty());
  ASSERT_EQ(Run(u"XBWLOAD", args), 0);
  EXPECT_TRUE(open[0]->CallsOf(u"Close").empty());
  EXPECT_EQ(open[1]->CallsOf(u"Close").size(), 1u);
  // While the catalog view shows (window mode 3) the other window stays.
  const int16_t kept = core::ApplicationViewMode();
  core::SetApplicationViewMode(core::kCatalogViewMode, false);
  ASSERT_EQ(Run(u"XBWLOAD", args), 0);
  core::SetApplicationViewMode(kept, false);
  // The count is still 1 from the earlier XBWLOAD, so the run in catalog view added no close.
  EXPECT_EQ(open[1]->CallsOf(u"Close").size(), 1u);
}

// A record cannot stand for a file name: the run time's type mismatch is
// raised before any window closes and before anything loads or saves.
TEST_F(DocumentWindowClosing, ARecordAsTheFileNameIsATypeMismatchBeforeAnything) {
  // The member is given a working handler so that its empty call list means it was not called, not
  // that it could not answer.
  document->On(u"xbwLoad", [](const auto&, SprValue*) {});
  shared::OwnedScriptValue record;
  record.InitRecord();
  std::vector<ScriptArg> load(7, ScriptArg::InitMissing());
  load[0] = ScriptArg::InitRecord(&record);
  load.push_back(ScriptArg::InitObject(document));
  // As with the other run-time errors, only the low word of the result carries the error number,
  // hence the mask.
  EXPECT_EQ(Run(u"XBWLOAD", load) & 0xFFFF, SprErrTypeMismatch);
  EXPECT_TRUE(document->CallsOf(u"xbwLoad").empty());
  // XBWLOAD would normally close this window, so finding it open shows that the file name is
  // converted before the closing step.
  EXPECT_TRUE(open[1]->CallsOf(u"Close").empty());
  EXPECT_FALSE(document->Get(u"Saved").ToBoolean());

  // The save path is held to the same order: the bad name stops it before the member call, the
  // moniker and the change of Saved.
  std::vector<ScriptArg> save = SaveAsArguments();
  save[0] = ScriptArg::InitRecord(&record);
  EXPECT_EQ(Run(u"XBWSAVEAS", save) & 0xFFFF, SprErrTypeMismatch);
  EXPECT_TRUE(document->CallsOf(u"xbwSaveAs").empty());
  EXPECT_TRUE(document->CallsOf(u"RegisterMonikerRot").empty());
  EXPECT_FALSE(document->Get(u"Saved").ToBoolean());
}

}  // namespace documentfilenativestest
