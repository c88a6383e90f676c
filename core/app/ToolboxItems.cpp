/*
 * Turns the events of toolbar items into commands or attribute changes, and writes current values
 * back into the items. A handler receives the item's command number. For cascades it translates
 * the icon position into a command through constant tables and queues it, while the value boxes
 * change the line, dot, character or font attributes directly. The refresh functions run the other
 * way, visiting the elements bound to a command and putting values on them by member name. The
 * only data kept here is constant, so selection, attributes and check states are read or set
 * through the document and the command layer at each call.
 */
#include "ToolboxItems.h"

#include <algorithm>
#include <string_view>

#include "../commands/AttributeSync.h"
#include "../commands/CommandEvents.h"
#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/LineWidthCommands.h"
#include "../commands/StartupCommands.h"
#include "../commands/ToolboxCommands.h"
#include "../maclib/ToolbarControls.h"
#include "../maclib/ToolbarElements.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/SelectionProxies.h"
#include "CoreErrors.h"
#include "EditModeTable.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroCommands.h"
#include "MacroEngineHost.h"
#include "NameCompare.h"
#include "ViewFocus.h"
#include "win/Input.h"

namespace core {

namespace {

// One row ties a cascade to its commands in icon order. The span only points at the array, so the
// arrays named in the table need static storage, as the constants below have.
struct CascadeRow {
  int32_t cascade;
  std::span<const int32_t> commands;
};

constexpr int32_t kCascade2035[] = {210, 211};
constexpr int32_t kCascade2036[] = {185, 186, 187, 3094, 3095, 3096};
constexpr int32_t kCascade2349[] = {184, 183};
constexpr int32_t kCascade2038[] = {188, 189, 190, 191};
constexpr int32_t kCascade2039[] = {192, 193, 194, 195, 196};
constexpr int32_t kCascade2040[] = {197, 198};
constexpr int32_t kCascade3169[] = {180, 3092};
constexpr int32_t kCascade3554[] = {3549, 3673, 200, 202, 203};
constexpr int32_t kCascade3629[] = {3630, 3631, 3632, 3633};
constexpr int32_t kCascade3637[] = {3635, 3638, 3641, 3642};
constexpr int32_t kCascade3636[] = {3634, 3639, 3640, 3643};
constexpr int32_t kCascade3795[] = {3536, 3628};
// Position, not number, decides which icon runs which command: here position 6 is 1984 and
// position 7 is 1983. Sorting the list would swap the two icons' commands. The row for 1995 has
// the same trait, with 1999 at position 3 and 1998 at position 4.
constexpr int32_t kCascade1977[] = {1978, 1979, 1980, 1981, 1982, 1984, 1983, 1985,
                                    1987, 1988, 1989, 1990, 1991, 1992, 1993, 1994};
constexpr int32_t kCascade1995[] = {1996, 1997, 1999, 1998, 2000};

// The 23 cascades in table order; nine of them offer no commands.
constexpr CascadeRow kCascadeTable[] = {{2035, kCascade2035},
                                        {2036, kCascade2036},
                                        {2349, kCascade2349},
                                        {2038, kCascade2038},
                                        {2039, kCascade2039},
                                        {2040, kCascade2040},
                                        {2568, {}},
                                        {182, {}},
                                        {179, {}},
                                        {180, {}},
                                        {181, {}},
                                        {212, {}},
                                        {111, {}},
                                        {140, {}},
                                        {1755, {}},
                                        {3169, kCascade3169},
                                        {3554, kCascade3554},
                                        {3629, kCascade3629},
                                        {3637, kCascade3637},
                                        {3636, kCascade3636},
                                        {3795, kCascade3795},
                                        {1977, kCascade1977},
                                        {1995, kCascade1995}};

// Pairs an item's own number with the different command its button part runs; 2315, for example,
// leads to 1876.
struct ButtonCommand {
  int32_t item;
  int32_t command;
};
constexpr ButtonCommand kButtonCommands[] = {
    {2310, 1869}, {2311, 1870}, {2312, 1871}, {2313, 1872}, {2314, 1873}, {2315, 1876},
    {2508, 1862}, {2512, 1863}, {2513, 1874}, {2514, 1877}, {3588, 3488}, {3794, 3750}};

// The index in this array is the control kind that the rest of the code compares with, so
// "CascadeButton" must stay at 13 and "BW.IconSelectCtrl.1" at 9. A new class belongs at the end,
// since an insertion further up would shift the kind constants away from their names.
constexpr const char16_t* kControlClassNames[] = {u"BitmapButton",
                                                  u"CommandButton",
                                                  u"BW.DropDownComboCtrl.1",
                                                  u"BW.DropDownListCtrl.1",
                                                  u"BW.EditTextCtrl.1",
                                                  u"BW.DecorationPatternSelectCtrl.1",
                                                  u"BW.LineStyleSelectCtrl.1",
                                                  u"VI.ZizuZavuvuzavizComboCtrl.1",
                                                  u"DoubleButton",
                                                  u"BW.IconSelectCtrl.1",
                                                  u"BW.PmrCellEditCtrl.1",
                                                  u"BW.StaticCtrl.1",
                                                  u"BW.LineStyleSelectCtrl.2",
                                                  u"CascadeButton",
                                                  u"BW.ColorSampleCtrl.2",
                                                  u"BW.DropDownComboCtrl.3",
                                                  u"BW.DropDownListCtrl.3",
                                                  u"BW.DropDownColorSelectCtrl.1",
                                                  u"BW.UnicodeComboCtrl.1",
                                                  u"BW.ColorSampleCtrlBtn.1",
                                                  u"BW.DropDownBitmapListCtrl.1"};
constexpr int32_t kControlKindIconSelect = 9;

// The cascades whose click runs the command of their current icon.
constexpr int32_t kIconClickCascades[] = {2035, 2036, 2038, 2039, 2040, 2041, 2349,
                                          3169, 3554, 3629, 3636, 3637, 3795};
// The cascades (and icon lists) whose change runs the chosen command.
constexpr int32_t kChangeCascades[] = {1977, 1995, 2035, 2036, 2038, 2039, 2040, 2041,
                                       2349, 3169, 3554, 3629, 3636, 3637, 3795};
// The palette buttons that run the palettes' own commands.
constexpr int32_t kLinePaletteButton = 2135;
constexpr int32_t kLinePaletteCommand = 2589;
constexpr int32_t kFillPaletteButton = 2136;
constexpr int32_t kFillPaletteCommand = 2588;
constexpr int32_t kRunMacroTag = 2;
constexpr int32_t kCommandTag = 1;
constexpr int32_t kEndInputModeMethodOfMacro = 5005;
constexpr int32_t kEnterKey = 13;
constexpr int32_t kEscapeKey = 27;
constexpr int32_t kUserLineStyleBox = 1757;
constexpr int32_t kArrowBox = 1758;
constexpr int32_t kDotStyleBox = 2010;
constexpr int32_t kDotSizeBox = 2011;
constexpr int32_t kPageKindBox = 2018;
constexpr int32_t kMapBox = 3228;
constexpr int32_t kDotColorBox = 2723;
constexpr int32_t kLineColorBox = 2718;
constexpr int32_t kPushCheckedCommand = 1670;
constexpr int32_t kMapMenuMode = 3;
constexpr int32_t kMapLayoutMode = 2;
constexpr int32_t kMapNormalMode = 1;
constexpr int32_t kEditLayoutEditMode = 1010;
constexpr uint32_t kNoTargetMessage = 0x02020BC2;
// The commands whose refused push still runs (resetting the command source).
constexpr int32_t kRunWhenPushRefused[] = {111, 140, 157, 2040, 2568};

// Maps the entry chosen in the map box, counted from 1, to the command queued for it.
struct MapChoice {
  int32_t first;
  uint32_t command;
};
constexpr MapChoice kMapChoices[] = {{1, 3068}, {2, 3067}, {3, 3557}};

// Commands checked alone, with 2568, and with 140 by RefreshToggleItem.
struct CommandRange {
  // Both ends belong to the range: {202, 203} covers two commands, and {92, 92} just one.
  int32_t first;
  int32_t last;
};
constexpr CommandRange kCheckAlone[] = {
    {92, 92},     {110, 110},   {157, 157},   {200, 200},   {202, 203},   {206, 206},  {214, 217},
    {1752, 1754}, {2528, 2528}, {2908, 2908}, {3067, 3067}, {3549, 3549}, {3673, 3673}};
// A command in these ranges is checked together with 2568, so refreshing 260 checks 260 and 2568.
constexpr CommandRange kCheckWith2568[] = {{255, 266}, {270, 271}, {273, 274}, {1731, 1736}};
constexpr CommandRange kCheckWith140[] = {{1717, 1728}, {2368, 2371}};
constexpr uint32_t kFigureInputCommand = 2568;
constexpr uint32_t kDimensionCommand = 140;

// Accepts both plain arrays and spans. An empty span gives false, which lets the cascades without
// commands pass through a search unharmed.
template <typename List>
bool Contains(const List& list, int32_t value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

bool InRanges(std::span<const CommandRange> ranges, int32_t value) {
  return std::any_of(ranges.begin(), ranges.end(), [value](const CommandRange& r) {
    return value >= r.first && value <= r.last;
  });
}

void FocusBack() { RestoreViewFocus(kFocusCurrentView); }

// The document proxy ends with this function, while the returned style goes on in the proxy of the
// caller.
IScriptObject* ChangeTextFrameStyle() {
  const CDocumentProxy document;
  return TryReadObject(document.Object(), u"ChangeTextFrameStyle");
}

// The fallback 0 is no valid cascade position, as those count from 1, so CascadeCommandAt answers
// it with 0.
int32_t ItemLong(IScriptObject* item, const char16_t* name) {
  return TryReadLong(item, name).value_or(0);
}

double ItemTextAsNumber(IScriptObject* item) { return TryReadReal(item, u"Text").value_or(0); }

// Binds the change set (with a selection) or the current set of the
// document, puts "Color" and runs the component's method.
void ApplyColor(const char16_t* changeSet, const char16_t* currentSet, int32_t changeMethod,
                int32_t colour) {
  // Read once, because the attribute set and the method that applies it must match: the change set
  // goes with changeMethod, the current set with kTakeOverAttributesMethod.
  const bool selection = SelectedCount() > 0;
  const CDocumentProxy document;
  CScriptObjectProxy set(TryReadObject(document.Object(), selection ? changeSet : currentSet));
  if (set.IsNull()) return;
  // The method call below carries only a number, so the colour has to be in the set before it
  // runs.
  TryPutLong(set.Object(), u"Color", colour);
  ExecuteCommandNumber(selection ? changeMethod : kTakeOverAttributesMethod);
}

// Runs the map box's own command first, and its result decides the rest. If it is not done, the
// map mode is set from the present state and the chosen entry is dropped. If it is done, the
// entry's command is queued; entry 2, for example, queues 3067.
void ChangeMapMode(int32_t first) {
  if (RunCommand(kMapBox) != shared::kCommandDone) {
    int32_t mode = kMapNormalMode;
    // The visible map toolbar takes precedence, so the edit mode is asked only without it. Edit
    // mode 1010 gives map mode 2; any other answer, or none, leaves the normal mode 1.
    if (IsMapToolbarVisible()) {
      mode = kMapMenuMode;
    } else {
      const CDocumentProxy document;
      if (TryCallForLong(document.Object(), u"GetEditMode").value_or(0) == kEditLayoutEditMode) {
        mode = kMapLayoutMode;
      }
    }
    SetMapMode(mode);
    return;
  }
  for (const MapChoice& choice : kMapChoices) {
    if (choice.first == first) {
      RunCommandQueued(choice.command);
      return;
    }
  }
  // Reached when the chosen entry is outside 1 to 3; the error is reported and no entry command is
  // queued.
  ReportError(kNoTargetMessage, 0, nullptr);
}

// Hands put the named sub-object of each element bound to the command. An element without that
// member is passed over and the walk goes on. The sub-object is held by a local proxy, so put
// should use the pointer only during its call.
template <typename Put>
void ForEachElementMember(int32_t command, const char16_t* member, Put put) {
  ForEachCommandElement(command, [&](IScriptObject* element) {
    CScriptObjectProxy part(TryReadObject(element, member));
    if (!part.IsNull()) put(part.Object());
  });
}

}  // namespace

// When the count cannot be read, the 0 makes ApplyColor work on the current attributes, as it does
// with nothing selected.
int32_t SelectedCount() {
  const CRangeProxy range;
  return TryReadLong(range.Object(), u"Count").value_or(0);
}

// The span refers to the constant arrays above, so a caller may keep it.
std::span<const int32_t> CascadeCommands(int32_t cascade) {
  for (const CascadeRow& row : kCascadeTable) {
    if (row.cascade == cascade) return row.commands;
  }
  return {};
}

int32_t CascadeCommandAt(int32_t cascade, int32_t index) {
  const std::span<const int32_t> commands = CascadeCommands(cascade);
  // The lower bound is tested before the cast, because a negative index would turn into a huge
  // unsigned one. For cascade 2349, index 1 gives 184, index 2 gives 183, and 0 or 3 gives 0.
  if (index < 1 || static_cast<size_t>(index) > commands.size()) return 0;
  return commands[static_cast<size_t>(index) - 1];
}

// The inverse of CascadeCommandAt: in cascade 2349, command 183 is found at offset 1 and returned
// as position 2. As positions start at 1, 0 is free to mean absent.
int32_t CascadeIndexOf(int32_t cascade, int32_t command) {
  const std::span<const int32_t> commands = CascadeCommands(cascade);
  auto it = std::find(commands.begin(), commands.end(), command);
  return it == commands.end() ? 0 : static_cast<int32_t>(it - commands.begin()) + 1;
}

// Searches the commands offered, not the cascade numbers. So 180 gives 3169, whose row offers it,
// although 180 also has an empty row of its own.
int32_t CascadeOfCommand(int32_t command) {
  for (const CascadeRow& row : kCascadeTable) {
    if (Contains(row.commands, command)) return row.cascade;
  }
  return 0;
}

int32_t ButtonCommandOf(int32_t command) {
  for (const ButtonCommand& entry : kButtonCommands) {
    if (entry.item == command) return entry.command;
  }
  return 0;
}

int32_t ControlKindOfClass(const char16_t* className) {
  // A null pointer is replaced first, since a string view must not be built from one.
  const std::u16string_view name(className ? className : u"");
  for (size_t kind = 0; kind < std::size(kControlClassNames); ++kind) {
    if (SameNameIgnoringCase(kControlClassNames[kind], name)) return static_cast<int32_t>(kind);
  }
  return -1;
}

int32_t ControlKindOf(int32_t command) {
  // The text returned by GetControlClassName is a temporary that lasts until the end of this full
  // expression, so its pointer holds for the call but must not be stored.
  return ControlKindOfClass(GetControlClassName(command).c_str());
}

// Tag 2 runs the macro named by the item and tag 1 runs a command; other tags do nothing. For a
// command, the item's state is dealt with first, then the number to run is worked out from the id,
// which stands for itself unless the item is a listed cascade or a palette button.
void ToolboxClickHandler(int32_t id, IScriptObject* item, int32_t tag) {
  if (tag == kRunMacroTag) {
    RunControlMacro(item);
    return;
  }
  if (tag != kCommandTag) return;
  // An item with a "Value" has already switched itself, so the command's check state is made to
  // follow it; an unreadable value counts as unchecked.
  if (HasMember(item, u"Value")) {
    SetCommandCheckState(static_cast<uint32_t>(id), TryReadBoolean(item, u"Value").value_or(false));
  } else if (HasMember(item, u"GetFocusIndex")) {
    // The answer is not used: the icon that decides the command is read from "CurrentIconIndex"
    // below.
    TryCallForLong(item, u"GetFocusIndex");
  }
  int32_t command = id;
  if (Contains(kIconClickCascades, id)) {
    // With id 2035 and a current icon of 2, this gives 211.
    command = CascadeCommandAt(id, ItemLong(item, u"CurrentIconIndex"));
  } else if (id == kLinePaletteButton) {
    command = kLinePaletteCommand;
  } else if (id == kFillPaletteButton) {
    command = kFillPaletteCommand;
  }
  RunCommandQueued(static_cast<uint32_t>(command));
}

void RunControlMacro(IScriptObject* item) {
  shared::CScriptString name;
  TryReadText(item, u"Name", name);
  EnsureMacroExecLibrary();
  // The input mode is ended before the macro starts, and only when a document is open.
  if (OpenDocumentCount() > 0) ExecuteCommandNumber(kEndInputModeMethodOfMacro);
  RunLibraryFunctionUnguarded(u"MACLIB_RunSystemMacro", {shared::ScriptArg::InitString(name),
                                                         shared::ScriptArg::InitLong(1)});
}

// Takes the position from the focused icon, where the click handler takes the current one; both
// count from 1 and go through the same table.
void ToolboxIconHandler(int32_t id, IScriptObject* item) {
  const int32_t index = TryCallForLong(item, u"GetFocusIndex").value_or(0);
  RunCommandQueued(static_cast<uint32_t>(CascadeCommandAt(id, index)));
}

// Escape gives the focus back without applying what was typed. Enter applies the text of the
// line-width, size or font box and then gives the focus back. Enter in another item, and any other
// key, leaves the focus where it is.
void ToolboxKeyHandler(int32_t id, IScriptObject* item, int32_t key) {
  if (key == kEscapeKey) {
    FocusBack();
    return;
  }
  if (key != kEnterKey) return;
  if (id == kLineWidthBox) {
    shared::CScriptString text;
    // The text must be read before the next step, which puts 0 into the same box.
    TryReadText(item, u"Text", text);
    SetItemsLong(kLineWidthBox, 0);
    SetLineWeightFromValue(text);
  } else if (id == kCharSizeBox) {
    SetCharSizeFromItem(ItemTextAsNumber(item), item);
  } else if (id == kFontNameBox) {
    shared::CScriptString text;
    TryReadText(item, u"TextString", text);
    SetFontNameFromItem(text, item);
  } else {
    return;
  }
  FocusBack();
}

void ToolboxListPrepare(int32_t id) {
  if (id == kFontNameBox) FillFontList(kFontNameBox, 0, 2, 2);
  if (id == kCharSizeBox) FillSizeList(kCharSizeBox, 0);
}

// Only the size list is filled again on opening; the font list is filled just through
// ToolboxListPrepare.
void ToolboxOpenList(int32_t id, IScriptObject*) {
  if (id == kCharSizeBox) ToolboxListPrepare(id);
}

void ToolboxSelChanged() { FocusBack(); }

void ToolboxChangeHandler(int32_t id, IScriptObject* item, int32_t first, int32_t flag) {
  // With a flag of 0 nothing is applied and the focus stays in the item, unlike
  // ToolboxColorChange, which gives it back first.
  if (flag == 0) return;
  // Counted before the change is applied, so the sync calls below get the selection as it was when
  // the event came.
  const int32_t n = SelectedCount();
  if (Contains(kChangeCascades, id)) {
    // For cascade 1977, a first of 6 queues command 1984.
    RunCommandQueued(static_cast<uint32_t>(CascadeCommandAt(id, first)));
  } else if (id == kLineWidthBox) {
    SetLineWeightPreset(first);
    // The preset is applied for each entry, but the command is synchronised only when the list
    // stands on the free-width entry. The arrow box below does the same with its detail entry.
    if (ItemLong(item, u"ListIndex") == kFreeLineWidthEntry) SyncLineWeightCommand(n);
  } else if (id == kUserLineStyleBox) {
    SetLineStyleFromList(first, item);
    SyncLineControl(n);
  } else if (id == kDotStyleBox) {
    SetDotStyle(first);
    SyncDotControl(n);
  } else if (id == kDotSizeBox) {
    SetDotWeight(first);
  } else if (id == kArrowBox) {
    SetArrowSide(first);
    if (ItemLong(item, u"ListIndex") == kArrowDetailEntry) SyncArrowSideCommand(n);
  } else if (id == kPageKindBox) {
    SetFunctionKeyLayout(first);
  } else if (id == kCharSizeBox) {
    // The size comes from the box's text, not from first, so it does not depend on the position in
    // the list.
    SetCharSizeFromItem(ItemTextAsNumber(item), item);
  } else if (id == kMapBox) {
    ChangeMapMode(first);
  }
  // Also reached when the id matched none of the branches, so an unlisted item still gives up the
  // focus.
  FocusBack();
}

void ToolboxFontChange(int32_t id, IScriptObject* item, int32_t first, int32_t third) {
  // The focus returns before the font is applied, and for other ids as well.
  FocusBack();
  if (id == kFontNameBox) ApplyFontChange(first, third, item);
}

// The focus goes back even when flag is 0; only the colour change depends on the flag.
void ToolboxColorChange(int32_t id, IScriptObject*, int32_t first, int32_t, int32_t flag) {
  FocusBack();
  if (flag == 0) return;
  if (id == kDotColorBox) {
    ApplyColor(u"ChangeDotAppearance", u"DotAppearance", kApplyDotChangeMethod, first);
  } else if (id == kLineColorBox) {
    ApplyColor(u"ChangeBorder", u"Border", kApplyBorderChangeMethod, first);
  }
}

// Decides whether the item may be pushed and tells it through "CancelPush", which is put in both
// cases so that an earlier refusal does not linger. Refusing an item that is already on is silent;
// refusing a greyed one beeps.
void ToolboxPushHandler(int32_t id, IScriptObject* item, int32_t tag) {
  bool cancel = false;
  if (tag == kCommandTag) {
    // Cascade buttons skip this test. For the others the push is refused when the item's "Value"
    // is already true and the command's info flag is set.
    if (ControlKindOf(id) != kControlKindCascadeButton && HasMember(item, u"Value")) {
      cancel = TryReadBoolean(item, u"Value").value_or(false) && GetCommandInfoFlag(id);
    }
    // A status of 0 means greyed. The test is left out once the push is refused, which keeps that
    // refusal free of the beep.
    if (!cancel && GetCommandGrayoutStatus(static_cast<uint32_t>(id)) == 0) {
      MessageBeep(0);
      cancel = true;
    }
  } else if (tag == kRunMacroTag && GetCommandGrayoutStatus(kPushCheckedCommand) == 0) {
    MessageBeep(0);
    cancel = true;
  }
  TryPutBoolean(item, u"CancelPush", cancel);
  // Either kind of refusal leads here, and the item has been told of it before the command runs.
  if (cancel && Contains(kRunWhenPushRefused, id)) {
    RunCommandAndResetSource(static_cast<uint32_t>(id));
  }
}

// Writes the rounded size to the style, then reads it back and shows that, so the box displays
// what the style holds and not what was typed. An entry of 10.26 is put as 10.3.
void SetCharSizeFromItem(double value, IScriptObject*) {
  CScriptObjectProxy style(ChangeTextFrameStyle());
  TryPutReal(style.Object(), u"CharSize", RoundToTenth(value));
  shared::CScriptString size;
  FormatOneDecimal(TryReadReal(style.Object(), u"CharSize").value_or(0), size);
  SetItemsValue(kCharSizeBox, shared::ScriptArg::InitString(size));
}

void SetFontNameFromItem(const shared::CScriptString& text, IScriptObject*) {
  CScriptObjectProxy style(ChangeTextFrameStyle());
  TryPutText(style.Object(), u"FontFaceName", text.Text());
  shared::CScriptString face;
  // Read back for the same reason as the size: the box shows the face the style now reports.
  TryReadText(style.Object(), u"FontFaceName", face);
  SetItemsText(kFontNameBox, face.Text());
}

// Arguments count from 0, and argument 0 is not read. With apply FALSE the item's text is read but
// nothing changes.
void DravFontNameChange(shared::ArgFrame* frame) {
  const bool apply = frame->GetBooleanArg(1);
  CScriptObjectProxy item(ObjectArgument(frame, 2));
  shared::CScriptString text;
  TryReadText(item.Object(), u"TextString", text);
  if (apply) SetFontNameFromItem(text, item.Object());
}

void SetItemsLong(int32_t command, int32_t value) {
  SetItemsValue(command, shared::ScriptArg::InitLong(value));
}

// SetItemsLong passes through here too, so the caret reset covers both. SetItemsText does not, and
// leaves the caret alone.
void SetItemsValue(int32_t command, const shared::ScriptArg& value) {
  SetElementsValue(command, value);
  if (command == kLineWidthBox) ClearItemsCaret(kLineWidthBox);
}

void SetItemsText(int32_t command, const char16_t* text) { SetElementsText(command, text); }

void ClearItemsCaret(int32_t command) {
  ForEachCommandElement(command,
                        [](IScriptObject* element) { TryPutLong(element, u"CaretPosition", 0); });
}

void RedisplayItems(int32_t command, int32_t index) {
  ForEachCommandElement(command, [index](IScriptObject* element) {
    TryCallMethodByName(element, u"Redisp", nullptr);
    TryPutLong(element, u"FocusIndex", index);
  });
}

// Shows a fill in the interior items. One value of -1 among the five is enough to make the whole
// item mixed: with a color of -1, "InteriorType" becomes -1 and the pattern is not touched, even
// if the other four values are known.
void SetInteriorItems(const InteriorItemRecord& fill) {
  constexpr int32_t kMixed = -1;
  const bool mixed = fill.color == kMixed || fill.backgroundColor == kMixed ||
                     fill.patternType == kMixed || fill.transparency == kMixed ||
                     fill.fillType == kMixed;
  constexpr const char16_t* kPatternMembers[] = {u"Pattern8", u"Pattern16", u"Pattern24",
                                                 u"Pattern32"};
  ForEachElementMember(fill.command, u"Interior", [&](IScriptObject* interior) {
    TryPutLong(interior, u"InteriorType", mixed ? kMixed : fill.fillType);
    if (mixed) return;
    CScriptObjectProxy pattern(TryReadObject(interior, u"Pattern"));
    TryPutLong(pattern.Object(), u"Color", fill.color);
    TryPutLong(pattern.Object(), u"BackgroundColor", fill.backgroundColor);
    TryPutLong(pattern.Object(), u"PatternType", fill.patternType);
    TryPutLong(pattern.Object(), u"Transparent", fill.transparency);
    // The user patterns are put only for pattern type 0; for any other type the item's own are
    // left as they are.
    if (fill.patternType != 0) return;
    CScriptObjectProxy user(TryReadObject(interior, u"UserPattern"));
    // From the largest pattern down, as the item expects them.
    for (int i = 3; i >= 0; --i) {
      // A size without text is left out, so only the patterns the record holds are put. Index 3
      // goes to "Pattern32", index 0 to "Pattern8".
      if (fill.patterns[i].Text()[0] != u'\0') {
        TryPutText(user.Object(), kPatternMembers[i], fill.patterns[i].Text());
      }
    }
  });
}

void ApplyGradationToControls(int32_t command, const GradationItemValues& values,
                              IScriptObject* transitions) {
  constexpr int32_t kMixed = -1;
  constexpr int32_t kGradationInterior = 2;
  const int32_t all[] = {values.borderColor, values.centerColor,   values.centerX,
                         values.centerY,     values.gradationType, values.slantAngle};
  // The test covers coordinates and angle as well as colours, so a "CenterX" or slant angle of -1
  // also counts as mixed.
  const bool mixed = Contains(all, kMixed);
  ForEachElementMember(command, u"Interior", [&](IScriptObject* interior) {
    TryPutLong(interior, u"InteriorType", mixed ? kMixed : kGradationInterior);
    if (mixed) return;
    CScriptObjectProxy gradation(TryReadObject(interior, u"Gradation"));
    TryPutLong(gradation.Object(), u"BorderColor", values.borderColor);
    TryPutLong(gradation.Object(), u"CenterColor", values.centerColor);
    TryPutLong(gradation.Object(), u"CenterX", values.centerX);
    TryPutLong(gradation.Object(), u"CenterY", values.centerY);
    TryPutLong(gradation.Object(), u"GradationType", values.gradationType);
    TryPutLong(gradation.Object(), u"SlantAngle", values.slantAngle);
    CScriptObjectProxy colours(TryReadObject(gradation.Object(), u"TransitionColors"));
    // The old colours must go first, since "Add" would otherwise put the new ones behind those of
    // the previous gradation.
    TryCallMethodByName(colours.Object(), u"DeleteAll", nullptr);
    // The source collection is walked anew for each element, so every item gets its own full list.
    ForEachItem(transitions, [&](IScriptObject* item) {
      const int32_t colour = TryReadLong(item, u"Color").value_or(0);
      // The position is handed over as a 16-bit value, so it has to fit in -32768 to 32767.
      const auto position = static_cast<int16_t>(TryReadLong(item, u"Position").value_or(0));
      TryCallWith(colours.Object(), u"Add",
                  {shared::ScriptArg::InitLong(colour), shared::ScriptArg::InitShort(position)});
      return true;
    });
  });
}

void SetLineItems(const LineItemRecord& line) {
  constexpr int32_t kLineItemWeight = 2;
  ForEachElementMember(line.command, u"Line", [&](IScriptObject* element) {
    // The record carries no weight; every line item is drawn with 2, whatever the width of the
    // real line.
    TryPutLong(element, u"Weight", kLineItemWeight);
    TryPutLong(element, u"LineStyle", line.lineStyle);
    TryPutLong(element, u"Color", line.color);
    // Without a bit pattern the line is complete here, and the item's "UserLinePattern" keeps its
    // content.
    if (line.bitPattern.Text()[0] == u'\0') return;
    CScriptObjectProxy user(TryReadObject(element, u"UserLinePattern"));
    TryPutLong(user.Object(), u"BitLength", line.bitLength);
    TryPutText(user.Object(), u"BitPattern", line.bitPattern.Text());
  });
}

// There is no test for mixed values here: both are put on the item as they come.
void SetDotItems(const DotItemRecord& dot) {
  ForEachElementMember(dot.command, u"DotAppearance", [&](IScriptObject* element) {
    TryPutLong(element, u"Color", dot.color);
    TryPutLong(element, u"DotStyle", dot.dotStyle);
  });
}

// Looks for a cascade first, so a command that a cascade offers never reaches the check lists: 200
// is in kCheckAlone but is handled through cascade 3554. This function only switches checks on;
// clearing the one shown before is left to others.
void RefreshToggleItem(int32_t command) {
  if (const int32_t cascade = CascadeOfCommand(command)) {
    // Command 211, for example, gives cascade 2035 and position 2.
    const int32_t index = CascadeIndexOf(cascade, command);
    const int32_t kind = ControlKindOf(cascade);
    if (kind == kControlKindCascadeButton) {
      SetCascadeButtonIcon(cascade, command, index);
      SetCommandCheckState(static_cast<uint32_t>(cascade), true);
    } else if (kind == kControlKindIconSelect) {
      SetIconSelectIndex(cascade, index);
      // An icon selector shows the choice by its index alone, so the "VALUE" step below is left
      // out for it. A cascade button gets its icon and check and then goes on to that step.
      return;
    }
    // This visits the elements bound to the command itself, not those of the cascade, so a
    // separate button for the same command shows as pressed too.
    ForEachCommandElement(command,
                          [](IScriptObject* element) { TryPutBoolean(element, u"VALUE", true); });
    return;
  }
  const auto id = static_cast<uint32_t>(command);
  if (InRanges(kCheckAlone, command)) {
    SetCommandCheckState(id, true);
  } else if (InRanges(kCheckWith2568, command)) {
    SetCommandCheckState(id, true);
    SetCommandCheckState(kFigureInputCommand, true);
  } else if (InRanges(kCheckWith140, command)) {
    SetCommandCheckState(id, true);
    SetCommandCheckState(kDimensionCommand, true);
  } else {
    IScriptObject* elements = nullptr;
    // A command with no elements has nothing to show. Otherwise the first element alone decides:
    // its "Switch" must exist and be true for the command to be checked.
    if (!GetCommandElements(command, &elements)) return;
    CScriptCollectionProxy collection(elements);
    CScriptObjectProxy first(collection.Next());
    if (HasMember(first.Object(), u"Switch") &&
        TryReadBoolean(first.Object(), u"Switch").value_or(false)) {
      SetCommandCheckState(id, true);
    }
  }
}

bool IsToolBarShownByName(const char16_t* name) { return IsToolBarVisible(name); }

}  // namespace core
