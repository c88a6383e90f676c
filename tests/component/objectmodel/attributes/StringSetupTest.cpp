/*
 * Drives the document's string search and replace setup object by name, as a script would: tests
 * put properties, run methods and read the answers back from script values. The fixture gives the
 * search engine a library that matches literally and records request flags, so a test can see both
 * what was found and whether the engine asked at all. Search state, texts and rules are set to
 * known values before each test, and the engine's earlier library goes back afterwards. Searching
 * and replacing also need a text editor in the document, so tests that want them to run call Edit
 * first.
 */
#include <gtest/gtest.h>

#include "SetupObjectCalls.h"
#include "objectmodel/attributes/StringSetup.h"
#include "text/TextFrameEditor.h"
#include "text/TextSearchEngine.h"

namespace {

using namespace setupcalls;
using membercalls::B;
using membercalls::L;
using membercalls::T;

// The ambiguous-search library stands outside: this one matches the plain
// search text and remembers the requests it was given.
class PlainSearchLibrary final : public ITextSearchLibrary {
 public:
  int Find(const TextSearchRequest& request, std::u16string_view window, size_t* at,
           size_t* length) override {
    // Recorded before the failure check, so a failing request counts too and an empty list proves
    // that the library was never called.
    flags.push_back(request[kSearchFlagsOffset]);
    if (fail) return TextSearchEngine::kEngineError;
    const std::u16string pattern = RequestText(request, kSearchPatternOffset);
    const size_t found = window.find(pattern);
    // A miss returns 0 and leaves both outputs unwritten. A hit returns 1 with the offset counted
    // from the start of the window: "abc" in the window "xx abc" gives 3 and length 3.
    if (found == std::u16string_view::npos) return 0;
    *at = found;
    *length = pattern.size();
    return 1;
  }
  std::vector<uint8_t> flags;
  bool fail = false;
};

class StringSetupTest : public SetupObjectTest {
 protected:
  void SetUp() override {
    SetupObjectTest::SetUp();
    CStringSetup* setup = doc->GetStringSetup();
    engine_ = dynamic_cast<TextSearchEngine*>(setup->m_searchEngine.get());
    ASSERT_NE(engine_, nullptr);
    // Kept before the next line replaces it, because TearDown and UseProgramLibrary both need it
    // again.
    programLibrary_ = engine_->GetLibrary();
    engine_->SetLibrary(&library);
    setup->m_searchStarted = 0;
    // These flags are one less than the script values: flag 0 reads as SearchMode 1, and flag 1
    // reads as 2.
    setup->m_searchModeFlag = setup->m_searchDirectionFlag = 0;
    setup->m_searchText.Set(u"");
    setup->m_replaceText.Set(u"");
    setup->m_replaceCheck = 1;
    setup->ResetRules();
  }
  void TearDown() override {
    // The engine holds the address of a fixture member that ends with the test, so the earlier
    // library goes back first.
    engine_->SetLibrary(programLibrary_);
    SetupObjectTest::TearDown();
  }
  IScriptObject* StringSetupObject() { return Object(u"StringSetup"); }
  CStringSetup* Fields() { return doc->GetStringSetup(); }
  // Text-frame editing with an editor over text.
  CTextFrameEditor* Edit(const std::u16string& text) {
    doc->SetTextEditor(std::make_unique<CTextFrameEditor>(doc.get()));
    doc->SetInputMode(50);
    // EditedText gives a reference, so this replaces the editor's text without running a command;
    // GetLastCommand stays 0.
    doc->GetTextEditor()->EditedText() = text;
    return doc->GetTextEditor();
  }

  // The search through the library the program gives the engine.
  void UseProgramLibrary() { engine_->SetLibrary(programLibrary_); }

  PlainSearchLibrary library;

 private:
  TextSearchEngine* engine_ = nullptr;
  ITextSearchLibrary* programLibrary_ = nullptr;
};

TEST_F(StringSetupTest, NameTablesAndANewObjectsValues) {
  IScriptObject* setup = StringSetupObject();
  const SprClassDescriptor* d = static_cast<SprObjectPart*>(setup)->descriptor;
  EXPECT_EQ(*d->iid, com::MakeGuid("205228FB-F42D-11D3-BBF9-00E0290F0CA4"));
  EXPECT_EQ(d->indexCount, 44u);
  struct Case {
    const char16_t* name;
    uint32_t tag;
    int32_t value;
  };
  // One numeric column serves both tags, since ToLong turns a true boolean into 1 here. SearchMode
  // and SearchDirection read 1 although the fixture set their flags to 0.
  const Case cases[] = {{u"MatchCase", kSprBooleanTag, 1},
                        {u"IgnoreSpace", kSprBooleanTag, 1},
                        {u"MatchInflection", kSprBooleanTag, 0},
                        {u"MatchOrthography", kSprBooleanTag, 0},
                        {u"SearchMode", kSprLongTag, 1},
                        {u"SearchDirection", kSprLongTag, 1},
                        {u"UseQIRA", kSprLongTag, 1},
                        {u"ReplaceCheck", kSprBooleanTag, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name));
    shared::OwnedScriptValue value;
    ASSERT_EQ(Get(setup, c.name, &value), 0);
    EXPECT_EQ(value.tag, c.tag);
    EXPECT_EQ(value.ToLong(), c.value);
  }
  // Rules are also found by their Japanese names, here the ones for ignoring white space and for
  // treating inflected forms as the same.
  EXPECT_EQ(CStringSetup::FindRule(u"空白文字無視"), CStringSetup::kIgnoreSpace);
  EXPECT_EQ(CStringSetup::FindRule(u"活用形同一視"), CStringSetup::kMatchInflection);
}

TEST_F(StringSetupTest, OnlyTwoSelectsTheSecondModeOrDirection) {
  IScriptObject* setup = StringSetupObject();
  // 2 comes before 0 so that 0 has to switch the value back to 1; after a 3 alone, a put that did
  // nothing would look the same.
  for (int32_t put : {3, 2, 0, 1}) {
    SCOPED_TRACE(put);
    ASSERT_EQ(Put(setup, u"SearchMode", {L(put)}), 0);
    ASSERT_EQ(Put(setup, u"SearchDirection", {L(put)}), 0);
    shared::OwnedScriptValue mode;
    ASSERT_EQ(Get(setup, u"SearchMode", &mode), 0);
    EXPECT_EQ(mode.ToLong(), put == 2 ? 2 : 1);
    ASSERT_EQ(Get(setup, u"SearchDirection", &mode), 0);
    EXPECT_EQ(mode.ToLong(), put == 2 ? 2 : 1);
  }
}

TEST_F(StringSetupTest, OutsideEditingTheMethodsAnswerOneAndKeepTheTexts) {
  IScriptObject* setup = StringSetupObject();
  ASSERT_EQ(Put(setup, u"String1", {T(u"old")}), 0);
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(setup, u"Search", &result, {T(u"new")}), 0);
  EXPECT_EQ(result.ToLong(), 1);
  ASSERT_EQ(Run(setup, u"Replace", &result, {T(u"a"), T(u"b")}), 0);
  EXPECT_EQ(result.ToLong(), 1);
  shared::OwnedScriptValue text;
  // The arguments "new", "a" and "b" must not have been stored: outside editing the methods answer
  // 1 before they touch the texts or ask the library.
  ASSERT_EQ(Get(setup, u"String1", &text), 0);
  EXPECT_EQ(TextOf(text), u"old");
  EXPECT_TRUE(library.flags.empty());
}

TEST_F(StringSetupTest, WhileEditingNextNeedsAStartedSearchButReplaceNextRunsAnyway) {
  CTextFrameEditor* editor = Edit(u"abc abc");
  IScriptObject* setup = StringSetupObject();
  shared::OwnedScriptValue result;
  // The fixture cleared m_searchStarted, so both continuing searches answer 2 and the editor
  // receives no command.
  ASSERT_EQ(Run(setup, u"SearchNext", &result), 0);
  EXPECT_EQ(result.ToLong(), 2);
  ASSERT_EQ(Run(setup, u"SearchPrevious", &result), 0);
  EXPECT_EQ(result.ToLong(), 2);
  EXPECT_EQ(editor->GetLastCommand(), 0);
  // The started flag is still clear here, yet this method answers 0 and the editor records a
  // command.
  ASSERT_EQ(Run(setup, u"ReplaceNext", &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
  EXPECT_EQ(editor->GetLastCommand(), 5071);
}

TEST_F(StringSetupTest, SearchRunsTheEditorsSearchWithTheRequestFlagsAndWritesTheStatus) {
  CTextFrameEditor* editor = Edit(u"xx abc");
  IScriptObject* setup = StringSetupObject();
  // The request carries the opposite of this property: false here becomes a set kSearchIgnoreKana
  // bit in the flags checked below.
  ASSERT_EQ(Put(setup, u"MatchKana", {B(false)}), 0);
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(setup, u"Search", &result, {T(u"abc"), L(2), L(1), B(false)}), 0);
  EXPECT_EQ(result.ToLong(), 0);
  EXPECT_EQ(editor->GetLastCommand(), 5068);
  // Calling front() on an empty vector is undefined, so the test stops here if the library was not
  // asked.
  ASSERT_FALSE(library.flags.empty());
  // Not MatchKana, not the ambiguous search, forward, confirm each.
  EXPECT_EQ(library.flags.front(),
            kSearchIgnoreKana | kSearchPlain | kSearchForward | kSearchConfirm);
  shared::OwnedScriptValue status;
  ASSERT_EQ(Get(setup, u"Status", &status), 0);
  EXPECT_TRUE(status.ToBoolean());
  // The arguments after the text may be left out. "zzz" does not occur, and the miss shows in
  // Status, which turns from true to false.
  ASSERT_EQ(Run(setup, u"Search", &result, {T(u"zzz")}), 0);
  ASSERT_EQ(Get(setup, u"Status", &status), 0);
  EXPECT_FALSE(status.ToBoolean());
  // The engine's error -4 sets the error position.
  library.fail = true;
  // The searches above have started the search state, so SearchNext gets as far as the library and
  // meets its error.
  ASSERT_EQ(Run(setup, u"SearchNext", &result), 0);
  shared::OwnedScriptValue position;
  ASSERT_EQ(Get(setup, u"ErrorPosition", &position), 0);
  EXPECT_EQ(position.ToLong(), 1);
}

// The program's engine searches through the fuzzy-search library
// "bwqira.dll" (its stand-in matches literally and folds ASCII case while
// MatchCase lets upper and lower case match each other).
TEST_F(StringSetupTest, TheProgramsEngineFindsTextThroughTheFuzzySearchLibrary) {
  UseProgramLibrary();
  CTextFrameEditor* editor = Edit(u"xx Abc yy");
  IScriptObject* setup = StringSetupObject();
  shared::OwnedScriptValue result;
  shared::OwnedScriptValue status;
  // All three letters of "aBC" differ in case from "Abc", so only a search that folds case can
  // find it. With false the search misses, and with true it finds the text.
  ASSERT_EQ(Put(setup, u"MatchCase", {B(false)}), 0);
  ASSERT_EQ(Run(setup, u"Search", &result, {T(u"aBC")}), 0);
  ASSERT_EQ(Get(setup, u"Status", &status), 0);
  EXPECT_FALSE(status.ToBoolean());
  ASSERT_EQ(Put(setup, u"MatchCase", {B(true)}), 0);
  ASSERT_EQ(Run(setup, u"Search", &result, {T(u"aBC")}), 0);
  ASSERT_EQ(Get(setup, u"Status", &status), 0);
  EXPECT_TRUE(status.ToBoolean());
  // ReplaceCheck is still 1 from the fixture, and the single "yy" is replaced all the same.
  ASSERT_EQ(Run(setup, u"Replace", &result, {T(u"yy"), T(u"zz")}), 0);
  EXPECT_EQ(editor->EditedText(), u"xx Abc zz");
}

TEST_F(StringSetupTest, ReplacingWithoutConfirmationReplacesEveryMatchAndCountsThem) {
  // The replacement is longer than the match, so each one moves the remaining text by one unit,
  // and the search has to go on behind the inserted text. Three "a" give a count of 3.
  CTextFrameEditor* editor = Edit(u"a-b-a-a");
  IScriptObject* setup = StringSetupObject();
  ASSERT_EQ(Put(setup, u"ReplaceCheck", {B(false)}), 0);
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(setup, u"Replace", &result, {T(u"a"), T(u"xy")}), 0);
  EXPECT_EQ(editor->EditedText(), u"xy-b-xy-xy");
  shared::OwnedScriptValue count;
  ASSERT_EQ(Get(setup, u"ReplaceCount", &count), 0);
  EXPECT_EQ(count.ToLong(), 3);
}

// The library sees at most 992 units at a time; a match across the end of
// one window is found in the next.
TEST_F(StringSetupTest, AMatchAcrossTheFirstWindowsEndIsFound) {
  // The match fills positions 990 to 992, while a first window of 992 units ends at 991. It
  // therefore holds "xy" but not "z", and the library must be asked at least twice.
  std::u16string text(1200, u'.');
  text.replace(990, 3, u"xyz");
  CTextFrameEditor* editor = Edit(text);
  IScriptObject* setup = StringSetupObject();
  ASSERT_EQ(Put(setup, u"ReplaceCheck", {B(false)}), 0);
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(setup, u"Replace", &result, {T(u"xyz"), T(u"Q")}), 0);
  EXPECT_EQ(editor->EditedText().substr(988, 4), u"..Q.");
  EXPECT_GE(library.flags.size(), 2u);
}

TEST_F(StringSetupTest, TextsKeepAtMost256UnitsAndNoTraceOfALongerText) {
  IScriptObject* setup = StringSetupObject();
  ASSERT_EQ(Put(setup, u"FindString", {T(std::u16string(300, u'x').c_str())}), 0);
  shared::OwnedScriptValue text;
  ASSERT_EQ(Get(setup, u"FindString", &text), 0);
  EXPECT_EQ(TextOf(text).size(), 256u);
  // A short text after a long one shows that the length is renewed: the result is "ab" without any
  // of the 256 earlier units behind it.
  ASSERT_EQ(Put(setup, u"FindString", {T(u"ab")}), 0);
  ASSERT_EQ(Get(setup, u"FindString", &text), 0);
  EXPECT_EQ(TextOf(text), u"ab");
}

TEST_F(StringSetupTest, InitialRuleLeavesModeDirectionAndQiraAlone) {
  IScriptObject* setup = StringSetupObject();
  // Each value put here differs from its starting one, so a value that InitialRule resets can be
  // told from one that it leaves. SearchMode 2 is kept as flag 1.
  ASSERT_EQ(Put(setup, u"SearchMode", {L(2)}), 0);
  ASSERT_EQ(Put(setup, u"UseQIRA", {B(false)}), 0);
  ASSERT_EQ(Put(setup, u"MatchCase", {B(false)}), 0);
  ASSERT_EQ(Put(setup, u"MatchInflection", {B(true)}), 0);
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(setup, u"InitialRule", &result), 0);
  EXPECT_EQ(Fields()->m_rules[CStringSetup::kMatchCase], 1);
  EXPECT_EQ(Fields()->m_rules[CStringSetup::kMatchInflection], 0);
  EXPECT_EQ(Fields()->m_searchModeFlag, 1);
  EXPECT_EQ(Fields()->m_useQira, 0);
}

TEST_F(StringSetupTest, UnboundEveryMemberRaisesNotConnected) {
  IScriptObject* setup = StringSetupObject();
  // The script object is used after its document is let go. Property reads and method calls must
  // then return the error code and must not reach for the document.
  doc.reset();
  shared::OwnedScriptValue result;
  EXPECT_EQ(Get(setup, u"MatchCase", &result), kNotConnected);
  EXPECT_EQ(Run(setup, u"Search", &result, {T(u"a")}), kNotConnected);
  EXPECT_EQ(Run(setup, u"InitialResult", &result), kNotConnected);
}

}  // namespace
