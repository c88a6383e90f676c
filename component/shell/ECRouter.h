// What the numbered component methods of the document (the EC router,
// ECRouter*.cpp) share: their arguments and the two program-wide values
// that some numbers set and the modes and commands read.
//
// EC(CommandNo, args1, args2) runs the pre-command step, keeps the number
// in the document's current-command word for the call and routes it by
// range: 1001-1989 group 1000, 2001-2998 group 2000, 4001-4998 group 4000,
// 5001-5998 group 5000, 6001-6998 group 6000, 3001-3998 and 8001-8998
// group 3000, 701-798 group 700, 10001-10998 group 10000; any other number
// does nothing. A command's error passes through EC and leaves the word
// with the number.
//
// Not built yet: waits for the view's page-display switch (8002-8004).
// Those numbers do nothing here.
#pragma once

#include <cstdint>
#include <memory>

#include "shared/ScriptValue.h"

class CDravDoc;
class CEditCommand;

namespace ec_router {

// The cycle value handed to the scale command: 0, 1 and 2, stepped by
// method 5063.
int16_t GetCycleValue();
// 0 -> 1 -> 2 -> 0; any other value becomes 0.
void StepCycleValue();

// Argument index (1 args1, 2 args2) of an EC call; a missing argument and a
// null frame (a group called directly) read as 0.
int32_t LongArgument(shared::ArgFrame* frame, uint32_t index);
double RealArgument(shared::ArgFrame* frame, uint32_t index);
bool IsArgumentMissing(shared::ArgFrame* frame, uint32_t index);

// The road (6100), rail (6101) or private rail (6102) command as group 6000
// builds it for the document: 2.0 mm wide, grey 0x808080, with line style 1,
// tie ratio 3, respectively rail width 0 and tie ratio 1. Null for other
// numbers.
std::unique_ptr<CEditCommand> MakeEffectCommand(CDravDoc* document, int number);

// The reference master list's methods 2055 and 2058-2063, with the edit
// setup's name, number, registration mode and list; 2055 with args1 1 also
// gives the new master the edit region's corner and size.
int RunMasterListCommand(CDravDoc& document, int number, shared::ArgFrame* frame);

}  // namespace ec_router
