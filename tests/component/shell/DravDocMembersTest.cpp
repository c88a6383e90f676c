// The document control's own object-model members, called by name through
// the run time as macros and the core call them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/attributes/Border.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "MacroEngines.h"
#include "shell/MacrosSite.h"
#include "TestSupport.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "shared/ScriptString.h"
#include "win/Paths.h"
#include "files/DravDocFile.h"
#include "files/DravDocMacrosSite.h"

namespace {

using shared::OwnedScriptValue;
using shared::ScriptValue;

// The document is given up through its reference count and not with delete, so the smart pointer
// below drops one reference when it is reset or leaves scope.
struct MembersReleaseDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using MembersDocPtr = std::unique_ptr<CDravDoc, MembersReleaseDoc>;

// Returns a bare value that does not free its text. It is meant to be handed to Invoke, where the
// value stack takes over ownership.
ScriptValue MemberText(const char16_t* text) {
  ScriptValue v;
  v.InitFromScriptString(shared::CScriptString(text));
  return v;
}

ScriptValue MemberBoolean(bool b) {
  ScriptValue v;
  v.SetBoolean(b);
  return v;
}

ScriptValue MemberLong(int32_t n) {
  ScriptValue v;
  v.SetLong(n);
  return v;
}

// Valid only for a text value: the payload is cast without a check of its kind. The count includes
// the terminator, so u"図面" has a count of 3 and gives two characters.
std::u16string MemberTextOf(const SprValue& v) {
  const auto* block = static_cast<const SprTextBlock*>(v.payload.ptr);
  return std::u16string(block->units, block->count - 1);
}

// Each test gets its own document, but the application object is shared by all of them. Border
// state kept there outlives a single test.
class DravDocMembersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.reset(new CDravDoc);
    doc->InitializeData();
  }
  // The document goes first, so that an error recorded while it is being destroyed is also cleared
  // before the next test.
  void TearDown() override {
    doc.reset();
    SprClearErrorState();
  }

  // Invokes a member by name on the document; the run-time error number, 0
  // when none. Arguments are owned by the value stack until the call ends.
  int32_t Invoke(const char16_t* name, uint32_t flags, std::vector<ScriptValue> args,
                 SprValue* result) {
    // The new top is the old one plus the number of arguments; the slots from first onwards then
    // belong to this call.
    const uint32_t first =
        SprStackGrow(&SprValueStack, SprValueStack.top + static_cast<uint32_t>(args.size()));
    for (size_t i = 0; i < args.size(); ++i) {
      *SprStackAt(&SprValueStack, first + static_cast<uint32_t>(i)) = args[i];
    }
    // The frame describes the arguments by the index of the first slot and a count, so they must
    // lie next to each other on the stack in call order.
    shared::ArgFrame frame{};
    frame.first = first;
    frame.count = static_cast<uint16_t>(args.size());
    // Stays 0 unless the call throws, which is how success is reported.
    int32_t error = 0;
    try {
      doc->m_xScript.InvokeMember(-1, name, flags, &frame, result);
    } catch (const CSprException& e) {
      // The exception object carries its own number, so the shared error state can be cleared
      // before the number is read.
      SprClearErrorState();
      error = e.Number();
    }
    // Reached after success and after a caught error alike. Without it the arguments would stay on
    // the stack and pile up with each call.
    SprStackUnwind(&SprValueStack, first);
    return error;
  }
  // A failed get is reported but does not stop the test; the empty result is then converted.
  bool GetBoolean(const char16_t* name) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(name, kSprInvokeGet, {}, &result), 0) << "get failed";
    return result.ToBoolean();
  }

  CDravControlApp& app = TheDravApp();
  MembersDocPtr doc;
};

TEST_F(DravDocMembersTest, BorderIsTheApplicationsDefaultBorderBoundToTheAskingDocument) {
  OwnedScriptValue first;
  ASSERT_EQ(Invoke(u"Border", kSprInvokeGet, {}, &first), 0);
  CBorder* border = doc->GetBorder(1);
  EXPECT_EQ(border->m_setNumber, 1);
  EXPECT_EQ(border->m_pDocument, doc.get());
  // The addresses are equal, so the document hands out the application's own border for number 100
  // and not a copy.
  EXPECT_EQ(border, app.GetBorderSet(100));
  IScriptObject* object = first.GetObject();
  ASSERT_NE(object, nullptr);
  // The script object is a part of the border itself, so comparing addresses shows that the member
  // returned this very border.
  EXPECT_EQ(object, static_cast<IScriptObject*>(&border->m_xScript));
  object->Release();

  MembersDocPtr other(new CDravDoc);
  other->InitializeData();
  EXPECT_EQ(other->GetBorder(1), border);
  // Asking through the second document rebinds the single shared border. A pointer obtained
  // earlier through the first document now refers to the second one as well.
  EXPECT_EQ(border->m_pDocument, other.get());
}

TEST_F(DravDocMembersTest, SharedBordersByCommandGroup) {
  struct Case {
    int inputType;  // whose edit-mode number picks the border
    int kind;
    int16_t lineStyle;
  };
  // The number behind each case is the edit-mode number that its input type leads to. Input type
  // 23, for example, leads to 400, whose border is of kind 2.
  const Case cases[] = {
      {1, 1, CBorder::kDefaultLineStyle},   // 100
      {23, 2, CBorder::kDefaultLineStyle},  // 400
      {29, 2, CBorder::kDefaultLineStyle},  // 406
      {30, 3, -1},                          // 410
      {43, 4, 1},                           // 426
      {44, 1, CBorder::kDefaultLineStyle},  // 351
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.inputType);
    // Has to precede GetBorder(0), which picks the border by the current input mode. GetBorder(1)
    // gives kind 1 in every one of these modes.
    doc->SetInputMode(k.inputType);
    CBorder* border = doc->GetBorder(0);
    EXPECT_EQ(border->m_setNumber, k.kind);
    EXPECT_EQ(border->m_lineStyle, k.lineStyle);
    EXPECT_EQ(doc->GetBorder(1)->m_setNumber, 1);
  }
  EXPECT_EQ(app.GetBorderSet(227)->m_setNumber, 5);
  EXPECT_EQ(app.GetBorderSet(227)->m_lineStyle, 1);
  // Neighbouring numbers need not share a kind: 406 above is kind 2, while 407 is kind 1.
  EXPECT_EQ(app.GetBorderSet(407)->m_setNumber, 1);
}

TEST_F(DravDocMembersTest, SavedIsFalseAfterTheFirstChangeAndTrueAgainAfterSavedTrue) {
  EXPECT_TRUE(GetBoolean(u"Saved"));
  doc->SetModified();
  EXPECT_FALSE(GetBoolean(u"Saved"));
  OwnedScriptValue none;
  ASSERT_EQ(Invoke(u"Saved", kSprInvokePut, {MemberBoolean(true)}, &none), 0);
  EXPECT_TRUE(GetBoolean(u"Saved"));
  // Storing true clears the modified flag too, whereas storing false below changes only what Saved
  // answers. The two states are therefore kept apart.
  EXPECT_FALSE(doc->IsModified());
  // FALSE marks the edit without the modified flag.
  ASSERT_EQ(Invoke(u"saved", kSprInvokePut, {MemberLong(0)}, &none), 0);
  EXPECT_FALSE(GetBoolean(u"Saved"));
  EXPECT_FALSE(doc->IsModified());
}

// A new document has no file name: it is titled. The names of a loaded
// one are the file's (DocumentFileCommandsTest).
TEST_F(DravDocMembersTest, ANewDocumentsFullNameAndNameAreItsTitle) {
  OwnedScriptValue full, name;
  ASSERT_EQ(Invoke(u"FULLNAME", kSprInvokeGet, {}, &full), 0);
  ASSERT_EQ(Invoke(u"Name", kSprInvokeGet, {}, &name), 0);
  EXPECT_EQ(MemberTextOf(full), u"図面");
  EXPECT_EQ(MemberTextOf(name), u"図面");
}

TEST_F(DravDocMembersTest, FlagGettersAnswerBooleans) {
  EXPECT_FALSE(GetBoolean(u"xbwBAM"));
  OwnedScriptValue set;
  ASSERT_EQ(Invoke(u"xbwBAM", kSprInvokePut, {MemberBoolean(true)}, &set), 0);
  EXPECT_TRUE(GetBoolean(u"xbwBAM"));
  // Without a client site the document is neither embedded, linked nor an
  // in-place server.
  EXPECT_FALSE(GetBoolean(u"xbwInplaceServer"));
  EXPECT_FALSE(GetBoolean(u"xbwRunEmbedded"));
  EXPECT_FALSE(GetBoolean(u"xbwRunLinked"));
}

TEST_F(DravDocMembersTest, EditMacroPutHasNoEffect) {
  EXPECT_FALSE(GetBoolean(u"xbwEditMacro"));
  OwnedScriptValue none;
  ASSERT_EQ(Invoke(u"xbwEditMacro", kSprInvokePut, {MemberBoolean(true)}, &none), 0);
  EXPECT_FALSE(GetBoolean(u"xbwEditMacro"));
  // The ignored put must not count as a change to the document either.
  EXPECT_TRUE(GetBoolean(u"Saved"));

  testsupport::InstalledMacroEngines engines;
  doc->SetMacroHolder(std::make_unique<CDravDocMacrosSite>(doc.get(), true));
  // A holder with an engine is not enough; the answer turns true only once the engine contains a
  // macro.
  EXPECT_FALSE(GetBoolean(u"xbwEditMacro"));
  testsupport::AddMacro(doc->GetMacroHolder()->GetSite()->GetEngine(), u"M", u"Beep");
  EXPECT_TRUE(GetBoolean(u"xbwEditMacro"));
  ASSERT_EQ(Invoke(u"xbwEditMacro", kSprInvokePut, {MemberBoolean(false)}, &none), 0);
  EXPECT_TRUE(GetBoolean(u"xbwEditMacro"));
  // The engines are local to this test and are destroyed before TearDown releases the document, so
  // the holder that uses them is dropped first.
  doc->SetMacroHolder(nullptr);
}

TEST_F(DravDocMembersTest, UnsavedMacrosMakeTheDocumentUnsavedOutsideFigureEditing) {
  testsupport::InstalledMacroEngines engines;
  doc->SetMacroHolder(std::make_unique<CDravDocMacrosSite>(doc.get(), true));
  testsupport::AddMacro(doc->GetMacroHolder()->GetSite()->GetEngine(), u"M", u"Beep");
  EXPECT_FALSE(GetBoolean(u"Saved"));
  // Figure editing leaves the macros out of the answer, but the document's own modified flag still
  // counts, as the next change shows.
  doc->SetFigureEditExecution(1);
  EXPECT_TRUE(GetBoolean(u"Saved"));
  doc->SetModified();
  EXPECT_FALSE(GetBoolean(u"Saved"));
  // A holder without a site has no macros to save.
  doc->SetFigureEditExecution(0);
  // Removes the effect of SetModified above, which would otherwise keep Saved false and hide what
  // the holder contributes.
  doc->ClearModified(true);
  doc->SetMacroHolder(std::make_unique<CDravDocMacrosSite>());
  EXPECT_TRUE(GetBoolean(u"Saved"));
  doc->SetMacroHolder(nullptr);
}

TEST_F(DravDocMembersTest, StockPrinterInformationIsAMethodWithoutResult) {
  OwnedScriptValue result;
  ASSERT_EQ(Invoke(u"xbwStockPrinterInformation", kSprInvokeMethod, {}, &result), 0);
  EXPECT_TRUE(result.IsMissing());
}

TEST(DravDocFileTest, ReplaceRefusalsInTheirOrder) {
  struct Case {
    bool opened, embedded, figureEdit;
    uint32_t code;
  };
  // Each refusing case also sets the conditions that rank below it. With all three set the opened
  // state wins, without it the embedded state wins, and figure editing is reported only when it
  // stands alone.
  const Case cases[] = {
      {false, false, false, 0},
      {true, true, true, 0x2020DDD},
      {false, true, true, 0x2020DDE},
      {false, false, true, 0x20211EE},
  };
  for (const Case& k : cases) {
    // The check needs no document: it decides from the file object's own flag and the two
    // arguments.
    CDravDocFile file(nullptr);
    file.SetOpenedForAnotherApplication(k.opened);
    uint32_t raised = 0;
    try {
      file.CheckReplace(k.embedded, k.figureEdit);
    } catch (const CSprException& e) {
      raised = static_cast<uint32_t>(e.Number());
    }
    SprClearErrorState();
    EXPECT_EQ(raised, k.code);
  }
}

// The file commands themselves are checked with the native file; here the
// document's own refusal comes before any of them.
TEST_F(DravDocMembersTest, LoadInFigureEditExecutionIsRefusedByTheFileObject) {
  doc->SetFigureEditExecution(1);
  OwnedScriptValue result;
  EXPECT_EQ(Invoke(u"xbwLoad", kSprInvokeMethod, {MemberText(u"Z:\\x.bdd")}, &result), 0x20211EE);
  // The mark is set even though the load was refused, so it records the request and not a
  // successful load.
  EXPECT_TRUE(doc->IsLoadedThroughMember());
}

}  // namespace
