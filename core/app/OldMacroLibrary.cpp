/*
 * Answers calls to a fixed table of old function names and exchanges application settings by
 * numeric code. One shared object, kept in LibrarySlot, takes the calls: its interface part checks
 * the argument count against the table, then passes a copy of the arguments to an outside library
 * or, failing that, to the table's empty handler. InitializeMacroLibraries does nothing until that
 * object exists, so GetDravLibrary makes it first. Settings take a separate path: DravOldMacIf
 * copies the caller's variable, RunOldMacroSetting reads or replaces the copy according to the
 * code, and the copy is written back.
 */
#include "OldMacroLibrary.h"

#include <array>
#include <exception>
#include <memory>
#include <new>
#include <utility>

#include "../commands/OldMacroSettingOperations.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "ComponentSettings.h"
#include "CoreErrors.h"
#include "FrameServices.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroDialogs.h"
#include "MacroEngineHost.h"
#include "ObjectCreation.h"
#include "RegistryKeys.h"
#include "SystemMacroStore.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "com/Dispatch.h"
#include "shared/ByteOrder.h"
#include "shared/DeziClass.h"
#include "shared/SettingsBlocks.h"

namespace core {

namespace {

using shared::ArgFrame;
using shared::ScriptArg;
using shared::ScriptValue;

// Sets no result, so a call that ends here gives back what InvokeMember's local value started as.
void DoNothing(ArgFrame*, ScriptValue*) {}

template <shared::DeziName Name, typename Indexes>
struct OldNameOf;
// The indexes serve as a counter: the comma expression drops the number and yields one optional
// argument, so the sequence 0, 1, 2 gives three parameters and an empty sequence gives none.
template <shared::DeziName Name, size_t... I>
struct OldNameOf<Name, std::index_sequence<I...>> {
  using type = shared::DeziMethod<Name, shared::kDeziAny, &DoNothing,
                                  ((void)I, shared::OptionalArg(shared::kDeziAny))...>;
};
// An old name taking up to Count arguments, each optional and untyped.
template <shared::DeziName Name, size_t Count>
using OldName = typename OldNameOf<Name, std::make_index_sequence<Count>>::type;

using OldMacroTables = shared::DeziObjectClass<
    IID_DravOldMacroLibrary, OldName<u"ACTIVESCREEN", 1>, OldName<u"ADDMACRO", 4>,
    OldName<u"ANGLEUNIT", 1>, OldName<u"ATTACHFIG", 3>, OldName<u"ATTACHKEY", 4>,
    OldName<u"AUTOMEASURELINE", 1>, OldName<u"AUTOSCROLL", 1>, OldName<u"AUTOSCROLLWIDTH", 1>,
    OldName<u"BACKCOLOR", 1>, OldName<u"BACKPAGENAME", 2>, OldName<u"BACKPAGEOVERLAP", 2>,
    OldName<u"BACKUPOPTION", 5>, OldName<u"COLORPALETTE", 5>, OldName<u"COORDINATELENGTHUNIT", 8>,
    OldName<u"COORDINATEWINDOW", 1>, OldName<u"COUNTDOCUMENTS", 1>, OldName<u"COUNTMACROS", 1>,
    OldName<u"CURRENTDOCUMENT", 1>, OldName<u"CURSORTYPE", 2>, OldName<u"DELETEASSISTLINE", 1>,
    OldName<u"DELETEMACRO", 2>, OldName<u"DELETEVIEW", 1>, OldName<u"DETACHKEY", 2>,
    OldName<u"DISPLAYBACKPAGE", 1>, OldName<u"DISPLAYFUNCTIONKEY", 1>, OldName<u"DISPLAYPLANE", 1>,
    OldName<u"DISPLAYRATIO", 1>, OldName<u"DOCUMENTINFORMATION", 3>, OldName<u"DUPLICATEMACRO", 5>,
    OldName<u"EDITDRAGMODE", 2>, OldName<u"GETACTIVESCREEN", 0>, OldName<u"GETATTACHEDKEY", 2>,
    OldName<u"GETBACKCOLOR", 0>, OldName<u"GETBACKPAGENAME", 1>, OldName<u"GETBACKUPOPTION", 0>,
    OldName<u"GETCOORDINATELENGTHUNIT", 0>, OldName<u"GETDISPLAYBACKPAGE", 0>,
    OldName<u"GETDISPLAYPLANE", 0>, OldName<u"GETDISPLAYRATIO", 0>,
    OldName<u"GETDOCUMENTINFORMATION", 1>, OldName<u"GETINPUTPLANE", 0>,
    OldName<u"GETMACROLIST", 1>, OldName<u"GETMACROTAG", 2>, OldName<u"GETOPTIONFILE", 0>,
    OldName<u"GETPAGE", 0>, OldName<u"GETPLANENAME", 1>, OldName<u"GETPLANEPAGEMODE", 0>,
    OldName<u"GETPOINTMODE", 0>, OldName<u"GETSCREENMODE", 0>, OldName<u"GETSELECTPLANE", 0>,
    OldName<u"INPUTDRAGMODE", 1>, OldName<u"INPUTPLANE", 1>, OldName<u"INSERTDOCUMENTPAGE", 7>,
    OldName<u"INSERTDOCUMENTTEXT", 2>, OldName<u"INSERTREFERFIG", 2>,
    OldName<u"ISCOORDINATEWINDOW", 0>, OldName<u"ISLAYOUTWINDOW", 0>, OldName<u"ISPARTSWINDOW", 0>,
    OldName<u"ISPENCOLORWINDOW", 0>, OldName<u"ISREFERFIGWINDOW", 0>, OldName<u"ISSCALE", 0>,
    OldName<u"JUMPEND", 0>, OldName<u"JUMPSTART", 0>, OldName<u"LAYOUTWINDOW", 1>,
    OldName<u"LINKSCREENS", 2>, OldName<u"LOADDOCUMENT", 6>, OldName<u"LOADDOCUMENTFORMAT", 6>,
    OldName<u"MAKEDATAASSISTLINE", 4>, OldName<u"MOVESCREEN", 2>, OldName<u"NEWDOCUMENT", 0>,
    OldName<u"NEXTDOCUMENT", 0>, OldName<u"NEXTPAGE", 0>, OldName<u"OPENDOCUMENT", 4>,
    OldName<u"OPTIONFILE", 5>, OldName<u"OPTIONSTARTUP", 3>, OldName<u"PAGE", 1>,
    OldName<u"PAGECHANGEMODE", 1>, OldName<u"PARTSWINDOW", 1>, OldName<u"PENCOLORWINDOW", 1>,
    OldName<u"PLANENAME", 2>, OldName<u"PLANEPAGEMODE", 1>, OldName<u"POINTMODE", 3>,
    OldName<u"PREVIOUSPAGE", 0>, OldName<u"QUIT", 0>, OldName<u"REDRAW", 0>,
    OldName<u"REDRAWALL", 0>, OldName<u"REFERFIGWINDOW", 1>, OldName<u"RENAMEMACRO", 4>,
    OldName<u"SAVEAREA", 6>, OldName<u"SAVEDXF", 2>, OldName<u"SAVEDOCUMENT", 6>,
    OldName<u"SAVEPAGE", 8>, OldName<u"SAVEREFERFIG", 4>, OldName<u"SAVETEXT", 2>,
    OldName<u"SCALE", 1>, OldName<u"SCREENMODE", 1>, OldName<u"SCROLLDOWN", 0>,
    OldName<u"SCROLLHOME", 0>, OldName<u"SCROLLLEFT", 0>, OldName<u"SCROLLRIGHT", 0>,
    OldName<u"SCROLLUP", 0>, OldName<u"SELECTPLANE", 1>, OldName<u"SLIDE", 4>,
    OldName<u"SLIDEBGCOLOR", 3>, OldName<u"SLIDEBGWP", 1>, OldName<u"SLIDEBACKGRADATION", 8>,
    OldName<u"SLIDEBACKGROUND", 3>, OldName<u"SLIDEEFFECT", 3>, OldName<u"SLIDEEND", 0>,
    OldName<u"SLIDEMARKER", 3>, OldName<u"SLIDESTART", 1>, OldName<u"SNAPDEGREE", 2>,
    OldName<u"SPLITSCREEN", 3>, OldName<u"STOREMACRO", 3>, OldName<u"VIEW", 5>,
    OldName<u"GETWORKSPACE", 0>, OldName<u"ASSISTLINETYPE", 4>, OldName<u"CLOSEDOCUMENT", 7>,
    OldName<u"DISPLAYMODE", 1>, OldName<u"DOCUMENTFOOTER", 7>, OldName<u"DOCUMENTHEADER", 7>,
    OldName<u"DOCUMENTMARGIN", 4>, OldName<u"DOCUMENTOPTION", 9>, OldName<u"DOCUMENTPAGE", 5>,
    OldName<u"DOCUMENTPAPER", 5>, OldName<u"ERRORBREAKMODE", 3>, OldName<u"ERRORCODE", 0>,
    OldName<u"EXPANDDOCUMENTPAPER", 7>, OldName<u"GETDISPLAYMODE", 0>,
    OldName<u"GETDOCUMENTFOOTER", 0>, OldName<u"GETDOCUMENTHEADER", 0>,
    OldName<u"GETDOCUMENTMARGIN", 0>, OldName<u"GETDOCUMENTNAME", 1>,
    OldName<u"GETDOCUMENTOPTION", 0>, OldName<u"GETDOCUMENTPAGE", 0>,
    OldName<u"GETDOCUMENTPAPER", 0>, OldName<u"GETERRORBREAKMODE", 0>, OldName<u"WORKSPACE", 5>,
    OldName<u"FULLSCREEN", 1>, OldName<u"GETWARNINGMODE", 0>, OldName<u"PRINTDOCUMENT", 6>,
    OldName<u"PRINTEXPANDDOCUMENT", 6>, OldName<u"RECORDDOCUMENTSTYLE", 0>,
    OldName<u"WARNINGMODE", 1>>;

// Lets an initialise call receive an object argument even when the library or system it stands for
// could not be obtained.
IScriptObject* ObjectOrNothing(IScriptObject* object) { return object ? object : SprNothingObject; }

// Takes the library of a slot, made (and initialised by init) when the
// macro hosting holds none yet.
template <typename Init>
IScriptObject* TakeLibrary(IScriptObject*& slot, const char16_t* progId, Init init) {
  // slot is the host's own pointer. A library already there is taken without running init again; a
  // failed creation leaves the slot null, so a later call tries once more.
  if (!slot) {
    slot = CreateObjectByProgID(shared::CScriptString(progId));
    if (slot) init(slot);
  }
  // The host's slot keeps the reference from the creation; this second one belongs to the caller
  // and goes back through ReleaseLibraries.
  if (slot) slot->AddRef();
  return slot;
}

// Gives back the references TakeLibrary added for this object. The host's own references are not
// touched, so its libraries stay available for the next InitializeMacroLibraries.
void ReleaseLibraries(CDravLibraryObject& library) {
  shared::ReleaseHeldInterface(library.dravMacro);
  shared::ReleaseHeldInterface(library.oldStyle);
  shared::ReleaseHeldInterface(library.appStandard);
}

// Returned by reference so that the constructor, the destructor and DestroyDravLibrary can replace
// the pointer.
CDravLibraryObject*& LibrarySlot() {
  static CDravLibraryObject* library = nullptr;
  return library;
}

// The arguments copied onto the value stack as a frame of their own, let go
// with it.
class CopiedFrame {
 public:
  // A null frame is treated as a call without arguments.
  explicit CopiedFrame(const SprArgFrame* frame) {
    const uint32_t count = frame ? frame->count : 0;
    // The stack grows before either frame is addressed, and slots are then looked up by index, so
    // no pointer from before the growth is used. With top at 10 and three arguments, the stack is
    // asked to reach 13.
    first_ = SprStackGrow(&SprValueStack, SprValueStack.top + count);
    for (uint32_t i = 0; i < count; ++i) {
      SprValueCopy(SprStackAt(&SprValueStack, first_ + i),
                   SprStackAt(&SprValueStack, frame->first + i));
    }
    frame_ = SprArgFrame{first_, static_cast<uint16_t>(count), 0, 0};
  }
  // Unwinding to first_ also drops whatever was put above the copy, so copies must end in the
  // reverse order of their making, as local objects do.
  ~CopiedFrame() { SprStackUnwind(&SprValueStack, first_); }
  // A second owner would unwind the same stack range again.
  CopiedFrame(const CopiedFrame&) = delete;
  CopiedFrame& operator=(const CopiedFrame&) = delete;
  SprArgFrame* Frame() { return &frame_; }

 private:
  uint32_t first_ = 0;
  SprArgFrame frame_{};
};

// Settings codes of the old-macro libraries.
enum OldMacroCode : int32_t {
  kSetPaneWords11And12 = 3,
  kGetPaneWords11And12 = 4,
  kSetPaneWords1And2 = 5,
  kSetPaneWord3 = 7,
  kSetPaneWord9 = 8,
  kSetToggleWord2 = 9,
  kSetToggleWord3 = 10,
  kGetSystemMacroFile = 11,
  kSetSystemMacroFile = 12,
  kGetMenuMacroFile = 13,
  kSetMenuMacroFile = 14,
  kSavePageSetup = 15,
  kGetMacroDialogValues = 20,
  kSetMacroDialogValues = 21,
  kGetFuzzySearchRules = 22,
  kSetFuzzySearchRules = 23,
  // The two codes of one setting need not be neighbours: this width is read with 19 and written
  // with 77.
  kGetFreeLineWidth = 19,
  // Codes 29 and 45 just store a value; it is read through OldMacroKeptValue, not through a get
  // code.
  kKeptValueA = 29,
  kGetPaneWord7 = 32,
  kGetLineStockPath = 37,
  kGetSecondStockPath = 38,
  kGetStockPaths = 39,
  kSetStockPaths = 40,
  kGetKeyMacroFile = 41,
  kSetKeyMacroFile = 42,
  kGetToolBoxMacroFile = 43,
  kSetToolBoxMacroFile = 44,
  kKeptValueB = 45,
  kSetFunctionKeyMode = 52,
  kGetToggleWord7 = 54,
  kSetToggleWord7 = 55,
  kGetToggleWord8 = 56,
  kSetToggleWord8 = 57,
  kSetSecondPaneValues = 63,
  kGetSecondPaneValues = 64,
  kSetToggleWord5 = 68,
  kSetFreeLineWidth = 77,
};

constexpr LONG kPaneDefaultsCode = shared::settings::FirstPaneDefaultsBlock::kCode;
// Taken from the block type whose kFields ExchangeSecondPaneValues walks, so the record loaded and
// the layout applied to it belong together.
constexpr LONG kSecondPaneDefaultsCode = shared::settings::SecondPaneDefaultsBlock::kCode;
// The macro dialog whose saved data codes 20 and 21 exchange.
constexpr int32_t kOldMacroDataDialog = 76;

// The fuzzy-search rules: one bit per rule, in the shared settings.
// The word of record 5018 that keeps the function-key display mode.
constexpr size_t kFunctionKeyModeWord = 7;

// The four macro file assignments by their get and set codes.
struct AssignmentCodes {
  int32_t get;
  int32_t set;
  // A pointer to member lets ExchangeAssignment serve the four texts with one body; code 12, for
  // example, finds the first row and so reaches systemMacro.
  shared::CScriptString MacroAssignments::*field;
};
constexpr AssignmentCodes kAssignmentCodes[] = {
    {kGetSystemMacroFile, kSetSystemMacroFile, &MacroAssignments::systemMacro},
    {kGetMenuMacroFile, kSetMenuMacroFile, &MacroAssignments::menu},
    {kGetKeyMacroFile, kSetKeyMacroFile, &MacroAssignments::key},
    {kGetToolBoxMacroFile, kSetToolBoxMacroFile, &MacroAssignments::toolBox},
};

// The widths in which codes 63 and 64 exchange the first nine values of
// the second pane defaults (true: 16 bits, false: 32 bits).
constexpr bool kSecondPaneShortMembers[] = {true,  true,  true, false, false,
                                            false, false, true, true};
// Element 0 belongs to code 29 and element 1 to code 45. Both start at zero and are held in
// memory, shared by RunOldMacroSetting and the two accessors near the end.
std::array<int16_t, 2> keptValues{};

// Member i (from 1) of an associative array; Empty when it cannot be read.
void ReadMember(const ScriptValue& array, int32_t i, shared::OwnedScriptValue& member) {
  const ScriptArg key = ScriptArg::InitLong(i);
  const ScriptArg* keys[] = {&key};
  // The status is dropped on purpose of the callers: they pass a fresh value and test it with
  // IsMissing, so that an absent member keeps the present setting.
  TryGetRecordMember(array, &member, 1, keys);
}

// Uses the same integer keys from 1 as ReadMember, so get and set codes agree on the numbering.
// The callers make array a record beforehand.
void SetMember(ScriptValue& array, int32_t i, const ScriptArg& value) {
  const ScriptArg key = ScriptArg::InitLong(i);
  const ScriptArg* keys[] = {&key};
  TrySetRecordMember(&array, value, 1, keys);
}

// Record 5018's words as the component keeps them: loaded, changed by
// change, saved and handed over.
template <typename Change>
void ChangePaneDefaults(Change change) {
  SettingsBlockRecord record(kPaneDefaultsCode);
  // The stored block is loaded first because the save writes it as a whole; without this, words
  // that change does not touch would lose their values.
  record.LoadBlock();
  // If change throws, the save below is not reached and the stored record stays as it was.
  change(record.Block());
  SaveAndHandOverBlock(kPaneDefaultsCode, record.Block());
}

int32_t PaneWord(size_t word) {
  SettingsBlockRecord record(kPaneDefaultsCode);
  record.LoadBlock();
  // Words count from 1 and take four little-endian bytes, so word 7 starts at byte 24 and word 11
  // at byte 40.
  return shared::ReadI32LE(record.Block() + 4 * (word - 1));
}

// Numbers words as PaneWord does, so word 1 is at byte 0. It alters just the block in memory;
// ChangePaneDefaults saves it.
void PutPaneWord(uint8_t* block, size_t word, int32_t value) {
  shared::PutI32LE(block + 4 * (word - 1), value);
}

void SetToggleWord(size_t word, int32_t value) {
  ToggleSettings words{};
  // The toggle words are read and written as a set, so the others must be fetched before one is
  // changed. The number counts from 1: word 2 is words[1].
  GetToggleSettings(words);
  words[word - 1] = value;
  SetToggleSettings(words);
}

int32_t ToggleWord(size_t word) {
  ToggleSettings words{};
  GetToggleSettings(words);
  return words[word - 1];
}

void SetText(ScriptValue& value, const shared::CScriptString& text) {
  // The value may still hold what the script passed in, which is let go before the text takes its
  // place.
  value.Clear();
  value.InitFromScriptString(text);
}

const AssignmentCodes* AssignmentOfCode(int32_t code) {
  for (const AssignmentCodes& entry : kAssignmentCodes) {
    // The first matching row wins, so a code must not appear in two rows. One row answers to both
    // its codes, and the caller tells get from set.
    if (entry.get == code || entry.set == code) return &entry;
  }
  return nullptr;
}

// A get answers the assignment's text; a set replaces the cached four
// with the given one changed.
void ExchangeAssignment(const AssignmentCodes& entry, int32_t code, ScriptValue& value) {
  MacroAssignments assignments = GetMacroAssignments();
  if (code == entry.get) {
    SetText(value, assignments.*entry.field);
    return;
  }
  // AssignmentOfCode matched one of the two codes, so what is not the get must be the set. The
  // text goes into the local copy, and the other three are passed on as they were.
  value.ToScriptString(assignments.*entry.field);
  SetMacroAssignments(assignments);
}

// Codes 63 and 64: the members in their own widths, each kept in the
// block's field of the same position; a set saves the record and hands
// the block to the component.
void ExchangeSecondPaneValues(int32_t code, ScriptValue& value) {
  using shared::settings::BlockFieldKind;
  using Block = shared::settings::SecondPaneDefaultsBlock;
  SettingsBlockRecord record(kSecondPaneDefaultsCode);
  record.LoadBlock();
  uint8_t* block = record.Block();
  // A get starts a new record, so nothing the script passed in remains. A set leaves value alone
  // because its members are the input.
  if (code == kGetSecondPaneValues) {
    value.Clear();
    value.InitRecord();
  }
  // The index picks both the script-side width and the block field, so the two lists must keep the
  // same order and kFields needs at least as many entries.
  for (size_t i = 0; i < std::size(kSecondPaneShortMembers); ++i) {
    const shared::settings::BlockField& field = Block::kFields[i];
    // This is the width inside the block, which is independent of the width used towards the
    // script.
    const bool word = field.kind == BlockFieldKind::Word;
    const auto member = static_cast<int32_t>(i + 1);
    if (code == kGetSecondPaneValues) {
      const int32_t stored =
          word ? shared::ReadI16LE(block + field.offset) : shared::ReadI32LE(block + field.offset);
      // Member numbers run from 1 while the index runs from 0: kFields[3] goes out as member 4,
      // and its false entry makes it a Long.
      SetMember(value, member,
                kSecondPaneShortMembers[i] ? ScriptArg::InitShort(static_cast<int16_t>(stored))
                                           : ScriptArg::InitLong(stored));
      continue;
    }
    shared::OwnedScriptValue given;
    ReadMember(value, member, given);
    // A member left out keeps the number loaded from the record, so a script can send just the
    // ones it wants changed.
    if (given.IsMissing()) continue;
    const int32_t number = kSecondPaneShortMembers[i] ? given.ToShortChecked() : given.ToLong();
    if (word) {
      shared::PutI16LE(block + field.offset, static_cast<int16_t>(number));
    } else {
      shared::PutI32LE(block + field.offset, number);
    }
  }
  // Saving waits until the loop has converted the members, so an error part way leaves the stored
  // record unchanged. A get never saves.
  if (code == kSetSecondPaneValues) SaveAndHandOverBlock(kSecondPaneDefaultsCode, block);
}

// The operation of a code on value; codes not listed leave it as it was.
void RunOldMacroSetting(int32_t code, ScriptValue& value) {
  // value is input for the set codes and output for the get codes. It is the private copy made by
  // DravOldMacIf, so a case may clear it freely.
  switch (code) {
    case kSetPaneWords11And12:
    case kSetPaneWords1And2: {
      shared::OwnedScriptValue first;
      shared::OwnedScriptValue second;
      ReadMember(value, 1, first);
      ReadMember(value, 2, second);
      // Both codes write two neighbouring words: code 3 gives 11 and 12, code 5 gives 1 and 2.
      const size_t word = code == kSetPaneWords11And12 ? 11 : 1;
      ChangePaneDefaults([&](uint8_t* block) {
        // Either member may be absent; its word then keeps the loaded number.
        if (!first.IsMissing()) PutPaneWord(block, word, first.ToLong());
        if (!second.IsMissing()) PutPaneWord(block, word + 1, second.ToLong());
      });
      return;
    }
    case kGetPaneWords11And12: {
      // Both words are fetched before value is cleared, each with its own load of the record.
      const int32_t first = PaneWord(11);
      const int32_t second = PaneWord(12);
      value.Clear();
      value.InitRecord();
      SetMember(value, 1, ScriptArg::InitLong(first));
      SetMember(value, 2, ScriptArg::InitLong(second));
      return;
    }
    case kSetPaneWord3:
    case kSetPaneWord9: {
      // Converted before the record is loaded, so a value that cannot become a number raises its
      // error before any settings work starts.
      const int32_t given = value.ToLong();
      ChangePaneDefaults(
          [&](uint8_t* block) { PutPaneWord(block, code == kSetPaneWord3 ? 3 : 9, given); });
      return;
    }
    case kGetPaneWord7: {
      const int32_t word = PaneWord(7);
      value.Clear();
      value.SetLong(word);
      return;
    }
    case kSetToggleWord2:
      // This word is a switch kept as 0 or 1, so a true value of -1 is stored as 1. The other
      // toggle words below keep the number as given.
      SetToggleWord(2, value.ToBoolean() ? 1 : 0);
      return;
    case kSetToggleWord3:
      SetToggleWord(3, value.ToLong());
      return;
    case kSetToggleWord5:
      SetToggleWord(5, value.ToLong());
      return;
    case kSetToggleWord7:
      SetToggleWord(7, value.ToLong());
      return;
    case kSetToggleWord8:
      SetToggleWord(8, value.ToLong());
      return;
    case kGetToggleWord7:
    case kGetToggleWord8: {
      const int32_t word = ToggleWord(code == kGetToggleWord7 ? 7 : 8);
      value.Clear();
      value.SetLong(word);
      return;
    }
    case kGetFreeLineWidth: {
      const double width = GetFreeLineWidth();
      value.Clear();
      value.SetDouble(width);
      return;
    }
    case kSetFreeLineWidth:
      SetFreeLineWidth(value.ToReal());
      return;
    case kKeptValueA:
    case kKeptValueB:
      // Converted to 16 bits here because the accessors hand the number out as int16_t.
      keptValues[code == kKeptValueA ? 0 : 1] = value.ToShortChecked();
      return;
    case kGetLineStockPath:
    case kGetSecondStockPath: {
      shared::CScriptString path;
      LoadStockFilePath(code == kGetLineStockPath ? kLineStockPathRecord : kSecondStockPathRecord,
                        path);
      SetText(value, path);
      return;
    }
    case kGetStockPaths: {
      shared::CScriptString palette;
      shared::CScriptString parts;
      GetStockFilePaths(palette, parts);
      value.Clear();
      value.InitRecord();
      SetMember(value, 1, ScriptArg::InitString(palette));
      SetMember(value, 2, ScriptArg::InitString(parts));
      return;
    }
    case kSetStockPaths: {
      shared::CScriptString palette;
      shared::CScriptString parts;
      // SetStockFilePaths takes both paths, so the present ones are fetched first and a missing
      // member sends its own path back unchanged.
      GetStockFilePaths(palette, parts);
      shared::OwnedScriptValue first;
      shared::OwnedScriptValue second;
      ReadMember(value, 1, first);
      ReadMember(value, 2, second);
      if (!first.IsMissing()) first.ToScriptString(palette);
      if (!second.IsMissing()) second.ToScriptString(parts);
      SetStockFilePaths(palette, parts);
      return;
    }
    case kSavePageSetup:
      // A bare request: value is neither read nor changed.
      SavePageSetupBlock();
      return;
    case kGetFuzzySearchRules:
      GetSearchRuleFlagsValue(value);
      return;
    case kSetFuzzySearchRules:
      SetSearchRuleFlagsValue(value);
      return;
    case kSetFunctionKeyMode: {
      const int32_t mode = value.ToLong();
      // The mode takes effect first and is then kept in word 7, the word that code 32 reads back.
      // If applying it throws, nothing is saved.
      ApplyFunctionKeySetting(mode);
      ChangePaneDefaults([&](uint8_t* block) { PutPaneWord(block, kFunctionKeyModeWord, mode); });
      return;
    }
    case kGetMacroDialogValues:
      LoadMacroDialogData(kOldMacroDataDialog, value);
      return;
    case kSetMacroDialogValues:
      SaveMacroDialogData(kOldMacroDataDialog, value);
      return;
    case kSetSecondPaneValues:
    case kGetSecondPaneValues:
      ExchangeSecondPaneValues(code, value);
      return;
    default:
      // The file assignments are found through their table instead of cases of their own. The
      // table is asked first, so the command layer is offered just the codes it does not contain.
      if (const AssignmentCodes* entry = AssignmentOfCode(code)) {
        ExchangeAssignment(*entry, code, value);
      } else if (IsCommandLayerOldMacroCode(code)) {
        RunOldMacroSettingOperation(code, value);
      }
      return;
  }
}

}  // namespace

// The interface part and MostOldArguments both work from this one descriptor, so name lookup and
// the argument check cannot disagree.
const shared::DeziClassDescriptor& OldMacroLibraryDescriptor() {
  return OldMacroTables::descriptor;
}

// The three interface ids lead to the same part, m_xScript, so lookups and calls behave alike
// whichever one a client asks for.
BEGIN_INTERFACE_MAP(CDravLibraryObject, CCmdTarget)
INTERFACE_PART(CDravLibraryObject, IID_DravOldMacroLibrary, Script)
INTERFACE_PART(CDravLibraryObject, IID_IDispatch, Script)
INTERFACE_PART(CDravLibraryObject, IID_IScriptObject, Script)
END_INTERFACE_MAP()

namespace {

// The largest argument count of the old name of id, as its entry lists it
// (no limit for an id outside the names).
uint32_t MostOldArguments(LONG id) {
  const shared::DeziClassDescriptor& descriptor = OldMacroLibraryDescriptor();
  // Ids run on from firstId without gaps: with firstId 100 and ten members, 100 to 109 are valid
  // and 109 reads members[9].
  if (id < descriptor.firstId ||
      static_cast<uint32_t>(id - descriptor.firstId) >= descriptor.memberCount) {
    return UINT32_MAX;
  }
  const SprHandlerRecord* method = descriptor.members[id - descriptor.firstId].get;
  // An entry without a parameter list allows no arguments, so a single one is already too many.
  return method && method->parameters ? method->parameters->count : 0;
}

}  // namespace

// The methods cast the owner back to CDravLibraryObject, so an object of that class must be passed
// here.
COldMacroPart::COldMacroPart(const void* owner)
    : DeziInterfacePart(owner, &OldMacroLibraryDescriptor()) {}

LONG COldMacroPart::GetMemberId(const char16_t* name) {
  auto* library = static_cast<CDravLibraryObject*>(Owner());
  // Kept even when the lookup fails, because the outside libraries may know a name the table
  // lacks, and InvokeMember falls back on it when called without a name.
  library->requestedName.SetText(name ? name : u"");
  return DeziInterfacePart::GetMemberId(name);
}

void COldMacroPart::InvokeMember(LONG id, const char16_t* name, DWORD flags, SprArgFrame* frame,
                                 SprValue* result) {
  auto* library = static_cast<CDravLibraryObject*>(Owner());
  // A call without a name means the last name looked up, so no other lookup on this object may
  // come between the two.
  const shared::CScriptString asked(name ? name : library->requestedName.Text());
  // The run time's argument check of the old name's own entry, before the
  // call leaves for an outside library.
  if (const LONG ownId = DeziInterfacePart::GetMemberId(asked.Text());
      ownId != kSprUnknownMember && frame && frame->count > MostOldArguments(ownId)) {
    // REDRAW is listed with no parameters, for example, so one argument ends here. A name outside
    // the table has no limit at this point.
    SprRaiseError(SprErrWrongArgumentCount);
  }
  // One copy serves the outside libraries and the fallback alike, and the caller's own frame is
  // left as it was.
  CopiedFrame copied(frame);
  shared::OwnedScriptValue local;
  for (IScriptObject* outside : {library->dravMacro, library->oldStyle}) {
    if (!outside) continue;
    // An id has meaning just within the library that gave it, so the id passed in cannot be used
    // here and the name is looked up afresh.
    const LONG outsideId = outside->GetMemberId(asked.Text());
    if (outsideId == kSprUnknownMember) continue;
    // The call goes out as a method call whatever flags came in. The answer lands in local, so a
    // call that throws leaves result untouched.
    outside->InvokeMember(outsideId, asked.Text(), kSprInvokeMethod, copied.Frame(), &local);
    // result may already hold a value, which must be released before it is overwritten.
    SprValueRelease(result);
    SprValueCopy(result, &local);
    return;
  }
  // No outside library knew the name, so the caller's own id, name and flags are used with the
  // table.
  DeziInterfacePart::InvokeMember(id, name, flags, copied.Frame(), &local);
  SprValueRelease(result);
  SprValueCopy(result, &local);
}

IMPLEMENT_DYNCREATE(CDravLibraryObject, CCmdTarget)

CDravLibraryObject::CDravLibraryObject() : m_xScript(this) {
  // A further object made while the slot is filled stays an ordinary one, living on its maker's
  // references alone.
  if (LibrarySlot()) return;
  LibrarySlot() = this;
  // This reference belongs to the slot and keeps the object alive after its maker lets go.
  // DestroyDravLibrary gives it back.
  ExternalAddRef();
}

CDravLibraryObject::~CDravLibraryObject() {
  // The comparison keeps a further object, which never filled the slot, from emptying it.
  if (LibrarySlot() == this) LibrarySlot() = nullptr;
  ReleaseLibraries(*this);
}

CDravLibraryObject* DravLibrary() { return LibrarySlot(); }

void InitializeMacroLibraries() {
  CDravLibraryObject* library = LibrarySlot();
  if (!library) return;
  EnsureMacroExecLibrary();
  MacroEngineHost& host = GetMacroEngineHost();
  // A repeated call would otherwise leave the earlier references behind. The host still holds its
  // libraries, so they are taken again without a second initialisation.
  ReleaseLibraries(*library);
  library->appStandard =
      TakeLibrary(host.appStandardFunctions, kAppStandardFunctionProgId, [](IScriptObject*) {});
  // This must come before dravMacro, whose initialise call receives the old-style library as its
  // first argument.
  library->oldStyle =
      TakeLibrary(host.oldStyleFunctions, kOldStyleFunctionProgId,
                  [](IScriptObject* made) { TryCallWith(made, u"STD_Initialize", {}); });
  library->dravMacro =
      TakeLibrary(host.dravMacroLibrary, kDravMacroProgId, [&](IScriptObject* made) {
        // The current system is reached through the global Projects object; when that gives null,
        // Nothing is passed and the initialise call is still made.
        CScriptObjectProxy projects(TryGetGlobalObject(u"Projects"));
        CScriptObjectProxy system(TryReadObject(projects.Object(), u"SystemCurrent"));
        TryCallWith(made, u"DM8_Initialize",
                    {ScriptArg::InitObject(ObjectOrNothing(library->oldStyle)),
                     ScriptArg::InitObject(ObjectOrNothing(system.Object()))});
      });
}

void GetDravLibrary(ScriptValue& result) {
  if (!LibrarySlot()) {
    // The slot keeps the reference it took; the maker's own goes.
    (new CDravLibraryObject)->ExternalRelease();
  }
  // An object made through its run-time class takes its libraries here,
  // on its first request.
  CDravLibraryObject* library = LibrarySlot();
  // Repeated on each request while both are null, so a library that could not be made earlier gets
  // another try. One of the two is enough to stop this, and appStandard is not considered.
  if (!library->dravMacro && !library->oldStyle) InitializeMacroLibraries();
  // Scripts receive the interface part, since that is what answers names and calls.
  shared::MakeObjectValueOrNothing(result, &library->m_xScript);
}

void DestroyDravLibrary() {
  // The slot is emptied before the release, so code run by the destructor finds no library object.
  // One still referenced by a script outlives this call, and a later GetDravLibrary makes a new
  // one.
  CDravLibraryObject* library = std::exchange(LibrarySlot(), nullptr);
  if (library) library->ExternalRelease();
}

// A code other than 29 selects the second element, so callers must pass 29 or 45.
int16_t OldMacroKeptValue(int32_t code) { return keptValues[code == kKeptValueA ? 0 : 1]; }

void SetOldMacroKeptValue(int32_t code, int16_t value) {
  keptValues[code == kKeptValueA ? 0 : 1] = value;
}

void DravGetDravLibrary(ArgFrame*, ScriptValue* result) { GetDravLibrary(*result); }

void DravOldMacIf(ArgFrame* frame, ScriptValue*) {
  const int32_t code = frame->GetLongArg(0);
  // The operation may itself call into the run time and move the argument position, so it is noted
  // here and restored before the caller's variable is written.
  const SprArgPositionRecord position = SprArgPosition;
  const SprValue& given = frame->PeekArg(1);
  // The argument may be a reference; resolving it leads to the caller's variable. The const is
  // cast away because the answer is stored there.
  auto* target = static_cast<ScriptValue*>(const_cast<SprValue*>(SprValueResolve(&given)));
  shared::OwnedScriptValue value;
  value.Copy(*target);
  // Working on the copy means that an error inside leaves the caller's variable as it was.
  RunOldMacroSetting(code, value);
  shared::RestoreArgPosition(position);
  target->Clear();
  // Done for every code: after code 32 the variable is a Long holding pane word 7, while after
  // code 7 it gets its own value back.
  target->Copy(value);
}

}  // namespace core
