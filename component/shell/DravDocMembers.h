// The document control's class descriptor: the object-model members that
// belong to the control itself, bound by name through the run time.
#pragma once

#include "shared/NameTable.h"

const shared::DeziClassDescriptor& DravDocDescriptor();
