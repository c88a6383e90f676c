/*
 * Routes the events of toolbox controls to their handlers and answers the controls' questions
 * whether a command may run. A control's name gives its command id, and that id together with the
 * event's name selects the handler. The handlers' inputs come from the event's argument
 * collection, where a missing or unusable argument reads as 0. The request natives answer through
 * their result, where true after the grey test means that the command is refused. Two further
 * natives show the hint of a control and open a popup menu at the cursor.
 */
#include "ToolboxEvents.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "../commands/CommandLayer.h"
#include "../maclib/MenuService.h"
#include "../maclib/ToolbarControls.h"
#include "../maclib/ToolbarElements.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentEvents.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "NameCompare.h"
#include "StatusElements.h"
#include "ToolboxItems.h"
#include "ViewFocus.h"
#include "bwpre/Errors.h"
#include "win/Input.h"

namespace core {

namespace {

// Cascades whose "IconClick" goes to the icon handler; for other ids the same event is treated as
// a click with the value 1.
constexpr int32_t kIconListCascades[] = {1977, 1995};
constexpr size_t kChangedArgumentsKept = 3;
constexpr int32_t kMouseUpArguments = 4;
constexpr int32_t kPopupFirstFlag = 1;
constexpr int32_t kPopupSecondFlag = -1;
// The part number a control passes: 1 stands for its own command and 2 for the command of its
// button, found by ButtonCommandOf.
constexpr int32_t kTestedPart = 1;
constexpr int32_t kButtonPart = 2;
constexpr int32_t kTruckPopupAlignment = 1;
constexpr int32_t kTruckPopupFlag = 2;
// The kinds whose "Changed" goes to the change handler.
constexpr int32_t kChangeHandlerKinds[] = {2, 3, 5, 6, 9, 12, 15, 16, 18, 20};

// The event's argument i (from 1) as an integer; 0 when it is missing or
// does not convert.
int32_t EventInteger(IScriptObject* arguments, int32_t i) {
  shared::OwnedScriptValue value;
  if (GetEventArgument(arguments, &value, kEventArgumentFlag, shared::ScriptArg::InitLong(i)) !=
          0 ||
      value.IsMissing()) {
    return 0;
  }
  try {
    return value.ToLong();
  } catch (const CSprException&) {
    // The failure is fully dealt with by answering 0, so the run time's error state is cleared as
    // well and does not linger after the event.
    SprClearErrorState();
    return 0;
  }
}

int32_t CommandOfControl(IScriptObject* control) {
  shared::CScriptString name;
  TryReadText(control, u"Name", name);
  return CommandIdFromControlName(name.Text());
}

// The common test of the execution requests: a greyed command beeps and
// refuses.
bool RefuseGreyed(int32_t command) {
  // A status other than 0 means that the command is available. The result is turned round: true
  // tells the caller to refuse, and the beep has then already sounded.
  if (GetCommandGrayoutStatus(static_cast<uint32_t>(command)) != 0) return false;
  MessageBeep(0);
  return true;
}

void ReadBreakKeySave() {
  CScriptObjectProxy engine(u"MacroEngine");
  TryReadLong(engine.Object(), u"GetBreakKeySave");
}

void OnChanged(int32_t id, IScriptObject* control, IScriptObject* arguments, int32_t count) {
  // Only the first three arguments are kept, so no more are read: a count
  // a control got wrong must not make the event read without end.
  std::array<int32_t, kChangedArgumentsKept> kept{};
  // A count of 7 reads three arguments and a count of 1 reads one. With 0 or a negative count the
  // loop does not run, and all three values stay 0.
  const int32_t read = std::min<int32_t>(count, static_cast<int32_t>(kept.size()));
  for (int32_t i = 1; i <= read; ++i) kept[static_cast<size_t>(i) - 1] = EventInteger(arguments, i);
  const auto [first, second, third] = kept;
  // The kind of the control, not the event, decides what the kept values mean: the change handler
  // takes the first two, the font change the first and third, and the colour change all three.
  // Other kinds are ignored.
  const int32_t kind = ControlKindOf(id);
  if (std::find(std::begin(kChangeHandlerKinds), std::end(kChangeHandlerKinds), kind) !=
      std::end(kChangeHandlerKinds)) {
    ToolboxChangeHandler(id, control, first, second);
  } else if (kind == kControlKindFontCombo) {
    ToolboxFontChange(id, control, first, third);
  } else if (kind == kControlKindCascadeButton) {
    // The first argument is the position of the chosen entry in the cascade. With 0 neither the
    // handler nor the icon change is carried out.
    if (first == 0) return;
    ToolboxChangeHandler(id, control, first, 1);
    SetCascadeButtonIcon(id, CascadeCommandAt(id, first), first);
  } else if (kind == kControlKindColorSelect) {
    ToolboxColorChange(id, control, first, second, third);
  }
}

// Event names are compared without regard to case, and a name that matches no branch does nothing.
// The arguments are read inside the branches, because their number and meaning differ from event
// to event.
void DispatchToolboxEvent(IScriptObject* control, std::u16string_view event, int32_t count,
                          IScriptObject* arguments) {
  const int32_t id = CommandOfControl(control);
  if (SameNameIgnoringCase(event, u"Click")) {
    // A control whose "TagNumber" cannot be read passes 0 to the handler.
    ToolboxClickHandler(id, control, TryReadLong(control, u"TagNumber").value_or(0));
  } else if (SameNameIgnoringCase(event, u"MouseUp")) {
    std::array<int32_t, kMouseUpArguments> a{};
    // Event arguments are numbered from 1 and the array from 0, hence the i + 1; arguments 1 to 4
    // become the first four parameters of the popup.
    for (int32_t i = 0; i < kMouseUpArguments; ++i)
      a[static_cast<size_t>(i)] = EventInteger(arguments, i + 1);
    EnsureMacroExecLibrary();
    ShowToolboxPopup(a[0], a[1], a[2], a[3], control, kPopupFirstFlag, kPopupSecondFlag);
  } else if (SameNameIgnoringCase(event, u"IconClick")) {
    if (std::find(std::begin(kIconListCascades), std::end(kIconListCascades), id) !=
        std::end(kIconListCascades)) {
      ToolboxIconHandler(id, control);
    } else {
      ToolboxClickHandler(id, control, 1);
    }
  } else if (SameNameIgnoringCase(event, u"ButtonClick")) {
    // The button part has a command of its own, so it is this command that is queued, not the one
    // named by the control.
    RunCommandQueued(static_cast<uint32_t>(ButtonCommandOf(id)));
  } else if (SameNameIgnoringCase(event, u"KeyPress")) {
    ToolboxKeyHandler(id, control, EventInteger(arguments, 1));
  } else if (SameNameIgnoringCase(event, u"PreOpenList")) {
    ToolboxListPrepare(id);
  } else if (SameNameIgnoringCase(event, u"SelChanged")) {
    EventInteger(arguments, 1);
    EventInteger(arguments, 2);
    ToolboxSelChanged();
  } else if (SameNameIgnoringCase(event, u"TBXCreateWindow")) {
    // A known event that needs no work here; the outcome is the same as for an unknown name.
    return;
  } else if (SameNameIgnoringCase(event, u"CloseList")) {
    EventInteger(arguments, 1);
  } else if (SameNameIgnoringCase(event, u"Changed")) {
    OnChanged(id, control, arguments, count);
  } else if (SameNameIgnoringCase(event, u"QueryCancelPush")) {
    ToolboxPushHandler(id, control, TryReadLong(control, u"TagNumber").value_or(0));
  } else if (SameNameIgnoringCase(event, u"OpenList")) {
    ToolboxOpenList(id, control);
  }
}

}  // namespace

// Frame arguments: the control, the event's name, the number of event arguments and the collection
// that holds them. The proxies keep both objects for the length of the dispatch.
void DravTbxEventToolbarDelegate(shared::ArgFrame* frame, shared::ScriptValue*) {
  ReadBreakKeySave();
  CScriptObjectProxy control(ObjectArgument(frame, 0));
  shared::CScriptString event;
  frame->GetStringArg(1, event);
  const int32_t count = frame->GetLongArg(2);
  CScriptObjectProxy arguments(ObjectArgument(frame, 3));
  DispatchToolboxEvent(control.Object(), event.Text(), count, arguments.Object());
}

void DravTbxEventNotifyGuidance(shared::ArgFrame* frame, shared::ScriptValue*) {
  const bool show = frame->GetBooleanArg(0);
  // When hiding, the function returns before the control argument is read, so a caller need not
  // supply a usable one.
  if (!show) {
    HideGuidance();
    return;
  }
  CScriptObjectProxy control(ObjectArgument(frame, 1));
  shared::CScriptString hint;
  GetToolboxHintText(hint, control.Object());
  TryPutText(control.Object(), u"HintText", hint.Text());
  UpdateToolboxTooltip(hint, control.Object());
  // An empty hint hides the guidance; otherwise the text of the control shown before would stay
  // visible.
  if (hint.Text()[0] != u'\0') {
    ShowGuidanceText(hint.Text());
  } else {
    HideGuidance();
  }
}

void DravTbxEventTruckPopup(shared::ArgFrame* frame, shared::ScriptValue*) {
  const int32_t number = frame->GetLongArg(0);
  CScriptObjectProxy toolBars(u"ToolBars");
  CScriptObjectProxy first(TryCollectionItem(toolBars.Object(), 1));
  shared::OwnedScriptValue x;
  shared::OwnedScriptValue y;
  // Both values start as 0 because the cursor call fills them by reference. If that call fails,
  // they still convert to integers and the menu opens at 0, 0.
  x.SetLong(0);
  y.SetLong(0);
  TryCallWith(first.Object(), u"xbwGetCursorPos",
              {shared::ScriptArg::InitByRef(&x), shared::ScriptArg::InitByRef(&y)});
  // Stays null unless GetMenuObject supplies a menu; the proxy below then takes charge of whatever
  // was found.
  IScriptObject* found = nullptr;
  GetMenuObject(shared::ScriptArg::InitLong(number), &found, kMenuObjectFlag);
  CScriptObjectProxy menu(found);
  using shared::ScriptArg;
  TryCallWith(menu.Object(), u"TrackPopup",
              {ScriptArg::InitLong(kTruckPopupAlignment), ScriptArg::InitLong(kTruckPopupFlag),
               ScriptArg::InitLong(x.ToLong()), ScriptArg::InitLong(y.ToLong())});
}

void DravTbxEventWButtonRequestExecutable(shared::ArgFrame* frame, shared::ScriptValue* result) {
  CScriptObjectProxy control(ObjectArgument(frame, 0));
  const int32_t part = frame->GetLongArg(1);
  const int32_t id = CommandOfControl(control.Object());
  // Part 1 tests the control's own command and part 2 its button's command; with another part
  // number, command 0 is tested.
  const int32_t tested = part == kTestedPart ? id : part == kButtonPart ? ButtonCommandOf(id) : 0;
  result->SetBoolean(RefuseGreyed(tested));
}

void DravTbxEventDdCmbRequestExecutable(shared::ArgFrame* frame, shared::ScriptValue* result) {
  // The high bit of the asynchronous key state: the key is down now.
  constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);
  // With Alt held down or the toolbars being customised, the answer is false before the grey test
  // is reached, so even a greyed control neither beeps nor refuses.
  if ((GetAsyncKeyState(VK_MENU) & kKeyDown) != 0 || IsToolbarCustomising()) {
    result->SetBoolean(false);
    return;
  }
  CScriptObjectProxy control(ObjectArgument(frame, 0));
  result->SetBoolean(RefuseGreyed(CommandOfControl(control.Object())));
}

// Takes no part number and makes no exception for Alt or customising: the control's own command
// alone decides.
void DravTbxEventIconSelectRequestExecutable(shared::ArgFrame* frame, shared::ScriptValue* result) {
  CScriptObjectProxy control(ObjectArgument(frame, 0));
  result->SetBoolean(RefuseGreyed(CommandOfControl(control.Object())));
}

void DravTbxEventDdListRequestMouseDown(shared::ArgFrame* frame, shared::ScriptValue* result) {
  CScriptObjectProxy control(ObjectArgument(frame, 0));
  const int32_t part = frame->GetLongArg(1);
  if (part == kButtonPart) {
    // The button part answers true without a grey test and therefore without a beep.
    result->SetBoolean(true);
    return;
  }
  // The part is compared first because RefuseGreyed beeps as a side effect; a part other than 1
  // thus answers false in silence.
  result->SetBoolean(part == kTestedPart && RefuseGreyed(CommandOfControl(control.Object())));
}

}  // namespace core
