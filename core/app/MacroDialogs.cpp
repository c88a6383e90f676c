/*
 * Opens the macro library's dialogs by their index in a fixed table, keeps their saved data and
 * passes messages to the dialog groups. DravOpenDialog packs its switches into MacroDialogOptions,
 * whose OpenByIndex merges the saved data into a working record, opens the dialog and hands the
 * record back. LoadMacroDialogData and SaveMacroDialogData reach the same saved data through the
 * row's name. The Drav functions work on their own copy of the data and can return it only through
 * an argument passed by reference. A modal state that is begun has to be ended, within OpenByIndex
 * or by pairing DravOpenDialogInit with DravOpenDialogEnd.
 */
#include "MacroDialogs.h"

#include <iterator>

#include "../chart/ChartCommands.h"
#include "../dialogs/DrawingDialogHooks.h"
#include "../maclib/MacroDialogService.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreHelpers.h"
#include "DialogManager.h"
#include "GuardedMembers.h"
#include "ModalState.h"
#include "StatusElements.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

// Callers name a dialog by its position counted from 0, and the last column is that position plus
// one: dsheet has index 3 and carries 4. A row inserted in the middle would shift the index of the
// rows after it. Rows without a second text get their display name from the library by the id in
// the third column; rows without a first text have no saved data.
const MacroDialogRow kMacroDialogTable[] = {
    {u"DummyDialog", u"DummyDialog", 0, 1},
    {u"HS_PlaneManager", u"HS_PlaneManager", 0, 2},
    {u"dlabel", u"dlabel", 0, 3},
    {u"dsheet", u"dsheet", 0, 4},
    {u"gallery", u"gallery", 0, 5},
    {u"G_FIGATR", u"G_FIGATR", 0, 6},
    {u"誤差範囲", u"誤差範囲", 0, 7},
    {u"GRA編集", u"GRA編集", 0, 8},
    {u"G作成", u"G作成", 0, 9},
    {u"グ属性", u"グ属性", 0, 10},
    {u"箱ひげ図", u"箱ひげ図", 0, 11},
    {u"凡例", u"凡例", 0, 12},
    {u"貼付", u"貼付", 0, 13},
    {u"k_3D棒", u"k_3D棒", 0, 14},
    {u"k_3D面", u"k_3D面", 0, 15},
    {u"k_3D折", u"k_3D折", 0, 16},
    {u"k_棒", u"k_棒", 0, 17},
    {u"k_度", u"k_度", 0, 18},
    {u"k_複", u"k_複", 0, 19},
    {u"k_箱", u"k_箱", 0, 20},
    {u"k_株", u"k_株", 0, 21},
    {u"k_面", u"k_面", 0, 22},
    {u"k_折", u"k_折", 0, 23},
    {u"k_レ", u"k_レ", 0, 24},
    {u"k_散", u"k_散", 0, 25},
    {u"k_多", u"k_多", 0, 26},
    {u"株価", u"株価", 0, 27},
    {u"階段", u"階段", 0, 28},
    {u"回転", u"回転", 0, 29},
    {u"系列", u"系列", 0, 30},
    {u"系列名", u"系列名", 0, 31},
    {u"固自由", u"固自由", 0, 32},
    {u"label", u"label", 0, 33},
    {u"目盛", u"目盛", 0, 34},
    {u"面", u"面", 0, 35},
    {u"文字属性", u"文字属性", 0, 36},
    {u"奥自由", u"奥自由", 0, 37},
    {u"折線", u"折線", 0, 38},
    {u"ﾚｰﾀﾞｰﾁｬｰﾄ", u"ﾚｰﾀﾞｰﾁｬｰﾄ", 0, 39},
    {u"散布図", u"散布図", 0, 40},
    {u"sd形式", u"sd形式", 0, 41},
    {u"選択貼付", u"選択貼付", 0, 42},
    {u"挿dlabel", u"挿dlabel", 0, 43},
    {u"挿誤差", u"挿誤差", 0, 44},
    {u"挿軸", u"挿軸", 0, 45},
    {u"挿系列", u"挿系列", 0, 46},
    {u"挿項目", u"挿項目", 0, 47},
    {u"数値軸", u"数値軸", 0, 48},
    {u"省略線", u"省略線", 0, 49},
    {u"種類", u"種類", 0, 50},
    {u"対散布図", u"対散布図", 0, 51},
    {u"対話_度", u"対話_度", 0, 52},
    {u"対話_絵", u"対話_絵", 0, 53},
    {u"対話_複", u"対話_複", 0, 54},
    {u"対話_箱", u"対話_箱", 0, 55},
    {u"対話_株", u"対話_株", 0, 56},
    {u"対話1", u"対話1", 0, 57},
    {u"対話2_1", u"対話2_1", 0, 58},
    {u"対話2_2", u"対話2_2", 0, 59},
    {u"対話3", u"対話3", 0, 60},
    {u"対話4", u"対話4", 0, 61},
    {u"多重円", u"多重円", 0, 62},
    {u"積み立て棒", u"積み立て棒", 0, 63},
    {u"u変更", u"u変更", 0, 64},
    {u"u定義", u"u定義", 0, 65},
    {u"u登録", u"u登録", 0, 66},
    {u"図属性1", u"図属性1", 0, 67},
    {u"図属性2", u"図属性2", 0, 68},
    {u"図属性3", u"図属性3", 0, 69},
    {u"HS_GradationSet", u"HS_GradationSet", 0, 70},
    {u"HS_BmpFIler", u"HS_BmpFIler", 0, 71},
    {u"G_arrow", u"G_arrow", 0, 72},
    {u"title", u"title", 0, 73},
    {u"分類軸", u"分類軸", 0, 74},
    {u"sd形式sm", u"sd形式sm", 0, 75},
    {u"sdDraw", u"sdDraw", 0, 76},
    {u"CMN_FileCommon", nullptr, 601, 77},
    {nullptr, nullptr, 1106, 78},
    {u"CMN_CstmTbx", nullptr, 1102, 79},
    {nullptr, nullptr, 1107, 80},
    {nullptr, nullptr, 1101, 81},
    {u"CMN_UserLine", nullptr, 1601, 82},
    {u"CMN_UserPattern", nullptr, 1602, 83},
    {u"CMN_COLPAL", nullptr, 103, 84},
    {u"CMN_GrhPicFilSlct", nullptr, 603, 85},
    {u"CMN_GrhGyaFilSlct", nullptr, 603, 86},
    {nullptr, nullptr, 105, 87},
};
// MacroDialogRowAt checks an index against kMacroDialogRows alone, so a shorter table would be
// read past its end.
static_assert(std::size(kMacroDialogTable) == kMacroDialogRows);

// The record member that holds a dialog's saved data array.
constexpr int32_t kDialogDataMember = 2;
constexpr int32_t kOkResult = 1;
constexpr int32_t kCancelledResult = 2;

// The letters of the dialog groups.
constexpr int32_t kMacroDialogGroup = 77;   // "M"
constexpr int32_t kFigureDialogGroup = 78;  // "N"
constexpr int32_t kChartDialogGroupT = 84;  // "T"
constexpr int32_t kChartDialogGroupU = 85;  // "U"

// The bits follow the order of the switches in the arguments of DravOpenDialog, which sets them by
// position. Changing the order here changes what existing calls mean.
enum OptionBit : uint32_t {
  kLoadSavedData = 1u << 0,
  kModal = 1u << 1,
  kLock = 1u << 2,
  kResize = 1u << 3,
  kHelpButton = 1u << 4,
  kMinButton = 1u << 5,
  kMaxButton = 1u << 6,
  kNoCaption = 1u << 7,
  kToolWindow = 1u << 8,
};

bool IsRecord(const SprValue& value) { return SprTypeOf(value.tag) == kSprTypeRecord; }

// The value a by-reference argument refers to; null for an argument
// passed by value.
SprValue* ReferencedArgument(const shared::ArgFrame& frame, uint32_t i) {
  const shared::ScriptValue& arg = frame.PeekArg(i);
  return SprTypeOf(arg.tag) == kSprTypeByRef ? arg.payload.ref : nullptr;
}

void WriteBack(SprValue* target, const SprValue& value) {
  // A null target stands for an argument passed by value, which has nowhere to take the data.
  if (!target) return;
  auto* slot = static_cast<shared::ScriptValue*>(target);
  // The old value is cleared before the copy, so value must not be the target itself; the callers
  // pass local copies.
  slot->Clear();
  slot->Copy(value);
}

void PutOption(shared::ScriptValue& record, const char16_t* key, bool on) {
  shared::OwnedScriptValue keyValue;
  keyValue.InitFromScriptString(shared::CScriptString(key));
  shared::OwnedScriptValue value;
  // The option is stored as the number 1 or 0, not as a boolean.
  value.SetLong(on ? 1 : 0);
  shared::AssignRuntimeSlot(record, keyValue, value);
}

// An index outside the table and a row without a name both give the empty text, which the callers
// take to mean that there is no saved data.
shared::CScriptString RowName(int32_t index) {
  const MacroDialogRow* row = MacroDialogRowAt(index);
  return shared::CScriptString(row && row->name ? row->name : u"");
}

int32_t RunDialogGroup(int32_t letter, int32_t message, shared::ScriptValue& data) {
  switch (letter) {
    case kMacroDialogGroup:
      return OnMacroDialogMessage(message, data);
    case kFigureDialogGroup:
      return FigureDialogGroupN(message, data);
    case kChartDialogGroupT:
      return ChartDialogGroupT(message, data);
    case kChartDialogGroupU:
      return ChartDialogGroupU(message, data);
    // An unknown letter leaves data as it is and answers 0. DravCommunicateDialog writes back on
    // 0, so the caller then gets its own value again.
    default:
      return 0;
  }
}

}  // namespace

const MacroDialogRow* MacroDialogRowAt(int32_t index) {
  if (index < 0 || index >= kMacroDialogRows) return nullptr;
  return &kMacroDialogTable[index];
}

// Each switch is true when its bit is set: flags of 6 turn on modal and lock and nothing else. The
// member noData has no bit and is not set from flags.
MacroDialogOptions::MacroDialogOptions(uint32_t flags, int32_t value)
    : loadSavedData(flags & kLoadSavedData),
      modal(flags & kModal),
      lock(flags & kLock),
      resize(flags & kResize),
      helpButton(flags & kHelpButton),
      minButton(flags & kMinButton),
      maxButton(flags & kMaxButton),
      noCaption(flags & kNoCaption),
      toolWindow(flags & kToolWindow),
      value(value) {}

int32_t MacroDialogOptions::OpenByIndex(int32_t index, shared::ScriptValue& data) {
  // The dialog works on a copy, so data keeps its value until the dialog call has returned.
  // Anything but a record is replaced by a new record, because members are assigned to it below.
  shared::OwnedScriptValue working;
  if (IsRecord(data)) {
    working.Copy(data);
  } else {
    working.InitRecord();
  }
  const shared::CScriptString name = RowName(index);
  if (loadSavedData && name.Length() > 0) {
    shared::OwnedScriptValue saved;
    LoadMacroDialogRecord(name, saved, kMacroDialogRecordFlag);
    // Saved data replaces only member 2 of the caller's record, and the other members stay. When
    // nothing was saved, the caller's own member 2 stays too.
    if (!saved.IsMissing()) shared::AssignRuntimeSlot(working, kDialogDataMember, saved);
  }
  // The library's dialogs carry no help button.
  helpButton = false;
  shared::OwnedScriptValue options;
  options.InitRecord();
  PutOption(options, u"Modal", modal);
  PutOption(options, u"Lock", lock);
  PutOption(options, u"Resize", resize);
  PutOption(options, u"HelpButton", helpButton);
  PutOption(options, u"MinButton", minButton);
  PutOption(options, u"MaxButton", maxButton);
  PutOption(options, u"NoCaption", noCaption);
  PutOption(options, u"ToolWindow", toolWindow);
  // A locking dialog raises the depth and the modal state even when it is not modal, but the
  // status bar lock below follows modal alone. The same flag decides about the lowering further
  // down, so the two calls stay paired.
  const bool modalInterval = modal || lock;
  if (modalInterval) {
    RaiseModalDialogDepth();
    BeginModalState();
  }
  const StatusBarLockScope lockScope(modal ? TRUE : FALSE);
  int32_t result = OpenMacroDialog(index, noData ? nullptr : &working, options, value);
  // The library's 0 becomes 1 (OK) and its 1 becomes 2 (cancelled); another value, such as 5,
  // passes unchanged. The else matters: with two separate tests a 0 would become 1 and then 2.
  if (result == 0) {
    result = kOkResult;
  } else if (result == 1) {
    result = kCancelledResult;
  }
  data.Clear();
  data.Copy(working);
  if (modalInterval) {
    LowerModalDialogDepth();
    EndModalState();
  }
  // Only a modal dialog that ended with OK saves, and only when loading was asked for as well.
  // After a cancelled one the earlier saved data stays.
  if (modal && loadSavedData && result == kOkResult && name.Length() > 0) {
    shared::OwnedScriptValue element;
    const shared::ScriptArg key = shared::ScriptArg::InitLong(kDialogDataMember);
    const shared::ScriptArg* keys[] = {&key};
    // A working record without member 2 saves nothing, so the earlier saved data is not
    // overwritten.
    if (shared::TryGetRecordMember(working, &element, 1, keys) == shared::kRecordRead) {
      SaveMacroDialogRecord(name, element, kMacroDialogRecordFlag);
    }
  }
  return result;
}

void LoadMacroDialogData(int32_t index, shared::ScriptValue& data) {
  const shared::CScriptString name = RowName(index);
  if (name.Length() == 0) {
    // A row without a name sets data to the empty value, so the caller does not mistake its
    // previous content for loaded data.
    data.Clear();
    data.SetEmpty();
    return;
  }
  LoadMacroDialogRecord(name, data, kMacroDialogRecordFlag);
}

int32_t SaveMacroDialogData(int32_t index, const SprValue& data) {
  const shared::CScriptString name = RowName(index);
  if (name.Length() == 0) return 0;
  return SaveMacroDialogRecord(name, data, kMacroDialogRecordFlag);
}

int ActivateMacroDialog(int32_t index, bool keepCurrent) {
  const MacroDialogRow* row = MacroDialogRowAt(index);
  if (!row) return 0;
  shared::CScriptString wanted(row->displayName ? row->displayName : u"");
  if (!row->displayName) AppLibraryDialogName(row->libraryDialogId, wanted);
  CScriptObjectProxy dialogs(u"Dialogs");
  // A count that cannot be read is taken as 0, the same as no open dialog.
  if (TryReadLong(dialogs.Object(), u"Count").value_or(0) < 1) return 0;
  IScriptObject* found = nullptr;
  ForEachItem(dialogs.Object(), [&](IScriptObject* dialog) {
    shared::CScriptString name;
    // The name has to match exactly, case included. A dialog whose name cannot be read is passed
    // over, and the search ends at the first match.
    if (!TryReadText(dialog, u"Name", name) || name.View() != wanted.View()) return true;
    // The pointer is used after the enumeration has ended, so it needs its own reference, which
    // the proxy below takes over.
    dialog->AddRef();
    found = dialog;
    return false;
  });
  CScriptObjectProxy dialog(found);
  if (dialog.IsNull()) return 0;
  // With keepCurrent the function only tells whether the dialog is open; the answer is 1 in both
  // cases.
  if (!keepCurrent) {
    const shared::ScriptArg current = shared::ScriptArg::InitObject(dialog.Object());
    const shared::ScriptArg* args[] = {&current};
    TryPutRefPropertyByName(dialogs.Object(), u"Current", 1, args);
  }
  return 1;
}

void DravOpenDialog(shared::ArgFrame* frame, shared::ScriptValue* result) {
  constexpr uint32_t kFirstSwitch = 2;
  constexpr uint32_t kSwitches = 9;
  const int32_t index = frame->GetLongArg(0);
  uint32_t flags = 0;
  // Arguments 2 to 10 become bits 0 to 8, and argument 11 is the value handed to the dialog. For
  // example, argument 5 sets bit 3, which is 8, kResize.
  for (uint32_t i = 0; i < kSwitches; ++i) {
    if (frame->GetBooleanArg(kFirstSwitch + i)) flags |= 1u << i;
  }
  MacroDialogOptions options(flags, frame->GetLongArg(kFirstSwitch + kSwitches));
  shared::OwnedScriptValue data;
  frame->CopyArg(1, data);
  result->SetLong(options.OpenByIndex(index, data));
  // The data is written back whatever the result, so a caller has to look at the result to tell OK
  // from cancelled.
  WriteBack(ReferencedArgument(*frame, 1), data);
}

void DravGetDialogData(shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::OwnedScriptValue data;
  LoadMacroDialogData(frame->GetLongArg(0), data);
  // With an argument passed by value the loaded data is dropped, and no result is written either.
  WriteBack(ReferencedArgument(*frame, 1), data);
}

void DravSetDialogData(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::OwnedScriptValue data;
  frame->CopyArg(1, data);
  result->SetLong(SaveMacroDialogData(frame->GetLongArg(0), data));
}

// Begins the modal state only; the dialog depth that OpenByIndex also raises is not touched. Each
// call needs a matching DravOpenDialogEnd.
void DravOpenDialogInit(shared::ArgFrame*, shared::ScriptValue*) { BeginModalState(); }

void DravOpenDialogEnd(shared::ArgFrame*, shared::ScriptValue*) { EndModalState(); }

void DravCommunicateDialog(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const int32_t letter = frame->GetLongArg(0);
  const int32_t message = frame->GetLongArg(1);
  shared::OwnedScriptValue data;
  frame->CopyArg(2, data);
  const int32_t answer = RunDialogGroup(letter, message, data);
  // The data goes back only on the answer 0. After another answer the caller's variable keeps its
  // old value, even if the group changed the copy.
  if (answer == 0) WriteBack(ReferencedArgument(*frame, 2), data);
  result->SetLong(answer);
}

void DravConvertDialogName(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const MacroDialogRow* row = MacroDialogRowAt(frame->GetLongArg(0));
  shared::CScriptString name;
  if (row && row->displayName) {
    name.SetText(row->displayName);
  } else if (row) {
    AppLibraryDialogName(row->libraryDialogId, name);
  }
  // For an index outside the table the name is still empty here, so the script gets an empty text
  // rather than an error.
  result->InitFromScriptString(name);
}

void DravNoOperation(shared::ArgFrame*, shared::ScriptValue*) {}

}  // namespace core
