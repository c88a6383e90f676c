/*
 * Keeps one help id for the process and answers or shows help from it. NoteCommandHelpId stores a
 * command number that lies in one of the listed runs, and the functions for the current help read
 * it back later. An id of 0 stands for none noted.
 */
#include "HelpContext.h"

#include "../maclib/CommandInformationTable.h"
#include "../maclib/SystemServices.h"

namespace core {

namespace {

int32_t& CurrentHelpId() {
  static int32_t id = 0;
  return id;
}

// The commands that have a help topic of their own, as runs of numbers.
struct HelpCommandRun {
  int32_t first;
  int32_t last;
};

constexpr HelpCommandRun kCommandsWithHelp[] = {
    {81, 81},     {92, 92},     {110, 110},   {111, 111},   {116, 116},   {157, 157},
    {177, 198},   {200, 200},   {202, 202},   {203, 203},   {206, 206},   {207, 207},
    {210, 212},   {214, 217},   {255, 266},   {270, 270},   {271, 271},   {273, 273},
    {274, 274},   {1717, 1728}, {1731, 1736}, {1752, 1755}, {1813, 1813}, {1908, 1908},
    {2368, 2371}, {2528, 2528}, {2908, 2908}, {2968, 2968}, {3067, 3067}, {3092, 3092},
    {3094, 3096}, {3111, 3111}, {3289, 3289}, {3290, 3290}, {3293, 3293}, {3294, 3294},
    {3297, 3297}, {3298, 3298}, {3301, 3303}, {3330, 3330}, {3332, 3332}, {3335, 3335},
    {3492, 3492}, {3536, 3541}, {3549, 3549}, {3556, 3556}, {3628, 3628}, {3630, 3635},
    {3638, 3643}, {3648, 3648}, {3673, 3673}, {3728, 3732}, {3748, 3750}, {3794, 3794},
};

}  // namespace

int32_t SetCurrentHelpId(int32_t id) { return CurrentHelpId() = id; }

int32_t GetCurrentHelpId() { return CurrentHelpId(); }

int32_t GetHelpContextOfCurrentCommand() {
  const int32_t id = GetCurrentHelpId();
  // 0 is answered here without asking the table, which keeps "no id noted" apart from
  // kNoHelpContext, the answer for a command without a context.
  return id == 0 ? 0 : GetCommandHelpContextId(id);
}

void NoteCommandHelpId(int32_t command) {
  for (const HelpCommandRun& run : kCommandsWithHelp) {
    // Both ends count: 177 and 198 match the run {177, 198}, while 199 lies in no run and leaves
    // the earlier id in place.
    if (command >= run.first && command <= run.last) {
      SetCurrentHelpId(command);
      return;
    }
  }
}

int32_t ShowCurrentHelpContext() {
  const int32_t id = GetCurrentHelpId();
  return id != 0 ? ShowHelpTopic(id) : 0;
}

}  // namespace core
