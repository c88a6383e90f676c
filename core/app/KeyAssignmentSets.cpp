/*
 * Guards two key-assignment calls against class-library exceptions, which are caught by pointer
 * and so must be deleted here; exceptions of other types pass through to the caller.
 */
#include "KeyAssignmentSets.h"

#include "../maclib/KeyAssignment.h"
#include "bwpre/Errors.h"
#include "zidu/Exceptions.h"

namespace core {

namespace {

constexpr int kRefreshKeyAssignment = 1;

}  // namespace

int32_t ReadKeyAssignmentSetNumber() {
  try {
    return GetKeyAssignmentSetNumber();
  } catch (CException* e) {
    e->Delete();
    SprClearErrorState();
    return 0;
  }
}

int SelectKeyAssignmentSet(int32_t number) {
  try {
    SetKeyAssignmentSetNumber(number, kRefreshKeyAssignment);
    return 1;
  } catch (CException* e) {
    e->Delete();
    SprClearErrorState();
    return 0;
  }
}

}  // namespace core
