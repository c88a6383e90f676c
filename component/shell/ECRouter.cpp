// The document's EC member: the pre-command step, the current-command word
// and the routing by range, with the small groups 700, 1000 and 3000.
#include "shell/ECRouter.h"

#include <array>

#include "shell/DravDoc.h"
#include "shell/DravDocMemberHandlers.h"
#include "shell/DravDocMemberSupport.h"
#include "objectmodel/EditSetup.h"
#include "edit/GroupInfoCommand.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "byname/HelperLibraryTable.h"
#include "win/Modules.h"

namespace {

// A command number enters through EC, which clears the error state, lets BeforeCommand notify the
// current mouse mode, and keeps the number as the current command while RouteCommand runs.
// RouteCommand picks a group by range and calls its handler, passing the argument frame only to
// groups 700, 2000, 6000 and 10000. The cycle value is one static shared by all documents, and the
// argument helpers give defaults when there is no frame.
int16_t ecCycleValue = 0;

// Both ends are inclusive, so a single number is written with first equal to last.
struct EcNumberRange {
  int first;
  int last;
};

// The numbers before which the current mode is told that a command runs.
constexpr EcNumberRange kPreparedNumbers[] = {
    {701, 701},   {750, 750},   {2011, 2013},   {2021, 2023},  {2026, 2027}, {2031, 2031},
    {2034, 2034}, {2037, 2040}, {2050, 2052},   {2054, 2056},  {2058, 2064}, {2072, 2073},
    {2098, 2098}, {5037, 5037}, {5128, 5128},   {5613, 5613},  {6001, 6005}, {6021, 6023},
    {6025, 6028}, {6030, 6035}, {6041, 6044},   {6050, 6057},  {6070, 6074}, {6086, 6086},
    {6094, 6098}, {8002, 8004}, {10004, 10004}, {10100, 10100}};

// Scans in order, with last pointing one past the final range. For example, 2012 matches {2011,
// 2013}, while 2014 matches nothing and gives false.
bool InEcRanges(int number, const EcNumberRange* first, const EcNumberRange* last) {
  for (const EcNumberRange* r = first; r != last; ++r) {
    if (number >= r->first && number <= r->last) return true;
  }
  return false;
}

// The groups by range; group 3000 also takes 8001-8998.
enum class EcGroup { kNone, k700, k1000, k2000, k3000, k4000, k5000, k6000, k10000 };
struct EcGroupRange {
  EcNumberRange numbers;
  EcGroup group;
};
// The ranges do not overlap, so their order does not affect the result. Numbers in the gaps, such
// as 1000 or 1995, belong to no group.
constexpr EcGroupRange kEcGroups[] = {
    {{1001, 1989}, EcGroup::k1000},   {{2001, 2998}, EcGroup::k2000},
    {{4001, 4998}, EcGroup::k4000},   {{5001, 5998}, EcGroup::k5000},
    {{6001, 6998}, EcGroup::k6000},   {{3001, 3998}, EcGroup::k3000},
    {{8001, 8998}, EcGroup::k3000},   {{701, 798}, EcGroup::k700},
    {{10001, 10998}, EcGroup::k10000}};

EcGroup GroupOf(int number) {
  for (const EcGroupRange& r : kEcGroups) {
    if (number >= r.numbers.first && number <= r.numbers.last) return r.group;
  }
  return EcGroup::kNone;
}

// Group 700's numbers.
constexpr int kEcGroupInfoMacros = 701;
constexpr int kEcMode95Number = 702;
constexpr int kEcMode87Number = 710;
constexpr int kEcExtensionNumber = 750;
constexpr int kEcGroupInfoFailed = -1;
constexpr char kEcExtensionEntry[] = "Extension";

// Group 1000's one number and group 3000's.
constexpr int kEcMode96Number = 1110;
constexpr int kEcZoomPanNumber = 3001;

// Hands the page-set record's four words to the extension library's entry;
// nothing when the library or its entry is missing. The library is freed
// again at once.
void RunExtension(const shared::PageSetRecord& pageSet) {
  HMODULE library = LoadHelperLibrary(helper_library::kExtension);
  // Returning here keeps the free below paired with a successful load.
  if (!library) return;
  using ExtensionEntry = void (*)(uint32_t, uint32_t, uint32_t, uint32_t);
  const auto entry = reinterpret_cast<ExtensionEntry>(GetProcAddress(library, kEcExtensionEntry));
  if (entry) entry(pageSet.blocks[0], pageSet.blocks[1], pageSet.blocks[2], pageSet.blocks[3]);
  FreeHelperLibrary(helper_library::kExtension);
}

}  // namespace

namespace ec_router {

int16_t GetCycleValue() { return ecCycleValue; }
void StepCycleValue() {
  // Steps 0, 1, 2 and back to 0; a value outside 0 to 2 would also restart at 0.
  ecCycleValue = ecCycleValue >= 0 && ecCycleValue < 2 ? ecCycleValue + 1 : 0;
}

int32_t LongArgument(shared::ArgFrame* frame, uint32_t index) {
  return frame ? frame->GetLongArg(index) : 0;
}

double RealArgument(shared::ArgFrame* frame, uint32_t index) {
  return frame ? frame->GetRealArg(index) : 0.0;
}

bool IsArgumentMissing(shared::ArgFrame* frame, uint32_t index) {
  // No frame counts as a missing argument, which also keeps PeekArg from being called through
  // null.
  return !frame || frame->PeekArg(index).IsMissing();
}

}  // namespace ec_router

void CDravDoc::BeforeCommand(int number) {
  // The list is narrower than the groups: 701 and 750 prepare the mode, but 702 and 710 go on to
  // SetInputMode without it.
  if (!InEcRanges(number, std::begin(kPreparedNumbers), std::end(kPreparedNumbers))) return;
  if (CMouseMode* mode = GetCurrentMode()) mode->PrepareForCommand();
}

int CDravDoc::RouteCommand(int number, shared::ArgFrame* frame) {
  // A number in no group leaves the switch and gives 0, the same answer as a number its group does
  // not handle.
  switch (GroupOf(number)) {
    case EcGroup::k700:
      return RunCommandGroup700(number, frame);
    case EcGroup::k1000:
      return RunCommandGroup1000(number);
    case EcGroup::k2000:
      return RunCommandGroup2000(number, frame);
    case EcGroup::k3000:
      return RunCommandGroup3000(number);
    case EcGroup::k4000:
      return RunCommandGroup4000(number);
    case EcGroup::k5000:
      return RunCommandGroup5000(number);
    case EcGroup::k6000:
      return RunCommandGroup6000(number, frame);
    case EcGroup::k10000:
      return RunCommandGroup10000(number, frame);
    case EcGroup::kNone:
      break;
  }
  return 0;
}

int CDravDoc::RunCommandGroup700(int number, shared::ArgFrame*) {
  switch (number) {
    case kEcGroupInfoMacros: {
      CEditSetup* setup = GetEditSetup();
      CSelectionManager* manager = GetSelectionManager();
      // This test comes before the flags are cleared, so a failure here leaves the pending macros
      // waiting for a later 701.
      if (!setup || !manager) return kEcGroupInfoFailed;
      GroupInfoValues values;
      // Only a macro marked pending is copied; the other field keeps whatever GroupInfoValues
      // starts with.
      if (setup->m_groupFigMacroPending) values.figureMacro = setup->m_groupFigMacro;
      if (setup->m_groupEditMacroPending) values.editMacro = setup->m_groupEditMacro;
      // Both flags drop before the command runs, so each pending value is used for one attempt,
      // whether or not ExecuteCommand succeeds.
      setup->m_groupFigMacroPending = 0;
      setup->m_groupEditMacroPending = 0;
      CGroupInfoCommand command(this, values);
      return manager->ExecuteCommand(command, nullptr) ? 0 : kEcGroupInfoFailed;
    }
    case kEcMode95Number:
      return SetInputMode(95);
    case kEcMode87Number:
      return SetInputMode(87);
    case kEcExtensionNumber:
      RunExtension(GetPageSet());
      return 0;
    default:
      return 0;
  }
}

int CDravDoc::RunCommandGroup1000(int number) {
  return number == kEcMode96Number ? SetInputMode(96) : 0;
}

// Not built yet: waits for the view's page-display switch, which brings
// the page-display numbers 8002-8004.
int CDravDoc::RunCommandGroup3000(int number) {
  return number == kEcZoomPanNumber ? SetInputMode(77) : 0;
}

namespace dravdoc_members {

void EC(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int number = frame->GetShortArg(0);
  doc.BeforeCommand(number);
  // Set after BeforeCommand, so the mode prepares while the previous command word is still in
  // place, and before routing, so the handlers can read the new one.
  doc.SetCurrentCommand(static_cast<uint16_t>(number));
  doc.RouteCommand(number, frame);
  // Zero marks that no command is running any more.
  doc.SetCurrentCommand(0);
}

}  // namespace dravdoc_members
