/*
 * Gives macros access to the parsed start options and rewrites command statements as calls.
 * DravInitializeExecuteOption parses the command line for a context number, and the option natives
 * then look that context up and copy from it. An option that was not given leaves the result as
 * the caller passed it, apart from DravGetOptionOfKey, which answers a boolean. DravClParse is
 * independent of the contexts and hands its text to StatementToCallForm.
 */
#include "CommandLineNatives.h"

#include "StartContext.h"
#include "bwmisc32/MiscCharClass.h"
#include "bwmisc32/MiscString.h"

namespace core {

namespace {

constexpr uint32_t kContextArg = 0;
constexpr uint32_t kKeyNameArg = 0;
// DravGetOptionOfKey takes the key name first, so its context is argument 1 instead of 0.
constexpr uint32_t kKeyContextArg = 1;

constexpr char16_t kOpenParen = u'(';
constexpr char16_t kFullWidthOpenParen = u'\uFF08';
constexpr char16_t kCloseParen = u')';
constexpr char16_t kMemberDot = u'.';

const StartContext& ContextOf(const shared::ArgFrame* frame, uint32_t arg) {
  return GetStartContext(frame->GetLongArg(arg));
}

void AnswerText(const StartTextOption& option, shared::ScriptValue* result) {
  if (option.given) result->InitFromScriptString(option.text);
}

// Works on its own copy of one character, so the statement text keeps its original width while the
// tests below compare the half-width form.
char16_t Mapped(char16_t c) {
  MiscConvertChars(&c, 1, MISC_CONVERT_TO_HALF_WIDTH);
  return c;
}

bool IsBlank(char16_t c) { return MiscIsSpace137(Mapped(c)); }

bool IsIdentifierCharacter(char16_t raw) {
  const char16_t c = Mapped(raw);
  // The last test accepts every code from U+0100 up, such as U+3042, so names need not be ASCII.
  return MiscIsKanji45(c) || MiscIsAlnum61(c) || c == u'_' || c == u'?' || (c & 0xFF00) != 0;
}

bool IsOpenParen(char16_t raw) {
  const char16_t c = Mapped(raw);
  // Both forms are compared, so the test holds whether or not the conversion changes the
  // full-width parenthesis.
  return c == kOpenParen || c == kFullWidthOpenParen;
}

}  // namespace

void DravInitializeExecuteOption(shared::ArgFrame* frame, shared::ScriptValue* result) {
  result->SetLong(ParseCommandLine(frame->GetLongArg(kContextArg)));
}

void DravTerminalExecuteOption(shared::ArgFrame*, shared::ScriptValue*) {}

void DravGetOptionOfKey(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::CScriptString name;
  frame->GetStringArg(kKeyNameArg, name);
  const int32_t context = frame->GetLongArg(kKeyContextArg);
  // The key name is first turned into an option number, and any non-zero option value answers
  // true.
  result->SetBoolean(GetStartOption(GetCommandLineOptionNumber(name.Text()), context) != 0);
}

void DravGetOptionOfAc(shared::ArgFrame* frame, shared::ScriptValue* result) {
  AnswerText(ContextOf(frame, kContextArg).ac, result);
}

void DravGetOptionOfMacroFile(shared::ArgFrame* frame, shared::ScriptValue* result) {
  AnswerText(ContextOf(frame, kContextArg).macroFile, result);
}

void DravGetOptionOfEdTool(shared::ArgFrame* frame, shared::ScriptValue* result) {
  AnswerText(ContextOf(frame, kContextArg).editTool, result);
}

void DravGetOptionOfEdParam(shared::ArgFrame* frame, shared::ScriptValue* result) {
  AnswerText(ContextOf(frame, kContextArg).editParam, result);
}

void DravGetOptionOfHLink(shared::ArgFrame* frame, shared::ScriptValue* result) {
  AnswerText(ContextOf(frame, kContextArg).hlink, result);
}

void DravGetOptionOfMisc(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const StartContext& context = ContextOf(frame, kContextArg);
  // Without items the result stays untouched, so a macro can tell this from a copied list.
  if (context.itemCount < 1) return;
  SprValueCopy(result, &context.items);
}

void DravGetOptionOfWinState(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const StartContext& context = ContextOf(frame, kContextArg);
  struct Member {
    const char16_t* name;
    const StartNumberOption& option;
  };
  const Member members[] = {{u"X", context.x},
                            {u"Y", context.y},
                            {u"H", context.height},
                            {u"W", context.width},
                            {u"WS", context.windowState}};
  bool any = false;
  for (const Member& m : members) any = any || m.option.given;
  // This check comes before InitRecord so that no empty record is returned when no window option
  // was given.
  if (!any) return;
  result->InitRecord();
  for (const Member& m : members) {
    // Presence is decided by given and not by the value, so X=0 is kept. With X=10 and W=800
    // given, the record has just the members X and W.
    if (!m.option.given) continue;
    shared::OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(m.name));
    shared::OwnedScriptValue value;
    value.SetLong(m.option.value);
    shared::AssignRuntimeSlot(*result, key, value);
  }
}

void DravClParse(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::CScriptString statement;
  frame->GetStringArg(0, statement);
  result->InitFromScriptString(StatementToCallForm(statement));
}

// Turns "Foo 1, 2" into "Foo(1, 2)" by overwriting the first blank after the leading word and
// appending a parenthesis. Leading blanks are kept, and a text that does not fit the pattern comes
// back unchanged.
shared::CScriptString StatementToCallForm(const shared::CScriptString& statement) {
  const std::u16string_view text = statement.View();
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at == text.size() || !IsIdentifierCharacter(text[at])) return statement;
  while (at < text.size() && !IsBlank(text[at])) {
    // A parenthesis inside the first word means the text is a call already, as in "Foo(1) ".
    if (IsOpenParen(text[at])) return statement;
    ++at;
  }
  // A lone word has no blank to overwrite and stays as it is, but "Foo " goes on and becomes
  // "Foo()".
  if (at == text.size()) return statement;
  const size_t blank = at;
  while (at < text.size() && IsBlank(text[at])) ++at;
  // "Foo (1)" and "Foo .Bar" are left alone, since the word is already followed by its arguments
  // or a member.
  if (at < text.size() && (IsOpenParen(text[at]) || Mapped(text[at]) == kMemberDot)) {
    return statement;
  }
  std::u16string call(text);
  // One character replaces another, so further blanks remain: "Foo" with two blanks before 1 gives
  // "Foo( 1)".
  call[blank] = kOpenParen;
  call.push_back(kCloseParen);
  return shared::CScriptString(call.c_str());
}

}  // namespace core
