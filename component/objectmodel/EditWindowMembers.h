// The handlers of the edit window's members that move, zoom, scroll, split
// and redraw its pane (EditWindowNavigation.cpp); the display, plane and
// page members and the name tables are in EditWindow.cpp.
#pragma once

#include <optional>

#include "shared/ScriptValue.h"

class CEditWindow;

namespace editwindow_members {

using shared::ArgFrame;
using shared::ScriptValue;

// The page slot a page designation argument names (macro number + B);
// nothing for an invalid designation. An integer beyond 16 bits raises the
// run time's overflow error.
std::optional<int> DesignatedSlot(CEditWindow& window, const ScriptValue& value);

void GetZoom(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PutZoom(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void GetZoomSpecial(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PutZoomSpecial(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void ChangeZoom(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PreZoom(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void GetViewPoint(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PutViewPoint(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void GetViewPointX(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PutViewPointX(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void GetViewPointY(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PutViewPointY(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void GetViewPositionX(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PutViewPositionX(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void GetViewPositionY(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PutViewPositionY(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void Scroll(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void KeyScroll(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void MoveScreen(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void ViewJump(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void RenewDisplayRegion(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void Close(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void Split(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void Redraw(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void PartRedraw(CEditWindow& window, ArgFrame* frame, ScriptValue* result);
void DrawAssistLineGroupNumber(CEditWindow& window, ArgFrame* frame, ScriptValue* result);

}  // namespace editwindow_members
