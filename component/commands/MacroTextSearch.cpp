// The text search commands of the macros: find and replace in text frames
// with their switches, repeating the last search, moving between the text
// frames of a page, the fuzzy-search options (kept in the string setup and
// mirrored to the core), and the character at the caret.
#include <array>
#include <string>

#include "bwmisc32/MiscString.h"
#include "bwpre/MacroCommandObjects.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroTextMode.h"
#include "objectmodel/attributes/StringSetup.h"
#include "shared/ByNameCalls.h"
#include "shell/DravDoc.h"
#include "text/TextFrameEditor.h"
#include "view/EditPane.h"

namespace {

constexpr int32_t kErrSearchNotFound = 0x2020E30;
constexpr int32_t kErrSearchFailed = 0x2020E2F;
// The core's copy of the fuzzy-search options.
constexpr int32_t kSearchOptionsRequest = 23;
// The option names compare folding case, width and kana.
constexpr int kOptionNameCompare = 7;
// The core's key of each option, options 0 to 21 in order: keys 1-11 carry
// options 6-16, keys 12-17 options 0-5, keys 18-22 options 17-21.
constexpr std::array<int32_t, CStringSetup::kRuleCount> kCoreKeyOfOption = {
    12, 13, 14, 15, 16, 17, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20, 21, 22};
// The switches of 647 (612 reads them one place further on): direction,
// match case, match width, continue, match kana, fuzzy, scope.
constexpr int kSearchSwitchCount = 7;
constexpr int16_t kSwitchMaxima[kSearchSwitchCount] = {2, 1, 1, 1, 1, 1, 2};
constexpr int16_t kSwitchMinima[kSearchSwitchCount] = {1, 0, 0, 0, 0, 0, 1};
constexpr int16_t kSwitchDefaults[kSearchSwitchCount] = {1, 0, 0, 0, 0, 0, 1};
constexpr int kSearchWholeTextScope = 2;
constexpr int kSearchSuperscriptClass = 40;
constexpr int kSearchEvenSpacingClass = 41;

void RaiseSearchAnswer(int16_t answer) {
  if (answer == CTextFrameEditor::kSearchNotFound) ThrowDocumentError(kErrSearchNotFound);
  if (answer == CTextFrameEditor::kSearchFailed) ThrowDocumentError(kErrSearchFailed);
}

}  // namespace

void CMacroCommandSet::PushSearchOptions() const {
  const CStringSetup* setup = document_->GetStringSetup();
  shared::OwnedScriptValue record;
  record.InitRecord();
  for (size_t option = 0; option < setup->m_rules.size(); ++option) {
    const shared::ScriptArg key = shared::ScriptArg::InitLong(kCoreKeyOfOption[option]);
    const shared::ScriptArg* keys[] = {&key};
    shared::SetRecordMember(&record, shared::ScriptArg::InitLong(setup->m_rules[option]), 1, keys);
  }
  CallOldMacroInterface(kSearchOptionsRequest, &record);
}

// 647 and 612: the search text (and the replacement), then the switches.
// A text longer than the editor's 256 units is refused before anything is
// searched.
void CMacroCommandSet::RunSearchCommand(bool replace) {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kBackOnSuccess);
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (!editor) Raise(kErrNoTarget);
  const char16_t* given = args_->GetString(0);
  const std::u16string text = given ? given : u"";
  const char16_t* givenReplacement = replace ? args_->GetString(1) : nullptr;
  const std::u16string replacement = givenReplacement ? givenReplacement : u"";
  if (text.size() > CTextFrameEditor::kSearchTextLimit ||
      replacement.size() > CTextFrameEditor::kSearchTextLimit) {
    Raise(kErrBadArgument);
  }
  const int16_t first = replace ? 2 : 1;
  int16_t switches[kSearchSwitchCount];
  for (int i = 0; i < kSearchSwitchCount; ++i) {
    const int16_t argument = static_cast<int16_t>(first + i);
    switches[i] = kSwitchDefaults[i];
    if (!args_->IsMissing(argument) &&
        !args_->GetShortInRange(argument, &switches[i], kSwitchMinima[i], kSwitchMaxima[i])) {
      Raise(kErrBadArgument);
    }
  }
  CTextFrameEditor::SearchOptions options;
  options.direction = switches[0];
  options.matchCase = switches[1];
  options.matchWidth = switches[2];
  options.continueSwitch = switches[3];
  options.matchKana = switches[4];
  options.fuzzy = switches[5];
  options.scope = switches[6];
  if (options.scope == kSearchWholeTextScope) RequireTextEdit(0);
  const bool whole = options.scope == kSearchWholeTextScope && options.continueSwitch == 0;
  const int16_t answer =
      replace ? editor->Replace(text, replacement, options, whole) : editor->Find(text, options);
  PushSearchOptions();
  RaiseSearchAnswer(answer);
  mode.Restore();
}

void CMacroCommandSet::FindText() { RunSearchCommand(false); }

void CMacroCommandSet::ReplaceText() { RunSearchCommand(true); }

// 109: the direction is 1 or 2; an omitted one is out of range like any
// other value.
void CMacroCommandSet::FindAgain() {
  int16_t direction = 0;
  if (!args_->GetShortInRange(0, &direction, 1, 2)) Raise(kErrBadArgument);
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kBackOnSuccess);
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (!editor) Raise(kErrNoTarget);
  RaiseSearchAnswer(editor->FindAgain(direction));
  mode.Restore();
}

void CMacroCommandSet::ReplaceAgain() {
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kBackOnSuccess);
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (!editor) Raise(kErrNoTarget);
  if (editor->ReplaceAgain() == CTextFrameEditor::kSearchFailed) Raise(kErrSearchFailed);
  mode.Restore();
}

// 540: 1 only the frames shown in the editing pane, 2 any frame.
void CMacroCommandSet::MoveToNextTextFrame() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int16_t scope = 0;
  if (!args_->GetShortInRange(0, &scope, 1, 2)) Raise(kErrBadArgument);
  CEditPane* pane = GetTargetPane();
  const RECT shown = pane ? pane->GetVisibleRect() : RECT{};
  editor->MoveToTextFrame(scope - 1, false, {shown.left, shown.top, shown.right, shown.bottom});
}

void CMacroCommandSet::GetTextFrameCount() {
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kStay);
  CTextFrameEditor* editor = document_->GetTextEditor();
  result_->SetShort(static_cast<int16_t>(editor ? editor->CountTextFrames() : 0));
}

void CMacroCommandSet::GetLastSearchText() {
  const CTextFrameEditor* editor = document_->GetTextEditor();
  const bool editing = editor && document_->GetInputModeType() == kMacroTextEditMode;
  result_->SetString(editing ? editor->GetLastSearchText() : std::u16string());
}

void CMacroCommandSet::GetSearchStateFlag() {
  const CTextFrameEditor* editor = document_->GetTextEditor();
  const bool editing = editor && document_->GetInputModeType() == kMacroTextEditMode;
  result_->SetBool(editing && (editor->GetSearchStateWord() & CTextFrameEditor::kSearchFound) ? 1
                                                                                              : 0);
}

// 646: pairs of an option name and 0 or 1; every value is checked before
// any option changes, names that match no option are passed over.
void CMacroCommandSet::SetSearchOptions() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int16_t count = args_->GetCount(0);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t at[] = {i, 1};
    const int16_t value = args_->GetShortAt(0, 2, at);
    if (value != 0 && value != 1) Raise(kErrBadArgument);
  }
  CStringSetup* setup = document_->GetStringSetup();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t nameAt[] = {i, 0};
    const int32_t valueAt[] = {i, 1};
    const char16_t* name = args_->GetStringAt(0, 2, nameAt);
    if (!name) continue;
    for (size_t option = 0; option < CStringSetup::kRuleNames.size(); ++option) {
      const std::u16string known(CStringSetup::kRuleNames[option]);
      if (MiscStrCmpW(reinterpret_cast<LPCWSTR>(name), reinterpret_cast<LPCWSTR>(known.c_str()),
                      kOptionNameCompare) == 0) {
        setup->m_rules[option] = args_->GetShortAt(0, 2, valueAt);
        break;
      }
    }
  }
  PushSearchOptions();
}

void CMacroCommandSet::GetSearchOptions() {
  const CStringSetup* setup = document_->GetStringSetup();
  for (int32_t k = 1; k <= CStringSetup::kRuleCount; ++k) {
    const std::u16string name(CStringSetup::kRuleNames[static_cast<size_t>(k - 1)]);
    const MacroSubscript nameAt[] = {k, 1};
    const MacroSubscript valueAt[] = {k, 2};
    result_->SetArrayText(name.c_str(), 2, nameAt);
    result_->SetArrayBool(setup->m_rules[static_cast<size_t>(k - 1)] != 0 ? 1 : 0, 2, valueAt);
  }
}

// 323: the character at the caret as a one-unit string; nothing (the
// result as the dispatch emptied it) for a tab, a return, a control
// sequence or behind the text.
void CMacroCommandSet::GetCaretCharacter() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int characterClass = 0;
  editor->ClassifyCaretCharacter(&characterClass);
  const char16_t c = editor->CaretUnit();
  if (characterClass == 0 || c == CTextFrameEditor::kTabUnit ||
      c == CTextFrameEditor::kParagraphEndUnit || characterClass == kSearchSuperscriptClass ||
      characterClass == kSearchEvenSpacingClass) {
    return;
  }
  result_->SetString(std::u16string(1, c));
}

void CMacroCommandSet::GetCaretCharacterClass() {
  int characterClass = 0;
  RequireTextEdit(0)->ClassifyCaretCharacter(&characterClass);
  result_->SetShort(static_cast<int16_t>(characterClass));
}

void CMacroCommandSet::AnswerOne() { result_->SetShort(1); }
