// The main library's document natives as a macro calls them: a document by
// its full name, the save option of a close request, a document macro run
// by name.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "DocumentNatives.h"
#include "MacroHostingTestSupport.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "com/Storage.h"
#include "win/Registry.h"

namespace documentnativestest {

using coretest::FakeScriptObject;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerObject;
using shared::ScriptArg;

// Runs the document natives by name against a fake "Documents" global holding two documents. The
// base class puts the hosting in place first; SetUp then adds the collection, and each test calls
// Run and reads the returned code and result.
class DocumentNatives : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    documents = &Global(u"Documents");
    // Item counts from 1, so index 1 answers open[0] and index 2 answers open[1]. An index outside
    // that range leaves the result as it came and raises nothing.
    documents->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const int32_t i = SprToInteger(args.at(0));
      if (i >= 1 && static_cast<size_t>(i) <= open.size()) AnswerObject(result, open[i - 1]);
    });
    for (const char16_t* name : {u"Z:\\Docs\\Plan.bdd", u"Z:\\docs\\other.bdd"}) {
      FakeScriptObject& document = Object();
      document.Property(u"FullName", TextValue(name));
      open.push_back(&document);
    }
    // The count is written by hand and has to agree with the number of names in the loop above.
    documents->Property(u"Count", coretest::LongValue(2));
  }

  // Both members only point at fakes made through Global and Object; nothing in this class deletes
  // them. The order of "open" is the order in which Item answers.
  FakeScriptObject* documents = nullptr;
  std::vector<FakeScriptObject*> open;
};

// No argument answers the collection itself, a number answers 0 with an empty result, and a text
// is looked up among the full names without regard to case: "z:\docs\PLAN.BDD" finds
// "Z:\Docs\Plan.bdd". A name that is not found raises the bad index error.
TEST_F(DocumentNatives, DocumentsItemAnswersTheCollectionADocumentOrTheBadIndexError) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_GETDOCUMENTSITEM", {}, &result), 0);
  EXPECT_EQ(result.payload.object, documents);
  // The holder still has the collection from the call before; emptying it keeps that left-over out
  // of the type check that follows.
  result.Clear();
  result.SetEmpty();
  ASSERT_EQ(Run(u"DRAV_GETDOCUMENTSITEM", {ScriptArg::InitLong(1)}, &result), 0);
  EXPECT_EQ(SprTypeOf(result.tag), static_cast<uint32_t>(kSprTypeEmpty));
  ASSERT_EQ(
      Run(u"DRAV_GETDOCUMENTSITEM", {ScriptArg::InitWideString(u"z:\\docs\\PLAN.BDD")}, &result),
      0);
  EXPECT_EQ(result.payload.object, open[0]);
  // An empty name is not the same as no argument: it raises the error like any unknown name
  // instead of answering the collection.
  for (const char16_t* name : {u"Z:\\docs\\none.bdd", u""}) {
    SCOPED_TRACE(std::u16string(name).size());
    EXPECT_EQ(
        static_cast<uint32_t>(Run(u"DRAV_GETDOCUMENTSITEM", {ScriptArg::InitWideString(name)})),
        0x8002000Bu);
  }
}

TEST_F(DocumentNatives, TheSaveOptionOfACloseFollowsModeAndOption) {
  struct Case {
    int32_t mode;
    int32_t option;
    int32_t answer;  // -1: raises 0x2040A5B
  };
  // Mode 0 answers 3 even for option 7. Under mode 1 the options 1 and 2 come back unchanged while
  // 0 is refused, and mode 2 refuses the option 1 that mode 1 accepts.
  const Case cases[] = {{0, 7, 3},  {1, 0, -1}, {2, 1, -1}, {1, 2, 2},
                        {-1, 3, 3}, {1, 1, 1},  {-5, 4, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "," << c.option);
    shared::OwnedScriptValue result;
    const int32_t code = Run(u"DRAV_GETSAVEOPTIONONCLOSE",
                             {ScriptArg::InitLong(c.mode), ScriptArg::InitLong(c.option)}, &result);
    if (c.answer < 0) {
      EXPECT_EQ(static_cast<uint32_t>(code), core::kBadSaveOption);
    } else {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(result.ToLong(), c.answer);
    }
  }
}

// A macro the current document does not have raises 0x2040D46; one it has
// runs through the execution library after the input mode ends.
TEST_F(DocumentNatives, DocumentRunRunsAnExistingMacroAndRefusesAMissingOne) {
  FakeScriptObject& document = Global(u"Document");
  FakeScriptObject& macros = Object();
  document.ObjectProperty(u"DocumentMacros", &macros);
  std::vector<int32_t> methods;
  document.On(u"EC", [&methods](const std::vector<const SprValue*>& args, SprValue*) {
    methods.push_back(SprToInteger(args.at(0)));
  });
  // The lookup of a macro by name: returning without an error counts as found, so only "Tick"
  // exists and "Gone" raises.
  macros.On(u"_Default", [](const auto& args, SprValue*) {
    if (TextOf(*args.at(0)) != u"Tick") SprRaiseError(SprErrMemberNotFound);
  });
  EXPECT_EQ(static_cast<uint32_t>(Run(u"DRAV_DOCUMENTRUN", {ScriptArg::InitWideString(u"Gone")})),
            core::kDocumentMacroMissing);
  // The refusal has to come before the execution library is reached, so its entry must not appear
  // among the calls at all.
  EXPECT_TRUE(std::find(libraryCalls.begin(), libraryCalls.end(), u"MACLIB_RunDocumentMacro") ==
              libraryCalls.end());
  EXPECT_EQ(Run(u"DRAV_DOCUMENTRUN", {ScriptArg::InitWideString(u"Tick")}), 0);
  // The list gathers the calls of both runs, so a single 5005 also shows that the refused run sent
  // no method.
  EXPECT_EQ(methods, std::vector<int32_t>{5005});
  EXPECT_EQ(libraryCalls.back(), u"MACLIB_RunDocumentMacro");
}

// The main library's check of a dropped or linked file: a compound file
// whose root names the class registered for this application's documents
// is one of its documents. A missing argument asks for the empty path, a
// number names no file; both answer FALSE, as does a file of another class
// or no compound file at all.
TEST_F(DocumentNatives, OleIsOwnFileKnowsTheDocumentsOfThisApplicationByTheirClass) {
  // The two class ids differ in one digit of their first group, so only a comparison of the
  // complete id tells the files apart.
  constexpr CLSID kOwnClass = com::MakeGuid("3A6D1E40-5B2C-4D71-8E93-1F0A2B3C4D50");
  constexpr CLSID kOtherClass = com::MakeGuid("3A6D1E41-5B2C-4D71-8E93-1F0A2B3C4D50");
  testsupport::ProcessStateGuard guard;
  guard.Reset([] { RegDeleteTreeW(HKEY_CLASSES_ROOT, u"DRAVIK.Document.9"); });
  // A class id in text form takes 38 characters with its braces and hyphens, plus the closing
  // null.
  char16_t text[39] = {};
  StringFromGUID2(kOwnClass, text, 39);
  ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, u"DRAVIK.Document.9\\CLSID", REG_SZ, text, 0),
            ERROR_SUCCESS);
  ASSERT_TRUE(testsupport::MakeTempRoot());
  // Each byte becomes one character, which holds only for ASCII paths; the fopen below narrows the
  // path back in the same way.
  const auto pathOf = [](const char* name) {
    const std::string path = testsupport::TempRoot() + "/" + name;
    return std::u16string(path.begin(), path.end());
  };
  // A failed ASSERT in here leaves only the lambda, not the test, so the test would go on without
  // the file.
  const auto writeCompoundFile = [](const std::u16string& path, REFCLSID clsid) {
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                               &root),
              S_OK);
    EXPECT_EQ(WriteClassStg(root, clsid), S_OK);
    root->Commit(0);
    // The storage was created for exclusive use; until this release closes it, the native could
    // not open the file to read its class.
    root->Release();
  };
  const std::u16string own = pathOf("own.bdd");
  const std::u16string other = pathOf("other.bdd");
  const std::u16string plain = pathOf("plain.txt");
  const std::u16string absent = pathOf("none.bdd");
  writeCompoundFile(own, kOwnClass);
  writeCompoundFile(other, kOtherClass);
  FILE* file = std::fopen(std::string(plain.begin(), plain.end()).c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("text", file);
  std::fclose(file);
  struct Case {
    const char* label;
    std::vector<ScriptArg> args;
    bool own;
  };
  const Case cases[] = {
      {"own document", {ScriptArg::InitWideString(own.c_str())}, true},
      {"other class", {ScriptArg::InitWideString(other.c_str())}, false},
      {"no compound file", {ScriptArg::InitWideString(plain.c_str())}, false},
      {"missing file", {ScriptArg::InitWideString(absent.c_str())}, false},
      {"no argument", {}, false},
      {"a number", {ScriptArg::InitLong(5)}, false},
      {"empty text", {ScriptArg::InitWideString(u"")}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    shared::OwnedScriptValue result;
    ASSERT_EQ(Run(u"DRAV_CB_OLEISOWNFILE", c.args, &result), 0);
    // The answer is a Boolean in every case, also where the argument is missing or of the wrong
    // type.
    EXPECT_EQ(SprTypeOf(result.tag), static_cast<uint32_t>(kSprTypeBoolean));
    EXPECT_EQ(result.ToBoolean(), c.own);
  }
  // Without the class registered nothing is a document of this application.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, u"DRAVIK.Document.9");
  // The file that answered TRUE above is asked for again unchanged, so only the removed
  // registration can turn the answer.
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_CB_OLEISOWNFILE", {ScriptArg::InitWideString(own.c_str())}, &result), 0);
  EXPECT_FALSE(result.ToBoolean());
}

}  // namespace documentnativestest
