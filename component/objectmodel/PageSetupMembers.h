// The members by name of the page setup (8) and of the page-setup
// collection (7 in 10 entries).
#pragma once

#include "shared/NameTable.h"

const SprClassDescriptor& PageSetupMemberTable();
const SprClassDescriptor& PageSetupsMemberTable();
