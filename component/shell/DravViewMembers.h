// The view control's class descriptor: the 14 members by which macros and
// the core reach the view (its window, panes, joints, animation, layout
// setup and the variation view).
#pragma once

#include "shared/NameTable.h"

const shared::DeziClassDescriptor& DravViewDescriptor();
