/*
 * Exposes the search and replace settings to macros by name and turns their method calls into
 * commands for the document's text editor. StringSetupTables ties each name to a handler, and
 * those handlers work on one CStringSetup object. Search and Replace first store their texts and
 * options in that object and then run a command that is passed only its number. The continuing
 * methods reuse what was stored, changing at most the mode and direction flags. Most of them need
 * m_searchStarted, which Search, Replace or a put of String1 sets.
 */
#include "objectmodel/attributes/StringSetup.h"

#include <algorithm>

#include "objectmodel/attributes/SetupMemberHandlers.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

IMPLEMENT_DYNCREATE(CStringSetup, CCmdTarget)

namespace string_setup_binding {

using namespace shared;
using namespace setup_members;
using C = CStringSetup;

constexpr DeziParam kObject = Arg(kDeziObject);
constexpr DeziParam kBool = Arg(kDeziBoolean);
constexpr DeziParam kLong = Arg(kDeziLong);
constexpr DeziParam kText = Arg(kDeziString);
// A macro names the type and direction as 1 or 2, and leaving one out means 1, which is stored as
// flag 0.
constexpr DeziParam kType = DefaultArg(kDeziLong, 1);
constexpr DeziParam kDirection = DefaultArg(kDeziLong, 1);
// Leaving this argument out switches m_useQira off for the run and afterwards, although a new
// object starts with it on.
constexpr DeziParam kQira = DefaultArg(kDeziBoolean, 0);

// The first switches that a new object and InitialRule turn on.
constexpr size_t kRulesOnByDefault = 20;
constexpr int32_t kSecondChoice = 2;

// Each switch gets its own instance with the index fixed at compile time, so m_rules needs no
// range check here.
template <int Rule>
void GetRule(C& o, ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(o.m_pDocument);
  result->SetBoolean(o.m_rules[Rule] != 0);
}
// Stores exactly 0 or 1, whatever form of true the macro passed.
template <int Rule>
void PutRule(C& o, ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(o.m_pDocument);
  o.m_rules[Rule] = frame->GetBooleanArg(0) ? 1 : 0;
}
template <DeziName Name, int Rule>
using RuleSwitch = DeziProperty<Name, kBool, &GetRule<Rule>, &PutRule<Rule>>;

// The table needs a plain handler per name, so this pair binds the field at compile time and
// leaves the work to GetText and PutText.
template <C::Text C::*Field>
void GetTextMember(C& o, ArgFrame*, ScriptValue* result) {
  o.GetText(Field, result);
}
template <C::Text C::*Field>
void PutTextMember(C& o, ArgFrame* frame, ScriptValue*) {
  o.PutText(Field, frame);
}
template <DeziName Name, C::Text C::*Field>
using TextSetting = DeziProperty<Name, kText, &GetTextMember<Field>, &PutTextMember<Field>>;

using StringSetupTables = DeziObjectClass<
    IID_IStringSetup, DeziProperty<u"Application", kObject, &GetBoundApplication<C>>,
    DeziProperty<u"Parent", kObject, &GetBoundDocument<C>>, RuleSwitch<u"MatchCase", C::kMatchCase>,
    RuleSwitch<u"MatchByteCode", C::kMatchByteCode>, RuleSwitch<u"MatchKana", C::kMatchKana>,
    RuleSwitch<u"MatchKanaChouon", C::kMatchKanaChouon>,
    RuleSwitch<u"MatchKanjiOld", C::kMatchKanjiOld>, RuleSwitch<u"MatchKanaOld", C::kMatchKanaOld>,
    RuleSwitch<u"MatchKanaSmall", C::kMatchKanaSmall>, RuleSwitch<u"MatchKanaZu", C::kMatchKanaZu>,
    RuleSwitch<u"MatchKanaBa", C::kMatchKanaBa>, RuleSwitch<u"MatchKanaChi", C::kMatchKanaChi>,
    RuleSwitch<u"MatchKanaJi", C::kMatchKanaJi>, RuleSwitch<u"MatchKanaHyu", C::kMatchKanaHyu>,
    RuleSwitch<u"MatchKanaSe", C::kMatchKanaSe>, RuleSwitch<u"MatchKanaHo", C::kMatchKanaHo>,
    RuleSwitch<u"MatchKanaRepeat", C::kMatchKanaRepeat>,
    RuleSwitch<u"MatchKanaAYa", C::kMatchKanaAYa>, RuleSwitch<u"MatchKanaKiKu", C::kMatchKanaKiKu>,
    RuleSwitch<u"IgnoreChouon", C::kIgnoreChouon>,
    RuleSwitch<u"IgnoreDelimiter", C::kIgnoreDelimiter>,
    RuleSwitch<u"IgnoreSpace", C::kIgnoreSpace>,
    RuleSwitch<u"MatchInflection", C::kMatchInflection>,
    RuleSwitch<u"MatchOrthography", C::kMatchOrthography>,
    DeziProperty<u"SearchMode", kLong, &C::GetSearchMode, &C::PutSearchMode>,
    DeziProperty<u"SearchDirection", kLong, &C::GetSearchDirection, &C::PutSearchDirection>,
    DeziProperty<u"UseQIRA", kBool, &C::GetUseQira, &PutBoolField<&C::m_useQira>>,
    DeziProperty<u"Status", kBool, &GetBoolField<&C::m_status>, &PutBoolField<&C::m_status>>,
    TextSetting<u"String1", &C::m_searchText>, TextSetting<u"String2", &C::m_replaceText>,
    TextSetting<u"FindString", &C::m_findString>,
    DeziProperty<u"ErrorPosition", kLong, &GetLongField<&C::m_errorPosition>,
                 &PutLongField<&C::m_errorPosition>>,
    DeziProperty<u"ReplaceCount", kLong, &GetLongField<&C::m_replaceCount>,
                 &PutLongField<&C::m_replaceCount>>,
    DeziProperty<u"ReplaceCheck", kBool, &GetBoolField<&C::m_replaceCheck>,
                 &PutBoolField<&C::m_replaceCheck>>,
    DeziMethod<u"Search", kDeziLong, &C::Search, kText, kType, kDirection, kQira>,
    DeziMethod<u"ContinueSearch", kDeziLong, &C::ContinueSearch>,
    DeziMethod<u"SearchNext", kDeziLong, &C::SearchNext>,
    DeziMethod<u"SearchPrevious", kDeziLong, &C::SearchPrevious>,
    DeziMethod<u"Replace", kDeziLong, &C::Replace, kText, kText, kType, kDirection, kQira>,
    DeziMethod<u"ContinueReplace", kDeziLong, &C::ContinueReplace>,
    DeziMethod<u"ReplaceNext", kDeziLong, &C::ReplaceNext>,
    DeziMethod<u"ReplacePrevious", kDeziLong, &C::ReplacePrevious>,
    DeziMethod<u"InitialRule", kDeziNone, &C::InitialRule>,
    DeziMethod<u"InitialResult", kDeziNone, &C::InitialResult>>;

// Stops the build when a name is added or lost by accident: 2 bound objects, 22 rule switches, 10
// other properties and 10 methods.
static_assert(StringSetupTables::kCount == 44);

}  // namespace string_setup_binding

using namespace string_setup_binding;

// The order must match enum Rule, because FindRule returns a position here as the index into
// m_rules. For example, 長音無視 stands at position 17, which is kIgnoreChouon.
const std::array<std::u16string_view, CStringSetup::kRuleCount> CStringSetup::kRuleNames = {
    u"大文字・小文字同一視",
    u"全角・半角同一視",
    u"ひらがな・カタカナ同一視",
    u"長音・マイナス同一視",
    u"異字体同一視",
    u"新旧かな同一視",
    u"かな小文字同一視",
    u"ぢ・じ，づ・ず同一視",
    u"バ・ヴァ同一視",
    u"ツィ・ティ・チ同一視",
    u"ディ・ジ同一視",
    u"ヒュ・フュ，ビュ・ヴュ同一視",
    u"セ・シェ，ゼ・ジェ同一視",
    u"フォ・ホ同一視",
    u"繰り返し記号同一視",
    u"イ，エ段に続くア・ヤ同一視",
    u"サ行の前のキ・ク同一視",
    u"長音無視",
    u"区切り記号無視",
    u"空白文字無視",
    u"活用形同一視",
    u"英米表現ゆれ同一視",
};

// Compares whole names exactly, so another width or spacing of a character gives -1. Test for -1
// before using the answer as an index.
int CStringSetup::FindRule(std::u16string_view name) {
  const auto found = std::find(kRuleNames.begin(), kRuleNames.end(), name);
  return found == kRuleNames.end() ? -1 : static_cast<int>(found - kRuleNames.begin());
}

BEGIN_INTERFACE_MAP(CStringSetup, CCmdTarget)
INTERFACE_PART(CStringSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CStringSetup::CStringSetup() : m_xScript(this, &StringSetupTables::descriptor) { ResetRules(); }
CStringSetup::~CStringSetup() = default;

// The old units are zeroed before the copy, so text must not be a view of this same object. At the
// full 256 units no terminator is left, which is why readers go through View and its length.
void CStringSetup::Text::Set(std::u16string_view text) {
  units_.fill(0);
  length_ = std::min(text.size(), kUnits);
  std::copy_n(text.begin(), length_, units_.begin());
}

// Indexes 0 to 19 become 1, while 20 and 21 become 0. A rule inserted into the enum before them
// shifts this boundary.
void CStringSetup::ResetRules() {
  for (size_t i = 0; i < m_rules.size(); ++i) m_rules[i] = i < kRulesOnByDefault ? 1 : 0;
}

void CStringSetup::GetSearchMode(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(m_searchModeFlag ? kSecondChoice : 1);
}

// Anything but 2 counts as the first choice: putting 3 stores 0, and the property then reads 1.
void CStringSetup::PutSearchMode(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_searchModeFlag = frame->GetLongArg(0) == kSecondChoice ? 1 : 0;
}

void CStringSetup::GetSearchDirection(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(m_searchDirectionFlag ? kSecondChoice : 1);
}

void CStringSetup::PutSearchDirection(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_searchDirectionFlag = frame->GetLongArg(0) == kSecondChoice ? 1 : 0;
}

// UseQIRA reads as a long, unlike the other switches.
void CStringSetup::GetUseQira(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(m_useQira);
}

void CStringSetup::GetText(Text CStringSetup::*text, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // The copy supplies the terminator that c_str needs, since a text of 256 units fills its array
  // completely.
  const std::u16string held((this->*text).View());
  result->InitFromScriptString(CScriptString(held.c_str()));
}

void CStringSetup::PutText(Text CStringSetup::*text, ArgFrame* frame) {
  DeziHandlerPrologue(m_pDocument);
  CScriptString holder;
  frame->GetStringArg(0, holder);
  (this->*text).Set(holder.View());
  // Setting String1 counts as starting a search, so a macro can put the text and go straight to
  // SearchNext. The other two texts do not have this effect.
  if (text == &CStringSetup::m_searchText) m_searchStarted = 1;
}

// Both conditions must hold. The document is used without a null test, so handlers run
// DeziHandlerPrologue before calling this.
bool CStringSetup::InEditingContext() const {
  return m_pDocument->HasTextEditor() &&
         m_pDocument->GetSetupInputMode() == ISetupDocument::kTextFrameEditMode;
}

// Reads three arguments in a row: Search passes 1 and uses arguments 1 to 3, Replace passes 2 for
// its extra text and uses 2 to 4.
void CStringSetup::TakeSearchOptions(ArgFrame* frame, uint32_t first) {
  m_searchModeFlag = frame->GetLongArg(first) == kSecondChoice ? 1 : 0;
  m_searchDirectionFlag = frame->GetLongArg(first + 1) == kSecondChoice ? 1 : 0;
  m_useQira = frame->GetBooleanArg(first + 2) ? 1 : 0;
}

// The answer says only that the command was handed to the document, not that any text was found.
int32_t CStringSetup::RunCommand(int command) {
  m_pDocument->RunTextCommand(command);
  return kStarted;
}

void CStringSetup::Search(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (!InEditingContext()) {
    result->SetLong(kNotEditing);
    return;
  }
  // Arguments are read after the context test, so a refused call leaves the earlier text and
  // options as they were.
  CScriptString text;
  frame->GetStringArg(0, text);
  m_searchText.Set(text.View());
  m_searchStarted = 1;
  TakeSearchOptions(frame, 1);
  result->SetLong(RunCommand(kSearchCommand));
}

// Does not look at m_searchStarted, so kNothingStarted is not among its answers.
void CStringSetup::ContinueSearch(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (!InEditingContext()) {
    result->SetLong(kNotEditing);
    return;
  }
  // With SearchMode 2 the run is turned forward; with mode 1 the stored direction is kept.
  if (m_searchModeFlag) m_searchDirectionFlag = 0;
  result->SetLong(RunCommand(kSearchAgainCommand));
}

void CStringSetup::SearchNext(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (!InEditingContext()) {
    result->SetLong(kNotEditing);
  } else if (!m_searchStarted) {
    result->SetLong(kNothingStarted);
  } else {
    // Only the direction changes, so the mode of the earlier search stays in force.
    m_searchDirectionFlag = 0;
    result->SetLong(RunCommand(kSearchAgainCommand));
  }
}

// The editing context is tested first: outside it the answer is 1 even when no search was started.
void CStringSetup::SearchPrevious(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (!InEditingContext()) {
    result->SetLong(kNotEditing);
  } else if (!m_searchStarted) {
    result->SetLong(kNothingStarted);
  } else {
    // Going backward also returns to SearchMode 1, and that mode remains for later calls.
    m_searchModeFlag = 0;
    m_searchDirectionFlag = 1;
    result->SetLong(RunCommand(kSearchAgainCommand));
  }
}

void CStringSetup::Replace(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (!InEditingContext()) {
    result->SetLong(kNotEditing);
    return;
  }
  CScriptString search;
  CScriptString replace;
  // Both texts are fetched before either is stored, so an error raised while reading the second
  // leaves the stored pair unchanged.
  frame->GetStringArg(0, search);
  frame->GetStringArg(1, replace);
  m_searchText.Set(search.View());
  m_replaceText.Set(replace.View());
  m_searchStarted = 1;
  TakeSearchOptions(frame, 2);
  result->SetLong(RunCommand(kReplaceCommand));
}

void CStringSetup::ContinueReplace(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (!InEditingContext()) {
    result->SetLong(kNotEditing);
  } else if (!m_searchStarted) {
    result->SetLong(kNothingStarted);
  } else {
    if (m_searchModeFlag) m_searchDirectionFlag = 0;
    result->SetLong(RunCommand(kReplaceAgainCommand));
  }
}

// Runs without looking whether a search was started.
void CStringSetup::ReplaceNext(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (!InEditingContext()) {
    result->SetLong(kNotEditing);
    return;
  }
  // Turns forward but keeps the mode, as SearchNext does.
  m_searchDirectionFlag = 0;
  result->SetLong(RunCommand(kReplaceAgainCommand));
}

void CStringSetup::ReplacePrevious(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (!InEditingContext()) {
    result->SetLong(kNotEditing);
  } else if (!m_searchStarted) {
    result->SetLong(kNothingStarted);
  } else {
    // Same pairing as in SearchPrevious: mode 1 together with backward.
    m_searchModeFlag = 0;
    m_searchDirectionFlag = 1;
    result->SetLong(RunCommand(kReplaceAgainCommand));
  }
}

// Restores the 22 switches alone; texts, mode, direction and m_useQira keep their values.
void CStringSetup::InitialRule(ArgFrame*, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  ResetRules();
}

// Status becomes 0 here, while a new object starts with 1. The texts and m_searchStarted stay, so
// SearchNext can still follow.
void CStringSetup::InitialResult(ArgFrame*, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_status = 0;
  m_errorPosition = 0;
  m_replaceCount = 0;
}

CStringSetup* CreateStringSetupObject(ISetupDocument* document) {
  CStringSetup* object = shared::CreateBoundObject<CStringSetup>();
  // A plain pointer that holds no reference, so the object does not keep the document alive.
  object->m_pDocument = document;
  return object;
}
