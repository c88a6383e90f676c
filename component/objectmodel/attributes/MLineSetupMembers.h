// The measure-line setup's name tables (88 members).
#pragma once

#include "shared/InterfacePart.h"

const shared::DeziClassDescriptor& MLineSetupDescriptor();
