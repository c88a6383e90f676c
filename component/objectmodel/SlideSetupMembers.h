// The slide setup's members by name (26: the show's input, display,
// effect, marker and background settings, and entering, leaving and
// applying the show).
#pragma once

#include "shared/NameTable.h"

const SprClassDescriptor& SlideSetupMemberTable();
