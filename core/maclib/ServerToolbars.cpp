/*
 * Keeps one record of whether the toolbar table was prepared and with which values;
 * RemoveServerToolbars acts only after RestoreToolbars has set it.
 */
#include "ServerToolbars.h"

#include "QuitServices.h"

namespace core {

namespace {

struct ToolbarTableState {
  bool exists = false;
  int32_t flag = 0;
  int32_t value = 0;
};

ToolbarTableState& ToolbarTable() {
  static ToolbarTableState table;
  return table;
}

}  // namespace

void RestoreToolbars(int32_t flag, int32_t value) { ToolbarTable() = {true, flag, value}; }

bool HasToolbarTable() { return ToolbarTable().exists; }

int32_t RemoveServerToolbars(int32_t flag) {
  if (!HasToolbarTable()) return 0;
  // The layout is saved before the reset, while the table still exists.
  if (flag != kRemoveWithoutSaving) SaveToolbarLayout();
  ToolbarTable() = {};
  return 0;
}

}  // namespace core
