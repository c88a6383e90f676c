/*
 * Turns the command line into one of two process-wide start contexts and answers questions about
 * it. Parsing registers the command server, resets the context, lets the run time's parser split
 * the text by the switch table, and then sorts the resulting entries into flags, texts, numbers
 * and plain items. The option queries read what that pass stored, so they show an empty start
 * until a parse has run. The registration is held in a function static until it is ended or
 * replaced by the next parse.
 */
#include "StartContext.h"

#include <exception>

#include "../proxies/ScriptCalls.h"
#include "DravCom.h"
#include "NameCompare.h"
#include "bwpre/Errors.h"
#include "bwpre/HostRegistration.h"
#include "bwpre/Record.h"

namespace core {

namespace {

// The switch table handed to the run time's parser, in key order: the
// name and whether the switch takes a value.
struct SwitchTableRow {
  const char16_t* name;
  int32_t option;
};
constexpr SwitchTableRow kSwitchTable[] = {
    {u"P", 0},
    {u"NOLOGO", 0},
    {u"EXIST", 0},
    {u"MF", 0},
    {u"MFL", 0},
    {u"MFL+", 0},
    {u"MFL-", 0},
    {u"MD", 0},
    {u"MDL", 0},
    {u"MDL+", 0},
    {u"MDL-", 0},
    {u"TSR", 0},
    {u"EMBEDDING", 0},
    {u"AUTOMATION", 0},
    {u"BWEDITNEW", 0},
    {u"BWEDITASK", 0},
    {u"BWEDITTEXT", 0},
    {u"AC", 1},
    {u"M", 1},
    {u"BWEDITTOOL", 1},
    {u"BWEDITPARM", 1},
    {u"BWEDITEXECMODE", 1},
    {u"BWEDITCLIENT", 1},
    {u"HLINK", 1},
    {u"X", 1},
    {u"Y", 1},
    {u"H", 1},
    {u"W", 1},
    {u"DEVIZARUD", 1},
    {u"WS", 1},
};

// The names of the switches without a value, in flag order.
constexpr const char16_t* kSwitchNames[kStartSwitchCount] = {
    u"P",         u"NOLOGO",     u"EXIST",     u"MF",        u"MFL",        u"MFL+",
    u"MFL-",      u"MD",         u"MDL",       u"MDL+",      u"MDL-",       u"TSR",
    u"EMBEDDING", u"AUTOMATION", u"BWEDITNEW", u"BWEDITASK", u"BWEDITTEXT",
};

// Maps a switch name to its public option number. The numbers must agree with StartOption and with
// the flag lookup in GetStartOption, while the row order has no effect because the names are
// distinct.
struct OptionNumberRow {
  const char16_t* name;
  int32_t option;
};
constexpr OptionNumberRow kOptionNumbers[] = {
    {u"MF", 4},
    {u"M", 19},
    {u"P", 1},
    {u"NOLOGO", 2},
    {u"EXIST", 3},
    {u"MFL", 5},
    {u"MFL+", 6},
    {u"MFL-", 7},
    {u"MD", 8},
    {u"MDL", 9},
    {u"MDL+", 10},
    {u"MDL-", 11},
    {u"TSR", 12},
    {u"EMBEDDING", 13},
    {u"AUTOMATION", 14},
    {u"BWEDITNEW", 15},
    {u"BWEDITASK", 17},
    {u"BWEDITTEXT", 16},
    {u"BWEDITEXECMODE", 22},
    {u"BWEDITCLIENT", 23},
    {u"AC", 18},
    {u"BWEDITTOOL", 20},
    {u"BWEDITPARM", 21},
    {u"HLINK", 24},
    {u"DEVIZARUD", 26},
};

// Options 1-15 are the first fifteen flags; 16 and 17 are swapped.
constexpr int32_t kFirstFlagOptions = 15;

// The plain items that the tools of the maker's editing suite pass for
// themselves.
constexpr char16_t kToolItemPrefix[] = u"BWEDIT";
// The array size counts the terminating zero, so 7 - 1 gives the 6 characters to compare.
constexpr size_t kToolItemPrefixLength = std::size(kToolItemPrefix) - 1;

constexpr char16_t kHLinkHead[] = u"/HLINK/";
constexpr char16_t kQuote = u'"';

// The run time's registration options.
constexpr LONG kRegistrationOption5 = 5;
constexpr LONG kRegistrationOption6 = 6;
constexpr LONG kRegistrationOption7 = 7;
constexpr LONG kOption5Value = 2;
constexpr LONG kOption6Value = 1;
constexpr LONG kOption7Value = 7;

// Built on first use, so the script values inside are not constructed during static
// initialisation.
std::array<StartContext, kStartContextCount>& Contexts() {
  static std::array<StartContext, kStartContextCount> contexts;
  return contexts;
}

bool& TransparencyEditing() {
  static bool editing = false;
  return editing;
}

// Holds the one reference obtained from the run time, or null when nothing is registered.
ISprHostRegistration*& Registration() {
  static ISprHostRegistration* registration = nullptr;
  return registration;
}

void ResetText(StartTextOption& option) {
  option.given = 0;
  option.text.SetText(u"");
}

void ResetNumber(StartNumberOption& option) { option = {}; }

// The parser's switch table, built once.
const shared::ScriptValue& SwitchTable() {
  static shared::OwnedScriptValue table;
  // The record type doubles as the mark that the table is built, so later calls return it
  // unchanged.
  if (table.Type() == shared::ScriptType::Record) return table;
  table.InitRecord();
  int32_t key = 0;
  for (const SwitchTableRow& row : kSwitchTable) {
    shared::OwnedScriptValue entry;
    entry.InitRecord();
    shared::OwnedScriptValue name;
    name.InitFromScriptString(shared::CScriptString(row.name));
    shared::OwnedScriptValue option;
    option.SetLong(row.option);
    shared::OwnedScriptValue nameKey;
    nameKey.InitFromScriptString(shared::CScriptString(u"Name"));
    shared::OwnedScriptValue optionKey;
    optionKey.InitFromScriptString(shared::CScriptString(u"Option"));
    shared::AssignRuntimeSlot(entry, nameKey, name);
    shared::AssignRuntimeSlot(entry, optionKey, option);
    // The key is raised before use, so rows are numbered from 1: P gets key 1, NOLOGO key 2.
    shared::AssignRuntimeSlot(table, ++key, entry);
  }
  return table;
}

// Registers the command server; false when the run time offers no
// registration.
bool RegisterPrintTargetWithRuntime() {
  IScriptObject* root = TryGetRootObject();
  if (!root) return false;
  void* answered = nullptr;
  const HRESULT hr = root->QueryInterface(IID_ISprHostRegistration, &answered);
  // The root is released on success and failure alike; the queried interface carries a reference
  // of its own.
  root->Release();
  if (FAILED(hr) || !answered) return false;
  // An earlier registration must be revoked before the pointer is overwritten, or its reference
  // would be lost. This happens only once a new interface is in hand, so a failed query leaves the
  // old registration standing.
  EndPrintTargetRegistration();
  ISprHostRegistration* registration = static_cast<ISprHostRegistration*>(answered);
  // The reference from QueryInterface is not released here; it passes to the static and is given
  // back by EndPrintTargetRegistration.
  Registration() = registration;
  CDravCom* server = CommandServerObject();
  registration->Register(server ? server->GetInterface(&IID_IUnknown) : nullptr);
  registration->SetOption(kRegistrationOption7, kOption7Value);
  registration->SetOption(kRegistrationOption6, kOption6Value);
  const LONG two = kOption5Value;
  registration->SetOptionData(kRegistrationOption5, &two, sizeof two);
  return true;
}

// Appends one link to the text built so far, so repeated HLINK switches accumulate. The part up to
// and including the first slash stays bare and the rest is quoted: a/b/c adds /HLINK/a/"b/c", and
// abc without a slash adds /HLINK/"abc".
void AppendHLink(StartTextOption& hlink, const shared::CScriptString& value) {
  hlink.given = 1;
  const std::u16string_view v = value.View();
  const size_t slash = v.find(u'/');
  const size_t k = slash == std::u16string_view::npos ? 0 : slash + 1;
  std::u16string text(hlink.text.View());
  text += kHLinkHead;
  text += v.substr(0, k);
  text += kQuote;
  text += v.substr(k);
  text += kQuote;
  hlink.text.SetText(text.c_str());
}

// A repeated switch overwrites the earlier text, unlike HLINK.
void StoreText(StartTextOption& option, const SprValue& value) {
  option.given = 1;
  static_cast<const shared::ScriptValue&>(value).ToScriptString(option.text);
}

void StoreNumber(StartNumberOption& option, const SprValue& value) {
  // The conversion comes first because it can raise; the option then still counts as not given.
  option.value = SprToInteger(&value);
  option.given = 1;
}

// Adds an item that came without a switch name. Items starting with the tool prefix are dropped by
// an exact, case-sensitive comparison, since the text is not upper-cased here; a text shorter than
// the prefix never matches and is kept.
void TakePlainItem(StartContext& context, const SprValue& value) {
  shared::CScriptString text;
  static_cast<const shared::ScriptValue&>(value).ToScriptString(text);
  if (text.View().substr(0, kToolItemPrefixLength) == kToolItemPrefix) return;
  shared::OwnedScriptValue item;
  item.InitFromScriptString(text);
  // The slot is filled under the next number before the count is raised, so if the assignment
  // raises, the count still matches the stored items.
  shared::AssignRuntimeSlot(context.items, context.itemCount + 1, item);
  ++context.itemCount;
}

// Files one named entry by trying the flags, then the text switches, HLINK, the number switches
// and DEVIZARUD; a name found in none of them is ignored. A switch added to the parser's table
// therefore also needs a place here.
void TakeSwitch(StartContext& context, const SprValue& key, const SprValue& value) {
  shared::CScriptString name;
  static_cast<const shared::ScriptValue&>(key).ToScriptString(name);
  name.MakeUpper();
  const char16_t* n = name.Text();
  for (size_t i = 0; i < kStartSwitchCount; ++i) {
    if (SameNameIgnoringCase(n, kSwitchNames[i])) {
      // The index found in the name list is used directly as the flag index, so that list must
      // keep the order of StartSwitch: EXIST is at index 2, as is StartSwitch::Exist.
      context.flags[i] = 1;
      return;
    }
  }
  struct TextSwitch {
    const char16_t* name;
    // A pointer to member lets one static table serve whichever context is being filled.
    StartTextOption StartContext::*option;
  };
  static constexpr TextSwitch kTextSwitches[] = {
      {u"AC", &StartContext::ac},
      {u"M", &StartContext::macroFile},
      {u"BWEDITTOOL", &StartContext::editTool},
      {u"BWEDITPARM", &StartContext::editParam},
      {u"BWEDITEXECMODE", &StartContext::editExecMode},
      {u"BWEDITCLIENT", &StartContext::editClient},
  };
  for (const TextSwitch& s : kTextSwitches) {
    if (SameNameIgnoringCase(n, s.name)) return StoreText(context.*s.option, value);
  }
  if (SameNameIgnoringCase(n, u"HLINK")) {
    shared::CScriptString text;
    static_cast<const shared::ScriptValue&>(value).ToScriptString(text);
    return AppendHLink(context.hlink, text);
  }
  struct NumberSwitch {
    const char16_t* name;
    StartNumberOption StartContext::*option;
  };
  static constexpr NumberSwitch kNumberSwitches[] = {
      {u"X", &StartContext::x},
      {u"Y", &StartContext::y},
      {u"H", &StartContext::height},
      {u"W", &StartContext::width},
      {u"WS", &StartContext::windowState},
  };
  for (const NumberSwitch& s : kNumberSwitches) {
    if (SameNameIgnoringCase(n, s.name)) return StoreNumber(context.*s.option, value);
  }
  if (SameNameIgnoringCase(n, u"DEVIZARUD")) {
    // This mark belongs to the process and not to the context, so it stays set when either context
    // is reset.
    TransparencyEditing() = true;
    StoreText(context.deVizArud, value);
  }
}

// Runs one step of the by-name layer; a caught error becomes its code and
// the run time's error state is cleared.
template <typename Step>
int32_t GuardedStep(Step step) {
  try {
    return step();
  } catch (...) {
    const int32_t code = ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
    return code;
  }
}

}  // namespace

// The number is checked by at(): a value outside 0 and 1 throws std::out_of_range, and a negative
// one becomes a huge index and throws as well.
StartContext& GetStartContext(int32_t context) {
  return Contexts().at(static_cast<size_t>(context));
}

void ResetStartContext(int32_t number) {
  StartContext& context = GetStartContext(number);
  context.flags.fill(0);
  for (StartTextOption* text :
       {&context.ac, &context.macroFile, &context.editTool, &context.editParam,
        &context.editExecMode, &context.editClient, &context.hlink, &context.deVizArud}) {
    ResetText(*text);
  }
  for (StartNumberOption* number :
       {&context.windowState, &context.x, &context.y, &context.height, &context.width}) {
    ResetNumber(*number);
  }
  context.itemCount = 0;
  context.items.Clear();
  // The items must be a record again, not merely empty, because TakePlainItem assigns numbered
  // slots into it.
  context.items.InitRecord();
}

int32_t ParseCommandLine(int32_t number) {
  // Registration comes before the reset, so when it is refused the context keeps its previous
  // content.
  if (!RegisterPrintTargetWithRuntime()) return 0;
  ResetStartContext(number);
  StartContext& context = GetStartContext(number);

  shared::OwnedScriptValue line;
  IScriptObject* root = TryGetRootObject();
  const int read = TryGetPropertyByName(root, u"CommandLine", &line);
  // The root may be null here; the read is still made and its result code decides how the parse
  // goes on.
  if (root) root->Release();
  if (read != kCallDone) return read;
  shared::CScriptString text;
  line.ToScriptString(text);

  shared::OwnedScriptValue parsed;
  // Only the parser call is guarded. Errors raised later, while the entries are sorted, leave this
  // function as exceptions. The arguments point into text and the static switch table, both of
  // which outlive the call.
  const int32_t ran = GuardedStep([&] {
    const shared::ScriptArg args[] = {shared::ScriptArg::InitWideString(text.Text()),
                                      shared::ScriptArg::InitRecord(&SwitchTable())};
    const shared::ScriptArg* argList[] = {&args[0], &args[1]};
    return RunNamedFunctionUnguarded(u"ParseCommandLine", &parsed, 2, argList);
  });
  if (ran != kCallDone) return ran;
  // A result of another type counts as success with nothing to sort, leaving the context in its
  // reset state.
  if (parsed.Type() != shared::ScriptType::Record) return 0;

  for (const SprRecordEntry* at = SprArrayFirst(&parsed.payload); at; at = SprArrayNext(at)) {
    const SprValue& key = *SprCursorKey(at);
    const SprValue& value = *SprValueResolve(SprCursorValue(at));
    // The type of the key tells the two kinds apart: a string key is a switch name, any other key
    // marks a plain item.
    if (SprTypeOf(key.tag) == kSprTypeString) {
      TakeSwitch(context, key, value);
    } else {
      TakePlainItem(context, value);
    }
  }
  return 0;
}

int32_t GetStartOption(int32_t option, int32_t number) {
  const StartContext& context = GetStartContext(number);
  // Option numbers start at 1 and flags at 0, so option 3 reads flags[2], the EXIST flag.
  if (option >= 1 && option <= kFirstFlagOptions) return context.flags[option - 1];
  // The last two flags do not follow the minus-one rule: option 16 reads index 16, EditText, and
  // option 17 reads index 15, EditAsk.
  if (option == kOptionEditText) return context.Flag(StartSwitch::EditText);
  if (option == kOptionEditAsk) return context.Flag(StartSwitch::EditAsk);
  return 0;
}

int32_t GetCommandLineOptionNumber(const char16_t* name) {
  shared::CScriptString upper(name);
  upper.MakeUpper();
  for (const OptionNumberRow& row : kOptionNumbers) {
    if (SameNameIgnoringCase(upper.Text(), row.name)) return row.option;
  }
  return 0;
}

// Answers 1 only after each test finds nothing else. The window state and DEVIZARUD are not among
// the tests, so EXIST together with WS still answers 1.
int IsExistOnlyStart(int32_t number) {
  const StartContext& context = GetStartContext(number);
  if (!context.Flag(StartSwitch::Exist)) return 0;
  // Going through GetStartOption keeps the mapping of 16 and 17 in one place.
  for (int32_t option = 1; option <= kLastSwitchOption; ++option) {
    if (option != kOptionExist && GetStartOption(option, number)) return 0;
  }
  if (context.itemCount > 0) return 0;
  for (const StartTextOption* text :
       {&context.ac, &context.macroFile, &context.editTool, &context.hlink, &context.editParam,
        &context.editExecMode, &context.editClient}) {
    if (text->given) return 0;
  }
  for (const StartNumberOption* n : {&context.x, &context.y, &context.height, &context.width}) {
    if (n->given) return 0;
  }
  return 1;
}

bool IsTransparencyEditing() { return TransparencyEditing(); }

void EndPrintTargetRegistration() {
  ISprHostRegistration*& registration = Registration();
  if (!registration) return;
  ISprHostRegistration* held = registration;
  // The static is cleared before the calls out, so a nested call during Revoke finds null and does
  // not revoke or release a second time. With nothing registered the function does nothing, so it
  // may be called repeatedly.
  registration = nullptr;
  held->Revoke();
  held->Release();
}

}  // namespace core
