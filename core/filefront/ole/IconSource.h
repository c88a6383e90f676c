// Where the icon of an OLE class comes from: its "DefaultIcon", else the
// server of an OLE 1 class, else "OLE2.DLL" index 0.
#pragma once

#include "com/ComApi.h"

namespace core {

// A file name, optionally a comma and a decimal icon index (no sign is
// read: "x.dll,-101" gives 0). White space before the file and after the
// comma is skipped. The file is a task memory text. FALSE for a text of
// white space only, or when memory runs out.
BOOL ParseIconSource(LPCWSTR text, LPOLESTR* file, int* index);

// FALSE for the null class id (and when memory runs out); the file is task
// memory the caller frees.
BOOL GetIconSource(REFCLSID clsid, LPOLESTR* file, int* index);

}  // namespace core
