// Services of the core's frame that the start sequence calls.
// Not built yet: waits for the application library's function-key bar,
// recent-file list and the core's full-screen display; each service below
// only hands its value on:
//
// - the function-key bar setting (which goes to the application library)
//   and full-screen display of the application window;
// - the recent-file list: the record goes to the application library's
//   list;
// - the macro queue's busy mode, the root's "WorkPlace" "QueueMode".
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"

namespace core {

// Unless the application runs as an in-place server, hands value to the
// application library's function-key bar setting.
void ApplyFunctionKeySetting(int32_t value);
// Switches full-screen display: nothing for an in-place server or when on
// equals the root object's "DisplayFullScreen". On: the toolbar layout is
// stored, the status bar's state kept, the visible toolbars, the status
// bar and the modeless dialogs hidden and the gray-out mode 0x203002C set;
// off: all of it shown again and the mode ended. Then the root's
// "DisplayFullScreen" := on, "Dispel"(1) of the "WorkPlace", and the parts
// palette placed again when it is to be shown.
void SetFullScreenDisplay(int32_t on);

// True when the root's "SystemMacros" has a macro of that name.
bool HasSystemMacro(const shared::CScriptString& name);

// Adds a file to the recent files: the record {1 name, 2 a, 3 b, 4 c} goes
// to the application library's list, then the document utility is told
// ("RecentFile"(name)); a utility that cannot be made or called changes
// nothing further.
void AddRecentFile(IScriptObject* document, const shared::CScriptString& name, bool a, bool b,
                   int32_t c);

// True while some window has the mouse capture.
bool IsMouseCaptured();

// The root object's "WorkPlace" "QueueMode": while it is set, the macro
// queue holds its commands.
void SetQueueMode(bool busy);
inline void SetMacroQueueBusy() { SetQueueMode(true); }
inline void ClearMacroQueueBusy() { SetQueueMode(false); }

// The macro queue held busy for the length of a scope.
class QueueBusyScope {
 public:
  QueueBusyScope() { SetQueueMode(true); }
  ~QueueBusyScope() { SetQueueMode(false); }
  QueueBusyScope(const QueueBusyScope&) = delete;
  QueueBusyScope& operator=(const QueueBusyScope&) = delete;
};

}  // namespace core
