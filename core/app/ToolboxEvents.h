// The natives the toolbox controls of the application library call: the
// delegate of their events, the guidance of a control, the truck popup,
// the requests whether a control may act, and the focus given back to the
// document window. A control's "Name" gives the command bound to it; the
// event goes to that command's item handler (ToolboxItems.h).
#pragma once

#include "shared/ScriptValue.h"

namespace core {

// DRAV_TBXEVENT_TOOLBAR_DELEGATE (control, event name, argument count,
// argument array): the event name is compared without regard to case.
void DravTbxEventToolbarDelegate(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_TBXEVENT_NOTIFYGUIDANCE (show, control).
void DravTbxEventNotifyGuidance(shared::ArgFrame* frame, shared::ScriptValue* result);
// DRAV_TBXEVENT_TRUCKPOPUP (menu number).
void DravTbxEventTruckPopup(shared::ArgFrame* frame, shared::ScriptValue* result);
// The execution requests answer TRUE to refuse the action (a greyed
// command refuses with a beep) and FALSE to let it happen.
// (control, part): part 1 the control's command, 2 its button command.
void DravTbxEventWButtonRequestExecutable(shared::ArgFrame* frame, shared::ScriptValue* result);
// (control): FALSE at once while Alt is down or the toolbars are being
// customised.
void DravTbxEventDdCmbRequestExecutable(shared::ArgFrame* frame, shared::ScriptValue* result);
// (control).
void DravTbxEventIconSelectRequestExecutable(shared::ArgFrame* frame, shared::ScriptValue* result);
// (control, part, two longs not read): part 1 tests, part 2 refuses
// without a beep, any other part lets it happen.
void DravTbxEventDdListRequestMouseDown(shared::ArgFrame* frame, shared::ScriptValue* result);

}  // namespace core
