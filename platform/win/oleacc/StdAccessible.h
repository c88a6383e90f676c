// The standard accessible object of a window: what the system answers for a
// window whose program supplies no object of its own.
#pragma once

#include "com/Accessible.h"
#include "win/Window.h"

namespace oleacc {

// A new object for the window's client area (OBJID_CLIENT) or whole window
// (OBJID_WINDOW), with one reference.
IAccessible* NewStandardObject(HWND window, LONG objectId);

// The type information of IAccessible announced by this library; null when
// it cannot be had. With one reference.
ITypeInfo* AccessibleTypeInfo();

}  // namespace oleacc
