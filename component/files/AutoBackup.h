// The busy sections that hold off the automatic backup of documents.
//
// Long operations (view work, drags, edits in place) enter a busy section
// and leave it at their end; sections nest, and the automatic backup waits
// while any is open. Entering clears the time of the last activity; leaving
// the outermost section records it, so the backup measures its idle time
// from the end of the last operation. Leaving when no section is open
// changes nothing, so an unbalanced leave cannot open the way early for a
// later section.
#pragma once

#include "win/WinTypes.h"

void ProhibitAutoBackup();
void ReleaseAutoBackup();

// The number of open busy sections.
LONG GetAutoBackupBusyCount();
// The tick count / 100 (tenths of a second) when the outermost section was
// left; 0 while a section is open or before the first one ends.
DWORD GetLastActivityTime();
// Replaces the time of the last activity (tenths of a second).
void SetLastActivityTime(DWORD tenths);
// Whole seconds since the last activity, rounded half up; 0 while a section
// is open. A tick count that wrapped below the last activity restarts the
// clock from now.
LONG GetIdleSeconds();
