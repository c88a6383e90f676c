/*
 * Sets up a dialog value record under the Dialog2 base path.
 */
#include "DialogValueRecord.h"

namespace core {

DialogValueRecord::DialogValueRecord(uint16_t id) : CBxProfileRecord(id) {
  SetBasePath(kDialogRecordBasePath);
}

}  // namespace core
